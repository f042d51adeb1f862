// Work in parts on several processors: every part runs once, the caller
// waits for all, and a failure in one comes out to the caller.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(ParallelTest, EveryPartRunsOnceAndAFailureComesOutAfterAll) {
  for (int parts : {1, 2, 16}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
    platform::RunInParts(parts, [&](int i) { ++runs[static_cast<size_t>(i)]; });
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << parts;
  }
  std::atomic<int> done{0};
  EXPECT_THROW(platform::RunInParts(8,
                                    [&](int i) {
                                      if (i == 3) throw std::runtime_error("part 3");
                                      ++done;
                                    }),
               std::runtime_error);
  EXPECT_EQ(done.load(), 7);
}

TEST(ParallelTest, PartsFollowTheSizeAndStayInBounds) {
  EXPECT_EQ(platform::PartsFor(100, 1000), 1);
  EXPECT_EQ(platform::PartsFor(0, 1000), 1);
  const int many = platform::PartsFor(1ull << 40, 1);
  EXPECT_GE(many, 1);
  EXPECT_LE(many, platform::kMaxParts);
  EXPECT_LE(platform::PartsFor(3000, 1000), 3);
}

}  // namespace
