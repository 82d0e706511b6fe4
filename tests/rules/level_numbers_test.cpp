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

}  // namespace
