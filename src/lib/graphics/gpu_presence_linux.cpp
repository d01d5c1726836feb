#include "graphics/gpu_presence.h"

#include <unistd.h>

#include <string_view>
#include <system_error>

namespace orvella::graphics {

bool hasUsableRenderNode(const std::filesystem::path& driDirectory) {
  std::error_code error;
  std::filesystem::directory_iterator entries(driDirectory, error);
  if (error) return false;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (std::string_view(name).substr(0, 7) != "renderD") continue;
    // A node the user may not open (not in the render group) gives no GPU either.
    if (::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

bool gpuAvailable() { return hasUsableRenderNode("/dev/dri"); }

}  // namespace orvella::graphics
