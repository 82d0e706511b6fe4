#pragma once
// Writes an object graph as the MS-NRBF stream that .NET's BinaryFormatter writes for it: the
// header, each library record just before its first use, the root class, then every object
// reached from it in the order BinaryFormatter meets them (ids numbered the same way), strings
// inline where first met, ClassWithId for a further object of a class already described,
// runs of null array elements folded, and the message end.

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

#include <cstddef>
#include <vector>

namespace ml::nrbf {

// Fails only for a graph that cannot be written: a reference to a missing object, a value that
// does not fit its declared type, an array whose elements do not fill its lengths.
Result<std::vector<std::byte>> Write(const Graph& graph);

}  // namespace ml::nrbf
