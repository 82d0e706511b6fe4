/*
 * Turns a frame's queued window events into touch phases, pointer flags and key presses, and maps
 * keys to names and back. BeginFrame runs in a fixed order: it drops touches that ended last
 * frame, resets the rest, applies ends held over from the previous frame, then applies the new
 * events as they arrived. The pointer flags come last because they are read off the front touch.
 * Key presses and other-button events last for one frame only.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>

namespace ml {
namespace {

struct KeyNameEntry {
  Key key;
  std::string_view name;
};

constexpr std::array kNamed{
    KeyNameEntry{Key::Escape, "escape"}, KeyNameEntry{Key::Space, "space"},
    KeyNameEntry{Key::Return, "return"}, KeyNameEntry{Key::Backspace, "backspace"},
    KeyNameEntry{Key::Tab, "tab"},       KeyNameEntry{Key::Left, "left"},
    KeyNameEntry{Key::Right, "right"},   KeyNameEntry{Key::Up, "up"},
    KeyNameEntry{Key::Down, "down"},
};

}  // namespace

// Ignores case and tries the fixed names first, then the aliases, single characters and function
// keys. "F5" becomes "f5", atoi reads 5, and F1 + 5 - 1 gives Key::F5.
Key KeyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const auto& e : kNamed)
    if (e.name == lower) return e.key;
  if (lower == "back" || lower == "esc") return Key::Escape;
  // The offset works only while A to Z, and likewise Num0 to Num9, stay consecutive in the enum.
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
    return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (lower[0] - '0'));
  // Needs at least two characters; a lone "f" has already been returned as the letter.
  if (lower.size() >= 2 && lower[0] == 'f') {
    int n = std::atoi(lower.c_str() + 1);
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  // Static storage keeps the returned views valid after the call. Slots 0-25 hold the letters and
  // 26-35 the digits, in enum order, so Num3 is A + 29 and reads "3".
  static const std::array<std::string, 36> letters = [] {
    std::array<std::string, 36> a;
    for (int i = 0; i < 26; ++i)
      a[static_cast<size_t>(i)] = std::string(1, static_cast<char>('a' + i));
    for (int i = 0; i < 10; ++i)
      a[static_cast<size_t>(26 + i)] = std::string(1, static_cast<char>('0' + i));
    return a;
  }();
  for (const auto& e : kNamed)
    if (e.key == key) return e.name;
  int k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Num9))
    return letters[static_cast<size_t>(k - static_cast<int>(Key::A))];
  return "unknown";
}

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// The pointer goes into touches_, so adding or erasing a touch can invalidate it.
Touch* Input::Find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::BeginFrame(const std::vector<InputEvent>& events, int screenHeight) {
  // Touches that ended last frame are gone; the rest hold still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // An end that arrived in the frame its touch began is seen one frame later, so that every
  // touch shows its beginning and its end in separate frames.
  for (const Pending& p : pendingEnds_)
    if (Touch* t = Find(p.fingerId)) t->phase = p.cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  pendingEnds_.clear();
  keysDown_.clear();
  otherButtons_.clear();

  for (const InputEvent& e : events) {
    // Flips y: at a screen height of 600, window y 100 becomes 500.
    Vec2 pos{e.x, static_cast<float>(screenHeight) - e.y};
    switch (e.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerMove:
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::PointerCancel:
        if (e.button != PointerButton::Primary) {
          // Other buttons never become touches; their moves and cancels are dropped.
          if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp)
            otherButtons_.push_back({e.button, e.type == InputEvent::Type::PointerDown, pos});
          break;
        }
        if (e.type == InputEvent::Type::PointerDown) {
          // A repeated press of an id still in the list is ignored, so Find has one match per id.
          if (Find(e.pointerId)) break;
          touches_.push_back({e.pointerId, TouchPhase::Began, pos, {}});
        } else if (Touch* t = Find(e.pointerId)) {
          // Once a touch has ended, later events of this frame no longer move it or change its
          // phase.
          if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
          // Several moves in one frame add up: from x 0 to 3 to 5 gives a delta of 5.
          t->deltaPosition += pos - t->position;
          t->position = pos;
          if (e.type == InputEvent::Type::PointerMove) {
            // A touch that began this frame stays Began even if it moves, so its beginning is not
            // lost.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
          } else if (t->phase == TouchPhase::Began) {
            pendingEnds_.push_back({e.pointerId, e.type == InputEvent::Type::PointerCancel});
          } else {
            t->phase = e.type == InputEvent::Type::PointerCancel ? TouchPhase::Canceled
                                                                 : TouchPhase::Ended;
          }
        }
        break;
      case InputEvent::Type::KeyDown:
        keysDown_.push_back(e.key);
        break;
      default:
        break;
    }
  }

  // The list keeps arrival order, so the front is the oldest touch. When it goes, the next one
  // takes over as pointer, held but not pressed unless it began this frame. With no touches, the
  // last position is kept.
  if (!touches_.empty()) {
    const Touch& first = touches_.front();
    pointerPosition_ = first.position;
    pointerPressed_ = first.phase == TouchPhase::Began;
    pointerReleased_ = first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled;
    pointerHeld_ = !pointerReleased_;
  } else {
    pointerPressed_ = pointerReleased_ = pointerHeld_ = false;
  }
}

}  // namespace ml
