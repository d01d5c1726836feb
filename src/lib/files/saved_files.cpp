#include "files/saved_files.h"

#include "files/new_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace orvella {
namespace {

std::string randomHex(std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) {
    const unsigned value = device() & 0xFFU;
    text += kDigits[value >> 4];
    text += kDigits[value & 0xFU];
  }
  return text;
}

const char* sentenceFor(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return kSaveDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kSaveNotAllowed;
    default:
      return kSaveFailed;
  }
}

}  // namespace

struct SavedFiles::Pending {
  std::filesystem::path target;
  std::filesystem::path temporary;
  std::FILE* file = nullptr;
  std::uint64_t written = 0;

  ~Pending() {
    if (file != nullptr) std::fclose(file);
  }
};

SavedFiles::SavedFiles() = default;

SavedFiles::~SavedFiles() {
  while (!pending_.empty()) abandon(pending_.begin()->first);
}

void SavedFiles::abandon(const std::string& saveId) {
  auto it = pending_.find(saveId);
  if (it == pending_.end()) return;
  std::filesystem::path temporary = it->second->temporary;
  pending_.erase(it);  // closes the file
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
}

Outcome<SaveTicket> SavedFiles::begin(const std::filesystem::path& target) {
  if (pending_.size() >= kMaxOpenSaves) return Outcome<SaveTicket>::failure(kSaveTooMany);
  if (target.empty() || !target.has_filename()) return Outcome<SaveTicket>::failure(kSaveFailed);
  auto pending = std::make_unique<Pending>();
  pending->target = target;
  // Beside the chosen file, so putting it in place is a rename on one file system.
  // Appended piece by piece: mingw-w64's GCC 12 warns falsely about "." + string.
  std::string partName(1, '.');
  partName.append(target.filename().string()).append(1, '.').append(randomHex(8)).append(".orvella-part");
  pending->temporary = target.parent_path() / partName;
  errno = 0;
  pending->file = openNewFile(pending->temporary);
  if (pending->file == nullptr) return Outcome<SaveTicket>::failure(sentenceFor(errno));
  SaveTicket ticket{randomHex(16), target.filename().string()};
  pending_.emplace(ticket.saveId, std::move(pending));
  return Outcome<SaveTicket>::success(std::move(ticket));
}

Outcome<Done> SavedFiles::write(const std::string& saveId, std::string_view chunk, bool last) {
  auto it = pending_.find(saveId);
  if (it == pending_.end()) return Outcome<Done>::failure(kSaveUnknown);
  Pending& pending = *it->second;
  auto fail = [this, &saveId](const char* sentence) {
    abandon(saveId);
    return Outcome<Done>::failure(sentence);
  };
  if (chunk.size() > kMaxSavedFileBytes - pending.written) return fail(kSaveTooLarge);
  errno = 0;
  if (!chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), pending.file) != chunk.size()) {
    return fail(sentenceFor(errno));
  }
  pending.written += chunk.size();
  if (!last) return Outcome<Done>::success();
  errno = 0;
  const bool flushed = std::fflush(pending.file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(pending.file) == 0;
  pending.file = nullptr;
  if (!flushed || !closed) return fail(sentenceFor(flushed ? errno : flushError));
  std::error_code error;
  std::filesystem::rename(pending.temporary, pending.target, error);
  if (error) return fail(sentenceFor(error.value()));
  pending_.erase(it);
  return Outcome<Done>::success();
}

std::string offeredFileName(std::string_view suggestion, std::string_view fallback) {
  const std::size_t cut = suggestion.find_last_of("/\\");
  if (cut != std::string_view::npos) suggestion.remove_prefix(cut + 1);
  std::string name;
  for (char c : suggestion) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == ':') continue;
    name += c;
  }
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
  if (name.size() > 120) {
    name.resize(120);
    // The cut may end inside a multi-byte character: drop what is left of it.
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0U) == 0x80U) name.pop_back();
    if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0U) == 0xC0U) name.pop_back();
  }
  return name.empty() ? std::string(fallback) : name;
}

}  // namespace orvella
