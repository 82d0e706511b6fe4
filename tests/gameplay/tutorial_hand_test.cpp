// The tutorial hand on a level: it keeps off the characters' faces along the whole stroke
// and hides while the player's finger is down.

#include <gtest/gtest.h>

#include "gameplay/LevelFixture.h"
#include "gameplay/TutorialHand.h"
#include "platform/SpriteRenderer.h"

namespace {

// Mia's face just under the start of the fixture's stroke, where the hand as drawn (hanging
// down and to the right of its fingertip) would cover it, and a second face just above the
// middle of the stroke, where a hand hanging upwards would.
const char* kFaces =
    R"(<g id="femaleAnim"><rect x="150" y="720" width="100" height="300" fill="#E9B949"/>)"
    R"(<g id="femaleAnim-idle"><circle cx="200" cy="760" r="12"/></g></g>)"
    R"(<g id="vicarAnim"><rect x="500" y="380" width="80" height="200" fill="#888"/>)"
    R"(<g id="vicarAnim-idle"><circle cx="540" cy="600" r="12"/></g></g>)";

struct Box {
  ml::Vec2 min, max;
};
// Where the hand's picture lies on screen now, from its transform and sprite.
Box PictureOf(ml::GameObject& hand) {
  const auto* r = hand.GetComponent<ml::SpriteRenderer>();
  const ml::Vec2 at = hand.transform().position().xy(), scale = hand.transform().lossyScale();
  const ml::Vec2 lo{-r->sprite.pivot.x * r->sprite.size.x, -r->sprite.pivot.y * r->sprite.size.y};
  const ml::Vec2 hi = lo + r->sprite.size;
  const float x0 = at.x + lo.x * scale.x, x1 = at.x + hi.x * scale.x;
  const float y0 = at.y + lo.y * scale.y, y1 = at.y + hi.y * scale.y;
  return {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
}
bool Overlap(const Box& a, const gameplay::WorldBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(TutorialHand, NeverCoversAFaceAlongTheStrokeAndHidesWhileTheFingerIsDown) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  fixture::Boot(h, 2, {.tutorial = true, .extra = kFaces});
  ml::GameObject* hand = h.Find("Hand");
  ASSERT_NE(hand, nullptr);
  auto* tutor = hand->GetComponent<gameplay::TutorialHand>();
  auto* picture = hand->GetComponent<ml::SpriteRenderer>();
  // Leo's (in the fixture's corner), Mia's and the vicar's.
  ASSERT_EQ(tutor->faces.size(), 3u);
  const gameplay::WorldBox mia = tutor->faces[1];
  EXPECT_TRUE(mia.min.x < -1.26f && mia.max.x > -1.26f && mia.min.y < -0.31f && mia.max.y > -0.31f)
      << "Mia's face is at world (-1.26, -0.31)";

  // Two rounds of the 3-unit stroke at a unit a second, with its rests and fades.
  float brightest = 0.0f;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    h.Step();
    const float alpha = picture->color.a;
    brightest = std::max(brightest, alpha);
    if (alpha <= 0.0f) continue;
    for (const gameplay::WorldBox& face : tutor->faces)
      ASSERT_FALSE(Overlap(PictureOf(*hand), face))
          << "frame " << frame << ", hand at " << hand->transform().position().x;
  }
  EXPECT_GT(brightest, 0.99f) << "the hand shows where it covers no face";

  // A finger goes down away from the stroke and moves: no hand while it is down.
  ml::Vec2 at = h.WorldToWindow({0.0f, 1.5f});
  h.Down(at.x, at.y);
  for (int i = 1; i <= 90; ++i) {
    h.Move(at.x + static_cast<float>(i), at.y);
    ASSERT_EQ(picture->color.a, 0.0f) << "move " << i;
  }
  h.Up();
  EXPECT_TRUE(h.player().WaitFor([&] { return picture->color.a > 0.99f; }, 3.0f))
      << "back once the finger lifts";
}

}  // namespace
