// The accounted heap: a fixed capacity, as the DOS program had, against which
// every record counts the size of its DOS layout. It keeps "Not Enough
// Memory!", the free-memory figure and the reason for paging real and
// repeatable on any machine.
#pragma once
#include <cstdint>

namespace platform {

class Heap {
 public:
  static constexpr int64_t kDefaultCapacity = 640 * 1024;
  // A real collection needs far more than a DOS machine had; still counted
  // in the DOS record layout.
  static constexpr int64_t kMaxCapacity = 4LL * 1024 * 1024 * 1024;

  explicit Heap(int64_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  // Takes bytes from the heap; false (and nothing taken) when they do not fit.
  bool Take(int64_t bytes);
  void Give(int64_t bytes);

  int64_t Capacity() const { return capacity_; }
  int64_t Used() const { return used_; }
  int64_t FreeBytes() const { return capacity_ - used_; }
  // The accounted heap has no fragmentation: the largest block is all that is free.
  int64_t LargestFreeBlock() const { return FreeBytes(); }

 private:
  int64_t capacity_;
  int64_t used_ = 0;
};

// Sizes of a DOS layout: a string of N takes N + 1 bytes, an integer 2, a link 4.
constexpr int64_t StrSize(int n) { return n + 1; }
constexpr int64_t kIntSize = 2;
constexpr int64_t kLinkSize = 4;

}  // namespace platform
