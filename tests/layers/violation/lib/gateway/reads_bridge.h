#pragma once
// Fixture for the layer check: a subsystem reaching up into the bridge.
#include <string>

#include "bridge/command_outcome.h"
#include "common/outcome.h"
