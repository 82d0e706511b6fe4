/*
 * Getters and setters hand their key to one shared pair, Read and Write, so the default and the
 * stored encoding are decided in one place for the three flags.
 */
#include "persistence/PlayerSettings.h"

#include <string_view>

#include "platform/Prefs.h"

namespace persistence {
namespace {

constexpr int kOn = 1;
constexpr int kOff = 0;

bool Read(std::string_view key) {
  // The fallback is kOn itself, so an absent key passes the comparison.
  return ml::Prefs::GetInt(key, kOn) == kOn;
}
void Write(std::string_view key, bool on) {
  ml::Prefs::SetInt(key, on ? kOn : kOff);
}

}  // namespace

bool PlayerSettings::isMusic() {
  return Read("isMusic");
}
void PlayerSettings::isMusic(bool on) {
  Write("isMusic", on);
}
bool PlayerSettings::isSound() {
  return Read("isSound");
}
void PlayerSettings::isSound(bool on) {
  Write("isSound", on);
}
bool PlayerSettings::isVibrate() {
  return Read("isVibrate");
}
void PlayerSettings::isVibrate(bool on) {
  Write("isVibrate", on);
}

}  // namespace persistence
