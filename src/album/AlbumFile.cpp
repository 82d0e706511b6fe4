/*
 * Turns an album record into JSON text and back, and moves that text to and from disk. Write
 * encodes the record, checks its size and hands it to the atomic writer; Read loads bounded text
 * and passes it to Decode. Encoding clamps values to the same limits that decoding enforces.
 * Decoding refuses a file whose outer shape is wrong, but inside a good one it skips only the bad
 * drawings and gathers a line about each.
 */
#include "album/AlbumFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/AtomicFile.h"
#include "rules/LevelNumbers.h"

namespace album {
namespace {

using Json = nlohmann::json;

// Decode treats any other number as a foreign file, so changing this makes albums already written
// unreadable.
constexpr int kFormat = 1;
// Thousandths of a world unit, milliseconds.
constexpr float kUnitsPerWorld = 1000.0f;
constexpr float kMsPerSecond = 1000.0f;
// Shared by EncodeDrawing, which clamps to it, and DecodeDrawing, which refuses beyond it, so a
// written coordinate is in range when read.
constexpr std::int64_t kMaxStored = static_cast<std::int64_t>(kMaxCoordinate * kUnitsPerWorld);
constexpr std::int64_t kMaxStoredGap = static_cast<std::int64_t>(kMaxGap * kMsPerSecond);

// Clamps before scaling, so a channel always fits two hex digits: 0.5 gives 127.5, which rounds to
// 128, and 1.2 gives 255.
int Channel(float c) {
  return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Zero padding keeps the text at the seven characters ParseInk demands. Alpha is not stored.
std::string InkText(ml::Color c) {
  return fmt::format("#{:02X}{:02X}{:02X}", Channel(c.r), Channel(c.g), Channel(c.b));
}

std::optional<ml::Color> ParseInk(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  // Six hex digits of either case; an unsigned reading takes no sign and no "0x".
  std::uint32_t rgb = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data() + 1, end, rgb, 16);
  // Parsing stops at the first character that is not a hex digit, so "#12G456" leaves stop short
  // of end and is refused.
  if (ec != std::errc() || stop != end) return std::nullopt;
  return ml::Color::Hex(rgb);
}

std::string DateText(const ml::LocalDateTime& t) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

// Gaps are differences between rounded total times, so rounding errors do not add up. Points at 0,
// 0.0166 and 0.0332 seconds round to 0, 17 and 33 ms and are stored with gaps 0, 17 and 16.
Json EncodeDrawing(const Drawing& d) {
  Json points = Json::array();
  std::int64_t lastMs = 0;
  // Points past kMaxPoints are dropped, since DecodeDrawing would refuse the whole drawing for
  // them.
  for (std::size_t i = 0; i < d.points.size() && i < kMaxPoints; ++i) {
    const StrokePoint& p = d.points[i];
    const auto stored = [](float v) {
      return std::clamp<std::int64_t>(std::llround(v * kUnitsPerWorld), -kMaxStored, kMaxStored);
    };
    const std::int64_t ms = std::llround(p.time * kMsPerSecond);
    points.push_back(stored(p.at.x));
    points.push_back(stored(p.at.y));
    // A pause longer than the limit is stored as the limit; the excess is not carried into later
    // gaps.
    points.push_back(i == 0 ? 0 : std::clamp<std::int64_t>(ms - lastMs, 0, kMaxStoredGap));
    // Never moves back. With times of 500, 517, 510 and 530 ms the gaps are 0, 17, 0 and 13, so
    // they still add up to the 30 ms that passed.
    lastMs = i == 0 ? ms : std::max(lastMs, ms);
  }
  return {{"ink", InkText(d.ink)}, {"drawn", DateText(d.drawnAt)}, {"points", std::move(points)}};
}

// A drawing from the file, or nothing with `why` set.
std::optional<Drawing> DecodeDrawing(const Json& j, std::string& why) {
  if (!j.is_object()) {
    why = "it is not a drawing";
    return std::nullopt;
  }
  Drawing d;
  const auto ink = j.find("ink");
  const std::optional<ml::Color> colour =
      ink != j.end() && ink->is_string() ? ParseInk(ink->get<std::string>()) : std::nullopt;
  if (!colour) {
    why = "its ink is not a colour like #3B2A4A";
    return std::nullopt;
  }
  d.ink = *colour;
  const auto drawn = j.find("drawn");
  const std::optional<ml::LocalDateTime> date =
      drawn != j.end() && drawn->is_string() ? ml::ParseLocalDateTime(drawn->get<std::string>())
                                             : std::nullopt;
  if (!date) {
    why = "its date is not like 2026-05-03T14:05";
    return std::nullopt;
  }
  d.drawnAt = *date;
  const auto points = j.find("points");
  // An empty list passes this test and is refused by the count below.
  if (points == j.end() || !points->is_array() || points->size() % 3 != 0) {
    why = "its points are not a list of x, y and milliseconds";
    return std::nullopt;
  }
  const std::size_t count = points->size() / 3;
  if (count < 2 || count > kMaxPoints) {
    why = fmt::format("it has {} points, not 2 to {}", count, kMaxPoints);
    return std::nullopt;
  }
  float clock = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const Json& x = (*points)[3 * i];
    const Json& y = (*points)[3 * i + 1];
    const Json& ms = (*points)[3 * i + 2];
    // A number written with a fraction, even 1.0, is parsed as floating point and refused here.
    if (!x.is_number_integer() || !y.is_number_integer() || !ms.is_number_integer()) {
      why = fmt::format("point {} is not three whole numbers", i + 1);
      return std::nullopt;
    }
    const std::int64_t px = x.get<std::int64_t>(), py = y.get<std::int64_t>(),
                       gap = ms.get<std::int64_t>();
    if (px < -kMaxStored || px > kMaxStored || py < -kMaxStored || py > kMaxStored) {
      why = fmt::format("point {} lies outside the picture's bounds", i + 1);
      return std::nullopt;
    }
    if (gap < 0 || gap > kMaxStoredGap) {
      why = fmt::format("point {} comes {} ms after the one before, not 0 to {}", i + 1, gap,
                        kMaxStoredGap);
      return std::nullopt;
    }
    // Adds the gaps back into times since the start: gaps of 0, 17 and 16 ms give about 0, 0.017
    // and 0.033 seconds.
    clock += static_cast<float>(gap) / kMsPerSecond;
    d.points.push_back(
        {{static_cast<float>(px) / kUnitsPerWorld, static_cast<float>(py) / kUnitsPerWorld},
         i == 0 ? 0.0f : clock});
  }
  return d;
}

}  // namespace

