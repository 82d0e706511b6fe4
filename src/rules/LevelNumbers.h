#pragma once
// The numbers of the game's scenes and levels, in one place. The scene table addresses scenes
// by build index:
//
//   build index   scene
//   0             start
//   1             home
//   2 .. 101      level 1 .. 100 (level k at build index k + 1)
//   102           the scene after the last level
//   103           story
//   104           the doodle pad (opened from the settings panel)
//   106           the album of the player's drawings (opened from the home screen; not 105,
//                 which the doodle pad's Next would open)
//
// Levels come in chapters of ten. Every fifth level (5, 10, 15 ...) gives 10 coins on its
// first win and waits longer before its next-level control; every tenth level ends a
// chapter. The checks work on the number shown to the player, which for any build index b
// is b - 1: the home scene counts as "level 0", so it passes both checks, as the game
// always has (a chapter-complete pop-up there opens if the scene has one).
//
// Only the standard library: tools and tests use these without an engine.

namespace rules {

inline constexpr int kStartBuildIndex = 0;
inline constexpr int kHomeBuildIndex = 1;
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 100;
inline constexpr int kAfterLastLevelBuildIndex = 102;
inline constexpr int kStoryBuildIndex = 103;
inline constexpr int kDoodleBuildIndex = 104;
inline constexpr int kAlbumBuildIndex = 106;
inline constexpr int kLevelsPerChapter = 10;

// Build index of level `level`.
constexpr int LevelBuildIndex(int level) {
  return level + 1;
}
// The level number shown in the scene with build index `buildIndex` (0 in the home scene).
constexpr int LevelOfBuildIndex(int buildIndex) {
  return buildIndex - 1;
}
// Whether `buildIndex` is one of the 100 level scenes.
constexpr bool IsLevelBuildIndex(int buildIndex) {
  return buildIndex >= LevelBuildIndex(kFirstLevel) && buildIndex <= LevelBuildIndex(kLastLevel);
}

// Levels 5, 10, 15 ... (and 0): the coin bonus of a first win and the longer wait.
constexpr bool IsFifthLevel(int level) {
  return level % 5 == 0;
}
// Levels 10, 20, 30 ... (and 0): the last level of a chapter.
constexpr bool EndsChapter(int level) {
  return level % kLevelsPerChapter == 0;
}
// The chapter of a level, 1 for levels 1 to 10 up to 10 for levels 91 to 100; 0 for a number
// that is no level.
constexpr int ChapterOf(int level) {
  return level >= kFirstLevel && level <= kLastLevel ? (level - 1) / kLevelsPerChapter + 1 : 0;
}

}  // namespace rules
