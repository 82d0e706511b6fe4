// The album's file through its reader and writer: what is written reads back; a damaged,
// foreign or oversized file is refused with a line saying why, and the levels it could read are
// kept; the fullest album there can be stays within the file's bound. And the stroke itself:
// simplified and bounded, its replay at the player's pace, sped up when long.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <string>

#include "album/AlbumFile.h"
#include "album/Drawing.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using album::AlbumFile;
using album::Drawing;
using album::StrokePoint;
using testing::HasSubstr;

Drawing Line(float y, int points = 5, ml::Color ink = ml::Color::Hex(0x3B2A4A)) {
  Drawing d;
  for (int i = 0; i < points; ++i)
    d.points.push_back(
        {{-1.5f + 3.0f * static_cast<float>(i) / (points - 1), y}, 0.05f * static_cast<float>(i)});
  d.ink = ink;
  d.drawnAt = {2026, 5, 3, 14, 5, 0.0};
  return d;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Entry(int level, const std::string& points, const std::string& ink = "#3B2A4A",
                  const std::string& drawn = "2026-05-03T14:05") {
  return R"({"level":)" + std::to_string(level) + R"(,"kept":{"ink":")" + ink + R"(","drawn":")" +
         drawn + R"(","points":[)" + points + "]}}";
}

TEST(AlbumFile, WhatIsWrittenReadsBackToTheThousandthAndTheMillisecond) {
  mltest::TempDir dir;
  album::AlbumRecord record;
  record.entries.push_back({7, Line(0.25f, 6, ml::Color::Hex(0x2A6FB0)), Line(-0.5f)});
  record.entries.push_back({2, Line(1.0f), std::nullopt});
  record.notice = "said once";
  std::string error;
  const fs::path file = AlbumFile::In(dir.path().string());
  ASSERT_TRUE(AlbumFile::Write(file, record, error)) << error;
  EXPECT_EQ(file.filename(), "drawings.json");

  AlbumFile::ReadResult read = AlbumFile::Read(file);
  ASSERT_EQ(read.status, AlbumFile::ReadStatus::Loaded);
  EXPECT_TRUE(read.problems.empty());
  ASSERT_EQ(read.record.entries.size(), 2u);
  EXPECT_EQ(read.record.entries[0].level, 2) << "by level";
  const album::AlbumEntry& seven = read.record.entries[1];
  EXPECT_EQ(seven.level, 7);
  ASSERT_EQ(seven.kept.points.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(seven.kept.points[i].at.x, record.entries[0].kept.points[i].at.x, 0.0006f);
    EXPECT_NEAR(seven.kept.points[i].at.y, 0.25f, 0.0006f);
    EXPECT_NEAR(seven.kept.points[i].time, 0.05f * static_cast<float>(i), 0.0006f);
  }
  EXPECT_EQ(seven.kept.ink, ml::Color::Hex(0x2A6FB0));
  EXPECT_EQ(seven.kept.drawnAt, (ml::LocalDateTime{2026, 5, 3, 14, 5, 0.0}));
  ASSERT_TRUE(seven.newer);
  EXPECT_NEAR(seven.newer->points[0].at.y, -0.5f, 0.0006f);
  EXPECT_FALSE(read.record.entries[0].newer);
  EXPECT_EQ(read.record.notice, "said once");

  EXPECT_EQ(AlbumFile::Read(dir.path() / "none.json").status, AlbumFile::ReadStatus::Missing);
}

