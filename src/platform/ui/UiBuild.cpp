/*
 * Turns definition structs into child objects with a RectTransform and an Image or Text.
 * AddPicture and AddLabel first create the box with AddBox, then hand its object to AddImage or
 * AddText, which fill in the component. Two further helpers generate white SVG sprites.
 */
#include "platform/ui/UiBuild.h"

#include <fmt/format.h>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ml {

RectTransform* AddBox(GameObject* parent, const std::string& name, const Place& place) {
  auto* rt = parent->AddChild(name)->AddComponent<RectTransform>();
  if (place.fill) {
    rt->pivot = place.pivot;
    rt->FillParent();
  } else {
    rt->Place(place.anchor, place.at, place.size, place.pivot);
  }
  return rt;
}

Image* AddPicture(GameObject* parent, const PictureDef& def) {
  Image* img = AddImage(&AddBox(parent, def.name, def.place)->gameObject(), def.sprite, def.color);
  img->preserveAspect = def.preserveAspect;
  img->raycastTarget = def.raycastTarget;
  return img;
}

Text* AddLabel(GameObject* parent, const LabelDef& def) {
  return AddText(&AddBox(parent, def.name, def.place)->gameObject(), def.text, def.fontSize,
                 def.color, def.align, def.bold);
}

RectTransform* AddRect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                       Vec2 size, Vec2 pivot) {
  auto* rt = parent->AddChild(name)->AddComponent<RectTransform>();
  rt->Place(anchor, position, size, pivot);
  return rt;
}

Image* AddImage(GameObject* obj, const Sprite& sprite, Color color) {
  auto* img = obj->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  return img;
}

// Fields not passed here keep Text's defaults: wrap stays true, so a long line breaks at the
// rectangle's width, and raycastTarget stays false.
Text* AddText(GameObject* obj, const std::string& text, float fontSize, Color color,
              TextAnchor alignment, bool bold) {
  auto* t = obj->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->bold = bold;
  return t;
}

// By SVG's rules rx is capped at half the width and ry at half the height: radius 60 on 200x100
// gives 60 by 50 corners, no longer circular.
Sprite RoundedRectSprite(int w, int h, int radius) {
  std::string svg = fmt::format(
      "<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{1}' viewBox='0 0 {0} {1}'>"
      "<rect x='0' y='0' width='{0}' height='{1}' rx='{2}' ry='{2}' fill='#ffffff'/></svg>",
      w, h, radius);
  // The name carries all three inputs, such as "rounded-200x100-20", so different shapes never
  // share one.
  return Sprite::FromSvg(fmt::format("rounded-{}x{}-{}", w, h, radius), svg, {1, 1});
}

Sprite DiscSprite() {
  // Radius 48 in a box of 100 leaves a margin of 2 on each side.
  return Sprite::FromSvg(
      "disc",
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
      "<circle cx='50' cy='50' r='48' fill='#ffffff'/></svg>",
      {1, 1});
}

}  // namespace ml
