// The home screen's daily reward: the calendar control in its slot and the calendar panel
// with its seven days, the claim button, the coins shown after a claim and the close controls.

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "economy/NewDailyReward.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/Prices.h"
#include "screens/home/HomeParts.h"
#include "shell/NormalButton.h"

namespace scenes {
namespace {

using economy::NewDailyReward;
using ml::GameObject;
namespace colour = kit::colour;
namespace font = kit::font;

// Takes the bare picture name, with no folder or extension: "tick" loads art/calendar/tick.svg.
ml::Sprite CalendarArt(const char* name) {
  return ml::Sprite::FromFile(fmt::format("art/calendar/{}.svg", name), {1, 1});
}

// One day of the calendar: its highlight, its picture with the day and the coins, the star of
// the claimable day and the tick of a claimed one.
void AddDay(NewDailyReward& daily, GameObject* grid, int p, ml::Vec2 at, bool wide) {
  // The wide form is for day 7, which has a row to itself: 420 across against 200 for the others.
  const ml::Vec2 size = wide ? ml::Vec2{420, 240} : ml::Vec2{200, 240};
  GameObject* slot =
      &ml::AddBox(grid, fmt::format("Day{}", p + 1), {.anchor = {0.5f, 1}, .at = at, .size = size})
           ->gameObject();
  // 40 more than the card each way, so a 20 unit rim shows around it: 240 x 280 behind a small
  // card, 460 x 280 behind the wide one. The glow is added before the card so that the card is
  // drawn over it.
  const ml::Vec2 glowSize{size.x + 40, size.y + 40};
  // Each call adds one entry to canGetEffect, days, canGetEffect2 and ticks, so index p means the
  // same day in all four. That holds only while the days are added in order, once each.
  daily.canGetEffect.emplace_back(ml::AddPicture(slot, {.name = "Glow",
                                                        .place = {.size = glowSize},
                                                        .sprite = CalendarArt("glow"),
                                                        .color = economy::kClaimHidden,
                                                        .raycastTarget = false}));
  daily.days.emplace_back(ml::AddPicture(slot, {.name = "Card",
                                                .place = {.fill = true},
                                                .sprite = CalendarArt(wide ? "day7" : "day"),
                                                .color = colour::kWhite,
                                                .raycastTarget = false}));
  kit::MakeLabel(slot, {.name = "DayLabel",
                        .place = {.anchor = {0.5f, 1}, .at = {0, -34}, .size = {size.x - 20, 44}},
                        .text = fmt::format("Day {}", p + 1),
                        .fontSize = font::kSmall});
  kit::MakeIcon(slot,
                {.name = "Coin",
                 .place = {.at = {0, -10}, .size = {wide ? 110.0f : 80.0f, wide ? 110.0f : 80.0f}},
                 .sprite = kit::Art("coin")});
  // Reads the same table that fills rewardToEarn, so the coins printed on a card match the amount
  // handed to the component. The table needs an entry for p, which runs from 0 to 6.
  kit::MakeLabel(slot, {.name = "Amount",
                        .place = {.anchor = {0.5f, 0}, .at = {0, 42}, .size = {size.x - 20, 54}},
                        .text = fmt::format("{}", rules::kDailyRewardCoins[static_cast<size_t>(p)]),
                        .fontSize = font::kRow});
  ml::Image* star =
      kit::MakeIcon(slot, {.name = "Today",
                           .place = {.anchor = {1, 1}, .at = {-6, -6}, .size = {76, 76}},
                           .sprite = CalendarArt("today")});
  // The star and the tick start switched off, while the glow stays active and is hidden by its
  // colour alone.
  star->gameObject().SetActive(false);
  daily.canGetEffect2.emplace_back(star);
  // Placed at the coin's own spot and added after it, so a shown tick lies over the coin picture.
  ml::Image* tick = kit::MakeIcon(slot, {.name = "Tick",
                                         .place = {.at = {0, -10}, .size = {110, 110}},
                                         .sprite = CalendarArt("tick")});
  tick->gameObject().SetActive(false);
  daily.ticks.emplace_back(tick);
}

// The claim button is hidden by making its picture clear; its word goes with it, so the card
// never shows "Claim" alone (after a claim, while the panel closes, or opened again that day).
class ClaimCaption : public ml::Component {
 public:
  // The picture whose alpha is read; it is never written here.
  ml::Ref<ml::Image> button;
  ml::Ref<ml::Text> caption;

  // Copies only the alpha, so the word keeps its own colour. With either reference empty it does
  // nothing. It is public so that the claim handler can run it at once instead of waiting for the
  // next Update.
  void Follow() {
    if (button && caption) caption->color.a = button->color.a;
  }

