// A level's picture on the canvas, as won, with the player's stroke over it: its layers as the
// level scene draws them, placed in a box that shows the picture's whole world rectangle. The
// large view adds the win moment, played by an animator on the box.

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "album/StrokeImage.h"
#include "gameplay/WinMotion.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "screens/album/AlbumParts.h"
#include "screens/kit/Theme.h"

namespace scenes {
namespace {

using ml::Color;
using ml::GameObject;
using ml::Vec2;

// As the level draws them, in world units.
constexpr float kInkWidth = 0.045f;
constexpr Vec2 kHeartSize{0.2f, 0.184f};
constexpr float kSparkleSize = 0.3f;
constexpr float kTickSize = 0.6f;
// Long after the win, where a part that slides or rises has come to rest.
constexpr float kSettled = 30.0f;

using Keys2 = std::vector<ml::Keyframe<Vec2>>;

Color Alpha(float a) {
  return {1.0f, 1.0f, 1.0f, a};
}

ml::AnimationTrack Fade(std::string path, std::vector<std::pair<float, float>> keys) {
  ml::AnimationTrack t;
  t.path = std::move(path);
  for (auto [time, a] : keys) t.color.push_back({time, Alpha(a)});
  return t;
}

ml::AnimationTrack Still(std::string path, float alpha) {
  return Fade(std::move(path), {{0.0f, alpha}});
}

// A picture of one layer, placed by its world rectangle relative to `origin`.
ml::Image* Layer(GameObject* parent, const std::string& name, const levels::LayerArt& art,
                 float ppu, Vec2 origin = {}, bool fill = false) {
  if (art.empty()) return nullptr;
  ml::Place place{.at = (art.centre - origin) * ppu, .size = art.size * ppu};
  if (fill) place = {.fill = true};
  return ml::AddPicture(parent, {.name = name,
                                 .place = place,
                                 .sprite = ml::Sprite::FromSvg(art.key, art.svg, {1, 1}),
                                 .color = kit::colour::kWhite,
                                 .raycastTarget = false});
}

ml::Image* Art(GameObject* parent, const std::string& name, const char* file, Vec2 at, Vec2 size,
               float alpha) {
  return ml::AddPicture(parent,
                        {.name = name,
                         .place = {.at = at, .size = size},
                         .sprite = ml::Sprite::FromFile(fmt::format("art/{}", file), {1, 1}),
                         .color = Alpha(alpha),
                         .raycastTarget = false});
}

struct Clips {
  std::vector<ml::AnimationTrack> before, win, won;
};

// A story character: its body, the face before and after its reaction, and, in the large view,
// its reaction and three hearts rising.
void Character(GameObject* root, const char* name, const levels::CharacterArt& art, float ppu,
               bool animated, Clips& clips) {
  if (!art.present()) return;
  GameObject* box =
      &ml::AddBox(root, name, {.at = art.body.centre * ppu, .size = art.body.size * ppu})
           ->gameObject();
  GameObject* rig = &ml::AddBox(box, "rig", {.fill = true})->gameObject();
  Layer(rig, "body", art.body, ppu, {}, true);
  // As won: the face after the reaction, or the one face there is.
  ml::Image* idle = Layer(rig, "idle", art.idle, ppu, {}, true);
  ml::Image* done = Layer(rig, "done", art.done, ppu, {}, true);
  if (idle && done) idle->color = Alpha(0.0f);
  if (!animated) return;

  const std::string rigPath = fmt::format("{}/rig", name);
  const gameplay::ReactionKeys reaction = gameplay::ReactionFor(art.reaction);
  ml::AnimationTrack moves;
  moves.path = rigPath;
  for (const auto& k : reaction.position) moves.position.push_back({k.time, k.value * ppu});
  moves.rotation = reaction.rotation;
  moves.scale = reaction.scale;
  ml::AnimationTrack rest;
  rest.path = rigPath;
  rest.position = {{0.0f, {0, 0}}};
  rest.rotation = {{0.0f, 0.0f}};
  rest.scale = {{0.0f, {1, 1}}};
  clips.before.push_back(rest);
  clips.won.push_back(rest);
  clips.win.push_back(moves);
  if (idle && done) {
    clips.before.push_back(Still(rigPath + "/idle", 1.0f));
    clips.before.push_back(Still(rigPath + "/done", 0.0f));
    clips.win.push_back(Fade(rigPath + "/idle", {{0.0f, 1.0f}, {0.08f, 0.0f}}));
    clips.win.push_back(Fade(rigPath + "/done", {{0.0f, 0.0f}, {0.08f, 1.0f}}));
    clips.won.push_back(Still(rigPath + "/idle", 0.0f));
    clips.won.push_back(Still(rigPath + "/done", 1.0f));
  }
  // Hearts over the head, as the level's characters have them.
  const float top = art.body.size.y * 0.5f;
  const float spread = std::min(0.25f, art.body.size.x * 0.3f);
  for (int i = 0; i < 3; ++i) {
    const std::string heart = fmt::format("heart{}", i);
    const float x = spread * static_cast<float>(i - 1);
    const Vec2 from = Vec2{x, top - 0.1f} * ppu, to = Vec2{x * 1.4f, top + 0.45f} * ppu;
    Art(rig, heart, "heart.svg", from, kHeartSize * ppu, 0.0f);
    const std::string path = rigPath + "/" + heart;
    const float start = 0.1f + 0.15f * static_cast<float>(i);
    ml::AnimationTrack rise = Fade(path, {{0.0f, 0.0f},
                                          {start, 0.0f},
                                          {start + 0.15f, 1.0f},
                                          {start + 0.9f, 1.0f},
                                          {start + 1.2f, 0.0f}});
    rise.position = {{start, from}, {start + 1.2f, to}};
    rise.scale = {{start, {0.5f, 0.5f}}, {start + 0.3f, {1.0f, 1.0f}}};
    clips.win.push_back(rise);
    clips.before.push_back(Still(path, 0.0f));
    clips.won.push_back(Still(path, 0.0f));
  }
}

}  // namespace

AlbumPicture BuildAlbumPicture(GameObject* parent, const levels::LevelFile& level, ml::Place place,
                               bool animated) {
  const Vec2 world = level.worldSize;
  const float ppu = std::min(place.size.x / world.x, place.size.y / world.y);
  place.size = world * ppu;
  AlbumPicture out;
  out.root = &ml::AddBox(parent, "Picture", place)->gameObject();
  out.root->AddComponent<ml::Mask>();
  Clips clips;

  Layer(out.root, "picture", level.picture, ppu);
  // What the picture shows before the win (the balloon drifting off) goes at the win; the
  // player's stroke takes the place of the hidden part.
  if (animated && Layer(out.root, "ShowPart", level.showPart, ppu)) {
    clips.before.push_back(Still("ShowPart", 1.0f));
    clips.win.push_back(Fade("ShowPart", {{0.0f, 1.0f}, {0.15f, 0.0f}}));
    clips.won.push_back(Still("ShowPart", 0.0f));
  }
  for (const levels::MotionLayer& m : level.motionLayers) {
    const std::string name = "win-" + m.name;
    ml::Image* image = Layer(out.root, name, m.art, ppu);
    if (!image) continue;
    // A part that slides or rises stays where it went.
    const Vec2 home = m.art.centre * ppu;
    Vec2 settled = home;
    if (m.motion.motion == levels::Motion::Slide || m.motion.motion == levels::Motion::Rise)
      settled = (m.art.centre + gameplay::PoseAt(m.motion, kSettled).offset) * ppu;
    image->gameObject().GetComponent<ml::RectTransform>()->anchoredPosition = settled;
    if (!animated) continue;
    ml::AnimationTrack before = Still(name, m.fromWin ? 0.0f : 1.0f);
    before.position = {{0.0f, home}};
    ml::AnimationTrack won = Still(name, 1.0f);
    won.position = {{0.0f, settled}};
    ml::AnimationTrack win = Fade(name, {{0.0f, m.fromWin ? 0.0f : 1.0f}, {0.15f, 1.0f}});
    const float delay = m.motion.delay;
    win.position = {{0.0f, home}, {delay, home}, {delay + 1.2f, settled}};
    clips.before.push_back(before);
    clips.win.push_back(win);
    clips.won.push_back(won);
  }
  Character(out.root, "maleAnim", level.male, ppu, animated, clips);
  Character(out.root, "femaleAnim", level.female, ppu, animated, clips);
  Character(out.root, "vicarAnim", level.vicar, ppu, animated, clips);

  // The player's ink, over the picture as the level draws it.
  GameObject* strokeObj = &ml::AddBox(out.root, "Stroke", {.fill = true})->gameObject();
  out.stroke = strokeObj->AddComponent<album::StrokeImage>();
  out.stroke->worldSize = world;
  out.stroke->width = kInkWidth;
  if (!animated) return out;

  // Sparkles round the completed part, and the tick in the top right corner.
  const levels::LayerArt& around = level.hiddenPart;
  const Vec2 half{std::max(0.25f, around.size.x * 0.5f), std::max(0.25f, around.size.y * 0.5f)};
  const Vec2 spots[] = {{-1, 1},    {1, 1},      {1, -1},    {-1, -1},
                        {0, 1.15f}, {0, -1.15f}, {1.15f, 0}, {-1.15f, 0}};
  for (int i = 0; i < 8; ++i) {
    const std::string name = fmt::format("sparkle{}", i);
    const Vec2 off{spots[i].x * half.x, spots[i].y * half.y};
    const Vec2 at = (around.centre + off) * ppu, out1 = (around.centre + off * 1.25f) * ppu;
    Art(out.root, name, "sparkle.svg", at, Vec2{kSparkleSize, kSparkleSize} * ppu, 1.0f)
        ->gameObject()
        .transform()
        .localScale = {0, 0};
    const float d = 0.05f * static_cast<float>(i % 4);
    ml::AnimationTrack t;
    t.path = name;
    t.scale = {{d, {0, 0}}, {d + 0.2f, {1.2f, 1.2f}}, {d + 0.6f, {0.7f, 0.7f}}, {d + 0.9f, {0, 0}}};
    t.rotation = {{d, 0.0f}, {d + 0.9f, 90.0f}};
    t.position = {{d, at}, {d + 0.9f, out1}};
    clips.win.push_back(t);
    ml::AnimationTrack gone;
    gone.path = name;
    gone.scale = {{0.0f, {0, 0}}};
    clips.before.push_back(gone);
    clips.won.push_back(gone);
  }
  const Vec2 tickAt = Vec2{world.x * 0.5f - 0.45f, world.y * 0.5f - 0.45f} * ppu;
  Art(out.root, "tick", "tick.svg", tickAt, Vec2{kTickSize, kTickSize} * ppu, 1.0f);
  ml::AnimationTrack tick;
  tick.path = "tick";
  tick.scale = {
      {0.0f, {0, 0}}, {kTickAt, {0, 0}}, {kTickAt + 0.2f, {1.2f, 1.2f}}, {kTickAt + 0.35f, {1, 1}}};
  clips.win.push_back(tick);
  ml::AnimationTrack hidden;
  hidden.path = "tick";
  hidden.scale = {{0.0f, {0, 0}}};
  clips.before.push_back(hidden);
  ml::AnimationTrack shown = hidden;
  shown.scale = {{0.0f, {1, 1}}};
  clips.won.push_back(shown);

  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip before{kBeforeWin, 0.1f, false, clips.before};
  ml::AnimationClip win{kWinMoment, 1.8f, false, clips.win};
  ml::AnimationClip won{kWon, 0.1f, false, clips.won};
  controller->states = {{kBeforeWin, before}, {kWinMoment, win}, {kWon, won}};
  controller->transitions = {{kWinMoment, "", kWon}};
  controller->defaultState = kWon;
  out.animator = out.root->AddComponent<ml::Animator>();
  out.animator->controller = controller;
  return out;
}

}  // namespace scenes
