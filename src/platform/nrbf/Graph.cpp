/*
 * Stores an object graph as nodes sorted by id, with their contents in shared pools that one arena
 * backs. The Add calls copy names, values and dimensions into the pools and give each node ranges
 * of indexes, which stay valid when a pool grows. Fixed-size primitive arrays are kept as packed
 * bytes instead and decoded an element at a time. Lookups go from an id to a node through `Find`,
 * then from the node's ranges back to spans of the pools.
 */
#include "platform/nrbf/Graph.h"

#include <algorithm>
#include <cstring>

namespace ml::nrbf {

PrimitiveType TypeOf(const Primitive& value) {
  // In the order of the Primitive alternatives.
  static constexpr std::array<PrimitiveType, std::variant_size_v<Primitive>> kTypes = {
      PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
      PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
      PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
      PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
      PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};
  // The variant's index selects the entry, so the table has to change together with the order of
  // `Primitive`.
  return kTypes[value.index()];
}

std::size_t FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      // Zero also marks a type that cannot be packed: `IsRaw` tests for it, and array elements of
      // such a type are kept as values.
      return 0;
  }
}

std::optional<std::size_t> ClassLayout::IndexOf(std::string_view member, std::size_t hint) const {
  // A caller that reads members in layout order passes its position and skips the scan. A wrong or
  // out-of-range hint costs just the search below.
  if (hint < memberNames.size() && memberNames[hint] == member) return hint;
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return i;
  }
  return std::nullopt;
}

namespace {

// Decodes one fixed-size primitive from its little-endian bytes.
Primitive Decode(PrimitiveType type, const std::byte* at) {
  // The argument serves only to name the type. The bytes are copied because they may not be
  // aligned for T, and they are taken in the host's order, which relies on a little-endian host.
  const auto as = [at]<class T>(T) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
  };
  switch (type) {
    case PrimitiveType::Boolean:
      // Read as a number first, so any nonzero byte gives true; copying such a byte straight into
      // a bool would be undefined.
      return as(std::uint8_t{}) != 0;
    case PrimitiveType::Byte:
      return as(std::uint8_t{});
    case PrimitiveType::SByte:
      return as(std::int8_t{});
    case PrimitiveType::Int16:
      return as(std::int16_t{});
    case PrimitiveType::UInt16:
      return as(std::uint16_t{});
    case PrimitiveType::Int32:
      return as(std::int32_t{});
    case PrimitiveType::UInt32:
      return as(std::uint32_t{});
    case PrimitiveType::Single:
      return as(float{});
    case PrimitiveType::Double:
      return as(double{});
    case PrimitiveType::Int64:
      return as(std::int64_t{});
    case PrimitiveType::UInt64:
      return as(std::uint64_t{});
    case PrimitiveType::TimeSpan:
      return TimeSpan{as(std::int64_t{})};
    case PrimitiveType::DateTime:
      return DateTime{as(std::uint64_t{})};
    default:
      // Not reached from `Element`, which decodes raw arrays alone, and those have a fixed-size
      // type.
      return false;
  }
}

// Writes one fixed-size primitive as its little-endian bytes.
void Encode(const Primitive& value, std::byte* at) {
  // Char and Decimal match no branch and write nothing; `AddArray` encodes raw arrays only, so
  // they do not get here. The bool branch has to come before the arithmetic one, which would
  // accept bool too.
  std::visit(
      [at](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          *at = std::byte{v ? std::uint8_t{1} : std::uint8_t{0}};
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
          std::memcpy(at, &v.ticks, 8);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          std::memcpy(at, &v.raw, 8);
        } else if constexpr (std::is_arithmetic_v<T>) {
          std::memcpy(at, &v, sizeof(T));
        }
      },
      value);
}

}  // namespace

// The containers keep a plain pointer to the arena. Holding it through a unique_ptr keeps its
// address the same when the graph is moved, so those pointers stay good.
Graph::Graph(std::size_t expectedBytes)
    : arena_(std::make_unique<pmr::monotonic_buffer_resource>(expectedBytes)),
      nodes_(arena_.get()),
      values_(arena_.get()),
      dims_(arena_.get()),
      libraries_(arena_.get()),
      layouts_(arena_.get()) {}

// Zero is raised to one byte, so an empty array still gets an address. The alignment suits any
// ordinary type, whatever is stored there.
std::byte* Graph::Allocate(std::size_t bytes) {
  return static_cast<std::byte*>(
      arena_->allocate(bytes == 0 ? 1 : bytes, alignof(std::max_align_t)));
}

