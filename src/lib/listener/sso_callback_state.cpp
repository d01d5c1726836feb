#include "listener/sso_callback_state.h"

namespace orvella {

SsoCallbackState::SsoCallbackState() : slot_(std::make_shared<Slot>()) {}

void SsoCallbackState::clear() {
  std::lock_guard lock(slot_->mutex);
  slot_->url.reset();
}

void SsoCallbackState::store(std::string url) {
  std::lock_guard lock(slot_->mutex);
  slot_->url = std::move(url);
}

std::optional<std::string> SsoCallbackState::take() {
  std::lock_guard lock(slot_->mutex);
  std::optional<std::string> out = std::move(slot_->url);
  slot_->url.reset();
  return out;
}

std::shared_ptr<ListenerAttempt> SsoCallbackState::exchangeAttempt(std::shared_ptr<ListenerAttempt> next) {
  std::lock_guard lock(slot_->mutex);
  slot_->attempt.swap(next);
  return next;
}

}  // namespace orvella
