#pragma once
// The preference store: integer values by string key, kept in "prefs.txt" in the
// persistent data folder and rewritten crash-safely on every change.
//
// File format, one entry a line: `<value> <key>`; the key runs to the end of the line, with
// '%', '\n' and '\r' written as %25, %0A and %0D. A file that cannot be read or parsed
// reads as no keys at all (defaults everywhere), with one error line.

#include <map>
#include <string>
#include <string_view>

namespace ml {

class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  // False (with one error line) when the file could not be written; the value is kept in
  // memory for this run all the same.
  static bool SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Forgets the loaded values so that the next call reads the file again (a restart).
  static void Reload();
  static std::string FilePath();
};

}  // namespace ml
