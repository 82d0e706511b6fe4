#include "platform/services/RewardedAdOverlay.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace ml {
namespace {

// Above every canvas of the game.
constexpr int kSortingOrder = 30000;
constexpr float kPictureSize = 900.0f;  // canvas units
constexpr float kBallSize = 120.0f;
constexpr float kBarWidth = 900.0f;

// The picture's colour drifts through warm hues, so the "video" visibly plays.
Color PictureColor(float t) {
  // k swings between 0 and 1, one full cycle in about 4.8 seconds (2 pi / 1.3). At t = 0 it is
  // 0.5, which gives red 0.675, green 0.425 and blue 0.60. Every channel stays between 0.30 and
  // 0.90.
  const float k = 0.5f + 0.5f * std::sin(t * 1.3f);
  return {0.45f + 0.45f * k, 0.30f + 0.25f * (1.0f - k), 0.75f - 0.30f * k, 1.0f};
}

}  // namespace

RewardedAdOverlay* RewardedAdOverlay::Open(Engine& engine, const std::string& adUnitId,
                                           float duration, const Look& look) {
  Engine::BuildScope scope(engine);
  GameObject* root = engine.CreateObject("RewardedAdOverlay");
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  // A raycast target over the whole screen: touches stop here.
  AddPicture(root, {.name = "Backdrop", .place = {.fill = true}, .color = look.backdrop});

  Image* pictureImage = AddPicture(
      root, {.name = "Picture",
             .place = {.at = {0, 80}, .size = {kPictureSize, kPictureSize}},
             .sprite = RoundedRectSprite(static_cast<int>(kPictureSize),
                                         static_cast<int>(kPictureSize), look.pictureRadius),
             .color = PictureColor(0.0f),
             .raycastTarget = false});
  GameObject* picture = &pictureImage->gameObject();
  AddLabel(picture, {.name = "Title",
                     .place = {.anchor = {0.5f, 1.0f}, .at = {0, -150}, .size = {820, 140}},
                     .text = look.title,
                     .fontSize = look.titleSize,
                     .color = look.text,
                     .bold = true});
  AddLabel(picture, {.name = "Subtitle",
                     .place = {.anchor = {0.5f, 1.0f}, .at = {0, -270}, .size = {820, 80}},
                     .text = look.subtitle,
                     .fontSize = look.subtitleSize,
                     .color = look.text});
  Image* ballImage = AddPicture(
      picture, {.name = "Ball",
                .place = {.anchor = {0.5f, 0.0f}, .at = {0, 260}, .size = {kBallSize, kBallSize}},
                .sprite = DiscSprite(),
                .color = look.text,
                .raycastTarget = false});

  Text* countdownText = AddLabel(root, {.name = "Countdown",
                                        .place = {.anchor = {0.0f, 1.0f},
                                                  .at = {60, -60},
                                                  .size = {760, 110},
                                                  .pivot = {0.0f, 1.0f}},
                                        .fontSize = look.countdownSize,
                                        .color = look.text,
                                        .align = TextAnchor::MiddleLeft,
                                        .bold = true});

  Image* closeImage = AddPicture(root, {.name = "Close",
                                        .place = {.anchor = {1.0f, 1.0f},
                                                  .at = {-50, -50},
                                                  .size = {130, 130},
                                                  .pivot = {1.0f, 1.0f}},
                                        .sprite = DiscSprite(),
                                        .color = look.close});
  // The button works from the first frame, so a video can be closed before its end, and then no
  // reward is reported.
  auto* closeButton = closeImage->gameObject().AddComponent<Button>();
  AddLabel(&closeImage->gameObject(), {.place = {.fill = true},
                                       .text = "\u00d7",
                                       .fontSize = look.crossSize,
                                       .color = look.backdrop,
                                       .bold = true});

  Image* trackImage = AddPicture(
      root, {.name = "Progress",
             .place = {.anchor = {0.5f, 0.0f}, .at = {0, 300}, .size = {kBarWidth, 24}},
             .sprite = RoundedRectSprite(static_cast<int>(kBarWidth), 24, look.barRadius),
             .color = look.track,
             .raycastTarget = false});
  // Starts with no width. The pivot on the left edge makes it grow to the right when Refresh sets
  // the width.
  Image* fillImage =
      AddPicture(&trackImage->gameObject(),
                 {.name = "Fill",
                  .place = {.anchor = {0.0f, 0.5f}, .size = {0, 24}, .pivot = {0.0f, 0.5f}},
                  .color = look.fill,
                  .raycastTarget = false});

  // Added after the children, because the fields set below point to them.
  auto* overlay = root->AddComponent<RewardedAdOverlay>();
  overlay->adUnitId = adUnitId;
  overlay->duration = duration;
  overlay->remaining_ = duration;
  overlay->countdown_ = countdownText;
  overlay->bar_ = fillImage;
  overlay->ball_ = &ballImage->gameObject();
  // Held from the frame it opens, not its first Update, so no game time slips through.
  overlay->heldTimeScale_ = engine.time().timeScale;
  // Marks the pause as this overlay's own, which RestoreTime needs before it changes anything.
  overlay->timeHeld_ = true;
  engine.SetTimeScale(0.0f);
  engine.DontDestroyOnLoad(root);

  // The listener checks this reference before each use, so a click does nothing once the overlay
  // is gone.
  Ref<RewardedAdOverlay> self(overlay);
  closeButton->onClick.AddListener([self] {
    if (self) self->Close();
  });
  // Sets the countdown text at once, as the label was built without one.
  overlay->Refresh();
  return overlay;
}

