#include "platform/UserFolder.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace ml {
namespace {

std::filesystem::path FromUserDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return {};
  if (!found->pw_dir || found->pw_dir[0] != '/') return {};
  const std::filesystem::path home = found->pw_dir;
  // A home folder that is only a placeholder ("/" or "/nonexistent") is no place for files.
  struct stat info {};
  if (home == "/" || ::stat(home.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::getuid() || ::access(home.c_str(), W_OK | X_OK) != 0)
    return {};
  return home;
}

// A folder of this user's alone: a real folder (not a link), owned by the user, that no one
// else can enter.
bool IsPrivateFolder(const std::filesystem::path& dir) {
  struct stat info {};
  return ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path UserTemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  const std::filesystem::path dir = base / ("missing-line-" + std::to_string(::getuid()));
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
    if (IsPrivateFolder(dir)) return dir;
  }
  // Someone else holds that name: a fresh folder with a name no one can guess, for this run.
  std::string pattern = (dir.string() + "-XXXXXX");
  if (::mkdtemp(pattern.data()) != nullptr) return pattern;
  return {};
}

std::filesystem::path UserFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (std::filesystem::path home = FromUserDatabase(); !home.empty()) return home;
  return UserTemporaryFolder();
}

}  // namespace ml
