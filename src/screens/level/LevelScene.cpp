/*
 * Builds a level's world from its parsed file and joins it to the game's logic. A level number is
 * turned into a level file, or into the end scene if that fails. The file then passes through
 * BuildWorld, which creates the camera, art, characters, checkpoints, win check and stroke drawing
 * and leaves pointers to the main pieces in a LevelObjects. The GameManager is made next and takes
 * the win effects and characters from that struct, and BuildLevelScreen comes last because it
 * wires both. Animations are assembled in code as clips whose tracks find child objects by path,
 * so a child's name and its track's path must stay equal.
 */
#include "screens/level/LevelScene.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>

#include "album/WinningStroke.h"
#include "decor/InkColours.h"
#include "economy/UIController.h"
#include "gameplay/CameraScale.h"
#include "gameplay/DetectShapes.h"
#include "gameplay/DrawLine.h"
#include "gameplay/GameManager.h"
#include "gameplay/LineControl.h"
#include "gameplay/MissFeedback.h"
#include "gameplay/PointsScript.h"
#include "gameplay/TutorialHand.h"
#include "gameplay/WinMotion.h"
#include "levelfile/LevelFile.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "rules/LevelNumbers.h"
#include "screens/Preload.h"
#include "screens/end/EndScene.h"
#include "screens/kit/Theme.h"
#include "screens/level/LevelSceneParts.h"
#include "screens/level/LevelScreen.h"

