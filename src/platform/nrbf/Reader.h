#pragma once
// Reads an MS-NRBF stream (what .NET's BinaryFormatter writes) into an object graph.
//
// Accepted: the records a graph of classes, primitives, strings and arrays uses, in any order
// that keeps metadata before the ClassWithId records that reuse it; any minor version of format
// 1; bytes after the MessageEnd record are ignored, as BinaryFormatter ignores them. Everything
// else is an error naming the record and its offset. The input is treated as hostile: no read goes
// past its end, no count is trusted beyond the bytes that could back it, nesting is bounded, and
// the values created never outnumber the stream's bytes.

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace ml::nrbf {

// How deeply records may nest inside member values before the stream counts as hostile.
inline constexpr int kMaxNesting = 64;

// Member types for class records that carry none (ClassWithMembers, SystemClassWithMembers:
// what BinaryFormatter writes when asked for types only where needed). .NET takes them from the
// loaded class; this reader asks the caller, which knows the classes it expects. Fills `types`
// (one per member name, in order) and returns true, or returns false for a class or a member it
// does not know. Names and class names it hands back must outlive the graph.
using MemberTypesOf =
    std::function<bool(std::string_view className, std::span<const std::string_view> members,
                       std::span<MemberType> types)>;

struct ReadOptions {
  MemberTypesOf memberTypes;  // none: records without member types are refused
};

// The graph keeps its own copy of the stream.
Result<Graph> Read(std::span<const std::byte> stream, const ReadOptions& options = {});
// The graph's names and strings are views into `stream`, which must outlive it: for reading a
// record out of a buffer at once, without the copy.
Result<Graph> ReadBorrowed(std::span<const std::byte> stream, const ReadOptions& options = {});

}  // namespace ml::nrbf
