#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "test_socket.h"

namespace orvella::test {
namespace {

int fdOf(const TestSocket& socket) { return static_cast<int>(socket.get()); }

int connectFd(std::uint16_t port, Family family) {
  const int fd = ::socket(family == Family::kV4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  int result;
  if (family == Family::kV4) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (result != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

bool waitFor(const TestSocket& socket, short events, int ms) {
  pollfd entry{fdOf(socket), events, 0};
  return ::poll(&entry, 1, ms) > 0;
}

}  // namespace

TestSocket& TestSocket::operator=(TestSocket&& other) noexcept {
  if (this != &other) {
    close();
    socket_ = other.socket_;
    other.socket_ = -1;
  }
  return *this;
}

void TestSocket::close() {
  if (socket_ != -1) ::close(static_cast<int>(socket_));
  socket_ = -1;
}

TestSocket TestSocket::connectTo(std::uint16_t port, Family family) { return TestSocket(connectFd(port, family)); }

bool TestSocket::refusedOn(std::uint16_t port, Family family) {
  TestSocket socket(connectFd(port, family));
  return !socket && errno == ECONNREFUSED;
}

void TestSocket::sendAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fdOf(*this), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void TestSocket::shutdownSending() { ::shutdown(fdOf(*this), SHUT_WR); }

std::string TestSocket::readToEnd() {
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(fdOf(*this), buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

void TestSocket::resetOnClose() {
  linger abort{1, 0};
  ::setsockopt(fdOf(*this), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

TestSocket TestSocket::listenOn(std::uint16_t port, Family family, bool reuseAddress) {
  TestSocket socket(::socket(family == Family::kV4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return {};
  if (reuseAddress) {
    const int on = 1;
    ::setsockopt(fdOf(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  int bound;
  if (family == Family::kV4) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound = ::bind(fdOf(socket), reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    const int on = 1;
    ::setsockopt(fdOf(socket), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    bound = ::bind(fdOf(socket), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (bound != 0 || ::listen(fdOf(socket), 64) != 0) return {};
  return socket;
}

std::uint16_t TestSocket::localPort() const {
  sockaddr_in6 address{};
  socklen_t length = sizeof address;
  if (::getsockname(fdOf(*this), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  // sin_port and sin6_port sit at the same place.
  return ntohs(address.sin6_port);
}

bool TestSocket::waitReadable(int ms) const { return waitFor(*this, POLLIN, ms); }

bool TestSocket::waitWritable(int ms) const { return waitFor(*this, POLLOUT, ms); }

TestSocket TestSocket::accept() const { return TestSocket(::accept4(fdOf(*this), nullptr, nullptr, SOCK_CLOEXEC)); }

long TestSocket::receive(char* buffer, std::size_t size) const {
  const ssize_t got = ::recv(fdOf(*this), buffer, size, 0);
  return got < 0 ? -1 : static_cast<long>(got);
}

long TestSocket::sendWithoutWaiting(std::string_view bytes) const {
  const ssize_t sent = ::send(fdOf(*this), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
  return static_cast<long>(sent);
}

bool ipv6LoopbackAvailable() {
  const TestSocket probe = TestSocket::listenOn(0, Family::kV6);
  return static_cast<bool>(probe);
}

void setEnvironmentVariable(const char* name, const char* value) { ::setenv(name, value, 1); }

}  // namespace orvella::test
