#pragma once
// Large texts of command replies (an ESI body of tens of megabytes) do not
// travel inside the reply: the reply names a one-time address under the app's
// own origin instead, and the page reads the text from there. WebKit then
// streams the bytes to the page in small pieces, so the host holds the text
// once and never builds a JavaScript copy of it. Main thread only.
#include <glib.h>

#include <map>
#include <string>
#include <string_view>

namespace orvella::app {

// Replies carry a kept text as {"$hostText": "<path>"}; the page's host
// transport reads the path and puts the text in its place.
inline constexpr const char* kHostTextKey = "$hostText";
inline constexpr std::string_view kHostTextPathPrefix = "/host-text/";

class ReplyTexts {
 public:
  ReplyTexts() = default;
  ~ReplyTexts();
  ReplyTexts(const ReplyTexts&) = delete;
  ReplyTexts& operator=(const ReplyTexts&) = delete;

  // Keeps the text (moved, never copied) and returns the path the page reads
  // it from, once.
  std::string keep(std::string&& text);

  // Hands over the text kept under `path` and forgets it; null when there is
  // none (read already, dropped, or never kept). Caller owns the reference.
  GBytes* take(std::string_view path);

  // Drops every kept text: the page that was to read them is gone.
  void clear();

  std::size_t size() const { return texts_.size(); }

 private:
  struct Kept {
    GBytes* bytes;
    gint64 keptAt;  // monotonic microseconds
  };

  static gboolean onSweep(gpointer self);
  void dropStale();

  std::map<std::string, Kept, std::less<>> texts_;
  guint sweep_ = 0;
};

}  // namespace orvella::app
