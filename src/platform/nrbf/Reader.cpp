/*
 * Parses a .NET BinaryFormatter stream into a Graph in one forward pass, then checks ids across
 * the whole of it. Parser::Run reads the header and loops over top-level records; ReadObject
 * handles a record that defines an object, and ReadValue calls back into it for records nested in
 * members and elements. Nodes, values and dimensions go into shared pools of the graph, addressed
 * by index because nested records make them grow. A problem is thrown as Failure at any depth and
 * becomes an Error in ReadStream. Finish comes last, since a reference or library may be used
 * before it is defined.
 */
#include "platform/nrbf/Reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>

namespace ml::nrbf {
namespace {

// Also the size of the stack array that holds dimensions in ReadBinaryArray, so the rank must be
// checked against it before that array is filled.
constexpr std::int32_t kMaxRank = 32;

// Thrown inside the parser only; Read turns it into an Error.
struct Failure {
  Error error;
};

// What a field is, for messages: formatted only when something fails, so that reading a good
// stream builds no message strings.
struct What {
  What(const char* text) : text(text) {}  // NOLINT: plain descriptions read naturally
  // Both parts are views, so a What must not outlive the strings it was made from. They are joined
  // without a space, which is why callers write "member " with one at the end.
  What(std::string_view text, std::string_view member) : text(text), member(member) {}
  std::string_view text;
  std::string_view member;
  std::string str() const { return fmt::format("{}{}", text, member); }
};

// Elements still covered by an ObjectNullMultiple record.
struct NullRun {
  // Counts the elements after the one that received the record: a run of 5 fills one element in
  // ReadValue and leaves 4 here.
  std::int64_t remaining = 0;
};

// Must agree with the switch in ReadObject: a type accepted here without a case there ends as an
// unexpected record.
bool IsObjectRecord(RecordType type) {
  switch (type) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    default:
      return false;
  }
}

bool IsClassRecord(RecordType type) {
  return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
         type == RecordType::ClassWithMembers ||
         type == RecordType::SystemClassWithMembersAndTypes ||
         type == RecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType type) {
  return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
         type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

// Whether a record of this type may stand for a value declared with this type. Null and
// references fit everywhere; the reader does not chase references to check their targets.
bool Fits(BinaryType declared, RecordType record) {
  switch (declared) {
    case BinaryType::Object:
      return true;
    case BinaryType::String:
      return record == RecordType::BinaryObjectString;
    case BinaryType::SystemClass:
      // A member declared as a system class may hold a boxed primitive, which is written as
      // MemberPrimitiveTyped.
      return IsClassRecord(record) || record == RecordType::MemberPrimitiveTyped;
    case BinaryType::Class:
      return IsClassRecord(record);
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray:
      return IsArrayRecord(record);
    case BinaryType::Primitive:
      // Primitive members and elements are written as bare bytes with no record around them, so
      // ReadValue is not called for them and no record fits.
      return false;
  }
  return false;
}

// The fewest bytes one value of a primitive type takes on the wire.
std::size_t MinSize(PrimitiveType type) {
  // Char and Decimal vary in length: one byte at the least.
  const std::size_t fixed = FixedSize(type);
  // Lets a count be checked before anything is allocated: with 100 bytes left, at most 25 Int32
  // values or 100 Chars can follow.
  return fixed != 0 ? fixed : 1;
}

bool IsDecimalText(std::string_view text) {
  // The invariant form .NET writes: an optional minus, digits, an optional fraction.
  if (text.empty() || text.size() > 64) return false;
  // A point needs a digit before it and one after it: "-1.50" passes, while ".5", "5.", "-" and
  // "1.2.3" are refused.
  std::size_t i = text[0] == '-' ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point && digits) {
      point = true;
    } else {
      return false;
    }
  }
  return digits && text.back() != '.';
}

}  // namespace

namespace detail {

// One parser reads one stream: Run moves the graph out at the end, so it cannot be called again.
class Parser {
 public:
  Parser(std::span<const std::byte> stream, bool borrow, const ReadOptions& options)
      : options_(options), budget_(stream.size()), graph_(2 * stream.size() + 4096) {
    // When borrowing, names, strings and raw arrays in the graph are views into the caller's
    // bytes, which must then stay alive and unchanged as long as the graph is used.
    if (borrow) {
      in_ = stream;
    } else {
      // The graph keeps the stream: its names and strings are views into this copy.
      std::byte* copy = graph_.Allocate(stream.size());
      // An empty span may have a null data pointer, which memcpy must not be given even for zero
      // bytes.
      if (!stream.empty()) std::memcpy(copy, stream.data(), stream.size());
      in_ = std::span<const std::byte>(copy, stream.size());
    }
    // Enough for a save record without growing; larger graphs grow as usual.
    graph_.nodes_.reserve(16);
    graph_.values_.reserve(64);
    graph_.dims_.reserve(16);
  }

