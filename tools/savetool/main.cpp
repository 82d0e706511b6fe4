// savetool: looks into and writes the game's save file.
//   savetool dump FILE         prints the record as one JSON object
//   savetool write JSON FILE   writes FILE, crash-safely, from a JSON object (a file, or - for
//                              standard input)
//   savetool check FILE        exits 0 when FILE is a readable save record, 1 with the reason
// Exit status: 0 done, 1 the file or the JSON is not right, 2 the command line is wrong.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "SaveJson.h"
#include "persistence/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/DataLock.h"

namespace {

using persistence::SaveFile;

constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

int Usage() {
  std::cerr << "usage: savetool dump FILE\n"
               "       savetool write JSON FILE    (JSON is a file, or - for standard input)\n"
               "       savetool check FILE\n";
  return kUsage;
}

// The record in `file`, or the exit status with the reason printed.
int Load(const std::string& file, persistence::SaveData& data) {
  const SaveFile::ReadResult read = SaveFile::Read(file);
  if (read.status == SaveFile::ReadStatus::Missing) {
    std::cerr << file << ": no such file\n";
    return kBadInput;
  }
  if (read.status == SaveFile::ReadStatus::Unreadable ||
      read.status == SaveFile::ReadStatus::Inaccessible) {
    std::cerr << file << ": " << read.reason << "\n";
    return kBadInput;
  }
  data = read.data;
  return kDone;
}

int Dump(const std::string& file) {
  persistence::SaveData data;
  if (const int status = Load(file, data); status != kDone) return status;
  std::cout << savetool::ToJson(data).dump() << "\n";
  return kDone;
}

int Check(const std::string& file) {
  persistence::SaveData data;
  if (const int status = Load(file, data); status != kDone) return status;
  std::cout << file << ": a readable save record\n";
  return kDone;
}

int Write(const std::string& source, const std::string& file) {
  // The running game would overwrite this file with its own record at its next save.
  const auto folder = std::filesystem::absolute(file).parent_path();
  if (ml::DataLock::HeldByAnother(folder)) {
    std::cerr << file << ": the game is running on " << folder.string() << "; quit it first\n";
    return kBadInput;
  }
  std::string text;
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::string error;
    if (!ml::ReadWholeFile(source, text, error, 16u << 20)) {
      std::cerr << source << ": cannot be read (" << error << ")\n";
      return kBadInput;
    }
  }
  nlohmann::json json;
  std::string error;
  if (!savetool::ParseRecordJson(text, json, error)) {
    std::cerr << source << ": " << error << "\n";
    return kBadInput;
  }
  persistence::SaveData data;
  if (!savetool::FromJson(json, data, error)) {
    std::cerr << source << ": " << error << "\n";
    return kBadInput;
  }
  const SaveFile::WriteResult written = SaveFile::Write(file, data);
  if (!written.ok) {
    std::cerr << file << ": " << written.reason << "\n";
    return kBadInput;
  }
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  if (command == "check" && argc == 3) return Check(argv[2]);
  if (command == "write" && argc == 4) return Write(argv[2], argv[3]);
  return Usage();
}
