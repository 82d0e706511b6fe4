/*
 * Turns the SVG text of one level into a LevelFile, with world positions for checkpoints and
 * strokes, and a small standalone SVG for each layer that is drawn. ParseLevelFile runs a one-use
 * Parser, whose Parse() first limits the document's size and depth, then fixes the scale, then
 * walks the tree for authoring rules and numbered strokes, and only then reads layers. That order
 * matters: the recursive walks rely on the depth limit, ToWorld on the scale, and IsStroke on the
 * strokes already found. Problems are thrown as FileProblem and come out as an error string with
 * the file name and, where known, the line. The functions at the end load a level from disk, list
 * the level numbers in a folder and build a level's path.
 */
#include "levelfile/LevelFile.h"
#include "platform/FromChars.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <fmt/format.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string_view>
#include <tuple>

#include "levelfile/SvgGeometry.h"
#include "platform/Paths.h"
#include "rules/LevelNumbers.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

// Ids are compared exactly, letter case included, so "showpart" is refused as an unknown layer.
// kSolution is the id of a stroke and not of a layer, which is why kLayers leaves it out.
constexpr std::string_view kPicture = "picture";
constexpr std::string_view kShowPart = "ShowPart";
constexpr std::string_view kHiddenPart = "hiddenPart";
constexpr std::string_view kHint = "hint";
constexpr std::string_view kCheckpoints = "checkpoints";
constexpr std::string_view kSolution = "solution";
constexpr std::string_view kMotionLayerPrefix = "win-";
// Parse() pairs these by position with its male, female and vicar slots, so the order here and the
// order there must change together.
constexpr std::array<std::string_view, 3> kCharacters = {"maleAnim", "femaleAnim", "vicarAnim"};
// The fixed ids a top-level group may have. Motion layers are not listed, since IsMotionLayerId
// accepts them by their prefix.
constexpr std::array<std::string_view, 8> kLayers = {kPicture,       kShowPart,      kHiddenPart,
                                                     kHint,          kCharacters[0], kCharacters[1],
                                                     kCharacters[2], kCheckpoints};

// Chord length when the solution's curves are cut into a polyline, in SVG user units.
constexpr float kSolutionStep = 2.0f;
// Room left around a cropped layer beyond its widest outline, in SVG user units.
constexpr float kCropPadding = 6.0f;

// Elements that our rasteriser draws wrongly or not at all (see docs/levels.md).
constexpr std::array<std::string_view, 10> kForbidden = {
    "use",    "style",   "clipPath", "text",          "mask",
    "filter", "pattern", "image",    "foreignObject", "symbol"};

// One row serves three uses: looking a motion up by name, listing the names in an error message,
// and supplying the amount when the layer gives none.
struct NamedMotion {
  std::string_view name;
  Motion motion;
  float amount;  // default amount: SVG user units for distances, else its own unit
};
// Only the amounts of bob, rise and tug are distances that ReadMotion scales to world units. Slide
// has 0 because its movement comes from offset=, which ReadMotion demands.
constexpr std::array<NamedMotion, 8> kMotions = {{{"bob", Motion::Bob, 12.0f},
                                                  {"swing", Motion::Swing, 10.0f},
                                                  {"wag", Motion::Wag, 15.0f},
                                                  {"spin", Motion::Spin, 0.5f},
                                                  {"pulse", Motion::Pulse, 0.08f},
                                                  {"rise", Motion::Rise, 80.0f},
                                                  {"slide", Motion::Slide, 0.0f},
                                                  {"tug", Motion::Tug, 10.0f}}};
// A character layer without reaction= gets Hop by ReadReaction's own choice, not by its place in
// this table.
constexpr std::array<std::pair<std::string_view, Reaction>, 6> kReactions = {
    {{"hop", Reaction::Hop},
     {"jump", Reaction::Jump},
     {"sway", Reaction::Sway},
     {"nod", Reaction::Nod},
     {"spin", Reaction::Spin},
     {"cheer", Reaction::Cheer}}};

