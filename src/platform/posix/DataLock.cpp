/*
 * Claims a data folder for one process with an exclusive flock on a file inside it. Acquire keeps
 * the outcome in a single process-wide state, which WritesAllowed judges paths by and Release
 * clears. Writes under the folder are refused when another process has the lock or it cannot be
 * taken, but a file system without locks leaves them allowed.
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
  std::string reason;  // why writes are refused
  int fd = -1;
};

LockState& Current() {
  static LockState state;
  return state;
}

// Resolves links in the part of the path that exists, so a file not yet written can still be
// compared with the folder.
std::filesystem::path Canonical(const std::filesystem::path& p) {
  std::error_code ec;
  auto c = std::filesystem::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

enum class Try { Locked, Busy, Failed, NoLocks };

// Opens the lock file (never through a link) and locks it without waiting. Locked with `fd`;
// Busy when another process holds it; NoLocks when the file system has no locks at all; Failed
// when the file cannot be opened or locked. `why` says why for the last two.
Try TryLock(const std::filesystem::path& folder, int& fd, std::string& why) {
  const auto file = folder / DataLock::kFileName;
  fd =
      ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return Try::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so it is kept first.
    const int saved = errno;
    ::close(fd);
    fd = -1;
    if (saved == EWOULDBLOCK) return Try::Busy;
    why = std::strerror(saved);
    return saved == ENOLCK || saved == ENOSYS || saved == EOPNOTSUPP || saved == ENOTSUP
               ? Try::NoLocks
               : Try::Failed;
  }
  return Try::Locked;
}

}  // namespace

DataLock::State DataLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  // An flock belongs to the open file, not to the process: a lock still held from an earlier call
  // on this folder would make this one Busy.
  Release();
  LockState& s = Current();
  s.folder = Canonical(folder);
  int fd = -1;
  std::string why;
  const std::string file = (folder / kFileName).string();
  switch (TryLock(folder, fd, why)) {
    case Try::Locked:
      s.fd = fd;
      s.state = State::Held;
      break;
    case Try::Busy:
      s.state = State::TakenByAnother;
      s.reason = "another Missing Line is running on " + folder.string();
      break;
    case Try::Failed:
      s.state = State::Unavailable;
      error = "cannot lock " + file + ": " + why;
      s.reason = "the data folder's lock " + file + " cannot be taken (" + why + ")";
      break;
    case Try::NoLocks:
      s.state = State::NotTaken;
      error = "cannot lock " + file + ": " + why;
      break;
  }
  return s.state;
}

bool DataLock::WritesAllowed(const std::filesystem::path& path, std::string& why) {
  const LockState& s = Current();
  if (s.state != State::TakenByAnother && s.state != State::Unavailable) return true;
  const auto target = Canonical(path);
  // Compares whole path components: with /data/ml locked elsewhere, /data/ml/save is refused but
  // /data/ml2/save is allowed.
  const auto [end, _] =
      std::mismatch(s.folder.begin(), s.folder.end(), target.begin(), target.end());
  if (end != s.folder.end()) return true;
  why = s.reason;
  return false;
}

bool DataLock::HeldByAnother(const std::filesystem::path& folder) {
  const LockState& s = Current();
  // Probing our own lock through a second descriptor would report Busy, as if another process had
  // it.
  if (s.state == State::Held && s.folder == Canonical(folder)) return false;
  int fd = -1;
  std::string why;
  const Try tried = TryLock(folder, fd, why);
  // Closing also drops the lock if the probe won it.
  if (fd >= 0) ::close(fd);
  return tried == Try::Busy;
}

void DataLock::Release() {
  LockState& s = Current();
  if (s.fd >= 0) ::close(s.fd);
  s = LockState{};
}

}  // namespace ml
