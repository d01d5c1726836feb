// Refresh tokens in the freedesktop Secret Service (gnome-keyring, KWallet)
// through libsecret: one item per character in the default collection.
#include "vault/platform_vault.h"

#include <libsecret/secret.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "common/secure_wipe.h"
#include "vault/credential_names.h"

namespace orvella {
namespace {

// Far above any real value (a character ID has about ten digits, a refresh
// token well under 4 KiB), far below what makes the keyring drop the
// connection: a huge message on the bus closes it for the whole process.
constexpr std::size_t kMaxCharacterIdBytes = 256;
constexpr std::size_t kMaxRefreshTokenBytes = 8 * 1024;

const SecretSchema* refreshTokenSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s;
    std::memset(&s, 0, sizeof s);
    s.name = "com.orvella.companion.RefreshToken";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// "<what>: <the store's own description>." without doubling its full stop.
std::string sentence(std::string_view what, const GError* error) {
  std::string detail = error && error->message && *error->message ? error->message : "unknown error";
  while (!detail.empty() && (detail.back() == '.' || detail.back() == ' ' || detail.back() == '\n')) detail.pop_back();
  std::string out(what);
  out += ": ";
  out += detail;
  out += '.';
  return out;
}

VaultResult failure(std::string text) { return {false, {}, std::move(text)}; }

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() { g_clear_error(&error); }
};

struct Unref {
  void operator()(SecretService* s) const { g_object_unref(s); }
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// How long a process without a main loop waits for a closed bus to let go: 2 s.
constexpr int kClosedNoticeAttempts = 100;
constexpr gulong kClosedNoticeWaitMicroseconds = 20'000;

// GLib shares one session bus connection per process and hands it out for as
// long as anything holds it, even once it is closed (a keyring drops the
// connection of a client that sends it something outrageous): every later call
// would fail until a restart. What holds it is the pending "closed"
// notification in the default main context, and libsecret's default service.
// Once both let go, the next call opens a fresh connection.
bool sessionBusIsOpen(GError** error) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error);
  if (!bus) return false;
  // A keyring or bus that goes away must fail a command, not end the program.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  const bool open = !g_dbus_connection_is_closed(bus);
  g_object_unref(bus);
  return open;
}

SecretService* openService(GError** error) {
  if (!sessionBusIsOpen(error)) {
    if (*error) return nullptr;
    secret_service_disconnect();
    // Inside the app's main loop the notification has long been delivered;
    // a process without a running loop (the command-line runner) delivers it
    // here. GDBus queues it from its own thread, so on a busy machine it may
    // arrive a little later: wait for it a bounded while.
    if (g_main_depth() == 0) {
      for (int attempt = 0; attempt < kClosedNoticeAttempts; ++attempt) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        secret_service_disconnect();
        if (!sessionBusIsOpen(error) && !*error) {
          g_usleep(kClosedNoticeWaitMicroseconds);
          continue;
        }
        break;
      }
    }
    if (*error) return nullptr;
    if (!sessionBusIsOpen(error)) {
      if (!*error) *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, "the session bus connection is closed");
      return nullptr;
    }
  }
  return secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, error);
}

// A bus that closed a moment ago may still be handed out once more and fail
// the first call on it: that one failure is answered by a fresh connection.
SecretService* openServiceOnAnOpenBus(GError** error) {
  SecretService* service = openService(error);
  if (service || !g_error_matches(*error, G_IO_ERROR, G_IO_ERROR_CLOSED)) return service;
  g_clear_error(error);
  secret_service_disconnect();
  if (g_main_depth() == 0) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  return openService(error);
}

// One connection to the credential store and the attributes of one entry.
struct AddressedEntry {
  Owned<SecretService> service;
  Owned<GHashTable> attributes;
  std::string account;
};

