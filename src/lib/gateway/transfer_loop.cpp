#include "gateway/transfer_loop.h"

#include <curl/curl.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "common/secure_wipe.h"
#include "gateway/admission_queue.h"
#include "gateway/body_buffer.h"
#include "gateway/transfer_answer.h"
#include "gateway/transfer_memory.h"

namespace orvella {
namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { wipeTransferMemoryOnFree(); });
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

// What has arrived so far from the address asked. Interim answers produce
// several header blocks; each new status line starts over, so the last block
// wins. A redirect ends the reception once its header block is complete: the
// loop checks the hop before anything goes to the new address.
struct Reception {
  CURL* easy = nullptr;
  std::size_t maxBodyBytes = 0;
  bool followsRedirects = false;
  ResponseHeaders headers;
  bool headerBlockComplete = false;
  long blockStatus = 0;
  std::optional<std::string> blockLocation;  // the block's first Location field
  std::optional<std::string> redirectTo;     // set when the answer redirects
  bool bodyTooLarge = false;
  bool secret = false;
  std::string body;

  // Ready for the next hop's answer.
  void restart() {
    headers.clear();
    headerBlockComplete = false;
    blockStatus = 0;
    blockLocation.reset();
    redirectTo.reset();
    bodyTooLarge = false;
    std::string().swap(body);
  }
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
      reception.blockLocation.reset();
    } else if (reception.headerBlockComplete) {
      // Trailer fields after the body: not part of the response headers.
    } else if (line == "\r\n" || line == "\n") {
      reception.headerBlockComplete = true;
      if (reception.followsRedirects && isRedirectStatus(reception.blockStatus) && reception.blockLocation) {
        reception.redirectTo = std::move(reception.blockLocation);
        return 0;  // ends this hop: its body is not wanted
      }
    } else if (auto header = parseHeaderLine(line)) {
      if (!reception.blockLocation && header->name.size() == 8 &&
          strncasecmp(header->name.c_str(), "location", 8) == 0) {
        reception.blockLocation = header->value;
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
    if (reception.secret) {
      appendSecretToBody(reception.body, data, length);
    } else {
      appendToBody(reception.body, data, length, reception.maxBodyBytes);
    }
  } catch (...) {
    return 0;
  }
  return length;
}

TransferEnd endOf(CURLcode code, const Reception& reception) {
  // The connection closed before the blank line that ends the header block:
  // that is no response at all, even if the library accepts it.
  if (code == CURLE_OK) return reception.headerBlockComplete ? TransferEnd::complete : TransferEnd::noResponse;
  if (reception.bodyTooLarge) return TransferEnd::bodyTooLarge;
  if (code == CURLE_OPERATION_TIMEDOUT) return TransferEnd::timedOut;
  // A complete final header block means the response had arrived and its body failed.
  if (reception.headerBlockComplete && reception.blockStatus >= 200) return TransferEnd::bodyCutOff;
  return TransferEnd::noResponse;
}

using Clock = std::chrono::steady_clock;

// One GET in flight: everything libcurl points at lives here until it ends.
struct Transfer {
  HttpGetRequest request;  // its URL is the current hop's
  TransferLoop::Finished finished;
  Reception reception;
  RedirectHops hops{request.redirects};
  std::chrono::milliseconds deadline{};  // of the whole call, every hop included
  Clock::time_point startedAt{};         // when the first hop started
  std::unique_ptr<CURL, EasyHandleDeleter> easy;
  std::unique_ptr<curl_slist, HeaderListDeleter> headerList;

  ~Transfer() {
    headerList.reset();
    for (auto& header : request.headers) secureWipe(header);
  }
};

bool prepare(Transfer& transfer, const TransferLimits& limits) {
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
  if (const auto& body = transfer.request.body) {
    const std::string contentType = std::string("Content-Type: ") + body->contentType;
    if (!appendHeader(contentType.c_str()) || !appendHeader("Expect:")) return false;  // send the body at once
  }

  transfer.reception.maxBodyBytes = limits.maxBodyBytes;
  transfer.reception.followsRedirects = transfer.request.redirects.follows();
  transfer.reception.secret = transfer.request.secretAnswer;
  transfer.reception.easy = transfer.easy.get();
  const long stallSeconds = std::max<long>(1, static_cast<long>(limits.stall.count()));
  transfer.deadline = std::max(std::chrono::milliseconds(1),
                               std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline));

  CURL* handle = transfer.easy.get();
  curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
  if (const auto& body = transfer.request.body) {
    // The library reads the body from here and copies it only into buffers it wipes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->data.size()));
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // hops are checked and made by the loop
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headerList.get());
  curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // An abandoned transfer (the app quitting) does not wait for a name lookup
  // still running on the resolver's thread.
  curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, stallSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeaderLine);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer.reception);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBodyData);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer.reception);
  return true;
}

