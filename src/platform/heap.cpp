#include "platform/heap.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
#define VY_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VY_POOL_POISONS 1
#endif
#endif
#ifdef VY_POOL_POISONS
#include <sanitizer/asan_interface.h>
// A slot is readable only while it is taken, so a record used after it was
// freed is still caught by the sanitizer builds.
#define VY_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VY_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VY_POISON(p, n) ((void)(p), (void)(n))
#define VY_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

// Blocks grow from a size a small catalog fills to one that costs a system
// call per tens of thousands of records.
constexpr size_t kFirstBlock = 64 * 1024;
constexpr size_t kLargestBlock = 4 * 1024 * 1024;
// From this size on the next block is made ready ahead.
constexpr size_t kPreparedBlock = 1024 * 1024;

}  // namespace

bool Heap::Take(int64_t bytes) {
  if (bytes < 0 || bytes > FreeBytes()) return false;
  used_ += bytes;
  return true;
}

void Heap::Give(int64_t bytes) {
  used_ -= bytes;
  if (used_ < 0) used_ = 0;
}

SlotPool::SlotPool(size_t slotBytes, size_t alignment) {
  if (alignment < alignof(void*)) alignment = alignof(void*);
  slot_ = (std::max(slotBytes, sizeof(void*)) + alignment - 1) / alignment * alignment;
}

SlotPool::~SlotPool() { ReleaseBlocks(); }

size_t SlotPool::BlockBytes() const {
  size_t n = 0;
  for (const Block& b : blocks_) n += b.bytes;
  return n;
}

void* SlotPool::Take() {
  void* slot;
  if (free_) {
    slot = free_;
    VY_UNPOISON(slot, slot_);
    free_ = *static_cast<void**>(slot);
  } else {
    if (static_cast<size_t>(end_ - next_) < slot_ && !TakeRun()) NewBlock();
    slot = next_;
    VY_UNPOISON(slot, slot_);
    next_ += slot_;
  }
  ++live_;
  return slot;
}

void SlotPool::Give(void* slot) {
  if (!slot) return;
  *static_cast<void**>(slot) = free_;
  free_ = slot;
  VY_POISON(slot, slot_);
  if (--live_ == 0) LetBlocksGo();
}

void SlotPool::ReserveRoom(size_t bytes) {
  if (!blocks_.empty() || bytes < slot_) return;
  bytes = (bytes + kFirstBlock - 1) / kFirstBlock * kFirstBlock;
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_NORESERVE
  flags |= MAP_NORESERVE;
#endif
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (map == MAP_FAILED) return;
  VY_POISON(map, bytes);
  blocks_.push_back({map, bytes});
  current_ = 0;
  next_ = static_cast<char*>(map);
  end_ = next_ + bytes;
}

bool SlotPool::TakeRun() {
  while (!runs_.empty()) {
    auto [begin, end] = runs_.back();
    runs_.pop_back();
    if (static_cast<size_t>(end - begin) >= slot_) {
      next_ = begin;
      end_ = end;
      return true;
    }
  }
  return false;
}

void SlotPool::Adopt(SlotPool& other) {
  if (&other == this || other.slot_ != slot_) return;
  other.FinishPreparing();
  if (!other.blocks_.empty()) {
    if (live_ == 0) {
      // Nothing of this pool is in use: its kept blocks go back to the
      // system and the other's take their place, as they stand.
      std::vector<Block> kept;
      kept.swap(blocks_);
      for (const Block& b : kept) {
        VY_UNPOISON(b.base, b.bytes);
        munmap(b.base, b.bytes);
      }
      blocks_ = std::move(other.blocks_);
      current_ = other.current_;
      next_ = other.next_;
      end_ = other.end_;
      free_ = nullptr;
      runs_ = std::move(other.runs_);
    } else {
      // The other's blocks count as filled: they go before the one being
      // filled, and what they have left is taken before any new block.
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(current_), other.blocks_.begin(),
                     other.blocks_.end());
      current_ += other.blocks_.size();
      if (other.next_ < other.end_) runs_.emplace_back(other.next_, other.end_);
      runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
    }
    // Slots given back to the other go on this pool's list.
    void* slot = other.free_;
    while (slot) {
      VY_UNPOISON(slot, sizeof(void*));
      void* next = *static_cast<void**>(slot);
      *static_cast<void**>(slot) = free_;
      VY_POISON(slot, slot_);
      free_ = slot;
      slot = next;
    }
    live_ += other.live_;
  }
  other.blocks_.clear();
  other.runs_.clear();
  other.free_ = nullptr;
  other.next_ = other.end_ = nullptr;
  other.current_ = 0;
  other.live_ = 0;
}