namespace scenes {
namespace {

using ml::Color;
using ml::GameObject;
using ml::Vec2;

// Drawing order of the world, back to front.
enum Order : int {
  // BackdropBeyond draws its strips at one below this value, so the picture covers the place where
  // they overlap.
  kPicture = 0,
  kShowPart = 1,
  kHiddenPart = 2,
  kCharacter = 3,
  // The worried and the smiling face share this order; their opacity, not their depth, decides
  // which one is seen.
  kFace = 4,
  kHint = 5,
  kHearts = 6,
  // The gaps leave the ink above all the art of the picture, and the win effects and the hand
  // above the ink.
  kInk = 10,
  kSparkles = 20,
  kConfetti = 21,
  kTick = 22,
  kHand = 30,
};

// The player's ink: a little wider than the outlines so a finger's line reads well.
constexpr float kInkWidth = 0.045f;

// With a parent, the object is placed at `at` and the art's own centre is ignored; without one, it
// stands at the art's centre and `at` is ignored. Empty art still gives an object, but one with no
// SpriteRenderer, so callers that want the renderer must test for it.
GameObject* Layer(ml::Engine& engine, const char* name, const levels::LayerArt& art, int order,
                  GameObject* parent = nullptr, Vec2 at = {}) {
  GameObject* obj = engine.CreateObject(name, parent);
  obj->transform().localPosition = parent ? ml::Vec3(at) : ml::Vec3(art.centre);
  if (!art.empty()) {
    auto* r = obj->AddComponent<ml::SpriteRenderer>();
    r->sprite = ml::Sprite::FromSvg(art.key, art.svg, art.size);
    r->sortingOrder = order;
  }
  return obj;
}

// `size` is in world units. `pivot` is a fraction of the picture, with y counted up from the
// bottom, and is the point that lands on the object's position.
ml::SpriteRenderer* ArtSprite(GameObject* obj, const char* file, Vec2 size, int order,
                              Vec2 pivot = {0.5f, 0.5f}) {
  auto* r = obj->AddComponent<ml::SpriteRenderer>();
  r->sprite = ml::Sprite::FromFile(fmt::format("art/{}", file), size);
  r->sprite.pivot = pivot;
  r->sortingOrder = order;
  return r;
}

// The renderer of the player's ink.
ml::LineRenderer* AddInk(GameObject& obj) {
  // The scene's first line and the strokes cloned by DrawLine both get their renderer here, so
  // they cannot differ in width, colour or depth.
  auto* lr = obj.AddComponent<ml::LineRenderer>();
  lr->width = kInkWidth;
  lr->color = decor::LineColour();
  lr->sortingOrder = kInk;
  return lr;
}

// Returns the source so that the caller can still change how it plays, as Ting does with
// playOnShow.
ml::AudioSource* Sound(GameObject* obj, const char* file) {
  auto* s = obj->AddComponent<ml::AudioSource>();
  s->clip = ml::AudioClip::Load(fmt::format("sounds/{}", file));
  return s;
}

// `field` picks which key list of the track is filled, and T must be that list's value type: Vec2
// for position, Color for color. The other lists stay empty.
template <class T>
ml::AnimationTrack Track(std::string path, std::vector<ml::Keyframe<T>> keys,
                         std::vector<ml::Keyframe<T>> ml::AnimationTrack::*field) {
  ml::AnimationTrack t;
  t.path = std::move(path);
  t.*field = std::move(keys);
  return t;
}

// Turns (time, opacity) pairs into colour keys. They are white throughout, so the art keeps its
// own colours and only its opacity changes.
ml::AnimationTrack Alpha(std::string path, std::vector<std::pair<float, float>> keys) {
  std::vector<ml::Keyframe<Color>> k;
  for (auto [time, a] : keys) k.push_back({time, Color{1.0f, 1.0f, 1.0f, a}});
  return Track<Color>(std::move(path), std::move(k), &ml::AnimationTrack::color);
}

// A story character: its rig (body and faces) hops, the worried face gives way to a smile
// and three hearts rise above its head when `trigger` fires.
ml::Animator* Character(ml::Engine& engine, const char* name, const levels::CharacterArt& art,
                        const std::string& trigger) {
  // The root holds the character's place in the picture and the rig below it does the moving.
  // Position keys are therefore offsets around zero and work wherever the character stands.
  GameObject* root = engine.CreateObject(name);
  root->transform().localPosition = ml::Vec3(art.body.centre);
  GameObject* rig = root->AddChild("rig");
  Layer(engine, "body", art.body, kCharacter, rig);
  Layer(engine, "idle", art.idle, kFace, rig);
  GameObject* done = Layer(engine, "done", art.done, kFace, rig);
  // The smile starts invisible. A level without a "done" face has no renderer here, hence the
  // test.
  if (auto* r = done->GetComponent<ml::SpriteRenderer>()) r->color.a = 0.0f;
  // The rig's origin is the body's centre, so half the body's height is the top of the head.
  const float top = art.body.size.y * 0.5f;
  // Hearts stand closer together on a narrow body: a width of 0.6 gives 0.18 between them, and
  // from about 0.83 upwards the gap stays at 0.25.
  const float spread = std::min(0.25f, art.body.size.x * 0.3f);
  for (int i = 0; i < 3; ++i) {
    GameObject* heart = rig->AddChild(fmt::format("heart{}", i));
    heart->transform().localPosition = {spread * static_cast<float>(i - 1), top - 0.1f};
    ArtSprite(heart, "heart.svg", {0.2f, 0.184f}, kHearts)->color.a = 0.0f;
  }

  auto controller = std::make_shared<ml::AnimatorController>();
  // The first and last keys of the bob are equal, so the loop restarts without a jump.
  ml::AnimationClip idle{"Idle", 2.4f, true, {}};
  idle.tracks.push_back(Track<Vec2>("rig", {{0.0f, {0, 0}}, {1.2f, {0, 0.012f}}, {2.4f, {0, 0}}},
                                    &ml::AnimationTrack::position));
  ml::AnimationClip hop{"Done", 1.6f, false, {}};
  // The level file chooses how this character reacts; the faces and hearts below are the same for
  // all reactions.
  gameplay::ReactionKeys reaction = gameplay::ReactionFor(art.reaction);
  ml::AnimationTrack moves;
  moves.path = "rig";
  moves.position = reaction.position;
  moves.rotation = reaction.rotation;
  moves.scale = reaction.scale;
  hop.tracks.push_back(moves);
  // A reaction longer than 1.6 seconds stretches the clip so it is not cut off. A shorter one
  // leaves 1.6, which is just when the last heart has faded: it starts at 0.4 and takes 1.2.
  hop.length = std::max(hop.length, reaction.length);
  // Both faces fade over the same 0.08 seconds, one out and one in, so the change reads as a
  // single switch.
  hop.tracks.push_back(Alpha("rig/idle", {{0.0f, 1.0f}, {0.08f, 0.0f}}));
  hop.tracks.push_back(Alpha("rig/done", {{0.0f, 0.0f}, {0.08f, 1.0f}}));
  for (int i = 0; i < 3; ++i) {
    // The hearts follow one another, starting at 0.1, 0.25 and 0.4 seconds.
    float start = 0.1f + 0.15f * static_cast<float>(i);
    float x = spread * static_cast<float>(i - 1);
    std::string path = fmt::format("rig/heart{}", i);
    hop.tracks.push_back(Alpha(path, {{0.0f, 0.0f},
                                      {start, 0.0f},
                                      {start + 0.15f, 1.0f},
                                      {start + 0.9f, 1.0f},
                                      {start + 1.2f, 0.0f}}));
    // Each heart climbs 0.55 while the outer two drift apart: with a spread of 0.25 they go from
    // 0.25 to 0.35 either side, and the middle one, at x = 0, rises straight.
    auto rise =
        Track<Vec2>(path, {{start, {x, top - 0.1f}}, {start + 1.2f, {x * 1.4f, top + 0.45f}}},
                    &ml::AnimationTrack::position);
    rise.scale = {{start, {0.5f, 0.5f}}, {start + 0.3f, {1.0f, 1.0f}}};
    hop.tracks.push_back(rise);
  }
  // Carries on after the reaction with the same bob as Idle, taken from that clip's first track.
  // The single-key tracks hold what Done ended with: smile shown, worried face and hearts hidden.
  ml::AnimationClip happy{"Happy", 2.4f, true, {}};
  happy.tracks.push_back(idle.tracks.front());
  happy.tracks.push_back(Alpha("rig/idle", {{0.0f, 0.0f}}));
  happy.tracks.push_back(Alpha("rig/done", {{0.0f, 1.0f}}));
  for (int i = 0; i < 3; ++i)
    happy.tracks.push_back(Alpha(fmt::format("rig/heart{}", i), {{0.0f, 0.0f}}));
  controller->states = {{"Idle", idle}, {"Done", hop}, {"Happy", happy}};
  // Only the first step waits for `trigger`; the second names none. No transition leaves Happy, so
  // a character that has reacted keeps smiling.
  controller->transitions = {{"Idle", trigger, "Done"}, {"Done", "", "Happy"}};
  auto* animator = root->AddComponent<ml::Animator>();
  animator->controller = controller;
  return animator;
}

// Sparkles that burst around the completed part as soon as the level is won.
GameObject* HitEffect(ml::Engine& engine, const levels::LayerArt& around) {
  GameObject* fx = engine.CreateObject("HitEffect");
  fx->transform().localPosition = ml::Vec3(around.centre);
  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip burst{"Burst", 1.0f, false, {}};
  // Half the size of the ring of sparkles, never under 0.25 a side, so a tiny part still gets a
  // visible burst. A part of 0.3 x 1.2 gives (0.25, 0.6), which puts the top right sparkle there
  // and the top middle one at y = 0.69.
  const Vec2 half{std::max(0.25f, around.size.x * 0.5f), std::max(0.25f, around.size.y * 0.5f)};
  const Vec2 spots[] = {{-1, 1},    {1, 1},      {1, -1},    {-1, -1},
                        {0, 1.15f}, {0, -1.15f}, {1.15f, 0}, {-1.15f, 0}};
  for (int i = 0; i < 8; ++i) {
    std::string name = fmt::format("sparkle{}", i);
    GameObject* s = fx->AddChild(name);
    Vec2 at{spots[i].x * half.x, spots[i].y * half.y};
    s->transform().localPosition = ml::Vec3(at);
    // Scaled to nothing from the start, so a sparkle whose delay is still running does not show.
    s->transform().localScale = {0.0f, 0.0f};
    ArtSprite(s, "sparkle.svg", {0.3f, 0.3f}, kSparkles);
    // Delays run 0, 0.05, 0.1, 0.15 over the four corners and then again over the four sides, so a
    // corner and a side light up together.
    float d = 0.05f * static_cast<float>(i % 4);
    ml::AnimationTrack t;
    t.path = name;
    t.scale = {{d, {0, 0}}, {d + 0.2f, {1.2f, 1.2f}}, {d + 0.6f, {0.7f, 0.7f}}, {d + 0.9f, {0, 0}}};
    t.rotation = {{d, 0.0f}, {d + 0.9f, 90.0f}};
    // The sparkle drifts outwards by a quarter of its distance from the centre while it turns and
    // shrinks.
    t.position = {{d, at}, {d + 0.9f, at * 1.25f}};
    burst.tracks.push_back(t);
  }
  controller->states = {{"Burst", burst}};
  fx->AddComponent<ml::Animator>()->controller = controller;
  fx->SetActive(false);
  return fx;
}

// Confetti over the whole picture, half a second after the win.
GameObject* FinalEffect(ml::Engine& engine) {
  GameObject* fx = engine.CreateObject("FinalEffect");
  // The picture is a child because the clip animates it by path, leaving the effect's own
  // transform alone.
  GameObject* c = fx->AddChild("confetti");
  ArtSprite(c, "confetti.svg", {3.6f, 3.6f}, kConfetti);
  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip pop{"Pop", 1.6f, false, {}};
  ml::AnimationTrack t;
  t.path = "confetti";
  t.scale = {{0.0f, {0.3f, 0.3f}}, {0.5f, {1.05f, 1.05f}}, {1.6f, {1.2f, 1.2f}}};
  t.rotation = {{0.0f, -8.0f}, {1.6f, 8.0f}};
  t.position = {{0.0f, {0, 0}}, {1.6f, {0, -0.3f}}};
  // Fully opaque for the first second, then faded out over the last 0.6 while it goes on growing
  // and sinking.
  t.color = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 1}}, {1.6f, {1, 1, 1, 0}}};
  pop.tracks.push_back(t);
  controller->states = {{"Pop", pop}};
  fx->AddComponent<ml::Animator>()->controller = controller;
  fx->SetActive(false);
  return fx;
}

