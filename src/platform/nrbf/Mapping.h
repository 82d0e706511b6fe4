#pragma once
// Typed access to a graph read from a stream, and typed building of one to write: class
// members by name as Int32, Single or List<Int32>. Every failure is an Error naming the record
// of the object at fault, so a foreign or damaged file says where it went wrong.

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ml::nrbf {

// The type name BinaryFormatter writes for System.Collections.Generic.List<int>.
inline constexpr std::string_view kInt32ListType =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

Error ErrorAt(const Node& node, std::string reason);

// Whether a class name is List<Int32> as BinaryFormatter resolves it: any version of the system
// library, named or not, the element type in double or single brackets.
bool IsInt32ListType(std::string_view name);

// The root object, which must be a class object named `className` (in any library).
Result<const Node*> RootClass(const Graph& graph, std::string_view className);

// `hint` is the member's usual position; a stream in that order finds it at once. A member
// written as another whole-number type reads when its value fits an Int32.
Result<std::int32_t> Int32Member(const Graph& graph, const Node& object, std::string_view member,
                                 std::size_t hint = 0);
Result<float> SingleMember(const Graph& graph, const Node& object, std::string_view member,
                           std::size_t hint = 0);
// Reads List<Int32> members of one graph, checking each list class only once.
class Int32ListReader {
 public:
  explicit Int32ListReader(const Graph& graph) : graph_(graph) {}
  // A List<Int32> member: its first _size items, or nothing when the member holds null.
  Result<std::optional<std::vector<std::int32_t>>> Member(const Node& object,
                                                          std::string_view member,
                                                          std::size_t hint = 0);

 private:
  const Graph& graph_;
  // The last list layout found to be a List<Int32>, and where its _items and _size are.
  const ClassLayout* checked_ = nullptr;
  std::size_t items_ = 0;
  std::size_t size_ = 0;
};

// Adds List<Int32> objects to a graph the way a list built from a collection looks: a backing
// array exactly as long as the list, version 0, and one shared empty array for empty lists.
class Int32ListBuilder {
 public:
  explicit Int32ListBuilder(Graph& graph) : graph_(graph) {}
  // Adds a list and returns the reference a member should hold. The graph borrows the items,
  // which must outlive it.
  ObjectRef Add(std::span<const std::int32_t> items);
  // The declared type of a member that holds such a list.
  static const MemberType& MemberTypeOfList();

 private:
  Graph& graph_;
  ObjectId emptyArray_ = 0;
};

}  // namespace ml::nrbf
