#pragma once
// What the desktop's share sheet does with a file: a copy into the player's pictures folder,
// or the folder that holds the file opened in the desktop's file manager.

#include <filesystem>
#include <string>

namespace ml::desktop {

// The player's pictures folder, as `xdg-user-dir PICTURES` finds it: $XDG_PICTURES_DIR when
// set to an absolute path, else XDG_PICTURES_DIR in user-dirs.dirs (under $XDG_CONFIG_HOME,
// else ~/.config; "$HOME/..." or an absolute path, nothing else is expanded), else
// ~/Pictures. Empty, with `error` set, when none can be found (no home folder).
std::filesystem::path PicturesFolder(std::string& error);

// Copies `source` into `folder` (created when missing) as "<baseName>.png", or
// "<baseName> (2).png" and so on when that name is taken: a file already there is never
// replaced. The new file's path, or empty with `error` set.
std::filesystem::path SaveCopyInFolder(const std::filesystem::path& source,
                                       const std::filesystem::path& folder,
                                       const std::string& baseName, std::string& error);

// Opens `folder` in the desktop's file manager: xdg-open is started with the path as its one
// argument (no shell reads it) and is not waited for. False with `error` set when it cannot
// be started.
bool OpenFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace ml::desktop
