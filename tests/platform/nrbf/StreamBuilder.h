/*
 * Appends bytes to one growing vector, and each method returns the builder so that a stream reads
 * as a chain of records. Byte, Int32 and Str write the basic pieces, and the record methods are
 * put together from them. Nothing checks ids, order or completeness, so a test may leave out the
 * header or the end, or change the public bytes afterwards.
 */
#pragma once
// Builds MS-NRBF bytes by hand, for streams our writer would never produce: odd record
// orders, inline records, and every kind of damage.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace nrbftest {

class StreamBuilder {
 public:
  StreamBuilder& Byte(std::uint8_t b) {
    bytes.push_back(std::byte{b});
    return *this;
  }
  StreamBuilder& Bytes(std::initializer_list<std::uint8_t> list) {
    for (auto b : list) Byte(b);
    return *this;
  }
  StreamBuilder& Int32(std::int32_t v) {
    // Lowest byte first: 258 gives 02 01 00 00. The shift is done on the unsigned value, so -1
    // gives four FF bytes.
    for (int i = 0; i < 4; ++i)
      Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  StreamBuilder& Float(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return Int32(static_cast<std::int32_t>(bits));
  }
  // A length-prefixed string.
  StreamBuilder& Str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // Seven bits of the length go into each byte, lowest first, with the top bit set while more
    // follow: 300 gives AC 02. The loop runs at least once, so an empty string still writes its
    // zero length.
    do {
      Byte(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
      n >>= 7;
    } while (n != 0);
    for (char c : s) Byte(static_cast<std::uint8_t>(c));
    return *this;
  }
  StreamBuilder& Header(std::int32_t root = 1) {
    return Byte(0).Int32(root).Int32(-1).Int32(1).Int32(0);
  }
  StreamBuilder& Library(std::int32_t id, std::string_view name) {
    return Byte(12).Int32(id).Str(name);
  }
  StreamBuilder& End() { return Byte(11); }
  StreamBuilder& Ref(std::int32_t id) { return Byte(9).Int32(id); }
  StreamBuilder& Null() { return Byte(10); }
  StreamBuilder& String(std::int32_t id, std::string_view s) { return Byte(6).Int32(id).Str(s); }
  StreamBuilder& Int32Array(std::int32_t id, std::initializer_list<std::int32_t> items) {
    Byte(15).Int32(id).Int32(static_cast<std::int32_t>(items.size())).Byte(8);
    for (auto i : items) Int32(i);
    return *this;
  }
  // ClassWithMembersAndTypes with every member a primitive Int32; values follow.
  StreamBuilder& Int32Class(std::int32_t id, std::string_view name,
                            std::initializer_list<std::string_view> members, std::int32_t library) {
    Byte(5).Int32(id).Str(name).Int32(static_cast<std::int32_t>(members.size()));
    for (auto m : members) Str(m);
    // The type bytes come in two runs, not in pairs: two members give 00 00 08 08. The caller then
    // adds one Int32 per member, in the same order.
    for (std::size_t i = 0; i < members.size(); ++i) Byte(0);
    for (std::size_t i = 0; i < members.size(); ++i) Byte(8);
    return Int32(library);
  }

  std::size_t size() const { return bytes.size(); }
  std::vector<std::byte> bytes;
};

}  // namespace nrbftest
