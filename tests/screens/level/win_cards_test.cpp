// The cards that open after a win keep the won picture in sight: the rating prompt (level 6),
// the video suggestion (every fifth level) and chapter complete (levels 10 and 100) stand under
// the picture, so its pixels are the same with the card open as without it, on a 9:16 phone, in
// a wide window and on a tall phone. They open one at a time, and chapter complete shows what
// comes next and leads there. Real levels, won by their own solution through touches.
//
// ML_TEST_SHOTS=folder writes each compared frame there as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gameplay/LevelFixture.h"
#include "levelfile/LevelFile.h"
#include "platform/Camera.h"
#include "platform/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"

namespace {

using rules::LevelBuildIndex;

struct Frame {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
};

class WinCards : public ::testing::Test {
 protected:
  void Boot(ml::Size size, int level) {
    h.reset();  // one engine at a time
    h = std::make_unique<mltest::GameHarness>(mltest::HarnessOptions{
        .size = size, .loadScene = false, .playAspect = ml::kPortraitAspect});
    std::vector<int> playable;
    for (int v = 1; v <= level; ++v) playable.push_back(v);
    h->WriteSave({.savedInt = 0, .savedList = playable});
    h->engine().LoadSceneNow(rules::LevelBuildIndex(level));
    h->Step(2);
    std::string error;
    auto file = levels::LoadLevelFile(levels::LevelFilePath(level), error);
    ASSERT_TRUE(file) << error;
    h->Stroke(file->solution);
    ASSERT_TRUE(fixture::Collector(*h).IsChange) << "level " << level << " is won";
  }

  Frame Grab(const std::string& name) {
    Frame f;
    f.rgb = h->Capture(f.w, f.h);
    if (const char* dir = std::getenv("ML_TEST_SHOTS"))
      h->SaveCapture(std::string(dir) + "/" + name);
    return f;
  }

  // The won picture's rectangle in window pixels (the level's 4 x 5 world units).
  ml::Rect Picture() const {
    const ml::Vec2 a = h->WorldToWindow({-2.0f, 2.5f}), b = h->WorldToWindow({2.0f, -2.5f});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }

  // `card` is open: the frame with it and the same frame without it (no time passes between
  // them) show the same picture, and the card itself is drawn (below the picture).
  void ExpectPictureInSight(const char* card, const std::string& shot) {
    ml::GameObject* root = h->Find(card);
    ASSERT_TRUE(root && root->activeInHierarchy()) << card;
    h->Step(1, 0.0f);
    const Frame with = Grab(shot + "-with.png");
    root->SetActive(false);
    h->Step(1, 0.0f);
    const Frame without = Grab(shot + "-without.png");
    root->SetActive(true);
    h->Step(1, 0.0f);
    ASSERT_EQ(with.w, without.w);
    const ml::Rect pic = Picture();
    const int x0 = static_cast<int>(std::ceil(pic.x)), x1 = static_cast<int>(pic.x + pic.w);
    const int y0 = static_cast<int>(std::ceil(pic.y)), y1 = static_cast<int>(pic.y + pic.h);
    ASSERT_GT(x1 - x0, 100);
    int changed = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(with.w) + x) * 3;
        if (with.rgb[at] != without.rgb[at] || with.rgb[at + 1] != without.rgb[at + 1] ||
            with.rgb[at + 2] != without.rgb[at + 2])
          ++changed;
      }
    EXPECT_EQ(changed, 0) << card << " covers pixels of the won picture (" << shot << ")";
    EXPECT_NE(with.rgb, without.rgb) << card << " is drawn somewhere";
  }

  std::string Text(std::string_view path) { return h->Find(path)->GetComponent<ml::Text>()->text; }

  std::unique_ptr<mltest::GameHarness> h;
};

TEST_F(WinCards, AChapterEndsWithTheWonPictureInSightOnEveryScreen) {
  for (ml::Size size : {ml::Size{540, 960}, ml::Size{960, 540}, ml::Size{1080, 2340}}) {
    const std::string at = fmt::format("{}x{}", size.w, size.h);
    SCOPED_TRACE(at);
    Boot(size, 10);
    ASSERT_TRUE(h->WaitUntilShown("PopUpWatchAds", 2.0f));
    EXPECT_FALSE(h->Shown("PopUpCompleteChapter")) << "one at a time";
    ExpectPictureInSight("PopUpWatchAds", "level10-watch-" + at);
    ASSERT_TRUE(h->TapObject("Canvas/PopUpWatchAds/Card/NoThanks"));
    h->Step();
    ASSERT_TRUE(h->Shown("PopUpCompleteChapter"));
    ExpectPictureInSight("PopUpCompleteChapter", "level10-chapter-" + at);
  }
  // What the chapter opens, and Continue leads into its first level.
  EXPECT_EQ(Text("Canvas/PopUpCompleteChapter/Card/Title"), "Chapter 1 complete!");
  EXPECT_EQ(Text("Canvas/PopUpCompleteChapter/Card/Text"), "Next: Chapter 2 · First date");
  ASSERT_TRUE(h->TapObject("Canvas/PopUpCompleteChapter/Card/Continue"));
  h->StepSeconds(0.6f);
  EXPECT_EQ(h->engine().activeSceneIndex(), rules::LevelBuildIndex(11));
}