void RewardedAdOverlay::Start() {
  Refresh();
}

void RewardedAdOverlay::Update() {
  if (closed_) return;
  // Scaled time stands still while the overlay holds the time scale at 0, so only the unscaled
  // step moves the countdown.
  const float dt = engine().time().unscaledDeltaTime;
  elapsed_ += dt;
  if (!watched_) {
    remaining_ -= dt;
    // A duration of 0 ends here on the first Update.
    if (remaining_ <= 0.0f) {
      // The last step usually overshoots: 0.010 s left minus a 0.016 s frame is -0.006, which
      // would make the bar wider than its track.
      remaining_ = 0.0f;
      watched_ = true;
      // The finished state is drawn before the callback runs, and watched_ is already set, so the
      // reward is reported once.
      Refresh();
      if (onWatched) onWatched();
      return;
    }
  }
  // Still runs after the end, so the picture and ball keep moving until the overlay is closed.
  Refresh();
}

void RewardedAdOverlay::Refresh() {
  if (countdown_) {
    // Rounded up, so 4.2 s left reads "5 s" and the count does not show 0 while time remains.
    countdown_->text = watched_
                           ? std::string("Reward earned")
                           : fmt::format("Reward in {} s", static_cast<int>(std::ceil(remaining_)));
  }
  if (bar_) {
    // With 2 of 5 seconds left this is 0.6, a bar 540 units wide. A duration of 0 counts as full
    // and avoids the division.
    const float done = duration > 0.0f ? 1.0f - remaining_ / duration : 1.0f;
    bar_->gameObject().GetComponent<RectTransform>()->sizeDelta.x = kBarWidth * done;
  }
  if (ball_) {
    // Bounces from side to side of the picture, once a second.
    const float travel = (kPictureSize - kBallSize) * 0.5f - 40.0f;
    auto* rt = ball_->GetComponent<RectTransform>();
    // travel is (900 - 120) / 2 - 40 = 350, so the ball's edge stops 40 units short of the
    // picture's. It is in the middle at 0 s, at the right at 0.5 s and at the left at 1.5 s.
    rt->anchoredPosition.x = travel * std::sin(elapsed_ * 3.14159265f);
    if (auto* picture = ball_->parent())
      picture->GetComponent<Image>()->color = PictureColor(elapsed_);
  }
}

void RewardedAdOverlay::Close() {
  if (closed_) return;
  // Set before the callback, so a second Close, even from within onClosed, returns at once and
  // Update no longer counts towards the reward.
  closed_ = true;
  // Time is restored before onClosed, so the callback finds the game's own scale.
  RestoreTime();
  if (onClosed) onClosed();
  engine().Destroy(&gameObject());
}

// Covers an overlay destroyed without Close, as the service's destructor does.
void RewardedAdOverlay::OnDestroy() {
  RestoreTime();
}

void RewardedAdOverlay::RestoreTime() {
  // After Close, OnDestroy comes here again. Without this flag the second call could undo a pause
  // the game itself began in between, since that also reads as a scale of 0.
  if (!timeHeld_) return;
  timeHeld_ = false;
  // Someone may have changed the scale meanwhile; only undo our own pause.
  if (engine().time().timeScale == 0.0f) engine().SetTimeScale(heldTimeScale_);
}

}  // namespace ml