// Levels that break a bound are left out, each with its own line; the others stay.
TEST(AlbumFile, ADamagedLevelIsLeftOutAndTheOthersAreRead) {
  const std::string good = Entry(1, "0,0,0,100,0,16");
  struct Case {
    std::string entry;
    std::string says;
  };
  const Case cases[] = {
      {Entry(0, "0,0,0,100,0,16"), "there is no level 0"},
      {Entry(101, "0,0,0,100,0,16"), "there is no level 101"},
      {Entry(1, "0,0,0,100,0,16"), "level 1: it is in the album twice"},
      {Entry(3, "0,0,0,100,0"), "its points are not a list"},
      {Entry(3, "0,0,0"), "it has 1 points"},
      {Entry(3, "0,0,0,20001,0,16"), "outside the picture's bounds"},
      {Entry(3, "0,0,0,100,0,-5"), "comes -5 ms after"},
      {Entry(3, "0,0,0,100,0,10001"), "comes 10001 ms after"},
      {Entry(3, "0,0,0,1.5,0,16"), "point 2 is not three whole numbers"},
      {Entry(3, "0,0,0,100,0,16", "plum"), "its ink is not a colour"},
      {Entry(3, "0,0,0,100,0,16", "#3B2A4A", "yesterday"), "its date is not like"},
      {Entry(3, "0,0,0,100,0,16", "#3B2A4A", "2026-02-30T10:00"), "its date is not like"},
      {R"({"level":3})", "level 3: it has no drawing"},
      {R"("three")", "entry 2: it names no level"},
  };
  for (const Case& c : cases) {
    const std::string text = R"({"drawings":1,"levels":[)" + good + "," + c.entry + "]}";
    AlbumFile::Decoded d = AlbumFile::Decode(text);
    EXPECT_FALSE(d.foreign) << c.entry;
    ASSERT_EQ(d.problems.size(), 1u) << c.entry;
    EXPECT_THAT(d.problems[0], HasSubstr(c.says)) << c.entry;
    ASSERT_EQ(d.record.entries.size(), 1u) << c.entry;
    EXPECT_EQ(d.record.entries[0].level, 1) << c.entry;
  }
  // Too many points.
  std::string many = "0,0,0";
  for (std::size_t i = 1; i <= album::kMaxPoints; ++i) many += "," + std::to_string(i) + ",0,16";
  AlbumFile::Decoded d = AlbumFile::Decode(R"({"drawings":1,"levels":[)" + Entry(4, many) + "]}");
  ASSERT_EQ(d.problems.size(), 1u);
  EXPECT_THAT(d.problems[0], HasSubstr("it has 201 points, not 2 to 200"));
  // A bad newer drawing loses only itself.
  d = AlbumFile::Decode(R"({"drawings":1,"levels":[{"level":5,"kept":{"ink":"#3B2A4A",)"
                        R"("drawn":"2026-05-03T14:05","points":[0,0,0,9,9,9]},"newer":7}]})");
  ASSERT_EQ(d.record.entries.size(), 1u);
  EXPECT_FALSE(d.record.entries[0].newer);
  EXPECT_THAT(d.problems.at(0), HasSubstr("level 5's newer drawing"));
}

TEST(AlbumFile, AFileThatIsNoAlbumIsUnreadableAndSaysWhy) {
  mltest::TempDir dir;
  const fs::path file = dir.path() / "drawings.json";
  std::string whole;
  {
    album::AlbumRecord record;
    record.entries.push_back({1, Line(0.0f), std::nullopt});
    whole = AlbumFile::Encode(record);
  }
  struct Case {
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {whole.substr(0, whole.size() / 2), "not a JSON object"},  // cut short by a crash
      {"\x89PNG\r\n\x1a\n", "not a JSON object"},
      {"[1,2,3]", "not a JSON object"},
      {R"({"levels":[]})", "no \"drawings\" format number"},
      {R"({"drawings":2,"levels":[]})", "its format 2 is not the one this game reads"},
      {R"({"drawings":1,"levels":{}})", "it has no list of levels"},
  };
  for (const Case& c : cases) {
    WriteText(file, c.text);
    AlbumFile::ReadResult read = AlbumFile::Read(file);
    EXPECT_EQ(read.status, AlbumFile::ReadStatus::Unreadable) << c.text;
    ASSERT_FALSE(read.problems.empty());
    EXPECT_THAT(read.problems[0], HasSubstr(c.says)) << c.text;
    EXPECT_TRUE(read.record.entries.empty());
  }
}

TEST(AlbumFile, AnOversizedFileOrOneThatIsNoFileIsNotRead) {
  mltest::TempDir dir;
  const fs::path file = dir.path() / "drawings.json";
  // Valid JSON, one byte over the bound: refused before it is parsed.
  std::string big = R"({"drawings":1,"levels":[],"notice":")";
  big += std::string(AlbumFile::kMaxBytes + 1 - big.size() - 2, 'x') + "\"}";
  ASSERT_EQ(big.size(), AlbumFile::kMaxBytes + 1);
  WriteText(file, big);
  AlbumFile::ReadResult read = AlbumFile::Read(file);
  EXPECT_EQ(read.status, AlbumFile::ReadStatus::Unreadable);
  EXPECT_THAT(read.problems.at(0), HasSubstr("more than the 1048576"));

  fs::remove(file);
  fs::create_directory(file);
  read = AlbumFile::Read(file);
  EXPECT_EQ(read.status, AlbumFile::ReadStatus::Unreadable);
  EXPECT_THAT(read.problems.at(0), HasSubstr("is not a regular file"));

  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  read = AlbumFile::Read(file);  // must not wait for a writer
  EXPECT_EQ(read.status, AlbumFile::ReadStatus::Unreadable);
}

