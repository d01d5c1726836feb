// Gateway transfers through WinHTTP. Each transfer runs its blocking calls on a
// thread of its own, so a slow or endless answer holds only itself; at most
// kMaxTransfersInFlight run at once and the rest wait their turn in order, and
// redirects follow the gateway's own rule (redirect_hops.h), as on Linux. The
// answer is made by the same rule as there (transfer_answer.h), so both
// platforms' gateways say the same thing about the same response.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "common/secure_wipe.h"
#include "common/wide_text.h"
#include "gateway/admission_queue.h"
#include "gateway/body_buffer.h"
#include "gateway/proxy_settings.h"
#include "gateway/redirect_hops.h"
#include "gateway/transfer_answer.h"
#include "gateway/transfer_loop.h"

namespace orvella {
namespace {

using Clock = std::chrono::steady_clock;

// Closes a WinHTTP handle once.
class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  InternetHandle(InternetHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  InternetHandle& operator=(InternetHandle&& other) noexcept {
    reset();
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }
  ~InternetHandle() { reset(); }
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HINTERNET handle_ = nullptr;
};

// A wide copy of text that may hold a token: wiped when it goes.
struct WipedWide {
  std::wstring text;
  ~WipedWide() { secureWipe(text.data(), text.size() * sizeof(wchar_t)); }
};

// Header bytes as WinHTTP takes them: one UTF-16 unit per byte.
WipedWide wideHeader(const std::string& line) {
  WipedWide wide;
  wide.text.reserve(line.size());
  for (char c : line) wide.text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

// Bytes outside ASCII travel percent-encoded; nothing else is changed.
std::string asciiUrl(const std::string& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

struct UrlParts {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring target;  // path and query
};

std::optional<UrlParts> crackUrl(const std::string& url) {
  const std::optional<std::wstring> wide = toWideText(asciiUrl(url));
  if (!wide || wide->empty()) return std::nullopt;
  URL_COMPONENTS components{};
  components.dwStructSize = sizeof components;
  components.dwSchemeLength = static_cast<DWORD>(-1);
  components.dwHostNameLength = static_cast<DWORD>(-1);
  components.dwUrlPathLength = static_cast<DWORD>(-1);
  components.dwExtraInfoLength = static_cast<DWORD>(-1);
  components.dwUserNameLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide->c_str(), static_cast<DWORD>(wide->size()), 0, &components)) return std::nullopt;
  if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
  // User information in a gateway address is never meant: refuse it.
  if (components.dwUserNameLength > 0 || components.dwHostNameLength == 0) return std::nullopt;
  UrlParts parts;
  parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
  parts.host.assign(components.lpszHostName, components.dwHostNameLength);
  parts.port = components.nPort;
  parts.target.assign(components.lpszUrlPath, components.dwUrlPathLength);
  parts.target.append(components.lpszExtraInfo, components.dwExtraInfoLength);
  // A fragment is never sent.
  parts.target = parts.target.substr(0, parts.target.find(L'#'));
  if (parts.target.empty() || parts.target.front() != L'/') parts.target.insert(0, L"/");
  return parts;
}

std::uint16_t statusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  return static_cast<std::uint16_t>(std::min<DWORD>(status, 65535));
}

// The response's header lines as the bytes they were sent as, as near as
// WinHTTP lets us see them: text outside ASCII stays outside ASCII, so a field
// holding it reads as null, as it does on Linux.
ResponseHeaders headersOf(HINTERNET request) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                      &size, WINHTTP_NO_HEADER_INDEX);
  ResponseHeaders headers;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return headers;
  std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return headers;
  }
  raw.resize(size / sizeof(wchar_t));
  const std::string text = fromWideText(raw);
  std::size_t start = text.find('\n');  // past the status line
  while (start != std::string::npos && start + 1 < text.size()) {
    const std::size_t end = text.find('\n', start + 1);
    const std::string_view line =
        std::string_view(text).substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
    if (auto header = parseHeaderLine(line)) headers.push_back(std::move(*header));
    start = end;
  }
  return headers;
}

