#include "platform/posix/System.h"

#include <fcntl.h>
#include <unistd.h>

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
#endif

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define ML_QUIET_ALSA 1
#endif

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace ml::posix {

long ProcessId() {
  return static_cast<long>(::getpid());
}

bool MayWriteInto(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool CanMakeFileIn(const std::filesystem::path& folder, std::string& why) {
  std::string probe = (folder / ".probe-XXXXXX").string();
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  std::string& error) {
#if defined(__EMSCRIPTEN__)
  // A web page starts no programs.
  (void)args;
  error = "cannot start " + program + ": a web page starts no programs";
  return false;
#else
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    error =
        "cannot start " + program + ": " + std::error_code(rc, std::generic_category()).message();
    return false;
  }
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

#ifdef ML_QUIET_ALSA
namespace {
// SDL loads the library itself; loading it here first gives the same library, whose handler
// then swallows the lines.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

void SilenceAlsa() {
#ifdef ML_QUIET_ALSA
  static const bool done = [] {
    void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;  // no ALSA: nothing to silence
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler"));
    if (set) set(&QuietAlsa);
    // Kept loaded for the life of the process, so the handler stays in place when SDL
    // unloads and reloads the library.
    return set != nullptr;
  }();
  (void)done;
#endif
}

}  // namespace ml::posix
