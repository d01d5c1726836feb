#include <windows.h>
#include <sddl.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "common/json.h"
#include "common/wide_text.h"
#include "instance/single_instance.h"

namespace orvella {
namespace {

// Far above any real command line (Windows caps one at 32,767 characters).
constexpr DWORD kMaxRequestBytes = 256 * 1024;
// A later start may come while the running copy is still opening its pipe.
constexpr std::chrono::milliseconds kHandOverWait{5000};

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    reset();
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }
  ~Handle() { reset(); }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The current user's SID as text ("S-1-5-21-…"); empty when it cannot be read.
std::wstring currentUserSid() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
  const Handle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

struct Names {
  std::wstring mutex;  // in the session's own namespace: one per logon
  std::wstring pipe;   // pipes are machine-wide: the session and user are part of the name
};

std::optional<Names> namesFor(const std::string& name) {
  const std::optional<std::wstring> base = toWideText(name);
  DWORD session = 0;
  const std::wstring sid = currentUserSid();
  if (!base || sid.empty() || !ProcessIdToSessionId(GetCurrentProcessId(), &session)) return std::nullopt;
  return Names{L"Local\\" + *base + L".instance",
               L"\\\\.\\pipe\\" + *base + L".instance." + std::to_wstring(session) + L"." + sid};
}

std::string encode(const LaunchRequest& request) {
  Json message = {{"arguments", request.arguments}, {"workingDirectory", request.workingDirectory}};
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Read leniently: anything else than the two members is no launch at all.
std::optional<LaunchRequest> decode(const std::string& bytes) {
  const Json message = Json::parse(bytes, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto arguments = message.find("arguments");
  const auto directory = message.find("workingDirectory");
  if (arguments == message.end() || !arguments->is_array() || directory == message.end() || !directory->is_string()) {
    return std::nullopt;
  }
  LaunchRequest request;
  for (const Json& argument : *arguments) {
    if (!argument.is_string()) return std::nullopt;
    request.arguments.push_back(argument.get<std::string>());
  }
  request.workingDirectory = directory->get<std::string>();
  return request;
}

// The running copy: holds the mutex and listens on the pipe.
class RunningCopy final : public SingleInstance {
 public:
  RunningCopy(Handle mutex, std::wstring pipeName, OnLaunch onLaunch)
      : mutex_(std::move(mutex)), pipeName_(std::move(pipeName)), onLaunch_(std::move(onLaunch)) {
    listener_ = std::thread([this] {
      listen();
      finished_ = true;
    });
  }

  ~RunningCopy() override {
    stopping_ = true;
    // Wakes the listener from its wait for a client with connections of our
    // own, until it has seen that it should stop.
    while (!finished_) {
      Handle wake(CreateFileW(pipeName_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      if (!wake) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (listener_.joinable()) listener_.join();
  }

  Role role() const override { return Role::running; }

 private:
  void listen() {
    while (!stopping_) {
      // The first instance of the name, or nothing: a pipe someone else made
      // under our name must not be served (nor trusted) by us.
      Handle pipe(CreateNamedPipeW(pipeName_.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                   kMaxRequestBytes, 0, nullptr));
      if (!pipe) return;
      if (!ConnectNamedPipe(pipe.get(), nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) continue;
      if (stopping_) return;
      std::string bytes;
      char chunk[4096];
      DWORD got = 0;
      while (bytes.size() < kMaxRequestBytes && ReadFile(pipe.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.append(chunk, got);
      }
      DisconnectNamedPipe(pipe.get());
      if (bytes.size() >= kMaxRequestBytes) continue;
      if (std::optional<LaunchRequest> request = decode(bytes)) {
        try {
          onLaunch_(std::move(*request));
        } catch (...) {
          // The caller's own failure; keep listening.
        }
      }
    }
  }

  Handle mutex_;
  std::wstring pipeName_;
  OnLaunch onLaunch_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> finished_{false};
  std::thread listener_;
};

class FixedRole final : public SingleInstance {
 public:
  explicit FixedRole(Role role) : role_(role) {}
  Role role() const override { return role_; }

 private:
  Role role_;
};

bool handOver(const std::wstring& pipeName, const LaunchRequest& request) {
  const std::string bytes = encode(request);
  if (bytes.size() >= kMaxRequestBytes) return false;
  const auto deadline = std::chrono::steady_clock::now() + kHandOverWait;
  for (;;) {
    // Identification only: the running copy may not act as this user.
    Handle pipe(CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (pipe) {
      DWORD written = 0;
      return WriteFile(pipe.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
             written == bytes.size();
    }
    const DWORD error = GetLastError();
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (error == ERROR_PIPE_BUSY) {
      WaitNamedPipeW(pipeName.c_str(), 200);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // not listening yet
    }
  }
}

}  // namespace

std::unique_ptr<SingleInstance> claimSingleInstance(const std::string& name, const LaunchRequest& request,
                                                    SingleInstance::OnLaunch onLaunch) {
  const std::optional<Names> names = namesFor(name);
  if (!names) return std::make_unique<FixedRole>(SingleInstance::Role::failed);
  Handle mutex(CreateMutexW(nullptr, FALSE, names->mutex.c_str()));
  if (!mutex) return std::make_unique<FixedRole>(SingleInstance::Role::failed);
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    return std::make_unique<RunningCopy>(std::move(mutex), names->pipe, std::move(onLaunch));
  }
  mutex.reset();
  return std::make_unique<FixedRole>(handOver(names->pipe, request) ? SingleInstance::Role::handedOver
                                                                     : SingleInstance::Role::failed);
}

}  // namespace orvella