// The tick mark at the picture's top right corner, with its sound.
GameObject* Tick(ml::Engine& engine, const levels::LevelFile& level) {
  GameObject* tick = engine.CreateObject("tick");
  // The world is centred on the origin, so half its size is the corner. A world of 4 x 5 puts the
  // tick at (1.55, 2.05), and the mark, 0.6 wide, ends 0.15 short of both edges.
  tick->transform().localPosition = {level.worldSize.x * 0.5f - 0.45f,
                                     level.worldSize.y * 0.5f - 0.45f};
  // The pop scales this child only, so the tick's place in the corner is not disturbed.
  GameObject* mark = tick->AddChild("mark");
  ArtSprite(mark, "tick.svg", {0.6f, 0.6f}, kTick);
  Sound(tick, "tick.wav");
  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip pop{"Pop", 0.35f, false, {}};
  ml::AnimationTrack t;
  t.path = "mark";
  t.scale = {{0.0f, {0, 0}}, {0.2f, {1.2f, 1.2f}}, {0.35f, {1, 1}}};
  pop.tracks.push_back(t);
  controller->states = {{"Pop", pop}};
  tick->AddComponent<ml::Animator>()->controller = controller;
  tick->SetActive(false);
  return tick;
}

// The picture's edge row of user units `top` (true) or at the bottom, as an SVG of its own: a
// strip one unit high that, drawn stretched, carries the backdrop on past the picture.
std::string EdgeStrip(const std::string& svg, bool top) {
  // The layer's document begins <svg ... width="W" height="H" viewBox="X Y W H">.
  const size_t open = svg.find("<svg");
  // Each search runs only if the one for the opening tag succeeded, so a text without an <svg> tag
  // falls through to the empty result.
  const size_t close = open == std::string::npos ? open : svg.find('>', open);
  const size_t vb = open == std::string::npos ? open : svg.find("viewBox=\"", open);
  // A viewBox found beyond the end of the root tag belongs to some inner element and must not be
  // used. The empty string tells BackdropStrips that there is no strip.
  if (vb == std::string::npos || vb > close) return {};
  float x = 0, y = 0, w = 0, h = 0;
  // All four numbers are needed, and the picture must be more than one unit high for a row to be
  // cut from it.
  if (std::sscanf(svg.c_str() + vb, "viewBox=\"%f %f %f %f\"", &x, &y, &w, &h) != 4 || w <= 0 ||
      h <= 1)
    return {};
  // The new root looks at one row of the same drawing: a viewBox of "0 0 400 500" becomes "0 0 400
  // 1" for the top and "0 499 400 1" for the bottom. Without preserveAspectRatio="none" the row
  // would keep its shape instead of stretching.
  std::string root = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                 R"(width="{0}" height="1" viewBox="{1} {2} {0} 1" )"
                                 R"(preserveAspectRatio="none">)",
                                 w, x, top ? y : y + h - 1);
  // The rest of the document is kept as it is, its closing </svg> included, since only the root
  // tag is replaced.
  std::string body = svg.substr(close + 1);
  if (top) {
    // Above, only the backdrop (the layer's first shape, a sky or a wall): a tree top or a
    // lamp that touches the top edge would otherwise run on up the screen as a column.
    const size_t layer = body.find("<g id=\"picture\"");
    // Steps past the end of the group's own tag to the next tag, which is the group's first
    // element.
    const size_t first = layer == std::string::npos ? layer : body.find('<', body.find('>', layer));
    const size_t end = first == std::string::npos ? first : body.find('>', first);
    // Cuts only after a self-closing first element, since anything else would be left open by the
    // cut. What stands before the group is kept, and the group and the document are closed again
    // by hand. If the test fails the whole drawing is used.
    if (end != std::string::npos && body[end - 1] == '/' && body.compare(first, 2, "</") != 0)
      body = body.substr(0, end + 1) + "</g></svg>";
  }
  return root + body;
}