// Whether an id is `prefix` followed by a whole number ("alt2", "wrong1").
bool IsNumberedId(std::string_view id, std::string_view prefix) {
  // The size test refuses a bare "alt": all_of over no characters is true, so without it the
  // prefix alone would pass as numbered.
  if (id.size() <= prefix.size() || !id.starts_with(prefix)) return false;
  return std::all_of(id.begin() + static_cast<ptrdiff_t>(prefix.size()), id.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Whether an id names a motion layer: "win-" followed by letters, digits, '-' or '_'.
bool IsMotionLayerId(std::string_view id) {
  // As with the numbered ids, a bare "win-" must be refused here, because the test of the
  // remaining characters would accept an empty name.
  if (id.size() <= kMotionLayerPrefix.size() || !id.starts_with(kMotionLayerPrefix)) return false;
  // The cast matters for ids with non-ASCII bytes: isalnum is undefined for a negative char.
  return std::all_of(
      id.begin() + static_cast<ptrdiff_t>(kMotionLayerPrefix.size()), id.end(),
      [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

// Thrown only inside this file, and caught in ParseLevelFile: a problem with the file.
struct FileProblem {
  // Holds no file name; ParseLevelFile puts that in front when it turns the problem into its error
  // string.
  std::string text;
};

// The 1-based line of a byte offset into the file's text (a negative offset is the start).
int LineAt(const std::string& text, ptrdiff_t offset) {
  auto off = static_cast<size_t>(std::max<ptrdiff_t>(0, offset));
  return 1 + static_cast<int>(std::count(
                 text.begin(), text.begin() + static_cast<ptrdiff_t>(std::min(off, text.size())),
                 '\n'));
}

// Good for one Parse() call, which moves the finished level out. The nodes and attributes kept as
// members are handles into doc_, so they must not outlive the parser; what leaves in the LevelFile
// has to be copied text and numbers.
class Parser {
 public:
  Parser(const std::string& text, std::string fileName)
      : text_(text), fileName_(std::move(fileName)) {}

  LevelFile Parse();

 private:
  // Never returns, so callers may use a value straight after the check that guards it. The line
  // number is added only when a node is given and pugixml knows its offset; otherwise the text
  // goes out bare.
  [[noreturn]] void Fail(const std::string& what, const pugi::xml_node* at = nullptr) const {
    if (at && at->offset_debug() >= 0)
      throw FileProblem{fmt::format("line {}: {}", LineOf(*at), what)};
    throw FileProblem{what};
  }
  int LineOf(const pugi::xml_node& n) const { return LineAt(text_, n.offset_debug()); }

  void ReadViewBox(const pugi::xml_node& root);
  int IntAttribute(const pugi::xml_node& root, const char* name, int minimum);
  // A missing attribute gives the fallback, unless it is required. One that is present but
  // unreadable is an error even when optional, so a typing slip does not quietly become 0.
  float Length(const pugi::xml_node& n, const char* name, float fallback, bool required);
  Affine LocalTransform(const pugi::xml_node& n);
  Affine TransformOf(const pugi::xml_node& n);  // from the root down to n, n's own included
  void CheckAuthoringRules(const pugi::xml_node& root);
  void CheckBounds(const pugi::xml_node& root) const;
  void CheckViewBoxShape(const pugi::xml_node& root) const;
  void ReadCheckpoints(const pugi::xml_node& layer);
  std::vector<ml::Vec2> ReadStroke(const pugi::xml_node& path, const std::string& what);
  bool IsStroke(const pugi::xml_node& n) const;
  WinMotion ReadMotion(const pugi::xml_node& layer, const LayerArt& art);
  Reaction ReadReaction(const pugi::xml_node& layer);
  void AddBounds(const pugi::xml_node& n, Bounds& b, float& widestStroke, bool& unknown);
  LayerArt MakeLayer(const std::string& key, const std::vector<pugi::xml_node>& parts,
                     const pugi::xml_node& wrapper, const Bounds& crop);
  Bounds CropOf(const pugi::xml_node& layer);
  CharacterArt MakeCharacter(const pugi::xml_node& layer);

  // A reference, not a copy: the caller's text must live as long as the parser, since LineAt
  // counts its newlines for error messages.
  const std::string& text_;
  std::string fileName_;
  pugi::xml_document doc_;
  LevelFile level_;
  ml::Vec2 vbOrigin_, vbSize_;
  // Top-level <defs>, copied into each layer's SVG by MakeLayer so that references to gradients
  // still resolve there.
  std::vector<pugi::xml_node> defs_;
  // The xmlns declarations of the root, which a layer needs again once it stands in a document of
  // its own.
  std::vector<pugi::xml_attribute> namespaces_;
  // Filled by CheckAuthoringRules, like the two maps below. IsStroke gives true answers only after
  // that walk.
  pugi::xml_node solution_;
  // Keyed by number, so the strokes come out in numeric order (alt2 before alt10) wherever they
  // stand in the file.
  std::map<long, pugi::xml_node> alts_;    // by number
  std::map<long, pugi::xml_node> wrongs_;  // by number
};

// The result is a view into the caller's characters, valid only while those live.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The value of one property in a `style` attribute ("fill:#fff;opacity:0.5"), or empty.
std::string StyleProperty(const pugi::xml_node& n, std::string_view property) {
  std::string_view style = n.attribute("style").value();
  // For "fill:#fff;opacity:0.5" the first declaration ends at the semicolon at 9, so the next
  // starts at 10. The last has no semicolon and ends at the string's size, 21; i then becomes 22
  // and the loop stops.
  size_t i = 0;
  while (i < style.size()) {
    size_t end = style.find(';', i);
    if (end == std::string_view::npos) end = style.size();
    std::string_view decl = style.substr(i, end - i);
    // Only the first colon splits name from value, so a value with a colon of its own stays whole.
    size_t colon = decl.find(':');
    if (colon != std::string_view::npos && Trim(decl.substr(0, colon)) == property)
      return std::string(Trim(decl.substr(colon + 1)));
    i = end + 1;
  }
  return {};
}

// A presentation value, from the attribute or the style (the style wins, as in CSS).
std::string Presentation(const pugi::xml_node& n, const char* name) {
  // An empty result means that neither place sets the value. An empty style value falls back to
  // the attribute.
  std::string s = StyleProperty(n, name);
  if (!s.empty()) return s;
  return n.attribute(name).value();
}

// The whole text must be one finite number, apart from outer spaces, a leading plus and a "px" at
// the end: "+12px" reads as 12, while "50%" and "1em" give nothing. Callers decide whether that is
// an error or to be ignored.
std::optional<float> ParseFloat(std::string_view s) {
  s = Trim(s);
  // Needs more than two characters, so that "px" alone is not cut down to an empty string.
  if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0.0f;
  auto [p, ec] = ml::FromChars(s.data(), s.data() + s.size(), v);
  // The test on p refuses trailing characters, as in "12abc". The test for a finite value keeps
  // "inf" and "nan" out of the bounds and positions computed later.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The elements that AddBounds can go into or measure. Another name that is not inert makes it give
// up on a tight crop, so a shape added here needs a branch there too.
bool IsDrawable(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kShapes = {
      "path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "g"};
  return std::find(kShapes.begin(), kShapes.end(), name) != kShapes.end();
}

// Elements that carry no drawing: editor data, descriptions, gradients.
bool IsInert(std::string_view name) {
  // A colon marks a prefixed name, and such an element is passed over whichever namespace the
  // prefix stands for.
  return name.find(':') != std::string_view::npos || name == "metadata" || name == "title" ||
         name == "desc" || name == "defs" || name == "linearGradient" || name == "radialGradient" ||
         name == "stop";
}

// pugixml may hand over its output in several pieces, so write() must append and never replace.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

std::string FormatNumber(float v) {
  return fmt::format("{:g}", v);
}

// A viewBox takes precedence, and a bad one is an error even if width and height would do. Sizes
// are used only without it, in plain units or px: width="100%" does not parse, so such a file
// needs a viewBox.
void Parser::ReadViewBox(const pugi::xml_node& root) {
  if (auto vb = root.attribute("viewBox")) {
    auto nums = ParseNumberList(vb.value());
    // The count is tested before the elements are read, which keeps the indexing in range for a
    // short list.
    if (!nums || nums->size() != 4 || (*nums)[2] <= 0.0f || (*nums)[3] <= 0.0f)
      Fail(fmt::format("the viewBox \"{}\" is not four numbers with a positive width and height",
                       vb.value()),
           &root);
    vbOrigin_ = {(*nums)[0], (*nums)[1]};
    vbSize_ = {(*nums)[2], (*nums)[3]};
    return;
  }
  auto w = ParseFloat(root.attribute("width").value());
  auto h = ParseFloat(root.attribute("height").value());
  if (!w || !h || *w <= 0.0f || *h <= 0.0f)
    Fail(
        "the <svg> has no viewBox (and no width and height in pixels); give it one, e.g. "
        "viewBox=\"0 0 1080 1350\"",
        &root);
  vbSize_ = {*w, *h};
}

void Parser::CheckViewBoxShape(const pugi::xml_node& root) const {
  // The picture fills the phone's width, so its height follows from the view box's shape; far
  // from portrait it would be rasterised huge or thin as a thread.
  const float aspect = vbSize_.y / vbSize_.x;
  // Written as a negated "in range" because comparisons with NaN are false: two infinite sides
  // divide to NaN, which this form refuses. A view box of 1080 x 1350 gives 1.25.
  if (!(aspect >= kMinAspect && aspect <= kMaxAspect) || !std::isfinite(vbSize_.x) ||
      !std::isfinite(vbSize_.y))
    Fail(fmt::format("the view box is {} x {}; its height must be {} to {} times its width",
                     vbSize_.x, vbSize_.y, kMinAspect, kMaxAspect),
         &root);
}

// Must come before the recursive walks (CheckAuthoringRules, ReadCheckpoints, AddBounds), which
// have no depth limit of their own. The root counts as depth 1.
void Parser::CheckBounds(const pugi::xml_node& root) const {
  // Walked with a stack of its own: a file nested many thousands deep must not overflow the
  // game's stack here or in any later walk.
  std::vector<std::pair<pugi::xml_node, int>> stack{{root, 1}};
  // Totals for the whole document, not for one layer; parts that are never drawn count as well.
  std::size_t elements = 0, stops = 0, numbers = 0;
  while (!stack.empty()) {
    const auto [n, depth] = stack.back();
    stack.pop_back();
    if (depth > kMaxDepth) Fail(fmt::format("elements nest more than {} deep", kMaxDepth), &n);
    if (++elements > kMaxElements)
      Fail(fmt::format("the file has more than {} elements", kMaxElements), &n);
    const std::string_view name = n.name();
    if (name == "stop" && ++stops > kMaxStops)
      Fail(fmt::format("the file has more than {} gradient stops", kMaxStops), &n);
    for (const char* geometry : {"d", "points"}) {
      // Every coordinate starts with a digit, a sign or a point: counting those bounds the points.
      for (const char* c = n.attribute(geometry).value(); *c; ++c) {
        // The tally counts starts of numbers and not exact values. "M10-5" gives 2: one at the 1
        // and one at the 5, as the minus follows a digit. "M10 -5" gives 3, because the minus
        // after the space and the 5 after the minus both count.
        const bool starts = (*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '+';
        // The first character is singled out before c[-1] is read, which would otherwise lie in
        // front of the value.
        const bool inNumber =
            c != n.attribute(geometry).value() &&
            ((c[-1] >= '0' && c[-1] <= '9') || c[-1] == '.' || c[-1] == 'e' || c[-1] == 'E');
        if (starts && !inNumber && ++numbers > kMaxCoordinates)
          Fail(fmt::format("the file's paths have more than {} coordinates", kMaxCoordinates), &n);
      }
    }
    // Pushed last to first, so they are popped in document order and an error names the first
    // element that goes over a limit.
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
      if (c.type() == pugi::node_element) stack.push_back({c, depth + 1});
  }
}

// Outer spaces are allowed, but "5.0", "12a" and "+5" are refused: from_chars takes no plus sign,
// and p must reach the end of the text. A number too large for int sets ec and fails with the same
// message.
int Parser::IntAttribute(const pugi::xml_node& root, const char* name, int minimum) {
  pugi::xml_attribute a = root.attribute(name);
  if (!a)
    Fail(fmt::format("the <svg> has no {} attribute (a whole number, {} or more)", name, minimum),
         &root);
  std::string_view v = Trim(a.value());
  int out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || p != v.data() + v.size() || v.empty())
    Fail(fmt::format("{}=\"{}\" is not a whole number", name, a.value()), &root);
  if (out < minimum) Fail(fmt::format("{}={} must be {} or more", name, out, minimum), &root);
  return out;
}

float Parser::Length(const pugi::xml_node& n, const char* name, float fallback, bool required) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) {
    if (required) Fail(fmt::format("<{}> has no {}", n.name(), name), &n);
    return fallback;
  }
  auto v = ParseFloat(a.value());
  if (!v)
    Fail(fmt::format("<{}> {}=\"{}\" is not a number of user units", n.name(), name, a.value()),
         &n);
  return *v;
}

Affine Parser::LocalTransform(const pugi::xml_node& n) {
  pugi::xml_attribute t = n.attribute("transform");
  if (!t) return {};
  std::string error;
  auto m = ParseTransform(t.value(), error);
  if (!m) Fail(error, &n);
  return *m;
}

// Collects the nodes from n outwards, then multiplies in reverse so that the outermost transform
// comes first and n's own last. The loop stops before the document element, so a transform on
// <svg> itself is not included.
Affine Parser::TransformOf(const pugi::xml_node& n) {
  Affine m;
  std::vector<pugi::xml_node> chain;
  for (pugi::xml_node p = n; p && p != doc_.document_element(); p = p.parent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * LocalTransform(*it);
  return m;
}

// Does two jobs in one walk over the root's descendants: it refuses what the rasteriser cannot
// draw, and it records the solution and the numbered strokes at whatever depth they stand. Layers
// are not known yet, so elements outside them are checked too.
void Parser::CheckAuthoringRules(const pugi::xml_node& root) {
  std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      std::string_view name = c.name();
      if (std::find(kForbidden.begin(), kForbidden.end(), name) != kForbidden.end())
        Fail(fmt::format("<{}> is not drawn by the game's rasteriser; see docs/levels.md", name),
             &c);
      // Having the attribute is enough to be refused, whatever its value; in a style, the property
      // counts once it has a value.
      if (c.attribute("clip-path") || !StyleProperty(c, "clip-path").empty() ||
          c.attribute("mask") || !StyleProperty(c, "mask").empty() || c.attribute("filter") ||
          !StyleProperty(c, "filter").empty())
        Fail(fmt::format("<{}> uses a clip path, mask or filter, which the game cannot draw", name),
             &c);
      if (name == "g") {
        // An opacity that cannot be read counts as 0, so "50%" on a group is refused just like
        // 0.5. Only an absent value, or 1 and above, passes.
        std::string op = Presentation(c, "opacity");
        if (!op.empty() && ParseFloat(op).value_or(0.0f) < 1.0f)
          Fail(
              "a group has opacity, which the game applies to each shape on its own (overlaps "
              "show through); set the opacity on the shapes instead",
              &c);
      }
      if (name == "linearGradient" || name == "radialGradient") {
        // Without userSpaceOnUse, x1="0.5" is refused and x1="50%" passes. Coordinates left out
        // pass too, since their value is empty.
        bool userSpace = std::string_view(c.attribute("gradientUnits").value()) == "userSpaceOnUse";
        for (const char* coord : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
          std::string_view v = Trim(c.attribute(coord).value());
          if (!userSpace && !v.empty() && v.back() != '%')
            Fail(fmt::format("the gradient \"{}\" gives {}=\"{}\" as a fraction; write it in % or "
                             "use gradientUnits=\"userSpaceOnUse\"",
                             c.attribute("id").value(), coord, v),
                 &c);
        }
      }
      // The result is dropped; the call is there to fail on a malformed transform, even on an
      // element that is never measured later.
      LocalTransform(c);
      std::string_view id = c.attribute("id").value();
      if (id == kSolution) {
        if (solution_) Fail("there are two elements with id=\"solution\"", &c);
        solution_ = c;
      } else {
        // Numbered strokes: alt1, alt2, ... the other natural strokes; wrong1, wrong2, ...
        // the plausible wrong answers.
        for (auto [prefix, kind, strokes] :
             {std::tuple{std::string_view("alt"), "alternative", &alts_},
              std::tuple{std::string_view("wrong"), "wrong", &wrongs_}}) {
          if (!IsNumberedId(id, prefix)) continue;
          std::string digits(id.substr(prefix.size()));
          // More than six digits never reach stol, which would throw on overflow; they become -1
          // and fail the next test together with "alt0". Leading zeros do not make a new number:
          // "alt007" is 7 and clashes with "alt7".
          long number = digits.size() > 6 ? -1 : std::stol(digits);
          if (number < 1)
            Fail(fmt::format("the {} stroke id=\"{}\" needs a number from 1 to 999999", kind, id),
                 &c);
          if (strokes->contains(number))
            Fail(fmt::format("there are two {} strokes numbered {} (id=\"{}\")", kind, number, id),
                 &c);
          (*strokes)[number] = c;
        }
      }
      walk(c);
    }
  };
  walk(root);
}

// Groups only nest and are walked through, and circles are stored in document order. The level's
// origin and scale must be set already, because positions are converted to world units here.
void Parser::ReadCheckpoints(const pugi::xml_node& layer) {
  std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || IsInert(c.name())) continue;
      std::string_view name = c.name();
      if (name == "g") {
        walk(c);
        continue;
      }
      // Comes before the circle test, so the solution or a numbered stroke may be kept in this
      // layer without being refused as a foreign shape.
      if (IsStroke(c)) continue;
      if (name != "circle")
        Fail(fmt::format("the checkpoints layer holds a <{}>; it may hold only circles", name), &c);
      float r = Length(c, "r", 0.0f, true);
      if (r <= 0.0f) Fail("a checkpoint circle has no positive radius", &c);
      Affine m = TransformOf(c);
      ml::Vec2 centre = m.Apply({Length(c, "cx", 0.0f, false), Length(c, "cy", 0.0f, false)});
      // The radius takes a single factor from the transform, so a checkpoint stays a circle in the
      // world even where the drawing stretches it.
      level_.checkpoints.push_back({level_.ToWorld(centre), r * m.MaxScale() * level_.unitsPerSvg});
    }
  };
  walk(layer);
}

// Compares node handles and not ids, so it recognises exactly the elements recorded by
// CheckAuthoringRules.
bool Parser::IsStroke(const pugi::xml_node& n) const {
  if (n == solution_) return true;
  auto is = [&](const auto& a) { return a.second == n; };
  return std::any_of(alts_.begin(), alts_.end(), is) ||
         std::any_of(wrongs_.begin(), wrongs_.end(), is);
}

// Gives the stroke's points in drawing order, in world units. A path that lifts the pen and draws
// again flattens to more than one polyline and is refused; `what` only names the stroke in
// messages.
std::vector<ml::Vec2> Parser::ReadStroke(const pugi::xml_node& path, const std::string& what) {
  if (std::string_view(path.name()) != "path")
    Fail(fmt::format("the {} is a <{}>; it must be a <path>", what, path.name()), &path);
  std::string error;
  auto polys = FlattenPath(path.attribute("d").value(), kSolutionStep, error);
  if (!polys) Fail(fmt::format("the {}: {}", what, error), &path);
  if (polys->empty())
    Fail(fmt::format("the {} path draws nothing (it needs a move and a line)", what), &path);
  if (polys->size() > 1)
    Fail(fmt::format("the {} path has {} separate strokes; it must be one stroke", what,
                     polys->size()),
         &path);
  Affine m = TransformOf(path);
  std::vector<ml::Vec2> out;
  // The element's transforms apply first, in SVG units, because ToWorld expects a point in the
  // root's coordinates.
  for (ml::Vec2 p : polys->front()) out.push_back(level_.ToWorld(m.Apply(p)));
  return out;
}

// Needs the layer's finished art, as the pivot defaults to its centre. Without motion= it returns
// a default WinMotion.
WinMotion Parser::ReadMotion(const pugi::xml_node& layer, const LayerArt& art) {
  WinMotion out;
  pugi::xml_attribute name = layer.attribute("motion");
  const char* extras[] = {"pivot", "amount", "delay", "offset"};
  if (!name) {
    // A setting without a motion would do nothing, so it is reported instead of ignored.
    for (const char* e : extras)
      if (layer.attribute(e))
        Fail(fmt::format("the layer \"{}\" has {}= but no motion=", layer.attribute("id").value(),
                         e),
             &layer);
    return out;
  }
  auto motion = MotionNamed(Trim(name.value()));
  if (!motion)
    Fail(fmt::format("motion=\"{}\" is not a motion the game knows ({})", name.value(),
                     MotionNames()),
         &layer);
  out.motion = *motion;
  auto number = [&](const char* attr, float fallback) {
    pugi::xml_attribute a = layer.attribute(attr);
    if (!a) return fallback;
    auto v = ParseFloat(a.value());
    if (!v) Fail(fmt::format("{}=\"{}\" is not a number", attr, a.value()), &layer);
    return *v;
  };
  auto pair = [&](const char* attr) -> std::optional<ml::Vec2> {
    pugi::xml_attribute a = layer.attribute(attr);
    if (!a) return std::nullopt;
    auto nums = ParseNumberList(a.value());
    if (!nums || nums->size() != 2)
      Fail(fmt::format("{}=\"{}\" is not two numbers (x y, in the file's user units)", attr,
                       a.value()),
           &layer);
    return ml::Vec2{(*nums)[0], (*nums)[1]};
  };
  float amount = number("amount", DefaultMotionAmount(out.motion));
  // Distances become world units, while angles, rates and factors stay as written: a bob of 12
  // becomes 12 * unitsPerSvg, a swing of 10 stays 10.
  bool distance =
      out.motion == Motion::Bob || out.motion == Motion::Rise || out.motion == Motion::Tug;
  out.amount = distance ? amount * level_.unitsPerSvg : amount;
  out.delay = number("delay", 0.0f);
  if (out.delay < 0.0f)
    Fail(fmt::format("delay=\"{}\" must be 0 or more seconds", layer.attribute("delay").value()),
         &layer);
  auto pivot = pair("pivot");
  // A written pivot is in the root's user units and ignores the layer's own transform. art.centre
  // is in world units already and must not be converted again.
  out.pivot = pivot ? level_.ToWorld(*pivot) : art.centre;
  auto offset = pair("offset");
  if (out.motion == Motion::Slide && !offset)
    Fail("motion=\"slide\" needs offset=\"dx dy\" (how far it moves, in the file's user units)",
         &layer);
  if (offset) {
    if (out.motion != Motion::Slide) Fail("offset= belongs to motion=\"slide\" only", &layer);
    // An offset is a direction and not a place, so it is scaled without ToWorld's shift of origin,
    // and y is flipped. offset="30 -40" moves the part right by 30 and up by 40 user units.
    out.offset = {offset->x * level_.unitsPerSvg, -offset->y * level_.unitsPerSvg};
  }
  return out;
}

Reaction Parser::ReadReaction(const pugi::xml_node& layer) {
  pugi::xml_attribute a = layer.attribute("reaction");
  if (!a) return Reaction::Hop;
  auto r = ReactionNamed(Trim(a.value()));
  if (!r)
    Fail(fmt::format("reaction=\"{}\" is not a reaction the game knows ({})", a.value(),
                     ReactionNames()),
         &layer);
  return *r;
}

// Widens b, in the root's user units, by a shape or by a group's contents. `unknown` is only ever
// set and never cleared, so one unmeasurable element makes CropOf fall back to the whole picture.
void Parser::AddBounds(const pugi::xml_node& n, Bounds& b, float& widestStroke, bool& unknown) {
  if (IsStroke(n)) return;
  std::string_view name = n.name();
  if (IsInert(name)) return;
  if (!IsDrawable(name)) {
    unknown = true;
    return;
  }
  // Read before the branch for groups, because children inherit a stroke width set on their group.
  // A value that does not parse is skipped.
  if (auto sw = ParseFloat(Presentation(n, "stroke-width")))
    widestStroke = std::max(widestStroke, *sw);
  if (name == "g") {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) AddBounds(c, b, widestStroke, unknown);
    return;
  }
  Affine m = TransformOf(n);
  auto add = [&](ml::Vec2 p) { b.Add(m.Apply(p)); };
  // All four corners are needed: after a rotation, two opposite corners no longer span the box.
  if (name == "rect") {
    float x = Length(n, "x", 0, false), y = Length(n, "y", 0, false);
    float w = Length(n, "width", 0, false), h = Length(n, "height", 0, false);
    add({x, y}), add({x + w, y}), add({x + w, y + h}), add({x, y + h});
  } else if (name == "circle" || name == "ellipse") {
    float cx = Length(n, "cx", 0, false), cy = Length(n, "cy", 0, false);
    // The corners of the surrounding box stand in for the curve. Under a rotation the result may
    // be larger than the shape, never smaller.
    float rx = name == "circle" ? Length(n, "r", 0, false) : Length(n, "rx", 0, false);
    float ry = name == "circle" ? rx : Length(n, "ry", 0, false);
    add({cx - rx, cy - ry}), add({cx + rx, cy - ry}), add({cx + rx, cy + ry}),
        add({cx - rx, cy + ry});
  } else if (name == "line") {
    add({Length(n, "x1", 0, false), Length(n, "y1", 0, false)});
    add({Length(n, "x2", 0, false), Length(n, "y2", 0, false)});
  } else if (name == "polyline" || name == "polygon") {
    auto nums = ParseNumberList(n.attribute("points").value());
    if (!nums || nums->size() % 2 != 0) Fail(fmt::format("<{}> has a bad points list", name), &n);
    for (size_t i = 0; i + 1 < nums->size(); i += 2) add({(*nums)[i], (*nums)[i + 1]});
  } else if (name == "path") {
    std::string error;
    // Coarser than kSolutionStep, as these points only size a box that CropOf then pads.
    auto polys = FlattenPath(n.attribute("d").value(), 4.0f, error);
    if (!polys) Fail(error, &n);
    for (const auto& poly : *polys)
      for (ml::Vec2 p : poly) add(p);
  }
}

