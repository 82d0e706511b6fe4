#pragma once
// An object graph as an MS-NRBF stream carries it: class objects with named, typed members,
// arrays, strings, null and references between them by object id. The reader produces one,
// the writer consumes one; the typed mapping in Mapping.h turns one into C++ values.
//
// The graph owns all of its storage, in one arena: names and strings are views into bytes it
// keeps (for a graph that was read, its own copy of the stream), member values and array
// elements live in one pool, and arrays of fixed-size primitives are their little-endian bytes.
// Reading a save record therefore costs a couple of allocations, not one per name and value.
// Objects are small handles; ask the graph for their values.

#include "platform/nrbf/Pmr.h"
#include "platform/nrbf/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ml::nrbf {

namespace detail {
class Parser;
}

using ObjectId = std::int32_t;

// A UTF-16 code unit as .NET stores a char (written on the wire as UTF-8).
struct Char {
  char16_t unit = 0;
  bool operator==(const Char&) const = default;
};
// A decimal in its invariant text form ("-12.50"), as the format writes it; the text is a view
// into the graph's storage, like every name.
struct Decimal {
  std::string_view text;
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

using Primitive = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t,
                               std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                               std::uint16_t, std::uint32_t, std::uint64_t>;
PrimitiveType TypeOf(const Primitive& value);
// The bytes one value takes on the wire, or 0 for Char and Decimal, whose size varies.
std::size_t FixedSize(PrimitiveType type);

struct Null {
  bool operator==(const Null&) const = default;
};
struct ObjectRef {
  ObjectId id = 0;
  bool operator==(const ObjectRef&) const = default;
};
// A member's or an element's value: null, an inline primitive, or another object of the graph.
using Value = std::variant<Null, Primitive, ObjectRef>;
// Values are copied and freed as plain memory.
static_assert(std::is_trivially_copyable_v<Value>);

// The declared type of a member or of an array's elements.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  // For Primitive and PrimitiveArray.
  PrimitiveType primitive = PrimitiveType::Int32;
  // For SystemClass and Class: the full type name.
  std::string_view className;
  // For Class: the library that defines the type.
  std::int32_t libraryId = 0;

  static constexpr MemberType Of(PrimitiveType type) {
    return {BinaryType::Primitive, type, {}, 0};
  }
  static constexpr MemberType ArrayOf(PrimitiveType type) {
    return {BinaryType::PrimitiveArray, type, {}, 0};
  }
  static constexpr MemberType Kind(BinaryType binary) {
    return {binary, PrimitiveType::Int32, {}, 0};
  }
  static constexpr MemberType SystemClass(std::string_view name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, name, 0};
  }
  bool operator==(const MemberType&) const = default;
};

// A class's name, library and members: shared by every object of that class.
struct ClassLayout {
  std::string_view name;
  // The defining library; none for the system library (mscorlib).
  std::optional<std::int32_t> libraryId;
  pmr::vector<std::string_view> memberNames;
  pmr::vector<MemberType> memberTypes;

  // `hint` is where the member is expected; a stream in the usual order finds it at once.
  std::optional<std::size_t> IndexOf(std::string_view member, std::size_t hint = 0) const;
  bool operator==(const ClassLayout&) const = default;
};

// A slice of one of the graph's pools.
struct Range {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct ClassObject {
  const ClassLayout* layout = nullptr;
  // One value per member of the layout, in its order.
  Range values;
};

struct ArrayObject {
  BinaryArrayType shape = BinaryArrayType::Single;
  MemberType element;
  Range lengths;
  // Empty unless the shape is one of the offset shapes.
  Range lowerBounds;
  // Elements in row-major order: fixed-size primitives as their bytes in `raw`, all other
  // elements (Char and Decimal among them) as values in `items`.
  Range items;
  std::span<const std::byte> raw;

  bool IsRaw() const {
    return element.binary == BinaryType::Primitive && FixedSize(element.primitive) != 0;
  }
};

struct StringObject {
  std::string_view value;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

struct Node {
  ObjectId id = 0;
  // Where the object's record starts in the stream it was read from, and which record it was.
  std::size_t offset = 0;
  RecordType record = RecordType::ClassWithMembersAndTypes;
  Object object;
};

// The shape of an array to add by hand.
struct ArrayShape {
  BinaryArrayType shape = BinaryArrayType::Single;
  MemberType element;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> lowerBounds;
};

class Graph {
 public:
  // `expectedBytes` sizes the arena's first block.
  explicit Graph(std::size_t expectedBytes = 4096);
  Graph(Graph&&) noexcept = default;
  // Views point into storage the graph owns, so it moves but is not copied; assigning would mix
  // two arenas.
  Graph& operator=(Graph&&) = delete;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  ObjectId root = 0;

  // --- building (every call returns false, adding nothing, when the id is taken) ---
  // A copy of `text` that lives as long as the graph.
  std::string_view Keep(std::string_view text);
  // A layout owned by the graph, for its class objects to point at.
  const ClassLayout* AddLayout(ClassLayout layout);
  bool AddLibrary(std::int32_t id, std::string_view name);
  bool AddString(ObjectId id, std::string_view text);
  // `layout` must outlive the graph (one from AddLayout, or a static one).
  bool AddClass(ObjectId id, const ClassLayout* layout, std::span<const Value> values);
  // Primitive elements are given as Primitive values of the element type (false otherwise).
  bool AddArray(ObjectId id, const ArrayShape& shape, std::span<const Value> items);
  // A one-dimension array from index 0 of a fixed-size primitive type, from its little-endian
  // bytes, which the graph does not copy: they must outlive it.
  bool AddBorrowedPrimitiveArray(ObjectId id, PrimitiveType type,
                                 std::span<const std::byte> littleEndian);
  // The next id after the largest in use.
  ObjectId NextId() const { return nodes_.empty() ? 1 : nodes_.back().id + 1; }
  void Reserve(std::size_t objects, std::size_t values);

  // --- reading ---
  const Node* Find(ObjectId id) const;
  const Node* Root() const { return Find(root); }
  // Objects in ascending id order.
  std::span<const Node> nodes() const { return nodes_; }
  std::optional<std::string_view> Library(std::int32_t id) const;
  const pmr::map<std::int32_t, std::string_view>& libraries() const { return libraries_; }

  std::span<const Value> Values(const ClassObject& object) const;
  // The value of a member, found by name; null when the class has no such member.
  const Value* Member(const ClassObject& object, std::string_view name, std::size_t hint = 0) const;
  std::span<const std::int32_t> Lengths(const ArrayObject& array) const;
  std::span<const std::int32_t> LowerBounds(const ArrayObject& array) const;
  std::size_t ElementCount(const ArrayObject& array) const;
  // The elements of an array that is not raw.
  std::span<const Value> Items(const ArrayObject& array) const;
  Value Element(const ArrayObject& array, std::size_t index) const;

 private:
  friend class detail::Parser;

  bool Insert(Node node);
  Range AddDims(std::span<const std::int32_t> dims);

  // Allocates raw bytes that live as long as the graph.
  std::byte* Allocate(std::size_t bytes);

  // Declared first, so destroyed last: everything below allocates from it.
  std::unique_ptr<pmr::monotonic_buffer_resource> arena_;
  pmr::vector<Node> nodes_;
  pmr::vector<Value> values_;
  pmr::vector<std::int32_t> dims_;
  pmr::map<std::int32_t, std::string_view> libraries_;
  // Stable addresses: class objects point at their layouts.
  pmr::deque<ClassLayout> layouts_;
};

}  // namespace ml::nrbf
