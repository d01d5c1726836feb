#include "files/saved_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace orvella {
namespace {

namespace fs = std::filesystem;

class SavedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orvella-saved-files-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

  fs::path folder;
};

TEST_F(SavedFilesTest, WritesTheChunksBesideTheChosenFileAndPutsItInPlaceOnlyAtTheEnd) {
  SavedFiles files;
  const fs::path target = folder / "inventory.csv";
  {
    std::ofstream old(target);
    old << "the file chosen to be replaced";
  }
  Outcome<SaveTicket> ticket = files.begin(target);
  ASSERT_TRUE(ticket.ok) << ticket.error;
  EXPECT_EQ(ticket.value.fileName, "inventory.csv");
  EXPECT_EQ(ticket.value.saveId.size(), 32u);
  EXPECT_TRUE(files.write(ticket.value.saveId, "Place,Item\r\n", false).ok);
  EXPECT_EQ(read(target), "the file chosen to be replaced") << "nothing changes until the last chunk";
  EXPECT_EQ(entries(), 2u);
  ASSERT_TRUE(files.write(ticket.value.saveId, "Jita,Tritanium\r\n", true).ok);
  EXPECT_EQ(read(target), "Place,Item\r\nJita,Tritanium\r\n");
  EXPECT_EQ(entries(), 1u) << "no temporary file is left";
  EXPECT_EQ(files.write(ticket.value.saveId, "more", true).error, kSaveUnknown) << "a finished save takes no more";
}

TEST_F(SavedFilesTest, ARefusedWriteLeavesNothingAndSaysWhy) {
  SavedFiles files;
  // A folder that is a file: nothing can be written there.
  const fs::path notAFolder = folder / "plain-file";
  std::ofstream(notAFolder) << "x";
  Outcome<SaveTicket> refused = files.begin(notAFolder / "inventory.csv");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, kSaveFailed);

  // The target turns into a folder meanwhile: the last step fails and the part file goes.
  const fs::path target = folder / "inventory.csv";
  Outcome<SaveTicket> ticket = files.begin(target);
  ASSERT_TRUE(ticket.ok);
  fs::create_directories(target / "inside");
  const Outcome<Done> last = files.write(ticket.value.saveId, "text", true);
  EXPECT_FALSE(last.ok);
  EXPECT_FALSE(last.error.empty());
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(entries(), 2u) << "only the plain file and the folder";
  EXPECT_EQ(files.write(ticket.value.saveId, "x", true).error, kSaveUnknown);
}

TEST_F(SavedFilesTest, UnfinishedSavesAreCleanedAwayAndBounded) {
  {
    SavedFiles files;
    for (std::size_t i = 0; i < kMaxOpenSaves; ++i) {
      ASSERT_TRUE(files.begin(folder / ("file" + std::to_string(i) + ".csv")).ok);
    }
    EXPECT_EQ(files.begin(folder / "one-more.csv").error, kSaveTooMany);
    EXPECT_EQ(entries(), kMaxOpenSaves);
  }
  EXPECT_EQ(entries(), 0u);
}

TEST(OfferedFileName, KeepsOnlyAPlainName) {
  EXPECT_EQ(offeredFileName("orvella-assets-orrin-kael-2026-12-15.csv"), "orvella-assets-orrin-kael-2026-12-15.csv");
  EXPECT_EQ(offeredFileName("../../etc/passwd"), "passwd");
  EXPECT_EQ(offeredFileName("C:\\\\Users\\\\x\\\\report.csv"), "report.csv");
  EXPECT_EQ(offeredFileName("..."), "orvella-export.csv");
  EXPECT_EQ(offeredFileName(".hidden.csv"), "hidden.csv");
  EXPECT_EQ(offeredFileName("a\nb\x01.csv"), "ab.csv");
  EXPECT_EQ(offeredFileName(""), "orvella-export.csv");
  EXPECT_EQ(offeredFileName("Jita café.csv"), "Jita café.csv");
  EXPECT_EQ(offeredFileName(std::string(200, 'x')).size(), 120u);
}

}  // namespace
}  // namespace orvella