TEST_F(WinCards, TheRatingPromptAndAFifthLevelsSuggestionLeaveThePictureInSight) {
  ml::Prefs::DeleteKey("Rated");
  Boot({540, 960}, 6);
  ASSERT_TRUE(h->WaitUntilShown("rateUs", 1.0f));
  ExpectPictureInSight("rateUs", "level6-rate");
  Boot({540, 960}, 5);
  ASSERT_TRUE(h->WaitUntilShown("PopUpWatchAds", 2.0f));
  ExpectPictureInSight("PopUpWatchAds", "level5-watch");
}

// After level 100 the card leads to the finale and promises no page of a chapter to come.
TEST_F(WinCards, TheLastLevelLeadsToTheFinale) {
  Boot({540, 960}, 100);
  ASSERT_TRUE(h->WaitUntilShown("PopUpWatchAds", 2.0f));
  ASSERT_TRUE(h->TapObject("Canvas/PopUpWatchAds/Card/NoThanks"));
  h->Step();
  ASSERT_TRUE(h->Shown("PopUpCompleteChapter"));
  ExpectPictureInSight("PopUpCompleteChapter", "level100-chapter");
  EXPECT_EQ(Text("Canvas/PopUpCompleteChapter/Card/Title"), "The story is complete!");
  EXPECT_EQ(Text("Canvas/PopUpCompleteChapter/Card/Text").find("Chapter"), std::string::npos);
  ASSERT_TRUE(h->TapObject("Canvas/PopUpCompleteChapter/Card/Continue"));
  h->StepSeconds(0.6f);
  EXPECT_EQ(h->engine().activeSceneIndex(), rules::kAfterLastLevelBuildIndex);
}

// The settings opened while a card is up come first: the card steps aside until they close,
// and a card due while they are open waits for them.
TEST_F(WinCards, TheSettingsComeBeforeACard) {
  Boot({540, 960}, 10);
  ASSERT_TRUE(h->TapObject("SettingsButton"));  // before the suggestion is due
  h->Step();
  ASSERT_TRUE(h->Shown("SettingsPanel"));
  h->StepSeconds(2.0f);
  EXPECT_FALSE(h->Shown("PopUpWatchAds")) << "due, but it waits for the settings";
  h->Key(ml::Key::Escape);  // closes the settings
  h->Step(2);
  EXPECT_FALSE(h->Shown("SettingsPanel"));
  EXPECT_TRUE(h->Shown("PopUpWatchAds"));
  ASSERT_TRUE(h->TapObject("SettingsButton"));
  h->Step();
  EXPECT_FALSE(h->Shown("PopUpWatchAds")) << "it steps aside";
  h->Key(ml::Key::Escape);
  h->Step(2);
  EXPECT_TRUE(h->Shown("PopUpWatchAds")) << "and comes back";
}

// On a won level the share control stands beside Next, under the picture, not over the art.
TEST_F(WinCards, TheShareControlStandsClearOfThePicture) {
  for (ml::Size size : {ml::Size{540, 960}, ml::Size{960, 540}, ml::Size{1080, 2340}}) {
    SCOPED_TRACE(fmt::format("{}x{}", size.w, size.h));
    Boot(size, 82);
    ASSERT_TRUE(h->WaitUntilShown("ShareButton", 1.5f));
    if (const char* dir = std::getenv("ML_TEST_SHOTS"))
      h->SaveCapture(fmt::format("{}/level82-{}x{}.png", dir, size.w, size.h));
    const ml::Rect share =
        h->Find("ShareButton")->GetComponent<ml::RectTransform>()->screenBounds();
    // Screen y runs up: the picture's lower edge, through the camera.
    const float pictureBottom = h->engine().mainCamera()->WorldToScreenPoint({0, -2.5f}).y;
    EXPECT_LE(share.y + share.h, pictureBottom + 0.5f);
    EXPECT_GE(share.y, 0.0f);
    EXPECT_LE(share.x + share.w, static_cast<float>(h->engine().screenSize().w));
  }
}

// A win card opened over another one waits until that one closes, and the waiting ones open in
// the order they were asked for.
TEST_F(WinCards, ASecondCardWaitsForTheFirst) {
  Boot({540, 960}, 10);
  ASSERT_TRUE(h->WaitUntilShown("PopUpWatchAds", 2.0f));
  h->Find("rateUs")->SetActive(true);
  h->Step();
  EXPECT_FALSE(h->Shown("rateUs")) << "the rating prompt waits";
  EXPECT_TRUE(h->Shown("PopUpWatchAds"));
  ASSERT_TRUE(h->TapObject("Canvas/PopUpWatchAds/Card/NoThanks"));
  h->Step();
  EXPECT_TRUE(h->Shown("rateUs")) << "it was asked for first";
  EXPECT_FALSE(h->Shown("PopUpCompleteChapter"));
  h->StepSeconds(0.5f);  // a tap, not the second of a double tap on the card's place
  ASSERT_TRUE(h->TapObject("Canvas/rateUs/Card/Later"));
  h->Step();
  EXPECT_FALSE(h->Shown("rateUs"));
  EXPECT_TRUE(h->Shown("PopUpCompleteChapter"));
}

}  // namespace
