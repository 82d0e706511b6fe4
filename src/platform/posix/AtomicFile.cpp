#include "platform/AtomicFile.h"

#include "platform/DataLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace ml {
namespace {

std::string Errno() {
  return std::strerror(errno);
}

std::atomic<WriteObserver> g_observer{nullptr};

}  // namespace

std::size_t NameLimit(const std::filesystem::path& folder) {
  errno = 0;
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  // No answer (the folder is missing, or the file system sets no limit): the usual 255 bytes.
  return limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{255};
}

std::string CutToBytes(std::string_view name, std::size_t bytes) {
  if (name.size() <= bytes) return std::string(name);
  std::size_t end = bytes;
  // Never in the middle of a UTF-8 character: back over its continuation bytes.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return std::string(name.substr(0, end));
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  const std::string suffix = ".tmp." + std::to_string(::getpid());
  const std::filesystem::path folder = path.parent_path();
  const std::size_t limit = NameLimit(folder);
  const std::string name = path.filename().string();
  // A name already near the file system's limit keeps its start, so that the temporary file
  // can always be made.
  const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 1;
  return folder / (CutToBytes(name, room) + suffix);
}

namespace {

// Whether a failed link says that the file system makes no hard links (or not here: a folder
// standing where the file was), so that a rename, after checking the name is free, must do.
bool NoHardLinks(int err) {
  return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS;
}

// Makes `tmp` new, for this process alone: never through a link planted at its name, never
// into a file that is already there. A file of that name left by an earlier process (a kill, a
// process id used again) is removed first; anything else standing there fails the write.
int CreateTemporary(const std::filesystem::path& tmp, std::string& error) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(tmp.c_str(), kFlags, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
    struct stat there {};
    if (::lstat(tmp.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
      errno = EISDIR;
      break;
    }
    // Removing the name removes only the name: a link's target is never touched.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) break;
  }
  error = "cannot create " + tmp.string() + ": " + Errno();
  return -1;
}

// Writes `bytes` to a new temporary file beside `path`, flushed to disk; its name, or empty
// with `error` set.
std::filesystem::path WriteTemporary(const std::filesystem::path& path,
                                     std::span<const std::byte> bytes, std::string& error) {
  // A name of this process's own beside the target, so that two processes writing the same
  // file (two game instances, the game and a tool) never write into one temporary file.
  std::filesystem::path tmp = TemporaryPathFor(path);
  const int fd = CreateTemporary(tmp, error);
  if (fd < 0) return {};
  const std::byte* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + tmp.string() + ": " + Errno();
      ::close(fd);
      ::unlink(tmp.c_str());
      return {};
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = "cannot flush " + tmp.string() + " to disk: " + Errno();
    ::close(fd);
    ::unlink(tmp.c_str());
    return {};
  }
  if (::close(fd) != 0) {
    error = "cannot close " + tmp.string() + ": " + Errno();
    ::unlink(tmp.c_str());
    return {};
  }
  return tmp;
}

// The rename or link itself lives in the folder; flushing the folder of `path` makes it survive
// a power cut. The new file is in place whatever this returns, and some file systems cannot
// flush a folder, so it cannot fail the write.
void FlushFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool MayWrite(const std::filesystem::path& path, std::string& error) {
  if (DataLock::WritesAllowed(path, error)) return true;
  error += ", so this one does not write " + path.filename().string();
  return false;
}

bool WriteAndRename(const std::filesystem::path& path, std::span<const std::byte> bytes,
                    std::string& error) {
  if (!MayWrite(path, error)) return false;
  const std::filesystem::path tmp = WriteTemporary(path, bytes, error);
  if (tmp.empty()) return false;
  // The rename is atomic, so the file always holds one writer's whole record.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + tmp.string() + " over " + path.string() + ": " + Errno();
    ::unlink(tmp.c_str());
    return false;
  }
  FlushFolderOf(path);
  return true;
}

// Puts the complete `tmp` in place at `path` only while no file has that name.
NewFile LinkIntoPlace(const std::filesystem::path& tmp, const std::filesystem::path& path,
                      std::string& error) {
  const NewFile result = RenameWithoutReplacing(tmp, path, error);
  if (result != NewFile::Written) ::unlink(tmp.c_str());
  return result;
}

}  // namespace

void SetWriteObserver(WriteObserver observer) {
  g_observer = observer;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string& error) {
  bool ok = WriteAndRename(path, bytes, error);
  if (WriteObserver observer = g_observer.load()) observer(path, ok, ok ? std::string() : error);
  return ok;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string& error) {
  return WriteFileAtomically(
      path, std::span(reinterpret_cast<const std::byte*>(text.data()), text.size()), error);
}

NewFile RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::string& error) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return NewFile::Written;
  }
  if (errno == EEXIST) return NewFile::Exists;
  if (!NoHardLinks(errno)) {
    error = "cannot put " + from.string() + " in place as " + to.string() + ": " + Errno();
    return NewFile::Failed;
  }
  // A file system without hard links: rename, after checking that the name is free.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) return NewFile::Exists;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = "cannot rename " + from.string() + " to " + to.string() + ": " + Errno();
    return NewFile::Failed;
  }
  return NewFile::Written;
}

