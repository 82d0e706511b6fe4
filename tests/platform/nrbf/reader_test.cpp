// The reader against hand-made streams: every record it accepts, in orders BinaryFormatter
// never uses, and every kind of damage a file on a phone can suffer.

#include "platform/nrbf/Reader.h"
#include "StreamBuilder.h"
#include "platform/nrbf/Mapping.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace ml::nrbf;
using nrbftest::StreamBuilder;
using ::testing::HasSubstr;

// Feeds byte streams to Read and checks either the Graph it returns or the Error that refuses the
// stream. Most streams are put together record by record with StreamBuilder; the last test damages
// real files instead. In a graph, objects are looked up by id, and a member or element that stands
// for an object holds an ObjectRef, so checks hop from Member or Element through RefIn to Find or
// ClassAt. Refusals are judged by the record blamed, its byte offset and part of the reason. The
// tests share no state and may run in any order.
const ClassObject& ClassAt(const Graph& g, ObjectId id) {
  const Node* node = g.Find(id);
  EXPECT_NE(node, nullptr) << "object " << id;
  // std::get throws when the id belongs to a string or an array, so asking for the wrong kind of
  // object fails the test.
  return std::get<ClassObject>(node->object);
}

// An object written inline is held as a reference to its own node, just like one written
// elsewhere, so this serves both. A primitive or a null in the slot makes std::get throw.
ObjectId RefIn(const Value* value) {
  EXPECT_NE(value, nullptr);
  return std::get<ObjectRef>(*value).id;
}

// A system class "C" with one member "m" of the given binary type; its value follows.
StreamBuilder OneMember(std::uint8_t binaryType, std::initializer_list<std::uint8_t> typeInfo) {
  // The class record takes 14 bytes before typeInfo: record type 1, id 4, "C" 2, member count 4,
  // "m" 2, binary type 1. After the 17-byte header the member's value therefore starts at offset
  // 31, or at 32 with one byte of type info. The table of refused streams counts on both numbers.
  StreamBuilder s;
  s.Header().Byte(4).Int32(1).Str("C").Int32(1).Str("m").Byte(binaryType).Bytes(typeInfo);
  return s;
}

TEST(NrbfReader, FollowsReferencesInAnyRecordOrderAndInlineRecords) {
  // The type bytes 0, 1, 7, 4, 2, 1 mean primitive, string, primitive array, class, object,
  // string. The extra type info follows in the same order for the members that need it: 8 (Int32)
  // for count, 8 for the elements of items, "Other" with library 2 for other. The last Int32(2) is
  // Thing's own library. Names, types, extra info and values must be changed together, or every
  // later byte is read as something else.
  StreamBuilder s;
  s.Header(1)
      // The array comes before the class that refers to it.
      .Int32Array(5, {7, 8, 9})
      .Library(2, "Lib")
      .Byte(5)
      .Int32(1)
      .Str("Thing")
      .Int32(6)
      .Str("count")
      .Str("name")
      .Str("items")
      .Str("other")
      .Str("boxed")
      .Str("again")
      .Bytes({0, 1, 7, 4, 2, 1})
      .Byte(8)
      .Byte(8)
      .Str("Other")
      .Int32(2)
      .Int32(2)
      // count, an inline string, a reference back, an inline class, a boxed double, the
      // string again by reference.
      .Int32(42)
      .String(3, "hello")
      .Ref(5)
      .Library(7, "Late")
      .Int32Class(4, "Other", {"v"}, 2)
      .Int32(1)
      .Byte(8)
      .Byte(6)
      .Bytes({0, 0, 0, 0, 0, 0, 4, 0x40})
      .Ref(3)
      // A second Other reusing the inline one's metadata, at the top level.
      .Byte(1)
      .Int32(6)
      .Int32(4)
      .Int32(2)
      .End();

  auto read = Read(s.bytes);
  ASSERT_TRUE(read) << read.error().Message();
  const Graph& g = read.value();
  const ClassObject& thing = ClassAt(g, g.root);
  EXPECT_EQ(thing.layout->name, "Thing");
  EXPECT_EQ(*g.Library(*thing.layout->libraryId), "Lib");
  // This library record sits between two member values. It must be noted without being taken as
  // the value of "other".
  EXPECT_EQ(*g.Library(7), "Late");
  EXPECT_EQ(*g.Member(thing, "count"), Value{Primitive{std::int32_t{42}}});
  EXPECT_EQ(std::get<StringObject>(g.Find(RefIn(g.Member(thing, "name")))->object).value, "hello");
  // Equal ids prove that both members share one string object; comparing the texts would also pass
  // for a copy.
  EXPECT_EQ(RefIn(g.Member(thing, "again")), RefIn(g.Member(thing, "name")));
  const auto& items = std::get<ArrayObject>(g.Find(RefIn(g.Member(thing, "items")))->object);
  ASSERT_EQ(g.ElementCount(items), 3u);
  EXPECT_EQ(g.Element(items, 2), Value{Primitive{std::int32_t{9}}});
  EXPECT_EQ(ClassAt(g, RefIn(g.Member(thing, "other"))).layout->name, "Other");
  // The eight bytes are the little-endian double 0x4004000000000000, which is 2.5. Inside an
  // Object member a primitive brings its own type code, and it ends up as a plain value, not as a
  // reference.
  EXPECT_EQ(*g.Member(thing, "boxed"), Value{Primitive{2.5}});
  const ClassObject& second = ClassAt(g, 6);
  EXPECT_EQ(second.layout->name, "Other");
  // Record type 1 holds just an id, a metadata id and the values. Metadata id 4 points at the
  // inline Other, whose layout says that one Int32 follows.
  EXPECT_EQ(g.Values(second)[0], Value{Primitive{std::int32_t{2}}});
}

