/*
 * Turns a save record into a file and back. Write encodes the record, checks its size and only
 * then replaces the file; Read fetches the bytes, decodes them and sorts failures by whether they
 * tell anything about the contents. Read does not move a bad file itself: the caller decides, from
 * the status, whether to call MoveAside.
 */
#include "persistence/SaveFile.h"

#include "persistence/SaveCodec.h"
#include "platform/AtomicFile.h"

#include <fmt/format.h>

#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace persistence {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

std::filesystem::path SaveFile::In(const std::string& folder) {
  return std::filesystem::path(folder + "/" + std::string(kFileName));
}

SaveFile::WriteResult SaveFile::Write(const std::filesystem::path& path, const SaveData& data) {
  auto bytes = SaveCodec::Encode(data);
  // The disk has not been touched yet, so the old save outlives this return and the next.
  if (!bytes) return {false, bytes.error().Message()};
  // A file the reader would refuse is never written: it would be lost at the next start.
  if (bytes.value().size() > kMaxBytes) {
    // Exactly 1048576 bytes still pass; 1048577 end here.
    return {false, fmt::format("the record takes {} bytes, more than the {} a save file may have",
                               bytes.value().size(), kMaxBytes)};
  }
  std::string error;
  if (!ml::WriteFileAtomically(path, std::span<const std::byte>(bytes.value()), error))
    return {false, error};
  return {true, {}};
}

SaveFile::ReadResult SaveFile::Read(const std::filesystem::path& path) {
  ReadResult result;
  // Without waiting: a FIFO named like the save must not block the game (it is refused below).
  ml::FileBytes file = ml::ReadRegularFile(path, kMaxBytes);
  using Failure = ml::FileBytes::Failure;
  switch (file.failure) {
    case Failure::None:
      break;
    // The untouched result already says this: its status defaults to Missing, with a default
    // record and no reason.
    case Failure::Missing:
      return result;
    case Failure::Open:
      // Permission, a busy or failing disk, too many open files: nothing about what it holds.
      result.status = ReadStatus::Inaccessible;
      result.reason = fmt::format("cannot open it: {}", Reason(file.error));
      return result;
    case Failure::Inspect:
      result.status = ReadStatus::Inaccessible;
      result.reason = fmt::format("cannot inspect it: {}", Reason(file.error));
      return result;
    // This case and TooLarge describe what is at the path, not trouble reaching it, so they count
    // as Unreadable.
    case Failure::NotRegular:
      result.status = ReadStatus::Unreadable;
      result.reason = "it is not a regular file";
      return result;
    case Failure::TooLarge:
      result.status = ReadStatus::Unreadable;
      result.reason = fmt::format("it is {} bytes, far larger than any save", file.size);
      return result;
    case Failure::Read:
      result.status = ReadStatus::Inaccessible;
      result.reason = fmt::format("cannot read it: {}", Reason(file.error));
      return result;
  }
  const std::vector<std::byte>& bytes = file.bytes;

  // Set before decoding so that a failure returns it: SaveSystem::LoadGame then moves the file
  // aside, whereas after Inaccessible it leaves the file and stops saving.
  result.status = ReadStatus::Unreadable;
  auto data = SaveCodec::Decode(bytes);
  if (!data) {
    result.reason = fmt::format("it is not a readable save ({})", data.error().Message());
    return result;
  }
  result.status = ReadStatus::Loaded;
  result.data = std::move(data.value());
  return result;
}

SaveFile::MoveResult SaveFile::MoveAside(const std::filesystem::path& path) {
  MoveResult result;
  result.ok = ml::KeepAside(path, result.movedTo, result.reason);
  return result;
}

}  // namespace persistence
