#pragma once
// Small helpers for building screens in code: a rectangle under a parent, an image, a label,
// and the plain white shapes that images tint (a rounded rectangle, a disc).

#include <string>

#include "platform/Math.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace ml {

class GameObject;
class Image;
class RectTransform;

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
