// Both directions through .NET's BinaryFormatter (under Mono, through tools/nrbf-peer): it
// reads every file we write as the same record, and what it writes we read back, byte for byte
// what we would have written. Skipped when Mono or the built peer is not there.

#include "RunCommand.h"
#include "SaveFixtures.h"
#include "SaveJson.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using persistence::SaveData;
using persistence::SaveFile;

// Holds what the tests below share: the sample records, the comparison and a scratch folder made
// anew for each test.
class PeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(ML_NRBF_PEER_EXE).empty() || std::string(ML_MONO_EXE).empty() ||
        !std::filesystem::exists(ML_NRBF_PEER_EXE) || !std::filesystem::exists(ML_MONO_EXE)) {
      // Skipping in SetUp keeps googletest from running the test body, so the bodies use both
      // paths without checking them again.
      GTEST_SKIP() << "Mono or the BinaryFormatter peer is not installed (mono-mcs, mono-runtime)";
    }
  }

  static std::vector<std::pair<std::string, SaveData>> Records() {
    // The limits of Int32, repeated items, and chosen items that do not occur in their own lists,
    // such as window -7 against {1}. The formats must carry them even though no game state would
    // look like this.
    SaveData extremes = savetest::MidGame();
    extremes.savedInt = INT32_MIN;
    extremes.savedList = {INT32_MAX, INT32_MIN, 0, 0, -1};
    extremes.sofarSavedList = {9, 9};
    extremes.windowSavedList = {1};
    extremes.sofarChoosedSaved = INT32_MAX;
    extremes.windowChoosedSaved = -7;
    SaveData fraction = savetest::MidGame();
    // 0.1 has no exact binary form, so the JSON text between the two programs must carry enough
    // digits to give back the same 32 bits.
    fraction.savedFloat = 0.1f;
    SaveData nan = savetest::MidGame();
    nan.savedFloat = std::numeric_limits<float>::quiet_NaN();
    SaveData many = savetest::MidGame();
    for (int level = 24; level <= 101; ++level) many.savedList.push_back(level);
    return {{"fresh", SaveData{}},  {"mid-game", savetest::MidGame()},
            {"extremes", extremes}, {"fraction", fraction},
            {"NaN", nan},           {"100 levels", many}};
  }

  // Compares the float by its bits, except that any NaN matches any other, and then the remaining
  // members with ==.
  static void ExpectSame(const SaveData& got, const SaveData& want, const std::string& label) {
    SaveData a = got;
    SaveData b = want;
    if (std::isnan(b.savedFloat)) {
      EXPECT_TRUE(std::isnan(a.savedFloat)) << label;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(a.savedFloat),
                std::bit_cast<std::uint32_t>(b.savedFloat))
          << label;
    }
    // Cleared in both copies once checked, because a NaN left in place would not even equal itself
    // and the comparison below would fail.
    a.savedFloat = b.savedFloat = 0;
    EXPECT_EQ(a, b) << label;
  }

  savetest::TempDir dir;
};

TEST_F(PeerTest, BinaryFormatterReadsEveryFileWeWrite) {
  for (const auto& [label, record] : Records()) {
    const auto file = dir / "ours.dat";
    ASSERT_TRUE(SaveFile::Write(file, record).ok) << label;
    const auto ran = savetest::Run({ML_MONO_EXE, ML_NRBF_PEER_EXE, "read", file.string()});
    // Stops before the output is parsed, so a peer that failed shows its own error text. A process
    // that did not exit normally has status -1 and ends up here too.
    ASSERT_EQ(ran.status, 0) << label << ": " << ran.err;
    SaveData read;
    std::string error;
    ASSERT_TRUE(savetool::FromJson(nlohmann::json::parse(ran.out), read, error))
        << label << ": " << error;
    ExpectSame(read, record, label);
  }
}

TEST_F(PeerTest, WeReadWhatBinaryFormatterWritesAndWriteTheSameBytes) {
  for (const auto& [label, record] : Records()) {
    const auto file = dir / "theirs.dat";
    // The record travels to the peer as JSON on standard input, the reverse of the test above,
    // where it came back as JSON on standard output.
    const auto ran = savetest::Run({ML_MONO_EXE, ML_NRBF_PEER_EXE, "write", "-", file.string()},
                                   savetool::ToJson(record).dump());
    ASSERT_EQ(ran.status, 0) << label << ": " << ran.err;
    const auto read = SaveFile::Read(file);
    ASSERT_EQ(read.status, SaveFile::ReadStatus::Loaded) << label << ": " << read.reason;
    ExpectSame(read.data, record, label);
    // NaN has more than one bit pattern; every other record must match byte for byte.
    if (!std::isnan(record.savedFloat)) {
      // Encodes the original record rather than the one just read, so a mistake in reading cannot
      // cancel out one in writing.
      EXPECT_EQ(persistence::SaveCodec::Encode(record).value(), savetest::ReadBytes(file)) << label;
    }
  }
}

TEST_F(PeerTest, BentStreamsReadAsBinaryFormatterReadsThem) {
  // Streams BinaryFormatter takes though it would not write them so: each reads as the same
  // record on both sides.
  for (const char* name :
       {"bent-typeless.dat", "bent-no-assembly.dat", "bent-single-brackets.dat",
        "bent-minor-version.dat", "bent-trailing-bytes.dat", "bent-older-version.dat"}) {
    const auto file = savetest::Fixture(name);
    const auto ran = savetest::Run({ML_MONO_EXE, ML_NRBF_PEER_EXE, "read", file.string()});
    ASSERT_EQ(ran.status, 0) << name << ": " << ran.err;
    SaveData theirs;
    std::string error;
    ASSERT_TRUE(savetool::FromJson(nlohmann::json::parse(ran.out), theirs, error))
        << name << ": " << error;
    const auto ours = SaveFile::Read(file);
    ASSERT_EQ(ours.status, SaveFile::ReadStatus::Loaded) << name << ": " << ours.reason;
    // The expected record is the peer's own reading, not a constant, so this checks agreement. The
    // codec test holds the same six files to the mid-game record.
    ExpectSame(ours.data, theirs, name);
  }
}

}  // namespace
