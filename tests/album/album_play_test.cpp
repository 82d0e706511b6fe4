// The album played through touches: a level won by a stroke shows in "Your drawings" with that
// stroke in its ink; a tap replays it at the player's pace and then the win moment; a later win
// waits beside the kept drawing until the player keeps it; sharing shows the whole drawing; the
// back key closes the large view, then goes home; and a damaged, oversized or reset album file
// never touches the save, shows what it can and says so once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "album/AlbumFile.h"
#include "album/StrokeImage.h"
#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/Clock.h"
#include "platform/Prefs.h"
#include "platform/anim/Animator.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"

namespace {

namespace fs = std::filesystem;
using mltest::GameHarness;

constexpr ml::Color kOcean = ml::Color::Hex(0x2A6FB0);
// Two strokes that win the fixture level: along its row of checkpoints with a wave in them.
const std::vector<ml::Vec2> kWave = {{-1.5f, 0.06f}, {-1.0f, 0.0f}, {-0.5f, 0.08f}, {0.0f, -0.04f},
                                     {0.5f, -0.08f}, {1.0f, 0.0f},  {1.5f, 0.06f}};
const std::vector<ml::Vec2> kDip = {
    {-1.4f, -0.05f}, {-1.0f, 0.0f}, {0.0f, -0.06f}, {1.0f, 0.0f}, {1.4f, 0.05f}};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float PathLength(const std::vector<ml::Vec2>& p) {
  float len = 0;
  for (std::size_t i = 1; i < p.size(); ++i) len += ml::Distance(p[i - 1], p[i]);
  return len;
}

ml::GameObject* Within(GameHarness& h, std::string_view path) {
  const std::size_t slash = path.find('/');
  ml::GameObject* first = h.Find(path.substr(0, slash));
  return first && slash != std::string_view::npos ? first->Find(path.substr(slash + 1)) : first;
}

class Album : public ::testing::Test {
 protected:
  void SetUp() override {
    ml::ClockService::SetCurrent(&clock);
    h.WriteSave({.savedInt = 5, .savedList = {1}});
    // Nothing opens over the home screen; the stroke is drawn in the ocean ink.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    ml::Prefs::SetInt("inkColour", 1);
  }
  void TearDown() override { ml::ClockService::SetCurrent(nullptr); }

  // Level 1 (build index 2), won by `stroke`.
  void Win(const std::vector<ml::Vec2>& stroke) {
    fixture::Boot(h, rules::LevelBuildIndex(1));
    h.Stroke(stroke);
    ASSERT_TRUE(fixture::Collector(h).IsChange) << "the stroke wins";
    h.Step(5);
  }
  // From the home screen, through its album control.
  void OpenAlbum() {
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    ASSERT_TRUE(h.TapObject("AlbumButton"));
    h.StepSeconds(0.2f);
    ASSERT_EQ(h.engine().activeSceneIndex(), rules::kAlbumBuildIndex);
    h.Step(2);
  }
  // An object by a path whose first name is looked for anywhere ("Drawing1/Card/Number").
  ml::GameObject* At(std::string_view path) { return Within(h, path); }
  bool Shown(std::string_view path) {
    ml::GameObject* obj = At(path);
    return obj && obj->activeInHierarchy();
  }
  album::AlbumFile::ReadResult File() {
    return album::AlbumFile::Read(h.dataDir() / "drawings.json");
  }
  std::string Text(std::string_view path) {
    ml::GameObject* obj = At(path);
    return obj ? obj->GetComponent<ml::Text>()->text : "(none)";
  }
  album::StrokeImage* Stroke(std::string_view path) {
    ml::GameObject* obj = At(path);
    return obj ? obj->GetComponent<album::StrokeImage>() : nullptr;
  }

