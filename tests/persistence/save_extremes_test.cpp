// Every save fixture, and the mid-game record edited to the ends of Int32, played where the
// game reads the record: the home screen (its loader, the room's decor, the coin label), the
// level picker and a level. Under the sanitizers any overflow ends the test; the coin label
// shows the balance's own digits.

#include "SaveFixtures.h"
#include "economy/NewDailyReward.h"
#include "persistence/SaveFile.h"
#include "platform/Prefs.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using persistence::SaveData;
using persistence::SaveFile;
namespace fs = std::filesystem;

// Plays the record: home, the picker, Play. The coin label on the home screen, at the end.
std::string Play(const SaveData& record) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  h.WriteSave(record);
  ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.StepSeconds(0.5f);
  EXPECT_TRUE(h.TapObject("LevelsButton"));
  h.StepSeconds(0.5f);
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.StepSeconds(2.0f);  // the counter settles
  const std::string label = h.Find("CoinText")->GetComponent<ml::Text>()->text;
  EXPECT_TRUE(h.TapObject("PlayButton"));
  h.StepSeconds(1.0f);
  EXPECT_TRUE(rules::IsLevelBuildIndex(h.engine().activeSceneIndex()));
  return label;
}

TEST(SaveExtremes, EveryFixturePlaysOnTheHomeScreenThePickerAndALevel) {
  int played = 0;
  for (const auto& entry : fs::directory_iterator(savetest::Fixture(""))) {
    if (entry.path().extension() != ".dat") continue;
    const auto read = SaveFile::Read(entry.path());
    if (read.status != SaveFile::ReadStatus::Loaded) continue;  // a foreign stream
    SCOPED_TRACE(entry.path().filename().string());
    Play(read.data);
    ++played;
  }
  EXPECT_GE(played, 10);
}

TEST(SaveExtremes, Int32ExtremesInEveryFieldPlayWithoutOverflow) {
  const SaveData midgame = SaveFile::Read(savetest::Fixture("midgame.dat")).data;
  const struct {
    const char* edit;
    std::function<void(SaveData&)> apply;
  } cases[] = {
      {"last level 2147483647", [](SaveData& d) { d.savedList.push_back(INT_MAX); }},
      {"last level -2147483648", [](SaveData& d) { d.savedList.push_back(INT_MIN); }},
      {"only level -2147483648", [](SaveData& d) { d.savedList = {INT_MIN}; }},
      {"decor entries at both ends",
       [](SaveData& d) {
         for (auto* list : {&d.wallSavedList, &d.floorSavedList, &d.sofarSavedList,
                            &d.carpetSavedList, &d.windowSavedList})
           *list = {INT_MIN, INT_MAX, -1, 0};
       }},
      {"chosen items at both ends",
       [](SaveData& d) {
         d.wallChoosedSaved = d.sofarChoosedSaved = INT_MIN;
         d.floorChoosedSaved = d.windowChoosedSaved = d.carpetChoosedSaved = INT_MAX;
       }},
      {"coins -2147483648", [](SaveData& d) { d.savedInt = INT_MIN; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    SaveData record = midgame;
    c.apply(record);
    Play(record);
  }
}

TEST(SaveExtremes, TheCoinLabelShowsTheBalancesOwnDigits) {
  for (const int coins : {16777217, 16777219, 123456789, INT_MAX, 7}) {
    SaveData record = SaveFile::Read(savetest::Fixture("midgame.dat")).data;
    record.savedInt = coins;
    EXPECT_EQ(Play(record), std::to_string(coins));
  }
}

}  // namespace
