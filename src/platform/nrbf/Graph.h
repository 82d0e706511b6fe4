#pragma once
// An object graph as an MS-NRBF stream carries it: class objects with named, typed members,
// arrays, strings, null and references between them by object id. The reader produces one,
// the writer consumes one; the typed mapping in Mapping.h turns one into C++ values.

#include "platform/nrbf/Records.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ml::nrbf {

using ObjectId = std::int32_t;

// A UTF-16 code unit as .NET stores a char (written on the wire as UTF-8).
struct Char {
  char16_t unit = 0;
  bool operator==(const Char&) const = default;
};
// A decimal in its invariant text form ("-12.50"), as the format writes it.
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};
// 100-nanosecond ticks.
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};
// Ticks in the low 62 bits, the kind (unspecified, UTC, local) in the top two.
struct DateTime {
  std::uint64_t raw = 0;
  bool operator==(const DateTime&) const = default;
};

using Primitive = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t,
                               std::int64_t, std::int8_t, float, TimeSpan, DateTime, std::uint16_t,
                               std::uint32_t, std::uint64_t>;
PrimitiveType TypeOf(const Primitive& value);

struct Null {
  bool operator==(const Null&) const = default;
};
struct ObjectRef {
  ObjectId id = 0;
  bool operator==(const ObjectRef&) const = default;
};
// A member's or an element's value: null, an inline primitive, or another object of the graph.
using Value = std::variant<Null, Primitive, ObjectRef>;

// The declared type of a member or of an array's elements.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  // For Primitive and PrimitiveArray.
  PrimitiveType primitive = PrimitiveType::Int32;
  // For SystemClass and Class: the full type name.
  std::string className;
  // For Class: the library that defines the type.
  std::int32_t libraryId = 0;

  static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
  static MemberType ArrayOf(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, 0}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
  }
  bool operator==(const MemberType&) const = default;
};

// A class's name, library and members: shared by every object of that class in a stream.
struct ClassLayout {
  std::string name;
  // The defining library; none for the system library (mscorlib).
  std::optional<std::int32_t> libraryId;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;

  std::optional<std::size_t> IndexOf(std::string_view member) const;
  bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  // One value per member of the layout, in its order.
  std::vector<Value> values;

  // The value of a member, found by name; null when the class has no such member.
  const Value* Member(std::string_view name) const;
};

struct ArrayObject {
  BinaryArrayType shape = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;
  // Empty unless the shape is one of the offset shapes.
  std::vector<std::int32_t> lowerBounds;
  MemberType element;
  // Every element in row-major order; primitive elements hold a Primitive.
  std::vector<Value> items;
};

struct StringObject {
  std::string value;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

struct Node {
  ObjectId id = 0;
  // Where the object's record starts in the stream it was read from, and which record it was.
  std::size_t offset = 0;
  RecordType record = RecordType::ClassWithMembersAndTypes;
  Object object;
};

class Graph {
 public:
  ObjectId root = 0;

  // Adds an object under a new id; false (and nothing added) when the id is taken.
  bool Add(ObjectId id, Object object, std::size_t offset = 0,
           RecordType record = RecordType::ClassWithMembersAndTypes);
  const Node* Find(ObjectId id) const;
  const Node* Root() const { return Find(root); }
  // The next id after the largest in use, for building a graph by hand.
  ObjectId NextId() const { return nodes_.empty() ? 1 : nodes_.back().id + 1; }
  // Objects in ascending id order.
  const std::vector<Node>& nodes() const { return nodes_; }
  // Takes over objects already sorted by id with no id twice (what the reader builds).
  void Adopt(std::vector<Node> sortedNodes);

  // Library ids and names.
  bool AddLibrary(std::int32_t id, std::string name);
  const std::string* Library(std::int32_t id) const;
  const std::map<std::int32_t, std::string>& libraries() const { return libraries_; }

 private:
  std::vector<Node> nodes_;
  std::map<std::int32_t, std::string> libraries_;
};

}  // namespace ml::nrbf
