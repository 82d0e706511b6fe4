// The save record as bytes: every field survives, the bytes are BinaryFormatter's, every
// fixture BinaryFormatter wrote reads right, and anything that is not a save record is refused.

#include "SaveFixtures.h"
#include "persistence/SaveCodec.h"
#include "platform/nrbf/Mapping.h"
#include "platform/nrbf/Writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using namespace persistence;
using savetest::MidGame;
using ::testing::HasSubstr;

// Field by field, the float by its bits so that NaN and -0 count.
void ExpectSame(const SaveData& got, const SaveData& want, const std::string& label) {
  SaveData a = got;
  SaveData b = want;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a.savedFloat), std::bit_cast<std::uint32_t>(b.savedFloat))
      << label;
  // Cleared in both copies after the check by bits, since == calls NaN unequal to itself and would
  // make an otherwise equal record fail.
  a.savedFloat = b.savedFloat = 0;
  EXPECT_EQ(a, b) << label;
}

// Serves twice: as a record for the round trip and as the expected content of extremes.dat.
// Changing a value here therefore breaks the fixture test unless the file is written anew. The
// carpet list is left at its default, and several chosen items do not occur in their lists.
SaveData Extremes() {
  SaveData d;
  d.savedInt = std::numeric_limits<std::int32_t>::max();
  d.savedFloat = 7.0f;
  d.savedList = {INT32_MIN, INT32_MAX, -1, 0, 7, 7, 7};
  d.wallSavedList = {-5};
  d.floorSavedList = {1, 1};
  d.sofarSavedList = {9, 8, 7, 6, 5};
  d.windowSavedList = {3, 2};
  d.wallChoosedSaved = INT32_MIN;
  d.floorChoosedSaved = -1;
  d.windowChoosedSaved = INT32_MAX;
  d.sofarChoosedSaved = 100;
  d.carpetChoosedSaved = 1;
  return d;
}

TEST(SaveCodec, KeepsEveryFieldThroughARoundTrip) {
  // Every list and every chosen item distinct, so that no two can trade places unseen.
  SaveData distinct;
  distinct.savedInt = 1;
  distinct.savedFloat = 2.0f;
  distinct.savedList = {3, 3, 1};
  distinct.wallSavedList = {4};
  distinct.floorSavedList = {5, 5};
  distinct.sofarSavedList = {6, 1, 6};
  distinct.carpetSavedList = {7, 7, 7, 7};
  distinct.windowSavedList = {8, 2};
  distinct.wallChoosedSaved = 9;
  distinct.floorChoosedSaved = 10;
  distinct.windowChoosedSaved = 11;
  distinct.sofarChoosedSaved = 12;
  distinct.carpetChoosedSaved = 13;

  std::vector<std::pair<std::string, SaveData>> records = {{"fresh", SaveData{}},
                                                           {"mid-game", MidGame()},
                                                           {"extremes", Extremes()},
                                                           {"distinct", distinct}};
  // Values that a careless path would lose: -0 turns into 0 under ==-style thinking, NaN equals
  // nothing, and denorm_min is the smallest positive float, gone as soon as anything rounds or
  // flushes it.
  for (float f :
       {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::denorm_min(), 1e30f}) {
    SaveData d = MidGame();
    d.savedFloat = f;
    records.emplace_back("float " + std::to_string(f), d);
  }
  for (const auto& [label, record] : records) {
    auto bytes = SaveCodec::Encode(record);
    // Both checks are ASSERTs because value() below needs a successful result. The first record
    // that fails therefore ends the loop, and its label tells which one it was.
    ASSERT_TRUE(bytes) << label;
    auto back = SaveCodec::Decode(bytes.value());
    ASSERT_TRUE(back) << label << ": " << back.error().Message();
    ExpectSame(back.value(), record, label);
  }
}

TEST(SaveCodec, WritesByteForByteWhatBinaryFormatterWrites) {
  // Both fixtures were written by BinaryFormatter for lists built from collections.
  EXPECT_EQ(SaveCodec::Encode(SaveData{}).value(),
            savetest::ReadBytes(savetest::Fixture("fresh.dat")));
  // One record can be stored in more than one way: midgame.dat decodes to this same record in the
  // next test. Byte equality is asked only of the compact file, whose layout is the one Encode
  // produces.
  EXPECT_EQ(SaveCodec::Encode(MidGame()).value(),
            savetest::ReadBytes(savetest::Fixture("midgame-compact.dat")));
}