  Graph Run() {
    // The header has no place in the loop: it must be the first record, and a second one later is
    // refused as unexpected.
    ReadHeader();
    while (true) {
      if (Left() == 0) {
        recordName_ = "stream";
        recordStart_ = pos_;
        Fail("the stream ends without a MessageEnd record");
      }
      const RecordType type = BeginRecord();
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        ReadLibrary();
      } else if (IsObjectRecord(type)) {
        // Depth 0 belongs to top-level objects; ReadValue adds one for each object nested in
        // another.
        ReadObject(type, 0);
      } else {
        Unexpected(type, "at the top level of the stream");
      }
    }
    // BinaryFormatter stops reading at the end of the message; so does the game.
    return Finish();
  }

 private:
  // --- bytes ------------------------------------------------------------------------------

  std::size_t Left() const { return in_.size() - pos_; }

  void Need(std::size_t bytes, What what) {
    if (bytes > Left()) {
      Fail(fmt::format("{} needs {} bytes but only {} are left", what.str(), bytes, Left()));
    }
  }

  template <class T>
  T Fixed(What what) {
    // The format is little-endian, like every machine the game runs on.
    static_assert(std::endian::native == std::endian::little);
    Need(sizeof(T), what);
    T value;
    // Fields follow each other without padding and can start at any address, so the value is
    // copied out instead of being read through a cast pointer.
    std::memcpy(&value, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }

  std::uint8_t Byte(What what) { return Fixed<std::uint8_t>(what); }
  std::int32_t Int32(What what) { return Fixed<std::int32_t>(what); }

  // A count that must be zero or more and that the bytes left could back, `each` bytes apiece.
  std::size_t Count(What what, std::size_t each = 1) {
    // Remembered before the read so that the message points at the count itself and not at what
    // follows it.
    const std::size_t at = pos_;
    const std::int32_t n = Int32(what);
    if (n < 0) FailAt(at, fmt::format("{} is negative ({})", what.str(), n));
    const auto count = static_cast<std::size_t>(n);
    // Dividing the bytes left avoids the overflow that multiplying a count taken from the stream
    // could cause.
    if (count > Left() / each) {
      FailAt(at, fmt::format("{} of {} is more than the {} bytes left can hold", what.str(), count,
                             Left()));
    }
    return count;
  }

  // A length-prefixed string: its length in 7-bit groups, low group first, then UTF-8 bytes.
  std::string_view String(What what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    // Each byte gives 7 bits and its top bit says whether another follows: 0xAC 0x02 is 0x2C + (2
    // << 7) = 44 + 256 = 300.
    for (int group = 0;; ++group) {
      const std::uint8_t b = Byte(what);
      // The fifth byte may add just 3 bits, making 31 in all, and may not announce a sixth. This
      // both ends the loop and keeps the shift within 32 bits.
      if (group == 4 && (b & 0xF8) != 0)
        FailAt(at, fmt::format("the length of {} is malformed", what.str()));
      length |= std::uint32_t{b & 0x7Fu} << (7 * group);
      if ((b & 0x80) == 0) break;
    }
    if (length > Left()) {
      FailAt(at, fmt::format("{} of {} bytes is longer than the {} bytes left", what.str(), length,
                             Left()));
    }
    // No copy is made: the view points into in_, and the bytes are not checked for being valid
    // UTF-8.
    const std::string_view text(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return text;
  }

  // --- errors -----------------------------------------------------------------------------

  [[noreturn]] void Fail(std::string reason) {
    // The name is copied into the Error here, so later changes to recordName_, such as those Scope
    // makes while the exception unwinds, do not affect it.
    throw Failure{Error{std::string(recordName_), recordStart_, std::move(reason)}};
  }

  // A failure inside the current record, with the offset of the field at fault in the reason.
  [[noreturn]] void FailAt(std::size_t at, std::string reason) {
    Fail(fmt::format("{} (at offset {})", reason, at));
  }

  [[noreturn]] void Unexpected(RecordType type, std::string_view where) {
    if (type == RecordType::MethodCall || type == RecordType::MethodReturn) {
      Fail(fmt::format("this reader does not support {} records", Name(type)));
    }
    Fail(fmt::format("a {} record cannot stand {}", Name(type), where));
  }

  // Values that records create (members, elements) count against the stream's size, so that
  // runs of nulls cannot make a small stream allocate without bound.
  void Spend(std::size_t values, What what) {
    // Comparing before subtracting keeps the unsigned budget from wrapping round. The budget
    // starts at the stream's size and is not refilled, so it limits the sum over all records.
    if (values > budget_) {
      Fail(fmt::format("{} ({} values) would make the stream create more values than its {} bytes",
                       what.str(), values, in_.size()));
    }
    budget_ -= values;
  }

  // --- records ----------------------------------------------------------------------------

  // Reads a record's type byte and makes that record the one errors name.
  RecordType BeginRecord() {
    recordStart_ = pos_;
    // Until the type byte is read there is no record to name, so a failure in reading it is put
    // down to the stream.
    recordName_ = "stream";
    const std::uint8_t code = Byte("a record type");
    const auto type = static_cast<RecordType>(code);
    recordName_ = Name(type);
    // The name lookup doubles as the validity test, so this text must stay equal to what Name
    // returns for a code it does not know.
    if (recordName_ == "unknown record") {
      recordName_ = "unknown";
      Fail(fmt::format("0x{:02X} is not a record type", code));
    }
    return type;
  }

  // Restores the enclosing record as the one errors name once a nested record is read.
  struct Scope {
    Parser& parser;
    std::string_view name;
    std::size_t start;
    // Nested objects overwrite both fields through BeginRecord. Without putting them back, an
    // error in a later member of the outer object would name the nested record and its offset.
    explicit Scope(Parser& p) : parser(p), name(p.recordName_), start(p.recordStart_) {}
    ~Scope() {
      parser.recordName_ = name;
      parser.recordStart_ = start;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  void ReadHeader() {
    recordStart_ = 0;
    recordName_ = "SerializedStreamHeader";
    if (in_.empty()) Fail("the stream is empty");
    const std::uint8_t code = Byte("the record type");
    if (code != 0) {
      Fail(fmt::format("the stream starts with record type 0x{:02X}, not a SerializedStreamHeader",
                       code));
    }
    // Just noted for now: the root object comes later in the stream, so Finish checks that it
    // exists.
    root_ = Int32("the root id");
    Int32("the header id");
    const std::int32_t major = Int32("the major version");
    const std::int32_t minor = Int32("the minor version");
    // BinaryFormatter reads any minor version of format 1.
    if (major != 1) Fail(fmt::format("version {}.{} is not 1.x", major, minor));
  }

  void ReadLibrary() {
    const std::int32_t id = Int32("the library id");
    const std::string_view name = String("the library name");
    // emplace leaves an existing entry alone and reports it, so a repeated id is refused and does
    // not replace the first name.
    if (!graph_.libraries_.emplace(id, name).second)
      Fail(fmt::format("library id {} is defined twice", id));
  }

  Primitive ReadPrimitive(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean:
        // Any byte other than 0 reads as true.
        return Byte("a Boolean") != 0;
      case PrimitiveType::Byte:
        return Byte("a Byte");
      case PrimitiveType::SByte:
        return Fixed<std::int8_t>("an SByte");
      case PrimitiveType::Char:
        return ReadChar();
      case PrimitiveType::Decimal: {
        const std::size_t at = pos_;
        const std::string_view text = String("a Decimal");
        if (!IsDecimalText(text)) FailAt(at, fmt::format("\"{}\" is not a decimal", text));
        return Decimal{text};
      }
      case PrimitiveType::Double:
        return Fixed<double>("a Double");
      case PrimitiveType::Single:
        return Fixed<float>("a Single");
      case PrimitiveType::Int16:
        return Fixed<std::int16_t>("an Int16");
      case PrimitiveType::Int32:
        return Fixed<std::int32_t>("an Int32");
      case PrimitiveType::Int64:
        return Fixed<std::int64_t>("an Int64");
      case PrimitiveType::UInt16:
        return Fixed<std::uint16_t>("a UInt16");
      case PrimitiveType::UInt32:
        return Fixed<std::uint32_t>("a UInt32");
      case PrimitiveType::UInt64:
        return Fixed<std::uint64_t>("a UInt64");
      case PrimitiveType::TimeSpan:
        return TimeSpan{Fixed<std::int64_t>("a TimeSpan")};
      case PrimitiveType::DateTime:
        return DateTime{Fixed<std::uint64_t>("a DateTime")};
      case PrimitiveType::Null:
      case PrimitiveType::String:
        break;
    }
    Fail(fmt::format("{} is not a primitive value type", Name(type)));
  }

  // One UTF-16 unit written as UTF-8: one to three bytes, no surrogates, shortest form.
  Char ReadChar() {
    const std::size_t at = pos_;
    const std::uint8_t lead = Byte("a Char");
    // Below 0x80 the byte is the whole character. Four-byte sequences, which stand for two UTF-16
    // units, fall through to the error in the last branch.
    if (lead < 0x80) return Char{lead};
    int extra = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0Fu;
    } else {
      FailAt(at, "a Char is not one UTF-16 unit in UTF-8");
    }
    for (int i = 0; i < extra; ++i) {
      const std::uint8_t b = Byte("a Char");
      if ((b & 0xC0) != 0x80) FailAt(at, "a Char is not valid UTF-8");
      // Each further byte adds its low 6 bits: 0xE2 0x82 0xAC gives 2, then (2 << 6) | 2 = 130,
      // then (130 << 6) | 0x2C = 8364, which is 0x20AC.
      code = (code << 6) | (b & 0x3Fu);
    }
    // A two-byte form must be needed, so 0xC0 0x80, which decodes to 0, is refused; three bytes
    // are for 0x800 and up.
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF)) FailAt(at, "a Char is not valid UTF-8");
    return Char{static_cast<char16_t>(code)};
  }

