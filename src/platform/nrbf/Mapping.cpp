/*
 * Turns members of graph nodes into plain C++ values, and turns spans of ints into list objects of
 * a graph. The scalar getters look a member up by name, check what its Value holds and return the
 * number or an Error made by ErrorAt. Int32ListReader follows two references, from the member to
 * the list object and from there to its backing array, and remembers the last accepted list layout
 * between calls. Int32ListBuilder makes the same two objects, array first, because the list's
 * values need the array's id.
 */
#include "platform/nrbf/Mapping.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <variant>

namespace ml::nrbf {
namespace {

std::string_view ClassName(const Node& node) {
  if (const auto* cls = std::get_if<ClassObject>(&node.object)) return cls->layout->name;
  if (std::holds_alternative<ArrayObject>(node.object)) return "array";
  return "string";
}

// Matches the type exactly, with no conversion between number types. The pointer it returns points
// into the Value held by the graph, so nothing is copied. The number getters also call it just to
// get the message for a member that is missing or of the wrong type.
Result<const Primitive*> PrimitiveMember(const Graph& graph, const Node& node,
                                         std::string_view member, PrimitiveType type,
                                         std::size_t hint) {
  const auto* cls = std::get_if<ClassObject>(&node.object);
  if (cls == nullptr)
    return ErrorAt(node, fmt::format("a {} has no member {}", ClassName(node), member));
  const Value* value = graph.Member(*cls, member, hint);
  if (value == nullptr)
    return ErrorAt(node, fmt::format("{} has no member {}", cls->layout->name, member));
  const auto* primitive = std::get_if<Primitive>(value);
  if (primitive == nullptr || TypeOf(*primitive) != type) {
    const std::string_view held = primitive != nullptr                   ? Name(TypeOf(*primitive))
                                  : std::holds_alternative<Null>(*value) ? "null"
                                                                         : "an object";
    return ErrorAt(node, fmt::format("member {} holds {}, not {}", member, held, Name(type)));
  }
  return primitive;
}

// Static because AddClass is given its address: one layout serves each list that is built, and it
// must outlive the graphs that point to it. Int32ListBuilder::Add passes its values in this member
// order.
const ClassLayout& ListLayout() {
  static const ClassLayout layout{
      kInt32ListType,
      std::nullopt,
      {"_items", "_size", "_version"},
      {MemberType::ArrayOf(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32),
       MemberType::Of(PrimitiveType::Int32)}};
  return layout;
}

}  // namespace

bool IsInt32ListType(std::string_view name) {
  // Any version of the system library, with or without it named, in double or single brackets:
  // BinaryFormatter resolves all of these to List<int>.
  constexpr std::string_view kList = "System.Collections.Generic.List`1[";
  constexpr std::string_view kInt32 = "System.Int32";
  if (!name.starts_with(kList)) return false;
  name.remove_prefix(kList.size());
  // kList already took one bracket, so another one here means the doubled form. Only that form may
  // carry an assembly name: "[System.Int32, mscorlib]" leaves ", mscorlib]" and is refused.
  const bool doubled = name.starts_with('[');
  if (doubled) name.remove_prefix(1);
  if (!name.starts_with(kInt32)) return false;
  name.remove_prefix(kInt32.size());
  if (doubled) {
    // "System.Int32]]" or "System.Int32, <assembly>]]"
    if (name.starts_with(',')) {
      const auto close = name.find(']');
      if (close == std::string_view::npos) return false;
      name.remove_prefix(close);
    }
    return name == "]]";
  }
  return name == "]";
}

Error ErrorAt(const Node& node, std::string reason) {
  return Error{std::string(Name(node.record)), node.offset, std::move(reason)};
}

Result<const Node*> RootClass(const Graph& graph, std::string_view className) {
  const Node* root = graph.Root();
  if (root == nullptr) return Error{"SerializedStreamHeader", 0, "the stream has no root object"};
  if (ClassName(*root) != className) {
    return ErrorAt(*root,
                   fmt::format("the root object is a {}, not a {}", ClassName(*root), className));
  }
  return root;
}

Result<std::int32_t> Int32Member(const Graph& graph, const Node& object, std::string_view member,
                                 std::size_t hint) {
  const auto* cls = std::get_if<ClassObject>(&object.object);
  const Value* value = cls != nullptr ? graph.Member(*cls, member, hint) : nullptr;
  const auto* primitive = value != nullptr ? std::get_if<Primitive>(value) : nullptr;
  // The same lookup fails again inside PrimitiveMember, so its result surely holds an error, and
  // the wording stays the same for all getters.
  if (primitive == nullptr)
    return PrimitiveMember(graph, object, member, PrimitiveType::Int32, hint).error();
  // A member written as another whole-number type (a long, a short...) reads as it would into
  // an int field, as long as its value fits; a value that does not fit is refused rather than cut.
  const std::optional<std::int64_t> whole = std::visit(
      [](const auto& v) -> std::optional<std::int64_t> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::uint64_t>) {
          // A UInt64 above INT64_MAX would turn negative in the cast and could then pass the range
          // check below.
          if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
          return static_cast<std::int64_t>(v);
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
          return static_cast<std::int64_t>(v);
        } else {
          return std::nullopt;
        }
      },
      *primitive);
  // An Int32 always yields a whole number, so the value here has another type and PrimitiveMember
  // is sure to return its mismatch error.
  if (!whole) return PrimitiveMember(graph, object, member, PrimitiveType::Int32, hint).error();
  // An Int64 holding 5 is returned as 5, while one holding 3000000000 is above 2147483647 and ends
  // here.
  if (*whole < INT32_MIN || *whole > INT32_MAX) {
    return ErrorAt(object,
                   fmt::format("member {} holds {}, which does not fit an Int32", member, *whole));
  }
  return static_cast<std::int32_t>(*whole);
}

