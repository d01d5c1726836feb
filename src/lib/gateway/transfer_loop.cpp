#include "gateway/transfer_loop.h"

#include <curl/curl.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>

#include "common/secure_wipe.h"

namespace orvella {
namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
// The list holds copies of the request headers, the token among them.
struct HeaderListDeleter {
  void operator()(curl_slist* list) const {
    for (curl_slist* item = list; item != nullptr; item = item->next) secureWipe(item->data, strlen(item->data));
    curl_slist_free_all(list);
  }
};

// What has arrived so far. Redirects and interim answers produce several
// header blocks; each new status line starts over, so the last block wins.
struct Reception {
  CURL* easy = nullptr;
  std::size_t maxBodyBytes = 0;
  ResponseHeaders headers;
  bool headerBlockComplete = false;
  long blockStatus = 0;
  bool blockHasLocation = false;
  bool bodyTooLarge = false;
  std::string body;
};

long statusOfLine(std::string_view statusLine) {
  // "HTTP/1.1 200 OK"
  const auto space = statusLine.find(' ');
  if (space == std::string_view::npos) return 0;
  long code = 0;
  for (std::size_t i = space + 1; i < statusLine.size() && statusLine[i] >= '0' && statusLine[i] <= '9'; ++i) {
    code = code * 10 + (statusLine[i] - '0');
    if (code > 999) return 0;
  }
  return code;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& reception = *static_cast<Reception*>(user);
  const std::string_view line(data, size * count);
  try {
    if (line.starts_with("HTTP/")) {
      reception.headers.clear();
      reception.headerBlockComplete = false;
      reception.blockStatus = statusOfLine(line);
      reception.blockHasLocation = false;
    } else if (reception.headerBlockComplete) {
      // Trailer fields after the body: not part of the response headers.
    } else if (line == "\r\n" || line == "\n") {
      reception.headerBlockComplete = true;
    } else if (auto header = parseHeaderLine(line)) {
      if (header->name.size() == 8 && strncasecmp(header->name.c_str(), "location", 8) == 0) {
        reception.blockHasLocation = true;
      }
      reception.headers.push_back(std::move(*header));
    }
  } catch (...) {
    return 0;  // out of memory: abort the transfer
  }
  return size * count;
}

size_t onBodyData(char* data, size_t size, size_t count, void* user) {
  auto& reception = *static_cast<Reception*>(user);
  const std::size_t length = size * count;
  if (length > reception.maxBodyBytes - reception.body.size()) {
    reception.bodyTooLarge = true;
    return 0;
  }
  try {
    if (reception.body.empty()) {
      // A declared length within the limit is taken at its word, so the
      // buffer does not grow (and briefly double) step by step.
      curl_off_t declared = -1;
      curl_easy_getinfo(reception.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
      if (declared > 0 && static_cast<std::size_t>(declared) <= reception.maxBodyBytes) {
        reception.body.reserve(static_cast<std::size_t>(declared));
      }
    }
    reception.body.append(data, length);
  } catch (...) {
    return 0;
  }
  return length;
}

TransferOutcome classifyFailure(CURLcode code, const Reception& reception) {
  if (reception.bodyTooLarge) return TransferOutcome::unreadable;
  if (code == CURLE_OPERATION_TIMEDOUT || code == CURLE_TOO_MANY_REDIRECTS) return TransferOutcome::unreachable;
  // A complete final header block means the response had arrived and its body
  // failed. A completed redirect block does not count: the failure then
  // happened on the way to the next hop.
  const bool redirecting = reception.blockStatus >= 300 && reception.blockStatus < 400 && reception.blockHasLocation;
  if (reception.headerBlockComplete && reception.blockStatus >= 200 && !redirecting) {
    return TransferOutcome::unreadable;
  }
  return TransferOutcome::unreachable;
}

// One GET in flight: everything libcurl points at lives here until it ends.
struct Transfer {
  HttpGetRequest request;
  TransferLoop::Finished finished;
  Reception reception;
  std::unique_ptr<CURL, EasyHandleDeleter> easy;
  std::unique_ptr<curl_slist, HeaderListDeleter> headerList;

  ~Transfer() {
    headerList.reset();
    for (auto& header : request.headers) secureWipe(header);
  }
};

// A control character would let the caller change the request line or add
// header lines of its own.
bool requestIsSafe(const HttpGetRequest& request) {
  if (!isSafeHeaderValue(request.url) ||
      std::any_of(request.url.begin(), request.url.end(), [](char c) { return c == ' '; })) {
    return false;
  }
  return std::all_of(request.headers.begin(), request.headers.end(), isSafeHeaderValue);
}

bool prepare(Transfer& transfer, const TransferLimits& limits) {
  if (!requestIsSafe(transfer.request)) return false;
  transfer.easy.reset(curl_easy_init());
  if (!transfer.easy) return false;

  auto appendHeader = [&transfer](const char* line) {
    curl_slist* grown = curl_slist_append(transfer.headerList.get(), line);
    if (grown == nullptr) return false;
    (void)transfer.headerList.release();
    transfer.headerList.reset(grown);
    return true;
  };
  for (const auto& header : transfer.request.headers) {
    if (!appendHeader(header.c_str())) return false;
  }
  if (!appendHeader("Accept:")) return false;  // drop the library's default "Accept: */*"
  if (transfer.request.jsonBody) {
    if (!appendHeader("Content-Type: application/json") || !appendHeader("Expect:")) return false;  // send the body at once
  }

  transfer.reception.maxBodyBytes = limits.maxBodyBytes;
  transfer.reception.easy = transfer.easy.get();
  const long stallSeconds = std::max<long>(1, static_cast<long>(limits.stall.count()));
  const long deadlineMs = std::max<long>(1, static_cast<long>(
                                                std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline).count()));

  CURL* handle = transfer.easy.get();
  curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(handle, CURLOPT_URL, transfer.request.url.c_str());
  if (const auto& body = transfer.request.jsonBody) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headerList.get());
  curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, stallSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, deadlineMs);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeaderLine);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer.reception);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBodyData);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer.reception);
  return true;
}

