#pragma once
// The contact sheet: levels rendered offscreen through the real level scene, each before the
// stroke and a moment after the win (once its win motions have played a little), side by side
// with the level number above, in one PNG. Artists use it to see a chapter at a glance.

#include <filesystem>
#include <string>
#include <vector>

namespace contactsheet {

struct Options {
  std::vector<std::filesystem::path> files;  // level files, in sheet order
  std::filesystem::path out;                 // the PNG to write
  int cellWidth = 216;                       // pixels across one picture in the sheet
  int perRow = 5;                            // levels (before and after pairs) per row
  float afterWin = 1.5f;                     // seconds between the win and the "after" frame
};

// Renders the sheet. False with `error` naming the file and the problem when a level cannot
// be read or the sheet cannot be written; levels are rendered in a throwaway data folder.
bool RenderSheet(const Options& options, std::string& error);

// "1-10", "3", "1-3,7": level numbers in order; false on anything else or outside 1-100.
bool ParseLevelList(const std::string& text, std::vector<int>& out);

}  // namespace contactsheet
