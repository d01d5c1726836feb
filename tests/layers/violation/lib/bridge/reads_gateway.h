#pragma once
// Fixture for the layer check: the bridge may use every subsystem.
#include "gateway/esi_gateway.h"