std::filesystem::path AlbumFile::In(const std::string& folder) {
  return std::filesystem::path(folder) / std::string(kFileName);
}

std::string AlbumFile::Encode(const AlbumRecord& record) {
  Json levels = Json::array();
  // Sorts pointers, so the caller's record stays as it is and no drawing is copied.
  std::vector<const AlbumEntry*> sorted;
  for (const AlbumEntry& e : record.entries) sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AlbumEntry* a, const AlbumEntry* b) { return a->level < b->level; });
  for (const AlbumEntry* e : sorted) {
    Json entry = {{"level", e->level}, {"kept", EncodeDrawing(e->kept)}};
    if (e->newer) entry["newer"] = EncodeDrawing(*e->newer);
    levels.push_back(std::move(entry));
  }
  Json root = {{"drawings", kFormat}, {"levels", std::move(levels)}};
  // The cut counts bytes and can split a multi-byte character. The replacing error handler below
  // matters for that too, as dump throws on invalid UTF-8 by default.
  if (!record.notice.empty()) root["notice"] = record.notice.substr(0, kMaxNotice);
  // Invalid UTF-8 in a notice is replaced rather than refused.
  return root.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

AlbumFile::Decoded AlbumFile::Decode(std::string_view text) {
  Decoded out;
  // With exceptions off, broken JSON comes back as a discarded value, which the next test catches.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    // Read turns this flag into Unreadable, which makes the album choose its "starts again"
    // notice.
    out.foreign = true;
    out.problems.push_back("it is not an album (not a JSON object)");
    return out;
  }
  const auto format = root.find("drawings");
  if (format == root.end() || !format->is_number_integer()) {
    out.foreign = true;
    out.problems.push_back("it is not an album (no \"drawings\" format number)");
    return out;
  }
  if (format->get<std::int64_t>() != kFormat) {
    out.foreign = true;
    out.problems.push_back(
        fmt::format("its format {} is not the one this game reads ({})", format->dump(), kFormat));
    return out;
  }
  const auto levels = root.find("levels");
  if (levels == root.end() || !levels->is_array()) {
    out.foreign = true;
    out.problems.push_back("it has no list of levels");
    return out;
  }
  std::set<int> seen;
  std::size_t index = 0;
  for (const Json& e : *levels) {
    ++index;
    const auto level = e.is_object() ? e.find("level") : e.end();
    if (!e.is_object() || level == e.end() || !level->is_number_integer()) {
      out.problems.push_back(fmt::format("entry {}: it names no level", index));
      continue;
    }
    const std::int64_t n = level->get<std::int64_t>();
    if (!rules::IsLevel(n)) {
      out.problems.push_back(fmt::format("entry {}: there is no level {}", index, n));
      continue;
    }
    // The insert fails for a number already seen, so the second of two entries for level 7 is
    // reported and skipped, and the record holds each level at most once.
    if (!seen.insert(static_cast<int>(n)).second) {
      out.problems.push_back(fmt::format("level {}: it is in the album twice", n));
      continue;
    }
    std::string why;
    const auto kept = e.find("kept");
    // The comma expression sets the reason and yields nothing, so a missing drawing is reported
    // the same way as a bad one.
    std::optional<Drawing> drawing =
        kept != e.end() ? DecodeDrawing(*kept, why) : (why = "it has no drawing", std::nullopt);
    if (!drawing) {
      out.problems.push_back(fmt::format("level {}: {}", n, why));
      continue;
    }
    AlbumEntry entry{static_cast<int>(n), std::move(*drawing), std::nullopt};
    if (const auto newer = e.find("newer"); newer != e.end()) {
      entry.newer = DecodeDrawing(*newer, why);
      // A bad newer drawing costs only itself: the entry is still added with its kept drawing.
      if (!entry.newer) out.problems.push_back(fmt::format("level {}'s newer drawing: {}", n, why));
    }
    out.record.entries.push_back(std::move(entry));
  }
  // The file's entries may stand in any order, while the record keeps them by level.
  std::sort(out.record.entries.begin(), out.record.entries.end(),
            [](const AlbumEntry& a, const AlbumEntry& b) { return a.level < b.level; });
  // A notice that is not a string is ignored without being reported as a problem.
  if (const auto notice = root.find("notice"); notice != root.end() && notice->is_string())
    out.record.notice = notice->get<std::string>().substr(0, kMaxNotice);
  return out;
}

