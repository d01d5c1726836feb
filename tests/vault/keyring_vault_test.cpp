// The vault against a real gnome-keyring in a private D-Bus session. Run
// through scripts/with-keyring.sh (ctest does); anywhere else these tests skip
// rather than write into the user's own keyring.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vault/platform_vault.h"

namespace orvella {
namespace {

const std::string kNotFound = "No protected EVE connection was found. Connect the character again in Settings.";
const std::string kStoreFailure = "The system keyring could not store the EVE connection: ";

bool isSentence(const std::string& text) { return text.size() > 20 && text.back() == '.'; }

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

class KeyringVault : public testing::Test {
 protected:
  void SetUp() override {
    const char* privateKeyring = std::getenv("ORVELLA_PRIVATE_KEYRING");
    if (!privateKeyring || std::string(privateKeyring) != "1")
      GTEST_SKIP() << "needs a throwaway keyring: run through scripts/with-keyring.sh";
  }

  VaultResult save(const std::string& id, std::string token) { return vault->save(id, token); }

  std::unique_ptr<Vault> vault = makePlatformVault();
};

TEST_F(KeyringVault, SaveLoadAndReplace) {
  std::string token = "first-refresh-token";
  VaultResult saved = vault->save("90000001", token);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_TRUE(token.empty()) << "the host's copy must be wiped";
  EXPECT_EQ(vault->load("90000001").value, "first-refresh-token");

  ASSERT_TRUE(save("90000001", "second-refresh-token").ok);
  const VaultResult loaded = vault->load("90000001");
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.value, "second-refresh-token");
}

TEST_F(KeyringVault, TokenBytesRoundTripExactly) {
  const std::string tokens[] = {std::string("nul\0inside", 10), "\xC3\xA9\xE2\x82\xAC utf-8", std::string(4096, 'x'), ""};
  for (const std::string& token : tokens) {
    ASSERT_TRUE(save("90000002", token).ok);
    const VaultResult loaded = vault->load("90000002");
    EXPECT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.value, token);
  }
}

TEST_F(KeyringVault, NeverSavedLoadsTheFixedSentence) {
  const VaultResult loaded = vault->load("70000000");
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, kNotFound);
  EXPECT_TRUE(loaded.value.empty());
}

TEST_F(KeyringVault, RemoveIsIdempotent) {
  ASSERT_TRUE(save("90000003", "token").ok);
  EXPECT_TRUE(vault->remove("90000003").ok);
  EXPECT_EQ(vault->load("90000003").error, kNotFound);
  EXPECT_TRUE(vault->remove("90000003").ok);
  EXPECT_TRUE(vault->remove("never-saved").ok);
  EXPECT_TRUE(itemsFor("character:90000003").empty());
}

TEST_F(KeyringVault, IdsAreUsedUnchangedAndStayDistinct) {
  const std::vector<std::string> ids = {"1", " 1", "1 ", "12", "01", ""};
  for (const std::string& id : ids) ASSERT_TRUE(save(id, "token for [" + id + "]").ok) << "[" << id << "]";
  for (const std::string& id : ids) EXPECT_EQ(vault->load(id).value, "token for [" + id + "]") << "[" << id << "]";
  ASSERT_TRUE(vault->remove("1").ok);
  EXPECT_EQ(vault->load("1").error, kNotFound);
  EXPECT_EQ(vault->load(" 1").value, "token for [ 1]");
  EXPECT_EQ(vault->load("12").value, "token for [12]");
}

TEST_F(KeyringVault, NamesThatTheStoreCannotHoldAreRefusedWithASentence) {
  // A cut-off name would address another character's entry.
  ASSERT_TRUE(save("5", "five").ok);
  const std::string withNul("5\0evil", 6);
  for (const std::string& id : {withNul, std::string("\xFF\xFE")}) {
    const VaultResult saved = save(id, "other");
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(isSentence(saved.error)) << saved.error;
    EXPECT_NE(saved.error, kNotFound);
    EXPECT_FALSE(vault->load(id).ok);
    EXPECT_FALSE(vault->remove(id).ok);
  }
  EXPECT_EQ(vault->load("5").value, "five");
}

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

TEST_F(KeyringVault, OversizedValuesAreRefusedBeforeTheKeyringIsAsked) {
  // A huge message would make the bus drop the connection of the whole process.
  const VaultResult huge = save("90000007", std::string(100 << 20, 't'));
  EXPECT_FALSE(huge.ok);
  EXPECT_TRUE(isSentence(huge.error)) << huge.error;
  ASSERT_TRUE(save("90000007", std::string(8 * 1024, 'k')).ok);  // the largest accepted
  EXPECT_EQ(vault->load("90000007").value, std::string(8 * 1024, 'k'));
  EXPECT_FALSE(save("90000007", std::string(8 * 1024 + 1, 'k')).ok);

  const std::string longId(257, '9');
  for (const VaultResult& refused : {save(longId, "t"), vault->load(longId), vault->remove(longId)}) {
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(isSentence(refused.error)) << refused.error;
    EXPECT_NE(refused.error, kNotFound);
  }
  EXPECT_TRUE(save(std::string(256, '9'), "t").ok);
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

TEST_F(KeyringVault, RemovesRacingEachOtherBothSucceed) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(save("90000009", "token").ok);
    VaultResult first, second;
    std::thread other([&second] { second = makePlatformVault()->remove("90000009"); });
    first = vault->remove("90000009");
    other.join();
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(second.ok) << second.error;
  }
  EXPECT_TRUE(itemsFor("character:90000009").empty());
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
}  // namespace orvella
