#include "platform/services/ShareDesktop.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/posix/System.h"

namespace ml::desktop {
namespace fs = std::filesystem;
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a line XDG_PICTURES_DIR="...",
// where the quoted value is "$HOME", "$HOME/..." or an absolute path. Empty when the file
// has no such line.
fs::path FromUserDirs(const fs::path& file, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  fs::path found;
  while (std::getline(in, line)) {
    std::string_view v(line);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (!v.starts_with(kKey)) continue;
    v.remove_prefix(kKey.size());
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
      v.remove_suffix(1);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
    v = v.substr(1, v.size() - 2);
    if (v == "$HOME" || v.starts_with("$HOME/")) {
      if (home.empty()) continue;
      v.remove_prefix(5);
      while (!v.empty() && v.front() == '/') v.remove_prefix(1);
      found = v.empty() ? fs::path(home) : fs::path(home) / fs::path(v);
    } else if (v.starts_with("/")) {
      found = fs::path(v);
    }
    // Like a shell reading the file, the last line that sets the value counts.
  }
  return found;
}

}  // namespace

fs::path PicturesFolder(std::string& error) {
  const std::string home = Env("HOME");
  if (std::string env = Env("XDG_PICTURES_DIR"); !env.empty() && env.front() == '/')
    return fs::path(env);
  std::string config = Env("XDG_CONFIG_HOME");
  fs::path configDir;
  if (!config.empty() && config.front() == '/')
    configDir = config;
  else if (!home.empty())
    configDir = fs::path(home) / ".config";
  if (!configDir.empty())
    if (fs::path found = FromUserDirs(configDir / "user-dirs.dirs", home); !found.empty())
      return found;
  if (home.empty() || home.front() != '/') {
    error = "there is no home folder (HOME is not set)";
    return {};
  }
  return fs::path(home) / "Pictures";
}

fs::path SaveCopyInFolder(const fs::path& source, const fs::path& folder,
                          const std::string& baseName, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return {};
  }
  for (int n = 1; n <= 1000; ++n) {
    std::string name = n == 1 ? baseName + ".png" : baseName + " (" + std::to_string(n) + ").png";
    fs::path target = folder / name;
    // Without overwrite the copy creates the file exclusively, so a file of that name that is
    // already there (or appears meanwhile) is left alone.
    if (fs::copy_file(source, target, fs::copy_options::none, ec)) return target;
    if (ec == std::errc::file_exists) continue;
    error = "cannot copy " + source.string() + " to " + target.string() + ": " + ec.message();
    return {};
  }
  error = "every name for the copy in " + folder.string() + " is taken";
  return {};
}

bool OpenFolder(const fs::path& folder, std::string& error) {
#if defined(__EMSCRIPTEN__)
  error = "a web page cannot open folders";
  (void)folder;
  return false;
#else
  std::string program = "xdg-open";
  // Absolute, so the argument can never be read as one of xdg-open's options.
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  std::string path = ec ? folder.string() : absolute.string();
  if (path.empty() || path.front() != '/') {
    error = "cannot open a folder with no absolute path: " + folder.string();
    return false;
  }
  // Not waited for here, so the game goes on; reaped when it ends.
  return posix::StartProgram(program, {path}, error);
#endif
}

}  // namespace ml::desktop