// The part of the view box that a layer's picture has to cover. It returns the whole view box when
// the content cannot be measured, is empty or lies fully outside, so the result always has an
// area.
Bounds Parser::CropOf(const pugi::xml_node& layer) {
  Bounds b;
  // Starts at 1 because that is SVG's default stroke width.
  float widest = 1.0f;
  bool unknown = false;
  AddBounds(layer, b, widest, unknown);
  Bounds whole;
  whole.Add(vbOrigin_);
  whole.Add(vbOrigin_ + vbSize_);
  if (unknown || b.empty()) return whole;
  // Half of a stroke lies outside its outline. With a widest stroke of 10 the margin is 5 + 6 =
  // 11, so x from 100.4 to 200.2 becomes 89.4 to 211.2, and then 89 to 212 in whole units.
  b.Grow(widest * 0.5f + kCropPadding);
  // Whole user units, inside the picture: parts outside the viewBox are not shown anyway.
  b.min = {std::max(whole.min.x, std::floor(b.min.x)), std::max(whole.min.y, std::floor(b.min.y))};
  b.max = {std::min(whole.max.x, std::ceil(b.max.x)), std::min(whole.max.y, std::ceil(b.max.y))};
  if (b.min.x >= b.max.x || b.min.y >= b.max.y) return whole;
  return b;
}

