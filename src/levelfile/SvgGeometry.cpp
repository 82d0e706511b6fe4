/*
 * Turns SVG text into plain geometry: transform lists fold into one affine matrix, and path data
 * becomes polylines in which curves and arcs are cut into short chords. A scanner holds the text
 * and one cursor, and the number list and path readers pull their values through it. The path
 * reader keeps the pen position and the last control point, and hands curved segments to append
 * helpers that add points after a start point already in the polyline. The transform and path
 * readers return nothing and fill in an error message on bad input, while the number list reader
 * only returns nothing.
 */
#include "levelfile/SvgGeometry.h"
#include "platform/FromChars.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace levels {
namespace {

constexpr float kPi = 3.14159265358979f;

// Reads SVG numbers and flags from a string, the way path data and transform lists write
// them: separators are optional wherever a sign or a second decimal point starts a new one.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  void SkipSeparators() {
    while (i_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[i_])) || s_[i_] == ','))
      ++i_;
  }
  bool AtEnd() {
    SkipSeparators();
    return i_ >= s_.size();
  }
  char Peek() {
    SkipSeparators();
    return i_ < s_.size() ? s_[i_] : '\0';
  }
  // Does not skip separators itself, so a Peek has to come first to put the cursor on the
  // character wanted.
  char Take() { return i_ < s_.size() ? s_[i_++] : '\0'; }
  bool NextIsNumber() {
    char c = Peek();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  size_t position() const { return i_; }

  // Finds the end of the number by hand, then converts exactly that span. "1.5.5-2" reads as 1.5,
  // .5 and -2, because a second point or a sign ends the number before it. On failure the cursor
  // stays at the start of the bad text, which is where FlattenPath's error message then points.
  std::optional<float> Number() {
    SkipSeparators();
    size_t start = i_;
    size_t j = i_;
    if (j < s_.size() && (s_[j] == '-' || s_[j] == '+')) ++j;
    bool digits = false;
    while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) ++j, digits = true;
    if (j < s_.size() && s_[j] == '.') {
      ++j;
      while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) ++j, digits = true;
    }
    if (!digits) return std::nullopt;
    // The exponent belongs to the number only if a digit follows it; otherwise the 'e' is left for
    // the next read.
    if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
      size_t k = j + 1;
      if (k < s_.size() && (s_[k] == '-' || s_[k] == '+')) ++k;
      if (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) {
        while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) ++k;
        j = k;
      }
    }
    // from_chars takes no leading '+'.
    size_t from = s_[start] == '+' ? start + 1 : start;
    float v = 0.0f;
    auto [p, ec] = ml::FromChars(s_.data() + from, s_.data() + j, v);
    // The conversion has to use up the whole scanned span, and a value that does not fit a finite
    // float is refused, so later arithmetic starts from finite numbers.
    if (ec != std::errc() || p != s_.data() + j || !std::isfinite(v)) return std::nullopt;
    i_ = j;
    return v;
  }

  // An arc flag: a single 0 or 1, which may run straight into the next number ("a5 5 0 01 1 1").
  std::optional<bool> Flag() {
    char c = Peek();
    if (c != '0' && c != '1') return std::nullopt;
    ++i_;
    return c == '1';
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// The number of chords for a curve of the given length: length 10 with maxStep 3 gives ceil(3.33)
// = 4. The result lies between `minimum` and 4096, so a huge curve gets chords longer than maxStep
// instead of endless points.
int Steps(float length, float maxStep, int minimum) {
  // Clamped while still a float: converting a huge or NaN count to int is undefined.
  float n = std::ceil(length / std::max(maxStep, 1e-3f));
  // Written as a negated comparison so that NaN, which compares false with everything, also ends
  // up at the minimum.
  if (!(n > static_cast<float>(minimum))) return minimum;
  return static_cast<int>(std::min(n, 4096.0f));
}

void AppendCubic(std::vector<ml::Vec2>& out, ml::Vec2 p0, ml::Vec2 p1, ml::Vec2 p2, ml::Vec2 p3,
                 float maxStep) {
  // The control polygon is never shorter than the curve, so its length is a cheap upper bound for
  // the chord count. Steps are even in t and not in distance, so a single chord can still exceed
  // maxStep.
  float hull = ml::Distance(p0, p1) + ml::Distance(p1, p2) + ml::Distance(p2, p3);
  int n = Steps(hull, maxStep, 2);
  // Starts at 1 because p0 is already the polyline's last point; at i == n the weights leave just
  // p3.
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
    out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                  p3 * (t * t * t));
  }
}