 protected:
  // Checked on every update because the button's colour is changed from outside, with nothing to
  // tell this component about it.
  void Update() override { Follow(); }
};

}  // namespace

// Builds the whole panel under the canvas and hands its parts to one NewDailyReward, which is
// returned. Everything that shows only at times starts hidden here: the veil, the panel, the claim
// button, the coins and the due mark. The calendar control needs a "DailyRewardSlot" in the
// canvas; without one the panel is still built, but nothing here opens it and dueMark stays unset.
NewDailyReward* BuildDailyReward(const kit::Screen& ui) {
  GameObject* c = ui.canvas;
  GameObject* root = &ml::AddBox(c, "DailyReward", {.fill = true})->gameObject();
  auto* veil = ml::AddImage(root, {}, colour::kVeil);
  // Only the picture is switched off. The object must stay active, since the sound source and the
  // daily component sit on it too.
  veil->SetEnabled(false);
  // The sound of a claim, played when its source is switched on.
  auto* sound = root->AddComponent<ml::AudioSource>();
  sound->clip = ml::AudioClip::Load("sounds/coins.wav");
  sound->playOnShow = true;
  sound->SetEnabled(false);

  auto* daily = root->AddComponent<NewDailyReward>();
  daily->containerDaily = veil;
  daily->rewardToEarn.assign(rules::kDailyRewardCoins.begin(), rules::kDailyRewardCoins.end());

  GameObject* panel = &ml::AddBox(root, "dailyPanel", {.size = {960, 1500}})->gameObject();
  // Hidden by a zero scale, not by SetActive, so the objects inside stay active while the panel is
  // closed.
  panel->transform().localScale = {0, 0};
  daily->dailyPanel = panel;
  ml::AddImage(panel, kit::CardSprite(960, 1500, kit::radius::kPopUp), colour::kCream);
  kit::MakeLabel(panel, {.name = "Title",
                         .place = {.anchor = {0.5f, 1}, .at = {0, -90}, .size = {800, 100}},
                         .text = "Daily reward",
                         .fontSize = font::kTitle});
  kit::MakeLabel(panel, {.name = "Text",
                         .place = {.anchor = {0.5f, 1}, .at = {0, -170}, .size = {860, 60}},
                         .text = "A present for every day you come by",
                         .fontSize = font::kCaption,
                         .bold = false});

  // With the pivot on its top edge the grid hangs from 240 below the panel's top down to 1060,
  // which leaves the last 440 of the 1500 for the buttons.
  GameObject* grid =
      &ml::AddBox(panel, "Days",
                  {.anchor = {0.5f, 1}, .at = {0, -240}, .size = {720, 820}, .pivot = {0.5f, 1}})
           ->gameObject();
  // Days 1 to 6 in two rows of three. For p = 4 the column is 4 % 3 - 1 = 0, so x is 0, and the
  // row is 4 / 3 = 1, so y is -140 - 270 = -410. The row must be divided as an integer before the
  // cast, or the cards of a row would step downwards.
  for (int p = 0; p < 6; ++p) {
    const float x = static_cast<float>(p % 3 - 1) * 250.0f;
    const float y = -140.0f - static_cast<float>(p / 3) * 270.0f;
    AddDay(*daily, grid, p, {x, y}, false);
  }
  // The third row by the same spacing: -140 - 2 * 270 = -680.
  AddDay(*daily, grid, 6, {0, -680}, true);

  // The handlers below hold this reference, not the bare pointer, and test it before each use.
  ml::Ref<NewDailyReward> ref(daily);
  // The claim handler needs the ClaimCaption, which can only be added once the button exists. So
  // it captures this shared, still empty holder, which is filled after the button is made; a plain
  // copy of the reference would stay empty.
  auto caption = std::make_shared<ml::Ref<ClaimCaption>>();
  // A press button: a double tap claims once.
  shell::AnimateButton* claim =
      kit::MakePressButton(ui, panel,
                           {.name = "ClaimButton",
                            .place = {.anchor = {0.5f, 0}, .at = {0, 250}, .size = {520, 150}},
                            .color = colour::kGreen,
                            .radius = kit::radius::kBadge,
                            .paintFill = true,
                            .caption = "Claim",
                            .captionSize = font::kBigButton,
                            .onClick = [ref, caption] {
                              if (!ref) return;
                              ref->OpenDailySound();
                              ref->RewardClicked();
                              // Brings the word's alpha in line with the button straight after the
                              // claim, before the panel starts to close.
                              if (*caption) (*caption)->Follow();
                              ref->ClosePanel2();
                            }});
  // Until a claim is due the claim button is invisible and takes no touches.
  if (auto* image = claim->gameObject().GetComponent<ml::Image>())
    image->color = economy::kClaimHidden;
  claim->interactable = false;
  daily->timerButton = claim;
  // Sits on the button's own object, next to the picture it follows.
  auto* follow = claim->gameObject().AddComponent<ClaimCaption>();
  follow->button = claim->gameObject().GetComponent<ml::Image>();
  if (GameObject* word = claim->gameObject().Find("Caption"))
    follow->caption = word->GetComponent<ml::Text>();
  // Must come after the picture was made clear above, so the word is clear from the start as well.
  follow->Follow();
  *caption = follow;

  // "Don't show this again" and its undo, one shown at a time.
  GameObject* hideButton = nullptr;
  GameObject* showButton = nullptr;
  // Each handler switches both buttons, yet neither button exists when the first handler is made.
  // Both share this pair, which is filled once the two are built; capturing hideButton itself
  // would keep its null.
  auto pair = std::make_shared<std::pair<ml::Ref<GameObject>, ml::Ref<GameObject>>>();
  // Both buttons have the same place and size, so a swap looks like one button changing its words.
  // Each caption says what a tap will do, not the present setting.
  hideButton = &kit::MakeButton(ui, panel,
                                {.name = "DontShowThis",
                                 .place = {.anchor = {0.5f, 0}, .at = {0, 88}, .size = {640, 104}},
                                 .color = colour::kPaper,
                                 .caption = "Don't open by itself",
                                 .captionSize = font::kCaption,
                                 .onClick =
                                     [ref, pair] {
                                       if (ref) ref->DontShowThisBtn();
                                       if (pair->first) pair->first->SetActive(false);
                                       if (pair->second) pair->second->SetActive(true);
                                     }})
                    ->gameObject();
  showButton = &kit::MakeButton(ui, panel,
                                {.name = "ShowThis",
                                 .place = {.anchor = {0.5f, 0}, .at = {0, 88}, .size = {640, 104}},
                                 .color = colour::kPaper,
                                 .caption = "Open by itself each day",
                                 .captionSize = font::kCaption,
                                 .onClick =
                                     [ref, pair] {
                                       if (ref) ref->ShowThisBtn();
                                       if (pair->first) pair->first->SetActive(true);
                                       if (pair->second) pair->second->SetActive(false);
                                     }})
                    ->gameObject();
  pair->first = hideButton;
  pair->second = showButton;
  // With nothing saved the default 0 gives hidden = false, so "Don't open by itself" is the one
  // shown; a saved 1 shows the other. The setting is read just this once, and later swaps are made
  // by the two handlers.
  const bool hidden = ml::Prefs::GetInt(economy::kDontShowDailyKey, 0) != 0;
  hideButton->SetActive(!hidden);
  showButton->SetActive(hidden);

  kit::MakeButton(
      ui, panel,
      {.name = "CloseDaily",
       .place = {.anchor = {1, 1}, .at = {-20, -20}, .size = {110, 110}, .pivot = {1, 1}},
       .color = colour::kTeal,
       .paintFill = true,
       .caption = "X",
       .captionSize = font::kButton,
       .onClick = [ref] {
         // The close control calls ClosePanel, while a claim ends with ClosePanel2; keep the two
         // paths apart.
         if (ref) ref->ClosePanel();
       }});

  // Shown after a claim, until the panel closes.
  GameObject* coins =
      kit::MakeCard(panel, {.name = "coinDaily",
                            .place = {.anchor = {0.5f, 0}, .at = {0, 250}, .size = {420, 110}},
                            .color = colour::kMustard,
                            .radius = kit::radius::kPill});
  // The icon's centre is 70 in from the left end of the pill, which is 140 left of its middle, so
  // its right edge is at -100. The text box starts at 45 - 140 = -95, just clear of it.
  kit::MakeIcon(coins, {.name = "CoinIcon",
                        .place = {.anchor = {0, 0.5f}, .at = {70, 0}, .size = {80, 80}},
                        .sprite = kit::Art("coin")});
  kit::MakeLabel(coins, {.name = "Text",
                         .place = {.at = {45, 0}, .size = {280, 80}},
                         .text = "Coins added!",
                         .fontSize = font::kCaption});
  // The pill has the claim button's place, so it must stay off while that button can be seen.
  coins->SetActive(false);
  daily->coinDaily = coins;

  // The calendar control of the home screen: opens the panel; its mark shows a claim is due.
  if (GameObject* slot = c->Find("DailyRewardSlot")) {
    ml::Button* open = kit::MakeButton(ui, slot,
                                       {.name = "DailyButton",
                                        .place = {.size = {120, 120}},
                                        .icon = CalendarArt("calendar"),
                                        .iconSize = 96,
                                        .onClick = [ref] {
                                          if (ref) ref->OpenPanel();
                                        }});
    // A child of the control, so it moves with it. The radius of 22 is half its side of 44, which
    // makes it a circle.
    GameObject* mark = kit::MakeCard(&open->gameObject(),
                                     {.name = "DueMark",
                                      .place = {.anchor = {1, 1}, .at = {-4, -4}, .size = {44, 44}},
                                      .color = colour::kPink,
                                      .radius = 22,
                                      .paintFill = true});
    mark->SetActive(false);
    daily->dueMark = mark;
  }
  return daily;
}

}  // namespace scenes
