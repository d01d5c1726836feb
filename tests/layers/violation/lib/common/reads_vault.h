#pragma once
// Fixture for the layer check: common reaching into a subsystem.
#include "common/json.h"
#include "vault/platform_vault.h"
