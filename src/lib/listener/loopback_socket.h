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

// The sockets of one listener: always 127.0.0.1, and [::1] on the same port
// whenever the machine has an IPv6 loopback (browsers try "localhost" as ::1
// first, so another program must not be able to take that address from us).
struct LoopbackListeners {
  SocketHandle v4;
  SocketHandle v6;  // empty without IPv6 loopback
  std::uint16_t port = 0;
};

// Non-blocking TCP sockets listening on the loopback addresses at port (0
// picks a free port, the same on both). Nothing when either address is taken.
// Address reuse is on so a finished listener's TIME_WAIT does not block the
// next one; on Linux it still refuses a second listener on the same port.
std::optional<LoopbackListeners> listenOnLoopback(std::uint16_t port);

// Accepts one waiting connection, non-blocking and close-on-exec. Nothing with
// errno EAGAIN when none is waiting.
std::optional<SocketHandle> acceptWaiting(const SocketHandle& listener);

// True once the bytes hold a whole request line (a line break) or reach limit.
bool requestHeadComplete(std::string_view bytes, std::size_t limit);

// Writes all bytes with a short send deadline, ignoring errors (a vanished or
// stalled peer never raises SIGPIPE nor holds the listener).
void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes);

}  // namespace orvella
