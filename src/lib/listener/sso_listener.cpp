#include "listener/sso_listener.h"

namespace orvella {

void SsoCallbackState::clear() {
  std::lock_guard lock(mutex_);
  url_.reset();
}

void SsoCallbackState::store(std::string url) {
  std::lock_guard lock(mutex_);
  url_ = std::move(url);
}

std::optional<std::string> SsoCallbackState::take() {
  std::lock_guard lock(mutex_);
  std::optional<std::string> out = std::move(url_);
  url_.reset();
  return out;
}

CommandOutcome startSsoCallbackListener(SsoCallbackState&, EventSink&) {
  return CommandOutcome::failure("ORVELLA cannot listen for a sign-in return yet.");
}

CommandOutcome takeSsoCallback(SsoCallbackState& state) {
  auto url = state.take();
  return CommandOutcome::success(url ? Json(*url) : Json(nullptr));
}

}  // namespace orvella