TEST(NrbfReader, ReadsEveryPrimitiveType) {
  // raw holds the value's bytes exactly as they follow the type info; want is the variant they
  // must turn into, so the C++ type is checked along with the number.
  struct Case {
    std::uint8_t code;
    std::initializer_list<std::uint8_t> raw;
    Primitive want;
  };
  // Numbers are little-endian: 00 00 00 80 is INT32_MIN. A Char is UTF-8 of varying length, so C3
  // A9 is one character. A Decimal is length-prefixed text whose trailing zero must survive, and a
  // DateTime keeps its 64 raw bits, the top ones included.
  const Case cases[] = {
      {1, {1}, true},
      {2, {0xFF}, std::uint8_t{255}},
      {3, {0xC3, 0xA9}, Char{u'\u00E9'}},
      {3, {0xE2, 0x82, 0xAC}, Char{u'\u20AC'}},
      {5, {6, '-', '1', '2', '.', '5', '0'}, Decimal{"-12.50"}},
      {6, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 1.5},
      {7, {0xFE, 0xFF}, std::int16_t{-2}},
      {8, {0x00, 0x00, 0x00, 0x80}, std::int32_t{INT32_MIN}},
      {9, {1, 0, 0, 0, 0, 0, 0, 0x80}, std::int64_t{INT64_MIN + 1}},
      {10, {0xFF}, std::int8_t{-1}},
      {11, {0, 0, 0x80, 0x3E}, 0.25f},
      {12, {10, 0, 0, 0, 0, 0, 0, 0}, TimeSpan{10}},
      {13, {1, 0, 0, 0, 0, 0, 0, 0x40}, DateTime{0x4000000000000001}},
      {14, {0xFF, 0xFF}, std::uint16_t{65535}},
      {15, {0xFF, 0xFF, 0xFF, 0xFF}, std::uint32_t{UINT32_MAX}},
      {16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, std::uint64_t{UINT64_MAX}},
  };
  for (const Case& c : cases) {
    // Binary type 0 means a primitive and c.code says which. Such a value has no record byte of
    // its own, so a type read with the wrong size would also misplace the End after it.
    StreamBuilder s = OneMember(0, {c.code});
    s.Bytes(c.raw).End();
    auto read = Read(s.bytes);
    ASSERT_TRUE(read) << "type " << int{c.code} << ": " << read.error().Message();
    EXPECT_EQ(*read.value().Member(ClassAt(read.value(), 1), "m"), Value{c.want})
        << "type " << int{c.code};
  }
}

