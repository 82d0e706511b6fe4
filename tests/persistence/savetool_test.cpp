// savetool from the command line: dump, write and check, their exit statuses and messages.

#include "RunCommand.h"
#include "SaveFixtures.h"
#include "persistence/SaveFile.h"
#include "platform/DataLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using persistence::SaveFile;
using ::testing::HasSubstr;

// A macro supplies the program to start. It stands first in each argument list, and Run gives back
// the exit status and the two output streams that the tests compare.
const std::string kTool = ML_SAVETOOL;

TEST(Savetool, DumpsEveryMemberInTheFileOrder) {
  const auto ran = savetest::Run({kTool, "dump", savetest::Fixture("midgame.dat").string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  // ordered_json keeps the keys in the order they were read. The plain json type sorts them by
  // name, which would hide the order that dump printed.
  const auto json = nlohmann::ordered_json::parse(ran.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"savedInt", "savedFloat", "savedList", "wallSavedList",
                                            "floorSavedList", "sofarSavedList", "carpetSavedList",
                                            "windowSavedList", "wallChoosedSaved",
                                            "floorChoosedSaved", "windowChoosedSaved",
                                            "sofarChoosedSaved", "carpetChoosedSaved"}));
  EXPECT_EQ(json["savedInt"], 135);
  EXPECT_EQ(json["windowSavedList"], nlohmann::json::array({0, 3}));

  const auto nan = savetest::Run({kTool, "dump", savetest::Fixture("nan-float.dat").string()});
  // JSON has no literal for NaN, so it travels as a string, and write takes the same string back
  // in the next test.
  EXPECT_EQ(nlohmann::json::parse(nan.out)["savedFloat"], "NaN");
}

TEST(Savetool, WritesAFileFromJsonWithMissingMembersZero) {
  savetest::TempDir dir;
  const auto file = (dir / "MyGameSaveData.dat").string();
  // The "-" makes write read the JSON from standard input, which is the second argument of Run.
  const auto ran = savetest::Run(
      {kTool, "write", "-", file},
      R"({"savedInt": 7, "savedFloat": "NaN", "sofarSavedList": [2, 2], "windowSavedList": [5]})");
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto read = SaveFile::Read(file);
  ASSERT_EQ(read.status, SaveFile::ReadStatus::Loaded) << read.reason;
  EXPECT_EQ(read.data.savedInt, 7);
  // NaN is unequal even to itself, so an equality check would fail here on a correct value.
  EXPECT_TRUE(std::isnan(read.data.savedFloat));
  EXPECT_EQ(read.data.sofarSavedList, (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(read.data.windowSavedList, (std::vector<std::int32_t>{5}));
  EXPECT_TRUE(read.data.savedList.empty());
  EXPECT_EQ(read.data.carpetChoosedSaved, 0);

  // What dump prints, write takes back unchanged.
  const auto dumped = savetest::Run({kTool, "dump", file});
  const auto file2 = (dir / "again.dat").string();
  ASSERT_EQ(savetest::Run({kTool, "write", "-", file2}, dumped.out).status, 0);
  // Bytes are compared because savedFloat is NaN in both files and could not be compared as a
  // number.
  EXPECT_EQ(savetest::ReadBytes(file2), savetest::ReadBytes(file));
}

TEST(Savetool, RefusesJsonThatIsNotASaveRecordAndLeavesTheFile) {
  savetest::TempDir dir;
  const auto file = (dir / "MyGameSaveData.dat").string();
  ASSERT_TRUE(SaveFile::Write(file, savetest::MidGame()).ok);
  // The numbers sit just past what fits: 2147483648 is one more than the largest 32-bit integer,
  // and 1e39 is above the largest float, about 3.4e38, though a double could hold it.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"coins": 5})", "coins is not a member"},
      {R"({"savedInt": "5"})", "savedInt must be a 32-bit integer"},
      {R"({"savedInt": 2147483648})", "savedInt must be a 32-bit integer"},
      {R"({"savedInt": 1.5})", "savedInt must be a 32-bit integer"},
      {R"({"savedList": [1, "2"]})", "savedList must be an array"},
      {R"({"savedList": null})", "savedList must be an array"},
      {R"({"savedFloat": 1e39})", "savedFloat must be a number"},
      {R"([1, 2])", "must be a JSON object"},
      {R"({"savedInt": )", "not valid JSON"},
      // A key twice: which one would win is the JSON reader's choice, not the player's.
      {R"({"savedInt": 5, "savedInt": 999999})", "savedInt is given twice"},
      {R"({"savedList": [1], "wallSavedList": [], "savedList": [2]})", "savedList is given twice"},
  };
  // All cases aim at the same good save, so the one comparison after the loop shows whether a
  // refused write touched it.
  for (const auto& [json, reason] : cases) {
    const auto ran = savetest::Run({kTool, "write", "-", file}, json);
    EXPECT_EQ(ran.status, 1) << json;
    EXPECT_THAT(ran.err, HasSubstr(reason)) << json;
  }
  EXPECT_EQ(SaveFile::Read(file).data, savetest::MidGame());
}

TEST(Savetool, RefusesToWriteASaveTheRunningGameHolds) {
  savetest::TempDir dir;
  const auto file = (dir / "MyGameSaveData.dat").string();
  ASSERT_TRUE(SaveFile::Write(file, savetest::MidGame()).ok);
  std::string error;
  // The lock is taken on the folder, not on the file, and this test process holds it while the
  // tool runs as another process.
  ASSERT_EQ(ml::DataLock::Acquire(dir.path(), error),
            ml::DataLock::State::Held);  // the game, running
  const auto ran = savetest::Run({kTool, "write", "-", file}, R"({"savedInt": 5})");
  // Acquire returns a state and no owner object, so the lock is given back by hand while the
  // folder still exists.
  ml::DataLock::Release();
  EXPECT_EQ(ran.status, 1);
  EXPECT_THAT(ran.err, HasSubstr("the game is running on"));
  EXPECT_EQ(SaveFile::Read(file).data.savedInt, 135);
}

TEST(Savetool, EveryValueDumpPrintsWritesBackTheSame) {
  savetest::TempDir dir;
  const auto file = (dir / "MyGameSaveData.dat").string();
  // These are the values that text handles worst. The largest float, if rounded up when printed,
  // would be refused as out of range; 0.1f has no exact binary form; -0.0f can lose its sign; and
  // infinity has no JSON number.
  for (const float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                        0.1f, -0.0f, std::numeric_limits<float>::infinity()}) {
    persistence::SaveData record = savetest::MidGame();
    record.savedFloat = f;
    record.savedInt = INT32_MIN;
    ASSERT_TRUE(SaveFile::Write(file, record).ok);
    const auto dumped = savetest::Run({kTool, "dump", file});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const auto written = savetest::Run({kTool, "write", "-", file}, dumped.out);
    ASSERT_EQ(written.status, 0) << f << ": " << written.err;
    const auto back = SaveFile::Read(file);
    ASSERT_EQ(back.status, SaveFile::ReadStatus::Loaded);
    // The bits are compared because == calls -0.0f and 0.0f equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back.data.savedFloat, &f, sizeof f), 0) << f;
    EXPECT_EQ(back.data.savedInt, INT32_MIN);
  }
}

