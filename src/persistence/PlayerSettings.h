#pragma once
// The music, sound and vibration settings: static properties over the preference store, one
// integer key each ("isMusic", "isSound", "isVibrate"). An absent key reads as on; a stored
// value reads as on exactly when it is 1 (so a 2 reads as off); writing stores 1 or 0. Nothing
// keeps a copy: every read asks the store, so a change takes effect at the next read.
// GameManager derives from PlayerSettings, so GameManager::MusicOn() reads the same flag.

namespace persistence {

struct PlayerSettings {
  static bool MusicOn();
  static void SetMusic(bool on);
  static bool SoundOn();
  static void SetSound(bool on);
  static bool VibrateOn();
  static void SetVibrate(bool on);
};

}  // namespace persistence
