#pragma once
// Files the player saves out of ORVELLA. The place always comes from the save
// dialog the player answered, never from the page: `begin` takes that path
// and hands back a ticket; the page then sends the text in chunks under the
// ticket. The text goes into a temporary file beside the chosen one, which
// takes the chosen name only once the last chunk is written, so a refused
// write (a full disk, a folder ORVELLA may not write to) leaves nothing half
// written in the chosen place.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/outcome.h"

namespace orvella {

struct SaveTicket {
  std::string saveId;    // opaque; names the save in later calls
  std::string fileName;  // the chosen file's own name, for the page to show
};

inline constexpr std::size_t kMaxOpenSaves = 4;
inline constexpr std::uint64_t kMaxSavedFileBytes = 512ULL << 20;

inline constexpr const char* kSaveUnknown = "ORVELLA has no file being saved under that name. Save the file again.";
inline constexpr const char* kSaveTooMany = "ORVELLA is already saving several files. Wait for them to finish, then try again.";
inline constexpr const char* kSaveTooLarge = "ORVELLA could not save the file: it is larger than ORVELLA writes (512 MiB).";
inline constexpr const char* kSaveDiskFull = "ORVELLA could not save the file: the disk is full. Free some space and try again.";
inline constexpr const char* kSaveNotAllowed =
    "ORVELLA could not save the file: it may not write to that folder. Choose another folder and try again.";
inline constexpr const char* kSaveFailed = "ORVELLA could not save the file. Choose another folder and try again.";

class SavedFiles {
 public:
  SavedFiles();
  ~SavedFiles();  // removes the temporary files of saves never finished
  SavedFiles(const SavedFiles&) = delete;
  SavedFiles& operator=(const SavedFiles&) = delete;

  // Opens a temporary file beside `target` (a path the save dialog returned).
  Outcome<SaveTicket> begin(const std::filesystem::path& target);

  // Appends `chunk`; with `last`, closes the file and puts it in the chosen
  // place. Any failure removes the temporary file and ends the save.
  Outcome<Done> write(const std::string& saveId, std::string_view chunk, bool last);

 private:
  struct Pending;
  void abandon(const std::string& saveId);
  std::map<std::string, std::unique_ptr<Pending>> pending_;
};

// The file name a save dialog may offer: the last part of `suggestion`
// without separators or control characters, at most 120 bytes; `fallback`
// when nothing is left.
std::string offeredFileName(std::string_view suggestion, std::string_view fallback = "orvella-export.csv");

}  // namespace orvella
