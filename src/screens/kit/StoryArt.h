#pragma once
// Pictures the front-door scenes share: Leo and Mia smiling, and the pictures of the
// chapters (a plain card of the chapter's colour while a chapter has no picture yet).

#include <string>

#include "platform/SpriteRenderer.h"

namespace scenes {

// "leo" or "mia" (art/leo.svg, art/mia.svg) with the happy face; the file as it is, worried,
// when it has no happy face.
ml::Sprite HappyCharacter(const std::string& name);

// The picture of chapter 1..10 (art/chapters/NN.svg), or a plain card in the chapter's own
// colour when the file is not there.
ml::Sprite ChapterPicture(int chapter);
// The wedding of the finale as a 3:2 picture, for the card that leads to it.
ml::Sprite FinaleThumbnail();
// The chapter's title: "First sight", "First date" ...
const char* ChapterTitle(int chapter);

}  // namespace scenes
