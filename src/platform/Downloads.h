#pragma once
// FileDownloads: hands one of the game's files to the player where the player cannot reach
// the data folder (a web page: the browser downloads it). The host adds it to the engine;
// with none there, the game offers no downloads (a desktop, where the files lie in the data
// folder for anyone to open).
//
//   if (auto* d = engine.Get<ml::FileDownloads>(); d && d->download) d->download(path);
//
// The kept copies of files the game could not read (AtomicFile.h's KeepAside) are what the
// settings offer this way; KeptCopies lists them.

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Engine.h"

namespace ml {

class FileDownloads final : public EngineSystem {
 public:
  // Starts the download of `file`; false, with a log line, when it cannot be read.
  std::function<bool(const std::filesystem::path& file)> download;
};

// The copies KeepAside left in `folder` (names with ".damaged"), newest first.
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& folder);

}  // namespace ml
