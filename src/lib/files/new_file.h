#pragma once
// Opens a file for writing only if nothing exists under that path yet. On
// failure it answers nullptr with errno set (EEXIST, EACCES, ENOSPC, …).
#include <cstdio>
#include <filesystem>

namespace orvella {

std::FILE* openNewFile(const std::filesystem::path& path);

}  // namespace orvella
