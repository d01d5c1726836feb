// The listener's socket layer on every platform: it retries and decides from
// the results of the platform's socket calls (loopback_socket_calls.h).
#include "listener/loopback_socket.h"

#include <chrono>
#include <utility>

#include "listener/loopback_socket_calls.h"

namespace orvella {

using socket_calls::BindResult;
using socket_calls::LoopbackAddress;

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
  if (socket_ != kNoSocket) socket_calls::closeSocket(socket_);
  socket_ = kNoSocket;
}

std::optional<LoopbackListeners> listenOnLoopback(std::uint16_t port) {
  // A free IPv4 port may be taken on ::1; a few tries find one free on both.
  const int tries = port == 0 ? 8 : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    LoopbackListeners listeners;
    if (socket_calls::listenOn(LoopbackAddress::ipv4, port, listeners.v4) != BindResult::listening) {
      return std::nullopt;
    }
    listeners.port = socket_calls::boundPort(listeners.v4);
    if (listeners.port == 0) return std::nullopt;
    const BindResult v6 = socket_calls::listenOn(LoopbackAddress::ipv6, listeners.port, listeners.v6);
    if (v6 != BindResult::inUse) return listeners;
  }
  return std::nullopt;
}

Accepted acceptWaiting(const SocketHandle& listener) {
  for (;;) {
    if (std::optional<Accepted> accepted = socket_calls::acceptOnce(listener)) return std::move(*accepted);
  }
}

Received receiveSome(const SocketHandle& connection, char* buffer, std::size_t size) {
  for (;;) {
    if (const std::optional<Received> received = socket_calls::receiveOnce(connection, buffer, size)) return *received;
  }
}

bool requestHeadComplete(std::string_view bytes, std::size_t limit) {
  return bytes.size() >= limit || bytes.find('\n') != std::string_view::npos;
}

void writeIgnoringErrors(const SocketHandle& connection, std::string_view bytes) {
  socket_calls::blockWithSendDeadline(connection, std::chrono::seconds(2));
  while (!bytes.empty()) {
    const std::optional<std::size_t> sent = socket_calls::sendOnce(connection, bytes);
    if (!sent) return;
    bytes.remove_prefix(*sent);
  }
}

}  // namespace orvella
