#pragma once
// The music, sound and vibration settings: static properties over the preference store, one
// integer key each ("isMusic", "isSound", "isVibrate"). An absent key reads as on; a stored
// value reads as on exactly when it is 1 (so a 2 reads as off); writing stores 1 or 0. Nothing
// keeps a copy: every read asks the store, so a change takes effect at the next read.
// GameManager derives from PlayerSettings, so GameManager::isMusic() reads the same flag.

namespace persistence {

struct PlayerSettings {
  static bool isMusic();
  static void isMusic(bool on);
  static bool isSound();
  static void isSound(bool on);
  static bool isVibrate();
  static void isVibrate(bool on);

  // The same setters under names that read as commands.
  static void setMusic(bool on) { isMusic(on); }
  static void setSound(bool on) { isSound(on); }
  static void setVibrate(bool on) { isVibrate(on); }
};

}  // namespace persistence
