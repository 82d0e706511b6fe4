/*
 * Chooses where a fatal signal's report will go, and on a later start finds the reports left
 * behind and mentions them in the log. Arming checks the folder and builds the full path ahead of
 * time, then hands it to the signal code. A report's state lives in its file name alone: renaming
 * it to a seen name is what keeps it from being mentioned again.
 */
#include "platform/services/CrashReporter.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/posix/FatalSignals.h"
#include "platform/posix/System.h"

namespace fs = std::filesystem;

namespace ml {
namespace {

// The current report's path, for ReportPath.
std::string g_reportPath;
// Guards g_reportPath and keeps arming and disarming from interleaving, so the path and the
// installed handlers change together.
std::mutex g_armMutex;

// Whether a file can be made in FOLDER; the reason when not.
bool Writable(const fs::path& folder, std::string& why) {
  std::error_code ec;
  // A folder that already exists is not an error here.
  fs::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return posix::CanMakeFileIn(folder, why);
}

// A file name as it goes into the log: control characters are written as \xNN, so a name can
// never end a line or start a forged one.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else if (c == '\\') {
      // The backslash is doubled so that a name holding the literal text \x0a reads differently
      // from an escaped newline, which is written as \x0a.
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Where a report is kept once seen: "<name>.seen.txt", or ".seen.1.txt", ... when that is taken.
std::string SeenName(const std::string& report, int k) {
  // Cuts the four characters of ".txt", so the name must have passed IsReport. For
  // crash-100-7.txt, k = 0 gives crash-100-7.seen.txt and k = 1 gives crash-100-7.seen.1.txt.
  const std::string stem = report.substr(0, report.size() - 4);
  return k == 0 ? stem + ".seen.txt" : stem + ".seen." + std::to_string(k) + ".txt";
}

bool IsReport(const fs::path& p) {
  const std::string name = p.filename().string();
  auto ends = [&](std::string_view tail) {
    return name.size() >= tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  return name.rfind("crash-", 0) == 0 && ends(".txt") && name.find(".seen.") == std::string::npos;
}

}  // namespace

bool CrashReporter::Arm(const fs::path& folder) {
  std::lock_guard lock(g_armMutex);
  std::string why;
  if (!Writable(folder, why)) {
    Log::Error("Cannot write crash reports to {}: {}; crash reports are off", folder.string(), why);
    return false;
  }
  const std::string path = (folder / ("crash-" + std::to_string(std::time(nullptr)) + "-" +
                                      std::to_string(posix::ProcessId()) + ".txt"))
                               .string();
  // Checked before the handlers are touched, so a refusal leaves an earlier arming as it was.
  if (path.size() >= posix::kReportPathMax) {
    Log::Error("Cannot write crash reports to {}: the path is too long; crash reports are off",
               folder.string());
    return false;
  }
  posix::ReportFatalSignalsTo(path);
  g_reportPath = path;
  return true;
}

void CrashReporter::Disarm() {
  std::lock_guard lock(g_armMutex);
  posix::StopReportingFatalSignals();
  g_reportPath.clear();
}

std::string CrashReporter::ReportPath() {
  std::lock_guard lock(g_armMutex);
  return g_reportPath;
}

std::vector<fs::path> CrashReporter::Unseen(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder end the loop instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsReport(it->path()) && it->is_regular_file(ec)) out.push_back(it->path());
  // Directory order is unspecified; sorting by name puts start times in order as long as they have
  // the same number of digits.
  std::sort(out.begin(), out.end());
  return out;
}

int CrashReporter::MentionUnseen(const fs::path& folder) {
  const std::vector<fs::path> reports = Unseen(folder);
  if (reports.empty()) return 0;
  if (reports.size() == 1)
    Log::Info("The game closed unexpectedly last time; its crash report is {}",
              Printable(reports.front().string()));
  else
    Log::Info("The game closed unexpectedly {} times; the crash reports are in {}", reports.size(),
              Printable(folder.string()));
  bool logged = false;
  for (const fs::path& report : reports) {
    // Marked seen under a name no earlier report has: an earlier one is never replaced.
    constexpr int kSeenNames = 1000;
    std::string error;
    // Starting at Exists lets the first attempt run; the loop then goes on only while names are
    // taken, and any other failure ends it.
    NewFile moved = NewFile::Exists;
    for (int k = 0; k < kSeenNames && moved == NewFile::Exists; ++k)
      moved =
          RenameWithoutReplacing(report, folder / SeenName(report.filename().string(), k), error);
    if (moved != NewFile::Written && !logged) {
      if (moved == NewFile::Exists) error = "every name for it is taken";
      Log::Error("Cannot mark the crash report {} seen: {}", Printable(report.string()),
                 Printable(error));
      // Only the first failure is logged, but the remaining reports are still tried.
      logged = true;
    }
  }
  // Counts reports whose rename failed too; they keep their names and are mentioned again next
  // time.
  return static_cast<int>(reports.size());
}

}  // namespace ml
