/*
 * Converts a save record to and from JSON. Both directions follow the table from
 * persistence::SaveMembers(), which decides the accepted keys and the order they are written in.
 * Text passes through ParseRecordJson first and then FromJson, because a repeated key can only be
 * noticed while the text is being parsed. A reader that fails returns false and leaves its output
 * as it was.
 */
#include "SaveJson.h"

#include "platform/JsonNesting.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace savetool {
namespace {

using persistence::SaveData;
using persistence::SaveMember;

// NaN and the infinities must be handled before the last line, since fmt prints them as words that
// are not JSON and the parse would throw. A whole number such as 3.0f prints as "3" and becomes a
// JSON integer, which FloatOf accepts.
nlohmann::ordered_json FloatJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // "-0" would read back as the integer 0: negative zero keeps its sign as -0.0.
  if (f == 0.0f && std::signbit(f)) return -0.0;
  // The shortest text that reads back as this float ("0.1", not 0.10000000149011612).
  return nlohmann::ordered_json::parse(fmt::format("{}", f));
}

bool Int32Of(const nlohmann::json& value, std::int32_t& out) {
  // Numbers written with a fraction or an exponent, such as 3.0 or 1e3, are floats to the JSON
  // library and are refused here.
  if (!value.is_number_integer()) return false;
  // Large unsigned values need their own test: 18446744073709551615 read as a signed 64-bit
  // integer would turn into -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  const auto i = value.get<std::int64_t>();
  if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(i);
  return true;
}

bool FloatOf(const nlohmann::json& value, float& out) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (text == "Infinity")
      out = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  // The largest float prints as 3.4028235e+38, a little above it as a double: everything short
  // of half-way to the next power of two rounds to the largest float, as a float reader would.
  constexpr double kHalfwayPastMax = 3.4028235677973366e38;
  // Written as a negated less-than so that a NaN held in the JSON value is refused too.
  if (!(std::fabs(d) < kHalfwayPastMax)) return false;
  const double max = std::numeric_limits<float>::max();
  out = static_cast<float>(std::clamp(d, -max, max));
  return true;
}

}  // namespace

bool ParseRecordJson(std::string_view text, nlohmann::json& out, std::string& error) {
  // A save record nests two levels deep; the JSON reader recurses, so deep nesting is refused
  // before it is parsed.
  if (const std::size_t depth = ml::JsonNestingDepth(text); depth > kMaxJsonNesting) {
    // A depth of exactly kMaxJsonNesting still passes; 33 is the first refused.
    error = fmt::format("JSON nested {} levels deep; a save record needs 2", depth);
    return false;
  }
  // Works as a stack with one set per open object, so the same key in a nested or neighbouring
  // object does not count as a repeat.
  std::vector<std::set<std::string>> keys;  // the keys of each object being read
  std::string twice;
  const auto seen = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      keys.emplace_back();
    } else if (event == Event::object_end) {
      if (!keys.empty()) keys.pop_back();
    } else if (event == Event::key && !keys.empty() && twice.empty()) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!keys.back().insert(key).second) twice = key;
    }
    // Returning false would make the parser drop the value.
    return true;
  };
  nlohmann::json json = nlohmann::json::parse(text, seen, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!twice.empty()) {
    error = fmt::format("{} is given twice", twice);
    return false;
  }
  out = std::move(json);
  return true;
}

nlohmann::ordered_json ToJson(const SaveData& data) {
  nlohmann::ordered_json json;
  for (const SaveMember& m : persistence::SaveMembers()) {
    switch (m.kind) {
      case SaveMember::Int:
        json[m.name] = data.*m.integer;
        break;
      case SaveMember::Float:
        // Float goes straight to savedFloat, here and in FromJson, so a second float in the table
        // would need both places changed.
        json[m.name] = FloatJson(data.savedFloat);
        break;
      case SaveMember::List:
        json[m.name] = data.*m.list;
        break;
    }
  }
  return json;
}

bool FromJson(const nlohmann::json& json, SaveData& out, std::string& error) {
  if (!json.is_object()) {
    error = "the record must be a JSON object";
    return false;
  }
  // Filled locally and moved to `out` only at the end: with [1, 2.5] the 1 is already stored when
  // 2.5 fails, and it is discarded with this copy.
  SaveData data;
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    const auto wrong = [&](const char* want) {
      error = fmt::format("{} must be {}, not {}", key, want, value.dump());
      return false;
    };
    const auto& members = persistence::SaveMembers();
    const auto m = std::find_if(members.begin(), members.end(),
                                [&](const SaveMember& member) { return key == member.name; });
    if (m == members.end()) {
      error = fmt::format("{} is not a member of the save record", key);
      return false;
    }
    switch (m->kind) {
      case SaveMember::Int:
        if (!Int32Of(value, data.*m->integer)) return wrong("a 32-bit integer");
        break;
      case SaveMember::Float:
        if (!FloatOf(value, data.savedFloat))
          return wrong("a number or \"NaN\", \"Infinity\", \"-Infinity\"");
        break;
      case SaveMember::List:
        if (!value.is_array()) return wrong("an array of 32-bit integers");
        for (const auto& item : value) {
          std::int32_t v = 0;
          if (!Int32Of(item, v)) return wrong("an array of 32-bit integers");
          (data.*m->list).push_back(v);
        }
        break;
    }
  }
  out = std::move(data);
  return true;
}

}  // namespace savetool