AlbumFile::ReadResult AlbumFile::Read(const std::filesystem::path& path) {
  ReadResult result;
  std::error_code ec;
  // Only a path that does not exist counts as Missing. The link itself is examined, not its
  // target, so a dangling link goes on to the reader, as does a path whose status cannot be found.
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
    return result;
  std::string text, error;
  if (!ml::ReadWholeFile(path, text, error, kMaxBytes)) {
    result.status = ReadStatus::Unreadable;
    result.problems.push_back(error);
    return result;
  }
  Decoded decoded = Decode(text);
  // Loaded may still come with problems, so callers must look at both.
  result.status = decoded.foreign ? ReadStatus::Unreadable : ReadStatus::Loaded;
  result.record = std::move(decoded.record);
  result.problems = std::move(decoded.problems);
  return result;
}

bool AlbumFile::Write(const std::filesystem::path& path, const AlbumRecord& record,
                      std::string& error) {
  // The whole text is built before the disk is touched, so a refusal for size leaves the old file
  // in place.
  const std::string text = Encode(record);
  // A file the reader would refuse is never written: it would be lost at the next start.
  if (text.size() > kMaxBytes) {
    error = fmt::format("the album takes {} bytes, more than the {} its file may have", text.size(),
                        kMaxBytes);
    return false;
  }
  return ml::WriteFileAtomically(path, std::string_view(text), error);
}

}  // namespace album
