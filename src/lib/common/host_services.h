#pragma once
// The pieces of the host that commands reach. Each is a small interface so the
// window, the command-line runner and the tests can supply their own.
#include <functional>
#include <optional>
#include <string>

#include "common/json.h"
#include "common/outcome.h"

namespace orvella {

// Runs a callable on the thread that owns the UI (GTK main loop in the app,
// the runner's loop in orvella-bridge). Safe to call from any thread.
class MainThread {
 public:
  virtual ~MainThread() = default;
  virtual void post(std::function<void()> task) = 0;
};

// Broadcasts an application event to the page ("sso://callback",
// "deep-link://new-url"). Safe to call from any thread; failures are ignored.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(const std::string& name, const Json& payload) = 0;
};

// Hands a URL to the system's default handler. Returns an error sentence on
// failure, nothing on success. Scope checks happen before this is called.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual std::optional<std::string> open(const std::string& url, const std::optional<std::string>& with) = 0;
};

// The desktop's own save dialog. `chosen` runs once on the main thread with
// the file the player chose, or nothing when they closed the dialog.
class SaveFileDialog {
 public:
  virtual ~SaveFileDialog() = default;
  virtual void choose(const std::string& suggestedName, std::function<void(std::optional<std::string> path)> chosen) = 0;
};

// Refresh-token store, one secret per character ID. Every failure is a
// sentence describing the credential store's own problem; load's value is the token.
using VaultResult = Outcome<std::string>;

class Vault {
 public:
  virtual ~Vault() = default;
  virtual VaultResult save(const std::string& characterId, std::string& refreshToken) = 0;  // wipes refreshToken
  // Any failure to read an addressed entry (none stored, access denied,
  // unreadable) fails with "No protected EVE connection was found. Connect the
  // character again in Settings."; the store's own text only when the entry
  // cannot be addressed at all.
  virtual VaultResult load(const std::string& characterId) = 0;
  virtual VaultResult remove(const std::string& characterId) = 0;
};

}  // namespace orvella
