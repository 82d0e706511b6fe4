#include "platform/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/Log.h"
#include "platform/UserFolder.h"

namespace fs = std::filesystem;

namespace ml {
namespace {

// Guards g_override.
std::mutex g_mutex;
std::optional<fs::path> g_override;

fs::path FromEnv(const char* var, const char* fallbackUnderHome) {
  if (const char* v = std::getenv(var); v && *v) return fs::path(v) / "missing-line";
  return UserFolder() / fallbackUnderHome / "missing-line";
}

// A failure is logged but the path is still returned, so callers must expect file operations there
// to fail.
std::string Ensure(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("Cannot create the folder {}: {}", dir.string(), ec.message());
  return dir.string();
}

}  // namespace

std::string Paths::PersistentDataPath() {
  std::lock_guard lock(g_mutex);
  return Ensure(g_override ? *g_override : FromEnv("XDG_DATA_HOME", ".local/share"));
}

std::string Paths::CachePath() {
  std::lock_guard lock(g_mutex);
  return Ensure(g_override ? *g_override / "cache" : FromEnv("XDG_CACHE_HOME", ".cache"));
}

void Paths::SetDataDir(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_override = dir;
}

void Paths::ClearDataDirOverride() {
  std::lock_guard lock(g_mutex);
  g_override.reset();
}

namespace {

// The folder found next to the executable (or the source tree's), looked for once: it reads
// /proc/self/exe and checks folders, which a drawing path must never do per frame.
fs::path FindAssetDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      if (fs::exists(dir / "assets" / "fonts", ec)) return dir / "assets";
    }
  }
#ifdef ML_SOURCE_ASSET_DIR
  return ML_SOURCE_ASSET_DIR;
#else
  return "assets";
#endif
}

}  // namespace

fs::path Paths::AssetDir() {
  // $ML_ASSET_DIR is read each time (a test may point it elsewhere); the search is not.
  if (const char* v = std::getenv("ML_ASSET_DIR"); v && *v) return v;
  static const fs::path found = FindAssetDir();
  return found;
}

}  // namespace ml