TEST(NrbfReader, ReadsArraysOfEveryShapeWithNullRuns) {
  // Array 1 fills its 8 slots like this: 0 null, 1 to 3 a short run, 4 string 2, 5 and 6 a long
  // run, 7 a boxed 5. Ids reach across arrays: array 3 refers back to string 2, and the jagged
  // array names array 8 before that has been read.
  StreamBuilder s;
  s.Header(1)
      .Byte(16)
      .Int32(1)
      .Int32(8)
      .Null()
      .Byte(13)
      .Byte(3)
      .String(2, "x")
      .Byte(14)
      .Int32(2)
      .Byte(8)
      .Byte(8)
      .Int32(5)
      .Byte(17)
      .Int32(3)
      .Int32(2)
      .String(4, "y")
      .Ref(2)
      // 2 x 3 rectangular Int32, raw.
      .Byte(7)
      .Int32(5)
      .Byte(2)
      .Int32(2)
      .Int32(2)
      .Int32(3)
      .Byte(0)
      .Byte(8)
      .Int32(1)
      .Int32(2)
      .Int32(3)
      .Int32(4)
      .Int32(5)
      .Int32(6)
      // One dimension starting at index 1.
      .Byte(7)
      .Int32(6)
      .Byte(3)
      .Int32(1)
      .Int32(2)
      .Int32(1)
      .Byte(0)
      .Byte(8)
      .Int32(10)
      .Int32(11)
      // Jagged: Int32 arrays, the second null.
      .Byte(7)
      .Int32(7)
      .Byte(1)
      .Int32(1)
      .Int32(2)
      .Byte(7)
      .Byte(8)
      .Ref(8)
      .Null()
      .Int32Array(8, {9})
      .End();
  auto read = Read(s.bytes);
  ASSERT_TRUE(read) << read.error().Message();
  const Graph& g = read.value();

  const auto& objects = std::get<ArrayObject>(g.Find(1)->object);
  ASSERT_EQ(g.ElementCount(objects), 8u);
  // Runs are unfolded into single nulls, so an index is a place in the array and not a count of
  // records.
  for (int i : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(g.Element(objects, i), Value{Null{}}) << i;
  EXPECT_EQ(g.Element(objects, 4), Value{ObjectRef{2}});
  EXPECT_EQ(g.Element(objects, 7), Value{Primitive{std::int32_t{5}}});

  const auto& strings = std::get<ArrayObject>(g.Find(3)->object);
  EXPECT_EQ(strings.element.binary, BinaryType::String);
  EXPECT_EQ(g.Element(strings, 1), Value{ObjectRef{2}});

  const auto& grid = std::get<ArrayObject>(g.Find(5)->object);
  EXPECT_THAT(g.Lengths(grid), ::testing::ElementsAre(2, 3));
  // The last dimension moves fastest, so flat index 5 of a 2 x 3 grid is row 1, column 2.
  EXPECT_EQ(g.Element(grid, 5), Value{Primitive{std::int32_t{6}}});

  const auto& offset = std::get<ArrayObject>(g.Find(6)->object);
  EXPECT_THAT(g.LowerBounds(offset), ::testing::ElementsAre(1));
  // Element count and flat indices ignore the lower bound: two elements, whatever index the first
  // one bears.
  EXPECT_EQ(g.ElementCount(offset), 2u);

  const auto& jagged = std::get<ArrayObject>(g.Find(7)->object);
  EXPECT_EQ(g.Element(jagged, 0), Value{ObjectRef{8}});
  EXPECT_EQ(g.Element(jagged, 1), Value{Null{}});
}

// The offset counts from the start of the stream and marks where the blamed record begins. The
// reason is a fragment of the full text, and the name serves failure output.
struct BadStream {
  const char* name;
  StreamBuilder stream;
  const char* record;
  std::size_t offset;
  const char* reason;
};

// Offset 31 is 17 plus a 14-byte record, either a one-element Int32 array or the class from
// OneMember. A bad primitive is blamed on the record around it, since it has none itself. Some
// numbers in the reasons come from the bytes: FF 7F is 127 + 127 * 128 = 16383, and the value
// budget case is 17 + 9 + 5 + 1 = 32 bytes long. The three lengths of 1 << 20 multiply to 2^60,
// which a 32-bit product would lose.
TEST(NrbfReader, RefusesDamagedStreamsNamingTheRecordAndOffset) {
  // Record offsets: the header takes 17 bytes, so the first record after it starts at 17.
  const BadStream cases[] = {
      {"empty", StreamBuilder{}, "SerializedStreamHeader", 0, "empty"},
      {"not a stream", StreamBuilder{}.Bytes({'P', 'K', 3, 4}), "SerializedStreamHeader", 0,
       "not a SerializedStreamHeader"},
      {"cut header", StreamBuilder{}.Byte(0).Int32(1), "SerializedStreamHeader", 0,
       "needs 4 bytes but only 0"},
      {"version", StreamBuilder{}.Byte(0).Int32(1).Int32(-1).Int32(2).Int32(0).End(),
       "SerializedStreamHeader", 0, "version 2.0"},
      {"no end", StreamBuilder{}.Header().Int32Array(1, {1}), "stream", 31, "without a MessageEnd"},
      {"unknown record", StreamBuilder{}.Header().Byte(0x42), "unknown", 17,
       "0x42 is not a record type"},
      {"untyped class nobody knows",
       StreamBuilder{}.Header().Byte(3).Int32(1).Str("C").Int32(1).Str("a").Int32(1),
       "ClassWithMembers", 17, "class C is written without member types"},
      {"reference at top level", StreamBuilder{}.Header().Ref(1).End(), "MemberReference", 17,
       "cannot stand at the top level"},
      {"array longer than the stream",
       StreamBuilder{}.Header().Byte(15).Int32(1).Int32(0x7FFFFFFF).Byte(8), "ArraySinglePrimitive",
       17, "more than the 0 bytes left"},
      {"negative array length", StreamBuilder{}.Header().Byte(15).Int32(1).Int32(-1).Byte(8).End(),
       "ArraySinglePrimitive", 17, "negative"},
      {"huge member count", StreamBuilder{}.Header().Byte(4).Int32(1).Str("C").Int32(1000000).End(),
       "SystemClassWithMembersAndTypes", 17, "member count of 1000000 is more than"},
      {"string longer than the stream",
       StreamBuilder{}.Header().Byte(6).Int32(1).Bytes({0xFF, 0x7F}).End(), "BinaryObjectString",
       17, "16383 bytes is longer than"},
      {"malformed string length",
       StreamBuilder{}.Header().Byte(6).Int32(1).Bytes({0x80, 0x80, 0x80, 0x80, 0x10}),
       "BinaryObjectString", 17, "malformed"},
      {"metadata not yet read", StreamBuilder{}.Header().Byte(1).Int32(1).Int32(7).End(),
       "ClassWithId", 17, "metadata id 7"},
      {"id defined twice", StreamBuilder{}.Header().Int32Array(1, {1}).Int32Array(1, {2}).End(),
       "ArraySinglePrimitive", 31, "object id 1 is defined twice"},
      {"dangling reference", OneMember(2, {}).Ref(9).End(), "MemberReference", 31,
       "object 9 is not in the stream"},
      {"missing library", StreamBuilder{}.Header().Int32Class(1, "C", {"a"}, 5).Int32(1).End(),
       "ClassWithMembersAndTypes", 17, "library 5 is not in the stream"},
      {"missing root", StreamBuilder{}.Header(3).Int32Array(1, {}).End(), "SerializedStreamHeader",
       0, "root object 3"},
      {"null run past the array",
       StreamBuilder{}.Header().Byte(16).Int32(1).Int32(2).Byte(13).Byte(5).End(),
       "ArraySingleObject", 17, "run of 5 nulls is longer than the 2 elements left"},
      {"null run for a member", OneMember(2, {}).Byte(13).Byte(2).End(), "ObjectNullMultiple256",
       31, "cannot stand for member m"},
      {"rank 0", StreamBuilder{}.Header().Byte(7).Int32(1).Byte(2).Int32(0), "BinaryArray", 17,
       "rank 0"},
      {"dimensions past the stream",
       StreamBuilder{}
           .Header()
           .Byte(7)
           .Int32(1)
           .Byte(2)
           .Int32(3)
           .Int32(1 << 20)
           .Int32(1 << 20)
           .Int32(1 << 20)
           .Byte(0)
           .Byte(8)
           .End(),
       "BinaryArray", 17, "elements are more than"},
      {"object array past the value budget",
       StreamBuilder{}.Header().Byte(16).Int32(1).Int32(1 << 30).Byte(14).Int32(1 << 30).End(),
       "ArraySingleObject", 17, "more values than its 32 bytes"},
      {"primitive type code 4", StreamBuilder{}.Header().Byte(15).Int32(1).Int32(0).Byte(4).End(),
       "ArraySinglePrimitive", 17, "primitive type code 4"},
      {"bad UTF-8 char", OneMember(0, {3}).Bytes({0xC3, 0x28}).End(),
       "SystemClassWithMembersAndTypes", 17, "not valid UTF-8"},
      {"bad decimal", OneMember(0, {5}).Str("1e5").End(), "SystemClassWithMembersAndTypes", 17,
       "\"1e5\" is not a decimal"},
      {"member type code 9", OneMember(9, {}).End(), "SystemClassWithMembersAndTypes", 17,
       "type code 9"},
      {"string where an array belongs", OneMember(7, {8}).String(2, "x").End(),
       "BinaryObjectString", 32, "cannot stand for member m, declared PrimitiveArray"},
  };
  for (const BadStream& c : cases) {
    auto read = Read(c.stream.bytes);
    // ASSERT leaves the test here, because there is no error to look at once a stream has been
    // accepted.
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().record, c.record) << c.name << ": " << read.error().Message();
    EXPECT_EQ(read.error().offset, c.offset) << c.name << ": " << read.error().Message();
    EXPECT_THAT(read.error().reason, HasSubstr(c.reason)) << c.name;
  }
}

