#include "gateway/transfer_answer.h"

#include <algorithm>
#include <future>
#include <utility>

namespace orvella {

bool isSafeHeaderValue(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

std::optional<TransferOutcome> unsendable(const HttpGetRequest& request) {
  if (!std::all_of(request.headers.begin(), request.headers.end(), isSafeHeaderValue)) {
    return TransferOutcome::refused;
  }
  if (!isSafeHeaderValue(request.url) || request.url.find(' ') != std::string::npos) {
    return TransferOutcome::unreachable;
  }
  return std::nullopt;
}

HttpGetResult answerOf(TransferEnd end, std::uint16_t status, ResponseHeaders headers, std::string body) {
  HttpGetResult result;
  switch (end) {
    case TransferEnd::complete:
      result.outcome = TransferOutcome::received;
      result.status = status;
      result.headers = std::move(headers);
      result.body = std::move(body);
      break;
    case TransferEnd::noResponse:
    case TransferEnd::timedOut:
      result.outcome = TransferOutcome::unreachable;
      break;
    case TransferEnd::bodyTooLarge:
    case TransferEnd::bodyCutOff:
      result.outcome = TransferOutcome::unreadable;
      break;
  }
  return result;
}

HttpGetResult unfollowedRedirect(RedirectHops::Step step) {
  HttpGetResult result;
  result.outcome = step == RedirectHops::Step::refused ? TransferOutcome::unreadable : TransferOutcome::unreachable;
  return result;
}

void deliver(TransferLoop::Finished& finished, HttpGetResult result) {
  try {
    finished(std::move(result));
  } catch (...) {
    // The caller's own failure.
  }
}

HttpGetResult getAndWait(HttpGetRequest request, const TransferLimits& limits) {
  std::promise<HttpGetResult> done;
  std::future<HttpGetResult> result = done.get_future();
  TransferLoop loop;
  loop.start(std::move(request), limits, [&done](HttpGetResult finished) { done.set_value(std::move(finished)); });
  return result.get();
}

}  // namespace orvella
