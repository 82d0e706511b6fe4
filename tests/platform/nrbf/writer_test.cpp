// The writer: what it writes reads back as the same graph, in BinaryFormatter's layout
// (ids in the order objects are met, metadata reused, strings inline once, null runs folded).

#include "platform/nrbf/Writer.h"
#include "platform/nrbf/Reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ml::nrbf;
using ::testing::HasSubstr;

// Builds a graph by hand, writes it, reads the bytes back and compares the two, so the writer is
// checked through the reader as well as by looking for byte patterns. Sample makes the graph, and
// its Spoil argument picks at most one fault to put in. The first test takes the sound graph
// through write, read and write again; the second expects Write to refuse each spoiled one with a
// message that names the place.
enum class Spoil {
  None,
  MissingRoot,
  DanglingMember,
  WrongPrimitive,
  PrimitiveForString,
  ShortArray
};

// A graph that uses every record the writer can produce, or one spoiled in one way.
Graph Sample(Spoil spoil = Spoil::None) {
  // The ids given here (10, 20 and 2 to 7) are deliberately unlike those the writer hands out, so
  // the round trip also shows that references are renumbered along with their objects.
  Graph g;
  g.AddLibrary(10, "LibA, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  g.AddLibrary(20, "LibB");
  const MemberType child{BinaryType::Class, PrimitiveType::Int32, "Child", 20};
  const ClassLayout* childLayout =
      g.AddLayout({"Child", 20, {"v"}, {MemberType::Of(PrimitiveType::Int32)}});
  // Both Child objects point to one layout. That is what the test relies on when it expects the
  // second to be written as a ClassWithId.
  g.AddClass(2, childLayout, std::vector<Value>{Primitive{std::int32_t{1}}});
  g.AddClass(3, childLayout, std::vector<Value>{Primitive{std::int32_t{2}}});
  g.AddString(4, "shared text");

  // The three values set below leave nulls at 0 to 5 and at 7 to 306, runs of 6 and 300. The first
  // count fits in one byte and the second does not, so both folded null records are needed.
  std::vector<Value> objects(309, Null{});
  objects[6] = ObjectRef{4};
  objects[307] = Primitive{true};
  objects[308] = ObjectRef{2};
  g.AddArray(5,
             ArrayShape{BinaryArrayType::Single, MemberType::Kind(BinaryType::Object), {309}, {}},
             objects);

  std::vector<Value> grid;
  for (double d : {0.5, -1.0, 1e300, 0.0}) grid.emplace_back(Primitive{d});
  // Three values for lengths 2 x 2, which call for four.
  if (spoil == Spoil::ShortArray) grid.pop_back();
  g.AddArray(
      6,
      ArrayShape{BinaryArrayType::Rectangular, MemberType::Of(PrimitiveType::Double), {2, 2}, {}},
      grid);

  const ClassLayout* rootLayout = g.AddLayout(
      {"Root",
       10,
       {"i", "f", "s", "s2", "child", "child2", "objs", "grid", "nothing", "boxed"},
       {MemberType::Of(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Single),
        MemberType::Kind(BinaryType::String), MemberType::Kind(BinaryType::String), child, child,
        MemberType::Kind(BinaryType::ObjectArray), MemberType::Kind(BinaryType::Object),
        MemberType::Kind(BinaryType::Object), MemberType::Kind(BinaryType::Object)}});
  // Values match the names above by position: 0 is i, 2 is s, 4 is child. The spoiling lines below
  // use these indices, so a new member belongs at the end or they must move too.
  std::vector<Value> values = {Primitive{std::int32_t{-7}},
                               Primitive{1.5f},
                               ObjectRef{4},
                               ObjectRef{4},
                               ObjectRef{2},
                               ObjectRef{3},
                               ObjectRef{5},
                               ObjectRef{6},
                               Null{},
                               Primitive{std::int64_t{1} << 40}};
  // No object has id 42. The other two faults give a member a value its declared type rules out: a
  // double for an Int32, and a number for a String.
  if (spoil == Spoil::DanglingMember) values[4] = ObjectRef{42};
  if (spoil == Spoil::WrongPrimitive) values[0] = Primitive{2.0};
  if (spoil == Spoil::PrimitiveForString) values[2] = Primitive{std::int32_t{1}};
  g.AddClass(7, rootLayout, values);
  g.root = spoil == Spoil::MissingRoot ? 99 : 7;
  return g;
}

// Finds the pattern at any position, without regard to where records begin, so a hit supports the
// graph checks but does not replace them.
bool Contains(const std::vector<std::byte>& bytes, std::initializer_list<std::uint8_t> pattern) {
  std::vector<std::byte> p;
  for (auto b : pattern) p.push_back(std::byte{b});
  return std::search(bytes.begin(), bytes.end(), p.begin(), p.end()) != bytes.end();
}

// The value must be non-null and hold a reference; std::get throws for a primitive or a null
// value.
ObjectId RefIn(const Value* value) {
  return std::get<ObjectRef>(*value).id;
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
  EXPECT_EQ(*g.Member(root, "f"), Value{Primitive{1.5f}});
  EXPECT_EQ(*g.Member(root, "boxed"), Value{Primitive{std::int64_t{1} << 40}});
  EXPECT_EQ(*g.Member(root, "nothing"), Value{Null{}});
  // One string object behind both members.
  EXPECT_EQ(RefIn(g.Member(root, "s")), RefIn(g.Member(root, "s2")));
  // Counting nodes catches a text written twice, even if nothing refers to the second copy.
  EXPECT_EQ(
      std::count_if(g.nodes().begin(), g.nodes().end(),
                    [](const Node& n) { return std::holds_alternative<StringObject>(n.object); }),
      1);
  // The second Child reuses the first one's metadata.
  const Node* second = g.Find(RefIn(g.Member(root, "child2")));
  EXPECT_EQ(second->record, RecordType::ClassWithId);
  EXPECT_EQ(g.Values(std::get<ClassObject>(second->object))[0], Value{Primitive{std::int32_t{2}}});

  const auto& objs = std::get<ArrayObject>(g.Find(RefIn(g.Member(root, "objs")))->object);
  ASSERT_EQ(g.ElementCount(objs), 309u);
  EXPECT_EQ(
      std::get<StringObject>(g.Find(std::get<ObjectRef>(g.Element(objs, 6)).id)->object).value,
      "shared text");
  EXPECT_EQ(g.Element(objs, 307), Value{Primitive{true}});
  // The array element and the member must carry the same id: one Child object, not two equal ones.
  EXPECT_EQ(g.Element(objs, 308), *g.Member(root, "child"));
  const auto items = g.Items(objs);
  EXPECT_EQ(std::count(items.begin(), items.end(), Value{Null{}}), 306);
  // Runs of 6 and 300 nulls, folded into ObjectNullMultiple256 and ObjectNullMultiple.
  EXPECT_TRUE(Contains(bytes.value(), {13, 6}));
  // 300 is 0x012C, so its four little-endian bytes are 2C 01 00 00.
  EXPECT_TRUE(Contains(bytes.value(), {14, 0x2C, 0x01, 0, 0}));

  const auto& grid = std::get<ArrayObject>(g.Find(RefIn(g.Member(root, "grid")))->object);
  EXPECT_EQ(grid.shape, BinaryArrayType::Rectangular);
  EXPECT_EQ(g.Element(grid, 2), Value{Primitive{1e300}});

  // Writing what was read gives the same bytes again.
  auto again = Write(g);
  ASSERT_TRUE(again);
  // Holds because the ids read back already follow the writer's numbering, so the second pass
  // gives each object the id it has.
  EXPECT_EQ(again.value(), bytes.value());
}

TEST(NrbfWriter, RefusesAGraphItCannotWrite) {
  const std::pair<Spoil, const char*> cases[] = {
      {Spoil::MissingRoot, "the root refers to object 99"},
      {Spoil::DanglingMember, "member child of Root refers to object 42"},
      {Spoil::WrongPrimitive, "member i of Root must hold a Int32"},
      {Spoil::PrimitiveForString, "declared String and cannot hold a primitive"},
      {Spoil::ShortArray, "do not fill its lengths"},
  };
  // The fragments name members and classes by their layout names, so renaming one in Sample means
  // changing it here.
  for (const auto& [spoil, reason] : cases) {
    auto bytes = Write(Sample(spoil));
    ASSERT_FALSE(bytes) << reason;
    EXPECT_THAT(bytes.error().Message(), HasSubstr(reason));
  }
}

}  // namespace
