/*
 * Builds the album screen: pages of level cells, a large view that replays one drawing, and a
 * pop-up for a notice. BuildAlbumScene makes the pages first and the large view second, so the
 * cells' tap handlers reach the view through a shared slot that is filled afterwards. At run time
 * AlbumScreen gives the playable levels their look and builds the small pictures page by page. A
 * tap opens DrawingView, which looks its drawing up in the Album, replays the stroke and then
 * plays the win moment. Keeping a newer drawing changes the Album first, then tells the pages to
 * redraw that cell. Pages and view share one LevelFiles, so a level's file is read at most once
 * per scene.
 */
#include "screens/album/AlbumScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "album/Album.h"
#include "album/DrawingReplay.h"
#include "album/StrokeImage.h"
#include "levelfile/LevelFile.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/album/AlbumParts.h"
#include "screens/kit/ScrollSnapRect.h"
#include "screens/share/ShareSheetPopUp.h"
#include "shell/NormalButton.h"
#include "shell/PopUpStack.h"

namespace scenes {
namespace {

using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;
namespace font = kit::font;

// A page is a chapter.
constexpr int kPages = rules::kChapters;
// MakeCell sets cells 484 apart across and 234 down, so this size leaves gaps of 14 and 2; a
// larger cell would overlap its neighbours.
constexpr Vec2 kCell{470, 232};
// The picker's look for a level without a drawing, at the picker's size.
constexpr Vec2 kLook{420, 190};
// Fits inside a cell: 214 of the 232 height leaves 9 above and 9 below.
constexpr Vec2 kThumb{172, 214};
// The large picture fits in this, under the title and over the controls.
constexpr Vec2 kLarge{1000, 1180};
// The row of controls under it.
constexpr float kRowY = 170;
// With three controls, 330 apart, this width leaves gaps of 50; with two, 340 apart, gaps of 60.
constexpr Vec2 kRowButton{280, 150};

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Gives the day as in "3 May 2024". The month is clamped before it indexes the table, so a stored
// 0 reads as January and a 13 as December instead of reading outside the array.
std::string Day(const ml::LocalDateTime& t) {
  const int m = std::clamp(t.month, 1, 12);
  return fmt::format("{} {} {}", t.day, kMonths[m - 1], t.year);
}

// The level picker's look of a level without a drawing: "locked", "done" or "newest".
ml::Sprite LookOf(const char* look) {
  return ml::Sprite::FromFile(fmt::format("art/home/level-{}.svg", look), {1, 1});
}

// The level files the album has read, once each.
class LevelFiles {
 public:
  // Returns null when the file could not be read. The failure is stored as an empty optional too,
  // so a bad file is logged once and not tried again. The pointer stays good while this object
  // lives, because adding to a std::map does not move its other entries.
  const levels::LevelFile* Get(int level) {
    auto it = files_.find(level);
    if (it == files_.end()) {
      std::string error;
      auto file = levels::LoadLevelFile(levels::LevelFilePath(level), error);
      if (!file) ml::Log::Error("The album cannot show level {}'s picture: {}", level, error);
      it = files_.emplace(level, std::move(file)).first;
    }
    return it->second ? &*it->second : nullptr;
  }

 private:
  std::map<int, std::optional<levels::LevelFile>> files_;
};

// The large view: one drawing over its level's picture, replayed, then the win moment.
class DrawingView : public ml::Component {
 public:
  std::shared_ptr<LevelFiles> files;
  ml::Ref<GameObject> pictureSlot;
  ml::Ref<album::DrawingReplay> replay;
  ml::Ref<ml::Text> title;
  ml::Ref<ml::Text> date;
  // Shown only while the level has a newer drawing beside the kept one; Refresh decides.
  ml::Ref<GameObject> switchButton;
  // The row of controls under the picture, which closes up when there is no newer drawing.
  ml::Ref<ml::RectTransform> replayPlace;
  ml::Ref<ml::RectTransform> sharePlace;
  ml::Ref<ml::Text> switchCaption;
  ml::Ref<GameObject> keepButton;
  ml::Ref<ml::AudioSource> ting;
  ml::Ref<ml::AudioSource> tick;
  // Told when a level's kept drawing changed.
  std::function<void(int level)> changed;