// The hand-written header reads root 1, header id -1, major 1, minor 1. In the trailing bytes 0x42
// is no record type, so reading on past the end would be noticed.
TEST(NrbfReader, TakesWhatBinaryFormatterTakesBeyondItsOwnOutput) {
  // Any minor version of format 1, and bytes after the end of the message, which it never reads.
  auto minor = Read(
      StreamBuilder{}.Byte(0).Int32(1).Int32(-1).Int32(1).Int32(1).Int32Array(1, {7}).End().bytes);
  ASSERT_TRUE(minor) << minor.error().Message();
  auto trailing =
      Read(StreamBuilder{}.Header().Int32Array(1, {7}).End().Bytes({0, 0x42, 0xFF}).bytes);
  ASSERT_TRUE(trailing) << trailing.error().Message();

  // A class written without member types takes them from the caller, which knows the class.
  const auto untyped = StreamBuilder{}
                           .Header()
                           .Byte(2)
                           .Int32(1)
                           .Str("C")
                           .Int32(2)
                           .Str("a")
                           .Str("b")
                           .Int32(5)
                           .Int32(-6)
                           .End();
  ReadOptions options;
  // The callback gets the class name and its member names and fills types at the same indices. It
  // returns true once they are filled and false for a class it does not know.
  options.memberTypes = [](std::string_view cls, std::span<const std::string_view> names,
                           std::span<ml::nrbf::MemberType> types) {
    if (cls != "C") return false;
    for (std::size_t i = 0; i < names.size(); ++i)
      types[i] = ml::nrbf::MemberType::Of(ml::nrbf::PrimitiveType::Int32);
    return true;
  };
  auto known = Read(untyped.bytes, options);
  ASSERT_TRUE(known) << known.error().Message();
  const auto& cls = std::get<ml::nrbf::ClassObject>(known.value().Root()->object);
  // Checking the second member shows that both types were used: b is right only if a took exactly
  // four bytes.
  EXPECT_EQ(*known.value().Member(cls, "b"), Value{ml::nrbf::Primitive{std::int32_t{-6}}});
  // The same bytes without the callback are refused, since nothing else says how long the values
  // are.
  EXPECT_FALSE(Read(untyped.bytes));
}

