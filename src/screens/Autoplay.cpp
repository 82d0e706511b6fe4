#include "screens/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "gameplay/DetectShapes.h"
#include "levelfile/LevelFile.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "rules/LevelNumbers.h"
#include "screens/LevelPlayer.h"
#include "screens/level/LevelScene.h"

namespace scenes {
namespace {

struct Range {
  int first = 0;
  int last = 0;
};

// "A-B" (or "A") with 1 <= A <= B <= 100; nothing when malformed.
std::optional<Range> ParseRange(const std::string& text) {
  auto number = [](std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
  };
  Range r;
  size_t dash = text.find('-');
  std::string_view all(text);
  if (dash == std::string::npos) {
    if (!number(all, r.first)) return std::nullopt;
    r.last = r.first;
  } else if (!number(all.substr(0, dash), r.first) || !number(all.substr(dash + 1), r.last)) {
    return std::nullopt;
  }
  if (r.first < rules::kFirstLevel || r.last > rules::kLastLevel || r.first > r.last)
    return std::nullopt;
  return r;
}

int Coins() {
  const auto& save = persistence::SaveSystem::instance;
  return save ? save->coins : 0;
}

gameplay::DetectShapes* Collector(ml::Engine& engine) {
  ml::GameObject* obj = engine.Find("DetectShapes");
  return obj ? obj->GetComponent<gameplay::DetectShapes>() : nullptr;
}

// Closes whatever pop-up the win opened, the way a player taps through them; true when
// the chapter-complete pop-up's "Continue" already moved on to the next level.
bool DismissPopUps(LevelPlayer& player) {
  if (player.Shown("rateUs")) player.TapControl("Canvas/rateUs/Card/Later");
  if (player.Shown("PopUpWatchAds")) player.TapControl("Canvas/PopUpWatchAds/Card/NoThanks");
  if (player.Shown("PopUpCompleteChapter")) {
    player.TapControl("Canvas/PopUpCompleteChapter/Card/Continue");
    return true;
  }
  return false;
}

}  // namespace

int RunAutoplay(ml::Engine& engine, const AutoplayOptions& options) {
  const std::vector<int>& available = AvailableLevels();
  if (available.empty()) {
    std::printf("autoplay: there are no level files in the assets folder\n");
    return 1;
  }
  Range range{available.front(), available.back()};
  if (options.levels) {
    auto r = ParseRange(*options.levels);
    if (!r) {
      std::fprintf(stderr, "autoplay: --levels needs A-B with 1 <= A <= B <= 100, not \"%s\"\n",
                   options.levels->c_str());
      return 2;
    }
    range = *r;
  }
  LevelPlayer player(engine, [&] {
    if (options.poll) options.poll();
    if (options.present) options.present();
  });

  int played = 0, won = 0, lost = 0;
  bool arrived = false;  // the previous level's next-level control already opened this one
  for (int round = 1; round <= std::max(1, options.rounds); ++round, arrived = false) {
    if (options.rounds > 1) {
      std::printf("round %d of %d\n", round, options.rounds);
      std::fflush(stdout);  // a soak run follows the rounds as they happen
    }
    for (int level = range.first; level <= range.last; ++level) {
      if (std::find(available.begin(), available.end(), level) == available.end()) {
        std::printf("level %d: no level file, skipped\n", level);
        arrived = false;
        continue;
      }
      std::string error;
      auto file = levels::LoadLevelFile(levels::LevelFilePath(level), error);
      if (!file) {
        std::printf("level %d: lost (%s), coins %d\n", level, error.c_str(), Coins());
        ++played;
        ++lost;
        arrived = false;
        continue;
      }
      if (!arrived || engine.activeSceneIndex() != rules::LevelBuildIndex(level)) {
        engine.LoadSceneNow(rules::LevelBuildIndex(level));
      }
      // Let the scene start and its pictures load, as a player looks before drawing.
      player.Wait(0.3f);
      if (options.missFirst) {
        // As a new player: a tap, then a scribble over the whole picture, both of which lose.
        player.Stroke({file->solution.front()});
        player.Wait(0.2f);
        std::vector<ml::Vec2> scribble;
        const ml::Vec2 half = file->worldSize * 0.5f;
        for (float y = half.y - 0.15f, x = -half.x; y > -half.y; y -= 0.3f, x = -x) {
          scribble.push_back({x, y});
          scribble.push_back({-x, y});
        }
        player.Stroke(scribble, 5.0f);  // a quick hand
        player.Wait(0.2f);
      }
      player.Stroke(file->solution);
      ++played;
      gameplay::DetectShapes* collector = Collector(engine);
      bool win = collector && collector->IsChange;
      if (!win) {
        ++lost;
        arrived = false;
        std::printf("level %d: lost, coins %d\n", level, Coins());
        continue;
      }
      ++won;
      // The next-level control shows 0.8 s (2.0 s at every fifth level) after the win; the
      // watch-video suggestion comes 1.5 s after a coin bonus.
      player.WaitFor([&] { return player.Shown("NextLevel"); }, 3.0f);
      player.Wait(0.2f);
      std::printf("level %d: won, coins %d\n", level, Coins());
      if (level == range.last) break;
      bool movedOn = DismissPopUps(player);
      if (!movedOn) player.TapControl("NextLevel");
      arrived = player.WaitFor(
          [&] { return engine.activeSceneIndex() == rules::LevelBuildIndex(level + 1); }, 2.0f);
    }
  }
  std::printf("autoplay: %d levels played, %d won, %d lost, %d coins\n", played, won, lost,
              Coins());
  return lost > 0 ? 1 : 0;
}

}  // namespace scenes
