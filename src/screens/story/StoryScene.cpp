/*
 * Builds the four story panels and two buttons, then brings them in and out with two clips that
 * change nothing but scale. Panels() is the shared table: BuildStoryScene makes objects from it
 * and StoryArt lists its pictures for drawing ahead, so a prop added there reaches both. The clips
 * address objects by name, so the names in StoryController must match those the builder gives. The
 * buttons and the back key end in the same two calls, StoryAnim::ShowSecondHalf and
 * LevelLoader::StartLevel.
 */
#include "screens/story/StoryScene.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/LevelLoader.h"
#include "screens/Preload.h"
#include "screens/kit/Kit.h"
#include "screens/kit/StoryArt.h"
#include "screens/story/StoryAnim.h"
#include "shell/BackKey.h"
#include "shell/NormalButton.h"

namespace scenes {
namespace {

using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;
namespace font = kit::font;

// The park is drawn for this rectangle; above it, the top of its sky.
constexpr Vec2 kPark{1080, 1920};
constexpr ml::Color kParkSky = ml::Color::Hex(0xB9E2F4);
constexpr Vec2 kPanel{960, 720};
// The picture is 60 narrower than its panel, and the props' positions are laid out for this size.
constexpr Vec2 kPicture{900, 520};
constexpr Vec2 kCharacter{180, 260};
constexpr const char* kFirstState = "StoryAnim1";

// One picture on a panel. StoryArt uses only the sprite and the size; the builder uses all the
// fields.
struct Prop {
  const char* name;
  ml::Sprite sprite;
  Vec2 at;  // from the picture's centre
  Vec2 size;
  // Goes unchanged into the object's localRotation; the default of 0 leaves it unturned.
  float turn = 0.0f;
};

// A panel's place in the list decides its object name, its row and the clip that shows it, so
// reordering the list reorders the story.
struct Panel {
  const char* caption;
  std::vector<Prop> props;
};

std::vector<Panel> Panels() {
  // The worried Leo appears in the first panel only; the later panels use the happy one.
  const ml::Sprite worriedLeo = ml::Sprite::FromFile("art/leo.svg", {1, 1});
  const ml::Sprite leo = HappyCharacter("leo");
  const ml::Sprite mia = HappyCharacter("mia");
  const ml::Sprite balloon = ml::Sprite::FromFile("art/story/balloon.svg", {1, 1});
  const ml::Sprite heart = kit::Art("heart");
  return {
      {"One windy day in the park, Leo's balloon got away...",
       {{"Leo", worriedLeo, {-250, -110}, kCharacter},
        {"Balloon", balloon, {150, 110}, {120, 240}, -14}}},
      {"...and Mia caught its string.",
       {{"Leo", leo, {-250, -110}, kCharacter},
        {"Mia", mia, {120, -110}, kCharacter},
        {"Balloon", balloon, {190, 40}, {110, 220}, 6}}},
      {"A smile, a walk, a cup of tea: the start of something.",
       {{"Leo", leo, {-110, -110}, kCharacter},
        {"Mia", mia, {110, -110}, kCharacter},
        {"Heart1", heart, {-20, 150}, {80, 74}, -10},
        {"Heart2", heart, {70, 190}, {60, 55}, 12}}},
      {"Their story is full of missing lines. Draw them in!",
       {{"Leo", leo, {-220, -110}, kCharacter},
        {"Mia", mia, {220, -110}, kCharacter},
        {"MissingLine",
         ml::Sprite::FromFile("art/story/missing-line.svg", {1, 1}),
         {0, -60},
         {300, 90}},
        {"Hand", kit::Art("hand"), {60, 40}, {100, 120}}}},
  };
}

// A panel grows from nothing to full size, with a little overshoot.
ml::AnimationTrack PopIn(const std::string& path, float start) {
  ml::AnimationTrack t;
  t.path = path;
  // The second key holds the scale at zero until `start`; without it the growth would begin at
  // time 0. A start of 1.2 puts the keys at 0, 1.2, 1.55 and 1.7.
  t.scale = {
      {0.0f, {0, 0}}, {start, {0, 0}}, {start + 0.35f, {1.05f, 1.05f}}, {start + 0.5f, {1, 1}}};
  return t;
}
// A single key keeps the object at scale zero. Each clip has a track for all six animated objects,
// so those of the other half are set as well and not left as they were.
ml::AnimationTrack Hidden(const std::string& path) {
  ml::AnimationTrack t;
  t.path = path;
  t.scale = {{0.0f, {0, 0}}};
  return t;
}
// Begins at full size, which Panel1 and Panel2 have reached by 0.7 and 1.7, before NextButton
// starts to grow at 2.0.
ml::AnimationTrack PopOut(const std::string& path) {
  ml::AnimationTrack t;
  t.path = path;
  t.scale = {{0.0f, {1, 1}}, {0.25f, {0, 0}}};
  return t;
}

std::shared_ptr<ml::AnimatorController> StoryController() {
  auto controller = std::make_shared<ml::AnimatorController>();
  // The last growth starts at 2.0 and ends at 2.5, inside the clip's 2.6; a later start needs a
  // longer clip.
  ml::AnimationClip first{kFirstState, 2.6f, false, {}};
  first.tracks = {PopIn("Panel1", 0.2f), PopIn("Panel2", 1.2f), PopIn("NextButton", 2.0f),
                  Hidden("Panel3"),      Hidden("Panel4"),      Hidden("PlayButton")};
  // The old panels are gone at 0.25 and Panel3 starts at 0.3, because it takes the place of
  // Panel1. Panel4 likewise takes that of Panel2.
  ml::AnimationClip second{levels::kStorySecondState, 2.6f, false, {}};
  second.tracks = {PopOut("Panel1"),      PopOut("Panel2"),      Hidden("NextButton"),
                   PopIn("Panel3", 0.3f), PopIn("Panel4", 1.2f), PopIn("PlayButton", 2.0f)};
  // Each state is listed under its clip's name. The second name is the constant that
  // ShowSecondHalf plays and StoryOn compares with, so the three stay in step.
  controller->states = {{kFirstState, first}, {levels::kStorySecondState, second}};
  return controller;
}

// What the story's own controls do next, which is what back does there: in the first half what
// Next does (the second half), in the second what Play does (level 1).
std::function<void()> StoryOn(levels::StoryAnim* control, levels::LevelLoader* levelLoader) {
  // The function is stored in BackKey and outlives this call, so it holds Refs and tests them at
  // each press.
  return [story = ml::Ref<levels::StoryAnim>(control),
          loader = ml::Ref<levels::LevelLoader>(levelLoader)] {
    // Asks the animator which half is playing instead of keeping a flag, so it is right whether
    // Next or the back key started the second half. With no animator there is no half to switch
    // to, and the press goes on to the level.
    const ml::Animator* anim = story ? story->containerAnim.get() : nullptr;
    if (anim && anim->currentState() != levels::kStorySecondState)
      story->ShowSecondHalf();
    else if (loader)
      loader->StartLevel();
  };
}

}  // namespace

// The sizes must be the ones the builder draws at, or the pictures made ahead would not fit their
// use. The result has 2 + 13 = 15 entries, repeats included: happy Leo at kCharacter is listed
// three times. The canvas size is ignored because all sizes here are fixed.
std::vector<ArtPiece> StoryArt(ml::Vec2 /*canvas*/) {
  std::vector<ArtPiece> out = {
      {ml::Sprite::FromFile("art/story/park.svg", {1, 1}), kPark},
      {ml::Sprite::FromFile("art/story/panel-park.svg", {1, 1}), kPicture}};
  for (const Panel& p : Panels())
    for (const Prop& prop : p.props) out.push_back({prop.sprite, prop.size});
  return out;
}

void BuildStoryScene(ml::Engine& engine, shell::BackKey& back) {
  auto* loader = engine.CreateObject("LevelLoader")->AddComponent<levels::LevelLoader>();

  kit::Screen ui = kit::MakeScreen(engine);
  GameObject* c = ui.canvas;
  // The park keeps its shape, standing on the bottom; a taller phone shows more sky above it.
  ml::AddImage(&ml::AddBox(c, "Sky", {.fill = true})->gameObject(), {}, kParkSky);
  ml::AddPicture(c, {.name = "Backdrop",
                     .place = {.anchor = {0.5f, 0}, .size = kPark, .pivot = {0.5f, 0}},
                     .sprite = ml::Sprite::FromFile("art/story/park.svg", {1, 1}),
                     .color = colour::kWhite,
                     .raycastTarget = false});
  // Panels and buttons are made directly under this object, which also carries the Animator,
  // because the tracks give bare names such as "Panel1" with no parent in the path.
  GameObject* story = &ml::AddBox(c, "Story", {.fill = true})->gameObject();

  const std::vector<Panel> panels = Panels();
  for (size_t i = 0; i < panels.size(); ++i) {
    // Panels 1 and 3 at the top, 2 and 4 under them.
    const float y = i % 2 == 0 ? 430.0f : -330.0f;
    // Index 0 becomes "Panel1", the name the tracks use. The rows are 760 apart and a panel is 720
    // high, so 40 stays free between them.
    GameObject* panel = kit::MakeCard(story, {.name = fmt::format("Panel{}", i + 1),
                                              .place = {.at = {0, y}, .size = kPanel},
                                              .color = colour::kCream,
                                              .radius = kit::radius::kPopUp});
    GameObject* picture =
        &ml::AddPicture(panel, {.name = "Picture",
                                .place = {.anchor = {0.5f, 1}, .at = {0, -300}, .size = kPicture},
                                .sprite = ml::Sprite::FromFile("art/story/panel-park.svg", {1, 1}),
                                .color = colour::kWhite,
                                .raycastTarget = false})
             ->gameObject();
    for (const Prop& prop : panels[i].props) {
      ml::Image* img = kit::MakeIcon(
          picture,
          {.name = prop.name, .place = {.at = prop.at, .size = prop.size}, .sprite = prop.sprite});
      img->gameObject().transform().localRotation = prop.turn;
    }
    kit::MakeLabel(panel, {.name = "Caption",
                           .place = {.anchor = {0.5f, 0}, .at = {0, 95}, .size = {880, 130}},
                           .text = panels[i].caption,
                           .fontSize = font::kBody,
                           .bold = false});
    // Starts at the scale of the first clip's first key, so no panel is seen at full size before
    // the animation takes hold.
    panel->transform().localScale = {0, 0};
  }

  auto* anim = story->AddComponent<ml::Animator>();
  anim->controller = StoryController();
  auto* control = story->AddComponent<levels::StoryAnim>();
  // Both ShowSecondHalf and the back key's StoryOn reach the animator through this field.
  control->containerAnim = anim;

  // BackKey calls this only for a press that did not close a pop-up first.
  back.screenStep = StoryOn(control, loader);

  // Copied into the click handler, which runs long after this function's locals are gone.
  ml::Ref<levels::StoryAnim> next(control);
  // Press buttons without the squeeze: the story's animation pops them in and out.
  kit::MakePressButton(ui, story,
                       {.name = "NextButton",
                        .place = {.anchor = {0.5f, 0}, .at = {0, 150}, .size = {420, 150}},
                        .color = colour::kTeal,
                        .caption = "Next",
                        .captionSize = font::kBigButton,
                        .onClick =
                            [next] {
                              if (next) next->ShowSecondHalf();
                            }},
                       false)
      ->gameObject()
      .transform()
      .localScale = {0, 0};
  // Play stands on the same spot as Next. The first clip keeps Play at scale zero and the second
  // does so with Next, so the two do not show together.
  ml::Ref<levels::LevelLoader> play(loader);
  kit::MakePressButton(ui, story,
                       {.name = "PlayButton",
                        .place = {.anchor = {0.5f, 0}, .at = {0, 150}, .size = {520, 170}},
                        .color = colour::kGreen,
                        .radius = kit::radius::kBadge,
                        .paintFill = true,
                        .caption = "Play",
                        .captionSize = font::kHeadline,
                        .onClick =
                            [play] {
                              if (play) play->StartLevel();
                            }},
                       false)
      ->gameObject()
      .transform()
      .localScale = {0, 0};
}

}  // namespace scenes