// Above and below the picture, up to the screen's edges on any phone: the picture's own top and
// bottom rows, drawn stretched (a sky goes on up, the ground on down).
void BackdropBeyond(ml::Engine& engine, const levels::LayerArt& picture) {
  const std::vector<ml::Sprite> strips = BackdropStrips(picture);
  for (size_t i = 0; i < strips.size(); ++i) {
    // The pivot tells the side: y = 0 means the strip hangs from its lower edge and reaches
    // upwards.
    const bool top = strips[i].pivot.y == 0.0f;
    GameObject* obj = engine.CreateObject(top ? "backdropAbove" : "backdropBelow");
    // For a picture centred at y = 0 and 5 high, the edges are 2.5 and -2.5, and the strips are
    // anchored at 2.496 and -2.496.
    const float edge = picture.centre.y + (top ? 0.5f : -0.5f) * picture.size.y;
    // Half a pixel into the picture, so no seam shows between them.
    obj->transform().localPosition = {picture.centre.x, edge + (top ? -0.004f : 0.004f)};
    auto* r = obj->AddComponent<ml::SpriteRenderer>();
    r->sprite = strips[i];
    r->sortingOrder = kPicture - 1;
  }
}

// The characters' faces, which the tutorial hand and the word of a miss keep clear of: the
// whole face, not only its eyes and mouth, and the little bob of the idle pose.
std::vector<gameplay::WorldBox> FaceBoxes(const levels::LevelFile& level) {
  constexpr float kFaceMargin = 0.1f;
  std::vector<gameplay::WorldBox> out;
  for (const levels::CharacterArt* c : {&level.male, &level.female, &level.vicar}) {
    // Characters that are not in this level, or whose face size is not known, give no box, so the
    // list may be empty.
    if (!c->present() || c->faceSize.x <= 0.0f) continue;
    // The margin is added on each side: a face 0.4 wide gets a box 0.6 wide.
    const Vec2 half = c->faceSize * 0.5f + Vec2{kFaceMargin, kFaceMargin};
    out.push_back({c->faceCentre - half, c->faceCentre + half});
  }
  return out;
}

