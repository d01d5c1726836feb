#pragma once
// Loopback sockets for tests, the same on Linux and Windows
// (test_socket_posix.cpp, test_socket_windows.cpp): the client side of the
// listener tests and the scripted HTTP server of the gateway tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvella::test {

enum class Family { kV4, kV6 };

class TestSocket {
 public:
  TestSocket() = default;
  explicit TestSocket(std::intptr_t socket) : socket_(socket) {}
  TestSocket(TestSocket&& other) noexcept : socket_(other.socket_) { other.socket_ = -1; }
  TestSocket& operator=(TestSocket&& other) noexcept;
  TestSocket(const TestSocket&) = delete;
  TestSocket& operator=(const TestSocket&) = delete;
  ~TestSocket() { close(); }

  explicit operator bool() const { return socket_ != -1; }
  std::intptr_t get() const { return socket_; }
  void close();

  // A blocking connection to the loopback address of `family`, reads limited
  // to 5 s. Empty when it could not connect.
  static TestSocket connectTo(std::uint16_t port, Family family = Family::kV4);
  // True when the system refuses a connection there (nothing listens).
  static bool refusedOn(std::uint16_t port, Family family = Family::kV4);

  // Sends everything it can, ignoring errors (a closed peer ends no process).
  void sendAll(std::string_view bytes);
  void shutdownSending();
  // Everything the peer sends until it closes (or 5 s pass without a byte).
  std::string readToEnd();
  // The next close resets the connection instead of ending it in order.
  void resetOnClose();

  // A socket listening on the loopback address of `family` at `port` (0: a
  // free one), as a plain program would bind it, or one asking to share the
  // address (SO_REUSEADDR). Empty when the port is taken.
  static TestSocket listenOn(std::uint16_t port, Family family = Family::kV4, bool reuseAddress = false);
  std::uint16_t localPort() const;
  // Waits up to `ms` for something to read (or a connection to accept).
  bool waitReadable(int ms) const;
  bool waitWritable(int ms) const;
  TestSocket accept() const;
  // Bytes read (>0), 0 once the peer closed, -1 on an error.
  long receive(char* buffer, std::size_t size) const;
  // Bytes sent without waiting (>0), 0 when the peer cannot take more yet, -1 once it has gone.
  long sendWithoutWaiting(std::string_view bytes) const;

 private:
  std::intptr_t socket_ = -1;
};

bool ipv6LoopbackAvailable();

// Sets a variable of this process's environment (child processes inherit it).
void setEnvironmentVariable(const char* name, const char* value);

}  // namespace orvella::test
