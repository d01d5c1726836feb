#pragma once
// Whether this machine has a GPU the web view can draw with. Without one the
// web engine's GL compositing runs on a software rasteriser, which makes every
// change on screen cost several frames; the web view then draws without it.
// One implementation file per platform.
#include <filesystem>

namespace orvella::graphics {

bool gpuAvailable();

// Linux: a DRM render node ("renderD*") in `driDirectory` that this process
// may open for reading and writing. Exposed for tests.
bool hasUsableRenderNode(const std::filesystem::path& driDirectory);

}  // namespace orvella::graphics
