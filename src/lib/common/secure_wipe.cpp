#include "common/secure_wipe.h"

#include <string.h>

namespace orvella {

void secureWipe(std::string& secret) noexcept {
  // Growing to the capacity never reallocates, so every byte the buffer holds is reached.
  secret.resize(secret.capacity());
  secureWipe(secret.data(), secret.size());
  secret.clear();
}

void secureWipe(void* bytes, std::size_t size) noexcept {
  if (bytes != nullptr) explicit_bzero(bytes, size);
}

}  // namespace orvella
