#pragma once
// A level file: one SVG picture per level, assets/levels/NNN.svg, cut into the layers the
// level scene shows and hides, plus the level's numbers, its checkpoints and its solution.
// The format is described for artists in docs/levels.md.
//
// Coordinates: the picture's viewBox width spans kWorldWidth world units; the viewBox centre
// sits at the world origin; SVG y grows down, world y up.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace levels {

// The largest level file the game reads; chapter 1's are about 30 KB.
inline constexpr std::size_t kMaxLevelFileBytes = 2u << 20;

// What a level file may hold, so that a damaged or hostile file is refused with a clear line
// instead of taking minutes or gigabytes to draw. Chapter 1's levels use a small part of each.
inline constexpr int kMaxDepth = 64;  // elements nested in elements
inline constexpr std::size_t kMaxElements = 20'000;
inline constexpr std::size_t kMaxStops = 2'000;          // gradient stops in the whole file
inline constexpr std::size_t kMaxCoordinates = 200'000;  // numbers in all path data and point lists
inline constexpr float kMinAspect = 0.5f;                // view box height / width
inline constexpr float kMaxAspect = 3.0f;

// World units across the picture (the camera shows exactly this width).
inline constexpr float kWorldWidth = 4.0f;

// One layer as an SVG document of its own, cropped to what it draws.
struct LayerArt {
  std::string key;  // cache key for the rasteriser, unique per level and layer
  std::string svg;  // a whole SVG document holding only this layer
  ml::Vec2 centre;  // world units: where the middle of the cropped picture sits
  ml::Vec2 size;    // world units: width and height of the cropped picture
  bool empty() const { return svg.empty(); }
};

// How a part of the picture moves once the level is won.
enum class Motion {
  None,
  Bob,    // floats up and down
  Swing,  // a pendulum about the pivot
  Wag,    // a quick small rotation about the pivot (a tail)
  Spin,   // keeps turning about the pivot
  Pulse,  // grows and shrinks about the pivot
  Rise,   // climbs, then floats
  Slide,  // moves by an offset and stays there
  Tug,    // quick downward jerks now and then (a fish bites)
};

// A layer's win motion, in world units. `amount` is a distance in world units for bob, rise
// and tug, degrees each way for swing and wag, turns a second for spin and a fraction of the
// size for pulse.
struct WinMotion {
  Motion motion = Motion::None;
  ml::Vec2 pivot;  // world units
  float amount = 0.0f;
  ml::Vec2 offset;     // world units, slide only
  float delay = 0.0f;  // seconds after the win
};

// A part of the picture with its own win motion: `<g id="win-NAME" motion="...">`.
struct MotionLayer {
  std::string name;  // the id without "win-"
  LayerArt art;
  WinMotion motion;
  bool fromWin = false;  // show="win": hidden until the win; otherwise always shown
};

// How a story character reacts to the win.
enum class Reaction { Hop, Jump, Sway, Nod, Spin, Cheer };

// The names used in level files, and their meaning; nothing for an unknown name.
std::optional<Motion> MotionNamed(std::string_view name);
std::optional<Reaction> ReactionNamed(std::string_view name);
// "bob|swing|..." for error messages and the docs.
std::string MotionNames();
std::string ReactionNames();

// The defaults of `amount` in SVG user units (distances) or their own unit (angles, turns a
// second, fractions), by motion.
float DefaultMotionAmount(Motion m);

// A story character: its body, and the parts shown before (`idle`) and after (`done`) its
// reaction. All three share one crop, so they line up when drawn at the same place.
struct CharacterArt {
  LayerArt body;
  LayerArt idle;  // may be empty
  LayerArt done;  // may be empty
  // World units: the box around the idle face's own shapes (eyes and mouth), for what must
  // not cover the face; size 0 when the character has no idle face.
  ml::Vec2 faceCentre;
  ml::Vec2 faceSize;
  Reaction reaction = Reaction::Hop;
  bool present() const { return !body.empty(); }
};

// An invisible circle the stroke has to pass.
struct Checkpoint {
  ml::Vec2 position;    // world units
  float radius = 0.0f;  // world units
};

struct LevelFile {
  std::string path;          // the file it was read from
  int number = 0;            // level number (1 for 001.svg); 0 when not named NNN.svg
  ml::Vec2 worldSize;        // world units covered by the whole picture
  ml::Vec2 svgOrigin;        // SVG user units: the viewBox's top-left corner
  float unitsPerSvg = 0.0f;  // world units per SVG user unit

  int pointsToCollect = 0;  // checkpoints a winning stroke must mark
  int totalLineLength = 0;  // stroke length budget, in recorded points / 2
  bool tutorial = false;    // level 1 shows the tutorial hand

  LayerArt picture;
  LayerArt showPart;       // shown until the win
  LayerArt hiddenPart;     // shown from the win on
  WinMotion hiddenMotion;  // how hiddenPart moves on the win (Motion::None: it stands still)
  std::vector<MotionLayer> motionLayers;  // drawn after hiddenPart, in file order
  LayerArt hint;                          // may be empty
  CharacterArt male, female, vicar;

  std::vector<Checkpoint> checkpoints;  // document order
  std::vector<ml::Vec2> solution;       // world units, flattened; the stroke that solves it
  // Other strokes a player would naturally draw (`alt1`, `alt2`, ...), in number order;
  // world units, flattened like the solution. Never drawn; the level checker proves they win.
  std::vector<std::vector<ml::Vec2>> alternatives;
  // Plausible wrong answers (`wrong1`, `wrong2`, ...: the frown retraced, one arc for a bow),
  // in number order with their ids; flattened like the solution, never drawn. The level
  // checker proves they lose.
  struct NamedStroke {
    std::string id;
    std::vector<ml::Vec2> points;
  };
  std::vector<NamedStroke> wrongStrokes;

  // SVG user units -> world units.
  ml::Vec2 ToWorld(ml::Vec2 svg) const;
};

// Reads a level file. On failure returns nothing and sets `error` to
// "FILE: problem" (with "line N: " when the problem sits at a line).
std::optional<LevelFile> LoadLevelFile(const std::filesystem::path& path, std::string& error);
// The same from text already read; `fileName` names it in errors and fixes the level number.
std::optional<LevelFile> ParseLevelFile(const std::string& text, const std::string& fileName,
                                        std::string& error);

// The level numbers that have a file NNN.svg (1 to 100) in `dir`, in order.
std::vector<int> ListLevelNumbers(const std::filesystem::path& dir);
// assets/levels/NNN.svg for a level number.
std::filesystem::path LevelFilePath(int number);

}  // namespace levels