TEST(SaveCodec, ReadsEveryFixtureBinaryFormatterWrote) {
  // Members not set here are expected to come back with their SaveData defaults.
  SaveData backing;
  backing.savedInt = 40;
  backing.savedList = {1, 2};
  backing.floorSavedList = {4, 5, 6};
  SaveData nullLists = MidGame();
  // The lists in SaveData are plain vectors with no null state, so a list that is null in the
  // stream is expected to read as empty.
  nullLists.floorSavedList.clear();
  nullLists.windowSavedList.clear();
  SaveData shared = MidGame();
  // Windows are expected to hold the sofar items {0, 1} instead of the mid-game {0, 3}, while the
  // chosen window stays 3. Both members must end up with the full items, not just the first one
  // read.
  shared.windowSavedList = shared.sofarSavedList;
  SaveData nan = MidGame();
  // BinaryFormatter's float.NaN, sign bit and all.
  nan.savedFloat = std::bit_cast<float>(0xFFC00000u);

  const std::pair<const char*, SaveData> cases[] = {
      {"fresh.dat", SaveData{}},          {"midgame.dat", MidGame()},
      {"midgame-compact.dat", MidGame()}, {"extremes.dat", Extremes()},
      {"backing-longer.dat", backing},    {"null-list.dat", nullLists},
      {"shared-list.dat", shared},        {"nan-float.dat", nan},
  };
  for (const auto& [file, want] : cases) {
    auto got = SaveCodec::Decode(savetest::ReadBytes(savetest::Fixture(file)));
    ASSERT_TRUE(got) << file << ": " << got.error().Message();
    ExpectSame(got.value(), want, file);
  }
}

// One member of the record in a form a test can still edit. Tests reorder, drop or replace entries
// in a vector of these before Stream turns it into a class.
struct Member {
  std::string name;
  ml::nrbf::MemberType type;
  ml::nrbf::Value value;
};

// The members of `d` as graph members; the graph borrows d's lists, so d must outlive it.
std::vector<Member> MembersOf(const SaveData& d, ml::nrbf::Int32ListBuilder& lists) {
  using ml::nrbf::MemberType;
  using ml::nrbf::Primitive;
  using ml::nrbf::PrimitiveType;
  const auto i32 = MemberType::Of(PrimitiveType::Int32);
  const auto list = ml::nrbf::Int32ListBuilder::MemberTypeOfList();
  // The tests below pick entries by index: 0 is savedInt, 2 is savedList, 3 is wallSavedList, and
  // the last is carpetChoosedSaved. Moving an entry here changes what those tests spoil.
  return {{"savedInt", i32, Primitive{d.savedInt}},
          {"savedFloat", MemberType::Of(PrimitiveType::Single), Primitive{d.savedFloat}},
          {"savedList", list, lists.Add(d.savedList)},
          {"wallSavedList", list, lists.Add(d.wallSavedList)},
          {"floorSavedList", list, lists.Add(d.floorSavedList)},
          {"sofarSavedList", list, lists.Add(d.sofarSavedList)},
          {"carpetSavedList", list, lists.Add(d.carpetSavedList)},
          {"windowSavedList", list, lists.Add(d.windowSavedList)},
          {"wallChoosedSaved", i32, Primitive{d.wallChoosedSaved}},
          {"floorChoosedSaved", i32, Primitive{d.floorChoosedSaved}},
          {"windowChoosedSaved", i32, Primitive{d.windowChoosedSaved}},
          {"sofarChoosedSaved", i32, Primitive{d.sofarChoosedSaved}},
          {"carpetChoosedSaved", i32, Primitive{d.carpetChoosedSaved}}};
}

// A stream whose root class has the given name and members, in the given order.
std::vector<std::byte> Stream(const std::string& className, const std::vector<Member>& members,
                              ml::nrbf::Graph& g) {
  // The 1 is the library id and must match the one given to AddLibrary below.
  ml::nrbf::ClassLayout layout{className, 1, {}, {}};
  std::vector<ml::nrbf::Value> values;
  for (const auto& m : members) {
    // Name, type and value are pushed together, so that one index means the same member in all
    // three vectors.
    layout.memberNames.push_back(m.name);
    layout.memberTypes.push_back(m.type);
    values.push_back(m.value);
  }
  g.AddLibrary(1, SaveCodec::kLibrary);
  // The graph must be the one the member values were built in, because list and string members are
  // only references to objects inside it.
  g.root = g.NextId();
  g.AddClass(g.root, g.AddLayout(layout), values);
  // Writing has to succeed even for the spoiled records: they are well-formed streams with the
  // wrong content, so the refusal under test comes from Decode.
  return ml::nrbf::Write(g).value();
}

