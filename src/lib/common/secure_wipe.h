#pragma once
#include <cstddef>
#include <string>

namespace orvella {

// Overwrites the string's whole buffer (its capacity, not only its size: the
// buffer may hold bytes of an earlier, longer value) with zeros in a way the
// optimiser keeps, then empties it. For secrets whose copy must not linger in
// host memory.
void secureWipe(std::string& secret) noexcept;

// The same for bytes the host does not own as a string (a C library's copy).
void secureWipe(void* bytes, std::size_t size) noexcept;

}  // namespace orvella
