#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <mutex>

#include "listener/loopback_socket.h"

namespace orvella {
namespace {

enum class BindResult { kListening, kInUse, kNoAddress };

SOCKET socketOf(const SocketHandle& handle) { return static_cast<SOCKET>(handle.get()); }

// Winsock is started once for the process and left running: sockets may
// outlive any one caller.
bool winsockReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    WSADATA data;
    ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  });
  return ready;
}

// Not inherited by programs the host starts (the opener's browser), and
// non-blocking.
SocketHandle openSocket(int family, int type, int protocol) {
  if (!winsockReady()) return {};
  SocketHandle socket(static_cast<NativeSocket>(
      WSASocketW(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT)));
  if (!socket) return {};
  u_long nonBlocking = 1;
  if (ioctlsocket(socketOf(socket), FIONBIO, &nonBlocking) != 0) return {};
  return socket;
}

BindResult bindAndListen(const SocketHandle& socket, const sockaddr* address, int length) {
  // Exclusive use: no other program may bind the port beside us (Windows lets
  // one with SO_REUSEADDR do so otherwise). A finished listener's connections
  // in TIME_WAIT do not block the next one.
  const BOOL on = TRUE;
  if (setsockopt(socketOf(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                 sizeof on) != 0) {
    return BindResult::kInUse;
  }
  if (bind(socketOf(socket), address, length) != 0) {
    return WSAGetLastError() == WSAEADDRNOTAVAIL ? BindResult::kNoAddress : BindResult::kInUse;
  }
  if (listen(socketOf(socket), SOMAXCONN) != 0) return BindResult::kInUse;
  return BindResult::kListening;
}

std::optional<SocketHandle> listenOnIpv4(std::uint16_t port) {
  SocketHandle socket = openSocket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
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
  SocketHandle socket = openSocket(AF_INET6, SOCK_STREAM, IPPROTO_TCP);
  if (!socket) return WSAGetLastError() == WSAEAFNOSUPPORT ? BindResult::kNoAddress : BindResult::kInUse;
  const DWORD on = 1;
  if (setsockopt(socketOf(socket), IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
    return BindResult::kInUse;
  }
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
  int length = sizeof address;
  if (getsockname(socketOf(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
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
  if (socket_ != kNoSocket) closesocket(static_cast<SOCKET>(socket_));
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
  SocketHandle connection(static_cast<NativeSocket>(accept(socketOf(listener), nullptr, nullptr)));
  if (!connection) {
    switch (WSAGetLastError()) {
      case WSAEWOULDBLOCK:
      case WSAECONNRESET:  // reset while it waited to be taken
      case WSAEINTR:
        return {AcceptStatus::noneWaiting, {}};
      case WSAEMFILE:
      case WSAENOBUFS:
        return {AcceptStatus::outOfResources, {}};
      default:
        return {AcceptStatus::failed, {}};
    }
  }
  SetHandleInformation(reinterpret_cast<HANDLE>(socketOf(connection)), HANDLE_FLAG_INHERIT, 0);
  u_long nonBlocking = 1;
  ioctlsocket(socketOf(connection), FIONBIO, &nonBlocking);
  return {AcceptStatus::accepted, std::move(connection)};
}

Received receiveSome(const SocketHandle& connection, char* buffer, std::size_t size) {
  const int wanted = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  const int got = recv(socketOf(connection), buffer, wanted, 0);
  if (got > 0) return {ReceiveStatus::received, static_cast<std::size_t>(got)};
  if (got == 0) return {ReceiveStatus::ended, 0};
  if (WSAGetLastError() == WSAEWOULDBLOCK) return {ReceiveStatus::wouldBlock, 0};
  return {ReceiveStatus::failed, 0};
}

bool requestHeadComplete(std::string_view bytes, std::size_t limit) {
  return bytes.size() >= limit || bytes.find('\n') != std::string_view::npos;
}

void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes) {
  const SOCKET socket = socketOf(connection);
  u_long blocking = 0;
  ioctlsocket(socket, FIONBIO, &blocking);
  const DWORD deadlineMs = 2000;
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&deadlineMs), sizeof deadlineMs);
  while (!bytes.empty()) {
    const int piece = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
    const int sent = send(socket, bytes.data(), piece, 0);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

bool waitUntilReady(std::vector<Watched>& watched, int timeoutMs) {
  // Only real sockets go to WSAPoll (Wine reports an INVALID_SOCKET entry as
  // ready instead of leaving it out).
  std::vector<WSAPOLLFD> fds;
  std::vector<std::size_t> positions;
  fds.reserve(watched.size());
  for (std::size_t i = 0; i < watched.size(); ++i) {
    watched[i].ready = false;
    if (watched[i].socket == kNoSocket) continue;
    fds.push_back({static_cast<SOCKET>(watched[i].socket), POLLRDNORM, 0});
    positions.push_back(i);
  }
  if (fds.empty()) {
    Sleep(timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    return true;
  }
  const int ready = WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeoutMs < 0 ? -1 : timeoutMs);
  if (ready == SOCKET_ERROR) return false;
  for (std::size_t i = 0; i < fds.size(); ++i) watched[positions[i]].ready = fds[i].revents != 0;
  return true;
}

// A UDP socket on the IPv4 loopback that sends to itself: WSAPoll watches
// sockets only, so the wake-up has to be one.
std::optional<WakeSignal> WakeSignal::create() {
  SocketHandle handle = openSocket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (!handle) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(socketOf(handle), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(socketOf(handle), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      connect(socketOf(handle), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    return std::nullopt;
  }
  return WakeSignal(std::move(handle));
}

void WakeSignal::raise() {
  const char one = 1;
  // A full queue already holds a datagram: it is ready then.
  send(socketOf(handle_), &one, 1, 0);
}

}  // namespace orvella
