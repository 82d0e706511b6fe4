#pragma once
// Building screens in code. A widget is described by a small definition struct, filled with
// designated initialisers and sensible defaults, and added under a parent:
//
//   AddLabel(card, {.name = "Title", .place = {.anchor = {0.5f, 1}, .at = {0, -90},
//                   .size = {740, 100}}, .text = "Settings", .fontSize = 64});
//
// These know no game: the game's theme (its colours, fonts and corner radii) fills them in.
// The older one-line helpers (AddRect, AddImage, AddText) add to an existing object.

#include <string>

#include "platform/Math.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace ml {

class GameObject;
class Image;
class RectTransform;

// Where a rectangle sits in its parent: its pivot at `at` from the anchor point, or, with
// `fill`, stretched over the whole parent (only the pivot then counts).
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 at{};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  bool fill = false;
};

// A picture: an image of `sprite` tinted by `color` (no sprite: a plain rectangle).
struct PictureDef {
  std::string name = "Picture";
  Place place;
  Sprite sprite;
  Color color{};
  bool preserveAspect = false;
  bool raycastTarget = true;  // whether it takes touches
};

// A label: a line or paragraph of text in its rectangle.
struct LabelDef {
  std::string name = "Label";
  Place place;
  std::string text;
  float fontSize = 40.0f;
  Color color{};
  TextAnchor align = TextAnchor::MiddleCenter;
  bool bold = false;
};

// A new child of `parent` with a RectTransform where `place` says.
RectTransform* AddBox(GameObject* parent, const std::string& name, const Place& place);
Image* AddPicture(GameObject* parent, const PictureDef& def);
Text* AddLabel(GameObject* parent, const LabelDef& def);

// A new child of `parent` with a RectTransform placed by RectTransform::Place.
RectTransform* AddRect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                       Vec2 size, Vec2 pivot = {0.5f, 0.5f});
Image* AddImage(GameObject* obj, const Sprite& sprite, Color color = {});
Text* AddText(GameObject* obj, const std::string& text, float fontSize, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

// White shapes, drawn at the size they are shown; an image's colour tints them.
Sprite RoundedRectSprite(int w, int h, int radius);
Sprite DiscSprite();

}  // namespace ml
