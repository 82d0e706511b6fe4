// The arena stand-in for standard libraries without <memory_resource>: containers on a
// monotonic buffer keep their contents as they outgrow the first buffer, every allocation
// is aligned as asked, and everything is given back when the resource goes (ASan checks).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/nrbf/Pmr.h"

namespace {

namespace standin = ml::nrbf::pmr_standin;

TEST(PmrStandin, ContainersOutgrowTheFirstBufferIntact) {
  std::array<std::byte, 256> buffer;
  standin::monotonic_buffer_resource arena{buffer.data(), buffer.size()};
  standin::vector<std::int32_t> numbers{&arena};
  standin::map<std::int32_t, std::string_view> names{&arena};
  standin::deque<double> values{&arena};
  for (int i = 0; i < 5000; ++i) {
    numbers.push_back(i * 3);
    names.emplace(i, i % 2 ? "odd" : "even");
    values.push_back(i * 0.5);
  }
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(numbers[static_cast<size_t>(i)], i * 3);
    ASSERT_EQ(names.at(i), i % 2 ? "odd" : "even");
    ASSERT_EQ(values[static_cast<size_t>(i)], i * 0.5);
  }
  EXPECT_EQ(numbers.get_allocator().resource(), &arena);
}

TEST(PmrStandin, AllocationsAreAlignedAsAsked) {
  standin::monotonic_buffer_resource arena{16};
  for (std::size_t align : {1u, 2u, 4u, 8u, 16u})
    for (std::size_t bytes : {1u, 3u, 7u, 100u, 5000u}) {
      void* p = arena.allocate(bytes, align);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u) << bytes << " bytes at " << align;
      std::fill_n(static_cast<std::byte*>(p), bytes, std::byte{0x5a});  // ASan: all of it is ours
    }
}

TEST(PmrStandin, ACopyLeavesTheArena) {
  standin::monotonic_buffer_resource arena{64};
  standin::vector<int> a{&arena};
  a.assign({1, 2, 3});
  standin::vector<int> b = a;
  EXPECT_EQ(b, a);
  EXPECT_NE(b.get_allocator().resource(), &arena);
}

}  // namespace