// The copy has no terminating zero, so use it by its length. Empty text takes no storage and gives
// a view with a null pointer.
std::string_view Graph::Keep(std::string_view text) {
  if (text.empty()) return {};
  std::byte* storage = Allocate(text.size());
  std::memcpy(storage, text.data(), text.size());
  return {reinterpret_cast<const char*>(storage), text.size()};
}

const ClassLayout* Graph::AddLayout(ClassLayout layout) {
  // Built anew instead of moving `layout` in, because the caller's vectors may use another memory
  // resource and its names may point at text that goes away. Moving `kept` into the deque later
  // keeps the arena as its allocator.
  ClassLayout kept{Keep(layout.name), layout.libraryId, pmr::vector<std::string_view>(arena_.get()),
                   pmr::vector<MemberType>(arena_.get())};
  for (std::string_view name : layout.memberNames) kept.memberNames.push_back(Keep(name));
  for (MemberType type : layout.memberTypes) {
    type.className = Keep(type.className);
    kept.memberTypes.push_back(type);
  }
  return &layouts_.emplace_back(std::move(kept));
}

bool Graph::AddLibrary(std::int32_t id, std::string_view name) {
  // Tested before `Keep`, as the arena would hold a refused name's copy until the graph dies.
  if (libraries_.count(id) != 0) return false;
  libraries_.emplace(id, Keep(name));
  return true;
}

// Keeps `nodes_` in strictly ascending id order, which the binary search in `Find` and the
// last-node shortcut in `NextId` depend on. With ids 1, 2 and 5 present, 3 goes in before 5. An
// insertion can move nodes, so do not hold a pointer from `Find` across an Add call.
bool Graph::Insert(Node node) {
  // Graphs built by hand take ids in rising order, so this is nearly always an append.
  auto at = nodes_.end();
  if (!nodes_.empty() && nodes_.back().id >= node.id) {
    at = std::lower_bound(nodes_.begin(), nodes_.end(), node.id,
                          [](const Node& n, ObjectId want) { return n.id < want; });
    if (at != nodes_.end() && at->id == node.id) return false;
  }
  nodes_.insert(at, std::move(node));
  return true;
}

Range Graph::AddDims(std::span<const std::int32_t> dims) {
  // The start is noted before the append: with 3 numbers in the pool, adding {2, 4} gives first 3,
  // count 2.
  const Range range{static_cast<std::uint32_t>(dims_.size()),
                    static_cast<std::uint32_t>(dims.size())};
  dims_.insert(dims_.end(), dims.begin(), dims.end());
  return range;
}

bool Graph::AddString(ObjectId id, std::string_view text) {
  if (Find(id) != nullptr) return false;
  return Insert(Node{id, 0, RecordType::BinaryObjectString, StringObject{Keep(text)}});
}

bool Graph::AddClass(ObjectId id, const ClassLayout* layout, std::span<const Value> values) {
  // Checked before anything goes into the pools, so a taken id leaves no orphaned values behind.
  if (Find(id) != nullptr) return false;
  const Range range{static_cast<std::uint32_t>(values_.size()),
                    static_cast<std::uint32_t>(values.size())};
  values_.insert(values_.end(), values.begin(), values.end());
  // Tests whether a library id is present, not its value, so an id of 0 still counts as a library.
  // A null layout is recorded as a system class.
  const RecordType record = layout != nullptr && layout->libraryId
                                ? RecordType::ClassWithMembersAndTypes
                                : RecordType::SystemClassWithMembersAndTypes;
  return Insert(Node{id, 0, record, ClassObject{layout, range}});
}

bool Graph::AddArray(ObjectId id, const ArrayShape& shape, std::span<const Value> items) {
  if (Find(id) != nullptr) return false;
  ArrayObject array;
  array.shape = shape.shape;
  array.element = shape.element;
  array.lengths = AddDims(shape.lengths);
  array.lowerBounds = AddDims(shape.lowerBounds);
  if (array.IsRaw()) {
    const std::size_t size = FixedSize(array.element.primitive);
    // Each element's type is verified before the bytes are allocated, so the `std::get` below
    // cannot throw and each encoded element fills exactly its slot.
    for (const Value& item : items) {
      const auto* primitive = std::get_if<Primitive>(&item);
      if (primitive == nullptr || TypeOf(*primitive) != array.element.primitive) return false;
    }
    // Elements are packed without gaps: three Int32 values take 12 bytes, at offsets 0, 4 and 8.
    std::byte* storage = Allocate(items.size() * size);
    for (std::size_t i = 0; i < items.size(); ++i)
      Encode(std::get<Primitive>(items[i]), storage + i * size);
    array.raw = {storage, items.size() * size};
  } else {
    array.items = {static_cast<std::uint32_t>(values_.size()),
                   static_cast<std::uint32_t>(items.size())};
    values_.insert(values_.end(), items.begin(), items.end());
  }
  return Insert(Node{id, 0, RecordType::BinaryArray, std::move(array)});
}

