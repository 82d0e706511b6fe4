#pragma once
// A short report written when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL): the signal, the time and the process, into a file of its own, and then
// the signal handed on to the handler that was there before (a sanitizer's, say) or to its
// default action, which ends the process. CrashReporter decides where the report goes.

#include <cstddef>
#include <string>

namespace ml::posix {

// The longest report path, with its terminating zero: the handler may not allocate.
inline constexpr std::size_t kReportPathMax = 4096;

// From now on a fatal signal writes its report to `path` (shorter than kReportPathMax; never
// through a link, never over a file that is there already). The first call installs the
// handlers and, where none is set, a stack of their own, so a stack overflow still reports.
// Not safe to call from two threads at once.
void ReportFatalSignalsTo(const std::string& path);

// Puts back the handlers that were there before; no report is written.
void StopReportingFatalSignals();

}  // namespace ml::posix
