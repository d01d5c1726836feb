#include "common/secure_wipe.h"

namespace orvella {

void secureWipe(std::string& secret) noexcept {
  // Growing to the capacity never reallocates, so every byte the buffer holds is reached.
  secret.resize(secret.capacity());
  secureWipe(secret.data(), secret.size());
  secret.clear();
}

}  // namespace orvella