NewFile WriteNewFile(const std::filesystem::path& path, std::span<const std::byte> bytes,
                     std::string& error) {
  NewFile result = NewFile::Failed;
  if (MayWrite(path, error)) {
    const std::filesystem::path tmp = WriteTemporary(path, bytes, error);
    if (!tmp.empty()) result = LinkIntoPlace(tmp, path, error);
    if (result == NewFile::Written) FlushFolderOf(path);
  }
  if (result == NewFile::Exists) return result;
  const bool ok = result == NewFile::Written;
  if (WriteObserver observer = g_observer.load()) observer(path, ok, ok ? std::string() : error);
  return result;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
  if (!MayWrite(path, error)) return false;
  // Without waiting and without following a link: a FIFO, a device or a link named like the
  // file is refused, never waited on.
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    error = errno == ENXIO || errno == ELOOP || errno == EISDIR
                ? path.string() + " is not a regular file"
                : "cannot open " + path.string() + ": " + Errno();
    return false;
  }
  const auto fail = [&](std::string why) {
    error = std::move(why);
    ::close(fd);
    return false;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("cannot inspect " + path.string() + ": " + Errno());
  if (!S_ISREG(info.st_mode)) return fail(path.string() + " is not a regular file");
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write " + path.string() + ": " + Errno());
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = "cannot close " + path.string() + ": " + Errno();
    return false;
  }
  return true;
}

std::vector<std::filesystem::path> RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> removed;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t at = name.rfind(".tmp.");
    if (at == std::string::npos || at == 0) continue;
    const std::string_view digits = std::string_view(name).substr(at + 5);
    long long pid = 0;
    const auto [end_, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (err != std::errc() || end_ != digits.data() + digits.size() || digits.empty() || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max())
      continue;
    // Only a writer that is gone: a live one (this game, a tool) is about to rename its file.
    if (pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
  }
  return removed;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::size_t maxBytes) {
  // Opened without waiting, so that a FIFO or a device named like the file cannot block the
  // game; then it must be a regular file no larger than the cap.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + Errno();
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = "cannot inspect " + path.string() + ": " + Errno();
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path.string() + " is not a regular file";
    ::close(fd);
    return false;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = path.string() + " is " + std::to_string(info.st_size) + " bytes, more than the " +
            std::to_string(maxBytes) + " this file may have";
    ::close(fd);
    return false;
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (true) {
    // The file may have grown since it was inspected: read up to the cap and no further.
    if (got == text.size()) {
      if (text.size() > maxBytes) break;
      text.resize(std::min(maxBytes + 1, text.size() + 4096));
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path.string() + ": " + Errno();
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    error = path.string() + " is more than the " + std::to_string(maxBytes) +
            " bytes this file may have";
    return false;
  }
  text.resize(got);
  out = std::move(text);
  return true;
}

FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileBytes result;
  using Failure = FileBytes::Failure;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = errno;
    result.failure =
        result.error == ENOENT || result.error == ENOTDIR ? Failure::Missing : Failure::Open;
    return result;
  }
  const auto fail = [&](Failure failure, int error) {
    result.failure = failure;
    result.error = error;
    result.bytes.clear();
    ::close(fd);
    return std::move(result);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(Failure::Inspect, errno);
  result.size = static_cast<std::uint64_t>(info.st_size);
  if (!S_ISREG(info.st_mode)) return fail(Failure::NotRegular, 0);
  if (result.size > maxBytes) return fail(Failure::TooLarge, 0);
  std::vector<std::byte>& bytes = result.bytes;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (bytes.size() >= maxBytes) break;
      bytes.resize(std::min(maxBytes, bytes.size() + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Failure::Read, errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return result;
}

bool IsReadableRegularFile(const std::filesystem::path& path, std::string& error,
                           std::size_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot open " + path.string() + ": " + Errno();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path.string() + " is not a regular file";
    return false;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = path.string() + " is " + std::to_string(info.st_size) + " bytes, more than the " +
            std::to_string(maxBytes) + " this file may have";
    return false;
  }
  return true;
}

bool KeepAside(const std::filesystem::path& path, std::filesystem::path& keptAs,
               std::string& error) {
  // Names relative to the folder, so that a long folder path cannot make the new name too long.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::string name = path.filename().string();
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = "cannot open the folder " + folder.string() + ": " + Errno();
    return false;
  }
  const auto fail = [&](std::string why) {
    error = std::move(why);
    ::close(dir);
    return false;
  };
  const auto kept = [&](const std::string& target) {
    keptAs = folder / target;
    ::close(dir);
    return true;
  };
  // The usual names first; when those are all taken, names of this moment and process, of which
  // one is always free.
  constexpr int kUsual = 100;
  constexpr int kUnique = 1000;
  const auto stamp = static_cast<long long>(::time(nullptr));
  for (int i = 0; i < kUsual + kUnique; ++i) {
    const std::string target = i == 0       ? name + ".damaged"
                               : i < kUsual ? name + ".damaged." + std::to_string(i)
                                            : name + ".damaged." + std::to_string(stamp) + "-" +
                                                  std::to_string(::getpid()) + "-" +
                                                  std::to_string(i - kUsual);
    // A hard link is made only when the name is free, so an earlier copy is never replaced.
    if (::linkat(dir, name.c_str(), dir, target.c_str(), 0) == 0) {
      // Should the original fail to go, the copy is kept all the same, and the next save may
      // replace the original safely.
      ::unlinkat(dir, name.c_str(), 0);
      return kept(target);
    }
    if (errno == EEXIST) continue;
    if (!NoHardLinks(errno)) {
      return fail("cannot keep it as " + (folder / target).string() + ": " + Errno());
    }
    // A file system without hard links (or a folder standing where the file was): rename, after
    // checking that the name is free.
    struct stat existing {};
    if (::fstatat(dir, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno != ENOENT) {
      return fail("cannot inspect " + (folder / target).string() + ": " + Errno());
    }
    if (::renameat(dir, name.c_str(), dir, target.c_str()) != 0) {
      return fail("cannot rename it to " + (folder / target).string() + ": " + Errno());
    }
    return kept(target);
  }
  return fail(std::to_string(kUsual + kUnique) + " copies are already kept beside it");
}

}  // namespace ml
