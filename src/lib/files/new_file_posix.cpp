#include "files/new_file.h"

namespace orvella {

// "x": never opens a file that already exists.
std::FILE* openNewFile(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

}  // namespace orvella
