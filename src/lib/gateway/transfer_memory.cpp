// libcurl's and OpenSSL's allocators, replaced by ones that wipe on free. Each
// block carries its size in front of it, so freeing knows how much to clear
// without asking the C library.
#include "gateway/transfer_memory.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <string.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace orvella {
namespace {

// Keeps the blocks aligned as malloc's own are.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
  if (size > static_cast<std::size_t>(-1) - kHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

std::size_t sizeOf(void* memory) {
  std::size_t size = 0;
  std::memcpy(&size, static_cast<unsigned char*>(memory) - kHeader, sizeof size);
  return size;
}

void release(void* memory) {
  if (memory == nullptr) return;
  auto* block = static_cast<unsigned char*>(memory) - kHeader;
  explicit_bzero(block, sizeOf(memory) + kHeader);
  std::free(block);
}

void* reallocate(void* memory, std::size_t size) {
  if (memory == nullptr) return allocate(size);
  if (size == 0) {
    release(memory);
    return nullptr;
  }
  void* grown = allocate(size);
  if (grown == nullptr) return nullptr;
  const std::size_t old = sizeOf(memory);
  std::memcpy(grown, memory, old < size ? old : size);
  release(memory);
  return grown;
}

void* allocateZeroed(std::size_t count, std::size_t size) {
  if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
  void* memory = allocate(count * size);
  if (memory != nullptr) std::memset(memory, 0, count * size);
  return memory;
}

char* duplicate(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(allocate(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

void* cryptoAllocate(std::size_t size, const char*, int) { return allocate(size); }
void* cryptoReallocate(void* memory, std::size_t size, const char*, int) { return reallocate(memory, size); }
void cryptoRelease(void* memory, const char*, int) { release(memory); }

}  // namespace

void wipeTransferMemoryOnFree() {
  // Refused once the TLS library has allocated anything: it then keeps its own.
  CRYPTO_set_mem_functions(&cryptoAllocate, &cryptoReallocate, &cryptoRelease);
  curl_global_init_mem(CURL_GLOBAL_DEFAULT, &allocate, &release, &reallocate, &duplicate, &allocateZeroed);
}

}  // namespace orvella
