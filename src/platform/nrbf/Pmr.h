#pragma once
// The codec's arena allocation: std::pmr where the standard library has it (as
// `ml::nrbf::pmr`), and otherwise (emscripten 3.1.6's libc++ has no <memory_resource>) a
// small stand-in with the parts the codec uses: a memory resource, a monotonic buffer
// resource over a first buffer and then growing chunks, a polymorphic allocator, and the
// vector, deque and map that use it. The stand-in is always compiled, so it is tested where
// std::pmr exists too.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <vector>

#if __has_include(<memory_resource>)
#include <memory_resource>
#endif

// The stand-in keeps the standard's names, so that code written for std::pmr uses either.
// NOLINTBEGIN(readability-identifier-naming)
namespace ml::nrbf::pmr_standin {

class memory_resource {
 public:
  virtual ~memory_resource() = default;
  void* allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
    return do_allocate(bytes, align);
  }
  void deallocate(void* p, std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
    do_deallocate(p, bytes, align);
  }
  bool is_equal(const memory_resource& other) const noexcept { return do_is_equal(other); }

 private:
  virtual void* do_allocate(std::size_t bytes, std::size_t align) = 0;
  virtual void do_deallocate(void* p, std::size_t bytes, std::size_t align) = 0;
  virtual bool do_is_equal(const memory_resource& other) const noexcept = 0;
};

inline memory_resource* new_delete_resource() noexcept {
  struct NewDelete final : memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t align) override {
      return ::operator new(bytes, std::align_val_t(align));
    }
    void do_deallocate(void* p, std::size_t, std::size_t align) override {
      ::operator delete(p, std::align_val_t(align));
    }
    bool do_is_equal(const memory_resource& other) const noexcept override {
      return this == &other;
    }
  };
  static NewDelete resource;
  return &resource;
}

// Hands out memory from a first buffer, then from chunks of growing size; frees it all at
// once when destroyed. deallocate does nothing.
class monotonic_buffer_resource final : public memory_resource {
 public:
  explicit monotonic_buffer_resource(std::size_t initialSize)
      : next_(std::max<std::size_t>(initialSize, 64)) {}
  monotonic_buffer_resource(void* buffer, std::size_t size)
      : at_(static_cast<std::byte*>(buffer)), left_(size), next_(std::max<std::size_t>(size, 64)) {}
  monotonic_buffer_resource(const monotonic_buffer_resource&) = delete;
  monotonic_buffer_resource& operator=(const monotonic_buffer_resource&) = delete;
  ~monotonic_buffer_resource() override {
    for (auto& [p, size] : chunks_) new_delete_resource()->deallocate(p, size, kChunkAlign);
  }

 private:
  static constexpr std::size_t kChunkAlign = alignof(std::max_align_t);

  void* do_allocate(std::size_t bytes, std::size_t align) override {
    void* p = at_;
    std::size_t space = left_;
    if (!at_ || !std::align(align, bytes, p, space)) {
      std::size_t size = std::max(next_, bytes + align);
      next_ = size * 2;
      void* chunk = new_delete_resource()->allocate(size, kChunkAlign);
      chunks_.emplace_back(chunk, size);
      p = chunk;
      space = size;
      std::align(align, bytes, p, space);
    }
    at_ = static_cast<std::byte*>(p) + bytes;
    left_ = space - bytes;
    return p;
  }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  std::byte* at_ = nullptr;
  std::size_t left_ = 0;
  std::size_t next_;
  std::vector<std::pair<void*, std::size_t>> chunks_;
};

template <class T>
class polymorphic_allocator {
 public:
  using value_type = T;
  polymorphic_allocator() noexcept : resource_(new_delete_resource()) {}
  polymorphic_allocator(memory_resource* r) noexcept
      : resource_(r) {}  // NOLINT: implicit, as std's
  template <class U>
  polymorphic_allocator(const polymorphic_allocator<U>& other) noexcept
      : resource_(other.resource()) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(resource_->allocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) { resource_->deallocate(p, n * sizeof(T), alignof(T)); }
  memory_resource* resource() const noexcept { return resource_; }
  // A copied container does not share the arena, as with std::pmr.
  polymorphic_allocator select_on_container_copy_construction() const { return {}; }
  template <class U>
  bool operator==(const polymorphic_allocator<U>& other) const noexcept {
    return resource_ == other.resource() || resource_->is_equal(*other.resource());
  }

 private:
  memory_resource* resource_;
};

template <class T>
using vector = std::vector<T, polymorphic_allocator<T>>;
template <class T>
using deque = std::deque<T, polymorphic_allocator<T>>;
template <class K, class V, class Less = std::less<K>>
using map = std::map<K, V, Less, polymorphic_allocator<std::pair<const K, V>>>;

}  // namespace ml::nrbf::pmr_standin
// NOLINTEND(readability-identifier-naming)

namespace ml::nrbf {
#if __has_include(<memory_resource>)
namespace pmr = std::pmr;
#else
namespace pmr = pmr_standin;
#endif
}  // namespace ml::nrbf
