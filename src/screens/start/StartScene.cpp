/*
 * Builds the opening screen in code and uses the waiting time to draw coming pictures ahead.
 * BuildStartScene makes the LevelLoader, the pictures, the bar and its label, then joins them:
 * ArtPreloader asks the loader what comes next and writes its progress into the slider, and
 * LoadingPercent turns that same slider's value into text. The work is spread over frames, so the
 * screen keeps updating while the lists are worked off.
 */
#include "screens/start/StartScene.h"

#include <algorithm>
#include <string>

#include "levelfile/LevelFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "rules/LevelNumbers.h"
#include "screens/LevelLoader.h"
#include "screens/Preload.h"
#include "screens/kit/Kit.h"
#include "screens/kit/StoryArt.h"
#include "screens/start/LoadingPercent.h"

namespace scenes {
namespace {

using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;

// The bar fills over this much of the 5 s wait, so that it is seen full before it goes.
constexpr float kFillSeconds = 4.5f;
// Rasterises the next scenes' pictures, one a frame, and shows the share done on the bar.
class ArtPreloader : public ml::Component {
 public:
  ml::Ref<levels::LevelLoader> loader;
  ml::Ref<ml::Slider> bar;

 protected:
  void Start() override {
    // The clock's value when this component starts; Update measures the wait from here.
    started_ = engine().time().time;
    // Without a loader this is -1 and both lists stay empty, so the bar follows the clock alone.
    const int next = loader ? loader->nextScene() : -1;
    if (next == rules::kStoryBuildIndex || next == rules::kHomeBuildIndex) {
      pieces_ = SceneArt(engine(), next);
      // And what it drew the last time it came up, beyond its list.
      asks_ = RememberedPictures(engine(), next);
    }
    // The level's pictures go behind those of the next scene, which are needed sooner. The
    // remembered pictures in asks_ wait until all of pieces_ is done.
    if (loader && rules::IsLevelBuildIndex(loader->startLevel)) {
      std::vector<ArtPiece> level = SceneArt(engine(), loader->startLevel);
      pieces_.insert(pieces_.end(), level.begin(), level.end());
    }
  }

  void Update() override {
    // At most one picture a frame. Each index stops at the size of its list, so next_ + nextAsk_
    // ends equal to total and the share reaches exactly 1.
    if (next_ < pieces_.size())
      Rasterise(engine(), pieces_[next_++]);
    else if (nextAsk_ < asks_.size())
      Rasterise(engine(), asks_[nextAsk_++]);
    const size_t total = pieces_.size() + asks_.size();
    // Nothing to draw counts as done, which also avoids dividing zero by zero.
    const float done =
        total == 0 ? 1.0f : static_cast<float>(next_ + nextAsk_) / static_cast<float>(total);
    const float waited = static_cast<float>(engine().time().time - started_) / kFillSeconds;
    // The slower of the two sets the bar: 10 of 40 pictures after 0.9 s gives min(0.25, 0.2) =
    // 0.2. The 1 is the cap once waited has passed it.
    if (bar) bar->SetValueWithoutNotify(std::min({done, waited, 1.0f}));
  }

 private:
  std::vector<ArtPiece> pieces_;
  std::vector<ml::RenderDevice::PictureAsk> asks_;
  size_t next_ = 0, nextAsk_ = 0;
  double started_ = 0.0;
};

}  // namespace

void BuildStartScene(ml::Engine& engine) {
  // First, so the record is read before anything looks at it.
  auto* loader = engine.CreateObject("LevelLoader")->AddComponent<levels::LevelLoader>();

  kit::Screen ui = kit::MakeScreen(engine);
  GameObject* c = ui.canvas;
  ml::AddPicture(c, {.name = "Backdrop",
                     .place = {.fill = true},
                     .sprite = ml::Sprite::FromFile("art/story/park.svg", {1, 1}),
                     .color = colour::kWhite,
                     .raycastTarget = false});
  kit::MakeLabel(c, {.name = "Title",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -660}, .size = {1000, 170}},
                     .text = "Missing Line",
                     .fontSize = kit::font::kGameTitle});
  // Leo and Mia have the same size and stand 320 apart, which leaves 20 between the 300 wide
  // figures.
  kit::MakeIcon(c, {.name = "Leo",
                    .place = {.at = {-160, -240}, .size = {300, 433}},
                    .sprite = HappyCharacter("leo")});
  kit::MakeIcon(c, {.name = "Mia",
                    .place = {.at = {160, -240}, .size = {300, 433}},
                    .sprite = HappyCharacter("mia")});
  kit::MakeIcon(
      c,
      {.name = "Heart", .place = {.at = {0, 80}, .size = {120, 110}}, .sprite = kit::Art("heart")});

  // The bar: a track, its fill, and the percentage above it. The player does not move it.
  GameObject* barObj =
      &ml::AddBox(c, "LoadingBar", {.anchor = {0.5f, 0}, .at = {0, 300}, .size = {720, 44}})
           ->gameObject();
  // A radius of 22 is half the height of 44, so the track's ends are half circles.
  ml::AddImage(barObj, ml::RoundedRectSprite(720, 44, 22), colour::kWhite);
  ml::RectTransform* fill = ml::AddBox(barObj, "Fill", {.fill = true});
  ml::AddImage(&fill->gameObject(), {}, colour::kPink);
  auto* slider = barObj->AddComponent<ml::Slider>();
  slider->fillRect = fill;
  // The slider stays disabled for good, so its disabled colour is the one that counts, and it is
  // set to white.
  slider->interactable = false;
  slider->colors.disabledColor = colour::kWhite;
  // Agrees with the label's first text, "0%", until the preloader writes a value.
  slider->SetValueWithoutNotify(0.0f);
  ml::Text* percent =
      kit::MakeLabel(c, {.name = "Percent",
                         .place = {.anchor = {0.5f, 0}, .at = {0, 390}, .size = {400, 80}},
                         .text = "0%",
                         .fontSize = kit::font::kAmount});

  auto* loading = c->AddComponent<levels::LoadingPercent>();
  loading->percentText = percent;
  loading->runSlider = slider;
  // The preloader needs both references: its Start picks the pictures through loader, and its
  // Update writes to bar.
  auto* preload = c->AddComponent<ArtPreloader>();
  preload->loader = loader;
  preload->bar = slider;
}

}  // namespace scenes
