#pragma once
// Writing a file so that a crash at any instant leaves either the old complete file or
// the new complete one: write a temporary file in the same folder, flush it to disk,
// rename it over the old one, then flush the folder. The temporary file is PATH.tmp.PID, one
// per process, so that writers in two processes never share one; it is always created anew
// (never opened through a link planted at its name, never into a file already there), and a
// name near the file system's limit is shortened for it. One writer per file in a process.
// Used by the preference store, the save file, screenshots and the tools; needs nothing but the
// C library.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ml {

// The temporary file this process writes PATH through.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
// The longest file name, in bytes, that `folder`'s file system takes (255 when it does not say).
std::size_t NameLimit(const std::filesystem::path& folder);
// `name` cut to at most `bytes` bytes, never inside a UTF-8 character.
std::string CutToBytes(std::string_view name, std::size_t bytes);

// Returns true on success; otherwise `error` says why and the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string& error);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string& error);

// Writes a file that must not replace another: crash-safe like WriteFileAtomically, but put in
// place only while no file has that name (Exists then, and nothing is written).
enum class NewFile { Written, Exists, Failed };
NewFile WriteNewFile(const std::filesystem::path& path, std::span<const std::byte> bytes,
                     std::string& error);
// Renames `from` to `to` only while no file has that name (Exists then, and `from` stays).
NewFile RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::string& error);

// Appends `text` to a regular file, made when missing (a log). A FIFO, a device or a link named
// like the file is refused at once, never waited on. False with `error` set when it cannot.
bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// Removes the temporary files in `folder` whose writing process is gone (a kill mid-write
// leaves one); a live writer's, this process's and folders are left. The paths removed.
// Only for a folder this process holds the lock on (DataLock.h).
std::vector<std::filesystem::path> RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Told of every atomic write once it is over: `ok` false, with `error`, when it failed. A
// storage that needs one more step to keep a file (a browser's, which keeps the files in
// memory until they are copied to its database) installs one; by default there is none.
// Called on the thread that wrote.
using WriteObserver = void (*)(const std::filesystem::path& path, bool ok,
                               const std::string& error);
void SetWriteObserver(WriteObserver observer);

// The most a file the game reads may hold unless its reader says otherwise (settings,
// preferences, replays, level files, pictures and sounds are all far smaller).
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

// Reads a whole regular file of at most `maxBytes`; false with `error` set when it cannot (also
// for a FIFO, a device or a folder, which it never waits on).
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::size_t maxBytes = kMaxReadBytes);

// A regular file's bytes, for a reader that words its own errors (the save file): opened
// without waiting (a FIFO or a device named like the file cannot block the game), then read up
// to `maxBytes` and no further, should it grow meanwhile. `failure` names the step that went
// wrong; `error` is the system's error number for Open, Inspect and Read, and `size` the size
// the file had when inspected (for TooLarge).
struct FileBytes {
  enum class Failure { None, Missing, Open, Inspect, NotRegular, TooLarge, Read };
  Failure failure = Failure::None;
  int error = 0;
  std::uint64_t size = 0;
  std::vector<std::byte> bytes;
};
// Missing is a file or a folder on its path that is not there.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Keeps a file that cannot be read out of the way of the next write, for support: renames it to
// "<name>.damaged" (or ".damaged.1", ... ".damaged.99", then a name of this moment and process),
// never over an earlier copy, whatever the length of the folder's path. False with `error` set
// when it cannot.
bool KeepAside(const std::filesystem::path& path, std::filesystem::path& keptAs,
               std::string& error);

// For files a library opens by name (fonts, streamed music): true when `path` is a regular file
// of at most `maxBytes`, without opening it; otherwise `error` says what it is.
bool IsReadableRegularFile(const std::filesystem::path& path, std::string& error,
                           std::size_t maxBytes = kMaxReadBytes);

}  // namespace ml
