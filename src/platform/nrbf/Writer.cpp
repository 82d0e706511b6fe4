/*
 * Serializes an object graph into a byte stream by walking it breadth first from the root. Objects
 * and libraries draw their stream ids from one counter, and an object gets its id when it is first
 * met, not when its record is written. Class objects and arrays met in a value are written there
 * as references and queued, while strings are written in place at first meeting. A broken graph
 * throws Failure from whatever depth, and Write turns that into an Error, so a half-built buffer
 * never reaches the caller.
 */
#include "platform/nrbf/Writer.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <new>

namespace ml::nrbf {
namespace {

// Thrown by Fail and caught in Write, so the emitting methods need no error returns.
struct Failure {
  std::string reason;
};

[[noreturn]] void Fail(std::string reason) {
  throw Failure{std::move(reason)};
}

class Emitter {
 public:
  // A node is queued at most once, so reserving one slot per node means the queue never has to
  // grow.
  explicit Emitter(const Graph& graph) : graph_(graph), streamIds_(graph.nodes().size(), 0) {
    out_.reserve(2048);
    queue_.reserve(graph.nodes().size());
  }

  std::vector<std::byte> Run() {
    const std::size_t root = IndexOf(graph_.root, [] { return "the root"; });
    // The root gets its id before anything is written, so a member that points back at it becomes
    // a reference instead of queueing it again.
    streamIds_[root] = nextId_++;
    Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(streamIds_[root]);
    // No headers: BinaryFormatter writes -1 here.
    Int32(-1);
    // Format version, major 1 and then minor 0.
    Int32(1);
    Int32(0);
    queue_.push_back(root);
    // Walks by index and rereads the size each time, because WriteObject appends newly met objects
    // to the queue while this loop runs.
    for (std::size_t next = 0; next < queue_.size(); ++next) WriteObject(queue_[next]);
    Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    // Gives the buffer away, so an Emitter is good for one Run.
    return std::move(out_);
  }

 private:
  // --- bytes ------------------------------------------------------------------------------

  void Byte(std::uint8_t b) { out_.push_back(std::byte{b}); }

  void Append(const void* bytes, std::size_t size) {
    const auto* begin = static_cast<const std::byte*>(bytes);
    out_.insert(out_.end(), begin, begin + size);
  }

  template <class T>
  void Fixed(T value) {
    // The format is little-endian, like every machine the game runs on.
    static_assert(std::endian::native == std::endian::little);
    Append(&value, sizeof(T));
  }

  void Int32(std::int32_t value) { Fixed(value); }

  // The length prefix counts bytes, not characters, and goes out seven bits at a time, lowest
  // first, with the high bit set while more follow. A length of 300 becomes 0xAC 0x02. The loop
  // body runs at least once, so an empty string still writes its zero length.
  void String(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) Fail("a string is longer than 2 GiB");
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      const auto group = static_cast<std::uint8_t>(length & 0x7F);
      length >>= 7;
      Byte(length != 0 ? group | 0x80 : group);
    } while (length != 0);
    Append(text.data(), text.size());
  }

