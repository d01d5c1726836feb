#pragma once
// Thin POSIX socket helpers for the single-use loopback listener.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

// Owns a file descriptor and closes it once.
class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(int fd) : fd_(fd) {}
  SocketHandle(SocketHandle&& other) noexcept : fd_(other.release()) {}
  SocketHandle& operator=(SocketHandle&& other) noexcept;
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  ~SocketHandle() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();
  void reset();

 private:
  int fd_ = -1;
};

// A TCP socket listening on 127.0.0.1:port (0 picks a free port). Address reuse
// is on so a finished listener's TIME_WAIT does not block the next one; on
// Linux it still refuses a second listener on the same port.
std::optional<SocketHandle> listenOnLoopback(std::uint16_t port);

// The port a bound socket ended up on.
std::uint16_t boundPortOf(const SocketHandle& socket);

// Waits for one connection; nothing when accepting fails.
std::optional<SocketHandle> acceptOne(const SocketHandle& listener);

// Reads until the first line break, the peer's end of stream or limit bytes,
// whichever comes first. Nothing when the very first read fails; a later
// failure keeps what had arrived, as a single read would have.
std::optional<std::string> readRequestHead(const SocketHandle& connection, std::size_t limit);

// Writes all bytes, ignoring errors (a vanished peer never raises SIGPIPE).
void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes);

}  // namespace orvella
