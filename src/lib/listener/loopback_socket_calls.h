#pragma once
// The socket calls each platform supplies (loopback_socket_posix.cpp,
// loopback_socket_windows.cpp) to the listener's shared socket layer
// (loopback_socket.cpp), which retries and decides from their results.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "listener/loopback_socket.h"

namespace orvella::socket_calls {

void closeSocket(NativeSocket socket);

enum class LoopbackAddress { ipv4, ipv6 };

enum class BindResult {
  listening,
  inUse,      // taken, or the socket could not be set up
  noAddress,  // the machine has no such loopback address at all
};

// A non-blocking TCP socket, not inherited by child processes, listening on
// the loopback address at port (0 picks a free one) with exclusive use of it.
BindResult listenOn(LoopbackAddress address, std::uint16_t port, SocketHandle& out);

// The port a listening socket was given; 0 when it cannot be read.
std::uint16_t boundPort(const SocketHandle& socket);

// One accept: nothing when the call was interrupted and is worth repeating.
std::optional<Accepted> acceptOnce(const SocketHandle& listener);

// One receive: nothing when the call was interrupted and is worth repeating.
std::optional<Received> receiveOnce(const SocketHandle& connection, char* buffer, std::size_t size);

// Makes the connection blocking, with a send deadline.
void blockWithSendDeadline(const SocketHandle& connection, std::chrono::milliseconds deadline);

// One send of the start of bytes: how many went out (0 when interrupted), or
// nothing once the connection cannot take more. A vanished peer never raises
// a signal.
std::optional<std::size_t> sendOnce(const SocketHandle& connection, std::string_view bytes);

}  // namespace orvella::socket_calls