// A List<Int32> whose _size says what the test wants, whatever its items.
ml::nrbf::ObjectRef ListWithSize(ml::nrbf::Graph& g, std::vector<std::int32_t> items,
                                 std::int32_t size) {
  using namespace ml::nrbf;
  std::vector<Value> values;
  for (auto i : items) values.emplace_back(Primitive{i});
  const ObjectId array = g.NextId();
  // The array takes its length from the items, so only _size can disagree with it. For items {1,
  // 2} and size 3, the stream holds a two-item array and a list that claims three.
  g.AddArray(array,
             ArrayShape{BinaryArrayType::Single,
                        MemberType::Of(PrimitiveType::Int32),
                        {static_cast<std::int32_t>(items.size())},
                        {}},
             values);
  const ClassLayout* layout =
      g.AddLayout({kInt32ListType,
                   std::nullopt,
                   {"_items", "_size", "_version"},
                   {MemberType::ArrayOf(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32),
                    MemberType::Of(PrimitiveType::Int32)}});
  const ObjectId list = g.NextId();
  // The size is stored exactly as passed, with no check against the array; that mismatch is what
  // the callers want.
  g.AddClass(list, layout,
             std::vector<Value>{ObjectRef{array}, Primitive{size}, Primitive{std::int32_t{0}}});
  return ObjectRef{list};
}

TEST(SaveCodec, MatchesMembersByNameNotByPosition) {
  const SaveData d = MidGame();
  ml::nrbf::Graph g;
  ml::nrbf::Int32ListBuilder lists(g);
  auto members = MembersOf(d, lists);
  std::reverse(members.begin(), members.end());
  // A member that SaveData has no field for must be passed over, not refused, so that a file with
  // extra members still loads.
  members.push_back({"addedLater", ml::nrbf::MemberType::Of(ml::nrbf::PrimitiveType::Int32),
                     ml::nrbf::Primitive{std::int32_t{99}}});
  auto got = SaveCodec::Decode(Stream("SaveData", members, g));
  ASSERT_TRUE(got) << got.error().Message();
  ExpectSame(got.value(), MidGame(), "reversed");
}

TEST(SaveCodec, ReadsEveryBentStreamBinaryFormatterReadsAsTheRecord) {
  // Each was written by BinaryFormatter or bent from its output (tests/fixtures/save/README.md);
  // BinaryFormatter reads each of them as the mid-game record.
  for (const char* name :
       {"bent-typeless.dat", "bent-no-assembly.dat", "bent-single-brackets.dat",
        "bent-minor-version.dat", "bent-trailing-bytes.dat", "bent-older-version.dat"}) {
    // Decodes the bytes directly and needs no Mono, so these streams are checked even where the
    // peer tests are skipped.
    auto got = SaveCodec::Decode(savetest::ReadBytes(savetest::Fixture(name)));
    ASSERT_TRUE(got) << name << ": " << got.error().Message();
    ExpectSame(got.value(), MidGame(), name);
  }
}

TEST(SaveCodec, AMemberTheStreamLacksKeepsItsDefaultAndOtherWholeNumbersReadWhenTheyFit) {
  using ml::nrbf::MemberType;
  using ml::nrbf::Primitive;
  using ml::nrbf::PrimitiveType;
  SaveData d = MidGame();
  // Mid-game leaves this member at its default, so it gets 4 here. Reading 0 back then shows that
  // the default was used and that 4 did not slip through from elsewhere.
  d.carpetChoosedSaved = 4;
  ml::nrbf::Graph g;
  ml::nrbf::Int32ListBuilder lists(g);
  auto members = MembersOf(d, lists);
  members.pop_back();                  // carpetChoosedSaved, from a build before it existed
  // Erasing index 3 moves the later entries down by one. The 13 members are now 11, and
  // wallChoosedSaved has gone from index 8 to 7, which the Int16 replacement below relies on.
  // These edits must keep their order.
  members.erase(members.begin() + 3);  // wallSavedList
  members[0] = {"savedInt", MemberType::Of(PrimitiveType::Int64), Primitive{std::int64_t{135}}};
  // A negative value shows that the sign survives widening from 16 to 32 bits: -2 must not come
  // back as 65534.
  members[7] = {members[7].name, MemberType::Of(PrimitiveType::Int16), Primitive{std::int16_t{-2}}};
  auto got = SaveCodec::Decode(Stream("SaveData", members, g));
  ASSERT_TRUE(got) << got.error().Message();
  EXPECT_EQ(got.value().savedInt, 135);
  EXPECT_EQ(got.value().carpetChoosedSaved, 0);
  EXPECT_EQ(got.value().wallChoosedSaved, -2);
  EXPECT_TRUE(got.value().wallSavedList.empty());
  EXPECT_EQ(got.value().savedList, d.savedList);
}

