#pragma once
// Which way a slider fills or a scrollbar's handle runs as its value goes from 0 to 1.

namespace ml {

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline int AxisOf(FillDirection d) {
  return d == FillDirection::LeftToRight || d == FillDirection::RightToLeft ? 0 : 1;
}
inline bool Reversed(FillDirection d) {
  return d == FillDirection::RightToLeft || d == FillDirection::TopToBottom;
}

}  // namespace ml