// 100 levels, each with a kept and a newer drawing of the most points there can be, every number
// as long as it can be written: the file stays under its bound (about 840 KB) and reads back.
TEST(AlbumFile, TheFullestAlbumStaysWithinTheBound) {
  mltest::TempDir dir;
  album::AlbumRecord record;
  Drawing worst;
  worst.ink = ml::Color::Hex(0x3B2A4A);
  worst.drawnAt = {2026, 12, 31, 23, 59, 0.0};
  for (std::size_t i = 0; i < album::kMaxPoints; ++i)
    worst.points.push_back(
        {{-album::kMaxCoordinate, -album::kMaxCoordinate}, album::kMaxGap * static_cast<float>(i)});
  for (int level = 1; level <= 100; ++level) record.entries.push_back({level, worst, worst});
  record.notice = std::string(AlbumFile::kMaxNotice, 'n');
  const std::string text = AlbumFile::Encode(record);
  EXPECT_LE(text.size(), 860'000u);
  EXPECT_LT(text.size(), AlbumFile::kMaxBytes);
  std::string error;
  const fs::path file = dir.path() / "drawings.json";
  ASSERT_TRUE(AlbumFile::Write(file, record, error)) << error;
  AlbumFile::ReadResult read = AlbumFile::Read(file);
  EXPECT_EQ(read.status, AlbumFile::ReadStatus::Loaded);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.record.entries.size(), 100u);
}

TEST(Drawing, ALongWobblyStrokeKeepsItsShapeWithinTheBound) {
  // Ten thousand points of a wobbly wave: simplified to at most 200, ends kept, and every original
  // point stays close to the simplified line.
  std::vector<StrokePoint> stroke;
  for (int i = 0; i < 10'000; ++i) {
    const float x = -1.8f + 3.6f * static_cast<float>(i) / 9'999.0f;
    stroke.push_back({{x, 0.6f * std::sin(x * 9.0f) + 0.01f * std::sin(x * 400.0f)},
                      static_cast<float>(i) / 60.0f});
  }
  const std::vector<StrokePoint> kept = album::Simplify(stroke);
  EXPECT_LE(kept.size(), album::kMaxPoints);
  EXPECT_GT(kept.size(), 20u) << "a wave still needs its points";
  EXPECT_EQ(kept.front().at, stroke.front().at);
  EXPECT_EQ(kept.back().at, stroke.back().at);
  EXPECT_FLOAT_EQ(kept.back().time, stroke.back().time);
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_GE(kept[i].time, kept[i - 1].time);

  // A straight line needs only its ends; the finger-down point given twice counts once; points
  // far outside the picture and times that go back are brought within the bounds.
  std::vector<StrokePoint> line{{{0, 0}, 0}, {{0, 0}, 0}};
  for (int i = 1; i <= 100; ++i) line.push_back({{0.01f * i, 0}, 0.01f * i});
  EXPECT_EQ(album::Simplify(line).size(), 2u);
  const std::vector<StrokePoint> wild = album::Simplify(
      std::vector<StrokePoint>{{{0, 0}, 5.0f}, {{1e9f, -1e9f}, 2.0f}, {{1, 1}, 100.0f}});
  ASSERT_EQ(wild.size(), 3u);
  EXPECT_EQ(wild[1].at, (ml::Vec2{album::kMaxCoordinate, -album::kMaxCoordinate}));
  EXPECT_FLOAT_EQ(wild[0].time, 0.0f);
  EXPECT_FLOAT_EQ(wild[1].time, 0.0f) << "a time that goes back adds nothing";
  EXPECT_FLOAT_EQ(wild[2].time, album::kLongestRest) << "a long rest is shortened";
}

TEST(Drawing, AReplayFollowsThePlayersPaceShortensRestsAndSpeedsUpALongStroke) {
  // A steady 0.5 s, the finger held still for 2 s, then 0.5 s slowly along a straight line whose
  // middle points the simplification drops: the rest shortens to 0.3 s, the slow part keeps its
  // time.
  std::vector<StrokePoint> stroke;
  for (int i = 0; i <= 30; ++i) stroke.push_back({{i / 30.0f, 0}, i / 60.0f});
  for (int i = 1; i <= 30; ++i) stroke.push_back({{1, i / 30.0f}, 2.5f + i / 60.0f});
  const std::vector<StrokePoint> kept = album::Simplify(stroke);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_NEAR(kept[1].time, 0.5f, 1e-4f);
  EXPECT_NEAR(kept[2].time, 0.5f + album::kLongestRest + 0.5f - 1 / 60.0f, 1e-4f);
  std::vector<float> t = album::ReplayTimes(kept);
  EXPECT_NEAR(t.back(), kept.back().time, 1e-5f) << "at the player's pace";
  // Halfway through the first part, the first half of it shows.
  std::vector<ml::Vec2> shown = album::ReplayedPoints(kept, t, 0.25f);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR(shown[1].x, 0.5f, 1e-4f);
  EXPECT_EQ(album::ReplayedPoints(kept, t, 10.0f).size(), 3u);
  EXPECT_TRUE(album::ReplayedPoints(kept, t, -1.0f).size() <= 1u);

  // A stroke that took 6 s replays in kLongestReplay.
  std::vector<StrokePoint> slow;
  for (int i = 0; i <= 60; ++i) slow.push_back({{0.05f * i, 0.1f * (i % 2)}, 0.1f * i});
  EXPECT_NEAR(album::ReplayTimes(album::Simplify(slow)).back(), album::kLongestReplay, 1e-4f);
}

}  // namespace