  PrimitiveType PrimitiveCode(What what) {
    const std::size_t at = pos_;
    const std::uint8_t code = Byte(what);
    // The code is tested before the cast, so the switch in ReadPrimitive starts from a type that
    // can hold a value.
    if (!IsValuePrimitive(code))
      FailAt(at, fmt::format("{} has primitive type code {}", what.str(), code));
    return static_cast<PrimitiveType>(code);
  }

  // The extra type information that follows a BinaryType in member and array metadata.
  MemberType ReadTypeInfo(BinaryType binary, What what) {
    MemberType type;
    type.binary = binary;
    switch (binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        type.primitive = PrimitiveCode(what);
        break;
      case BinaryType::SystemClass:
        type.className = String(what);
        break;
      case BinaryType::Class:
        type.className = String(what);
        // The library's own record may still be to come, so the id is noted together with the
        // current record, which Finish names if the library is missing.
        libraryUses_.push_back({Int32("a library id"), recordStart_, recordName_});
        type.libraryId = libraryUses_.back().id;
        break;
      default:
        // The remaining types, such as String and Object, have no extra bytes, so nothing may be
        // read for them or the following fields would shift.
        break;
    }
    return type;
  }

  BinaryType BinaryTypeCode(What what) {
    const std::size_t at = pos_;
    const std::uint8_t code = Byte(what);
    // PrimitiveArray is used as the highest valid code, so the cast below yields a known
    // enumerator.
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      FailAt(at, fmt::format("{} has type code {}", what.str(), code));
    }
    return static_cast<BinaryType>(code);
  }

  // Reads a record that defines an object (its type byte already read) and returns its id.
  ObjectId ReadObject(RecordType type, int depth) {
    const std::size_t start = recordStart_;
    const ObjectId id = Int32("the object id");
    // The node goes in first and is filled in place; records nested in it add theirs after it.
    const std::size_t slot = graph_.nodes_.size();
    Node& node = graph_.nodes_.emplace_back();
    node.id = id;
    node.offset = start;
    node.record = type;
    const auto object = [this, slot]() -> Object& { return graph_.nodes_[slot].object; };
    switch (type) {
      case RecordType::BinaryObjectString:
        object() = StringObject{String("the string")};
        break;
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembers: {
        const bool withLibrary =
            type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers;
        const bool withTypes = type == RecordType::ClassWithMembersAndTypes ||
                               type == RecordType::SystemClassWithMembersAndTypes;
        // Read into a local first, so that the node is looked up after all the nested reads are
        // done.
        const ClassObject cls = ReadClass(id, withLibrary, withTypes, depth);
        object() = cls;
        break;
      }
      case RecordType::ClassWithId: {
        const ObjectId metadataId = Int32("the metadata id");
        // Objects of a class after the first refer to its metadata by id and repeat neither names
        // nor types. The layout found is shared, not copied.
        const auto layout = layouts_.find(metadataId);
        if (layout == layouts_.end()) {
          Fail(fmt::format("metadata id {} names no class read before it", metadataId));
        }
        const ClassObject cls = ReadClassValues(layout->second, depth);
        object() = cls;
        break;
      }
      case RecordType::ArraySinglePrimitive: {
        ArrayObject array;
        const std::size_t at = pos_;
        const std::int32_t length = Int32("the array length");
        array.element = MemberType::Of(PrimitiveCode("the element type"));
        if (length < 0) FailAt(at, fmt::format("the array length is negative ({})", length));
        const auto count = static_cast<std::size_t>(length);
        // Checked before ReadElements multiplies count by the element size, which this also keeps
        // from overflowing. The length comes before the element type in the record, hence the
        // check after both are read.
        if (count > Left() / MinSize(array.element.primitive)) {
          FailAt(at, fmt::format("{} elements of {} are more than the {} bytes left can hold",
                                 count, Name(array.element.primitive), Left()));
        }
        array.lengths = Dims(std::span(&length, 1));
        ReadElements(array, count, depth);
        object() = array;
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        ArrayObject array;
        const std::size_t at = pos_;
        const std::int32_t length = Int32("the array length");
        if (length < 0) FailAt(at, fmt::format("the array length is negative ({})", length));
        // Runs of nulls let an object array outgrow the bytes left; the value budget bounds it.
        const auto count = static_cast<std::size_t>(length);
        array.lengths = Dims(std::span(&length, 1));
        array.element.binary =
            type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        // In a 60-byte stream an array of 50 nulls can pass, as one short record covers them all,
        // while a length of 1000 exceeds the budget before any values are made.
        ReadElements(array, count, depth);
        object() = array;
        break;
      }
      case RecordType::BinaryArray: {
        const ArrayObject array = ReadBinaryArray(depth);
        object() = array;
        break;
      }
      default:
        Unexpected(type, "for an object");
    }
    return id;
  }

  Range Dims(std::span<const std::int32_t> dims) {
    // The start is taken before the append, so the range covers exactly the new numbers. A range
    // of indexes stays valid when the pool grows, where a pointer would not.
    const Range range{static_cast<std::uint32_t>(graph_.dims_.size()),
                      static_cast<std::uint32_t>(dims.size())};
    graph_.dims_.insert(graph_.dims_.end(), dims.begin(), dims.end());
    return range;
  }

  ClassObject ReadClass(ObjectId id, bool withLibrary, bool withTypes, int depth) {
    // The layout's address goes into layouts_ and into each object of the class, so the container
    // must keep its elements in place while nested classes add more. Both member vectors use the
    // graph's arena.
    ClassLayout& layout =
        graph_.layouts_.emplace_back(ClassLayout{{},
                                                 std::nullopt,
                                                 pmr::vector<std::string_view>(graph_.arena_.get()),
                                                 pmr::vector<MemberType>(graph_.arena_.get())});
    layout.name = String("the class name");
    const std::size_t count = Count("the member count");
    // A class record is charged for its member list here and for its values in ReadClassValues; a
    // ClassWithId record pays just for the values.
    Spend(count, "the member list");
    layout.memberNames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) layout.memberNames.push_back(String("a member name"));
    layout.memberTypes.resize(count);
    if (withTypes) {
      Need(count, "the member types");
      // The stream holds the type codes of all members first and then the extra information of all
      // members, so two loops are needed; reading both per member would take bytes from the wrong
      // place.
      for (std::size_t i = 0; i < count; ++i) {
        layout.memberTypes[i].binary = BinaryTypeCode(What{"member ", layout.memberNames[i]});
      }
      for (std::size_t i = 0; i < count; ++i) {
        layout.memberTypes[i] = ReadTypeInfo(layout.memberTypes[i].binary,
                                             What{"the type of member ", layout.memberNames[i]});
      }
    } else if (!options_.memberTypes ||
               !options_.memberTypes(layout.name, layout.memberNames, layout.memberTypes)) {
      Fail(fmt::format(
          "class {} is written without member types and is not a class this reader knows",
          layout.name));
    }
    if (withLibrary) {
      libraryUses_.push_back({Int32("the library id"), recordStart_, recordName_});
      layout.libraryId = libraryUses_.back().id;
    }
    // Registered before the values are read, because a member may hold another object of the same
    // class, as in a linked list, and its ClassWithId record names this id.
    if (!layouts_.emplace(id, &layout).second)
      Fail(fmt::format("object id {} is defined twice", id));
    return ReadClassValues(&layout, depth);
  }

  ClassObject ReadClassValues(const ClassLayout* layout, int depth) {
    const std::size_t count = layout->memberTypes.size();
    // Every member value takes at least a byte.
    Need(count, "the member values");
    Spend(count, "the member values");
    // The values' places are taken now: records nested in them add values of their own.
    const Range range = TakeValues(count);
    for (std::size_t i = 0; i < count; ++i) {
      const MemberType& type = layout->memberTypes[i];
      // A primitive member is just its value, while other members start with a record type. No
      // NullRun is passed, so a run of nulls is refused for a member.
      if (type.binary != BinaryType::Primitive) {
        ReadValue(range.first + i, type, depth, nullptr, What{"member ", layout->memberNames[i]});
      } else if (type.primitive == PrimitiveType::Int32) {
        // The common case, read without building a Primitive on the way.
        graph_.values_[range.first + i].emplace<Primitive>(std::in_place_type<std::int32_t>,
                                                           Int32("an Int32"));
      } else {
        graph_.values_[range.first + i].emplace<Primitive>(ReadPrimitive(type.primitive));
      }
    }
    return ClassObject{layout, range};
  }

  Range TakeValues(std::size_t count) {
    // The new values lie together at the end of the pool, in member or element order. Whatever
    // nested records add comes after them, so the range stays in one piece.
    const Range range{static_cast<std::uint32_t>(graph_.values_.size()),
                      static_cast<std::uint32_t>(count)};
    graph_.values_.resize(graph_.values_.size() + count);
    return range;
  }

  ArrayObject ReadBinaryArray(int depth) {
    ArrayObject array;
    const std::size_t at = pos_;
    const std::uint8_t shape = Byte("the array shape");
    if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
      FailAt(at, fmt::format("array shape {} is unknown", shape));
    }
    array.shape = static_cast<BinaryArrayType>(shape);
    const std::size_t rankAt = pos_;
    const std::int32_t rank = Int32("the rank");
    // Stands before the loop because the rank decides how many lengths are read and how far dims
    // is filled.
    if (rank < 1 || rank > kMaxRank)
      FailAt(rankAt, fmt::format("rank {} is not from 1 to {}", rank, kMaxRank));
    const bool single =
        array.shape == BinaryArrayType::Single || array.shape == BinaryArrayType::SingleOffset;
    if (single && rank != 1)
      FailAt(rankAt, fmt::format("a single-dimension array has rank {}", rank));
    std::uint64_t total = 1;
    std::array<std::int32_t, kMaxRank> dims{};
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::size_t lengthAt = pos_;
      const std::int32_t length = Int32("a dimension length");
      if (length < 0) FailAt(lengthAt, fmt::format("dimension length {} is negative", length));
      dims[static_cast<std::size_t>(i)] = length;
      // In a 100-byte stream, lengths 10, 20 and 3 give 10, then 200 cut to 101, then 303 cut to
      // 101. A later length of 0 still makes the total 0, so an array with an empty dimension is
      // read as having no elements.
      total *= static_cast<std::uint64_t>(length);
      // Past the bytes left the array is refused below anyway; stopping here avoids overflow.
      if (total > in_.size()) total = in_.size() + 1;
    }
    array.lengths = Dims(std::span(dims).first(static_cast<std::size_t>(rank)));
    const bool offset = array.shape == BinaryArrayType::SingleOffset ||
                        array.shape == BinaryArrayType::JaggedOffset ||
                        array.shape == BinaryArrayType::RectangularOffset;
    if (offset) {
      // The lengths have already been copied into the graph's pool by Dims, so the same stack
      // array can take the lower bounds, which may be negative.
      for (std::int32_t i = 0; i < rank; ++i)
        dims[static_cast<std::size_t>(i)] = Int32("a lower bound");
      array.lowerBounds = Dims(std::span(dims).first(static_cast<std::size_t>(rank)));
    }
    // The type code and its extra information come after the lengths and bounds, so the size check
    // has to wait until here.
    array.element = ReadTypeInfo(BinaryTypeCode("the element type"), "the element type");
    // Primitive elements are written out one by one; other elements may come as runs of nulls,
    // which the value budget bounds instead.
    if (array.element.binary == BinaryType::Primitive &&
        total > Left() / MinSize(array.element.primitive)) {
      Fail(fmt::format("{} elements are more than the {} bytes left can hold", total, Left()));
    }
    ReadElements(array, static_cast<std::size_t>(total), depth);
    return array;
  }

  void ReadElements(ArrayObject& array, std::size_t count, int depth) {
    // Raw arrays create no values and so cost no budget; their bytes in the stream are what limits
    // them.
    if (array.IsRaw()) {
      // Fixed-size primitives stay as the stream's bytes: one view, nothing to decode.
      const std::size_t bytes = count * FixedSize(array.element.primitive);
      Need(bytes, "the array elements");
      array.raw = in_.subspan(pos_, bytes);
      pos_ += bytes;
      return;
    }
    Spend(count, "the array elements");
    // Taken before the loop for the same reason as member values: elements that define objects
    // would otherwise put their own values in between.
    array.items = TakeValues(count);
    if (array.element.binary == BinaryType::Primitive) {
      for (std::size_t i = 0; i < count; ++i) {
        graph_.values_[array.items.first + i] = ReadPrimitive(array.element.primitive);
      }
      return;
    }
    NullRun run;
    for (std::size_t i = 0; i < count; ++i) {
      if (run.remaining > 0) {
        // Elements inside a run have no bytes in the stream, so the position stays where it is.
        --run.remaining;
        graph_.values_[array.items.first + i] = Null{};
        continue;
      }
      ReadValue(array.items.first + i, array.element, depth, &run, "an element");
      // With 5 elements and i = 1, 3 elements follow the current one: a run of 4 leaves remaining
      // at 3 and fits, a run of 5 leaves 4 and is refused. Otherwise the surplus nulls would be
      // dropped unnoticed.
      if (run.remaining > static_cast<std::int64_t>(count - i - 1)) {
        Fail(fmt::format("a run of {} nulls is longer than the {} elements left", run.remaining + 1,
                         count - i));
      }
    }
  }

  // A member's or element's value written as a record of its own.
  // Stores the value in the pool at `slot` (by index: nested records may grow the pool).
  void ReadValue(std::size_t slot, const MemberType& declared, int depth, NullRun* run,
                 const What& what) {
    // Covers the whole function, so each return gives the enclosing record back to the caller.
    Scope scope(*this);
    while (true) {
      if (Left() == 0) Fail(fmt::format("the stream ends before the value of {}", what.str()));
      const RecordType type = BeginRecord();
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          // A library definition may stand in front of the value that needs it. It is not the
          // value, so the next record is tried for the same slot.
          continue;
        case RecordType::ObjectNull:
          graph_.values_[slot].emplace<Null>();
          return;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (run == nullptr) Fail(fmt::format("a run of nulls cannot stand for {}", what.str()));
          const std::int64_t count = type == RecordType::ObjectNullMultiple
                                         ? Int32("the null count")
                                         : std::int64_t{Byte("the null count")};
          if (count < 1) Fail(fmt::format("the null count {} is less than 1", count));
          // This slot takes the first null of the run; ReadElements gives out the rest.
          run->remaining = count - 1;
          graph_.values_[slot].emplace<Null>();
          return;
        }
        case RecordType::MemberReference: {
          const ObjectId id = Int32("the referenced id");
          // The target may be defined later, or be an object still being read when the graph has a
          // cycle, so it is looked up in Finish.
          refs_.push_back({id, recordStart_});
          graph_.values_[slot].emplace<ObjectRef>(ObjectRef{id});
          return;
        }
        case RecordType::MemberPrimitiveTyped: {
          // Says which declared types may hold a boxed value: Object and SystemClass do, while
          // String, Class and the array types do not.
          if (!Fits(declared.binary, type)) {
            Fail(fmt::format("a primitive cannot stand for {}, declared {}", what.str(),
                             Name(declared.binary)));
          }
          const Primitive primitive = ReadPrimitive(PrimitiveCode("the primitive type"));
          graph_.values_[slot].emplace<Primitive>(primitive);
          return;
        }
        default:
          break;
      }
      if (!IsObjectRecord(type)) Unexpected(type, fmt::format("for {}", what.str()));
      if (!Fits(declared.binary, type)) {
        Fail(fmt::format("a {} record cannot stand for {}, declared {}", Name(type), what.str(),
                         Name(declared.binary)));
      }
      // ReadObject and ReadValue call each other, so this limit is what keeps a deeply nested
      // stream from using up the call stack.
      if (depth + 1 > kMaxNesting) Fail(fmt::format("records nest deeper than {}", kMaxNesting));
      const ObjectId id = ReadObject(type, depth + 1);
      graph_.values_[slot].emplace<ObjectRef>(ObjectRef{id});
      return;
    }
  }

  // --- the whole graph --------------------------------------------------------------------

  Graph Finish() {
    auto& nodes = graph_.nodes_;
    const auto byId = [](const Node& a, const Node& b) { return a.id < b.id; };
    // BinaryFormatter writes objects in rising id order; only other writers need the sort.
    if (!std::is_sorted(nodes.begin(), nodes.end(), byId))
      std::stable_sort(nodes.begin(), nodes.end(), byId);
    // After the sort equal ids are neighbours, so comparing pairs is enough. The stable sort keeps
    // them in stream order, which makes the error name a later definition and not the first.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
      if (nodes[i].id == nodes[i - 1].id) {
        throw Failure{Error{std::string(Name(nodes[i].record)), nodes[i].offset,
                            fmt::format("object id {} is defined twice", nodes[i].id)}};
      }
    }
    // Checked once all objects are known, so that references may point forward. Each entry kept
    // the offset of its own record for this message.
    for (const auto& [id, offset] : refs_) {
      if (graph_.Find(id) == nullptr) {
        throw Failure{
            Error{"MemberReference", offset, fmt::format("object {} is not in the stream", id)}};
      }
    }
    for (const auto& use : libraryUses_) {
      if (!graph_.Library(use.id)) {
        throw Failure{Error{std::string(use.record), use.offset,
                            fmt::format("library {} is not in the stream", use.id)}};
      }
    }
    if (graph_.Find(root_) == nullptr) {
      throw Failure{Error{"SerializedStreamHeader", 0,
                          fmt::format("the root object {} is not in the stream", root_)}};
    }
    graph_.root = root_;
    // graph_ is a member, so a plain return would copy it; the parser has no graph left
    // afterwards.
    return std::move(graph_);
  }

  struct LibraryUse {
    std::int32_t id;
    std::size_t offset;
    std::string_view record;
  };

  // Held by reference, so the options must live until Run returns.
  const ReadOptions& options_;
  std::span<const std::byte> in_;
  std::size_t pos_ = 0;
  std::size_t budget_ = 0;
  std::size_t recordStart_ = 0;
  std::string_view recordName_ = "stream";
  ObjectId root_ = 0;
  // The parser's own bookkeeping lives on the stack unless the stream is large.
  std::array<std::byte, 2048> scratch_;
  // The containers below take memory from this resource and are destroyed before it because they
  // are declared after it. The same rule puts scratch_ above it.
  pmr::monotonic_buffer_resource local_{scratch_.data(), scratch_.size()};
  // Class layouts by the id of the record that described them, for ClassWithId.
  pmr::map<ObjectId, const ClassLayout*> layouts_{&local_};
  pmr::vector<std::pair<ObjectId, std::size_t>> refs_{&local_};
  pmr::vector<LibraryUse> libraryUses_{&local_};
  Graph graph_;
};

}  // namespace detail

namespace {

Result<Graph> ReadStream(std::span<const std::byte> stream, bool borrow,
                         const ReadOptions& options) {
  try {
    // The parser is a temporary: its working memory is gone once the graph has been moved into the
    // result.
    return detail::Parser(stream, borrow, options).Run();
  } catch (const Failure& failure) {
    // Failure is not derived from std::exception, so it needs a handler of its own to keep its
    // record name and offset.
    return failure.error;
  } catch (const std::bad_alloc&) {
    // Comes before the handler for std::exception, its base class, which would otherwise catch it
    // first.
    return Error{"stream", 0, "out of memory"};
  } catch (const std::exception& e) {
    return Error{"stream", 0, e.what()};
  }
}

}  // namespace

// The graph keeps a copy of the bytes, so the caller may free or change the stream once this
// returns.
Result<Graph> Read(std::span<const std::byte> stream, const ReadOptions& options) {
  return ReadStream(stream, false, options);
}

// Saves that copy, and in return the stream has to outlive the graph and anything that views its
// strings or raw arrays.
Result<Graph> ReadBorrowed(std::span<const std::byte> stream, const ReadOptions& options) {
  return ReadStream(stream, true, options);
}

}  // namespace ml::nrbf
