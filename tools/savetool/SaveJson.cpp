#include "SaveJson.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace savetool {
namespace {

using persistence::SaveData;

struct IntMember {
  const char* name;
  std::int32_t SaveData::*field;
};
struct ListMember {
  const char* name;
  std::vector<std::int32_t> SaveData::*field;
};

constexpr IntMember kChosen[] = {
    {"wallChoosedSaved", &SaveData::wallChoosedSaved},   {"floorChoosedSaved", &SaveData::floorChoosedSaved},
    {"windowChoosedSaved", &SaveData::windowChoosedSaved}, {"sofarChoosedSaved", &SaveData::sofarChoosedSaved},
    {"carpetChoosedSaved", &SaveData::carpetChoosedSaved},
};
constexpr ListMember kLists[] = {
    {"savedList", &SaveData::savedList},           {"wallSavedList", &SaveData::wallSavedList},
    {"floorSavedList", &SaveData::floorSavedList}, {"sofarSavedList", &SaveData::sofarSavedList},
    {"carpetSavedList", &SaveData::carpetSavedList}, {"windowSavedList", &SaveData::windowSavedList},
};

nlohmann::ordered_json FloatJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back as this float ("0.1", not 0.10000000149011612).
  return nlohmann::ordered_json::parse(fmt::format("{}", f));
}

bool Int32Of(const nlohmann::json& value, std::int32_t& out) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  const auto i = value.get<std::int64_t>();
  if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(i);
  return true;
}

bool FloatOf(const nlohmann::json& value, float& out) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (text == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
  }
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace

nlohmann::ordered_json ToJson(const SaveData& data) {
  nlohmann::ordered_json json;
  json["savedInt"] = data.savedInt;
  json["savedFloat"] = FloatJson(data.savedFloat);
  for (const ListMember& m : kLists) json[m.name] = data.*m.field;
  for (const IntMember& m : kChosen) json[m.name] = data.*m.field;
  return json;
}

bool FromJson(const nlohmann::json& json, SaveData& out, std::string& error) {
  if (!json.is_object()) {
    error = "the record must be a JSON object";
    return false;
  }
  SaveData data;
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    const auto wrong = [&](const char* want) {
      error = fmt::format("{} must be {}, not {}", key, want, value.dump());
      return false;
    };
    if (key == "savedInt") {
      if (!Int32Of(value, data.savedInt)) return wrong("a 32-bit integer");
      continue;
    }
    if (key == "savedFloat") {
      if (!FloatOf(value, data.savedFloat)) return wrong("a number or \"NaN\", \"Infinity\", \"-Infinity\"");
      continue;
    }
    bool known = false;
    for (const IntMember& m : kChosen) {
      if (key != m.name) continue;
      if (!Int32Of(value, data.*m.field)) return wrong("a 32-bit integer");
      known = true;
    }
    for (const ListMember& m : kLists) {
      if (key != m.name) continue;
      if (!value.is_array()) return wrong("an array of 32-bit integers");
      for (const auto& item : value) {
        std::int32_t v = 0;
        if (!Int32Of(item, v)) return wrong("an array of 32-bit integers");
        (data.*m.field).push_back(v);
      }
      known = true;
    }
    if (!known) {
      error = fmt::format("{} is not a member of the save record", key);
      return false;
    }
  }
  out = std::move(data);
  return true;
}

}  // namespace savetool
