#pragma once
// The save record as one JSON object, keyed by the SaveData member names in the file's order:
//   {"savedInt": 135, "savedFloat": 3, "savedList": [1, 2, 3], ..., "carpetChoosedSaved": 0}
// The claimed days are a number, or one of the strings "NaN", "Infinity" and "-Infinity" for
// values JSON numbers cannot hold. Reading: a missing member is 0 or empty; an unknown key, a
// value of the wrong type or an integer outside Int32 is an error.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "persistence/SaveData.h"

namespace savetool {

nlohmann::ordered_json ToJson(const persistence::SaveData& data);
// False, with `error` saying which member and why, when `json` is not such an object.
bool FromJson(const nlohmann::json& json, persistence::SaveData& out, std::string& error);

// Parses JSON text for FromJson: refused, with `error` saying why, when it is not valid JSON,
// nests more than kMaxJsonNesting levels deep, or gives one key twice in an object (which of the
// two values would count is the JSON reader's choice, not the writer's).
bool ParseRecordJson(std::string_view text, nlohmann::json& out, std::string& error);

// The deepest nesting of arrays and objects ParseRecordJson takes (a save record needs 2).
inline constexpr std::size_t kMaxJsonNesting = 32;

}  // namespace savetool
