#include "platform/services/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace ml {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL"};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr size_t kPathMax = 4096;

// The report's path, built before any crash: the handler only reads it. Arm writes the
// buffer the handler is not reading and then switches to it.
char g_paths[2][kPathMax];
std::atomic<int> g_current{-1};  // -1: not armed
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
std::mutex g_armMutex;

// Async-signal-safe helpers: no allocation, no locks, no stdio.
size_t Length(const char* s) {
  size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

void Put(int fd, const char* s) {
  size_t left = Length(s);
  while (left > 0) {
    const ssize_t n = write(fd, s, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    s += n;
    left -= static_cast<size_t>(n);
  }
}

void PutNumber(int fd, long long v) {
  char buf[24];
  char* p = buf + sizeof buf;
  *--p = '\0';
  const bool negative = v < 0;
  unsigned long long u =
      negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) *--p = '-';
  Put(fd, p);
}

extern "C" void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  int index = 0;
  while (index < kSignalCount && kSignals[index] != sig) ++index;
  const int current = g_current.load();
  if (current >= 0) {
    // A report of its own: never through a link, never into a file that is already there.
    const int fd =
        open(g_paths[current], O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      Put(fd, "Missing Line crash report\nsignal: ");
      PutNumber(fd, sig);
      if (index < kSignalCount) {
        Put(fd, " ");
        Put(fd, kSignalNames[index]);
      }
      Put(fd, "\ntime: ");
      PutNumber(fd, static_cast<long long>(now.tv_sec));
      Put(fd, "\nprocess: ");
      PutNumber(fd, static_cast<long long>(getpid()));
      Put(fd, "\n");
      close(fd);
    }
  }
  errno = saved;
  if (index >= kSignalCount) return;
  // Hand the signal on: to the handler that was there before (a sanitiser's, say) with what
  // the fault said, or to the default action, which ends the process.
  const struct sigaction& before = g_previous[index];
  sigaction(sig, &before, nullptr);
  if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
    before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
             before.sa_handler != nullptr) {
    before.sa_handler(sig);
  } else {
    // Pending until this handler returns; a fault that would come back is the same signal.
    raise(sig);
  }
}

// Whether a file can be made in FOLDER; the reason when not.
bool Writable(const fs::path& folder, std::string& why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  // A probe of a name no one can guess, made exclusively (mkstemp), so nothing planted is used.
  std::string probe = (folder / ".probe-XXXXXX").string();
  const int fd = mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

// A stack of its own for the handler, so that a stack overflow (the commonest crash that
// leaves nothing else to go on) still writes its report. Only where none is set (a sanitizer
// sets its own), and once: it serves the thread that arms, the main thread.
void UseAlternateStack() {
#if defined(__EMSCRIPTEN__)
  // A web page has no signal stacks: a stack overflow there stops the page, not a handler.
  return;
#endif
  static bool done = false;
  if (done) return;
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  static char stack[64 * 1024];
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  if (sigaltstack(&ours, nullptr) == 0) done = true;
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
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Where a report is kept once seen: "<name>.seen.txt", or ".seen.1.txt", ... when that is taken.
std::string SeenName(const std::string& report, int k) {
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
                                      std::to_string(getpid()) + ".txt"))
                               .string();
  if (path.size() >= kPathMax) {
    Log::Error("Cannot write crash reports to {}: the path is too long; crash reports are off",
               folder.string());
    return false;
  }
  const int next = g_current.load() == 0 ? 1 : 0;
  std::memcpy(g_paths[next], path.c_str(), path.size() + 1);
  g_current.store(next);
  UseAlternateStack();
  if (!g_installed) {
    for (int i = 0; i < kSignalCount; ++i) {
      struct sigaction action {};
      action.sa_sigaction = OnFatalSignal;
      action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
      sigemptyset(&action.sa_mask);
      sigaction(kSignals[i], &action, &g_previous[i]);
    }
    g_installed = true;
  }
  return true;
}

void CrashReporter::Disarm() {
  std::lock_guard lock(g_armMutex);
  g_current.store(-1);
  if (!g_installed) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_installed = false;
}

std::string CrashReporter::ReportPath() {
  std::lock_guard lock(g_armMutex);
  const int current = g_current.load();
  return current >= 0 ? std::string(g_paths[current]) : std::string();
}

std::vector<fs::path> CrashReporter::Unseen(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsReport(it->path()) && it->is_regular_file(ec)) out.push_back(it->path());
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
    NewFile moved = NewFile::Exists;
    for (int k = 0; k < kSeenNames && moved == NewFile::Exists; ++k)
      moved =
          RenameWithoutReplacing(report, folder / SeenName(report.filename().string(), k), error);
    if (moved != NewFile::Written && !logged) {
      if (moved == NewFile::Exists) error = "every name for it is taken";
      Log::Error("Cannot mark the crash report {} seen: {}", Printable(report.string()),
                 Printable(error));
      logged = true;
    }
  }
  return static_cast<int>(reports.size());
}

}  // namespace ml
