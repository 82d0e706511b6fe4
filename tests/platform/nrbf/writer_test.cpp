// The writer: what it writes reads back as the same graph, in BinaryFormatter's layout
// (ids in the order objects are met, metadata reused, strings inline once, null runs folded).

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace ml::nrbf;
using ::testing::HasSubstr;

std::shared_ptr<const ClassLayout> Layout(std::string name, std::optional<std::int32_t> library,
                                          std::vector<std::pair<std::string, MemberType>> members) {
  auto layout = std::make_shared<ClassLayout>();
  layout->name = std::move(name);
  layout->libraryId = library;
  for (auto& [member, type] : members) {
    layout->memberNames.push_back(member);
    layout->memberTypes.push_back(type);
  }
  return layout;
}

MemberType Of(BinaryType binary) { return MemberType{binary, PrimitiveType::Int32, {}, 0}; }

// A graph that uses every record the writer can produce.
Graph Sample() {
  Graph g;
  g.AddLibrary(10, "LibA, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  g.AddLibrary(20, "LibB");
  const MemberType child{BinaryType::Class, PrimitiveType::Int32, "Child", 20};
  const auto childLayout = Layout("Child", 20, {{"v", MemberType::Of(PrimitiveType::Int32)}});
  g.Add(2, ClassObject{childLayout, {Primitive{std::int32_t{1}}}});
  g.Add(3, ClassObject{childLayout, {Primitive{std::int32_t{2}}}});
  g.Add(4, StringObject{"shared text"});

  ArrayObject objects;
  objects.lengths = {309};
  objects.element = Of(BinaryType::Object);
  objects.items.assign(309, Null{});
  objects.items[6] = ObjectRef{4};
  objects.items[307] = Primitive{true};
  objects.items[308] = ObjectRef{2};
  g.Add(5, std::move(objects));

  ArrayObject grid;
  grid.shape = BinaryArrayType::Rectangular;
  grid.lengths = {2, 2};
  grid.element = MemberType::Of(PrimitiveType::Double);
  for (double d : {0.5, -1.0, 1e300, 0.0}) grid.items.emplace_back(Primitive{d});
  g.Add(6, std::move(grid));

  const auto rootLayout = Layout("Root", 10,
                                 {{"i", MemberType::Of(PrimitiveType::Int32)},
                                  {"f", MemberType::Of(PrimitiveType::Single)},
                                  {"s", Of(BinaryType::String)},
                                  {"s2", Of(BinaryType::String)},
                                  {"child", child},
                                  {"child2", child},
                                  {"objs", Of(BinaryType::ObjectArray)},
                                  {"grid", Of(BinaryType::Object)},
                                  {"nothing", Of(BinaryType::Object)},
                                  {"boxed", Of(BinaryType::Object)}});
  g.Add(7, ClassObject{rootLayout,
                       {Primitive{std::int32_t{-7}}, Primitive{1.5f}, ObjectRef{4}, ObjectRef{4}, ObjectRef{2},
                        ObjectRef{3}, ObjectRef{5}, ObjectRef{6}, Null{}, Primitive{std::int64_t{1} << 40}}});
  g.root = 7;
  return g;
}

bool Contains(const std::vector<std::byte>& bytes, std::initializer_list<std::uint8_t> pattern) {
  std::vector<std::byte> p;
  for (auto b : pattern) p.push_back(std::byte{b});
  return std::search(bytes.begin(), bytes.end(), p.begin(), p.end()) != bytes.end();
}

TEST(NrbfWriter, WritesAGraphThatReadsBackTheSame) {
  auto bytes = Write(Sample());
  ASSERT_TRUE(bytes) << bytes.error().Message();
  auto read = Read(bytes.value());
  ASSERT_TRUE(read) << read.error().Message();
  const Graph& g = read.value();

  // Ids as BinaryFormatter numbers them: the root 1, its library 2, the member's library 3.
  EXPECT_EQ(g.root, 1);
  EXPECT_EQ(*g.Library(2), "LibA, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(*g.Library(3), "LibB");

  const auto& root = std::get<ClassObject>(g.Root()->object);
  EXPECT_EQ(root.layout->name, "Root");
  EXPECT_EQ(std::get<Primitive>(*root.Member("f")), Primitive{1.5f});
  EXPECT_EQ(std::get<Primitive>(*root.Member("boxed")), Primitive{std::int64_t{1} << 40});
  EXPECT_TRUE(std::holds_alternative<Null>(*root.Member("nothing")));
  // One string object behind both members.
  EXPECT_EQ(std::get<ObjectRef>(*root.Member("s")), std::get<ObjectRef>(*root.Member("s2")));
  EXPECT_EQ(std::count_if(g.nodes().begin(), g.nodes().end(),
                          [](const Node& n) { return std::holds_alternative<StringObject>(n.object); }),
            1);
  // The second Child reuses the first one's metadata.
  const Node* second = g.Find(std::get<ObjectRef>(*root.Member("child2")).id);
  EXPECT_EQ(second->record, RecordType::ClassWithId);
  EXPECT_EQ(std::get<Primitive>(std::get<ClassObject>(second->object).values[0]), Primitive{std::int32_t{2}});

  const auto& objs = std::get<ArrayObject>(g.Find(std::get<ObjectRef>(*root.Member("objs")).id)->object);
  ASSERT_EQ(objs.items.size(), 309u);
  EXPECT_EQ(std::get<StringObject>(g.Find(std::get<ObjectRef>(objs.items[6]).id)->object).value, "shared text");
  EXPECT_EQ(std::get<Primitive>(objs.items[307]), Primitive{true});
  EXPECT_EQ(std::get<ObjectRef>(objs.items[308]), std::get<ObjectRef>(*root.Member("child")));
  EXPECT_EQ(std::count_if(objs.items.begin(), objs.items.end(),
                          [](const Value& v) { return std::holds_alternative<Null>(v); }),
            306);
  // Runs of 6 and 300 nulls, folded into ObjectNullMultiple256 and ObjectNullMultiple.
  EXPECT_TRUE(Contains(bytes.value(), {13, 6}));
  EXPECT_TRUE(Contains(bytes.value(), {14, 0x2C, 0x01, 0, 0}));

  const auto& grid = std::get<ArrayObject>(g.Find(std::get<ObjectRef>(*root.Member("grid")).id)->object);
  EXPECT_EQ(grid.shape, BinaryArrayType::Rectangular);
  EXPECT_EQ(std::get<Primitive>(grid.items[2]), Primitive{1e300});

  // Writing what was read gives the same bytes again.
  auto again = Write(g);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.value(), bytes.value());
}

TEST(NrbfWriter, RefusesAGraphItCannotWrite) {
  struct Case {
    const char* name;
    void (*spoil)(Graph&);
    const char* reason;
  };
  const Case cases[] = {
      {"missing root", [](Graph& g) { g.root = 99; }, "the root refers to object 99"},
      {"dangling member",
       [](Graph& g) { std::get<ClassObject>(const_cast<Node*>(g.Root())->object).values[4] = ObjectRef{42}; },
       "member child of Root refers to object 42"},
      {"primitive of the wrong type",
       [](Graph& g) {
         std::get<ClassObject>(const_cast<Node*>(g.Root())->object).values[0] = Primitive{2.0};
       },
       "member i of Root must hold a Int32"},
      {"primitive where a string belongs",
       [](Graph& g) {
         std::get<ClassObject>(const_cast<Node*>(g.Root())->object).values[2] = Primitive{std::int32_t{1}};
       },
       "declared String and cannot hold a primitive"},
      {"array short of its lengths",
       [](Graph& g) { std::get<ArrayObject>(const_cast<Node*>(g.Find(6))->object).items.pop_back(); },
       "do not fill its lengths"},
  };
  for (const Case& c : cases) {
    Graph g = Sample();
    c.spoil(g);
    auto bytes = Write(g);
    ASSERT_FALSE(bytes) << c.name;
    EXPECT_THAT(bytes.error().Message(), HasSubstr(c.reason)) << c.name;
  }
}

}  // namespace
