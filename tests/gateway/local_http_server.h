#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for tests: each connection reads
// the request head and hands it to a handler that writes raw bytes back, so
// tests see the exact request and can send malformed or cut-off answers.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../support/test_socket.h"

namespace orvella::test {

class ServerConnection {
 public:
  ServerConnection(const TestSocket& socket, std::string request, const std::atomic<bool>& stopping)
      : socket_(socket), request_(std::move(request)), stopping_(stopping) {}

  const std::string& request() const { return request_; }
  // The path of the request line ("GET /x HTTP/1.1" -> "/x").
  std::string target() const;
  // False once the client has gone (or the server stops): a handler that
  // keeps sending ends then.
  bool send(std::string_view bytes);
  // Sends `bytes` one at a time, `gap` apart, for as long as the client stays.
  void trickle(std::string_view bytes, std::chrono::milliseconds gap);
  // Waits until the client hangs up (or the server stops).
  void waitForClientClose();

 private:
  const TestSocket& socket_;
  std::string request_;
  const std::atomic<bool>& stopping_;
};

class LocalHttpServer {
 public:
  using Handler = std::function<void(ServerConnection&)>;

  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> requests() const;  // request heads, in order of arrival
  int connectionCount() const { return connections_.load(); }
  // The most connections this server had open at one moment (from accepting
  // one until closing it after its handler).
  int peakOpenConnections() const { return peakOpen_.load(); }

 private:
  void acceptLoop();

  Handler handler_;
  TestSocket listener_;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> open_{0};
  std::atomic<int> peakOpen_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// "HTTP/1.1 <status> X\r\n" + extra header lines + Content-Length + body.
std::string httpResponse(int status, const std::vector<std::string>& headers, std::string_view body);

// Chunked transfer coding of one chunk.
std::string chunk(std::string_view data);

// The request head without its Host line, which HTTP libraries place where
// they like (libcurl first, WinHTTP last); "<no Host line>" unless the head
// holds exactly one, naming the server's own address.
std::string headWithoutHost(const std::string& head, std::uint16_t port);

// A port on 127.0.0.1 where nothing listens.
std::uint16_t closedPort();

}  // namespace orvella::test
