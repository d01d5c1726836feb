#include <windows.h>

#include "common/secure_wipe.h"

namespace orvella {

void secureWipe(void* bytes, std::size_t size) noexcept {
  if (bytes != nullptr) SecureZeroMemory(bytes, size);
}

}  // namespace orvella