// Builds a complete SVG document from `parts`, showing only `crop`. The declarations and <defs> of
// the root are copied in, since the rasteriser gets nothing else of the file. `wrapper` is the
// layer's group, whose attributes must go around the parts for them to look as drawn.
LayerArt Parser::MakeLayer(const std::string& key, const std::vector<pugi::xml_node>& parts,
                           const pugi::xml_node& wrapper, const Bounds& crop) {
  pugi::xml_document out;
  pugi::xml_node svg = out.append_child("svg");
  for (const pugi::xml_attribute& a : namespaces_) svg.append_attribute(a.name()) = a.value();
  if (!svg.attribute("xmlns")) svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
  ml::Vec2 size = crop.max - crop.min;
  svg.append_attribute("width") = FormatNumber(size.x).c_str();
  svg.append_attribute("height") = FormatNumber(size.y).c_str();
  svg.append_attribute("viewBox") =
      fmt::format("{} {} {} {}", FormatNumber(crop.min.x), FormatNumber(crop.min.y),
                  FormatNumber(size.x), FormatNumber(size.y))
          .c_str();
  for (const pugi::xml_node& d : defs_) svg.append_copy(d);
  pugi::xml_node holder = svg;
  if (wrapper) {
    // The layer's own group, without its children: its transform and style still apply.
    holder = svg.append_child(wrapper.name());
    for (const pugi::xml_attribute& a : wrapper.attributes()) holder.append_copy(a);
  }
  for (const pugi::xml_node& p : parts) holder.append_copy(p);
  // The editor's visibility of the layer does not matter: the game shows and hides it.
  if (wrapper) {
    // A layer that was hidden in the editor when the file was saved would otherwise come out
    // blank.
    holder.remove_attribute("display");
    holder.remove_attribute("visibility");
    std::string style = holder.attribute("style").value();
    if (!style.empty()) {
      // "$1" puts back the semicolon in front, so neighbouring declarations stay apart:
      // "fill:red;display:none" becomes "fill:red;".
      static const std::regex kHidden(R"((^|;)\s*(display|visibility)\s*:[^;]*)");
      holder.attribute("style") = std::regex_replace(style, kHidden, "$1").c_str();
    }
  }
  // The solution, the other strokes and the checkpoints are never drawn.
  for (pugi::xpath_node x : svg.select_nodes(".//*[@id]"))
    if (std::string_view id = x.node().attribute("id").value();
        id == kSolution || IsNumberedId(id, "alt") || IsNumberedId(id, "wrong"))
      x.node().parent().remove_child(x.node());

  StringWriter w;
  out.save(w, "", pugi::format_raw | pugi::format_no_declaration);
  LayerArt art;
  art.svg = std::move(w.out);
  // The hash of the finished SVG is part of the key, so a layer whose drawing changes gets a new
  // one even under the same file and id. std::hash promises equal results only within one run, so
  // the key should not be stored.
  art.key = fmt::format("{}#{}#{:x}", fileName_, key, std::hash<std::string>{}(art.svg));
  // These are the crop's top left and bottom right. World y runs up, so hi.y is the smaller one,
  // hence the fabs in the size.
  ml::Vec2 lo = level_.ToWorld(crop.min), hi = level_.ToWorld(crop.max);
  art.centre = (lo + hi) * 0.5f;
  art.size = {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
  return art;
}

// Splits a character into its body and two optional faces, the direct children with ids such as
// "maleAnim-idle" and "maleAnim-done". The three pictures share the whole layer's crop, so they
// have the same centre and size and line up when laid over each other.
CharacterArt Parser::MakeCharacter(const pugi::xml_node& layer) {
  const std::string id = layer.attribute("id").value();
  Bounds crop = CropOf(layer);
  std::vector<pugi::xml_node> body;
  pugi::xml_node idle, done;
  for (pugi::xml_node c = layer.first_child(); c; c = c.next_sibling()) {
    std::string_view cid = c.attribute("id").value();
    if (cid == id + "-idle")
      idle = c;
    else if (cid == id + "-done")
      done = c;
    else
      body.push_back(c);
  }
  CharacterArt art;
  art.body = MakeLayer(id, body, layer, crop);
  art.reaction = ReadReaction(layer);
  if (idle) {
    art.idle = MakeLayer(id + "-idle", {idle}, layer, crop);
    // The face's own box, without padding or clipping, since art.idle is as large as the whole
    // character. It is left unset when the face is empty or cannot be measured.
    Bounds face;
    float widest = 1.0f;
    bool unknown = false;
    AddBounds(idle, face, widest, unknown);
    if (!unknown && !face.empty()) {
      const ml::Vec2 lo = level_.ToWorld(face.min), hi = level_.ToWorld(face.max);
      art.faceCentre = (lo + hi) * 0.5f;
      art.faceSize = {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
    }
  }
  if (done) art.done = MakeLayer(id + "-done", {done}, layer, crop);
  return art;
}

// Runs the steps in an order they depend on: limits, view box, scale, rules and strokes, layers,
// and last the art. The first problem found ends it with a FileProblem.
LevelFile Parser::Parse() {
  // parse_default drops XML comments, processing instructions and text of only white space, so the
  // copied layers do not carry them.
  pugi::xml_parse_result r = doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default);
  if (!r)
    throw FileProblem{
        fmt::format("line {}: not well-formed XML ({})", LineAt(text_, r.offset), r.description())};
  pugi::xml_node root = doc_.document_element();
  if (std::string_view(root.name()) != "svg")
    Fail(fmt::format("the document is a <{}>, not an <svg>", root.name()), &root);

  CheckBounds(root);
  ReadViewBox(root);
  CheckViewBoxShape(root);
  // Origin, scale and size must all be set before the first ToWorld call. The scale makes the view
  // box exactly kWorldWidth wide, and the height follows from its shape.
  level_.svgOrigin = vbOrigin_;
  level_.unitsPerSvg = kWorldWidth / vbSize_.x;
  level_.worldSize = vbSize_ * level_.unitsPerSvg;
  level_.pointsToCollect = IntAttribute(root, "pointsToCollect", 0);
  level_.totalLineLength = IntAttribute(root, "totalLineLength", 1);
  if (pugi::xml_attribute t = root.attribute("tutorial")) {
    std::string_view v = Trim(t.value());
    if (v == "true" || v == "1")
      level_.tutorial = true;
    else if (v == "false" || v == "0")
      level_.tutorial = false;
    else
      Fail(fmt::format("tutorial=\"{}\" must be true or false", t.value()), &root);
  }
  for (const pugi::xml_attribute& a : root.attributes()) {
    std::string_view n = a.name();
    if (n == "xmlns" || n.starts_with("xmlns:")) namespaces_.push_back(a);
  }
  // From here on IsStroke can be used; the loop over the layers below already needs it.
  CheckAuthoringRules(root);
  if (!solution_) Fail("there is no <path id=\"solution\"> (the stroke that solves the level)");

  std::map<std::string, pugi::xml_node, std::less<>> layers;
  // Keeps the motion layers in file order, because the map sorts them by id.
  std::vector<pugi::xml_node> motionOrder;
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    std::string_view name = c.name();
    if (name == "defs") {
      defs_.push_back(c);
      continue;
    }
    // Strokes may lie directly under the root. Other shapes may not, as they would belong to no
    // layer and never be drawn.
    if (IsInert(name) || IsStroke(c)) continue;
    if (name != "g")
      Fail(fmt::format("a <{}> sits outside every layer; put it in a layer such as \"picture\"",
                       name),
           &c);
    std::string id = c.attribute("id").value();
    const bool motionLayer = IsMotionLayerId(id);
    if (!motionLayer && std::find(kLayers.begin(), kLayers.end(), id) == kLayers.end())
      Fail(fmt::format("the layer id=\"{}\" is not one the game knows (picture, ShowPart, "
                       "hiddenPart, hint, maleAnim, femaleAnim, vicarAnim, checkpoints, or a "
                       "motion layer win-NAME)",
                       id),
           &c);
    if (layers.contains(id)) Fail(fmt::format("there are two layers id=\"{}\"", id), &c);
    // A setting on a layer that cannot use it is an error, so a motion placed on "picture" does
    // not just fail to play.
    if (!motionLayer && id != kHiddenPart)
      for (const char* a : {"motion", "show", "pivot", "amount", "delay", "offset"})
        if (c.attribute(a))
          Fail(fmt::format(
                   "the layer \"{}\" has {}=; win motions belong on hiddenPart or a win-NAME layer",
                   id, a),
               &c);
    if (id == kHiddenPart && c.attribute("show"))
      Fail("show= belongs on a win-NAME layer (hiddenPart always appears at the win)", &c);
    if (c.attribute("reaction") &&
        std::find(kCharacters.begin(), kCharacters.end(), id) == kCharacters.end())
      Fail(fmt::format("the layer \"{}\" has reaction=; reactions belong on maleAnim, femaleAnim "
                       "or vicarAnim",
                       id),
           &c);
    if (motionLayer) {
      if (!c.attribute("motion"))
        Fail(fmt::format("the motion layer \"{}\" has no motion=", id), &c);
      if (pugi::xml_attribute show = c.attribute("show")) {
        std::string_view v = Trim(show.value());
        if (v != "win" && v != "always")
          Fail(fmt::format("show=\"{}\" must be always or win", show.value()), &c);
      }
      motionOrder.push_back(c);
    }
    layers[id] = c;
  }
  // The hint, the characters and the motion layers are optional; the code below leaves them out
  // when absent.
  for (std::string_view required : {kPicture, kShowPart, kHiddenPart, kCheckpoints})
    if (!layers.contains(required))
      Fail(fmt::format("the layer <g id=\"{}\"> is missing", required));

  ReadCheckpoints(layers[std::string(kCheckpoints)]);
  // More circles than pointsToCollect are fine; fewer would leave a level that cannot be won.
  if (level_.checkpoints.size() < static_cast<size_t>(level_.pointsToCollect))
    Fail(fmt::format("pointsToCollect={} but the checkpoints layer has only {} circles",
                     level_.pointsToCollect, level_.checkpoints.size()));
  level_.solution = ReadStroke(solution_, "solution");
  for (const auto& [number, path] : alts_)
    level_.alternatives.push_back(
        ReadStroke(path, fmt::format("alternative stroke alt{}", number)));
  for (const auto& [number, path] : wrongs_)
    level_.wrongStrokes.push_back({fmt::format("wrong{}", number),
                                   ReadStroke(path, fmt::format("wrong stroke wrong{}", number))});

  // Takes the children without their group, because MakeLayer builds that anew around them from
  // `g`. The id must be in `layers`, since operator[] would add an empty entry.
  auto layerArt = [&](std::string_view id) {
    pugi::xml_node g = layers[std::string(id)];
    std::vector<pugi::xml_node> kids;
    for (pugi::xml_node c = g.first_child(); c; c = c.next_sibling()) kids.push_back(c);
    return MakeLayer(std::string(id), kids, g, CropOf(g));
  };
  level_.picture = layerArt(kPicture);
  level_.showPart = layerArt(kShowPart);
  level_.hiddenPart = layerArt(kHiddenPart);
  level_.hiddenMotion = ReadMotion(layers[std::string(kHiddenPart)], level_.hiddenPart);
  for (const pugi::xml_node& g : motionOrder) {
    MotionLayer m;
    std::string id = g.attribute("id").value();
    // The name without its prefix: "win-kite" becomes "kite".
    m.name = id.substr(kMotionLayerPrefix.size());
    m.art = layerArt(id);
    m.motion = ReadMotion(g, m.art);
    // Without show= the value is empty, which means the same as "always": the part is visible
    // before the win.
    m.fromWin = Trim(g.attribute("show").value()) == "win";
    level_.motionLayers.push_back(std::move(m));
  }
  if (layers.contains(kHint)) level_.hint = layerArt(kHint);
  CharacterArt* chars[] = {&level_.male, &level_.female, &level_.vicar};
  for (size_t i = 0; i < kCharacters.size(); ++i)
    if (auto it = layers.find(kCharacters[i]); it != layers.end())
      *chars[i] = MakeCharacter(it->second);
  // The move is explicit because level_ is a member, which a plain return would copy. The parser
  // is spent after this.
  return std::move(level_);
}

}  // namespace