TEST(NrbfReader, ErrorMessageNamesRecordAndOffset) {
  const Error e{"ClassWithId", 212, "metadata id 7 names no class read before it"};
  EXPECT_EQ(e.Message(),
            "ClassWithId record at offset 212: metadata id 7 names no class read before it");
}

// An array costs 9 bytes and its run 5, so 200 of them take 2800 bytes yet claim 200 * 4000 =
// 800,000 values. The limit must therefore hold for the whole stream and not for one array at a
// time.
TEST(NrbfReader, RunsOfNullsCannotMakeASmallStreamAllocateWithoutBound) {
  // Each array claims as many elements as the bytes left and fills them with one 5-byte null
  // run; taken one at a time every count looks fine, together they would be quadratic.
  constexpr int kPadding = 4000;
  StreamBuilder s;
  s.Header();
  const int arrays = 200;
  for (int i = 0; i < arrays; ++i) {
    // kPadding is both the claimed length and the run, so each array is filled exactly. Ids must
    // differ, or the duplicate id would be refused first.
    s.Byte(16).Int32(i + 1).Int32(kPadding).Byte(14).Int32(kPadding);
  }
  // This byte array keeps 4000 bytes behind the last claim; without it the plain check against the
  // bytes left would refuse the stream and the budget would go untested.
  s.Byte(15).Int32(arrays + 1).Int32(kPadding).Byte(2);
  for (int i = 0; i < kPadding; ++i) s.Byte(0);
  s.End();
  auto read = Read(s.bytes);
  ASSERT_FALSE(read);
  EXPECT_THAT(read.error().reason, HasSubstr("more values than its"));
}

