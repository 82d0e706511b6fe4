// End to end in a real window: the game runs under Xvfb, xdotool drags the mouse across it,
// and the frame the game captured when it was asked to quit shows the drawn line.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/GameHarness.h"

namespace {

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& display = "") {
  pid_t pid = fork();
  if (pid == 0) {
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    // The X and GL driver libraries keep a few allocations to the end of the process; the
    // game's own leaks are checked by the offscreen tests.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

int Shell(const std::string& command, const std::string& display) {
  return std::system(("DISPLAY=" + display + " " + command).c_str());
}

// Starts Xvfb on a free display and returns its name, e.g. ":12".
std::string StartXvfb(pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1280x24",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[16] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  if (n <= 0) return "";
  std::string number(buf, static_cast<size_t>(n));
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  return ":" + number;
}

TEST(Window, DraggingTheMouseDrawsALine) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb and xdotool";
  mltest::TempDir dir;
  pid_t xvfb = 0;
  std::string display = StartXvfb(xvfb);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  std::string shot = (dir.path() / "frame.png").string();
  pid_t game = Spawn({ML_GAME_BINARY, "--data-dir", dir.path().string(), "--size", "540x960",
                      "--screenshot", shot},
                     display);
  ASSERT_EQ(Shell("xdotool search --sync --onlyvisible --name 'Missing Line' > " +
                    (dir.path() / "win").string(),
                display),
            0);
  std::string win = "$(cat " + (dir.path() / "win").string() + " | head -1)";
  // A diagonal drag from (150, 300) to (390, 420) in window pixels, in small steps.
  std::string drag = "xdotool mousemove --window " + win + " 150 300 sleep 0.2 mousedown 1";
  for (int i = 1; i <= 24; ++i)
    drag += " mousemove --window " + win + " " + std::to_string(150 + 10 * i) + " " +
            std::to_string(300 + 5 * i) + " sleep 0.03";
  drag += " mouseup 1 sleep 0.3";
  EXPECT_EQ(Shell(drag, display), 0);

  // SDL turns SIGTERM into a quit request; the game captures its last frame and exits.
  kill(game, SIGTERM);
  int status = 0;
  waitpid(game, &status, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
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
  for (int i = 2; i <= 22; ++i) onLine += dark(150 + 10 * i, 300 + 5 * i) ? 1 : 0;
  EXPECT_GE(onLine, 19) << "the line is not where the mouse went";
  EXPECT_FALSE(dark(270, 600)) << "the line is drawn where the mouse never went";
  SDL_FreeSurface(img);
}

}  // namespace