std::optional<Motion> MotionNamed(std::string_view name) {
  for (const auto& m : kMotions)
    if (m.name == name) return m.motion;
  return std::nullopt;
}

std::optional<Reaction> ReactionNamed(std::string_view name) {
  for (const auto& [n, r] : kReactions)
    if (n == name) return r;
  return std::nullopt;
}

// Joins the names in table order for error messages: "bob, swing, wag" and so on.
std::string MotionNames() {
  std::string out;
  for (const auto& m : kMotions) out += (out.empty() ? "" : ", ") + std::string(m.name);
  return out;
}

std::string ReactionNames() {
  std::string out;
  for (const auto& [n, r] : kReactions) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// 0 for a motion that has no row in the table.
float DefaultMotionAmount(Motion m) {
  for (const auto& named : kMotions)
    if (named.motion == m) return named.amount;
  return 0.0f;
}

// For an origin of 0 0 and a view box of 1080 x 1350, the point (540, 675) lands on (0, 0), and
// the top left corner on minus half the width and plus half the height.
ml::Vec2 LevelFile::ToWorld(ml::Vec2 svg) const {
  // The picture's centre is the world origin; SVG y runs down, world y up.
  ml::Vec2 p = (svg - svgOrigin) * unitsPerSvg;
  return {p.x - worldSize.x * 0.5f, worldSize.y * 0.5f - p.y};
}

// `error` is written only on failure. Only FileProblem is caught here, so other exceptions, such
// as running out of memory, pass through to the caller.
std::optional<LevelFile> ParseLevelFile(const std::string& text, const std::string& fileName,
                                        std::string& error) {
  try {
    Parser p(text, fileName);
    LevelFile level = p.Parse();
    level.path = fileName;
    static const std::regex kName(R"((\d{3})\.svg$)");
    std::smatch m;
    std::string base = fs::path(fileName).filename().string();
    // "007.svg" gives 7. Under a file name of another form the level still loads, with its number
    // left at the default.
    if (std::regex_match(base, m, kName)) level.number = std::stoi(m[1].str());
    return level;
  } catch (const FileProblem& p) {
    error = fmt::format("{}: {}", fileName, p.text);
    return std::nullopt;
  }
}

std::optional<LevelFile> LoadLevelFile(const fs::path& path, std::string& error) {
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined is reported like a missing
  // one.
  if (!fs::exists(path, ec)) {
    error = fmt::format("{}: cannot be opened", path.string());
    return std::nullopt;
  }
  // Only a regular file of a level's size: never a FIFO, a device or a folder.
  std::string text, why;
  if (!ml::ReadWholeFile(path, text, why, kMaxLevelFileBytes)) {
    error = fmt::format("{}: cannot be read ({})", path.string(), why);
    return std::nullopt;
  }
  return ParseLevelFile(text, path.string(), error);
}

// Returns the numbers in rising order. An unreadable folder gives an empty list and a log entry,
// not an exception.
std::vector<int> ListLevelNumbers(const fs::path& dir) {
  std::vector<int> out;
  std::error_code ec;
  static const std::regex kName(R"((\d{3})\.svg)");
  fs::directory_iterator entries(dir, ec);
  if (ec) {
    // Without it there is no level to play: say so rather than open the end at once.
    ml::Log::Error("The level folder {} cannot be read: {}", dir.string(), ec.message());
    return out;
  }
  for (const auto& e : entries) {
    std::smatch m;
    std::string name = e.path().filename().string();
    // The whole name must match: "042.svg" counts as 42, while "42.svg" and "042.svg.bak" are
    // passed over.
    if (!std::regex_match(name, m, kName)) continue;
    int n = std::stoi(m[1].str());
    if (rules::IsLevel(n)) out.push_back(n);
  }
  // Directory iteration has no defined order.
  std::sort(out.begin(), out.end());
  return out;
}

// Pads to three digits, the form that ListLevelNumbers looks for: 7 gives levels/007.svg. Numbers
// above 999 would get four digits and not be listed.
fs::path LevelFilePath(int number) {
  return ml::Paths::Asset(fmt::format("levels/{:03}.svg", number));
}

}  // namespace levels
