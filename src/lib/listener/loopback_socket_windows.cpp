// The listener's socket calls on Windows through Winsock
// (loopback_socket_calls.h), with the readiness wait and the wake-up signal.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <mutex>

#include "listener/loopback_socket.h"
#include "listener/loopback_socket_calls.h"

namespace orvella {
namespace {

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

}  // namespace

namespace socket_calls {

void closeSocket(NativeSocket socket) { closesocket(static_cast<SOCKET>(socket)); }

BindResult listenOn(LoopbackAddress which, std::uint16_t port, SocketHandle& out) {
  const bool ipv6 = which == LoopbackAddress::ipv6;
  SocketHandle socket = openSocket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (!socket) return WSAGetLastError() == WSAEAFNOSUPPORT ? BindResult::noAddress : BindResult::inUse;
  // Exclusive use: no other program may bind the port beside us (Windows lets
  // one with SO_REUSEADDR do so otherwise). A finished listener's connections
  // in TIME_WAIT do not block the next one.
  const BOOL on = TRUE;
  if (setsockopt(socketOf(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                 sizeof on) != 0) {
    return BindResult::inUse;
  }
  const DWORD v6Only = 1;
  if (ipv6 && setsockopt(socketOf(socket), IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&v6Only),
                         sizeof v6Only) != 0) {
    return BindResult::inUse;
  }

  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(port);
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(port);
  v6.sin6_addr = in6addr_loopback;
  const sockaddr* address = ipv6 ? reinterpret_cast<const sockaddr*>(&v6) : reinterpret_cast<const sockaddr*>(&v4);
  if (bind(socketOf(socket), address, ipv6 ? sizeof v6 : sizeof v4) != 0) {
    return WSAGetLastError() == WSAEADDRNOTAVAIL ? BindResult::noAddress : BindResult::inUse;
  }
  if (listen(socketOf(socket), SOMAXCONN) != 0) return BindResult::inUse;
  out = std::move(socket);
  return BindResult::listening;
}

std::uint16_t boundPort(const SocketHandle& socket) {
  sockaddr_in address{};
  int length = sizeof address;
  if (getsockname(socketOf(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::optional<Accepted> acceptOnce(const SocketHandle& listener) {
  SocketHandle connection(static_cast<NativeSocket>(accept(socketOf(listener), nullptr, nullptr)));
  if (!connection) {
    switch (WSAGetLastError()) {
      case WSAEWOULDBLOCK:
      case WSAECONNRESET:  // reset while it waited to be taken
      case WSAEINTR:
        return Accepted{AcceptStatus::noneWaiting, {}};
      case WSAEMFILE:
      case WSAENOBUFS:
        return Accepted{AcceptStatus::outOfResources, {}};
      default:
        return Accepted{AcceptStatus::failed, {}};
    }
  }
  SetHandleInformation(reinterpret_cast<HANDLE>(socketOf(connection)), HANDLE_FLAG_INHERIT, 0);
  u_long nonBlocking = 1;
  ioctlsocket(socketOf(connection), FIONBIO, &nonBlocking);
  return Accepted{AcceptStatus::accepted, std::move(connection)};
}

std::optional<Received> receiveOnce(const SocketHandle& connection, char* buffer, std::size_t size) {
  const int wanted = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  const int got = recv(socketOf(connection), buffer, wanted, 0);
  if (got > 0) return Received{ReceiveStatus::received, static_cast<std::size_t>(got)};
  if (got == 0) return Received{ReceiveStatus::ended, 0};
  if (WSAGetLastError() == WSAEWOULDBLOCK) return Received{ReceiveStatus::wouldBlock, 0};
  return Received{ReceiveStatus::failed, 0};
}

void blockWithSendDeadline(const SocketHandle& connection, std::chrono::milliseconds deadline) {
  u_long blocking = 0;
  ioctlsocket(socketOf(connection), FIONBIO, &blocking);
  const DWORD deadlineMs = static_cast<DWORD>(deadline.count());
  setsockopt(socketOf(connection), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&deadlineMs),
             sizeof deadlineMs);
}

std::optional<std::size_t> sendOnce(const SocketHandle& connection, std::string_view bytes) {
  const int piece = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
  const int sent = send(socketOf(connection), bytes.data(), piece, 0);
  if (sent <= 0) return std::nullopt;
  return static_cast<std::size_t>(sent);
}

}  // namespace socket_calls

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
