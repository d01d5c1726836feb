#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

#include "bridge_process.h"
#include "common/wide_text.h"

namespace orvella::test {
namespace {

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
std::intptr_t valueOf(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }
constexpr std::intptr_t kNone = -1;

void closeIfOpen(std::intptr_t& handle) {
  if (handle != kNone) CloseHandle(handleOf(handle));
  handle = kNone;
}

// One command-line argument quoted as the C runtime splits them.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// This process's environment with `additions` ("NAME=value") on top.
std::wstring environmentBlock(const std::vector<std::string>& additions) {
  std::wstring block;
  for (const std::string& entry : additions) {
    block += toWideText(entry).value_or(L"");
    block.push_back(L'\0');
  }
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0'; entry += wcslen(entry) + 1) {
    block += entry;
    block.push_back(L'\0');
  }
  if (own != nullptr) FreeEnvironmentStringsW(own);
  block.push_back(L'\0');
  return block;
}

}  // namespace

BridgeProcess::BridgeProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE childInput = nullptr, ourInput = nullptr, ourOutput = nullptr, childOutput = nullptr;
  if (!CreatePipe(&childInput, &ourInput, &inheritable, 0) || !CreatePipe(&ourOutput, &childOutput, &inheritable, 0)) {
    throw std::runtime_error("pipe failed");
  }
  // Only the child's ends are inherited.
  SetHandleInformation(ourInput, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(ourOutput, HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine;
  for (const std::string& argument : arguments) {
    if (!commandLine.empty()) commandLine.push_back(L' ');
    commandLine += quoted(toWideText(argument).value_or(L""));
  }
  std::wstring env = environmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, env.data(), nullptr, &startup,
                                      &info);
  CloseHandle(childInput);
  CloseHandle(childOutput);
  input_ = valueOf(ourInput);
  output_ = valueOf(ourOutput);
  if (!created) throw std::runtime_error("CreateProcess failed: " + std::to_string(GetLastError()));
  CloseHandle(info.hThread);
  process_ = valueOf(info.hProcess);
}

BridgeProcess::~BridgeProcess() {
  if (process_ != kNone) wait();
  closeIfOpen(output_);
}

void BridgeProcess::write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
    if (!WriteFile(handleOf(input_), text.data() + done, piece, &written, nullptr) || written == 0) {
      throw std::runtime_error("write to bridge failed");
    }
    done += written;
  }
}

void BridgeProcess::closeInput() { closeIfOpen(input_); }

std::optional<std::string> BridgeProcess::readLine(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const auto newline = buffered_.find('\n', scanned_); newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      scanned_ = 0;
      return line;
    }
    scanned_ = buffered_.size();
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    DWORD waiting = 0;
    if (!PeekNamedPipe(handleOf(output_), nullptr, 0, nullptr, &waiting, nullptr)) return std::nullopt;  // ended
    if (waiting == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    std::string chunk(std::min<DWORD>(waiting, 1 << 20), '\0');
    DWORD got = 0;
    if (!ReadFile(handleOf(output_), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) || got == 0) {
      return std::nullopt;
    }
    buffered_.append(chunk.data(), got);
  }
}

int BridgeProcess::wait() {
  closeInput();
  if (process_ == kNone) return -1;
  WaitForSingleObject(handleOf(process_), INFINITE);
  DWORD code = 0;
  const bool known = GetExitCodeProcess(handleOf(process_), &code);
  closeIfOpen(process_);
  return known ? static_cast<int>(code) : -1;
}

long long BridgeProcess::peakMemoryBytes() const {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(handleOf(process_), &counters, sizeof counters)) return -1;
  return static_cast<long long>(counters.PeakWorkingSetSize);
}

}  // namespace orvella::test