  // Where a world point of a picture's stroke is on the screen (y up).
  ml::Vec2 OnScreen(std::string_view strokePath, ml::Vec2 world) {
    album::StrokeImage* s = Stroke(strokePath);
    const ml::Rect r = s->gameObject().GetComponent<ml::RectTransform>()->screenBounds();
    return {r.x + r.w / 2 + world.x * r.w / s->worldSize.x,
            r.y + r.h / 2 + world.y * r.h / s->worldSize.y};
  }
  // How close the pixels within two of a screen point come to `colour` (0: exactly it).
  float Nearest(ml::Vec2 screen, ml::Color colour) {
    int w = 0, ht = 0;
    const std::vector<uint8_t> rgb = h.Capture(w, ht);
    float best = 1e9f;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = static_cast<int>(screen.x) + dx, y = ht - 1 - static_cast<int>(screen.y) + dy;
        if (x < 0 || y < 0 || x >= w || y >= ht) continue;
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
        const float d = std::fabs(p[0] / 255.0f - colour.r) + std::fabs(p[1] / 255.0f - colour.g) +
                        std::fabs(p[2] / 255.0f - colour.b);
        best = std::min(best, d);
      }
    return best;
  }
  // Pixels of `colour` (nearly) inside the picture of the large view.
  int InkPixels(ml::Color colour) {
    const ml::Rect r =
        At("AlbumView/ViewPicture/Picture")->GetComponent<ml::RectTransform>()->screenBounds();
    int w = 0, ht = 0;
    const std::vector<uint8_t> rgb = h.Capture(w, ht);
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(ht - 1 - y) * w + x) * 3];
        n += std::abs(p[0] - colour.r * 255) + std::abs(p[1] - colour.g * 255) +
                 std::abs(p[2] - colour.b * 255) <
             24;
      }
    return n;
  }

  ml::TestClock clock{{2026, 5, 3, 14, 5}};
  GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(Album, AWonLevelShowsItsStrokeAsDrawnInItsInk) {
  Win(kWave);
  // Kept beside the save, apart from it.
  album::AlbumFile::ReadResult file = File();
  ASSERT_EQ(file.status, album::AlbumFile::ReadStatus::Loaded);
  ASSERT_EQ(file.record.entries.size(), 1u);
  const album::Drawing& d = file.record.entries[0].kept;
  EXPECT_EQ(file.record.entries[0].level, 1);
  EXPECT_EQ(d.ink, kOcean);
  EXPECT_EQ(d.drawnAt, (ml::LocalDateTime{2026, 5, 3, 14, 5, 0.0}));
  EXPECT_LT(ml::Distance(d.points.front().at, kWave.front()), 0.02f);
  EXPECT_LT(ml::Distance(d.points.back().at, kWave.back()), 0.02f);
  for (ml::Vec2 bend : kWave) {
    float nearest = 1e9f;
    for (const album::StrokePoint& p : d.points)
      nearest = std::min(nearest, ml::Distance(p.at, bend));
    EXPECT_LT(nearest, 0.015f) << "the wave keeps its bend at " << bend.x;
  }
  EXPECT_NEAR(d.points.back().time, PathLength(kWave) / scenes::LevelPlayer::kCarefulSpeed, 0.1f)
      << "the player's own pace";
  EXPECT_EQ(h.ReadSave()->savedList, (std::vector<int>{1, 2})) << "the win itself is saved as ever";

  OpenAlbum();
  EXPECT_EQ(Text("AlbumTitle"), "Your drawings");
  EXPECT_EQ(Text("Drawing1/Card/Number"), "1");
  EXPECT_EQ(Text("Drawing1/Card/Date"), "3 May 2026");
  EXPECT_FALSE(Shown("Drawing1/Card/NewerMark"));
  EXPECT_TRUE(At("Drawing2/Look")) << "level 2 has no drawing: the picker's look";
  const std::string thumb = "Drawing1/Card/Thumb/Picture/Stroke";
  ASSERT_TRUE(Shown(thumb));
  // On the screen: the ink where the wave passes, the picture elsewhere.
  for (ml::Vec2 at : {kWave[1], kWave[3], kWave[5]})
    EXPECT_LT(Nearest(OnScreen(thumb, at), kOcean), 0.25f) << at.x;
  EXPECT_GT(Nearest(OnScreen(thumb, {0.0f, 1.5f}), kOcean), 0.25f);
  EXPECT_TRUE(ReadBytes(h.dataDir() / "MyGameSaveData.dat").find("drawings") == std::string::npos);
}

