// The contact sheet: level lists on the command line, and a sheet of real levels written as
// a PNG whose size follows the layout; a broken level names its file.

#include <gtest/gtest.h>

#include <fstream>

#include "contactsheet/ContactSheet.h"
#include "levelfile/LevelFile.h"
#include "support/GameHarness.h"

namespace {

TEST(ContactSheet, ReadsLevelLists) {
  struct Case {
    const char* text;
    std::vector<int> expected;  // empty: refused
  };
  const Case cases[] = {
      {"3", {3}},    {"1-3", {1, 2, 3}}, {"1-2,7,9-10", {1, 2, 7, 9, 10}},
      {"", {}},      {"0-3", {}},        {"5-2", {}},
      {"1-101", {}}, {"1,,2", {}},       {"x", {}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    bool ok = contactsheet::ParseLevelList(c.text, got);
    EXPECT_EQ(ok, !c.expected.empty()) << c.text;
    if (ok) {
      EXPECT_EQ(got, c.expected) << c.text;
    }
  }
}

TEST(ContactSheet, PutsEachLevelBeforeAndAfterTheWinSideBySide) {
  mltest::TempDir dir;
  contactsheet::Options o;
  o.files = {levels::LevelFilePath(1), levels::LevelFilePath(2), levels::LevelFilePath(3)};
  o.out = dir.path() / "sheet.png";
  o.cellWidth = 100;
  o.perRow = 2;
  o.afterWin = 0.2f;
  std::string error;
  ASSERT_TRUE(contactsheet::RenderSheet(o, error)) << error;
  // The PNG header's width and height (big-endian, after the signature and the chunk head):
  // two pairs across, two rows; each picture 100 x 125 under a 30-pixel label, 6-pixel gaps.
  std::ifstream in(o.out, std::ios::binary);
  unsigned char head[24] = {};
  ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), sizeof head));
  auto be32 = [&](int at) {
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  EXPECT_EQ(be32(16), 2 * (2 * 100 + 6) + 6);
  EXPECT_EQ(be32(20), 2 * (125 + 30 + 6) + 6);

  std::ofstream(dir.path() / "011.svg") << "<svg><g";
  o.files = {dir.path() / "011.svg"};
  EXPECT_FALSE(contactsheet::RenderSheet(o, error));
  EXPECT_NE(error.find("011.svg: line 1: not well-formed XML"), std::string::npos) << error;
}

}  // namespace