void AppendQuad(std::vector<ml::Vec2>& out, ml::Vec2 p0, ml::Vec2 p1, ml::Vec2 p2, float maxStep) {
  float hull = ml::Distance(p0, p1) + ml::Distance(p1, p2);
  int n = Steps(hull, maxStep, 2);
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
    out.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
}

// The signed angle that turns u into v, from -pi to pi. The vectors need not have unit length, as
// atan2 uses only the ratio and signs of its arguments.
float VectorAngle(ml::Vec2 u, ml::Vec2 v) {
  float a = std::atan2(ml::Cross(u, v), ml::Dot(u, v));
  return a;
}

// An elliptical arc from p0 to p1, converted from the endpoint form the path writes to its
// centre form and cut into chords.
void AppendArc(std::vector<ml::Vec2>& out, ml::Vec2 p0, float rx, float ry, float rotationDeg,
               bool largeArc, bool sweep, ml::Vec2 p1, float maxStep) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A flat ellipse becomes a straight line to p1. Leaving here also keeps the divisions by rx and
  // ry below away from zero.
  if (rx < 1e-6f || ry < 1e-6f || p0 == p1) {
    out.push_back(p1);
    return;
  }
  float phi = rotationDeg * kPi / 180.0f;
  float cphi = std::cos(phi), sphi = std::sin(phi);
  ml::Vec2 h = (p0 - p1) * 0.5f;
  // Half the chord, turned into the ellipse's own axes, where the rest of the centre calculation
  // needs no rotation.
  ml::Vec2 q{cphi * h.x + sphi * h.y, -sphi * h.x + cphi * h.y};
  // Radii too small to reach the end point grow just enough.
  float lambda = (q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry);
  if (lambda > 1.0f) {
    float s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  float num = rx * rx * ry * ry - rx * rx * q.y * q.y - ry * ry * q.x * q.x;
  float den = rx * rx * q.y * q.y + ry * ry * q.x * q.x;
  // For radii 13 and a chord from (0,0) to (10,0), q is (-5,0), num / den is 24336 / 4225 = 5.76
  // and k is 2.4, which puts the centre 12 units from the chord's middle. After radii have been
  // grown num is about zero, and rounding can push it below, hence the max before the root.
  float k = den > 0.0f ? std::sqrt(std::max(0.0f, num / den)) : 0.0f;
  // Two ellipses fit the end points, one on each side of the chord; the flags pick one through the
  // sign of k.
  if (largeArc == sweep) k = -k;
  ml::Vec2 cq{k * rx * q.y / ry, -k * ry * q.x / rx};
  ml::Vec2 mid = (p0 + p1) * 0.5f;
  ml::Vec2 centre{cphi * cq.x - sphi * cq.y + mid.x, sphi * cq.x + cphi * cq.y + mid.y};
  ml::Vec2 u{(q.x - cq.x) / rx, (q.y - cq.y) / ry};
  ml::Vec2 v{(-q.x - cq.x) / rx, (-q.y - cq.y) / ry};
  float theta = VectorAngle({1.0f, 0.0f}, u);
  float delta = VectorAngle(u, v);
  // VectorAngle gives the short way round, so a full turn is added or taken off when its sign
  // disagrees with the sweep flag. In the radius 13 example with both flags set, about -45 degrees
  // becomes 315.
  if (!sweep && delta > 0.0f) delta -= 2.0f * kPi;
  if (sweep && delta < 0.0f) delta += 2.0f * kPi;
  int n = Steps(std::fabs(delta) * std::max(rx, ry), maxStep, 4);
  for (int i = 1; i <= n; ++i) {
    float a = theta + delta * static_cast<float>(i) / static_cast<float>(n);
    ml::Vec2 e{rx * std::cos(a), ry * std::sin(a)};
    // The last point is p1 itself and not the computed one, so rounding leaves no gap before the
    // next segment.
    out.push_back(
        i == n ? p1
               : ml::Vec2{cphi * e.x - sphi * e.y + centre.x, sphi * e.x + cphi * e.y + centre.y});
  }
}

}  // namespace