// Creates the world in order of need: the parts before the detector that holds them, and the
// camera and detector before the stroke drawer that uses both. Pieces the level does not have stay
// null in `out`, and users of `out` must allow for that.
void BuildWorld(ml::Engine& engine, const levels::LevelFile& level, LevelObjects& out) {
  GameObject* camObj = engine.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<ml::Camera>();
  cam->backgroundColor = kit::colour::kMargin;  // beside the picture, where nothing is drawn
  camObj->AddComponent<gameplay::CameraScale>();

  BackdropBeyond(engine, level.picture);
  Layer(engine, "picture", level.picture, kPicture);
  GameObject* showPart = Layer(engine, "ShowPart", level.showPart, kShowPart);
  GameObject* hiddenPart = Layer(engine, "hiddenPart", level.hiddenPart, kHiddenPart);
  // Starts out of sight; the detector is given both this part and ShowPart further down.
  hiddenPart->SetActive(false);
  // Parts of the picture with a win motion of their own (the detector is set below).
  std::vector<gameplay::WinMotion*> motions;
  if (level.hiddenMotion.motion != levels::Motion::None) {
    motions.push_back(hiddenPart->AddComponent<gameplay::WinMotion>());
    motions.back()->motion = level.hiddenMotion;
  }
  for (const levels::MotionLayer& m : level.motionLayers) {
    auto* motion = Layer(engine, ("win-" + m.name).c_str(), m.art, kHiddenPart)
                       ->AddComponent<gameplay::WinMotion>();
    motion->motion = m.motion;
    // Layers marked fromWin are kept out of the picture until the level is won; the others are
    // visible from the start and only begin to move then.
    motion->hiddenUntilWin = m.fromWin;
    motions.push_back(motion);
  }
  // Without a hint layer `out.hintImage` stays null, and BuildLevelScreen takes that as the sign
  // to hide the hint button.
  if (!level.hint.empty()) {
    out.hintImage = Layer(engine, "hintImage", level.hint, kHint);
    out.hintImage->SetActive(false);
  }
  // Each character has a trigger name of its own, and whoever fires the reactions must use the
  // same three names.
  if (level.male.present()) out.male = Character(engine, "maleAnim", level.male, "Done");
  if (level.female.present()) out.female = Character(engine, "femaleAnim", level.female, "Done2");
  if (level.vicar.present()) out.vicar = Character(engine, "vicarAnim", level.vicar, "Done3");

  // The parent stays at the origin, so a checkpoint's local position is also its position in the
  // world. Names count from 1: checkpoint 0 is "point1".
  GameObject* points = engine.CreateObject("pointsParent");
  for (size_t i = 0; i < level.checkpoints.size(); ++i) {
    const levels::Checkpoint& cp = level.checkpoints[i];
    GameObject* p = points->AddChild(fmt::format("point{}", i + 1));
    p->transform().localPosition = ml::Vec3(cp.position);
    p->AddComponent<gameplay::PointsScript>();
    p->AddComponent<ml::CircleCollider2D>()->radius = cp.radius;
  }

  GameObject* ting = engine.CreateObject("Ting");
  // The sound plays whenever the object is shown, so it has to be inactive here or it would not
  // wait for its moment.
  Sound(ting, "ting.wav")->playOnShow = true;
  ting->SetActive(false);

  // The renderer the scene starts with (emptied before the first frame), and the template
  // each stroke copies.
  GameObject* sceneLine = engine.CreateObject("Line");
  auto* sceneRenderer = AddInk(*sceneLine);

  GameObject* detectorObj = engine.CreateObject("DetectShapes");
  auto* detector = detectorObj->AddComponent<gameplay::DetectShapes>();
  detector->pointsToCollect = level.pointsToCollect;
  detector->totalLineLength = level.totalLineLength;
  detector->pointsParent = points;
  detector->hiddenPart = hiddenPart;
  detector->ShowPart = showPart;
  detector->Ting = ting;
  out.detector = detector;
  // The motions were added before the detector existed, so they are linked to it only now.
  for (auto* m : motions) m->detector = detector;

  GameObject* drawerObj = engine.CreateObject("DrawLine");
  auto* drawer = drawerObj->AddComponent<gameplay::DrawLine>();
  drawer->linePrefab = {"Line(Clone)", [](GameObject& g) { AddInk(g); }};
  drawer->lineRenderer = sceneRenderer;
  drawer->cam = cam;
  drawer->shapesDetector = detector;
  out.drawer = drawer;
  drawer->missFeedback = drawerObj->AddComponent<gameplay::MissFeedback>();
  drawer->missFeedback->faces = FaceBoxes(level);
  drawerObj->AddComponent<gameplay::LineControl>();
  // The album keeps the stroke that wins.
  ml::Ref<album::WinningStroke> keeper(drawerObj->AddComponent<album::WinningStroke>());
  keeper->drawer = drawer;
  // The callback holds a Ref and tests it, so a stroke reported after the keeper is gone is simply
  // not kept.
  drawer->onWinningStroke = [keeper](const std::vector<Vec2>& points, Color ink) {
    if (keeper) keeper->Keep(points, ink);
  };

  out.hitEffect = HitEffect(engine, level.hiddenPart);
  out.finalEffect = FinalEffect(engine);
  out.tick = Tick(engine, level);

  // A path needs two points to lead anywhere; with fewer, even a tutorial level gets no hand and
  // `out.hand` stays null.
  if (level.tutorial && level.solution.size() >= 2) {
    // The picture's coordinates count down from the top and pivots count up, so the fingertip
    // becomes about (0.23, 0.94). Moving the object along the path then moves the fingertip along
    // it.
    GameObject* hand = engine.CreateObject("Hand");
    // The fingertip is at (46, 14) of the 200 x 240 picture.
    auto* picture =
        ArtSprite(hand, "hand.svg", {0.5f, 0.6f}, kHand, {46.0f / 200.0f, 1.0f - 14.0f / 240.0f});
    auto* tutor = hand->AddComponent<gameplay::TutorialHand>();
    tutor->path = level.solution;
    tutor->picture = picture;
    tutor->faces = FaceBoxes(level);
    out.hand = hand;
  }
}

}  // namespace

