#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "test_socket.h"

namespace orvella::test {
namespace {

[[maybe_unused]] const bool kWinsockStarted = [] {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();

SOCKET socketOf(const TestSocket& socket) { return static_cast<SOCKET>(socket.get()); }

SOCKET newSocket(Family family) {
  return WSASocketW(family == Family::kV4 ? AF_INET : AF_INET6, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                    WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

// sockaddr for the loopback address of `family`.
struct Loopback {
  sockaddr_storage storage{};
  int length = 0;
  Loopback(std::uint16_t port, Family family) {
    if (family == Family::kV4) {
      auto* address = reinterpret_cast<sockaddr_in*>(&storage);
      address->sin_family = AF_INET;
      address->sin_port = htons(port);
      address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof(sockaddr_in);
    } else {
      auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
      address->sin6_family = AF_INET6;
      address->sin6_port = htons(port);
      address->sin6_addr = in6addr_loopback;
      length = sizeof(sockaddr_in6);
    }
  }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

int lastConnectError = 0;

TestSocket connectSocket(std::uint16_t port, Family family) {
  TestSocket socket(static_cast<std::intptr_t>(newSocket(family)));
  if (!socket) return {};
  const DWORD timeoutMs = 5000;
  setsockopt(socketOf(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
  const Loopback address(port, family);
  if (connect(socketOf(socket), address.get(), address.length) != 0) {
    lastConnectError = WSAGetLastError();
    return {};
  }
  return socket;
}

bool waitFor(const TestSocket& socket, SHORT events, int ms) {
  WSAPOLLFD entry{socketOf(socket), events, 0};
  return WSAPoll(&entry, 1, ms) > 0;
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
  if (socket_ != -1) closesocket(static_cast<SOCKET>(socket_));
  socket_ = -1;
}

TestSocket TestSocket::connectTo(std::uint16_t port, Family family) { return connectSocket(port, family); }

bool TestSocket::refusedOn(std::uint16_t port, Family family) {
  lastConnectError = 0;
  const TestSocket socket = connectSocket(port, family);
  return !socket && lastConnectError == WSAECONNREFUSED;
}

void TestSocket::sendAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const int sent = send(socketOf(*this), bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)), 0);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void TestSocket::shutdownSending() { shutdown(socketOf(*this), SD_SEND); }

std::string TestSocket::readToEnd() {
  std::string answer;
  char buffer[4096];
  for (;;) {
    const int got = recv(socketOf(*this), buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

void TestSocket::resetOnClose() {
  linger abort{1, 0};
  setsockopt(socketOf(*this), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
}

TestSocket TestSocket::listenOn(std::uint16_t port, Family family, bool reuseAddress) {
  TestSocket socket(static_cast<std::intptr_t>(newSocket(family)));
  if (!socket) return {};
  if (reuseAddress) {
    const BOOL on = TRUE;
    setsockopt(socketOf(socket), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  }
  if (family == Family::kV6) {
    const DWORD on = 1;
    setsockopt(socketOf(socket), IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on), sizeof on);
  }
  const Loopback address(port, family);
  if (bind(socketOf(socket), address.get(), address.length) != 0 || listen(socketOf(socket), 64) != 0) return {};
  return socket;
}

std::uint16_t TestSocket::localPort() const {
  sockaddr_in6 address{};
  int length = sizeof address;
  if (getsockname(socketOf(*this), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  // sin_port and sin6_port sit at the same place.
  return ntohs(address.sin6_port);
}

bool TestSocket::waitReadable(int ms) const { return waitFor(*this, POLLRDNORM, ms); }

bool TestSocket::waitWritable(int ms) const { return waitFor(*this, POLLWRNORM, ms); }

TestSocket TestSocket::accept() const {
  return TestSocket(static_cast<std::intptr_t>(::accept(socketOf(*this), nullptr, nullptr)));
}

long TestSocket::receive(char* buffer, std::size_t size) const {
  const int got = recv(socketOf(*this), buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
  return got < 0 ? -1 : got;
}

long TestSocket::sendWithoutWaiting(std::string_view bytes) const {
  u_long nonBlocking = 1;
  ioctlsocket(socketOf(*this), FIONBIO, &nonBlocking);
  const int sent = send(socketOf(*this), bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)), 0);
  nonBlocking = 0;
  const int error = sent < 0 ? WSAGetLastError() : 0;
  ioctlsocket(socketOf(*this), FIONBIO, &nonBlocking);
  if (sent < 0) return error == WSAEWOULDBLOCK ? 0 : -1;
  return sent;
}

bool ipv6LoopbackAvailable() {
  const TestSocket probe = TestSocket::listenOn(0, Family::kV6);
  return static_cast<bool>(probe);
}

void setEnvironmentVariable(const char* name, const char* value) { _putenv_s(name, value); }

}  // namespace orvella::test
