/*
 * Answers dotted-key lookups from one JSON document, merged from the shipped settings and the
 * player's own file on top. The merge happens at the first lookup and is kept until Reload. The
 * getters hold the mutex while they look up and copy a value out, and fall back to the default, or
 * to an empty list, when the key is missing or has another type.
 */
#include "platform/Settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/JsonNesting.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace ml {
namespace {

using Json = nlohmann::json;

// Settings nest a few levels ("ads.coinUnit"); far more than any of ours.
constexpr std::size_t kMaxSettingsNesting = 32;

std::mutex g_mutex;
std::optional<Json> g_merged;

// Every failure gives an empty object, so one bad file leaves the other's values in force.
Json ReadObject(const std::filesystem::path& path, bool required) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (required) Log::Error("Settings {} are missing; using defaults", path.string());
    return Json::object();
  }
  std::string text, error;
  if (!ReadWholeFile(path, text, error, 1u << 20)) {
    Log::Error("Settings {} cannot be read ({}); using defaults", path.string(), error);
    return Json::object();
  }
  // Depth is measured on the raw text, before the parser builds anything from it.
  if (const std::size_t depth = JsonNestingDepth(text); depth > kMaxSettingsNesting) {
    Log::Error("Settings {} nest {} levels deep, more than the {} settings may; using defaults",
               path.string(), depth, kMaxSettingsNesting);
    return Json::object();
  }
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Settings {} are not a JSON object; using defaults", path.string());
    return Json::object();
  }
  return j;
}

// Call with g_mutex held: the pointer leads into g_merged, which Reload destroys.
const Json* Lookup(std::string_view key) {
  if (!g_merged) {
    g_merged = ReadObject(Paths::Asset("settings.json"), true);
    // A merge patch joins objects key by key, replaces arrays whole, and removes a key the
    // player's file sets to null.
    g_merged->merge_patch(
        ReadObject(std::filesystem::path(Paths::PersistentDataPath()) / "settings.json", false));
  }
  const Json* at = &*g_merged;
  while (!key.empty()) {
    size_t dot = key.find('.');
    std::string part(key.substr(0, dot));
    // The const operator[] below must not be given an absent key, so this check comes first.
    if (!at->is_object() || !at->contains(part)) return nullptr;
    at = &(*at)[part];
    // "ads.coinUnit" steps into "ads", then "coinUnit", then leaves an empty key that ends the
    // loop.
    key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
  }
  return at;
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(g_mutex);
  const Json* j = Lookup(key);
  return j && j->is_string() ? j->get<std::string>() : std::string(defaultValue);
}

double Settings::GetNumber(std::string_view key, double defaultValue) {
  std::lock_guard lock(g_mutex);
  const Json* j = Lookup(key);
  return j && j->is_number() ? j->get<double>() : defaultValue;
}

std::vector<std::string> Settings::GetStringList(std::string_view key) {
  std::lock_guard lock(g_mutex);
  std::vector<std::string> out;
  const Json* j = Lookup(key);
  // Entries that are not strings are skipped: ["a", 3, "b"] gives "a" and "b".
  if (j && j->is_array())
    for (const Json& e : *j)
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

void Settings::Reload() {
  std::lock_guard lock(g_mutex);
  g_merged.reset();
}

}  // namespace ml