std::vector<ml::Sprite> BackdropStrips(const levels::LayerArt& picture) {
  // Tall enough for a screen five times as high as wide.
  constexpr float kReach = 8.0f;
  std::vector<ml::Sprite> out;
  for (bool top : {true, false}) {
    std::string strip = EdgeStrip(picture.svg, top);
    // What makes a strip fail does not depend on the side, so the result holds either both strips
    // or none. With none, the camera's background colour shows there.
    if (strip.empty()) continue;
    // The suffixes keep the strips' keys apart from the picture's and from each other, as the
    // three are different drawings.
    out.push_back(ml::Sprite::FromSvg(picture.key + (top ? "#above" : "#below"), std::move(strip),
                                      {picture.size.x, kReach}));
    // The pivot is the middle of the edge that touches the picture, so the full height of the
    // strip extends away from it.
    out.back().pivot = {0.5f, top ? 0.0f : 1.0f};
  }
  return out;
}

const std::vector<int>& AvailableLevels() {
  // The folder is listed once, on the first call; later calls return the same list, whatever has
  // changed on disk since.
  static const std::vector<int> levels = levels::ListLevelNumbers(ml::Paths::Asset("levels"));
  return levels;
}

void BuildLevelScene(ml::Engine& engine, int number, shell::BackKey& back) {
  std::string error;
  // Read ahead by the scene before, as a rule.
  auto level = PreparedLevelFile(number, error);
  if (!level) {
    ml::Log::Error("Level {} cannot be played: {}", number, error);
    // The failed level leaves nothing half built: the end scene is made instead, and the return
    // skips the preloading too.
    BuildEndScene(engine, fmt::format("Level {} could not be opened.", number));
    return;
  }
  BuildLevelScene(engine, *level, back);
  // Next, and the way home.
  PreloadNextScenes(engine, {rules::LevelBuildIndex(number + 1), rules::kHomeBuildIndex}, 1.0f);
}