std::optional<std::string> firstHeader(const ResponseHeaders& headers, std::string_view name) {
  for (const auto& header : headers) {
    if (header.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
      same = lower(header.name[i]) == lower(name[i]);
    }
    if (same) return header.value;
  }
  return std::nullopt;
}

// WinHTTP's own timeout, or the socket's as Wine passes it on.
bool timedOut(DWORD error) { return error == ERROR_WINHTTP_TIMEOUT || error == ERROR_TIMEOUT || error == WSAETIMEDOUT; }

}  // namespace

// One GET: its request, its limits and its answer callback.
struct WinHttpTransfer {
  HttpGetRequest request;
  TransferLimits limits;
  TransferLoop::Finished finished;
  Clock::time_point deadline;  // of the whole call, every hop included; set when it starts

  ~WinHttpTransfer() {
    for (auto& header : request.headers) secureWipe(header);
  }

  // Before each blocking call: the time it may take, at most the stall limit
  // and never past the deadline. False when the deadline has passed.
  bool setTimeouts(HINTERNET handle) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    const auto stall = std::chrono::duration_cast<std::chrono::milliseconds>(limits.stall).count();
    const int timeout = static_cast<int>(std::clamp<long long>(std::min<long long>(left, stall), 1, INT_MAX));
    // The wait for the response's header block has its own limit (90 s by default).
    DWORD headerTimeout = static_cast<DWORD>(timeout);
    return WinHttpSetTimeouts(handle, timeout, timeout, timeout, timeout) &&
           WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headerTimeout, sizeof headerTimeout);
  }
};