HttpGetResult resultOf(Transfer& transfer, CURLcode code) {
  HttpGetResult result;
  Reception& reception = transfer.reception;
  if (code != CURLE_OK) {
    result.outcome = classifyFailure(code, reception);
    return result;
  }
  // The connection closed before the blank line that ends the header block:
  // that is no response at all, even if the library accepts it.
  if (!reception.headerBlockComplete) return result;
  long status = 0;
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  result.outcome = TransferOutcome::received;
  result.status = static_cast<std::uint16_t>(std::clamp(status, 0L, 65535L));
  result.headers = std::move(reception.headers);
  result.body = std::move(reception.body);
  return result;
}

void finish(TransferLoop::Finished& finished, HttpGetResult result) {
  try {
    finished(std::move(result));
  } catch (...) {
    // The caller's own failure; the network thread carries on.
  }
}

}  // namespace

class TransferLoop::Network {
 public:
  Network() : multi_(curl_multi_init()) { thread_ = std::thread([this] { run(); }); }

  ~Network() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& transfer : running_) curl_multi_remove_handle(multi_, transfer->easy.get());
    running_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }

  void start(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(transfer));
    }
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
  }

 private:
  void run() {
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> arrived;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        arrived.swap(waiting_);
      }
      for (auto& transfer : arrived) begin(std::move(transfer));
      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      collectFinished();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void begin(std::unique_ptr<Transfer> transfer) {
    if (multi_ == nullptr || curl_multi_add_handle(multi_, transfer->easy.get()) != CURLM_OK) {
      finish(transfer->finished, HttpGetResult{});
      return;
    }
    running_.push_back(std::move(transfer));
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      auto it = std::find_if(running_.begin(), running_.end(),
                             [easy](const std::unique_ptr<Transfer>& t) { return t->easy.get() == easy; });
      if (it == running_.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(*it);
      running_.erase(it);
      curl_multi_remove_handle(multi_, easy);
      HttpGetResult result = resultOf(*transfer, code);
      TransferLoop::Finished finished = std::move(transfer->finished);
      transfer.reset();  // wipes the request's headers
      finish(finished, std::move(result));
    }
  }

  CURLM* multi_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::deque<std::unique_ptr<Transfer>> waiting_;
  std::list<std::unique_ptr<Transfer>> running_;  // touched by the network thread only
  std::thread thread_;
};

bool isSafeHeaderValue(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

TransferLoop::TransferLoop() {
  initialiseCurlOnce();
  network_ = std::make_unique<Network>();
}

TransferLoop::~TransferLoop() = default;

void TransferLoop::start(HttpGetRequest request, const TransferLimits& limits, Finished finished) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->finished = std::move(finished);
  if (!prepare(*transfer, limits)) {
    Finished refused = std::move(transfer->finished);
    transfer.reset();
    finish(refused, HttpGetResult{});
    return;
  }
  network_->start(std::move(transfer));
}

HttpGetResult getAndWait(HttpGetRequest request, const TransferLimits& limits) {
  std::promise<HttpGetResult> done;
  std::future<HttpGetResult> result = done.get_future();
  TransferLoop loop;
  loop.start(std::move(request), limits, [&done](HttpGetResult finished) { done.set_value(std::move(finished)); });
  return result.get();
}

}  // namespace orvella