// Addressing fails only when the store is out of reach or cannot hold the
// names: D-Bus strings are UTF-8 without NUL, and a cut-off ID would address
// another character's entry.
std::optional<AddressedEntry> address(const std::string& characterId, std::string& error) {
  if (characterId.size() > kMaxCharacterIdBytes) {
    error = "The system keyring cannot name an entry after a character ID longer than " +
            std::to_string(kMaxCharacterIdBytes) + " characters.";
    return std::nullopt;
  }
  const std::string account = vaultAccountName(characterId);
  if (account.find('\0') != std::string::npos || !g_utf8_validate(account.data(), -1, nullptr)) {
    error = "The system keyring cannot name an entry after a character ID that is not plain text.";
    return std::nullopt;
  }
  ErrorHolder e;
  Owned<SecretService> service(openServiceOnAnOpenBus(&e.error));
  if (!service) {
    error = sentence("ORVELLA could not reach the system keyring", e.error);
    return std::nullopt;
  }
  Owned<GHashTable> attributes(secret_attributes_build(refreshTokenSchema(), "service", kVaultServiceName.data(),
                                                       "account", account.c_str(), nullptr));
  if (!attributes) {
    error = "The system keyring refused the name of the EVE connection.";
    return std::nullopt;
  }
  return AddressedEntry{std::move(service), std::move(attributes), account};
}

// False only when the keyring answers that no such entry exists.
bool entryExists(const AddressedEntry& entry) {
  ErrorHolder e;
  GList* items = secret_service_search_sync(entry.service.get(), refreshTokenSchema(), entry.attributes.get(),
                                            SECRET_SEARCH_ALL, nullptr, &e.error);
  const bool exists = e.error != nullptr || items != nullptr;
  g_list_free_full(items, g_object_unref);
  return exists;
}

class SecretServiceVault final : public Vault {
 public:
  VaultResult save(const std::string& characterId, std::string& refreshToken) override {
    struct WipeOnExit {
      std::string& token;
      ~WipeOnExit() { secureWipe(token); }
    } wipe{refreshToken};

    if (refreshToken.size() > kMaxRefreshTokenBytes) {
      return failure("ORVELLA refused to store a refresh token longer than " +
                     std::to_string(kMaxRefreshTokenBytes / 1024) + " KiB; no EVE sign-in issues one that long.");
    }
    std::string error;
    auto entry = address(characterId, error);
    if (!entry) return failure(error);
    // libsecret copies the bytes into memory it wipes when it lets go; binary
    // keeps a token byte for byte, NULs included.
    Owned<SecretValue> value(secret_value_new(refreshToken.data(), static_cast<gssize>(refreshToken.size()), "text/plain"));
    secureWipe(refreshToken);
    const std::string label = vaultTargetName(characterId);
    ErrorHolder e;
    if (!secret_service_store_sync(entry->service.get(), refreshTokenSchema(), entry->attributes.get(),
                                   SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &e.error)) {
      return failure(sentence("The system keyring could not store the EVE connection", e.error));
    }
    return {};
  }

  VaultResult load(const std::string& characterId) override {
    std::string error;
    auto entry = address(characterId, error);
    if (!entry) return failure(error);
    ErrorHolder e;
    Owned<SecretValue> value(
        secret_service_lookup_sync(entry->service.get(), refreshTokenSchema(), entry->attributes.get(), nullptr, &e.error));
    if (!value) return failure(std::string(kNoProtectedConnection));
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    if (!bytes) return failure(std::string(kNoProtectedConnection));
    return {true, std::string(bytes, length), {}};
  }

  VaultResult remove(const std::string& characterId) override {
    std::string error;
    auto entry = address(characterId, error);
    if (!entry) return failure(error);
    ErrorHolder e;
    // FALSE without an error means there was nothing to remove: still a success.
    if (secret_service_clear_sync(entry->service.get(), refreshTokenSchema(), entry->attributes.get(), nullptr,
                                  &e.error) ||
        !e.error) {
      return {};
    }
    // Another remove may have deleted the item between the keyring's search
    // and its delete: the item is gone either way.
    if (!entryExists(*entry)) return {};
    return failure(sentence("The system keyring could not remove the EVE connection", e.error));
  }
};

}  // namespace

std::unique_ptr<Vault> makePlatformVault() { return std::make_unique<SecretServiceVault>(); }

}  // namespace orvella
