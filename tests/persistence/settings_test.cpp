// The settings flags over the preference store, and the Vibrate switch over the vibration
// service.

#include "persistence/PlayerSettings.h"
#include "persistence/Vibrate.h"
#include "platform/Prefs.h"
#include "platform/services/Vibration.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using persistence::PlayerSettings;
using persistence::Vibrate;

// One setting as its stored key and its two static accessors, so that a single loop can make the
// same demands on each flag.
struct Flag {
  const char* key;
  bool (*read)();
  void (*write)(bool);
};
const Flag kFlags[] = {
    {"isMusic", &PlayerSettings::MusicOn, &PlayerSettings::SetMusic},
    {"isSound", &PlayerSettings::SoundOn, &PlayerSettings::SetSound},
    {"isVibrate", &PlayerSettings::VibrateOn, &PlayerSettings::SetVibrate},
};

TEST(PlayerSettings, EveryFlagIsOnUntilStoredAndOnOnlyForA1) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  for (const Flag& flag : kFlags) {
    // This needs a store without the key, so it has to come before the loop that sets it.
    EXPECT_TRUE(flag.read()) << flag.key << " with no key stored";
    // The values 2 and -1 would both turn into true if the stored number were simply converted to
    // bool; the rule is equality with 1.
    for (const auto& [stored, on] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
      ml::Prefs::SetInt(flag.key, stored);
      EXPECT_EQ(flag.read(), on) << flag.key << " = " << stored;
    }
    flag.write(false);
    // The fallback of -1 tells a stored 0 apart from a key that was not written at all.
    EXPECT_EQ(ml::Prefs::GetInt(flag.key, -1), 0) << flag.key;
    flag.write(true);
    EXPECT_EQ(ml::Prefs::GetInt(flag.key, -1), 1) << flag.key;
  }
}

TEST(PlayerSettings, AFlippedFlagIsStoredAndReadBack) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  PlayerSettings::SetMusic(!PlayerSettings::MusicOn());
  EXPECT_EQ(ml::Prefs::GetInt("isMusic", -1), 0);
  EXPECT_FALSE(PlayerSettings::MusicOn());
  EXPECT_TRUE(PlayerSettings::SoundOn());
}

class VibrateTest : public ::testing::Test {
 protected:
  // SetUp runs after both members are built, so the recorder is the current service whatever
  // starting the game chose.
  void SetUp() override { ml::VibrationService::SetCurrent(&motor); }
  void TearDown() override { ml::VibrationService::SetCurrent(nullptr); }
  // The Step lets the new component start before a test uses it.
  Vibrate* Started() {
    auto* v = game.engine().CreateObject("Vibrate")->AddComponent<Vibrate>();
    game.Step();
    return v;
  }
  // Declared before game, so it is destroyed after it and outlives the engine's objects.
  ml::RecordingVibration motor;
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(VibrateTest, VibratesWhileOnAndEveryNewOneSwitchesItOn) {
  // The switch is static and shared by all instances. Clearing it first means that the true
  // expected below must come from the new component.
  Vibrate::IsVibrate = false;
  Vibrate* v = Started();
  EXPECT_TRUE(Vibrate::IsVibrate);
  v->OnVibration();
  EXPECT_EQ(motor.requests, (std::vector<int>{60}));

  v->OnandOff();
  v->OnVibration();
  EXPECT_EQ(motor.requests, (std::vector<int>{60}));

  // The switch is not a setting: the stored isVibrate does not move it.
  EXPECT_FALSE(ml::Prefs::HasKey("IsVibrate"));
  // The second component turns the shared switch back on, so the first one, v, vibrates again and
  // adds one more 60.
  Started();
  v->OnVibration();
  EXPECT_EQ(motor.requests, (std::vector<int>{60, 60}));
}

TEST_F(VibrateTest, TheDesktopServiceLogsWhatItWouldDo) {
  ml::VibrationService::SetCurrent(nullptr);
  Vibrate* v = Started();
  v->OnVibration();
  EXPECT_TRUE(ml::Log::Contains("vibrate 60 ms", ml::Log::Level::Info));
  EXPECT_TRUE(motor.requests.empty());
}

}  // namespace
