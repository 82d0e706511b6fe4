#pragma once
// Crash reports: when the game dies of a fatal signal (a bad memory access, an abort, a
// bad instruction or a division fault), a short report is written to the data folder's
// "crash-reports" folder, and the next start says so once.
//
//   Arm(folder)        installs the handlers (once per process) and builds the report's
//                      path ahead: crash-<start time>-<process id>.txt
//   (a crash)          the handler writes the report with open(2)/write(2) only, hands the
//                      signal on to whoever handled it before (the default: the process ends)
//   MentionUnseen()    on a later start: one line for the reports not mentioned yet, each
//                      then marked seen by its name (crash-....seen.txt), never deleted
//
// A folder where reports cannot be written is logged once and reports stay off; the game
// goes on. The report holds the signal and the time, nothing of the player's.

#include <filesystem>
#include <string>
#include <vector>

namespace ml {

class CrashReporter {
 public:
  static constexpr const char* kFolderName = "crash-reports";

  // Reports go to FOLDER from now on. False, with one error line, when they cannot.
  static bool Arm(const std::filesystem::path& folder);
  // Puts the handlers that were there before Arm back (tests).
  static void Disarm();
  // Where the next report would go; empty while not armed.
  static std::string ReportPath();

  // The reports in FOLDER not mentioned yet, oldest first.
  static std::vector<std::filesystem::path> Unseen(const std::filesystem::path& folder);
  // Logs one line for the unseen reports and marks them seen; how many there were.
  static int MentionUnseen(const std::filesystem::path& folder);
};

}  // namespace ml
