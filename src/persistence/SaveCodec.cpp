#include "persistence/SaveCodec.h"

#include "platform/nrbf/Mapping.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <array>

namespace persistence {
namespace {

using ml::nrbf::MemberType;
using ml::nrbf::PrimitiveType;

constexpr std::int32_t kLibraryId = 1;

const ml::nrbf::ClassLayout& Layout() {
  static const ml::nrbf::ClassLayout layout = [] {
    ml::nrbf::ClassLayout l;
    l.name = SaveCodec::kClass;
    l.libraryId = kLibraryId;
    for (const SaveMember& f : SaveMembers()) {
      l.memberNames.emplace_back(f.name);
      l.memberTypes.push_back(f.kind == SaveMember::Int ? MemberType::Of(PrimitiveType::Int32)
                              : f.kind == SaveMember::Float
                                  ? MemberType::Of(PrimitiveType::Single)
                                  : ml::nrbf::Int32ListBuilder::MemberTypeOfList());
    }
    return l;
  }();
  return layout;
}

// The member types of the save record and of its lists, for streams written without them.
bool MemberTypesOf(std::string_view className, std::span<const std::string_view> members,
                   std::span<MemberType> types) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (className == SaveCodec::kClass) {
      const auto& all = Layout();
      const auto at = all.IndexOf(members[i], i);
      if (!at) return false;
      types[i] = all.memberTypes[*at];
    } else if (ml::nrbf::IsInt32ListType(className)) {
      if (members[i] == "_items") {
        types[i] = MemberType::ArrayOf(PrimitiveType::Int32);
      } else if (members[i] == "_size" || members[i] == "_version") {
        types[i] = MemberType::Of(PrimitiveType::Int32);
      } else {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

ml::nrbf::Result<std::vector<std::byte>> SaveCodec::Encode(const SaveData& data) {
  ml::nrbf::Graph graph;
  // The root, six lists and at most six arrays; the lists' values and the root's.
  graph.Reserve(13, 6 * 3 + SaveMembers().size());
  graph.AddLibrary(kLibraryId, kLibrary);
  ml::nrbf::Int32ListBuilder lists(graph);
  std::array<ml::nrbf::Value, 13> values;
  for (std::size_t i = 0; i < SaveMembers().size(); ++i) {
    const SaveMember& f = SaveMembers()[i];
    switch (f.kind) {
      case SaveMember::Int:
        values[i] = ml::nrbf::Primitive{data.*f.integer};
        break;
      case SaveMember::Float:
        values[i] = ml::nrbf::Primitive{data.savedFloat};
        break;
      // The graph borrows the record's own lists; it is gone before they can change.
      case SaveMember::List:
        values[i] = lists.Add(data.*f.list);
        break;
    }
  }
  graph.root = graph.NextId();
  graph.AddClass(graph.root, &Layout(), values);
  return ml::nrbf::Write(graph);
}

ml::nrbf::Result<SaveData> SaveCodec::Decode(std::span<const std::byte> bytes) {
  // The graph is used and gone within this call, so it can borrow the bytes.
  auto graph = ml::nrbf::ReadBorrowed(bytes, {.memberTypes = MemberTypesOf});
  if (!graph) return graph.error();
  auto root = ml::nrbf::RootClass(graph.value(), kClass);
  if (!root) return root.error();
  const ml::nrbf::Node& node = *root.value();
  const auto& object = std::get<ml::nrbf::ClassObject>(node.object);
  ml::nrbf::Int32ListReader lists(graph.value());
  SaveData data;
  for (std::size_t i = 0; i < SaveMembers().size(); ++i) {
    const SaveMember& f = SaveMembers()[i];
    // A member the stream does not hold (a file from a version without it) keeps its default,
    // as BinaryFormatter leaves such a field.
    if (graph.value().Member(object, f.name, i) == nullptr) continue;
    switch (f.kind) {
      case SaveMember::Int: {
        auto value = ml::nrbf::Int32Member(graph.value(), node, f.name, i);
        if (!value) return value.error();
        data.*f.integer = value.value();
        break;
      }
      case SaveMember::Float: {
        auto value = ml::nrbf::SingleMember(graph.value(), node, f.name, i);
        if (!value) return value.error();
        data.savedFloat = value.value();
        break;
      }
      case SaveMember::List: {
        auto value = lists.Member(node, f.name, i);
        if (!value) return value.error();
        if (value.value()) data.*f.list = std::move(*value.value());
        break;
      }
    }
  }
  return data;
}

}  // namespace persistence
