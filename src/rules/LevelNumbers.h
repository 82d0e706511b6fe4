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
inline constexpr int kChapters = kLastLevel / kLevelsPerChapter;

// Build index of level `level`.
constexpr int LevelBuildIndex(int level) {
  return level + 1;
}
// The level number shown in the scene with build index `buildIndex` (0 in the home scene).
constexpr int LevelOfBuildIndex(int buildIndex) {
  return buildIndex - 1;
}
// The scene after the one at `buildIndex` in the table's order: after a level the next level,
// after the last level the scene that follows it.
constexpr int NextBuildIndex(int buildIndex) {
  return buildIndex + 1;
}
// Whether `level` is the number of one of the 100 levels.
constexpr bool IsLevel(int level) {
  return level >= kFirstLevel && level <= kLastLevel;
}
// Whether `buildIndex` is one of the 100 level scenes.
constexpr bool IsLevelBuildIndex(int buildIndex) {
  return IsLevel(LevelOfBuildIndex(buildIndex));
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
  return IsLevel(level) ? (level - kFirstLevel) / kLevelsPerChapter + 1 : 0;
}
// The first and the last level of chapter `chapter` (1 to 10): 1 and 10, up to 91 and 100.
constexpr int FirstLevelOfChapter(int chapter) {
  return (chapter - 1) * kLevelsPerChapter + kFirstLevel;
}
constexpr int LastLevelOfChapter(int chapter) {
  return FirstLevelOfChapter(chapter) + kLevelsPerChapter - 1;
}

}  // namespace rules