  // Starts on the kept drawing, whatever was shown last. The picture must be built before Replay,
  // since BuildPicture hands the replay the stroke it draws into.
  void Open(int level) {
    level_ = level;
    newer_ = false;
    BuildPicture();
    gameObject().SetActive(true);
    Replay();
  }
  void Close() {
    // Stops a tick still waiting in TickLater, so it does not sound after the view has closed.
    StopAllRoutines();
    gameObject().SetActive(false);
  }
  // Starts the shown drawing from the beginning. Stopping the routines first drops the tick of an
  // earlier win moment, which would otherwise sound in the middle of the new replay.
  void Replay() {
    const album::Drawing* d = Shown();
    if (!d || !replay) return;
    StopAllRoutines();
    Refresh(*d);
    if (picture_.animator) picture_.animator->Play(kBeforeWin);
    replay->Play(*d);
  }
  // Ends a replay at once: the whole stroke and the picture as won (before a share).
  void Finish() {
    // Does nothing once the replay has ended, so a win moment already under way is not cut short.
    const album::Drawing* d = Shown();
    if (!d || !replay || !replay->playing()) return;
    replay->Show(*d);
    if (picture_.animator) picture_.animator->Play(kWon);
  }
  void SwitchDrawing() {
    const album::AlbumEntry* e = album::Album::Of(engine()).Find(level_);
    // Turns to the other drawing, but to the newer one only if there is one; without it the flag
    // falls back to false and the kept drawing is replayed.
    newer_ = !newer_ && e && e->newer;
    Replay();
  }
  void KeepNewer() {
    // The order of the tests matters: the Album is asked to change only while the newer drawing is
    // the one on view. If it refuses, the view stays as it is.
    if (!newer_ || !album::Album::Of(engine()).UseNewer(level_)) return;
    // Cleared before Shown and Refresh run, as both read it: from here the view is on the kept
    // drawing, and the date line and buttons must say so.
    newer_ = false;
    if (changed) changed(level_);
    // Looked up again after the Album has changed, then shown whole at once, since the player has
    // already watched it.
    const album::Drawing* d = Shown();
    if (d && replay) replay->Show(*d);
    if (d) Refresh(*d);
  }

  // The win moment, once the stroke is drawn.
  void WinMoment() {
    if (picture_.animator) picture_.animator->Play(kWinMoment);
    // With the sound off, both the ting and the later tick are skipped; the picture's animation
    // has already been started.
    if (!persistence::PlayerSettings::SoundOn()) return;
    if (ting) ting->Play();
    StartRoutine(TickLater());
  }

 private:
  ml::Routine TickLater() {
    co_await ml::Wait{kTickAt};
    if (tick) tick->Play();
  }

  // Finds the drawing on view, or null for a level without an entry. The pointer leads into the
  // Album's own entry, so callers ask again for each action instead of keeping it.
  const album::Drawing* Shown() {
    const album::AlbumEntry* e = album::Album::Of(engine()).Find(level_);
    if (!e) return nullptr;
    return newer_ && e->newer ? &*e->newer : &e->kept;
  }

  void BuildPicture() {
    if (!pictureSlot) return;
    // The slot is used for one level after another, so the last level's picture goes before the
    // new one is built.
    for (const auto& child : pictureSlot->children()) engine().Destroy(child.get());
    // Forgets the old picture's parts before the file is read. If the read fails, the slot stays
    // empty and the animator tests elsewhere skip.
    picture_ = {};
    const levels::LevelFile* file = files ? files->Get(level_) : nullptr;
    if (!file) return;
    ml::Engine::BuildScope scope(engine());
    picture_ = BuildAlbumPicture(pictureSlot.get(), *file, {.size = kLarge}, true);
    if (replay) replay->stroke = picture_.stroke;
  }

