#include "shell/PopUpStack.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/services/RewardedAdOverlay.h"
#include "platform/ui/Canvas.h"

namespace shell {
namespace {

// The sorting order of the canvas `obj` is drawn on (its outermost canvas).
int CanvasOrder(const ml::GameObject& obj) {
  int order = 0;
  for (const ml::GameObject* at = &obj; at; at = at->parent())
    if (auto* canvas = at->GetComponent<ml::Canvas>(); canvas && canvas->enabled())
      order = canvas->sortingOrder;
  return order;
}

ml::RewardedAdOverlay* PlayingVideo(ml::Engine& engine) {
  for (ml::RewardedAdOverlay* video : engine.FindAll<ml::RewardedAdOverlay>())
    if (video->isActiveAndEnabled() && !video->closed()) return video;
  return nullptr;
}

BackCloses* Topmost(ml::Engine& engine) {
  BackCloses* best = nullptr;
  int bestOrder = 0;
  // Found in scene-tree order, which is the drawing order within one canvas order: the
  // later of two equals is drawn over the earlier.
  for (BackCloses* pop : engine.FindAll<BackCloses>()) {
    if (!pop->isActiveAndEnabled()) continue;
    const int order = CanvasOrder(pop->gameObject());
    if (!best || order >= bestOrder) {
      best = pop;
      bestOrder = order;
    }
  }
  return best;
}

}  // namespace

BackCloses* BackCloses::On(ml::GameObject* obj, std::function<void()> close) {
  auto* back = obj->GetComponent<BackCloses>();
  if (!back) back = obj->AddComponent<BackCloses>();
  back->close = std::move(close);
  return back;
}

ml::GameObject* TopmostOpen(ml::Engine& engine) {
  if (ml::RewardedAdOverlay* video = PlayingVideo(engine)) return &video->gameObject();
  BackCloses* pop = Topmost(engine);
  return pop ? &pop->gameObject() : nullptr;
}

bool CloseTopmost(ml::Engine& engine) {
  if (ml::RewardedAdOverlay* video = PlayingVideo(engine)) {
    video->Close();
    return true;
  }
  BackCloses* pop = Topmost(engine);
  if (!pop) return false;
  // The action may hide or destroy the pop-up itself: keep a copy.
  const std::function<void()> close = pop->close;
  if (close)
    close();
  else
    pop->gameObject().SetActive(false);
  return true;
}

ml::GameObject* PopUpQueue::OpenCard(const ml::GameObject* except) const {
  for (const auto& card : cards)
    if (card && card.get() != except && card->activeSelf()) return card.get();
  return nullptr;
}

bool PopUpQueue::Waiting(const ml::GameObject* card) const {
  for (const auto& w : waiting_)
    if (w.get() == card) return true;
  return false;
}

bool PopUpQueue::Blocked() const {
  for (const auto& b : blockers)
    if (b && b->activeInHierarchy()) return true;
  return false;
}

void PopUpQueue::Show(ml::GameObject* card) {
  if (!card || card->activeSelf() || Waiting(card)) return;
  if (OpenCard() || !waiting_.empty() || Blocked()) {
    waiting_.emplace_back(card);
    return;
  }
  card->SetActive(true);
}

void PopUpQueue::Update() {
  std::erase_if(waiting_, [](const ml::Ref<ml::GameObject>& w) { return !w || w->activeSelf(); });
  if (Blocked()) {
    // The player's own pop-up first: the open card steps back to the front of the line.
    for (const auto& card : cards)
      if (card && card->activeSelf()) {
        card->SetActive(false);
        waiting_.insert(waiting_.begin(), card);
      }
    shown_ = nullptr;
    return;
  }
  // Cards opened over another without asking go back in line; the one open before stays.
  ml::GameObject* keep = shown_ && shown_->activeSelf() ? shown_.get() : OpenCard();
  for (const auto& card : cards)
    if (card && card.get() != keep && card->activeSelf()) {
      card->SetActive(false);
      waiting_.emplace_back(card);
    }
  if (!keep && !waiting_.empty()) {
    keep = waiting_.front().get();
    waiting_.erase(waiting_.begin());
    keep->SetActive(true);
  }
  shown_ = keep;
}

}  // namespace shell
