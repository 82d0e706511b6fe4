#include "platform/nrbf/Mapping.h"

#include <fmt/format.h>

#include <memory>

namespace ml::nrbf {
namespace {

std::string_view ClassName(const Node& node) {
  if (const auto* cls = std::get_if<ClassObject>(&node.object)) return cls->layout->name;
  if (std::holds_alternative<ArrayObject>(node.object)) return "array";
  return "string";
}

Result<const Primitive*> PrimitiveMember(const Node& node, std::string_view member, PrimitiveType type) {
  const auto* cls = std::get_if<ClassObject>(&node.object);
  if (cls == nullptr) return ErrorAt(node, fmt::format("a {} has no member {}", ClassName(node), member));
  const Value* value = cls->Member(member);
  if (value == nullptr) return ErrorAt(node, fmt::format("{} has no member {}", cls->layout->name, member));
  const auto* primitive = std::get_if<Primitive>(value);
  if (primitive == nullptr || TypeOf(*primitive) != type) {
    const std::string_view held = primitive != nullptr                  ? Name(TypeOf(*primitive))
                                  : std::holds_alternative<Null>(*value) ? "null"
                                                                         : "an object";
    return ErrorAt(node, fmt::format("member {} holds {}, not {}", member, held, Name(type)));
  }
  return primitive;
}

const std::shared_ptr<const ClassLayout>& ListLayout() {
  static const auto layout = std::make_shared<const ClassLayout>(
      ClassLayout{std::string(kInt32ListType),
                  std::nullopt,
                  {"_items", "_size", "_version"},
                  {MemberType::ArrayOf(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32),
                   MemberType::Of(PrimitiveType::Int32)}});
  return layout;
}

}  // namespace

Error ErrorAt(const Node& node, std::string reason) {
  return Error{std::string(Name(node.record)), node.offset, std::move(reason)};
}

Result<const Node*> RootClass(const Graph& graph, std::string_view className) {
  const Node* root = graph.Root();
  if (root == nullptr) return Error{"SerializedStreamHeader", 0, "the stream has no root object"};
  if (ClassName(*root) != className) {
    return ErrorAt(*root, fmt::format("the root object is a {}, not a {}", ClassName(*root), className));
  }
  return root;
}

Result<std::int32_t> Int32Member(const Node& object, std::string_view member) {
  auto primitive = PrimitiveMember(object, member, PrimitiveType::Int32);
  if (!primitive) return primitive.error();
  return std::get<std::int32_t>(*primitive.value());
}

Result<float> SingleMember(const Node& object, std::string_view member) {
  auto primitive = PrimitiveMember(object, member, PrimitiveType::Single);
  if (!primitive) return primitive.error();
  return std::get<float>(*primitive.value());
}

Result<std::optional<std::vector<std::int32_t>>> Int32ListMember(const Graph& graph, const Node& object,
                                                                 std::string_view member) {
  const auto* cls = std::get_if<ClassObject>(&object.object);
  const Value* value = cls != nullptr ? cls->Member(member) : nullptr;
  if (value == nullptr) return ErrorAt(object, fmt::format("{} has no member {}", ClassName(object), member));
  if (std::holds_alternative<Null>(*value)) return std::optional<std::vector<std::int32_t>>{};
  const auto* ref = std::get_if<ObjectRef>(value);
  if (ref == nullptr) return ErrorAt(object, fmt::format("member {} holds a primitive, not a list", member));
  const Node* list = graph.Find(ref->id);
  if (list == nullptr) return ErrorAt(object, fmt::format("member {} refers to missing object {}", member, ref->id));

  // Any version of the system library: only the list's element type matters.
  constexpr std::string_view kPrefix = "System.Collections.Generic.List`1[[System.Int32,";
  if (!ClassName(*list).starts_with(kPrefix)) {
    return ErrorAt(*list, fmt::format("member {} is a {}, not a List<Int32>", member, ClassName(*list)));
  }
  auto size = Int32Member(*list, "_size");
  if (!size) return size.error();
  if (size.value() < 0) return ErrorAt(*list, fmt::format("the list in {} has size {}", member, size.value()));
  const Value* items = std::get<ClassObject>(list->object).Member("_items");
  if (items == nullptr) return ErrorAt(*list, fmt::format("the list in {} has no _items", member));
  std::vector<std::int32_t> result;
  if (std::holds_alternative<Null>(*items) && size.value() == 0) return std::optional{std::move(result)};
  const auto* itemsRef = std::get_if<ObjectRef>(items);
  const Node* array = itemsRef != nullptr ? graph.Find(itemsRef->id) : nullptr;
  const auto* arrayObject = array != nullptr ? std::get_if<ArrayObject>(&array->object) : nullptr;
  if (arrayObject == nullptr || arrayObject->lengths.size() != 1 ||
      arrayObject->element.binary != BinaryType::Primitive ||
      arrayObject->element.primitive != PrimitiveType::Int32) {
    return ErrorAt(*list, fmt::format("the _items of the list in {} is not an Int32 array", member));
  }
  const auto count = static_cast<std::size_t>(size.value());
  if (count > arrayObject->items.size()) {
    return ErrorAt(*list, fmt::format("the list in {} has size {} but only {} items", member, count,
                                      arrayObject->items.size()));
  }
  result.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    result.push_back(std::get<std::int32_t>(std::get<Primitive>(arrayObject->items[i])));
  }
  return std::optional{std::move(result)};
}

const MemberType& Int32ListBuilder::MemberTypeOfList() {
  static const MemberType type = MemberType::SystemClass(std::string(kInt32ListType));
  return type;
}

ObjectRef Int32ListBuilder::Add(std::span<const std::int32_t> items) {
  ObjectId arrayId = emptyArray_;
  if (!items.empty() || emptyArray_ == 0) {
    ArrayObject array;
    array.lengths = {static_cast<std::int32_t>(items.size())};
    array.element = MemberType::Of(PrimitiveType::Int32);
    array.items.reserve(items.size());
    for (std::int32_t item : items) array.items.emplace_back(Primitive{item});
    arrayId = graph_.NextId();
    graph_.Add(arrayId, std::move(array), 0, RecordType::ArraySinglePrimitive);
    if (items.empty()) emptyArray_ = arrayId;
  }
  ClassObject list{ListLayout(),
                   {ObjectRef{arrayId}, Primitive{static_cast<std::int32_t>(items.size())}, Primitive{std::int32_t{0}}}};
  const ObjectId listId = graph_.NextId();
  graph_.Add(listId, std::move(list), 0, RecordType::SystemClassWithMembersAndTypes);
  return ObjectRef{listId};
}

}  // namespace ml::nrbf
