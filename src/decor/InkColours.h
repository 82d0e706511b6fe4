#pragma once
// The ink colours of the player's line. The plum ink is there from the start and each chapter
// completed unlocks one more; the choice is kept in the preference store under "inkColour"
// (the save file's format stays as it is) and every level draws its line in it.

#include <array>
#include <string_view>

#include "platform/Math.h"

namespace decor {

struct InkColour {
  const char* name;
  ml::Color color;
};

inline constexpr std::array<InkColour, 6> kInkColours{{
    {"Plum", ml::Color::Hex(0x3B2A4A)},
    {"Ocean", ml::Color::Hex(0x2A6FB0)},
    {"Forest", ml::Color::Hex(0x2E8B57)},
    {"Berry", ml::Color::Hex(0xC2185B)},
    {"Sunset", ml::Color::Hex(0xE8650A)},
    {"Violet", ml::Color::Hex(0x7B3FC4)},
}};

inline constexpr std::string_view kInkKey = "inkColour";

// How many colours the player may use: the first, and one per chapter completed.
int UnlockedInks();
// The chosen colour's number (a stored number that names no colour reads as 0).
int ChosenInk();
// Keeps `ink` as the choice, when it is unlocked; false otherwise.
bool ChooseInk(int ink);
// The colour of the line now.
ml::Color LineColour();

}  // namespace decor
