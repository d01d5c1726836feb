#pragma once
// Fixture for the layer check: a subsystem using common is fine.
#include <memory>

#include "common/host_services.h"
