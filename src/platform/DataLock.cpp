/*
 * Guards a data folder with an flock on a file inside it and answers whether a path may be
 * written. Acquire records the folder and the outcome in one process-wide state; WritesAllowed and
 * HeldByAnother consult that state, and Release resets it. Closing the descriptor gives up the
 * lock, so it stays open as long as the state is Held.
 */
#include "platform/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace ml {
namespace {

struct LockState {
  DataLock::State state = DataLock::State::NotTaken;
  std::filesystem::path folder;
  int fd = -1;
};

LockState& Current() {
  static LockState state;
  return state;
}

std::filesystem::path Canonical(const std::filesystem::path& p) {
  std::error_code ec;
  auto c = std::filesystem::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Opens the lock file and tries to lock it without waiting; the descriptor on success, -1 when
// another process holds it (errno EWOULDBLOCK), -2 when the file cannot be opened.
int TryLock(const std::filesystem::path& folder) {
  const auto file = folder / DataLock::kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return -2;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int saved = errno;
    ::close(fd);
    // close may change errno, which Acquire turns into its message.
    errno = saved;
    return saved == EWOULDBLOCK ? -1 : -2;
  }
  return fd;
}

}  // namespace

DataLock::State DataLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  Release();
  LockState& s = Current();
  s.folder = Canonical(folder);
  const int fd = TryLock(folder);
  if (fd >= 0) {
    s.fd = fd;
    s.state = State::Held;
  } else if (fd == -1) {
    s.state = State::TakenByAnother;
  } else {
    error = "cannot lock " + (folder / kFileName).string() + ": " + std::strerror(errno);
    s.state = State::NotTaken;
  }
  return s.state;
}

bool DataLock::WritesAllowed(const std::filesystem::path& path) {
  const LockState& s = Current();
  if (s.state != State::TakenByAnother) return true;
  const auto target = Canonical(path);
  // Compares whole path components: with /a/save refused, /a/save/x matches to the folder's end
  // and is refused, while /a/save2/x differs at the third component and is allowed.
  const auto [end, _] =
      std::mismatch(s.folder.begin(), s.folder.end(), target.begin(), target.end());
  return end != s.folder.end();
}

bool DataLock::HeldByAnother(const std::filesystem::path& folder) {
  const LockState& s = Current();
  // flock treats a second open of the file as a separate holder even within one process, so
  // without this check our own lock would look like another's.
  if (s.state == State::Held && s.folder == Canonical(folder)) return false;
  const int fd = TryLock(folder);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return fd == -1;
}

void DataLock::Release() {
  LockState& s = Current();
  if (s.fd >= 0) ::close(s.fd);
  s = LockState{};
}

}  // namespace ml