  // Brings the texts and controls into line with the level, the flag and the Album entry. It has
  // to run after each change of newer_ or of the entry, because nothing else updates them.
  void Refresh(const album::Drawing& d) {
    const album::AlbumEntry* e = album::Album::Of(engine()).Find(level_);
    if (title) title->text = fmt::format("Level {}", level_);
    if (date)
      date->text = fmt::format("{} {}", newer_ ? "Drawn again on" : "Drawn on", Day(d.drawnAt));
    const bool hasNewer = e && e->newer;
    if (switchButton) switchButton->SetActive(hasNewer);
    // With the switch button at 330, the three controls stand at -330, 0 and 330. Without it, the
    // other two move to -170 and 170, so the row stays centred.
    if (replayPlace) replayPlace->anchoredPosition = {hasNewer ? -330.0f : -170.0f, kRowY};
    if (sharePlace) sharePlace->anchoredPosition = {hasNewer ? 0.0f : 170.0f, kRowY};
    // The caption names the drawing a tap would bring, not the one on view.
    if (switchCaption) switchCaption->text = newer_ ? "Kept" : "Newer";
    if (keepButton) keepButton->SetActive(hasNewer && newer_);
  }

  int level_ = 0;
  // Whether the newer drawing is on view. It can be true only after SwitchDrawing found one.
  bool newer_ = false;
  AlbumPicture picture_;
};

// A level's cell on the pages.
struct Cell {
  // Without a drawing: the picker's look and the control that opens the level.
  ml::Ref<ml::Image> look;
  // Set only for levels without a drawing, as is look; Start relies on that to leave the cards
  // alone.
  ml::Ref<shell::NormalButton> button;
  // With one: where the small picture goes.
  ml::Ref<GameObject> thumb;
  // The dot on a card whose level has a newer drawing waiting; Redraw hides it once that drawing
  // has been kept.
  ml::Ref<GameObject> newerMark;
  // Stays null until the cell's page has been near the view and its picture was built.
  ml::Ref<album::StrokeImage> stroke;
  // True once a build was tried, even if the level file could not be read.
  bool built = false;
};

// The album's pages: builds the small pictures of a page when it comes near the view (the one
// shown and its neighbours) and shows only those, and says once what could not be read.
class AlbumScreen : public ml::Component {
 public:
  std::shared_ptr<LevelFiles> files;
  ml::Ref<levels::ScrollSnapRect> pages;
  // One longer than the last level's number, so that a level is its own index.
  std::array<Cell, rules::kLastLevel + 1> cells;  // by level
  ml::Ref<GameObject> noticePopUp;
  ml::Ref<ml::Text> noticeText;

  // The cell's small picture shows the level's kept drawing again.
  void Redraw(int level) {
    Cell& c = cells[static_cast<std::size_t>(level)];
    const album::AlbumEntry* e = album::Album::Of(engine()).Find(level);
    // Done before the early return, so the mark is right even on a cell whose picture is not built
    // yet. Build calls Redraw later and picks up the drawing kept by then.
    if (c.newerMark) c.newerMark->SetActive(e && e->newer);
    if (!c.stroke || !e) return;
    c.stroke->color = e->kept.ink;
    // The points are replaced, not added to: the cell may already hold the stroke of the drawing
    // that was kept before.
    c.stroke->points.clear();
    for (const album::StrokePoint& p : e->kept.points) c.stroke->points.push_back(p.at);
  }

