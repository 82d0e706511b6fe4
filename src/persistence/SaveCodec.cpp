#include "persistence/SaveCodec.h"

#include "platform/nrbf/Mapping.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <array>
#include <memory>

namespace persistence {
namespace {

using ml::nrbf::MemberType;
using ml::nrbf::PrimitiveType;

// Where each member lives in the record; the file's order comes from this table.
struct Field {
  const char* name;
  enum Kind { Int, Float, List } kind;
  std::int32_t SaveData::*integer = nullptr;
  std::vector<std::int32_t> SaveData::*list = nullptr;
};

const std::array<Field, 13>& Fields() {
  static const std::array<Field, 13> fields = {{
      {"savedInt", Field::Int, &SaveData::savedInt},
      {"savedFloat", Field::Float},
      {"savedList", Field::List, nullptr, &SaveData::savedList},
      {"wallSavedList", Field::List, nullptr, &SaveData::wallSavedList},
      {"floorSavedList", Field::List, nullptr, &SaveData::floorSavedList},
      {"sofarSavedList", Field::List, nullptr, &SaveData::sofarSavedList},
      {"carpetSavedList", Field::List, nullptr, &SaveData::carpetSavedList},
      {"windowSavedList", Field::List, nullptr, &SaveData::windowSavedList},
      {"wallChoosedSaved", Field::Int, &SaveData::wallChoosedSaved},
      {"floorChoosedSaved", Field::Int, &SaveData::floorChoosedSaved},
      {"windowChoosedSaved", Field::Int, &SaveData::windowChoosedSaved},
      {"sofarChoosedSaved", Field::Int, &SaveData::sofarChoosedSaved},
      {"carpetChoosedSaved", Field::Int, &SaveData::carpetChoosedSaved},
  }};
  return fields;
}

constexpr std::int32_t kLibraryId = 1;

const std::shared_ptr<const ml::nrbf::ClassLayout>& Layout() {
  static const auto layout = [] {
    auto l = std::make_shared<ml::nrbf::ClassLayout>();
    l->name = std::string(SaveCodec::kClass);
    l->libraryId = kLibraryId;
    for (const Field& f : Fields()) {
      l->memberNames.emplace_back(f.name);
      l->memberTypes.push_back(f.kind == Field::Int     ? MemberType::Of(PrimitiveType::Int32)
                               : f.kind == Field::Float ? MemberType::Of(PrimitiveType::Single)
                                                        : ml::nrbf::Int32ListBuilder::MemberTypeOfList());
    }
    return std::shared_ptr<const ml::nrbf::ClassLayout>(std::move(l));
  }();
  return layout;
}

}  // namespace

ml::nrbf::Result<std::vector<std::byte>> SaveCodec::Encode(const SaveData& data) {
  ml::nrbf::Graph graph;
  graph.AddLibrary(kLibraryId, std::string(kLibrary));
  ml::nrbf::Int32ListBuilder lists(graph);
  ml::nrbf::ClassObject root{Layout(), {}};
  root.values.reserve(Fields().size());
  for (const Field& f : Fields()) {
    switch (f.kind) {
      case Field::Int: root.values.emplace_back(ml::nrbf::Primitive{data.*f.integer}); break;
      case Field::Float: root.values.emplace_back(ml::nrbf::Primitive{data.savedFloat}); break;
      case Field::List: root.values.emplace_back(lists.Add(data.*f.list)); break;
    }
  }
  graph.root = graph.NextId();
  graph.Add(graph.root, std::move(root));
  return ml::nrbf::Write(graph);
}

ml::nrbf::Result<SaveData> SaveCodec::Decode(std::span<const std::byte> bytes) {
  auto graph = ml::nrbf::Read(bytes);
  if (!graph) return graph.error();
  auto root = ml::nrbf::RootClass(graph.value(), kClass);
  if (!root) return root.error();
  const ml::nrbf::Node& node = *root.value();
  SaveData data;
  for (const Field& f : Fields()) {
    switch (f.kind) {
      case Field::Int: {
        auto value = ml::nrbf::Int32Member(node, f.name);
        if (!value) return value.error();
        data.*f.integer = value.value();
        break;
      }
      case Field::Float: {
        auto value = ml::nrbf::SingleMember(node, f.name);
        if (!value) return value.error();
        data.savedFloat = value.value();
        break;
      }
      case Field::List: {
        auto value = ml::nrbf::Int32ListMember(graph.value(), node, f.name);
        if (!value) return value.error();
        if (value.value()) data.*f.list = std::move(*value.value());
        break;
      }
    }
  }
  return data;
}

}  // namespace persistence
