#pragma once
// LevelLoader: where a run goes from the start scene, and the controls that open levels.
//
// Before its first frame, in whatever scene it is placed, it reads the save file into the
// record, then:
//   empty playable-levels list (a first run)   startLevel = 2 (level 1); 1 is appended and
//                                              saved; 5 s later the story scene (103) opens
//   any other list                             startLevel = last entry + 1 (the newest level
//                                              opened); 102 or more, or a number that is no
//                                              level (an edited save), starts level 1 again;
//                                              in the start scene only, the home scene (1)
//                                              opens 3.5 s + 1.5 s later
// Waits are scaled game time; the routines end with the loader's scene.

#include "platform/Component.h"
#include "platform/Routine.h"

namespace levels {

class LevelLoader : public ml::Component {
 public:
  // Build index of the level StartLevel opens.
  int startLevel = 0;

  // Opens the level at startLevel (the Play controls).
  void StartLevel();
  // Opens the scene with build index `levelNumber` (the level picker's buttons).
  void LoadLevel(int levelNumber);

  ml::Routine StartGame();
  ml::Routine StartStory();

  // The scene this loader's routine opens when its wait ends (the story or the home scene),
  // or -1 when it starts none.
  int nextScene() const { return nextScene_; }

 protected:
  void Start() override;

 private:
  int nextScene_ = -1;
};

// Waits of the start scene, seconds of game time.
inline constexpr float kHomeFirstWait = 3.5f;
inline constexpr float kHomeSecondWait = 1.5f;
inline constexpr float kStoryWait = 5.0f;

// For a scene that is opened directly, with no LevelLoader (a level from the command line,
// autoplay, a test): reads the save file into the record once, as the start scene would,
// before anything can save. A first run makes level 1 playable and saves that. Only the
// run's first save record loads; a later scene's copy (which gives way to it) does nothing.
class LoadSaveOnOpen : public ml::Component {
 protected:
  void Awake() override;
};

}  // namespace levels
