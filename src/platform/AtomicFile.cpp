#include "platform/AtomicFile.h"

#include "platform/DataLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace ml {
namespace {

std::string Errno() {
  return std::strerror(errno);
}

std::atomic<WriteObserver> g_observer{nullptr};

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  return path.string() + ".tmp." + std::to_string(::getpid());
}

namespace {

bool WriteAndRename(const std::filesystem::path& path, std::span<const std::byte> bytes,
                    std::string& error) {
  std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  // A name of this process's own beside the target, so that two processes writing the same file
  // (two game instances, the game and a tool) never write into one temporary file; the rename
  // is atomic, so the file always holds one writer's whole record.
  std::filesystem::path tmp = TemporaryPathFor(path);
  if (!DataLock::WritesAllowed(path)) {
    error = "another Missing Line is running on " + dir.string() + ", so this one does not write " +
            path.filename().string();
    return false;
  }
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot create " + tmp.string() + ": " + Errno();
    return false;
  }
  const std::byte* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + tmp.string() + ": " + Errno();
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = "cannot flush " + tmp.string() + " to disk: " + Errno();
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = "cannot close " + tmp.string() + ": " + Errno();
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + tmp.string() + " over " + path.string() + ": " + Errno();
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself lives in the folder; flushing the folder makes it survive a power cut.
  // The new file is in place whatever this returns, and some file systems cannot flush a
  // folder, so it cannot fail the write.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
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
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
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
