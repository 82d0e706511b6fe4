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

const Color kBackdrop = Color8(18, 14, 26);
const Color kWhite = Color8(255, 255, 255);
const Color kDim = Color8(170, 160, 190);
const Color kTrack = Color8(60, 52, 76);
const Color kFill = Color8(255, 196, 61);

// The picture's colour drifts through warm hues, so the "video" visibly plays.
Color PictureColor(float t) {
  const float k = 0.5f + 0.5f * std::sin(t * 1.3f);
  return {0.45f + 0.45f * k, 0.30f + 0.25f * (1.0f - k), 0.75f - 0.30f * k, 1.0f};
}

}  // namespace

RewardedAdOverlay* RewardedAdOverlay::Open(Engine& engine, const std::string& adUnitId,
                                           float duration) {
  Engine::BuildScope scope(engine);
  GameObject* root = engine.CreateObject("RewardedAdOverlay");
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;

  GameObject* backdrop = root->AddChild("Backdrop");
  backdrop->AddComponent<RectTransform>()->FillParent();
  // A raycast target over the whole screen: touches stop here.
  backdrop->AddComponent<Image>()->color = kBackdrop;

  RectTransform* picture =
      AddRect(root, "Picture", {0.5f, 0.5f}, {0, 80}, {kPictureSize, kPictureSize}, {0.5f, 0.5f});
  auto* pictureImage = picture->gameObject().AddComponent<Image>();
  pictureImage->sprite = RoundedRectSprite(900, 900, 60);
  pictureImage->color = PictureColor(0.0f);
  pictureImage->raycastTarget = false;
  RectTransform* title = AddRect(&picture->gameObject(), "Title", {0.5f, 1.0f}, {0, -150},
                             {820, 140}, {0.5f, 0.5f});
  AddText(&title->gameObject(), "Missing Line", 96, kWhite, TextAnchor::MiddleCenter, true);
  RectTransform* subtitle = AddRect(&picture->gameObject(), "Subtitle", {0.5f, 1.0f}, {0, -270},
                                {820, 80}, {0.5f, 0.5f});
  AddText(&subtitle->gameObject(), "A rewarded video", 48, kWhite, TextAnchor::MiddleCenter, false);
  RectTransform* ball = AddRect(&picture->gameObject(), "Ball", {0.5f, 0.0f}, {0, 260},
                            {kBallSize, kBallSize}, {0.5f, 0.5f});
  auto* ballImage = ball->gameObject().AddComponent<Image>();
  ballImage->sprite = DiscSprite();
  ballImage->color = kWhite;
  ballImage->raycastTarget = false;

  RectTransform* countdown =
      AddRect(root, "Countdown", {0.0f, 1.0f}, {60, -60}, {760, 110}, {0.0f, 1.0f});
  Text* countdownText = AddText(&countdown->gameObject(), "", 48, kWhite, TextAnchor::MiddleLeft,
                              true);

  RectTransform* close = AddRect(root, "Close", {1.0f, 1.0f}, {-50, -50}, {130, 130}, {1.0f, 1.0f});
  auto* closeImage = close->gameObject().AddComponent<Image>();
  closeImage->sprite = DiscSprite();
  closeImage->color = Color8(255, 255, 255, 230);
  auto* closeButton = close->gameObject().AddComponent<Button>();
  GameObject* cross = close->gameObject().AddChild("Label");
  cross->AddComponent<RectTransform>()->FillParent();
  AddText(cross, "\u00d7", 96, kBackdrop, TextAnchor::MiddleCenter, true);

  RectTransform* track = AddRect(root, "Progress", {0.5f, 0.0f}, {0, 300}, {kBarWidth, 24},
                             {0.5f, 0.5f});
  auto* trackImage = track->gameObject().AddComponent<Image>();
  trackImage->sprite = RoundedRectSprite(900, 24, 12);
  trackImage->color = kTrack;
  trackImage->raycastTarget = false;
  RectTransform* fill = AddRect(&track->gameObject(), "Fill", {0.0f, 0.5f}, {0, 0}, {0, 24},
                            {0.0f, 0.5f});
  auto* fillImage = fill->gameObject().AddComponent<Image>();
  fillImage->color = kFill;
  fillImage->raycastTarget = false;

  RectTransform* unit = AddRect(root, "Unit", {0.5f, 0.0f}, {0, 200}, {1000, 60}, {0.5f, 0.5f});
  AddText(&unit->gameObject(), adUnitId, 30, kDim, TextAnchor::MiddleCenter, false);

  auto* overlay = root->AddComponent<RewardedAdOverlay>();
  overlay->adUnitId = adUnitId;
  overlay->duration = duration;
  overlay->remaining_ = duration;
  overlay->countdown_ = countdownText;
  overlay->bar_ = fillImage;
  overlay->ball_ = &ball->gameObject();
  // Held from the frame it opens, not its first Update, so no game time slips through.
  overlay->heldTimeScale_ = engine.time().timeScale;
  overlay->timeHeld_ = true;
  engine.SetTimeScale(0.0f);
  engine.DontDestroyOnLoad(root);

  Ref<RewardedAdOverlay> self(overlay);
  closeButton->onClick.AddListener([self] {
    if (self) self->Close();
  });
  overlay->Refresh();
  return overlay;
}

void RewardedAdOverlay::Start() { Refresh(); }

void RewardedAdOverlay::Update() {
  if (closed_) return;
  const float dt = engine().time().unscaledDeltaTime;
  elapsed_ += dt;
  if (!watched_) {
    remaining_ -= dt;
    if (remaining_ <= 0.0f) {
      remaining_ = 0.0f;
      watched_ = true;
      Refresh();
      if (onWatched) onWatched();
      return;
    }
  }
  Refresh();
}

void RewardedAdOverlay::Refresh() {
  if (countdown_) {
    countdown_->text = watched_ ? std::string("Reward earned")
                                : fmt::format("Reward in {} s", static_cast<int>(std::ceil(remaining_)));
  }
  if (bar_) {
    const float done = duration > 0.0f ? 1.0f - remaining_ / duration : 1.0f;
    bar_->gameObject().GetComponent<RectTransform>()->sizeDelta.x = kBarWidth * done;
  }
  if (ball_) {
    // Bounces from side to side of the picture, once a second.
    const float travel = (kPictureSize - kBallSize) * 0.5f - 40.0f;
    auto* rt = ball_->GetComponent<RectTransform>();
    rt->anchoredPosition.x = travel * std::sin(elapsed_ * 3.14159265f);
    if (auto* picture = ball_->parent()) picture->GetComponent<Image>()->color = PictureColor(elapsed_);
  }
}

void RewardedAdOverlay::Close() {
  if (closed_) return;
  closed_ = true;
  RestoreTime();
  if (onClosed) onClosed();
  engine().Destroy(&gameObject());
}

void RewardedAdOverlay::OnDestroy() { RestoreTime(); }

void RewardedAdOverlay::RestoreTime() {
  if (!timeHeld_) return;
  timeHeld_ = false;
  // Someone may have changed the scale meanwhile; only undo our own pause.
  if (engine().time().timeScale == 0.0f) engine().SetTimeScale(heldTimeScale_);
}

}  // namespace ml
