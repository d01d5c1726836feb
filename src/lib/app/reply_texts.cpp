#include "app/reply_texts.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <utility>

namespace orvella::app {
namespace {

// The page reads a text right after its reply arrives; one nobody read for
// this long belongs to a page that will not read it any more.
constexpr gint64 kUnreadLifetimeMicroseconds = 300 * G_USEC_PER_SEC;
constexpr guint kSweepSeconds = 60;

std::string randomName() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (errno != EINTR) {
      // No kernel randomness: the name only has to be unique, the page being
      // the only reader of the app's origin.
      for (auto& byte : bytes) byte = static_cast<unsigned char>(g_random_int_range(0, 256));
      break;
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (unsigned char byte : bytes) {
    name += kHex[byte >> 4];
    name += kHex[byte & 0xF];
  }
  return name;
}

}  // namespace

ReplyTexts::~ReplyTexts() { clear(); }

std::string ReplyTexts::keep(std::string&& text) {
  auto* owned = new std::string(std::move(text));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  std::string path;
  do {
    path = std::string(kHostTextPathPrefix) + randomName();
  } while (texts_.contains(path));
  texts_.emplace(path, Kept{bytes, g_get_monotonic_time()});
  if (sweep_ == 0) sweep_ = g_timeout_add_seconds(kSweepSeconds, &ReplyTexts::onSweep, this);
  return path;
}

GBytes* ReplyTexts::take(std::string_view path) {
  const auto found = texts_.find(path);
  if (found == texts_.end()) return nullptr;
  GBytes* bytes = found->second.bytes;
  texts_.erase(found);
  return bytes;
}

void ReplyTexts::clear() {
  for (auto& [path, kept] : texts_) g_bytes_unref(kept.bytes);
  texts_.clear();
  if (sweep_ != 0) {
    g_source_remove(sweep_);
    sweep_ = 0;
  }
}

gboolean ReplyTexts::onSweep(gpointer self) {
  auto* texts = static_cast<ReplyTexts*>(self);
  texts->dropStale();
  if (!texts->texts_.empty()) return G_SOURCE_CONTINUE;
  texts->sweep_ = 0;
  return G_SOURCE_REMOVE;
}

void ReplyTexts::dropStale() {
  const gint64 now = g_get_monotonic_time();
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (now - it->second.keptAt > kUnreadLifetimeMicroseconds) {
      g_bytes_unref(it->second.bytes);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace orvella::app
