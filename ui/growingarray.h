#pragma once
// An array of plain values that grows without copying them. Small, it lives on the heap; past
// kMappedBytes it lives in pages of its own, which the kernel moves to a larger range when it
// grows (mremap), so that a list of hundreds of thousands of lines is never held twice while it
// is filled, as a doubling vector holds it at each growth. Only the pages written take memory.
// The range asks for large pages (2 MB, where the kernel gives them on request), so that filling
// a long list takes one page fault where it took hundreds; a large page is taken whole at its
// first write, so an array may hold up to 2 MB more than it wrote.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

template <typename T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>, "the values are moved as bytes");

 public:
  GrowingArray() = default;
  GrowingArray(const GrowingArray& other) { append(other.data_, other.size_); }
  GrowingArray(GrowingArray&& other) noexcept { take(other); }
  GrowingArray& operator=(const GrowingArray& other) {
    if (this != &other) {
      size_ = 0;
      append(other.data_, other.size_);
    }
    return *this;
  }
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~GrowingArray() { release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  void reserve(size_t count) {
    if (count > capacity_) reallocate(count);
  }
  void push_back(const T& value) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = value;
  }
  void append(const T* values, size_t count) {
    if (count == 0) return;
    if (count > capacity_ - size_) grow(size_ + count);
    std::memcpy(static_cast<void*>(data_ + size_), values, count * sizeof(T));
    size_ += count;
  }
  // Empties the array and gives its memory back.
  void clear() { release(); }

 private:
  static constexpr size_t kMappedBytes = size_t{256} * 1024;
  static constexpr size_t kPageRound = size_t{64} * 1024;  // a multiple of any page size

  void grow(size_t atLeast) {
    size_t wanted = capacity_ < 16 ? 16 : capacity_ * 2;
    if (wanted < atLeast) wanted = atLeast;
    reallocate(wanted);
  }

  void reallocate(size_t count) {
    if (count > std::numeric_limits<size_t>::max() / sizeof(T) - kPageRound) throw std::bad_alloc();
    size_t bytes = count * sizeof(T);
    void* moved = nullptr;
    if (bytes < kMappedBytes && !mapped_) {
      moved = std::realloc(data_, bytes);
      if (!moved) throw std::bad_alloc();
    } else {
      bytes = (bytes + kPageRound - 1) / kPageRound * kPageRound;
      if (mapped_) {
        moved = mremap(data_, mappedBytes_, bytes, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) throw std::bad_alloc();
      } else {
        moved = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (moved == MAP_FAILED) throw std::bad_alloc();
        if (size_ > 0) std::memcpy(moved, static_cast<const void*>(data_), size_ * sizeof(T));
        std::free(data_);
        mapped_ = true;
      }
      mappedBytes_ = bytes;
      // Only a wish: without large pages the range keeps the ordinary ones.
      madvise(moved, bytes, MADV_HUGEPAGE);
    }
    data_ = static_cast<T*>(moved);
    capacity_ = bytes / sizeof(T);
  }

  void release() {
    if (mapped_) munmap(data_, mappedBytes_);
    else std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = mappedBytes_ = 0;
    mapped_ = false;
  }

  void take(GrowingArray& other) {
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    mappedBytes_ = other.mappedBytes_;
    mapped_ = other.mapped_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = other.mappedBytes_ = 0;
    other.mapped_ = false;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t mappedBytes_ = 0;
  bool mapped_ = false;
};
