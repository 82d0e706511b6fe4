#include "platform/AtomicFile.h"

#include "platform/DataLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ml {
namespace {

std::string Errno() { return std::strerror(errno); }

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

void SetWriteObserver(WriteObserver observer) { g_observer = observer; }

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

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string() + ": " + Errno();
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path.string();
    return false;
  }
  out = std::move(ss).str();
  return true;
}

}  // namespace ml
