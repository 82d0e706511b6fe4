#include "persistence/SaveFile.h"

#include "persistence/SaveCodec.h"
#include "platform/AtomicFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <ctime>
#include <system_error>
#include <vector>

namespace persistence {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a failed close can mean lost data on some systems).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

std::filesystem::path SaveFile::In(const std::string& folder) {
  return std::filesystem::path(folder + "/" + std::string(kFileName));
}

SaveFile::WriteResult SaveFile::Write(const std::filesystem::path& path, const SaveData& data) {
  auto bytes = SaveCodec::Encode(data);
  if (!bytes) return {false, bytes.error().Message()};
  // A file the reader would refuse is never written: it would be lost at the next start.
  if (bytes.value().size() > kMaxBytes) {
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
  Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return result;
    // Permission, a busy or failing disk, too many open files: nothing about what it holds.
    result.status = ReadStatus::Inaccessible;
    result.reason = fmt::format("cannot open it: {}", Reason(error));
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    result.status = ReadStatus::Inaccessible;
    result.reason = fmt::format("cannot inspect it: {}", Reason(errno));
    return result;
  }
  result.status = ReadStatus::Unreadable;
  if (!S_ISREG(info.st_mode)) {
    result.reason = "it is not a regular file";
    return result;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxBytes) {
    result.reason = fmt::format("it is {} bytes, far larger than any save", info.st_size);
    return result;
  }

  std::vector<std::byte> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (true) {
    // The file may have grown since fstat; read up to the cap and no further.
    if (got == bytes.size()) {
      if (bytes.size() >= kMaxBytes) break;
      bytes.resize(std::min(kMaxBytes, bytes.size() + 4096));
    }
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::Inaccessible;
      result.reason = fmt::format("cannot read it: {}", Reason(errno));
      return result;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);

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
