/*
 * Lets a finger draw lines in world space over a picture of a sheet. BuildDrawingDemo creates the
 * camera first, then hands it and a line template to a DemoDrawer, whose Update turns the first
 * touch into points on the line begun last. DemoCameraWidth works out the view height again on
 * each update, so a changed screen size is followed.
 */
#include "scenes/DrawingDemo.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace scenes {

void DemoDrawer::Update() {
  const ml::Input& in = engine().input();
  if (in.touchCount() == 0 || !cam) return;
  const ml::Touch& t = in.GetTouch(0);
  ml::Vec2 p = cam->ScreenToWorldPoint(t.position);
  if (t.phase == ml::TouchPhase::Began) {
    ml::GameObject* line = engine().Instantiate(lineTemplate);
    currentLine = line->GetComponent<ml::LineRenderer>();
  }
  // A touch that has just begun goes on to here as well, so even a tap leaves one point. Phases
  // other than Began and Moved add nothing.
  if (!currentLine || (t.phase != ml::TouchPhase::Began && t.phase != ml::TouchPhase::Moved)) return;
  int n = currentLine->positionCount();
  // Skips a point within 0.001 units of the last one, so a finger that barely moves does not pile
  // up duplicates.
  if (n > 0 && ml::Distance(currentLine->GetPosition(n - 1).xy(), p) <= 0.001f) return;
  currentLine->SetPositionCount(n + 1);
  currentLine->SetPosition(n, p);
}

void DemoCameraWidth::Update() {
  ml::Camera* c = gameObject().GetComponent<ml::Camera>();
  ml::Size s = engine().screenSize();
  // Half the view's height in world units: on a 1080 by 1920 screen, 4 / 1080 * 0.5 * 1920 is
  // about 3.56. The width check avoids a division by zero.
  if (c && s.w > 0)
    c->orthographicSize = sceneWidth / static_cast<float>(s.w) * 0.5f * static_cast<float>(s.h);
}

void BuildDrawingDemo(ml::Engine& engine) {
  ml::GameObject* camObj = engine.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<ml::Camera>();
  cam->backgroundColor = ml::Color::Hex(0xFFF4E6);
  camObj->AddComponent<DemoCameraWidth>();

  ml::GameObject* paper = engine.CreateObject("Paper");
  auto* sprite = paper->AddComponent<ml::SpriteRenderer>();
  sprite->sprite = ml::Sprite::FromSvg(
      "demo-paper",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)"
      R"(<rect x="10" y="10" width="380" height="380" rx="40" fill="#FDE7C8" stroke="#3B2A4A" stroke-width="8"/>)"
      R"(<circle cx="200" cy="200" r="60" fill="none" stroke="#E9A0A0" stroke-width="8" stroke-dasharray="20 16"/>)"
      R"(</svg>)",
      {3.6f, 3.6f});
  sprite->sortingOrder = -1;

  ml::GameObject* drawer = engine.CreateObject("Drawer");
  auto* d = drawer->AddComponent<DemoDrawer>();
  d->cam = cam;
  d->lineTemplate = {"Line", [](ml::GameObject& g) {
                       auto* lr = g.AddComponent<ml::LineRenderer>();
                       lr->width = 0.08f;
                       lr->color = ml::Color::Hex(0x3B2A4A);
                     }};
}

}  // namespace scenes
