// End to end in a real window: the game runs on the X display that CTest's xvfb-run gives,
// xdotool drags the mouse across it, and the frame the game captured when it was asked to
// quit shows the drawn line.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/GameHarness.h"

namespace {

// A child process that is killed if the test ends before it does.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv, const std::string& logFile = "") {
    pid_ = fork();
    if (pid_ == 0) {
      if (!logFile.empty()) {
        if (std::FILE* f = std::freopen(logFile.c_str(), "w", stderr))
          std::setvbuf(f, nullptr, _IONBF, 0);
      }
      // The X and GL driver libraries keep a few allocations to the end of the process; the
      // game's own leaks are checked by the offscreen tests.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Asks the child to quit (SDL turns SIGTERM into a quit request) and returns its status.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
};

TEST(Window, DraggingTheMouseDrawsALine) {
  if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs an X display (CTest runs this under xvfb-run) and xdotool";
  mltest::TempDir dir;
  std::string shot = (dir.path() / "frame.png").string();
  // Straight into level 1: from the start scene, a press could land before the level is there
  // (the debug build takes a while to draw it on a busy machine), and the stroke would be lost.
  // The window's events queue until the level's first frame, which sees them all.
  const std::string logFile = (dir.path() / "log").string();
  Child game({ML_GAME_BINARY, "--data-dir", dir.path().string(), "--size", "540x960", "--scene",
              "2", "--screenshot", shot},
             logFile);
  std::string winFile = (dir.path() / "win").string();
  ASSERT_EQ(std::system(("timeout 20 xdotool search --sync --onlyvisible --name 'Missing Line' > " +
                         winFile)
                            .c_str()),
            0);
  // Draw once the level is on screen, as a player does: its first frame saves the record, which
  // the log shows; a press queued behind a long first frame would reach the level together
  // with the whole drag in one frame.
  for (int i = 0; i < 200; ++i) {
    std::string log, error;
    if (ml::ReadWholeFile(logFile, log, error) && log.find("Game data saved!") != std::string::npos)
      break;
    usleep(100'000);
  }
  usleep(500'000);
  std::string win = "$(head -1 " + winFile + ")";
  // A diagonal drag across the sky of the first level, from (180, 360) to (420, 420) in window
  // pixels, in small steps. The finger stays down: a finished stroke is judged and removed.
  std::string drag = "xdotool mousemove --window " + win + " 180 360 sleep 0.2 mousedown 1";
  for (int i = 1; i <= 24; ++i)
    drag += " mousemove --window " + win + " " + std::to_string(180 + 10 * i) + " " +
            std::to_string(360 + 5 * i / 2) + " sleep 0.03";
  drag += " sleep 0.3";
  EXPECT_EQ(std::system(drag.c_str()), 0);

  int status = game.Stop();
  std::system("xdotool mouseup 1");
  ASSERT_TRUE(WIFEXITED(status)) << "the game crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  SDL_Surface* raw = IMG_Load(shot.c_str());
  ASSERT_NE(raw, nullptr) << "no screenshot: " << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(img->w, 540);
  auto dark = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 3;
    return p[0] < 110 && p[1] < 110 && p[2] < 130;
  };
  int onLine = 0;
  for (int i = 2; i <= 22; ++i) onLine += dark(180 + 10 * i, 360 + 5 * i / 2) ? 1 : 0;
  EXPECT_GE(onLine, 19) << "the line is not where the mouse went";
  EXPECT_FALSE(dark(270, 320)) << "the line is drawn where the mouse never went";
  SDL_FreeSurface(img);
}

TEST(Window, WithoutADisplayTheGameSaysSoInsteadOfRunningUnseen) {
  mltest::TempDir dir;
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 timeout 20 " +
                    std::string(ML_GAME_BINARY) + " --data-dir " + dir.path().string() +
                    " --frames 5 2>" + (dir.path() / "err").string();
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string err;
  std::string readError;
  ASSERT_TRUE(ml::ReadWholeFile(dir.path() / "err", err, readError));
  EXPECT_NE(err.find("no display found"), std::string::npos) << err;
}

}  // namespace
