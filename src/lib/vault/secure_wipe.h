#pragma once
#include <string>

namespace orvella {

// Overwrites the string's bytes with zeros in a way the optimiser keeps, then
// empties it. For secrets whose copy must not linger in host memory.
void secureWipe(std::string& secret) noexcept;

}  // namespace orvella
