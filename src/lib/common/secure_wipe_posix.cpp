#include <string.h>

#include "common/secure_wipe.h"

namespace orvella {

void secureWipe(void* bytes, std::size_t size) noexcept {
  if (bytes != nullptr) explicit_bzero(bytes, size);
}

}  // namespace orvella