  // Writes one UTF-16 unit as UTF-8: 0x20AC becomes 0xE2 0x82 0xAC. Surrogates have no UTF-8 form
  // of their own, and a single unit never needs a fourth byte.
  void Char(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) Fail("a Char holds half of a surrogate pair");
    if (unit < 0x80) {
      Byte(static_cast<std::uint8_t>(unit));
    } else if (unit < 0x800) {
      Byte(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
      Byte(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    } else {
      Byte(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
      Byte(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
      Byte(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
  }

  // Writes the value alone, with no type tag. The caller must have written the tag or checked the
  // value against a declared type, or a reader could not tell how many bytes to take.
  void Raw(const Primitive& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            Byte(v ? 1 : 0);
          } else if constexpr (std::is_same_v<T, nrbf::Char>) {
            Char(v.unit);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            // A decimal travels as length-prefixed text, so unlike the numeric types it has no
            // fixed size.
            String(v.text);
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            Fixed(v.ticks);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            Fixed(v.raw);
          } else {
            Fixed(v);
          }
        },
        value);
  }

  // --- ids --------------------------------------------------------------------------------

  template <class What>
  std::size_t IndexOf(ObjectId id, const What& what) {
    // The description arrives as a callable so that its text is only formatted on failure. The
    // subtraction below relies on Find returning a pointer into nodes().
    const Node* node = graph_.Find(id);
    if (node == nullptr)
      Fail(fmt::format("{} refers to object {}, which the graph does not hold", what(), id));
    return static_cast<std::size_t>(node - graph_.nodes().data());
  }

  // The stream id of a library, writing its record the first time it is needed.
  std::int32_t Library(std::int32_t graphId) {
    for (const auto& [id, streamId] : libraries_) {
      if (id == graphId) return streamId;
    }
    const auto name = graph_.Library(graphId);
    if (!name) Fail(fmt::format("library {} is not in the graph", graphId));
    // The id comes from the counter that objects use, so a library and an object never share one.
    const std::int32_t streamId = nextId_++;
    libraries_.emplace_back(graphId, streamId);
    // This record goes straight into the output, so the first call for a library has to fall
    // between records, never inside one.
    Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(streamId);
    String(*name);
    return streamId;
  }

  // Writes the extra detail that some member types need after their type byte; the remaining types
  // are complete without it and add nothing.
  void TypeInfo(const MemberType& type) {
    switch (type.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        Byte(static_cast<std::uint8_t>(type.primitive));
        break;
      case BinaryType::SystemClass:
        String(type.className);
        break;
      case BinaryType::Class:
        String(type.className);
        // Runs in the middle of a class or array record, so it must only look the id up.
        // WriteClass and WriteArray call Library beforehand to make sure of that.
        Int32(Library(type.libraryId));
        break;
      default:
        break;
    }
  }

  // --- objects ----------------------------------------------------------------------------

  void WriteObject(std::size_t index) {
    const Node& node = graph_.nodes()[index];
    const std::int32_t id = streamIds_[index];
    // Only a root string gets here, since ValueRecord writes other strings in place and never
    // queues them.
    if (const auto* text = std::get_if<StringObject>(&node.object)) {
      Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
      Int32(id);
      String(text->value);
    } else if (const auto* cls = std::get_if<ClassObject>(&node.object)) {
      WriteClass(*cls, id, node.id);
    } else {
      WriteArray(std::get<ArrayObject>(node.object), id, node.id);
    }
  }

  // A further object of a class already described reuses that description by id.
  const std::int32_t* DescribedAs(const ClassLayout& layout) {
    // Comparing addresses first spares the full comparison when objects share one layout. The
    // returned pointer is into described_ and lasts only until the next entry is added.
    for (const auto& [known, streamId] : described_) {
      if (known == &layout || *known == layout) return &streamId;
    }
    return nullptr;
  }

  void WriteClass(const ClassObject& object, std::int32_t id, ObjectId graphId) {
    if (object.layout == nullptr) Fail(fmt::format("class object {} has no layout", graphId));
    const ClassLayout& layout = *object.layout;
    const std::size_t count = layout.memberNames.size();
    const std::span<const Value> values = graph_.Values(object);
    // Checked before any byte of the object goes out; the loops below index types and values by
    // member position and rely on it.
    if (layout.memberTypes.size() != count || values.size() != count) {
      Fail(fmt::format("class object {} ({}) does not have one type and one value per member",
                       graphId, layout.name));
    }
    // Libraries come before the record that names them, the class's own first.
    std::int32_t library = 0;
    if (layout.libraryId) library = Library(*layout.libraryId);
    for (const MemberType& type : layout.memberTypes) {
      // Called for its side effect: the id is dropped here and looked up again by TypeInfo.
      if (type.binary == BinaryType::Class) Library(type.libraryId);
    }

    if (const std::int32_t* metadataId = DescribedAs(layout)) {
      Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
      Int32(id);
      // This is the id of the first object written with the layout, as layouts have no ids of
      // their own.
      Int32(*metadataId);
    } else {
      Byte(static_cast<std::uint8_t>(layout.libraryId
                                         ? RecordType::ClassWithMembersAndTypes
                                         : RecordType::SystemClassWithMembersAndTypes));
      Int32(id);
      String(layout.name);
      Int32(static_cast<std::int32_t>(count));
      // The description goes by column: all names, then all type bytes, then all extra details.
      // For two members the second type byte therefore comes before the first member's detail.
      for (std::string_view name : layout.memberNames) String(name);
      for (const MemberType& type : layout.memberTypes)
        Byte(static_cast<std::uint8_t>(type.binary));
      for (const MemberType& type : layout.memberTypes) TypeInfo(type);
      if (layout.libraryId) Int32(library);
      described_.emplace_back(&layout, id);
    }

    // Values follow in member order with no count or names, so a reader depends on the description
    // to split them.
    for (std::size_t i = 0; i < count; ++i) {
      const MemberType& type = layout.memberTypes[i];
      const Value& value = values[i];
      const auto what = [&] {
        return fmt::format("member {} of {}", layout.memberNames[i], layout.name);
      };
      if (type.binary == BinaryType::Primitive) {
        RawOfType(value, type.primitive, what);
      } else {
        ValueRecord(value, type, what);
      }
    }
  }

  template <class What>
  void RawOfType(const Value& value, PrimitiveType type, const What& what) {
    // The type must match exactly and nothing is converted. The value carries no tag, so one of
    // another width would shift everything after it.
    const auto* primitive = std::get_if<Primitive>(&value);
    if (primitive == nullptr || TypeOf(*primitive) != type) {
      Fail(fmt::format("{} must hold a {}", what(), Name(type)));
    }
    Raw(*primitive);
  }

  // A value written as a record: null, a typed primitive, an inline string, or a reference.
  template <class What>
  void ValueRecord(const Value& value, const MemberType& declared, const What& what) {
    if (std::holds_alternative<Null>(value)) {
      Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
      return;
    }
    if (const auto* primitive = std::get_if<Primitive>(&value)) {
      // BinaryFormatter boxes primitives into members typed Object or a system class.
      if (declared.binary != BinaryType::Object && declared.binary != BinaryType::SystemClass) {
        Fail(fmt::format("{} is declared {} and cannot hold a primitive", what(),
                         Name(declared.binary)));
      }
      Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
      // The declared type does not say which primitive is boxed, so its tag precedes the value.
      Byte(static_cast<std::uint8_t>(TypeOf(*primitive)));
      Raw(*primitive);
      return;
    }
    const std::size_t target = IndexOf(std::get<ObjectRef>(value).id, what);
    const Node& node = graph_.nodes()[target];
    // A nonzero id means the object was met before, even if its own record is still waiting in the
    // queue. Shared objects and cycles both end here.
    if (streamIds_[target] != 0) {
      Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
      Int32(streamIds_[target]);
      return;
    }
    // Set before the object is queued, so a second reference met in the meantime does not queue it
    // twice.
    streamIds_[target] = nextId_++;
    if (const auto* text = std::get_if<StringObject>(&node.object)) {
      Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
      Int32(streamIds_[target]);
      String(text->value);
      return;
    }
    // The reference points forward to a record that comes later. Since nothing is written
    // recursively, a long chain of objects does not deepen the call stack.
    Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(streamIds_[target]);
    queue_.push_back(target);
  }

  void WriteArray(const ArrayObject& array, std::int32_t id, ObjectId graphId) {
    const auto lengths = graph_.Lengths(array);
    const auto lowerBounds = graph_.LowerBounds(array);
    const std::size_t count = graph_.ElementCount(array);
    std::uint64_t total = 1;
    for (std::int32_t length : lengths) {
      if (length < 0) Fail(fmt::format("array {} has a negative length", graphId));
      total *= static_cast<std::uint64_t>(length);
      if (total > count) break;
    }
    if (lengths.empty() || total != count) {
      Fail(
          fmt::format("array {} holds {} elements, which do not fill its lengths", graphId, count));
    }
    const bool offset = array.shape == BinaryArrayType::SingleOffset ||
                        array.shape == BinaryArrayType::JaggedOffset ||
                        array.shape == BinaryArrayType::RectangularOffset;
    // Only the three offset shapes carry lower bounds, one per dimension. A reader goes by the
    // shape to decide whether bounds follow, so any other number would misalign the record.
    if (lowerBounds.size() != (offset ? lengths.size() : 0)) {
      Fail(fmt::format("array {} has {} lower bounds for its shape", graphId, lowerBounds.size()));
    }
    // Has to precede the array record, because TypeInfo needs the library's id inside it.
    if (array.element.binary == BinaryType::Class) Library(array.element.libraryId);

    const BinaryType element = array.element.binary;
    // The short records have no room for a shape, a rank or lower bounds, so they serve only plain
    // one-dimensional arrays of these three element types. Everything else takes the general
    // BinaryArray form.
    if (array.shape == BinaryArrayType::Single && lengths.size() == 1 &&
        (element == BinaryType::Primitive || element == BinaryType::String ||
         element == BinaryType::Object)) {
      const RecordType record = element == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                                : element == BinaryType::String  ? RecordType::ArraySingleString
                                                                 : RecordType::ArraySingleObject;
      Byte(static_cast<std::uint8_t>(record));
      Int32(id);
      Int32(lengths[0]);
      if (element == BinaryType::Primitive)
        Byte(static_cast<std::uint8_t>(array.element.primitive));
    } else {
      Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
      Int32(id);
      Byte(static_cast<std::uint8_t>(array.shape));
      Int32(static_cast<std::int32_t>(lengths.size()));
      for (std::int32_t length : lengths) Int32(length);
      for (std::int32_t bound : lowerBounds) Int32(bound);
      Byte(static_cast<std::uint8_t>(element));
      TypeInfo(array.element);
    }

    if (array.IsRaw()) {
      // Fixed-size primitives are already the bytes the stream holds.
      Append(array.raw.data(), array.raw.size());
      return;
    }
    const auto what = [&] { return fmt::format("an element of array {}", graphId); };
    const std::span<const Value> items = graph_.Items(array);
    if (element == BinaryType::Primitive) {
      // Primitive elements are stored back to back without tags, so a null among them is an error
      // rather than a null record.
      for (const Value& item : items) RawOfType(item, array.element.primitive, what);
      return;
    }
    // Runs of nulls are counted and written as one record. Null, null, null, A, null becomes a run
    // of 3, the record for A, then a single null.
    std::size_t nulls = 0;
    for (const Value& item : items) {
      if (std::holds_alternative<Null>(item)) {
        ++nulls;
        continue;
      }
      // The pending run has to go out before the value, or the value would land at an earlier
      // index.
      Nulls(nulls);
      nulls = 0;
      ValueRecord(item, array.element, what);
    }
    // Writes the nulls that end the array, which no later value would flush.
    Nulls(nulls);
  }

  // Picks the shortest record: one byte for a single null, two for runs up to 255, whose count
  // fits a byte, and five from 256 on.
  void Nulls(std::size_t count) {
    if (count == 0) return;
    if (count == 1) {
      Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
      Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
      Byte(static_cast<std::uint8_t>(count));
    } else {
      Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
      Int32(static_cast<std::int32_t>(count));
    }
  }

  const Graph& graph_;
  std::vector<std::byte> out_;
  // Starts at 1 because 0 in streamIds_ marks an object not yet met.
  std::int32_t nextId_ = 1;
  // Stream id of each node of the graph, by position; 0 until the object is first met.
  std::vector<std::int32_t> streamIds_;
  // Node positions in the order first met. Entries are not removed; Run just moves past them.
  std::vector<std::size_t> queue_;
  // Pairs of the graph's library id and the stream id given to it.
  std::vector<std::pair<std::int32_t, std::int32_t>> libraries_;
  // Each layout written in full, with the stream id of the object that carried it. The pointers
  // refer to the graph's layouts, which must stay put during the run.
  std::vector<std::pair<const ClassLayout*, std::int32_t>> described_;
};

}  // namespace

// The Emitter is built inside the try, so running out of memory in its constructor is reported
// like any later failure. The offset is 0 because these errors belong to the graph, not to a place
// in a stream.
Result<std::vector<std::byte>> Write(const Graph& graph) {
  try {
    return Emitter(graph).Run();
  } catch (const Failure& failure) {
    return Error{"graph", 0, failure.reason};
  } catch (const std::bad_alloc&) {
    return Error{"graph", 0, "out of memory"};
  }
}

}  // namespace ml::nrbf
