#include "platform/nrbf/Graph.h"

#include <algorithm>
#include <array>

namespace ml::nrbf {

PrimitiveType TypeOf(const Primitive& value) {
  // In the order of the Primitive alternatives.
  static constexpr std::array<PrimitiveType, std::variant_size_v<Primitive>> kTypes = {
      PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,   PrimitiveType::Decimal,
      PrimitiveType::Double,  PrimitiveType::Int16,    PrimitiveType::Int32,  PrimitiveType::Int64,
      PrimitiveType::SByte,   PrimitiveType::Single,   PrimitiveType::TimeSpan,
      PrimitiveType::DateTime, PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64};
  return kTypes[value.index()];
}

std::optional<std::size_t> ClassLayout::IndexOf(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return i;
  }
  return std::nullopt;
}

const Value* ClassObject::Member(std::string_view name) const {
  if (!layout) return nullptr;
  const auto index = layout->IndexOf(name);
  if (!index || *index >= values.size()) return nullptr;
  return &values[*index];
}

bool Graph::Add(ObjectId id, Object object, std::size_t offset, RecordType record) {
  // Graphs built by hand take ids in rising order, so this is nearly always an append.
  auto at = nodes_.end();
  if (!nodes_.empty() && nodes_.back().id >= id) {
    at = std::lower_bound(nodes_.begin(), nodes_.end(), id,
                          [](const Node& n, ObjectId want) { return n.id < want; });
    if (at != nodes_.end() && at->id == id) return false;
  }
  nodes_.insert(at, Node{id, offset, record, std::move(object)});
  return true;
}

const Node* Graph::Find(ObjectId id) const {
  const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), id,
                                   [](const Node& n, ObjectId want) { return n.id < want; });
  return at != nodes_.end() && at->id == id ? &*at : nullptr;
}

void Graph::Adopt(std::vector<Node> sortedNodes) { nodes_ = std::move(sortedNodes); }

bool Graph::AddLibrary(std::int32_t id, std::string name) {
  return libraries_.emplace(id, std::move(name)).second;
}

const std::string* Graph::Library(std::int32_t id) const {
  const auto at = libraries_.find(id);
  return at == libraries_.end() ? nullptr : &at->second;
}

}  // namespace ml::nrbf
