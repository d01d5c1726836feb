#include "listener/loopback_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvella {
namespace {

enum class BindResult { kListening, kInUse, kNoAddress };

BindResult bindAndListen(const SocketHandle& socket, const sockaddr* address, socklen_t length) {
  const int on = 1;
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return BindResult::kInUse;
  if (::bind(socket.get(), address, length) != 0) {
    return errno == EADDRNOTAVAIL ? BindResult::kNoAddress : BindResult::kInUse;
  }
  if (::listen(socket.get(), SOMAXCONN) != 0) return BindResult::kInUse;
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
  if (::setsockopt(socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) return BindResult::kInUse;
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
  if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int SocketHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void SocketHandle::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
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

std::optional<SocketHandle> acceptWaiting(const SocketHandle& listener) {
  for (;;) {
    const int fd = ::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) return SocketHandle(fd);
    if (errno != EINTR) return std::nullopt;
  }
}

bool requestHeadComplete(std::string_view bytes, std::size_t limit) {
  return bytes.size() >= limit || bytes.find('\n') != std::string_view::npos;
}

void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes) {
  const int flags = ::fcntl(connection.get(), F_GETFL);
  if (flags >= 0) ::fcntl(connection.get(), F_SETFL, flags & ~O_NONBLOCK);
  timeval deadline{2, 0};
  ::setsockopt(connection.get(), SOL_SOCKET, SO_SNDTIMEO, &deadline, sizeof deadline);
  while (!bytes.empty()) {
    const ssize_t sent = ::send(connection.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace orvella