// The product applies `o` first and then this matrix.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

// The longer of the two transformed unit axes, which is the largest stretch while the axes stay at
// right angles: scale(2, 3) gives 3.
float Affine::MaxScale() const {
  return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
}

std::optional<Affine> ParseTransform(std::string_view text, std::string& error) {
  Affine m;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
      ++i;
  };
  while (true) {
    skip();
    if (i >= text.size()) return m;
    size_t nameStart = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view name = text.substr(nameStart, i - nameStart);
    skip();
    if (name.empty() || i >= text.size() || text[i] != '(') {
      error = fmt::format("the transform \"{}\" is not a list of name(numbers)", text);
      return std::nullopt;
    }
    size_t close = text.find(')', i);
    if (close == std::string_view::npos) {
      error = fmt::format("the transform \"{}\" has no closing ')'", text);
      return std::nullopt;
    }
    // Empty brackets give an empty list, not a failure, so "rotate()" is refused further down for
    // its count of 0 numbers.
    auto args = ParseNumberList(text.substr(i + 1, close - i - 1));
    i = close + 1;
    if (!args) {
      error = fmt::format("the transform \"{}\" has a bad number", text);
      return std::nullopt;
    }
    const std::vector<float>& v = *args;
    Affine t;
    if (name == "matrix" && v.size() == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (v.size() == 1 || v.size() == 2)) {
      t.e = v[0];
      t.f = v.size() == 2 ? v[1] : 0.0f;
    } else if (name == "scale" && (v.size() == 1 || v.size() == 2)) {
      t.a = v[0];
      t.d = v.size() == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (v.size() == 1 || v.size() == 3)) {
      float r = v[0] * kPi / 180.0f;
      Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0.0f, 0.0f};
      if (v.size() == 3) {
        Affine to{1, 0, 0, 1, v[1], v[2]}, back{1, 0, 0, 1, -v[1], -v[2]};
        // Read from the right: move the centre to the origin, turn, move back. rotate(90 10 0)
        // takes (11,0) to (1,0), (0,1) and finally (10,1).
        t = to * rot * back;
      } else {
        t = rot;
      }
    } else if (name == "skewX" && v.size() == 1) {
      t.c = std::tan(v[0] * kPi / 180.0f);
    } else if (name == "skewY" && v.size() == 1) {
      t.b = std::tan(v[0] * kPi / 180.0f);
    } else {
      error =
          fmt::format("the transform \"{}\" uses {}() with {} numbers, which SVG does not allow",
                      text, name, v.size());
      return std::nullopt;
    }
    // Multiplying on the right makes the last transform in the list act first: "translate(10)
    // scale(2)" takes x = 3 to 6 and then to 16.
    m = m * t;
  }
}

