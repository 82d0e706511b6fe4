#pragma once
// The system around the game, beyond its window: how frames are driven, where the player's
// files are kept, how a picture is shared. A desktop and a browser each have their own
// implementation; the game calls these and never asks which one it runs on.

#include <filesystem>
#include <functional>

namespace ml {

class Engine;

// Sets up what the system offers the engine (in a browser: the back gesture, links in a
// new tab, the player's files kept in the browser's storage). Call once, after the engine
// has its backend and before the first frame.
void InstallHost(Engine& engine);

// Runs the game's frames until `frame` returns false. On a desktop this is a plain loop; in
// a browser each frame is a callback from the page's animation timer, so this hands the
// loop to the browser and does not return while the game runs (what `main` holds stays
// alive). Put nothing after it that must run before the first frame.
void RunFrameLoop(std::function<bool()> frame);

// Hands a finished picture (a PNG file) to the player: in a browser, downloads it. Returns
// false, with a log line, when the file cannot be read.
bool SharePicture(const std::filesystem::path& picture);

// Whether the game may end itself (the home screen's back key asks to quit): a desktop
// program may; a web page has no quit, its tab is the player's to close.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kHostLetsTheGameQuit = false;
#else
inline constexpr bool kHostLetsTheGameQuit = true;
#endif

}  // namespace ml