 protected:
  void Start() override {
    // As the level picker shows them: each playable level, the newest with its own look.
    const auto& save = persistence::SaveSystem::instance;
    // Without a save the cells keep the locked look and stay disabled, as MakeCell left them.
    if (save) {
      const std::vector<int>& list = save->playableLevelList;
      for (int v : list) {
        // Guards the array index below against a number in the save that is not a level.
        if (!rules::IsLevel(v)) continue;
        Cell& c = cells[static_cast<std::size_t>(v)];
        if (!c.look || !c.button) continue;
        // The last entry of the list counts as the newest. For a list of 1, 2, 3, level 3 gets
        // "newest" and 1 and 2 get "done", unless they have a drawing, in which case the line
        // above has skipped them.
        c.look->sprite = LookOf(v == list.back() ? "newest" : "done");
        c.button->interactable = true;
      }
    }
    const std::string notice = album::Album::Of(engine()).TakeNotice();
    if (!notice.empty() && noticePopUp) {
      if (noticeText) noticeText->text = notice;
      noticePopUp->SetActive(true);
    }
  }

  void Update() override {
    // The page shown at once; its neighbours (which a swipe brings into view) one a frame after
    // it, so that no frame rasterises three pages of pictures.
    const int current = pages ? pages->currentPage() : 0;
    bool added = false;
    // The current page comes first in the list. Arriving on page 4 with nothing built shows 4 in
    // the first frame, 3 in the second and 5 in the third. A swipe on to 5 then adds only 6, and
    // the loop below hides 3.
    for (int page : {current, current - 1, current + 1}) {
      if (page < 0 || page >= kPages || near_[static_cast<std::size_t>(page)]) continue;
      if (added && page != current) continue;
      ShowPage(page, true);
      added = true;
    }
    // Pages two or more away are hidden but keep their built pictures, so coming back to one only
    // switches it on.
    for (int page = 0; page < kPages; ++page)
      if (near_[static_cast<std::size_t>(page)] && (page < current - 1 || page > current + 1))
        ShowPage(page, false);
  }

 private:
  void ShowPage(int page, bool on) {
    near_[static_cast<std::size_t>(page)] = on;
    // Pages count from 0 and chapters from 1, hence the added one.
    for (int level = rules::FirstLevelOfChapter(page + 1);
         level <= rules::LastLevelOfChapter(page + 1); ++level) {
      Cell& c = cells[static_cast<std::size_t>(level)];
      // A level without a drawing has no thumb: its look is always there and needs no building.
      if (!c.thumb) continue;
      if (on && !c.built) Build(level, c);
      c.thumb->SetActive(on);
    }
  }

  void Build(int level, Cell& c) {
    // Set before the file is read, so a level whose file fails is not tried again each time its
    // page comes near; its thumb stays empty.
    c.built = true;
    const levels::LevelFile* file = files ? files->Get(level) : nullptr;
    if (!file) return;
    ml::Engine::BuildScope scope(engine());
    c.stroke = BuildAlbumPicture(c.thumb.get(), *file, {.size = kThumb}, false).stroke;
    // Must follow the assignment of the stroke, because Redraw returns early without one. It gives
    // the new stroke its ink and points.
    Redraw(level);
  }

