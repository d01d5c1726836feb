// The GPU check reads the DRM device folder: a render node means a GPU the web
// view can draw with; a display-only card node, or no folder, does not.
#include "graphics/gpu_presence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

namespace fs = std::filesystem;

class DriFolder {
 public:
  explicit DriFolder(std::initializer_list<const char*> nodes) {
    std::string pattern = (fs::temp_directory_path() / "orvella-dri-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    for (const char* node : nodes) std::ofstream(path_ / node).put('\0');
  }
  ~DriFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(GpuPresence, ARenderNodeIsAGpu) {
  DriFolder dri({"card0", "renderD128"});
  EXPECT_TRUE(orvella::graphics::hasUsableRenderNode(dri.path()));
}

TEST(GpuPresence, NoRenderNodeIsNoGpu) {
  DriFolder cardOnly({"card0", "by-path"});
  EXPECT_FALSE(orvella::graphics::hasUsableRenderNode(cardOnly.path()));
  DriFolder empty({});
  EXPECT_FALSE(orvella::graphics::hasUsableRenderNode(empty.path()));
  EXPECT_FALSE(orvella::graphics::hasUsableRenderNode(empty.path() / "missing"));
}

}  // namespace
