/*
 * Keeps three on/off flags in the platform's preference store, with one pair of helpers holding
 * the integer encoding for them all.
 */
#include "persistence/PlayerSettings.h"

#include <string_view>

#include "platform/Prefs.h"

namespace persistence {
namespace {

constexpr int kOn = 1;
constexpr int kOff = 0;

bool Read(std::string_view key) {
  return ml::Prefs::GetInt(key, kOn) == kOn;
}
void Write(std::string_view key, bool on) {
  ml::Prefs::SetInt(key, on ? kOn : kOff);
}

}  // namespace

// The key must stay the same as in SetMusic, or changes would never be read back.
bool PlayerSettings::MusicOn() {
  return Read("isMusic");
}
void PlayerSettings::SetMusic(bool on) {
  Write("isMusic", on);
}
bool PlayerSettings::SoundOn() {
  return Read("isSound");
}
void PlayerSettings::SetSound(bool on) {
  Write("isSound", on);
}
bool PlayerSettings::VibrateOn() {
  return Read("isVibrate");
}
void PlayerSettings::SetVibrate(bool on) {
  Write("isVibrate", on);
}

}  // namespace persistence