void SlotPool::LetBlocksGo() {
  // The next catalog is often as large as the one just gone (a catalog
  // opened again): the blocks stay mapped for it, but their pages are the
  // system's to take back whenever it needs them.
  for (const Block& b : blocks_) {
#ifdef MADV_FREE
    (void)madvise(b.base, b.bytes, MADV_FREE);
#endif
    VY_POISON(b.base, b.bytes);
  }
  free_ = nullptr;
  runs_.clear();
  current_ = 0;
  next_ = blocks_.empty() ? nullptr : static_cast<char*>(blocks_[0].base);
  end_ = blocks_.empty() ? nullptr : next_ + blocks_[0].bytes;
}

SlotPool::Block SlotPool::MapBlock(size_t bytes) {
  // A block is filled from its start as soon as it exists: its pages are
  // taken from the system all at once rather than one fault at a time.
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;
#endif
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  VY_POISON(map, bytes);
  return {map, bytes};
}

void SlotPool::PrepareNextBlock(size_t bytes) {
  // Nothing is lost when the system has no room yet: the block is asked for
  // again when it is needed.
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return;
  VY_POISON(map, bytes);
  ahead_ = {map, bytes};
#ifdef MADV_POPULATE_WRITE
  // The thread takes no signal: they stay with the program's own thread.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    preparing_ = std::thread([block = ahead_] { (void)madvise(block.base, block.bytes, MADV_POPULATE_WRITE); });
  } catch (const std::system_error&) {
    // Without a thread the pages come as the block fills.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
}

void SlotPool::FinishPreparing() {
  if (preparing_.joinable()) preparing_.join();
}

void SlotPool::NewBlock() {
  // Blocks kept from a catalog before are taken again in order.
  if (current_ + 1 < blocks_.size()) {
    const Block& b = blocks_[++current_];
    next_ = static_cast<char*>(b.base);
    end_ = next_ + b.bytes;
    return;
  }
  const size_t bytes = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().bytes * 2, kLargestBlock);
  Block block;
  if (ahead_.base) {
    FinishPreparing();
    block = ahead_;
    ahead_ = {nullptr, 0};
  } else {
    block = MapBlock(bytes);
  }
  blocks_.push_back(block);
  // A pool grown this far fills a large catalog: the pages of its next block
  // are taken meanwhile on another processor, and the one reading the
  // catalog finds them ready.
  const size_t nextBytes = std::min(block.bytes * 2, kLargestBlock);
  if (nextBytes >= kPreparedBlock) PrepareNextBlock(nextBytes);
  current_ = blocks_.size() - 1;
  next_ = static_cast<char*>(block.base);
  end_ = next_ + block.bytes;
}

void SlotPool::ReleaseBlocks() {
  FinishPreparing();
  if (ahead_.base) {
    VY_UNPOISON(ahead_.base, ahead_.bytes);
    munmap(ahead_.base, ahead_.bytes);
    ahead_ = {nullptr, 0};
  }
  for (const Block& b : blocks_) {
    VY_UNPOISON(b.base, b.bytes);
    munmap(b.base, b.bytes);
  }
  blocks_.clear();
  runs_.clear();
  free_ = nullptr;
  next_ = end_ = nullptr;
}

}  // namespace platform
