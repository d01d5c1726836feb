// The listener's socket calls on POSIX (loopback_socket_calls.h), with the
// readiness wait and the wake-up signal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "listener/loopback_socket.h"
#include "listener/loopback_socket_calls.h"

namespace orvella {
namespace {

int fdOf(const SocketHandle& socket) { return static_cast<int>(socket.get()); }

}  // namespace

namespace socket_calls {

void closeSocket(NativeSocket socket) { ::close(static_cast<int>(socket)); }

BindResult listenOn(LoopbackAddress which, std::uint16_t port, SocketHandle& out) {
  const bool ipv6 = which == LoopbackAddress::ipv6;
  SocketHandle socket(::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return errno == EAFNOSUPPORT ? BindResult::noAddress : BindResult::inUse;
  // On Linux address reuse lets a finished listener's TIME_WAIT pass, and
  // still refuses a second listener on the same port.
  const int on = 1;
  if (::setsockopt(fdOf(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return BindResult::inUse;
  if (ipv6 && ::setsockopt(fdOf(socket), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) return BindResult::inUse;

  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(port);
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(port);
  v6.sin6_addr = in6addr_loopback;
  const sockaddr* address = ipv6 ? reinterpret_cast<const sockaddr*>(&v6) : reinterpret_cast<const sockaddr*>(&v4);
  if (::bind(fdOf(socket), address, ipv6 ? sizeof v6 : sizeof v4) != 0) {
    return errno == EADDRNOTAVAIL ? BindResult::noAddress : BindResult::inUse;
  }
  if (::listen(fdOf(socket), SOMAXCONN) != 0) return BindResult::inUse;
  out = std::move(socket);
  return BindResult::listening;
}

std::uint16_t boundPort(const SocketHandle& socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fdOf(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::optional<Accepted> acceptOnce(const SocketHandle& listener) {
  const int fd = ::accept4(fdOf(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd >= 0) return Accepted{AcceptStatus::accepted, SocketHandle(fd)};
  switch (errno) {
    case EINTR:
      return std::nullopt;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ECONNABORTED:
    case EPROTO:
      return Accepted{AcceptStatus::noneWaiting, {}};
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
      return Accepted{AcceptStatus::outOfResources, {}};
    default:
      return Accepted{AcceptStatus::failed, {}};
  }
}

std::optional<Received> receiveOnce(const SocketHandle& connection, char* buffer, std::size_t size) {
  const ssize_t got = ::recv(fdOf(connection), buffer, size, 0);
  if (got > 0) return Received{ReceiveStatus::received, static_cast<std::size_t>(got)};
  if (got == 0) return Received{ReceiveStatus::ended, 0};
  if (errno == EINTR) return std::nullopt;
  if (errno == EAGAIN || errno == EWOULDBLOCK) return Received{ReceiveStatus::wouldBlock, 0};
  return Received{ReceiveStatus::failed, 0};
}

void blockWithSendDeadline(const SocketHandle& connection, std::chrono::milliseconds deadline) {
  const int fd = fdOf(connection);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline);
  const timeval limit{static_cast<time_t>(seconds.count()),
                      static_cast<suseconds_t>(std::chrono::microseconds(deadline - seconds).count())};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

std::optional<std::size_t> sendOnce(const SocketHandle& connection, std::string_view bytes) {
  // MSG_NOSIGNAL: a peer that has gone raises no SIGPIPE.
  const ssize_t sent = ::send(fdOf(connection), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (sent >= 0) return static_cast<std::size_t>(sent);
  if (errno == EINTR) return 0;
  return std::nullopt;
}

}  // namespace socket_calls

bool waitUntilReady(std::vector<Watched>& watched, int timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(watched.size());
  // A negative descriptor is left out by poll.
  for (const Watched& entry : watched) fds.push_back({static_cast<int>(entry.socket), POLLIN, 0});
  int ready;
  do {
    ready = ::poll(fds.data(), fds.size(), timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return false;
  for (std::size_t i = 0; i < watched.size(); ++i) watched[i].ready = fds[i].revents != 0;
  return true;
}

std::optional<WakeSignal> WakeSignal::create() {
  SocketHandle handle(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!handle) return std::nullopt;
  return WakeSignal(std::move(handle));
}

void WakeSignal::raise() {
  const std::uint64_t one = 1;
  // Only fails when the counter is already far from zero: it is readable then.
  [[maybe_unused]] const ssize_t written = ::write(static_cast<int>(handle_.get()), &one, sizeof one);
}

}  // namespace orvella