TEST_F(Album, ATapReplaysTheStrokeAtItsPaceThenTheWinMoment) {
  Win(kWave);
  OpenAlbum();
  ASSERT_TRUE(h.TapObject("Drawing1"));
  h.StepSeconds(0.1f);  // a press acts a tenth after the tap
  h.Step();
  ASSERT_TRUE(h.Shown("AlbumView"));
  EXPECT_EQ(Text("ViewTitle"), "Level 1");
  EXPECT_EQ(Text("ViewDate"), "Drawn on 3 May 2026");
  EXPECT_FALSE(h.Shown("SwitchDrawing")) << "no newer drawing";
  auto* animator = At("AlbumView/ViewPicture/Picture")->GetComponent<ml::Animator>();
  const std::string big = "AlbumView/ViewPicture/Picture/Stroke";

  // The stroke grows as it was drawn: about 2.1 s, the ink on screen growing with it.
  const float drawn = PathLength(kWave) / scenes::LevelPlayer::kCarefulSpeed;
  std::vector<int> ink;
  float seconds = 0;
  while (animator->currentState() == "Before" && seconds < 5) {
    ink.push_back(InkPixels(kOcean));
    h.StepSeconds(0.25f);
    seconds += 0.25f;
  }
  EXPECT_NEAR(seconds, drawn, 0.3f) << "the replay keeps the player's pace";
  ASSERT_GE(ink.size(), 6u);
  EXPECT_LT(ink.front(), ink.back() / 4);
  for (std::size_t i = 1; i < ink.size(); ++i) EXPECT_GE(ink[i] + 30, ink[i - 1]);
  EXPECT_GT(ink.back(), ink[ink.size() / 2]);

  // Then the level's win moment: the tick pops, and the picture rests as won.
  EXPECT_EQ(animator->currentState(), "Win");
  h.StepSeconds(0.9f);
  EXPECT_GT(At("AlbumView/ViewPicture/Picture/tick")->transform().localScale.x, 0.9f);
  h.StepSeconds(1.5f);
  EXPECT_EQ(animator->currentState(), "Won");
  const int whole = InkPixels(kOcean);
  EXPECT_GE(whole + 30, ink.back());
  for (ml::Vec2 at : {kWave[0], kWave[3], kWave[6]})
    EXPECT_LT(Nearest(OnScreen(big, at), kOcean), 0.25f) << at.x;

  // Again plays it from the start.
  ASSERT_TRUE(h.TapObject("Replay"));
  h.Step(3);
  EXPECT_EQ(animator->currentState(), "Before");
  EXPECT_LT(InkPixels(kOcean), whole / 2);
}

TEST_F(Album, ALaterWinWaitsBesideTheKeptDrawingUntilThePlayerKeepsIt) {
  Win(kWave);
  clock.now = {2026, 5, 5, 9, 30};
  Win(kDip);
  album::AlbumFile::ReadResult file = File();
  ASSERT_EQ(file.record.entries.size(), 1u);
  ASSERT_TRUE(file.record.entries[0].newer);
  EXPECT_LT(ml::Distance(file.record.entries[0].kept.points.front().at, kWave.front()), 0.02f)
      << "the first drawing stays";
  EXPECT_LT(ml::Distance(file.record.entries[0].newer->points.front().at, kDip.front()), 0.02f);

  OpenAlbum();
  EXPECT_TRUE(Shown("Drawing1/Card/NewerMark"));
  EXPECT_EQ(Text("Drawing1/Card/Date"), "3 May 2026");
  ASSERT_TRUE(h.TapObject("Drawing1"));
  h.StepSeconds(0.2f);
  ASSERT_TRUE(h.Shown("SwitchDrawing"));
  EXPECT_FALSE(h.Shown("KeepNewer"));
  ASSERT_TRUE(h.TapObject("SwitchDrawing"));
  h.Step();
  EXPECT_EQ(Text("ViewDate"), "Drawn again on 5 May 2026");
  EXPECT_EQ(Text("SwitchDrawing/Caption"), "Kept");
  ASSERT_TRUE(h.TapObject("KeepNewer"));
  h.Step();

  file = File();
  ASSERT_EQ(file.record.entries.size(), 1u);
  EXPECT_FALSE(file.record.entries[0].newer);
  EXPECT_LT(ml::Distance(file.record.entries[0].kept.points.front().at, kDip.front()), 0.02f);
  EXPECT_EQ(Text("ViewDate"), "Drawn on 5 May 2026");
  EXPECT_FALSE(h.Shown("SwitchDrawing"));
  EXPECT_FALSE(h.Shown("KeepNewer"));
  EXPECT_FALSE(Shown("Drawing1/Card/NewerMark"));
  album::StrokeImage* thumb = Stroke("Drawing1/Card/Thumb/Picture/Stroke");
  ASSERT_TRUE(thumb && !thumb->points.empty());
  EXPECT_LT(ml::Distance(thumb->points.front(), kDip.front()), 0.02f) << "the small picture too";
}

TEST_F(Album, TheBackKeyClosesTheLargeViewThenGoesHome) {
  Win(kWave);
  OpenAlbum();
  ASSERT_TRUE(h.TapObject("Drawing1"));
  h.StepSeconds(0.2f);
  ASSERT_TRUE(h.Shown("AlbumView"));
  h.Key(ml::Key::Escape);
  h.Step();
  EXPECT_FALSE(h.Shown("AlbumView"));
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kAlbumBuildIndex);
  h.Key(ml::Key::Escape);
  h.Step(2);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex);
}

