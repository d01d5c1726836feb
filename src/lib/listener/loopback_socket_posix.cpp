#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "listener/loopback_socket.h"

namespace orvella {
namespace {

enum class BindResult { kListening, kInUse, kNoAddress };

int fdOf(const SocketHandle& socket) { return static_cast<int>(socket.get()); }

BindResult bindAndListen(const SocketHandle& socket, const sockaddr* address, socklen_t length) {
  // On Linux address reuse lets a finished listener's TIME_WAIT pass, and
  // still refuses a second listener on the same port.
  const int on = 1;
  if (::setsockopt(fdOf(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return BindResult::kInUse;
  if (::bind(fdOf(socket), address, length) != 0) {
    return errno == EADDRNOTAVAIL ? BindResult::kNoAddress : BindResult::kInUse;
  }
  if (::listen(fdOf(socket), SOMAXCONN) != 0) return BindResult::kInUse;
  return BindResult::kListening;
}

std::optional<SocketHandle> listenOnIpv4(std::uint16_t port) {
  SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bindAndListen(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != BindResult::kListening) {
    return std::nullopt;
  }
  return socket;
}

// kNoAddress when the machine has no IPv6 loopback at all.
BindResult listenOnIpv6(std::uint16_t port, SocketHandle& out) {
  SocketHandle socket(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return errno == EAFNOSUPPORT ? BindResult::kNoAddress : BindResult::kInUse;
  const int on = 1;
  if (::setsockopt(fdOf(socket), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) return BindResult::kInUse;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(port);
  address.sin6_addr = in6addr_loopback;
  const BindResult result = bindAndListen(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (result == BindResult::kListening) out = std::move(socket);
  return result;
}

std::uint16_t boundPortOf(const SocketHandle& socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fdOf(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
  if (this != &other) {
    reset();
    socket_ = other.release();
  }
  return *this;
}

NativeSocket SocketHandle::release() {
  const NativeSocket socket = socket_;
  socket_ = kNoSocket;
  return socket;
}

void SocketHandle::reset() {
  if (socket_ != kNoSocket) ::close(static_cast<int>(socket_));
  socket_ = kNoSocket;
}

std::optional<LoopbackListeners> listenOnLoopback(std::uint16_t port) {
  // A free IPv4 port may be taken on ::1; a few tries find one free on both.
  const int tries = port == 0 ? 8 : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    LoopbackListeners listeners;
    std::optional<SocketHandle> v4 = listenOnIpv4(port);
    if (!v4) return std::nullopt;
    listeners.v4 = std::move(*v4);
    listeners.port = boundPortOf(listeners.v4);
    if (listeners.port == 0) return std::nullopt;
    const BindResult v6 = listenOnIpv6(listeners.port, listeners.v6);
    if (v6 != BindResult::kInUse) return listeners;
  }
  return std::nullopt;
}

Accepted acceptWaiting(const SocketHandle& listener) {
  for (;;) {
    const int fd = ::accept4(fdOf(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) return {AcceptStatus::accepted, SocketHandle(fd)};
    switch (errno) {
      case EINTR:
        continue;
      case EAGAIN:
#if EWOULDBLOCK != EAGAIN
      case EWOULDBLOCK:
#endif
      case ECONNABORTED:
      case EPROTO:
        return {AcceptStatus::noneWaiting, {}};
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        return {AcceptStatus::outOfResources, {}};
      default:
        return {AcceptStatus::failed, {}};
    }
  }
}

Received receiveSome(const SocketHandle& connection, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::recv(fdOf(connection), buffer, size, 0);
    if (got > 0) return {ReceiveStatus::received, static_cast<std::size_t>(got)};
    if (got == 0) return {ReceiveStatus::ended, 0};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {ReceiveStatus::wouldBlock, 0};
    return {ReceiveStatus::failed, 0};
  }
}

bool requestHeadComplete(std::string_view bytes, std::size_t limit) {
  return bytes.size() >= limit || bytes.find('\n') != std::string_view::npos;
}

void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes) {
  const int fd = fdOf(connection);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  timeval deadline{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &deadline, sizeof deadline);
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a peer that has gone raises no SIGPIPE.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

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