// One bad entry refuses the whole list, so "10px" fails at the 'p'; blank text gives an empty
// list.
std::optional<std::vector<float>> ParseNumberList(std::string_view text) {
  Scanner s(text);
  std::vector<float> out;
  while (!s.AtEnd()) {
    auto n = s.Number();
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

std::optional<std::vector<std::vector<ml::Vec2>>> FlattenPath(std::string_view d, float maxStep,
                                                              std::string& error) {
  std::vector<std::vector<ml::Vec2>> paths;
  Scanner s(d);
  ml::Vec2 cur, start, lastControl;
  char prev = 0;  // the previous command, upper case, for the smooth curves' reflection
  char cmd = 0;
  auto fail = [&](std::string_view what) {
    error = fmt::format("the path data has {} at character {}", what, s.position() + 1);
    return std::nullopt;
  };
  auto current = [&]() -> std::vector<ml::Vec2>& {
    if (paths.empty()) paths.push_back({cur});
    return paths.back();
  };
  while (!s.AtEnd()) {
    char c = s.Peek();
    // Without a new letter the previous command stays in force, so "L1 2 3 4" draws two lines.
    // Each pass consumes a letter or a number or else fails, so the loop ends.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      cmd = s.Take();
      if (std::string_view("MmLlHhVvCcSsQqTtAaZz").find(cmd) == std::string_view::npos)
        return fail(fmt::format("the unknown command '{}'", cmd));
      if (paths.empty() && cmd != 'M' && cmd != 'm')
        return fail("no move before its first command");
    } else if (cmd == 0) {
      return fail("numbers before the first command");
    } else if (cmd == 'Z' || cmd == 'z') {
      return fail("numbers after a close command");
    }
    const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
    auto num = [&]() { return s.Number(); };
    auto point = [&]() -> std::optional<ml::Vec2> {
      auto x = num();
      if (!x) return std::nullopt;
      auto y = num();
      if (!y) return std::nullopt;
      ml::Vec2 p{*x, *y};
      // cur moves only once a segment has been read completely, so all points of a relative curve
      // count from the curve's start.
      return rel ? cur + p : p;
    };
    if (up == 'Z') {
      // Closing repeats the start point. A drawing command that follows without a move carries on
      // in this same polyline from there.
      current().push_back(start);
      cur = start;
      prev = 'Z';
      // A close may be followed by any command; numbers right after it are an error.
      continue;
    }
    if (up == 'M') {
      auto p = point();
      if (!p) return fail("a move without a point");
      cur = start = *p;
      paths.push_back({cur});
      // Pairs after a move are lines.
      cmd = rel ? 'l' : 'L';
      prev = 'M';
      continue;
    }
    if (up == 'L') {
      auto p = point();
      if (!p) return fail("a line without a point");
      cur = *p;
      current().push_back(cur);
    } else if (up == 'H' || up == 'V') {
      auto v = num();
      if (!v) return fail("a horizontal or vertical line without a number");
      if (up == 'H')
        cur.x = rel ? cur.x + *v : *v;
      else
        cur.y = rel ? cur.y + *v : *v;
      current().push_back(cur);
    } else if (up == 'C' || up == 'S') {
      ml::Vec2 c1;
      if (up == 'C') {
        auto p = point();
        if (!p) return fail("a curve with too few numbers");
        c1 = *p;
      } else {
        // The mirror image of the last control point about the pen: pen (10,0) and control (8,4)
        // give (12,-4). After any other command lastControl is out of date, so the pen itself
        // serves.
        c1 = (prev == 'C' || prev == 'S') ? cur * 2.0f - lastControl : cur;
      }
      auto c2 = point();
      if (!c2) return fail("a curve with too few numbers");
      auto p = point();
      if (!p) return fail("a curve with too few numbers");
      AppendCubic(current(), cur, c1, *c2, *p, maxStep);
      lastControl = *c2;
      cur = *p;
    } else if (up == 'Q' || up == 'T') {
      ml::Vec2 c1;
      if (up == 'Q') {
        auto p = point();
        if (!p) return fail("a curve with too few numbers");
        c1 = *p;
      } else {
        c1 = (prev == 'Q' || prev == 'T') ? cur * 2.0f - lastControl : cur;
      }
      auto p = point();
      if (!p) return fail("a curve with too few numbers");
      AppendQuad(current(), cur, c1, *p, maxStep);
      // Stored for T as well, so a chain of T commands reflects each computed control point in
      // turn.
      lastControl = c1;
      cur = *p;
    } else if (up == 'A') {
      auto rx = num();
      // Each value is read only if the one before it succeeded, so a valid p proves that all the
      // others can be dereferenced.
      auto ry = rx ? num() : std::nullopt;
      auto rot = ry ? num() : std::nullopt;
      auto large = rot ? s.Flag() : std::nullopt;
      auto sweep = large ? s.Flag() : std::nullopt;
      auto p = sweep ? point() : std::nullopt;
      if (!p) return fail("an arc with too few numbers");
      AppendArc(current(), cur, *rx, *ry, *rot, *large, *sweep, *p, maxStep);
      cur = *p;
    }
    prev = up;
  }
  // A move with nothing drawn after it leaves a single point, which is dropped; the result may
  // therefore be empty without being an error.
  std::erase_if(paths, [](const auto& p) { return p.size() < 2; });
  return paths;
}

// The stored value comes first in each comparison, so a NaN coordinate leaves the box as it was.
void Bounds::Add(ml::Vec2 p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

void Bounds::Grow(float margin) {
  // An empty box stays empty; otherwise each side moves out by the margin, adding twice the margin
  // to width and height.
  if (empty()) return;
  min -= {margin, margin};
  max += {margin, margin};
}

}  // namespace levels