TEST_F(Album, SharingADrawingSharesTheWholeOfItWhereverItsReplayIs) {
  Win(kWave);
  OpenAlbum();
  auto sheet = std::make_unique<ml::ScriptedShareSheet>();
  ml::ScriptedShareSheet& scripted = *sheet;
  ml::ShareSheetSystem::Of(h.engine()).service = std::move(sheet);
  ASSERT_TRUE(h.TapObject("Drawing1"));
  h.StepSeconds(0.5f);  // the replay is under way, and the press block is over
  album::StrokeImage* big = Stroke("AlbumView/ViewPicture/Picture/Stroke");
  const std::size_t partway = big->points.size();
  ASSERT_TRUE(h.TapObject("ShareDrawing"));
  h.StepSeconds(0.1f);
  h.Step();
  ASSERT_EQ(scripted.requests.size(), 1u);
  EXPECT_TRUE(fs::exists(scripted.requests[0].files().at(0).path));
  EXPECT_GT(big->points.size(), partway + 2) << "the whole stroke is in the picture shared";
  EXPECT_EQ(At("AlbumView/ViewPicture/Picture")->GetComponent<ml::Animator>()->currentState(),
            "Won");
}

// The album's file goes wrong in every way a player's phone can: nothing of it touches the save,
// the album shows what it could read and says so once, and the next win is kept as ever.
TEST(AlbumFiles, ADamagedOversizedOrResetAlbumFileNeverTouchesTheSave) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    bool notice;       // the album says so once
    bool keepsLevel1;  // what it could read
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << "\x01\x02 not json"; }, true, false},
      {"cut short",
       [](const fs::path& f) {
         const std::string whole = ReadBytes(f);
         std::ofstream(f, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
       },
       true, false},
      {"one bad level",
       [](const fs::path& f) {
         std::string text = ReadBytes(f);
         text.insert(text.find("[{") + 1, R"({"level":7,"kept":{"ink":"#00","drawn":"x"}},)");
         std::ofstream(f, std::ios::binary | std::ios::trunc) << text;
       },
       true, true},
      {"oversized",
       [](const fs::path& f) {
         std::ofstream(f, std::ios::binary | std::ios::trunc)
             << std::string(album::AlbumFile::kMaxBytes + 10, ' ');
       },
       true, false},
      {"reset", [](const fs::path& f) { fs::remove(f); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mltest::TempDir data;
    {
      GameHarness first{mltest::HarnessOptions{.loadScene = false, .dataDir = data.path()}};
      first.WriteSave({.savedInt = 5, .savedList = {1}});
      fixture::Boot(first, rules::LevelBuildIndex(1));
      first.Stroke(kWave);
      first.Step(5);
    }
    const fs::path album = data.path() / "drawings.json", save = data.path() / "MyGameSaveData.dat";
    ASSERT_TRUE(fs::exists(album));
    c.spoil(album);
    const std::string saved = ReadBytes(save);

    for (int run = 1; run <= 2; ++run) {
      GameHarness g{mltest::HarnessOptions{.loadScene = false, .dataDir = data.path()}};
      g.engine().LoadSceneNow(rules::kAlbumBuildIndex);
      g.Step(3);
      EXPECT_EQ(g.Shown("PopUpAlbumNotice"), c.notice && run == 1) << "run " << run;
      EXPECT_EQ(Within(g, "Drawing1/Card") != nullptr, c.keepsLevel1) << "run " << run;
      if (g.Shown("PopUpAlbumNotice")) {
        ASSERT_TRUE(g.TapObject("Canvas/PopUpAlbumNotice/Card/OK"));
        g.Step();
        EXPECT_FALSE(g.Shown("PopUpAlbumNotice"));
      }
      EXPECT_EQ(ReadBytes(save), saved) << "run " << run << ": the save is as it was";
    }
    EXPECT_EQ(fs::exists(data.path() / "drawings.json.damaged"), c.notice)
        << "kept aside for support";

    // Progress is all there: level 2 opens, and the next win is kept in the album.
    GameHarness g{mltest::HarnessOptions{.loadScene = false, .dataDir = data.path()}};
    fixture::Boot(g, rules::LevelBuildIndex(2));
    EXPECT_EQ(fixture::Save().playableLevelList, (std::vector<int>{1, 2}));
    g.Stroke(kDip);
    g.Step(5);
    album::AlbumFile::ReadResult after = album::AlbumFile::Read(album);
    EXPECT_EQ(after.status, album::AlbumFile::ReadStatus::Loaded);
    EXPECT_TRUE(after.problems.empty());
    EXPECT_EQ(after.record.entries.size(), c.keepsLevel1 ? 2u : 1u);
    EXPECT_EQ(fixture::Save().playableLevelList, (std::vector<int>{1, 2, 3}));
  }
}

}  // namespace
