#pragma once
// The game's settings: values that are not code (the store link, advert identifiers, test
// devices), read once from "settings.json" in the assets folder. A settings.json in the
// persistent data folder, when present, overrides single keys (for QA and support).
//
// Keys are dotted paths into the JSON object ("ads.coinUnit"). A missing or damaged file, or
// one nested more than 32 levels deep, logs one error line and every lookup returns its
// default.

#include <string>
#include <string_view>
#include <vector>

namespace ml {

class Settings {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static double GetNumber(std::string_view key, double defaultValue = 0.0);
  static std::vector<std::string> GetStringList(std::string_view key);
  // Reads the files again on the next lookup (tests, or after a data-folder change).
  static void Reload();
};

}  // namespace ml