StreamBuilder Nested(int depth) {
  // A root class with one Object member, each value an inline object of the same class.
  StreamBuilder s;
  s.Header().Library(100, "L").Byte(5).Int32(1).Str("N").Int32(1).Str("next").Byte(2).Int32(100);
  // Each turn opens another object as the value of the one before, in 9 bytes: record type 1, a
  // fresh id from 2 up, and metadata id 1. The single Null after the loop fills the innermost
  // "next", which completes all the others.
  for (int k = 0; k < depth; ++k) s.Byte(1).Int32(k + 2).Int32(1);
  s.Null().End();
  return s;
}

// The limit is inclusive: kMaxNesting levels pass and one more is refused, which pins the
// comparison from both sides.
TEST(NrbfReader, BoundsHowDeeplyRecordsNest) {
  EXPECT_TRUE(Read(Nested(kMaxNesting).bytes));
  auto deep = Read(Nested(kMaxNesting + 1).bytes);
  ASSERT_FALSE(deep);
  EXPECT_THAT(deep.error().reason, HasSubstr("nest deeper"));
  // Far deeper than any stack could take if the reader recursed without a bound.
  EXPECT_FALSE(Read(Nested(200000).bytes));
}

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// for that. Binary mode keeps line-ending bytes as they are.
std::vector<std::byte> Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(ML_FIXTURE_DIR) / name, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

TEST(NrbfReader, EveryCutAndEveryFlippedByteOfARealFileIsHandled) {
  for (const char* name : {"midgame.dat", "null-list.dat"}) {
    const auto whole = Fixture(name);
    ASSERT_FALSE(whole.empty()) << name;
    ASSERT_TRUE(Read(whole)) << name;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      // Cuts run from 0 to one byte short of the whole. All must be refused, which needs fixtures
      // that end with their MessageEnd: a file with bytes behind it would still be valid when cut
      // there.
      EXPECT_FALSE(Read(std::span(whole).first(cut))) << name << " cut at " << cut;
    }
    // A flip may leave a valid stream (in a value) or not; it must never crash or overread.
    auto copy = whole;
    for (std::size_t i = 0; i < copy.size(); ++i) {
      // 0x01 changes a byte by one, such as a type code into its neighbour; 0xFF inverts it, which
      // turns small counts into huge or negative ones.
      for (std::uint8_t mask : {0x01, 0xFF}) {
        copy[i] ^= std::byte{mask};
        (void)Read(copy);
        // The same XOR again restores the byte (05 to FA to 05), so there is one damaged byte at a
        // time.
        copy[i] ^= std::byte{mask};
      }
    }
  }
}

}  // namespace
