// The vault against a real gnome-keyring in a private D-Bus session: the
// shared cases (vault_cases.cpp) and what only the keyring has. Run through
// scripts/with-keyring.sh (ctest does); anywhere else these tests skip rather
// than write into the user's own keyring.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vault/platform_vault.h"
#include "vault_cases.h"

namespace orvella {
namespace {

using test::isSentence;
using test::kNotFound;

const std::string kStoreFailure = "The system keyring could not store the EVE connection: ";

// What a user would see with a keyring browser: the raw items, no schema.
struct KeyringItem {
  std::string label;
  std::string collectionPath;
  std::map<std::string, std::string> attributes;
};

SecretService* service() {
  GError* error = nullptr;
  SecretService* s = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!s) {
    ADD_FAILURE() << error->message;
    g_clear_error(&error);
  }
  return s;
}

std::vector<KeyringItem> itemsFor(const std::string& account) {
  std::vector<KeyringItem> found;
  SecretService* s = service();
  if (!s) return found;
  GHashTable* query = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(query, const_cast<char*>("service"), const_cast<char*>("ORVELLA EVE SSO"));
  g_hash_table_insert(query, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  GError* error = nullptr;
  GList* items = secret_service_search_sync(s, nullptr, query, SECRET_SEARCH_ALL, nullptr, &error);
  g_hash_table_unref(query);
  EXPECT_EQ(error, nullptr) << (error ? error->message : "");
  g_clear_error(&error);
  for (GList* i = items; i; i = i->next) {
    auto* item = static_cast<SecretItem*>(i->data);
    KeyringItem out;
    gchar* label = secret_item_get_label(item);
    out.label = label;
    g_free(label);
    std::string path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
    out.collectionPath = path.substr(0, path.rfind('/'));
    GHashTable* attributes = secret_item_get_attributes(item);
    GHashTableIter it;
    gpointer key, value;
    g_hash_table_iter_init(&it, attributes);
    while (g_hash_table_iter_next(&it, &key, &value))
      out.attributes[static_cast<const char*>(key)] = static_cast<const char*>(value);
    g_hash_table_unref(attributes);
    found.push_back(out);
  }
  g_list_free_full(items, g_object_unref);
  g_object_unref(s);
  return found;
}

// The collection behind the "default" alias, or null when the alias is unset.
SecretCollection* defaultCollection() {
  SecretService* s = service();
  if (!s) return nullptr;
  GError* error = nullptr;
  SecretCollection* collection =
      secret_collection_for_alias_sync(s, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  EXPECT_EQ(error, nullptr) << (error ? error->message : "");
  g_clear_error(&error);
  g_object_unref(s);
  return collection;
}

std::string defaultCollectionPath() {
  SecretCollection* collection = defaultCollection();
  if (!collection) return {};
  std::string path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection));
  g_object_unref(collection);
  return path;
}

// Points the "default" alias at a collection, or removes it for null.
void setDefaultCollection(SecretCollection* collection) {
  SecretService* s = service();
  ASSERT_NE(s, nullptr);
  GError* error = nullptr;
  EXPECT_TRUE(secret_service_set_alias_sync(s, "default", collection, nullptr, &error)) << (error ? error->message : "");
  g_clear_error(&error);
  g_object_unref(s);
}

std::string skipReason() {
  const char* privateKeyring = std::getenv("ORVELLA_PRIVATE_KEYRING");
  if (privateKeyring && std::string(privateKeyring) == "1") return {};
  return "needs a throwaway keyring: run through scripts/with-keyring.sh";
}

class KeyringVault : public testing::Test {
 protected:
  void SetUp() override {
    const std::string why = skipReason();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  VaultResult save(const std::string& id, std::string token) { return vault->save(id, token); }

  std::unique_ptr<Vault> vault = makePlatformVault();
};

TEST_F(KeyringVault, EntryIsLabelledAndFiledAsSpecifiedOnce) {
  ASSERT_TRUE(save("90000004", "a").ok);
  ASSERT_TRUE(save("90000004", "b").ok);  // replaces, never adds a second item
  const std::vector<KeyringItem> items = itemsFor("character:90000004");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, "character:90000004.ORVELLA EVE SSO");
  EXPECT_EQ(items[0].attributes.at("service"), "ORVELLA EVE SSO");
  EXPECT_EQ(items[0].attributes.at("account"), "character:90000004");
  EXPECT_EQ(items[0].collectionPath, defaultCollectionPath());
  EXPECT_FALSE(items[0].collectionPath.empty());
}

TEST_F(KeyringVault, FailedStoreLeavesTheEarlierToken) {
  ASSERT_TRUE(save("90000005", "earlier").ok);
  SecretCollection* login = defaultCollection();
  ASSERT_NE(login, nullptr);
  setDefaultCollection(nullptr);  // nowhere to store any more
  const VaultResult failed = save("90000005", "later");
  setDefaultCollection(login);
  g_object_unref(login);
  EXPECT_FALSE(failed.ok);
  EXPECT_TRUE(failed.error.starts_with(kStoreFailure)) << failed.error;
  EXPECT_TRUE(isSentence(failed.error)) << failed.error;
  EXPECT_EQ(vault->load("90000005").value, "earlier");
}

TEST_F(KeyringVault, WorksAgainAfterTheBusConnectionWasClosed) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(bus, nullptr);
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  ASSERT_TRUE(g_dbus_connection_close_sync(bus, nullptr, nullptr));
  g_object_unref(bus);

  const VaultResult saved = save("90000008", "after-reconnect");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(vault->load("90000008").value, "after-reconnect");
  EXPECT_TRUE(vault->remove("90000008").ok);
}

// Leaves the keyring locked (it cannot be unlocked again without a prompt),
// so ctest runs it in a keyring of its own.
TEST_F(KeyringVault, LockedKeyringFailsWithSentences) {
  ASSERT_TRUE(save("90000006", "earlier").ok);
  SecretService* s = service();
  ASSERT_NE(s, nullptr);
  GError* error = nullptr;
  ASSERT_TRUE(secret_service_load_collections_sync(s, nullptr, &error));
  GList* collections = secret_service_get_collections(s);
  EXPECT_GT(secret_service_lock_sync(s, collections, nullptr, nullptr, &error), 0);
  g_list_free_full(collections, g_object_unref);
  g_clear_error(&error);
  g_object_unref(s);

  const VaultResult saved = save("90000006", "later");
  EXPECT_FALSE(saved.ok);
  EXPECT_TRUE(saved.error.starts_with(kStoreFailure)) << saved.error;
  EXPECT_TRUE(isSentence(saved.error)) << saved.error;
  EXPECT_EQ(vault->load("90000006").error, kNotFound);
}

}  // namespace

namespace test {

const VaultUnderTest& vaultUnderTest() {
  static const VaultUnderTest keyring = {
      .largestToken = 8 * 1024,
      .longestId = 256,
      .holdsEntry = [](const std::string& characterId) { return !itemsFor("character:" + characterId).empty(); },
      .skipReason = &skipReason,
      .longestIdSkipReason = [] { return std::string(); },
  };
  return keyring;
}

}  // namespace test
}  // namespace orvella
