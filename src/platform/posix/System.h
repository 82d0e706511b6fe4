#pragma once
// The few operating-system calls the rest of the engine needs, each behind a plain function:
// POSIX, which the desktop has and the web page gets from emscripten's own. Code outside
// src/platform/posix never includes an OS header (the layering test checks it).

#include <filesystem>
#include <string>
#include <vector>

namespace ml::posix {

// This process's identifier.
long ProcessId();

// Whether this user may make files in `folder` (write to it and enter it).
bool MayWriteInto(const std::filesystem::path& folder);

// Makes a file of a name no one can guess in `folder`, exclusively (so nothing planted there
// is used), and removes it again: whether a file can really be made there. False with `why`.
bool CanMakeFileIn(const std::filesystem::path& folder, std::string& why);

// Starts `program` (looked up on PATH) with `args` and the game's environment, and does not
// wait for it: it is reaped on a thread of its own when it ends. False with `error` when it
// cannot be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  std::string& error);

// Silences ALSA's own error lines ("ALSA lib confmisc.c:855:(parse_card) cannot find card
// '0'" and seven more on a machine without a sound card), which it writes to standard error
// unless the program sets a handler: the game says in its own line what failed. Call before
// SDL opens the sound. Nothing where there is no ALSA.
void SilenceAlsa();

}  // namespace ml::posix