TEST(SaveCodec, RefusesStreamsThatAreNotASaveRecord) {
  using ml::nrbf::MemberType;
  using ml::nrbf::Primitive;
  using ml::nrbf::PrimitiveType;
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The graph is
    // passed in because a replacement value may need new objects, and those must live in the graph
    // that gets written.
    void (*spoil)(std::vector<Member>&, ml::nrbf::Graph&);
    const char* className;
    const char* reason;
  };
  // Each case changes one thing in an otherwise valid record, so the refusal can only be due to
  // that change. The first leaves the members alone and alters just the class name.
  const Case cases[] = {
      {"another class", [](std::vector<Member>&, ml::nrbf::Graph&) {}, "PlayerData",
       "not a SaveData"},
      {"coins as a long too large for an int",
       [](std::vector<Member>& m, ml::nrbf::Graph&) {
         // 1 << 40 is 1099511627776, far above the Int32 maximum of 2147483647. The one is made 64
         // bits wide before the shift, since shifting a 32-bit int that far is undefined.
         m[0] = {"savedInt", MemberType::Of(PrimitiveType::Int64),
                 Primitive{std::int64_t{1} << 40}};
       },
       "SaveData", "member savedInt holds 1099511627776, which does not fit an Int32"},
      {"coins as a float",
       [](std::vector<Member>& m, ml::nrbf::Graph&) {
         // 1.0 is a whole number and would fit, yet it is refused: the stored type decides, and
         // only integer types stand in for an Int32.
         m[0] = {"savedInt", MemberType::Of(PrimitiveType::Single), Primitive{1.0f}};
       },
       "SaveData", "member savedInt holds Single, not Int32"},
      {"a list that is a string",
       [](std::vector<Member>& m, ml::nrbf::Graph& g) {
         // The member is declared as a plain Object, which says nothing about its content, so the
         // mismatch shows only when the reference is followed to the string.
         const auto id = g.NextId();
         g.AddString(id, "1,2,3");
         m[2] = {"savedList", MemberType::Kind(ml::nrbf::BinaryType::Object),
                 ml::nrbf::ObjectRef{id}};
       },
       "SaveData", "member savedList is a string, not a List<Int32>"},
      {"a list longer than its items",
       [](std::vector<Member>& m, ml::nrbf::Graph& g) {
         // Only the value is replaced; the member keeps its declared list type, so the check on
         // the size inside the list is what must refuse it.
         m[2].value = ListWithSize(g, {1, 2}, 3);
       },
       "SaveData", "has size 3 but only 2 items"},
      {"a negative list size",
       [](std::vector<Member>& m, ml::nrbf::Graph& g) { m[3].value = ListWithSize(g, {}, -1); },
       "SaveData", "has size -1"},
  };
  const SaveData d = MidGame();
  for (const Case& c : cases) {
    // A new graph for each case, since spoil adds objects to it and Stream sets its root. The
    // builder and members are tied to that graph and are made again with it.
    ml::nrbf::Graph g;
    ml::nrbf::Int32ListBuilder lists(g);
    auto members = MembersOf(d, lists);
    c.spoil(members, g);
    auto got = SaveCodec::Decode(Stream(c.className, members, g));
    ASSERT_FALSE(got) << c.name;
    // Matches only the telling part of the message, so the wording around it can change without
    // breaking the test.
    EXPECT_THAT(got.error().Message(), HasSubstr(c.reason)) << c.name;
  }

  // Here the root is itself a list rather than a class with a wrong name, so there are no record
  // members to look at.
  auto foreign = SaveCodec::Decode(savetest::ReadBytes(savetest::Fixture("foreign-root.dat")));
  ASSERT_FALSE(foreign);
  EXPECT_THAT(foreign.error().Message(),
              HasSubstr("root object is a System.Collections.Generic.List`1"));
}

TEST(ClaimedDays, IsAWholeNumberFrom0To7WhateverTheFileHolds) {
  const std::pair<float, int> cases[] = {
      {0.0f, 0},
      {3.0f, 3},
      {7.0f, 7},
      {3.9f, 3},
      {0.5f, 0},
      {-0.0f, 0},
      {-3.5f, 0},
      {8.0f, 7},
      {1e30f, 7},
      {-1e30f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 7},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  // Fractions are cut, not rounded, so 3.9 gives 3, and the result is held to the range, so 8
  // gives 7 and -3.5 gives 0. NaN counts as 0. Converting NaN, an infinity or 1e30 straight to int
  // is undefined in C++, so ClaimedDays has to settle those before it converts.
  for (const auto& [stored, days] : cases) EXPECT_EQ(ClaimedDays(stored), days) << stored;
}

}  // namespace
