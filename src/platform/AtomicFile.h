#pragma once
// Writing a file so that a crash at any instant leaves either the old complete file or
// the new complete one: write a temporary file in the same folder, flush it to disk,
// rename it over the old one, then flush the folder. The temporary file is PATH.tmp.PID, one
// per process, so that writers in two processes never share one.
// Used by the preference store, the save file and the tools; needs nothing but the C library.

#include <filesystem>
#include <span>
#include <string>

namespace ml {

// The temporary file this process writes PATH through.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Returns true on success; otherwise `error` says why and the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string& error);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string& error);

// Told of every atomic write once it is over: `ok` false, with `error`, when it failed. A
// storage that needs one more step to keep a file (a browser's, which keeps the files in
// memory until they are copied to its database) installs one; by default there is none.
// Called on the thread that wrote.
using WriteObserver = void (*)(const std::filesystem::path& path, bool ok, const std::string& error);
void SetWriteObserver(WriteObserver observer);

// Reads a whole file; false with `error` set when it cannot.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error);

}  // namespace ml