// BuildWorld has to run first, since the manager and the screen are wired from what it puts in
// `objects`.
void BuildLevelScene(ml::Engine& engine, const levels::LevelFile& level, shell::BackKey& back) {
  LevelObjects objects;
  BuildWorld(engine, level, objects);

  GameObject* managerObj = engine.CreateObject("GameManager");
  auto* manager = managerObj->AddComponent<gameplay::GameManager>();
  manager->HitEffect = objects.hitEffect;
  manager->FinalEffect = objects.finalEffect;
  manager->tick = objects.tick;
  manager->tutorial = level.tutorial;
  // Null unless BuildWorld made a hand, which takes both the tutorial flag and a usable solution
  // path.
  manager->Hand = objects.hand;
  manager->maleAnim = objects.male;
  manager->femaleAnim = objects.female;
  manager->vicarAnim = objects.vicar;
  // Closes the loop between the two: the detector reports a completed shape to the manager, which
  // could not be set in BuildWorld because the manager did not exist yet.
  if (objects.detector) objects.detector->completion = manager;

  // Comes last because it fills in the rest of the manager, such as its level label, Next button,
  // rating card and callbacks, and the detector's link to the HUD.
  BuildLevelScreen(engine, level, objects, *manager, back);
}

}  // namespace scenes
