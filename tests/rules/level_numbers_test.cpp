// The scene table's numbers and the level rules that hang on them.

#include <gtest/gtest.h>

#include "rules/LevelNumbers.h"

namespace {

TEST(LevelNumbers, ScenesOfTheTable) {
  EXPECT_EQ(rules::kStartBuildIndex, 0);
  EXPECT_EQ(rules::kHomeBuildIndex, 1);
  EXPECT_EQ(rules::kAfterLastLevelBuildIndex, 102);
  EXPECT_EQ(rules::kStoryBuildIndex, 103);
  EXPECT_EQ(rules::LevelBuildIndex(rules::kLastLevel) + 1, rules::kAfterLastLevelBuildIndex);
  struct Case {
    int buildIndex;
    bool level;
  };
  for (const Case& c :
       {Case{0, false}, {1, false}, {2, true}, {101, true}, {102, false}, {103, false}})
    EXPECT_EQ(rules::IsLevelBuildIndex(c.buildIndex), c.level) << c.buildIndex;
}

TEST(LevelNumbers, EachLevelWithItsBuildIndexAndRules) {
  struct Case {
    int level;
    int buildIndex;
    bool fifth;
    bool endsChapter;
    int chapter;
  };
  const Case cases[] = {
      {0, 1, true, true, 0},  // the home scene passes both checks
      {1, 2, false, false, 1},     {4, 5, false, false, 1},     {5, 6, true, false, 1},
      {9, 10, false, false, 1},    {10, 11, true, true, 1},     {11, 12, false, false, 2},
      {15, 16, true, false, 2},    {20, 21, true, true, 2},     {21, 22, false, false, 3},
      {91, 92, false, false, 10},  {99, 100, false, false, 10}, {100, 101, true, true, 10},
      {101, 102, false, false, 0}, {-1, 0, false, false, 0},  // the start scene
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules::LevelBuildIndex(c.level), c.buildIndex) << c.level;
    EXPECT_EQ(rules::LevelOfBuildIndex(c.buildIndex), c.level) << c.level;
    EXPECT_EQ(rules::IsFifthLevel(c.level), c.fifth) << c.level;
    EXPECT_EQ(rules::EndsChapter(c.level), c.endsChapter) << c.level;
    EXPECT_EQ(rules::ChapterOf(c.level), c.chapter) << c.level;
  }
}

// A chapter's levels, which the picker's and the album's pages, the chapter slides and the ink
// colours each count through.
TEST(LevelNumbers, ChaptersAndTheirLevels) {
  EXPECT_EQ(rules::kChapters, 10);
  struct Case {
    int chapter;
    int first;
    int last;
  };
  for (const Case& c : {Case{1, 1, 10}, {2, 11, 20}, {5, 41, 50}, {10, 91, 100}}) {
    EXPECT_EQ(rules::FirstLevelOfChapter(c.chapter), c.first) << c.chapter;
    EXPECT_EQ(rules::LastLevelOfChapter(c.chapter), c.last) << c.chapter;
    EXPECT_EQ(rules::ChapterOf(c.first), c.chapter) << c.chapter;
    EXPECT_EQ(rules::ChapterOf(c.last), c.chapter) << c.chapter;
    EXPECT_TRUE(rules::EndsChapter(c.last)) << c.chapter;
  }
  EXPECT_EQ(rules::LastLevelOfChapter(rules::kChapters), rules::kLastLevel);
  for (int level : {0, -1, 101}) EXPECT_FALSE(rules::IsLevel(level)) << level;
  for (int level : {1, 50, 100}) EXPECT_TRUE(rules::IsLevel(level)) << level;
  // The scene after a level: the next level, and after the last one the scene that follows it.
  EXPECT_EQ(rules::NextBuildIndex(rules::LevelBuildIndex(41)), rules::LevelBuildIndex(42));
  EXPECT_EQ(rules::NextBuildIndex(rules::LevelBuildIndex(rules::kLastLevel)),
            rules::kAfterLastLevelBuildIndex);
}

}  // namespace
