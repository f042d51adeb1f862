// The pool the catalog's records are taken from: slots of one size out of
// large blocks, given back one by one, the blocks used again once all are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/heap.h"

namespace {

// Each slot filled with its own number across the whole of it: an overlap of
// two slots, or a slot that runs past its block, spoils one of them.
void Fill(void* slot, size_t bytes, uint32_t n) {
  auto* p = static_cast<unsigned char*>(slot);
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(n * 31 + i);
}
bool Holds(const void* slot, size_t bytes, uint32_t n) {
  auto* p = static_cast<const unsigned char*>(slot);
  for (size_t i = 0; i < bytes; ++i)
    if (p[i] != static_cast<unsigned char>(n * 31 + i)) return false;
  return true;
}

TEST(SlotPoolTest, SlotsAreApartAlignedAndWholeAcrossManyBlocks) {
  const struct {
    size_t bytes, alignment;
  } cases[] = {{120, 8}, {1, 1}, {13, 4}, {232, 8}, {64, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    platform::SlotPool pool(c.bytes, c.alignment);
    std::vector<void*> slots;
    // Enough for several blocks of the largest size.
    const uint32_t count = static_cast<uint32_t>(12u * 1024 * 1024 / std::max<size_t>(c.bytes, 8));
    for (uint32_t i = 0; i < count; ++i) {
      void* s = pool.Take();
      ASSERT_EQ(reinterpret_cast<uintptr_t>(s) % std::max<size_t>(c.alignment, alignof(void*)), 0u);
      Fill(s, c.bytes, i);
      slots.push_back(s);
    }
    EXPECT_EQ(pool.Live(), count);
    std::vector<void*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
      ASSERT_GE(static_cast<char*>(sorted[i]) - static_cast<char*>(sorted[i - 1]), static_cast<ptrdiff_t>(c.bytes));
    for (uint32_t i = 0; i < count; ++i) ASSERT_TRUE(Holds(slots[i], c.bytes, i)) << i;
    for (void* s : slots) pool.Give(s);
    EXPECT_EQ(pool.Live(), 0u);
  }
}

TEST(SlotPoolTest, AGivenSlotIsTakenAgainBeforeAnyNewOne) {
  platform::SlotPool pool(40, 8);
  void* a = pool.Take();
  void* b = pool.Take();
  void* c = pool.Take();
  pool.Give(b);
  pool.Give(a);
  EXPECT_EQ(pool.Take(), a);
  EXPECT_EQ(pool.Take(), b);
  void* d = pool.Take();
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  EXPECT_EQ(pool.Live(), 4u);
  pool.Give(nullptr);  // nothing to give back
  EXPECT_EQ(pool.Live(), 4u);
}

// A catalog freed and the next one read: the same blocks, in the same order,
// with no more memory taken from the system.
TEST(SlotPoolTest, OnceEverySlotIsBackTheBlocksServeAgainFromTheFirst) {
  platform::SlotPool pool(120, 8);
  std::vector<void*> first;
  for (int i = 0; i < 100000; ++i) first.push_back(pool.Take());
  const size_t blocks = pool.BlockBytes();
  ASSERT_GT(blocks, 100000u * 120);
  // Given back out of order, as a catalog's records are when artists were
  // deleted before it closed.
  for (size_t i = 0; i < first.size(); i += 2) pool.Give(first[i]);
  for (size_t i = 1; i < first.size(); i += 2) pool.Give(first[i]);
  ASSERT_EQ(pool.Live(), 0u);

  for (int i = 0; i < 100000; ++i) {
    void* s = pool.Take();
    ASSERT_EQ(s, first[static_cast<size_t>(i)]) << i;
    Fill(s, 120, static_cast<uint32_t>(i));
  }
  EXPECT_EQ(pool.BlockBytes(), blocks);
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(Holds(first[static_cast<size_t>(i)], 120, static_cast<uint32_t>(i)));
  for (void* s : first) pool.Give(s);
}

// Pools filled on threads of their own and handed to one: every slot stays
// whole and apart from those taken after, into a pool empty or in use, and
// once all are back the blocks serve again.
TEST(SlotPoolTest, AdoptedSlotsStayWholeAndTheRoomLeftIsUsedBeforeNewBlocks) {
  for (const bool inUse : {false, true}) {
    SCOPED_TRACE(inUse);
    platform::SlotPool pool(120, 8);
    std::vector<void*> taken;
    uint32_t n = 0;
    auto take = [&](platform::SlotPool& from, int count) {
      for (int i = 0; i < count; ++i) {
        void* s = from.Take();
        Fill(s, 120, n++);
        taken.push_back(s);
      }
    };
    if (inUse) {
      take(pool, 5000);
    } else {
      // A catalog read and freed before: its blocks are kept, and go back.
      std::vector<void*> before;
      for (int i = 0; i < 50000; ++i) before.push_back(pool.Take());
      for (void* s : before) pool.Give(s);
    }
    for (const bool reserved : {false, true}) {
      platform::SlotPool part(120, 8);
      if (reserved) part.ReserveRoom(3u * 1024 * 1024);
      take(part, 20000);
      void* given = part.Take();
      part.Give(given);  // a slot given back goes along as well
      const size_t before = pool.Live();
      pool.Adopt(part);
      EXPECT_EQ(pool.Live(), before + 20000);
      EXPECT_EQ(part.Live(), 0u);
      EXPECT_EQ(part.BlockBytes(), 0u);
    }
    const size_t blocks = pool.BlockBytes();
    take(pool, 4000);  // from what the adopted blocks have left
    EXPECT_EQ(pool.BlockBytes(), blocks) << "a new block while adopted room was left";
    take(pool, 200000);
    for (uint32_t i = 0; i < n; ++i) ASSERT_TRUE(Holds(taken[i], 120, i)) << i;
    std::vector<void*> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
      ASSERT_GE(static_cast<char*>(sorted[i]) - static_cast<char*>(sorted[i - 1]), 120);
    for (void* s : taken) pool.Give(s);
    EXPECT_EQ(pool.Live(), 0u);
    const size_t all = pool.BlockBytes();
    for (int i = 0; i < 1000; ++i) Fill(pool.Take(), 120, 0);
    EXPECT_EQ(pool.BlockBytes(), all);
  }
}

TEST(SlotPoolTest, ReservedRoomIsOneBlockAndThePoolGrowsOnPastIt) {
  platform::SlotPool pool(100, 4);
  pool.ReserveRoom(1000000);
  const size_t reserved = pool.BlockBytes();
  EXPECT_GE(reserved, 1000000u);
  std::vector<void*> slots;
  for (uint32_t i = 0; i < reserved / 104; ++i) slots.push_back(pool.Take());
  EXPECT_EQ(pool.BlockBytes(), reserved);
  for (uint32_t i = 0; i < 20000; ++i) slots.push_back(pool.Take());
  EXPECT_GT(pool.BlockBytes(), reserved);
  pool.ReserveRoom(1000000);  // only an empty pool takes room
  for (uint32_t i = 0; i < slots.size(); ++i) Fill(slots[i], 100, i);
  for (uint32_t i = 0; i < slots.size(); ++i) ASSERT_TRUE(Holds(slots[i], 100, i));
  for (void* s : slots) pool.Give(s);
}

}  // namespace
