// The accounted heap: a fixed capacity, as the DOS program had, against which
// every record counts the size of its DOS layout. It keeps "Not Enough
// Memory!", the free-memory figure and the reason for paging real and
// repeatable on any machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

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
  // Bytes given back for a while whose records stayed where they were (a
  // catalog kept while another is read in its place) are counted again,
  // whether or not they fit: the caller frees as much at once.
  void TakeBack(int64_t bytes) { used_ += bytes > 0 ? bytes : 0; }

  int64_t Capacity() const { return capacity_; }
  int64_t Used() const { return used_; }
  int64_t FreeBytes() const { return capacity_ - used_; }
  // The accounted heap has no fragmentation: the largest block is all that is free.
  int64_t LargestFreeBlock() const { return FreeBytes(); }

 private:
  int64_t capacity_;
  int64_t used_ = 0;
};

// Slots of one size taken from large blocks: the records of a catalog are
// made by the hundred thousand, and a general allocation each would cost a
// call, a header and a list scattered over memory. Records come out in the
// order they are made, so a catalog read from its file lies in memory as it
// lies in the file. A slot given back is taken again first; once every slot
// is given back (the catalog is gone) the blocks are used again from the
// first, and their memory is the system's to reclaim until then.
// What a record counts against the accounted Heap is the caller's business.
class SlotPool {
 public:
  // Slots of slotBytes, each starting at a multiple of alignment (a power of
  // two, at least that of a pointer).
  SlotPool(size_t slotBytes, size_t alignment);
  ~SlotPool();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  // Room for one slot; std::bad_alloc, as from new, when the system has none.
  void* Take();
  void Give(void* slot);
  // Every slot of `other` (a pool of the same slot size, filled elsewhere,
  // on another thread) becomes this pool's: its blocks, the slots it has
  // handed out and the room it has left. `other` is empty afterwards.
  void Adopt(SlotPool& other);
  // Room for `bytes` of slots to come in an empty pool, as one block whose
  // pages come only as they are first used, each on the processor that
  // uses it: pools filled side by side on several threads, since taking
  // blocks from the system one after another does not go on at once.
  // Nothing happens where the system gives no such room.
  void ReserveRoom(size_t bytes);
  size_t Live() const { return live_; }
  // Bytes taken from the system.
  size_t BlockBytes() const;

 private:
  void NewBlock();
  void LetBlocksGo();
  void ReleaseBlocks();
  bool TakeRun();
  struct Block {
    void* base;
    size_t bytes;
  };
  static Block MapBlock(size_t bytes);
  void PrepareNextBlock(size_t bytes);
  void FinishPreparing();
  size_t slot_;
  void* free_ = nullptr;  // slots given back, each holding the next
  char* next_ = nullptr;  // the unused rest of the newest block
  char* end_ = nullptr;
  std::vector<Block> blocks_;
  size_t current_ = 0;  // the block next_ is in (or after the runs' blocks)
  // Unused ends of adopted blocks, taken before a new block.
  std::vector<std::pair<char*, char*>> runs_;
  size_t live_ = 0;
  // The block after the newest, its pages being taken from the system by
  // another thread while the newest fills.
  Block ahead_{nullptr, 0};
  std::thread preparing_;
};

// Sizes of a DOS layout: a string of N takes N + 1 bytes, an integer 2, a link 4.
constexpr int64_t StrSize(int n) { return n + 1; }
constexpr int64_t kIntSize = 2;
constexpr int64_t kLinkSize = 4;

}  // namespace platform
