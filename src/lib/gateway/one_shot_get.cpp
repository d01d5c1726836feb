#include "gateway/one_shot_get.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace orvella {
namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What has arrived so far. Redirects and interim answers produce several
// header blocks; each new status line starts over, so the last block wins.
struct Reception {
  std::stop_token stop;
  ResponseHeaders headers;
  bool headerBlockComplete = false;
  long blockStatus = 0;
  bool blockHasLocation = false;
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
  try {
    reception.body.append(data, size * count);
  } catch (...) {
    return 0;
  }
  return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& reception = *static_cast<Reception*>(user);
  return reception.stop.stop_requested() ? 1 : 0;
}

TransferOutcome classifyFailure(CURLcode code, const Reception& reception) {
  if (code == CURLE_ABORTED_BY_CALLBACK && reception.stop.stop_requested()) return TransferOutcome::cancelled;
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

}  // namespace

bool isSafeHeaderValue(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

HttpGetResult oneShotGet(const HttpGetRequest& request, const TransferLimits& limits, std::stop_token stop) {
  HttpGetResult result;
  // A control character would let the caller change the request line or add
  // header lines of its own.
  if (!isSafeHeaderValue(request.url) ||
      std::any_of(request.url.begin(), request.url.end(), [](char c) { return c == ' '; })) {
    return result;
  }
  for (const auto& header : request.headers) {
    if (!isSafeHeaderValue(header)) return result;
  }

  initialiseCurlOnce();
  std::unique_ptr<CURL, EasyHandleDeleter> easy(curl_easy_init());
  if (!easy) return result;

  std::unique_ptr<curl_slist, HeaderListDeleter> headerList;
  auto appendHeader = [&headerList](const char* line) {
    curl_slist* grown = curl_slist_append(headerList.get(), line);
    if (grown == nullptr) return false;
    (void)headerList.release();
    headerList.reset(grown);
    return true;
  };
  for (const auto& header : request.headers) {
    if (!appendHeader(header.c_str())) return result;
  }
  if (!appendHeader("Accept:")) return result;  // drop the library's default "Accept: */*"

  Reception reception;
  reception.stop = stop;
  const long stallSeconds = std::max<long>(1, static_cast<long>(limits.stall.count()));

  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
  curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, stallSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeaderLine);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &reception);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBodyData);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reception);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &reception);

  const CURLcode code = curl_easy_perform(handle);
  if (code != CURLE_OK) {
    result.outcome = classifyFailure(code, reception);
    return result;
  }
  // The connection closed before the blank line that ends the header block:
  // that is no response at all, even if the library accepts it.
  if (!reception.headerBlockComplete) return result;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  result.outcome = TransferOutcome::received;
  result.status = static_cast<std::uint16_t>(std::clamp(status, 0L, 65535L));
  result.headers = std::move(reception.headers);
  result.body = std::move(reception.body);
  return result;
}

}  // namespace orvella
