#include "local_http_server.h"

#include <cstdio>
#include <stdexcept>

namespace orvella::test {
namespace {

// Requests to the local server must never go through a proxy from the
// environment; child processes inherit this too.
[[maybe_unused]] const bool kLoopbackBypassesProxies = [] {
  setEnvironmentVariable("no_proxy", "127.0.0.1");
  setEnvironmentVariable("NO_PROXY", "127.0.0.1");
  return true;
}();

bool readable(const TestSocket& socket, const std::atomic<bool>& stopping) {
  while (!stopping.load()) {
    if (socket.waitReadable(50)) return true;
  }
  return false;
}

}  // namespace

std::string ServerConnection::target() const {
  const auto first = request_.find(' ');
  const auto second = request_.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return {};
  return request_.substr(first + 1, second - first - 1);
}

bool ServerConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (stopping_.load()) return false;
    if (!socket_.waitWritable(50)) continue;
    const long sent = socket_.sendWithoutWaiting(bytes);
    if (sent < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void ServerConnection::trickle(std::string_view bytes, std::chrono::milliseconds gap) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!send(bytes.substr(i, 1))) return;
    for (auto waited = std::chrono::milliseconds(0); waited < gap; waited += std::chrono::milliseconds(10)) {
      if (stopping_.load()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

void ServerConnection::waitForClientClose() {
  char buffer[512];
  while (readable(socket_, stopping_)) {
    if (socket_.receive(buffer, sizeof buffer) <= 0) return;
  }
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = TestSocket::listenOn(0);
  port_ = listener_ ? listener_.localPort() : 0;
  if (port_ == 0) throw std::runtime_error("could not listen on the loopback");
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
}

std::vector<std::string> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalHttpServer::acceptLoop() {
  while (readable(listener_, stopping_)) {
    TestSocket accepted = listener_.accept();
    if (!accepted) continue;
    ++connections_;
    const int open = ++open_;
    for (int peak = peakOpen_.load(); open > peak && !peakOpen_.compare_exchange_weak(peak, open);) {
    }
    workers_.emplace_back([this, socket = std::move(accepted)]() mutable {
      std::string head;
      char buffer[1024];
      while (head.find("\r\n\r\n") == std::string::npos && readable(socket, stopping_)) {
        const long got = socket.receive(buffer, sizeof buffer);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
      }
      if (head.find("\r\n\r\n") != std::string::npos) {
        {
          std::lock_guard lock(mutex_);
          requests_.push_back(head);
        }
        ServerConnection connection(socket, head, stopping_);
        handler_(connection);
      }
      socket.shutdownSending();
      socket.close();
      --open_;
    });
  }
}

std::string httpResponse(int status, const std::vector<std::string>& headers, std::string_view body) {
  std::string response = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
  for (const auto& header : headers) response += header + "\r\n";
  response += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  response += body;
  return response;
}

std::string chunk(std::string_view data) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + std::string(data) + "\r\n";
}

std::string headWithoutHost(const std::string& head, std::uint16_t port) {
  const std::string hostLine = "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
  const std::size_t at = head.find(hostLine);
  if (at == std::string::npos || head.find("\r\nHost:", at + 1) != std::string::npos ||
      head.find("\r\nhost:") != std::string::npos) {
    return "<no Host line>";
  }
  return head.substr(0, at) + head.substr(at + hostLine.size() - 2);
}

std::uint16_t closedPort() {
  const TestSocket probe = TestSocket::listenOn(0);
  return probe.localPort();
}

}  // namespace orvella::test
