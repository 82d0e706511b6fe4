#include "platform/posix/FatalSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace ml::posix {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL"};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The report's path, built before any crash: the handler only reads it. A new path goes
// into the buffer the handler is not reading, which then becomes the current one.
char g_paths[2][kReportPathMax];
std::atomic<int> g_current{-1};  // -1: no report
struct sigaction g_previous[kSignalCount];
bool g_installed = false;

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

}  // namespace

void ReportFatalSignalsTo(const std::string& path) {
  if (path.size() >= kReportPathMax) return;
  const int next = g_current.load() == 0 ? 1 : 0;
  std::memcpy(g_paths[next], path.c_str(), path.size() + 1);
  g_current.store(next);
  UseAlternateStack();
  if (g_installed) return;
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], &action, &g_previous[i]);
  }
  g_installed = true;
}

void StopReportingFatalSignals() {
  g_current.store(-1);
  if (!g_installed) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_installed = false;
}

}  // namespace ml::posix