Result<float> SingleMember(const Graph& graph, const Node& object, std::string_view member,
                           std::size_t hint) {
  auto primitive = PrimitiveMember(graph, object, member, PrimitiveType::Single, hint);
  if (!primitive) return primitive.error();
  // PrimitiveMember has checked the type, so this get cannot throw. A Double is refused there
  // rather than narrowed.
  return std::get<float>(*primitive.value());
}

Result<std::optional<std::vector<std::int32_t>>> Int32ListReader::Member(const Node& object,
                                                                         std::string_view member,
                                                                         std::size_t hint) {
  const auto* cls = std::get_if<ClassObject>(&object.object);
  const Value* value = cls != nullptr ? graph_.Member(*cls, member, hint) : nullptr;
  if (value == nullptr)
    return ErrorAt(object, fmt::format("{} has no member {}", ClassName(object), member));
  // An empty optional stands for a null member; an empty list comes back as an optional holding an
  // empty vector.
  if (std::holds_alternative<Null>(*value)) return std::optional<std::vector<std::int32_t>>{};
  const auto* ref = std::get_if<ObjectRef>(value);
  if (ref == nullptr)
    return ErrorAt(object, fmt::format("member {} holds a primitive, not a list", member));
  const Node* list = graph_.Find(ref->id);
  const auto* listObject = list != nullptr ? std::get_if<ClassObject>(&list->object) : nullptr;
  if (listObject == nullptr) {
    return ErrorAt(list != nullptr ? *list : object,
                   fmt::format("member {} is a {}, not a List<Int32>", member,
                               list != nullptr ? ClassName(*list) : "missing object"));
  }

  // Objects of one class share a layout, so comparing addresses saves the name check and both
  // lookups for each further list. The cached positions belong to checked_ and must change
  // together with it, after the checks have passed.
  if (listObject->layout != checked_) {
    const ClassLayout& layout = *listObject->layout;
    const auto items = layout.IndexOf("_items", 0);
    const auto size = layout.IndexOf("_size", 1);
    if (!IsInt32ListType(layout.name) || !items || !size) {
      return ErrorAt(*list,
                     fmt::format("member {} is a {}, not a List<Int32>", member, layout.name));
    }
    checked_ = &layout;
    items_ = *items;
    size_ = *size;
  }
  const std::span<const Value> values = graph_.Values(*listObject);
  const auto* sizeValue = std::get_if<Primitive>(&values[size_]);
  if (sizeValue == nullptr || !std::holds_alternative<std::int32_t>(*sizeValue)) {
    return ErrorAt(*list, fmt::format("the _size of the list in {} is not an Int32", member));
  }
  const std::int32_t size = std::get<std::int32_t>(*sizeValue);
  if (size < 0) return ErrorAt(*list, fmt::format("the list in {} has size {}", member, size));
  std::vector<std::int32_t> result;
  const Value& items = values[items_];
  // A null _items is accepted for size 0 alone; with a larger size there is no reference to follow
  // and the array check below fails.
  if (std::holds_alternative<Null>(items) && size == 0) return std::optional{std::move(result)};
  const auto* itemsRef = std::get_if<ObjectRef>(&items);
  const Node* array = itemsRef != nullptr ? graph_.Find(itemsRef->id) : nullptr;
  const auto* arrayObject = array != nullptr ? std::get_if<ArrayObject>(&array->object) : nullptr;
  if (arrayObject == nullptr || arrayObject->lengths.count != 1 ||
      arrayObject->element.binary != BinaryType::Primitive ||
      arrayObject->element.primitive != PrimitiveType::Int32) {
    return ErrorAt(*list,
                   fmt::format("the _items of the list in {} is not an Int32 array", member));
  }
  const auto count = static_cast<std::size_t>(size);
  // The array may be longer than the list, as List<T> keeps spare capacity: size 3 over 4 items
  // gives the first 3. The reverse would make the copy read past the array's bytes.
  if (count > graph_.ElementCount(*arrayObject)) {
    return ErrorAt(*list, fmt::format("the list in {} has size {} but only {} items", member, count,
                                      graph_.ElementCount(*arrayObject)));
  }
  result.resize(count);
  // The raw bytes may start at any address in the stream, so they are copied rather than read
  // through an int pointer. The test keeps null pointers away from memcpy when there is nothing to
  // copy.
  if (count > 0) std::memcpy(result.data(), arrayObject->raw.data(), count * sizeof(std::int32_t));
  return std::optional{std::move(result)};
}

const MemberType& Int32ListBuilder::MemberTypeOfList() {
  static constexpr MemberType type = MemberType::SystemClass(kInt32ListType);
  return type;
}

ObjectRef Int32ListBuilder::Add(std::span<const std::int32_t> items) {
  ObjectId arrayId = emptyArray_;
  // Zero marks that the shared empty array does not exist yet. The first empty list makes it and
  // later ones reuse its id, though each still gets a list object of its own.
  if (!items.empty() || emptyArray_ == 0) {
    arrayId = graph_.NextId();
    graph_.AddBorrowedPrimitiveArray(arrayId, PrimitiveType::Int32, std::as_bytes(items));
    if (items.empty()) emptyArray_ = arrayId;
  }
  const Value values[] = {ObjectRef{arrayId}, Primitive{static_cast<std::int32_t>(items.size())},
                          Primitive{std::int32_t{0}}};
  const ObjectId listId = graph_.NextId();
  graph_.AddClass(listId, &ListLayout(), values);
  return ObjectRef{listId};
}

}  // namespace ml::nrbf
