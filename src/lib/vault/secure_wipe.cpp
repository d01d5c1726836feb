#include "vault/secure_wipe.h"

#include <string.h>

namespace orvella {

void secureWipe(std::string& secret) noexcept {
  // Wipe the whole capacity: the buffer may hold bytes beyond the current size.
  secret.resize(secret.capacity());
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace orvella
