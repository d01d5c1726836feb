#pragma once
// The socket layer of the single-use loopback listener (loopback_socket.cpp),
// over the few socket calls that differ by platform (loopback_socket_calls.h:
// loopback_socket_posix.cpp, loopback_socket_windows.cpp). Everything the
// listener decides is made from these results, never from errno or
// WSAGetLastError.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvella {

// A file descriptor on POSIX, a SOCKET on Windows; both fit, and both use -1
// (INVALID_SOCKET) for none.
using NativeSocket = std::intptr_t;
inline constexpr NativeSocket kNoSocket = -1;

// Owns a socket and closes it once.
class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(NativeSocket socket) : socket_(socket) {}
  SocketHandle(SocketHandle&& other) noexcept : socket_(other.release()) {}
  SocketHandle& operator=(SocketHandle&& other) noexcept;
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  ~SocketHandle() { reset(); }

  NativeSocket get() const { return socket_; }
  explicit operator bool() const { return socket_ != kNoSocket; }
  NativeSocket release();
  void reset();

 private:
  NativeSocket socket_ = kNoSocket;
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
// A finished listener's TIME_WAIT never blocks the next one, and no other
// program can bind the port beside us while we listen.
std::optional<LoopbackListeners> listenOnLoopback(std::uint16_t port);

enum class AcceptStatus {
  accepted,
  noneWaiting,     // nothing to accept now, or a connection that went away before it was taken
  outOfResources,  // no descriptor or memory for it at the moment: the connection stays queued
  failed,          // the listening socket itself failed
};

struct Accepted {
  AcceptStatus status = AcceptStatus::failed;
  SocketHandle connection;  // non-blocking, not inherited by child processes
};

Accepted acceptWaiting(const SocketHandle& listener);

enum class ReceiveStatus {
  received,    // `size` bytes arrived
  wouldBlock,  // nothing yet
  ended,       // the peer closed its side
  failed,      // reset or broken
};

struct Received {
  ReceiveStatus status = ReceiveStatus::failed;
  std::size_t size = 0;
};

Received receiveSome(const SocketHandle& connection, char* buffer, std::size_t size);

// True once the bytes hold a whole request line (a line break) or reach limit.
bool requestHeadComplete(std::string_view bytes, std::size_t limit);

// Writes all bytes with a short send deadline, ignoring errors (a vanished or
// stalled peer never ends the process nor holds the listener).
void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes);

// One socket to watch; kNoSocket entries are left out.
struct Watched {
  NativeSocket socket = kNoSocket;
  bool ready = false;  // readable, closed or failed: worth a look
};

// Waits until a watched socket is ready or `timeoutMs` passes (negative: no
// limit). False when waiting itself failed.
bool waitUntilReady(std::vector<Watched>& watched, int timeoutMs);

// A socket that can be made ready from another thread: the listener watches
// it beside its own to learn that its attempt was abandoned.
class WakeSignal {
 public:
  // Nothing when the system cannot give one.
  static std::optional<WakeSignal> create();

  void raise();
  NativeSocket socket() const { return handle_.get(); }

 private:
  explicit WakeSignal(SocketHandle handle) : handle_(std::move(handle)) {}
  SocketHandle handle_;
};

}  // namespace orvella