HttpGetResult resultOf(Transfer& transfer, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  return answerOf(endOf(code, transfer.reception), static_cast<std::uint16_t>(std::clamp(status, 0L, 65535L)),
                  std::move(transfer.reception.headers), std::move(transfer.reception.body));
}

// Points the transfer at its next hop (or its first) with the time left of
// the call's deadline. False when none is left.
bool aimAt(Transfer& transfer, std::string url) {
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - transfer.startedAt);
  const auto left = transfer.deadline - spent;
  if (left.count() <= 0) return false;
  secureWipe(transfer.request.url);
  transfer.request.url = std::move(url);
  transfer.reception.restart();
  CURL* handle = transfer.easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, transfer.request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
  return true;
}

}  // namespace

// Runs every admitted transfer on one thread; at most kMaxTransfersInFlight
// at once, the rest wait their turn in order.
class TransferLoop::Network {
 public:
  explicit Network(std::size_t maxInFlight) : multi_(curl_multi_init()), admission_(maxInFlight) {
    thread_ = std::thread([this] { run(); });
  }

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
      arriving_.push_back(std::move(transfer));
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
        arrived.swap(arriving_);
      }
      for (auto& transfer : arrived) admission_.push(std::move(transfer));
      beginAdmitted();
      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      collectFinished();
      beginAdmitted();  // places freed just now; the poll returns at once for them
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void beginAdmitted() {
    while (std::optional<std::unique_ptr<Transfer>> admitted = admission_.admit()) {
      std::unique_ptr<Transfer> transfer = std::move(*admitted);
      transfer->startedAt = Clock::now();
      std::string url = std::move(transfer->request.url);
      if (multi_ == nullptr || !aimAt(*transfer, std::move(url)) ||
          curl_multi_add_handle(multi_, transfer->easy.get()) != CURLM_OK) {
        admission_.release();
        deliver(transfer->finished, HttpGetResult{});
        continue;
      }
      running_.push_back(std::move(transfer));
    }
  }

  // The next hop of a redirect, or the call's end when it is not followed
  // (the deadline passing counts as a hop that could not be started).
  std::optional<HttpGetResult> followRedirect(Transfer& transfer) {
    std::string next;
    const RedirectHops::Step step = transfer.hops.next(transfer.request.url, *transfer.reception.redirectTo, next);
    if (step == RedirectHops::Step::follow && aimAt(transfer, std::move(next)) &&
        curl_multi_add_handle(multi_, transfer.easy.get()) == CURLM_OK) {
      return std::nullopt;
    }
    return unfollowedRedirect(step);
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
      curl_multi_remove_handle(multi_, easy);
      std::optional<HttpGetResult> result;
      if ((*it)->reception.redirectTo) {
        result = followRedirect(**it);
        if (!result) continue;  // the next hop keeps the call's place
      } else {
        result = resultOf(**it, code);
      }
      std::unique_ptr<Transfer> transfer = std::move(*it);
      running_.erase(it);
      admission_.release();
      TransferLoop::Finished finished = std::move(transfer->finished);
      transfer.reset();  // wipes the request's headers
      deliver(finished, std::move(*result));
    }
  }

  CURLM* multi_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::deque<std::unique_ptr<Transfer>> arriving_;
  // Touched by the network thread only.
  AdmissionQueue<std::unique_ptr<Transfer>> admission_;
  std::list<std::unique_ptr<Transfer>> running_;
  std::thread thread_;
};

TransferLoop::TransferLoop(std::size_t maxInFlight) {
  initialiseCurlOnce();
  network_ = std::make_unique<Network>(maxInFlight);
}

TransferLoop::~TransferLoop() = default;

void TransferLoop::start(HttpGetRequest request, const TransferLimits& limits, Finished finished) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->finished = std::move(finished);
  std::optional<TransferOutcome> notSent = unsendable(transfer->request);
  if (!notSent && !prepare(*transfer, limits)) notSent = TransferOutcome::unreachable;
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
