/*
 * Keeps integer preferences in one in-memory map that mirrors a text file in the data folder. The
 * first call that needs a value loads the whole file; later reads come from the map, and a change
 * rewrites the whole file from it. One mutex guards the map, and the public calls that use the map
 * take it before they reach the unlocked helpers.
 */
#include "platform/Prefs.h"

#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace ml {
namespace {

std::mutex g_mutex;
// Empty means "not loaded yet", which differs from a loaded map with no keys. The transparent
// comparator lets a string_view be looked up without building a string.
std::optional<std::map<std::string, int, std::less<>>> g_values;

// '%' is escaped too, so that a key holding the text "%0A" is not read back as a line break: it is
// written as "%250A".
std::string Escape(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '%')
      out += "%25";
    else if (c == '\n')
      out += "%0A";
    else if (c == '\r')
      out += "%0D";
    else
      out += c;
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Near the end of the text this is shorter than two characters, matches no code and fails the
    // whole key.
    std::string_view code = s.substr(i + 1, 2);
    if (code == "25")
      out += '%';
    else if (code == "0A")
      out += '\n';
    else if (code == "0D")
      out += '\r';
    else
      return std::nullopt;
    // Skips the two code characters; the loop's own step skips the '%'.
    i += 2;
  }
  return out;
}

// Far more than any player's settings.
constexpr std::size_t kMaxPrefsBytes = 1u << 20;

// A damaged preferences file is kept for support, like a damaged save, before the defaults are
// written over it.
void KeepDamaged(const std::string& path) {
  std::filesystem::path kept;
  std::string error;
  if (KeepAside(path, kept, error)) {
    Log::Info("The damaged preferences were kept as {}", kept.string());
  } else {
    Log::Error("The damaged preferences {} could not be kept aside: {}", path, error);
  }
}

std::map<std::string, int, std::less<>> Load(const std::string& path) {
  std::map<std::string, int, std::less<>> values;
  std::error_code ec;
  // A missing file is the normal first run, so it gives no keys and no error line.
  if (!std::filesystem::exists(path, ec)) return values;
  std::string text, error;
  if (!ReadWholeFile(path, text, error, kMaxPrefsBytes)) {
    Log::Error("Preferences {} cannot be read ({}); using defaults", path, error);
    KeepDamaged(path);
    return values;
  }
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    size_t space = line.find(' ');
    int value = 0;
    auto [end, err] =
        std::from_chars(line.data(), line.data() + std::min(space, line.size()), value);
    std::optional<std::string> key = space == std::string::npos
                                         ? std::nullopt
                                         : Unescape(std::string_view(line).substr(space + 1));
    // The number must fill everything before the first space: "12 a b" gives key "a b" with value
    // 12, while "12x a" is damaged. One bad line drops the entries already read as well.
    if (err != std::errc() || end != line.data() + space || !key) {
      Log::Error("Preferences {} are damaged at line {}; using defaults", path, lineNo);
      KeepDamaged(path);
      return {};
    }
    values[*key] = value;
  }
  return values;
}

// Call with g_mutex held; the reference is good until Reload empties g_values.
std::map<std::string, int, std::less<>>& Values() {
  if (!g_values) g_values = Load(Prefs::FilePath());
  return *g_values;
}

// Needs g_mutex held and Values() called before it, since it reads g_values without loading.
bool Store() {
  std::string text;
  for (const auto& [key, value] : *g_values)
    text += std::to_string(value) + " " + Escape(key) + "\n";
  std::string error;
  if (WriteFileAtomically(Prefs::FilePath(), text, error)) return true;
  Log::Error("Preferences {} cannot be saved: {}", Prefs::FilePath(), error);
  return false;
}

}  // namespace

std::string Prefs::FilePath() {
  return Paths::PersistentDataPath() + "/prefs.txt";
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(g_mutex);
  auto& v = Values();
  auto it = v.find(key);
  return it == v.end() ? defaultValue : it->second;
}

bool Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(g_mutex);
  auto& v = Values();
  auto it = v.find(key);
  // An unchanged value skips the file write.
  if (it != v.end() && it->second == value) return true;
  v[std::string(key)] = value;
  return Store();
}

bool Prefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  return Values().contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  auto& v = Values();
  auto it = v.find(key);
  if (it == v.end()) return;
  v.erase(it);
  Store();
}

void Prefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  // Going through Values() leaves a loaded, empty map for Store to write.
  Values().clear();
  Store();
}

void Prefs::Reload() {
  std::lock_guard lock(g_mutex);
  g_values.reset();
}

}  // namespace ml