bool Graph::AddBorrowedPrimitiveArray(ObjectId id, PrimitiveType type,
                                      std::span<const std::byte> littleEndian) {
  if (Find(id) != nullptr) return false;
  ArrayObject array;
  array.element = MemberType::Of(type);
  // The length follows from the bytes: 12 bytes of Int32 make 3 elements. A type without a fixed
  // size gives 0 instead of dividing by zero.
  const std::int32_t length =
      static_cast<std::int32_t>(FixedSize(type) == 0 ? 0 : littleEndian.size() / FixedSize(type));
  array.lengths = AddDims(std::span(&length, 1));
  array.raw = littleEndian;
  return Insert(Node{id, 0, RecordType::ArraySinglePrimitive, std::move(array)});
}

// Worth calling before a large build: the arena is monotonic, so each block a growing vector
// leaves behind stays allocated until the graph is destroyed. The dimension pool is sized for one
// number per object.
void Graph::Reserve(std::size_t objects, std::size_t values) {
  nodes_.reserve(objects);
  values_.reserve(values);
  dims_.reserve(objects);
}

const Node* Graph::Find(ObjectId id) const {
  // Ids are nearly dense: BinaryFormatter numbers objects from 1, with the library records
  // taking an id or two among them, so the node is usually at its id's place or just before.
  if (!nodes_.empty()) {
    // With ids 1, 2, 4, 5, looking for 4 guesses index 3, which holds 5, then index 2, which
    // matches. The subtraction is done in 64 bits so that ids far apart cannot overflow.
    const std::int64_t guess = std::int64_t{id} - nodes_.front().id;
    for (std::int64_t at : {guess, guess - 1}) {
      if (at >= 0 && at < static_cast<std::int64_t>(nodes_.size()) &&
          nodes_[static_cast<std::size_t>(at)].id == id) {
        return &nodes_[static_cast<std::size_t>(at)];
      }
    }
  }
  // Reached when neither guess fits, and for an empty graph, where it finds the end and returns
  // null.
  const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), id,
                                   [](const Node& n, ObjectId want) { return n.id < want; });
  return at != nodes_.end() && at->id == id ? &*at : nullptr;
}

std::optional<std::string_view> Graph::Library(std::int32_t id) const {
  const auto at = libraries_.find(id);
  // An unknown id is thus distinct from a library whose name is empty.
  if (at == libraries_.end()) return std::nullopt;
  return at->second;
}

std::span<const Value> Graph::Values(const ClassObject& object) const {
  // The span points into the shared pool, which a later Add call may move, so fetch it again after
  // adding.
  return std::span(values_).subspan(object.values.first, object.values.count);
}

const Value* Graph::Member(const ClassObject& object, std::string_view name,
                           std::size_t hint) const {
  if (object.layout == nullptr) return nullptr;
  const auto index = object.layout->IndexOf(name, hint);
  // The index is also checked against the object's own count, since the object may hold fewer
  // values than its layout has members. A null pointer means there is no such value; a member that
  // is present but null gives a pointer to a `Null`.
  if (!index || *index >= object.values.count) return nullptr;
  return &values_[object.values.first + *index];
}

std::span<const std::int32_t> Graph::Lengths(const ArrayObject& array) const {
  return std::span(dims_).subspan(array.lengths.first, array.lengths.count);
}

std::span<const std::int32_t> Graph::LowerBounds(const ArrayObject& array) const {
  return std::span(dims_).subspan(array.lowerBounds.first, array.lowerBounds.count);
}

std::size_t Graph::ElementCount(const ArrayObject& array) const {
  // `IsRaw` guarantees a nonzero size, so the division is valid: 12 bytes of Int32 are 3 elements.
  // A raw array leaves `items` at its default, so its count cannot be used here.
  return array.IsRaw() ? array.raw.size() / FixedSize(array.element.primitive) : array.items.count;
}

std::span<const Value> Graph::Items(const ArrayObject& array) const {
  return std::span(values_).subspan(array.items.first, array.items.count);
}

// `index` is the row-major position and must be below `ElementCount`. In a 2 x 3 array, row 1,
// column 2 is index 1 * 3 + 2 = 5; for raw Int16 elements that is byte offset 10. Raw elements are
// decoded afresh on each call, which is why the value is returned by copy.
Value Graph::Element(const ArrayObject& array, std::size_t index) const {
  if (array.IsRaw()) {
    return Decode(array.element.primitive,
                  array.raw.data() + index * FixedSize(array.element.primitive));
  }
  return values_[array.items.first + index];
}

}  // namespace ml::nrbf
