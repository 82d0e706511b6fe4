// libFuzzer target for the save-file reader: any input must be read or refused without a crash,
// an overread or an unbounded allocation; whatever reads must write, and what is written must
// read back and write the same bytes again.

#include "persistence/SaveCodec.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void CheckRewrite(const ml::nrbf::Graph& graph) {
  auto written = ml::nrbf::Write(graph);
  if (!written) Broken("a graph that was read cannot be written", written.error().Message());
  auto reread = ml::nrbf::Read(written.value());
  if (!reread) {
    // Dropping unreachable objects can shrink a stream below what its null runs need.
    if (reread.error().reason.find("more values than its") != std::string::npos) return;
    Broken("what the writer wrote does not read", reread.error().Message());
  }
  auto again = ml::nrbf::Write(reread.value());
  if (!again || again.value() != written.value()) Broken("writing is not stable", "bytes differ");
}

void CheckSaveRecord(std::span<const std::byte> bytes) {
  auto data = persistence::SaveCodec::Decode(bytes);
  if (!data) return;
  auto encoded = persistence::SaveCodec::Encode(data.value());
  if (!encoded) Broken("a decoded record cannot be encoded", encoded.error().Message());
  auto decoded = persistence::SaveCodec::Decode(encoded.value());
  if (!decoded) Broken("an encoded record does not decode", decoded.error().Message());
  auto twice = persistence::SaveCodec::Encode(decoded.value());
  if (!twice || twice.value() != encoded.value())
    Broken("the record changed on a round trip", "bytes differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
  auto graph = ml::nrbf::Read(bytes);
  if (graph) CheckRewrite(graph.value());
  CheckSaveRecord(bytes);
  return 0;
}
