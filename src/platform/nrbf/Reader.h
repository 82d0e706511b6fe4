#pragma once
// Reads an MS-NRBF stream (what .NET's BinaryFormatter writes) into an object graph.
//
// Accepted: the records a graph of classes, primitives, strings and arrays uses, in any order
// that keeps metadata before the ClassWithId records that reuse it. Everything else is an
// error naming the record and its offset. The input is treated as hostile: no read goes past
// its end, no count is trusted beyond the bytes that could back it, nesting is bounded, and the
// values created never outnumber the stream's bytes.

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

#include <cstddef>
#include <span>

namespace ml::nrbf {

// How deeply records may nest inside member values before the stream counts as hostile.
inline constexpr int kMaxNesting = 64;

// The graph keeps its own copy of the stream.
Result<Graph> Read(std::span<const std::byte> stream);
// The graph's names and strings are views into `stream`, which must outlive it: for reading a
// record out of a buffer at once, without the copy.
Result<Graph> ReadBorrowed(std::span<const std::byte> stream);

}  // namespace ml::nrbf
