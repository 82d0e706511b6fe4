#pragma once
// Runs a command line for a test and collects what it printed and how it ended.

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace savetest {

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `input`, when given, is fed to the command's standard input.
inline Ran Run(const std::vector<std::string>& args, const std::string& input = {}) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string base = (dir / ("ml-run-" + std::to_string(::getpid()))).string();
  std::ofstream(base + ".in") << input;
  std::string line;
  for (const auto& a : args) line += Quoted(a) + " ";
  line += "<" + Quoted(base + ".in") + " >" + Quoted(base + ".out") + " 2>" + Quoted(base + ".err");
  const int raw = std::system(line.c_str());
  Ran ran;
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ran.out = slurp(base + ".out");
  ran.err = slurp(base + ".err");
  for (const char* ext : {".in", ".out", ".err"}) std::remove((base + ext).c_str());
  return ran;
}

}  // namespace savetest