TEST(Savetool, RefusesRecordsTheGameCouldNotReadAndJsonNestedTooDeep) {
  savetest::TempDir dir;
  const auto file = (dir / "MyGameSaveData.dat").string();
  ASSERT_TRUE(SaveFile::Write(file, savetest::MidGame()).ok);
  std::string huge = R"({"savedList": [)";
  // A million numbers are fewer than 1048576, so it is their size that passes the limit: at four
  // bytes each they come to 4,000,000. The first one goes in without a comma to keep the JSON
  // valid.
  for (int i = 0; i < 1'000'000; ++i) huge += (i ? ",7" : "7");
  huge += "]}";
  const auto tooBig = savetest::Run({kTool, "write", "-", file}, huge);
  EXPECT_EQ(tooBig.status, 1);
  EXPECT_THAT(tooBig.err, HasSubstr("more than the 1048576 a save file may have"));
  // The brackets balance, so the text is valid JSON. Its root is an array, which would otherwise
  // be refused as not being an object, so the message expected below also shows that depth is
  // checked first.
  const auto deep = savetest::Run({kTool, "write", "-", file},
                                  std::string(200000, '[') + std::string(200000, ']'));
  EXPECT_EQ(deep.status, 1);
  EXPECT_THAT(deep.err, HasSubstr("nested 200000 levels deep"));
  EXPECT_EQ(SaveFile::Read(file).data.savedInt, 135);
}

TEST(Savetool, ChecksFilesAndReportsUsageErrors) {
  savetest::TempDir dir;
  const auto cut = dir / "cut.dat";
  const auto whole = savetest::ReadBytes(savetest::Fixture("midgame.dat"));
  // The fixture must hold at least 100 bytes, or the end iterator would lie outside the vector.
  savetest::WriteBytes(cut, std::vector<std::byte>(whole.begin(), whole.begin() + 100));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;
  };
  const std::string good = savetest::Fixture("extremes.dat").string();
  // Status 1 means that the command was understood but the file could not be used. Status 2 means
  // that the command line itself was wrong: no command, an unknown one, or too few paths, as in
  // write with a single file.
  const Case cases[] = {
      {{kTool, "check", good}, 0, "a readable save record"},
      {{kTool, "check", cut.string()}, 1, "not a readable save"},
      {{kTool, "check", savetest::Fixture("foreign-root.dat").string()}, 1, "not a SaveData"},
      {{kTool, "check", (dir / "none.dat").string()}, 1, "no such file"},
      {{kTool, "dump", cut.string()}, 1, "not a readable save"},
      {{kTool}, 2, "usage"},
      {{kTool, "check"}, 2, "usage"},
      {{kTool, "inspect", good}, 2, "usage"},
      {{kTool, "write", good}, 2, "usage"},
  };
  for (const Case& c : cases) {
    const auto ran = savetest::Run(c.args);
    EXPECT_EQ(ran.status, c.status) << c.args.back();
    // A case does not say which stream carries its text, so both are searched as one.
    EXPECT_THAT(ran.out + ran.err, HasSubstr(c.said));
  }
}

}  // namespace