  // The pages whose small pictures are shown: the one in view and its neighbours.
  std::array<bool, kPages> near_{};
};

// A level's cell: with a drawing, a card with the small picture, the number and the day; without
// one, the picker's look of the level, which opens it when it is playable.
// The large view, built over the pages once they are there.
using ViewSlot = std::shared_ptr<ml::Ref<DrawingView>>;

// Which of the two kinds of cell a level gets is settled here, while the scene is built, and shows
// later in which fields of its Cell are set.
void MakeCell(const kit::Screen& ui, GameObject* page, int level, int slot, AlbumScreen& screen,
              ViewSlot view) {
  // Two columns, filled left to right and then down. Slot 5 is odd, so x is 242; its row is 5 / 2
  // = 2, so y is 432 - 468 = -36.
  const float x = slot % 2 == 0 ? -242.0f : 242.0f;
  const float y = 432.0f - 234.0f * static_cast<float>(slot / 2);
  GameObject* obj =
      &ml::AddBox(page, fmt::format("Drawing{}", level), {.at = {x, y}, .size = kCell})
           ->gameObject();
  auto* button = obj->AddComponent<shell::NormalButton>();
  const album::AlbumEntry* entry = album::Album::Of(ui.engine).Find(level);
  if (entry) {
    GameObject* card = kit::MakeCard(obj, {.name = "Card", .place = {.size = kCell}});
    button->targetGraphic = card->GetComponent<ml::Image>();
    GameObject* thumb =
        &ml::AddBox(card, "Thumb",
                    {.anchor = {0, 0.5f}, .at = {18 + kThumb.x / 2, 0}, .size = kThumb})
             ->gameObject();
    // Off until ShowPage builds the picture and switches it on.
    thumb->SetActive(false);
    // The middle of the space right of the small picture, measured from the card's centre. The
    // space runs from 190 to 470, its middle is 330, and less half the card (235) that gives 95.
    const float right = 18 + kThumb.x + (kCell.x - 18 - kThumb.x) / 2 - kCell.x / 2;
    kit::MakeLabel(card, {.name = "Number",
                          .place = {.at = {right, 30}, .size = {250, 110}},
                          .text = std::to_string(level),
                          .fontSize = font::kNumber});
    kit::MakeLabel(card, {.name = "Date",
                          .place = {.at = {right, -55}, .size = {260, 80}},
                          .text = Day(entry->kept.drawnAt),
                          .fontSize = font::kSmall,
                          .color = colour::kHeading,
                          .bold = false});
    ml::Image* mark =
        kit::MakeIcon(card, {.name = "NewerMark",
                             .place = {.anchor = {1, 1}, .at = {-36, -36}, .size = {36, 36}},
                             .sprite = kit::DotSprite("album-newer", colour::kPink)});
    Cell& cell = screen.cells[static_cast<std::size_t>(level)];
    cell.thumb = thumb;
    cell.newerMark = &mark->gameObject();
    cell.newerMark->SetActive(entry->newer.has_value());
    // The handler holds the shared slot and not the view, which does not exist yet when the cells
    // are made. It looks into the slot at each tap.
    button->onClick().AddListener([view, level] {
      if (*view) (*view)->Open(level);
    });
    // Leaves look and button unset, so that Start passes this cell by.
    return;
  }
  // Locked until the record is read (AlbumScreen::Start gives the playable levels their look).
  ml::Image* picture = ml::AddPicture(obj, {.name = "Look",
                                            .place = {.size = kLook},
                                            .sprite = LookOf("locked"),
                                            .color = colour::kWhite});
  kit::MakeLabel(&picture->gameObject(), {.name = "Number",
                                          .place = {.at = {50, 0}, .size = {260, 120}},
                                          .text = std::to_string(level),
                                          .fontSize = font::kNumber});
  button->targetGraphic = picture;
  button->colors.disabledColor = colour::kWhite;
  // Start enables it again if the level is in the save's playable list.
  button->interactable = false;
  Cell& cell = screen.cells[static_cast<std::size_t>(level)];
  cell.look = picture;
  cell.button = button;
  // A pointer to the engine is captured instead of ui, which is a local of BuildAlbumScene and
  // gone by the time of a tap.
  ml::Engine* engine = &ui.engine;
  button->onClick().AddListener(
      [engine, level] { engine->LoadScene(rules::LevelBuildIndex(level)); });
}

// The fill function captures this function's arguments by reference, so it may be called only
// while BuildPages is running.
void BuildPages(const kit::Screen& ui, AlbumScreen& screen, ViewSlot view) {
  screen.pages = &kit::MakeChapterPages(
      ui, ui.canvas,
      {.name = "AlbumPages",
       .title = {.at = {0, 590}, .size = {960, 70}},
       .fill = [&](GameObject* page, int chapter) {
         for (int s = 0; s < rules::kLevelsPerChapter; ++s)
           MakeCell(ui, page, rules::FirstLevelOfChapter(chapter) + s, s, screen, view);
       }});
}

// Each sound gets its own child object and source, so ting and tick do not share one clip.
ml::AudioSource* Sound(GameObject* obj, const char* name, const char* file) {
  GameObject* holder = obj->AddChild(name);
  auto* s = holder->AddComponent<ml::AudioSource>();
  s->clip = ml::AudioClip::Load(fmt::format("sounds/{}", file));
  return s;
}

// Builds the large view once, hidden, to be used for each drawing opened. Its texts and the places
// of its controls are only starting values, which Refresh sets on every replay.
DrawingView* BuildView(const kit::Screen& ui, std::shared_ptr<LevelFiles> files) {
  GameObject* root = &ml::AddBox(ui.canvas, "AlbumView", {.fill = true})->gameObject();
  ml::AddImage(root, {}, colour::kMargin);
  auto* view = root->AddComponent<DrawingView>();
  view->files = std::move(files);
  // The handlers below capture this reference and test it before use, instead of holding a bare
  // pointer to the view.
  ml::Ref<DrawingView> self(view);
  shell::BackCloses::On(root, [self] {
    if (self) self->Close();
  });

  view->title = kit::MakeTitleBar(ui, root,
                                  {.titleName = "ViewTitle",
                                   .backName = "CloseView",
                                   .title = "Level",
                                   .onBack =
                                       [self] {
                                         if (self) self->Close();
                                       }})
                    .title;
  view->date =
      kit::MakeLabel(root, {.name = "ViewDate",
                            .place = {.anchor = {0.5f, 1}, .at = {0, -205}, .size = {900, 70}},
                            .fontSize = font::kLead,
                            .color = colour::kHeading,
                            .bold = false});
  // Measured from the top of the screen: the centre is 260 + 590 = 850 down, so the picture runs
  // from 260 to 1440, below the date line.
  view->pictureSlot =
      &ml::AddBox(root, "ViewPicture",
                  {.anchor = {0.5f, 1}, .at = {0, -260 - kLarge.y / 2}, .size = kLarge})
           ->gameObject();
  auto* replay = root->AddComponent<album::DrawingReplay>();
  view->replay = replay;
  // Links the end of the stroke to the win moment.
  replay->onDrawn = [self] {
    if (self) self->WinMoment();
  };
  view->ting = Sound(root, "Ting", "ting.wav");
  view->tick = Sound(root, "TickSound", "tick.wav");

  ml::Button* again =
      kit::MakeButton(ui, root,
                      {.name = "Replay",
                       .place = {.anchor = {0.5f, 0}, .at = {-330, kRowY}, .size = kRowButton},
                       .color = colour::kTeal,
                       .icon = kit::UiIcon("restart"),
                       .caption = "Again",
                       .onClick = [self] {
                         if (self) self->Replay();
                       }});
  // Kept so that Refresh can move the button when the row closes up.
  view->replayPlace = again->gameObject().GetComponent<ml::RectTransform>();
  shell::NormalButton* share = MakeShareButton(
      ui, root, "ShareDrawing", {.anchor = {0.5f, 0}, .at = {0, kRowY}, .size = kRowButton});
  view->sharePlace = share->gameObject().GetComponent<ml::RectTransform>();
  // Its icon over a caption, like the controls beside it.
  if (GameObject* icon = share->gameObject().Find("Icon")) {
    auto* rect = icon->GetComponent<ml::RectTransform>();
    // For a button 150 high, the icon sits 21 above the centre at a size of 82.5, and the caption
    // 45 below it.
    rect->anchoredPosition = {0, kRowButton.y * 0.14f};
    rect->sizeDelta = Vec2{1, 1} * (kRowButton.y * 0.55f);
  }
  kit::MakeLabel(&share->gameObject(),
                 {.name = "Caption",
                  .place = {.at = {0, -kRowButton.y * 0.3f}, .size = {260, 60}},
                  .text = "Share",
                  .fontSize = font::kCaption});
  // The share shows the whole drawing, however far its replay has come.
  share->onClick().AddListener([self] {
    if (self) self->Finish();
  });
  ml::Button* toggle =
      kit::MakeButton(ui, root,
                      {.name = "SwitchDrawing",
                       .place = {.anchor = {0.5f, 0}, .at = {330, kRowY}, .size = kRowButton},
                       .color = colour::kPink,
                       .caption = "Newer",
                       .onClick = [self] {
                         if (self) self->SwitchDrawing();
                       }});
  view->switchButton = &toggle->gameObject();
  view->switchCaption = toggle->gameObject().Find("Caption")->GetComponent<ml::Text>();
  // Stands above the row: its lower edge is at 345 - 60 = 285 and the row's upper edge at 170 + 75
  // = 245.
  ml::Button* keep =
      kit::MakeButton(ui, root,
                      {.name = "KeepNewer",
                       .place = {.anchor = {0.5f, 0}, .at = {0, 345}, .size = {560, 120}},
                       .color = colour::kGreen,
                       .caption = "Keep this one",
                       .onClick = [self] {
                         if (self) self->KeepNewer();
                       }});
  view->keepButton = &keep->gameObject();
  // Hidden last, once all parts are in place; Open switches it on.
  root->SetActive(false);
  return view;
}

}  // namespace

// The order of the steps counts: the screen component must exist before the pages, which fill its
// cells, and the pages come before the view that lies over them.
void BuildAlbumScene(ml::Engine& engine) {
  kit::Screen ui = kit::MakeScreen(engine);
  GameObject* c = ui.canvas;
  ml::AddImage(c, {}, colour::kMargin);
  auto files = std::make_shared<LevelFiles>();
  auto* screen = c->AddComponent<AlbumScreen>();
  screen->files = files;

  ml::Engine* e = &engine;
  kit::MakeTitleBar(ui, c,
                    {.titleName = "AlbumTitle",
                     .backName = "CloseAlbum",
                     .title = "Your drawings",
                     .width = 700,
                     .onBack = [e] { e->LoadScene(rules::kHomeBuildIndex); }});
  // Stops at the first level with a drawing, as one is enough to choose the lead text.
  bool any = false;
  for (int level = rules::kFirstLevel; level <= rules::kLastLevel && !any; ++level)
    any = album::Album::Of(engine).Find(level) != nullptr;
  kit::MakeLabel(c, {.name = "AlbumLead",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -205}, .size = {1000, 70}},
                     .text = any ? "Tap a drawing to watch it again"
                                 : "Win a level and your drawing of it is kept here",
                     .fontSize = font::kLead,
                     .color = colour::kHeading,
                     .bold = false});

  // Empty while the pages are built; the cells' handlers share it and find the view there once it
  // is set below.
  auto slot = std::make_shared<ml::Ref<DrawingView>>();
  BuildPages(ui, *screen, slot);
  DrawingView* view = BuildView(ui, files);
  *slot = view;
  ml::Ref<AlbumScreen> pagesRef(screen);
  // Called by KeepNewer after the Album has changed, so Redraw reads the new kept drawing and
  // clears the cell's mark.
  view->changed = [pagesRef](int level) {
    if (pagesRef) pagesRef->Redraw(level);
  };

  kit::PopUp notice = kit::MakePopUp(
      ui,
      {.name = "PopUpAlbumNotice", .cardSize = {860, 600}, .title = "Your drawings", .text = " "});
  // Handed to the screen before its Start runs the notice check, which fills in the text and opens
  // the pop-up only if the Album has something to say.
  screen->noticePopUp = notice.root;
  if (GameObject* text = notice.card->Find("Text"))
    screen->noticeText = text->GetComponent<ml::Text>();
  GameObject* noticeRoot = notice.root;
  kit::MakeButton(ui, notice.card,
                  {.name = "OK",
                   .place = {.anchor = {0.5f, 0}, .at = {0, 100}, .size = {400, 130}},
                   .color = colour::kTeal,
                   .caption = "OK",
                   .onClick = [noticeRoot] { noticeRoot->SetActive(false); }});
}

}  // namespace scenes
