#pragma once
// The game's look, each value defined once: the palette (the plum ink first), the font
// sizes, the corner radii and the outline width of the cards. Screens take their values from
// here; the pictures under assets/art and assets/art/ui carry the same colours in their
// own files.

#include <cstdint>

#include "platform/Math.h"

namespace scenes::kit {

namespace colour {
// The plum outline and ink of every drawing, line and label.
inline constexpr uint32_t kInkHex = 0x3B2A4A;
inline constexpr ml::Color kInk = ml::Color::Hex(kInkHex);
inline constexpr ml::Color kWhite = ml::Color::Hex(0xFFFFFF);
inline constexpr ml::Color kCream = ml::Color::Hex(0xFFF9F0);    // pop-up cards
inline constexpr ml::Color kMargin = ml::Color::Hex(0xFDF0E0);   // behind the picture
inline constexpr ml::Color kTeal = ml::Color::Hex(0x5BB5AD);     // close, OK
inline constexpr ml::Color kMustard = ml::Color::Hex(0xE9B949);  // level badge, coin bonus
inline constexpr ml::Color kPink = ml::Color::Hex(0xF27C8F);     // watch a video
inline constexpr ml::Color kGreen = ml::Color::Hex(0x7FCB8F);    // next, continue, rate
inline constexpr ml::Color kDotOff =
    ml::Color::Hex(0xD9D2E0);  // a page dot not shown (pink: shown)
inline constexpr ml::Color kPaperEdge = ml::Color::Hex(0xC9BFD1);  // the doodle pad's dashed edge
inline constexpr ml::Color kBlush = ml::Color::Hex(0xF6B7C1);      // the finale's pink petals
inline constexpr ml::Color kLocked = ml::Color::Hex(0xAAA0B4);     // a padlock; a locked lane
// The dim veil behind a pop-up.
inline constexpr ml::Color kVeil{0.12f, 0.08f, 0.16f, 0.5f};

// The control gallery's own showcase colours.
inline constexpr ml::Color kPaper = ml::Color::Hex(0xF4EFE6);
inline constexpr ml::Color kOrange = ml::Color::Hex(0xFF8A3D);
inline constexpr ml::Color kGold = ml::Color::Hex(0xFFC800);
inline constexpr ml::Color kStar = ml::Color::Hex(0xFFAF2D);
inline constexpr ml::Color kDeepTeal = ml::Color::Hex(0x2A9D8F);
inline constexpr ml::Color kTrack = ml::Color::Hex(0xDED6CA);
inline constexpr ml::Color kCell = ml::Color::Hex(0xECE4D8);
inline constexpr ml::Color kHeading = ml::Color::Hex(0x786882);

}  // namespace colour

// Font sizes, in canvas units (a 1080 x 1920 reference screen).
namespace font {
inline constexpr float kGameTitle = 128;  // the game's name on the start scene; "The end"
inline constexpr float kHeadline = 84;    // a scene's title; the gallery's big number
inline constexpr float kNumber = 68;      // the level number
inline constexpr float kTitle = 64;       // a pop-up's title
inline constexpr float kPageTitle = 60;   // the gallery's title
inline constexpr float kAmount = 56;      // coin counts
inline constexpr float kBigButton = 52;   // the caption of a scene's one big button
inline constexpr float kRow = 48;         // a settings row
inline constexpr float kButton = 46;      // a caption alone on a button
inline constexpr float kLead = 44;        // the line under a scene's title
inline constexpr float kBody = 40;        // a pop-up's text
inline constexpr float kGalleryButton = 38;
inline constexpr float kGalleryToggle = 36;
inline constexpr float kCaption = 34;  // a caption under a button's icon; gallery headings
inline constexpr float kSmall = 30;    // small print: "LEVEL", the gallery's cells
}  // namespace font

// Corner radii of cards and shapes, in canvas units.
namespace radius {
inline constexpr int kPopUp = 48;
inline constexpr int kPill = 55;   // the coin counter and the coin bonus
inline constexpr int kBadge = 40;  // the level badge; a scene's big button
inline constexpr int kButton = 34;
inline constexpr int kGalleryLane = 30;
inline constexpr int kGalleryButton = 28;
inline constexpr int kGalleryView = 24;
inline constexpr int kGalleryToggle = 18;
inline constexpr int kGalleryCell = 16;
inline constexpr int kBar = 12;  // scrollbars
inline constexpr int kTrack = 10;
}  // namespace radius

// The width of a card's plum outline.
inline constexpr int kOutline = 7;

// The sound mix: the level of the music and of every other sound, on top of each source's
// own volume (which the settings switch between 0 and 1). The win moment, where the music,
// the bell and the tick meet, stays under full scale (tools/winpeak measures it).
namespace mix {
inline constexpr float kMusic = 0.5f;
inline constexpr float kSounds = 0.6f;
}  // namespace mix

}  // namespace scenes::kit
