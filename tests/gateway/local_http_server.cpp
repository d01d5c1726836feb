#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace orvella::test {
namespace {

// Requests to the local server must never go through a proxy from the
// environment; child processes inherit this too.
[[maybe_unused]] const bool kLoopbackBypassesProxies = [] {
  setenv("no_proxy", "127.0.0.1", 1);
  setenv("NO_PROXY", "127.0.0.1", 1);
  return true;
}();

int listenOnLoopback(std::uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0) {
    close(fd);
    throw std::runtime_error("bind/listen failed");
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

bool readable(int fd, const std::atomic<bool>& stopping) {
  pollfd entry{fd, POLLIN, 0};
  while (!stopping.load()) {
    if (poll(&entry, 1, 50) > 0) return true;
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

std::string ServerConnection::body() {
  const auto headEnd = request_.find("\r\n\r\n");
  if (headEnd == std::string::npos) return {};
  std::size_t length = 0;
  std::string lower = request_.substr(0, headEnd);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (const auto field = lower.find("\r\ncontent-length:"); field != std::string::npos) {
    length = std::strtoul(lower.c_str() + field + 17, nullptr, 10);
  }
  std::string received = request_.substr(headEnd + 4);
  char buffer[1024];
  while (received.size() < length && readable(fd_, stopping_)) {
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received.substr(0, length);
}

bool ServerConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (stopping_.load()) return false;
    pollfd entry{fd_, POLLOUT, 0};
    if (poll(&entry, 1, 50) <= 0) continue;
    if (entry.revents & (POLLERR | POLLHUP)) return false;
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (sent <= 0) return false;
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
  while (readable(fd_, stopping_)) {
    if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return;
  }
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = listenOnLoopback(port_);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  close(listenFd_);
}

std::vector<std::string> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalHttpServer::acceptLoop() {
  while (readable(listenFd_, stopping_)) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    workers_.emplace_back([this, fd] {
      std::string head;
      char buffer[1024];
      while (head.find("\r\n\r\n") == std::string::npos && readable(fd, stopping_)) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
      }
      if (head.find("\r\n\r\n") != std::string::npos) {
        {
          std::lock_guard lock(mutex_);
          requests_.push_back(head);
        }
        ServerConnection connection(fd, head, stopping_);
        handler_(connection);
      }
      shutdown(fd, SHUT_RDWR);
      close(fd);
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

std::uint16_t closedPort() {
  std::uint16_t port = 0;
  const int fd = listenOnLoopback(port);
  close(fd);
  return port;
}

}  // namespace orvella::test