namespace {

// What one hop ended with.
struct Hop {
  bool responded = false;  // a complete header block arrived
  DWORD error = 0;
  std::uint16_t status = 0;
  ResponseHeaders headers;
};

// A session of its own for every hop: no connection, cookie or proxy state is
// shared between calls. Empty when it cannot be had.
InternetHandle openSession(const UrlParts& url) {
  const ProxyChoice proxy = proxyFor(url.secure ? "https" : "http", fromWideText(url.host));
  if (proxy.unusable) return {};  // never go around a proxy the user set
  if (proxy.hostAndPort) {
    const std::optional<std::wstring> name = toWideText(*proxy.hostAndPort);
    if (!name) return {};
    // No agent name: only the gateway's own headers identify the request.
    return InternetHandle(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, name->c_str(), WINHTTP_NO_PROXY_BYPASS, 0));
  }
  // The system's proxy settings are not consulted, only the environment's.
  return InternetHandle(
      WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

// Sends the GET (or the POST of the request's body) to one address and waits
// for its header block. Every hop stays on the first one's origin
// (redirect_hops.h), so every hop carries the request's headers, the token
// among them.
Hop requestHop(WinHttpTransfer& transfer, const UrlParts& url, InternetHandle& session, InternetHandle& connection,
               InternetHandle& request) {
  Hop hop;
  session = openSession(url);
  if (!session) return hop;
  connection = InternetHandle(WinHttpConnect(session.get(), url.host.c_str(), url.port, 0));
  if (!connection) return hop;
  const DWORD flags = (url.secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
  const auto& body = transfer.request.body;
  request = InternetHandle(WinHttpOpenRequest(connection.get(), body ? L"POST" : L"GET", url.target.c_str(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!request) return hop;

  // A connection of its own that is closed afterwards; no cookies, no
  // automatic sign-in, no redirects of the library's own (each hop is checked here).
  DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION | WINHTTP_DISABLE_KEEP_ALIVE |
                   WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);

  for (const std::string& line : transfer.request.headers) {
    const WipedWide header = wideHeader(line);
    if (!WinHttpAddRequestHeaders(request.get(), header.text.c_str(), static_cast<DWORD>(header.text.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      return hop;
    }
  }
  if (body) {
    const WipedWide contentType = wideHeader(std::string("Content-Type: ") + body->contentType);
    if (!WinHttpAddRequestHeaders(request.get(), contentType.text.c_str(), static_cast<DWORD>(contentType.text.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      return hop;
    }
  }

  if (!transfer.setTimeouts(request.get())) {
    hop.error = ERROR_WINHTTP_TIMEOUT;
    return hop;
  }
  // The body is sent straight from the request's own (wiped) buffer; WinHTTP only reads it.
  LPVOID bodyData = body ? const_cast<char*>(body->data.data()) : WINHTTP_NO_REQUEST_DATA;
  const DWORD bodySize = body ? static_cast<DWORD>(body->data.size()) : 0;
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, bodyData, bodySize, bodySize, 0) ||
      !transfer.setTimeouts(request.get()) || !WinHttpReceiveResponse(request.get(), nullptr)) {
    hop.error = GetLastError();
    return hop;
  }
  hop.responded = true;
  hop.status = statusOf(request.get());
  hop.headers = headersOf(request.get());
  return hop;
}

TransferEnd readBody(WinHttpTransfer& transfer, HINTERNET request, const ResponseHeaders& headers, std::string& body) {
  std::optional<std::size_t> declared;
  if (const auto length = firstHeader(headers, "Content-Length")) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(length->c_str(), &end, 10);
    if (end != length->c_str() && *end == '\0') declared = static_cast<std::size_t>(value);
  }
  // A declared length within the limit is taken at its word, so the buffer
  // does not grow (and briefly double) step by step.
  if (declared && *declared <= transfer.limits.maxBodyBytes) body.reserve(*declared);
  char chunk[64 * 1024];
  for (;;) {
    if (!transfer.setTimeouts(request)) return TransferEnd::timedOut;
    DWORD got = 0;
    if (!WinHttpReadData(request, chunk, sizeof chunk, &got)) {
      const DWORD error = GetLastError();
      return timedOut(error) ? TransferEnd::timedOut : TransferEnd::bodyCutOff;
    }
    if (got == 0) break;
    if (got > transfer.limits.maxBodyBytes - body.size()) return TransferEnd::bodyTooLarge;
    if (transfer.request.secretAnswer) {
      appendSecretToBody(body, chunk, got);
    } else {
      appendToBody(body, chunk, got, transfer.limits.maxBodyBytes);
    }
  }
  // The connection ended before the length it declared.
  if (declared && body.size() < *declared) return TransferEnd::bodyCutOff;
  return TransferEnd::complete;
}

// The call, hop by hop: a redirect within the request's scope is followed
// (checked before anything is sent there), one outside it ends the call as
// unreadable, an eleventh as unreachable. Without a scope a redirect is the answer.
HttpGetResult perform(WinHttpTransfer& transfer) {
  RedirectHops hops(transfer.request.redirects);
  std::string url = transfer.request.url;
  for (;;) {
    const std::optional<UrlParts> parts = crackUrl(url);
    if (!parts) return answerOf(TransferEnd::noResponse, 0, {}, {});
    InternetHandle session, connection, request;
    Hop hop = requestHop(transfer, *parts, session, connection, request);
    if (!hop.responded) return answerOf(TransferEnd::noResponse, 0, {}, {});
    if (transfer.request.redirects.follows() && isRedirectStatus(hop.status)) {
      if (const auto location = firstHeader(hop.headers, "Location")) {
        std::string next;
        const RedirectHops::Step step = hops.next(url, *location, next);
        if (step != RedirectHops::Step::follow) return unfollowedRedirect(step);
        url = std::move(next);
        continue;
      }
    }
    std::string body;
    const TransferEnd end = readBody(transfer, request.get(), hop.headers, body);
    return answerOf(end, hop.status, std::move(hop.headers), std::move(body));
  }
}

}  // namespace

// The transfers under way and those waiting for a place. It outlives the loop
// while a transfer's thread still runs, so a thread that wakes up late finds
// it, sees that the loop has gone, and ends without answering.
struct Running {
  explicit Running(std::size_t maxInFlight) : admission(maxInFlight) {}
  std::mutex mutex;
  std::condition_variable answered;
  bool stopping = false;
  std::size_t answering = 0;  // threads inside their callback
  AdmissionQueue<std::shared_ptr<WinHttpTransfer>> admission;
  std::list<std::shared_ptr<WinHttpTransfer>> transfers;  // admitted, not yet answered
};

class TransferLoop::Network {
 public:
  explicit Network(std::size_t maxInFlight) : running_(std::make_shared<Running>(maxInFlight)) {}

  ~Network() {
    std::list<std::shared_ptr<WinHttpTransfer>> abandoned;
    AdmissionQueue<std::shared_ptr<WinHttpTransfer>> neverStarted(1);
    {
      std::unique_lock lock(running_->mutex);
      running_->stopping = true;
      abandoned.swap(running_->transfers);
      std::swap(neverStarted, running_->admission);
      // A callback under way finishes before the loop is gone, as on Linux.
      running_->answered.wait(lock, [this] { return running_->answering == 0; });
    }
    // Abandoned transfers never answer; their callbacks are dropped here, on
    // this thread (those that never started go with `neverStarted`). Running
    // threads end at their next time limit (every call has one) without
    // touching anything of the loop's but `running_`.
    for (auto& transfer : abandoned) transfer->finished = nullptr;
  }

  void start(std::shared_ptr<WinHttpTransfer> transfer) {
    {
      std::lock_guard lock(running_->mutex);
      running_->admission.push(std::move(transfer));
    }
    startAdmitted(running_);
  }

 private:
  // Starts a thread for every waiting transfer that has a place.
  static void startAdmitted(const std::shared_ptr<Running>& running) {
    for (;;) {
      std::shared_ptr<WinHttpTransfer> transfer;
      {
        std::lock_guard lock(running->mutex);
        if (running->stopping) return;
        std::optional<std::shared_ptr<WinHttpTransfer>> admitted = running->admission.admit();
        if (!admitted) return;
        transfer = std::move(*admitted);
        transfer->deadline = Clock::now() + transfer->limits.deadline;
        running->transfers.push_back(transfer);
      }
      try {
        std::thread([running, transfer] { run(running, transfer); }).detach();
      } catch (...) {
        answer(running, transfer, HttpGetResult{});
      }
    }
  }

  static void run(const std::shared_ptr<Running>& running, const std::shared_ptr<WinHttpTransfer>& transfer) {
    HttpGetResult result;
    try {
      result = perform(*transfer);
    } catch (...) {
      result = HttpGetResult{};
    }
    answer(running, transfer, std::move(result));
  }

  // Calls the transfer's callback, unless the loop has gone, then gives its
  // place to the next waiting transfer. The callback is destroyed before the
  // loop may go.
  static void answer(const std::shared_ptr<Running>& running, const std::shared_ptr<WinHttpTransfer>& transfer,
                     HttpGetResult result) {
    TransferLoop::Finished finished = claim(*running, transfer);
    if (!finished) return;
    deliver(finished, std::move(result));
    finished = nullptr;
    release(*running);
    startAdmitted(running);
  }

  // The transfer's callback, unless the loop has gone; its place is free.
  static TransferLoop::Finished claim(Running& running, const std::shared_ptr<WinHttpTransfer>& transfer) {
    std::lock_guard lock(running.mutex);
    if (running.stopping) return nullptr;
    running.transfers.remove(transfer);
    running.admission.release();
    ++running.answering;
    return std::move(transfer->finished);
  }

  static void release(Running& running) {
    {
      std::lock_guard lock(running.mutex);
      --running.answering;
    }
    running.answered.notify_all();
  }

  std::shared_ptr<Running> running_;
};

TransferLoop::TransferLoop(std::size_t maxInFlight) : network_(std::make_unique<Network>(maxInFlight)) {}

TransferLoop::~TransferLoop() = default;

void TransferLoop::start(HttpGetRequest request, const TransferLimits& limits, Finished finished) {
  auto transfer = std::make_shared<WinHttpTransfer>();
  transfer->request = std::move(request);
  transfer->limits = limits;
  transfer->finished = std::move(finished);
  std::optional<TransferOutcome> notSent = unsendable(transfer->request);
  if (!notSent && !crackUrl(transfer->request.url)) notSent = TransferOutcome::unreachable;
  if (notSent) {
    Finished refused = std::move(transfer->finished);
    transfer.reset();
    HttpGetResult result;
    result.outcome = *notSent;
    deliver(refused, std::move(result));
    return;
  }
  network_->start(std::move(transfer));
}

}  // namespace orvella
