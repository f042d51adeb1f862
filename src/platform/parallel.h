// Work split in parts run on several processors at once: a large file read
// piece by piece. The program's own thread takes the signals sent to the
// program; the others only those of their own faults.
#pragma once
#include <cstddef>
#include <functional>

namespace platform {

// How many parts work on `bytes` is worth: one per processor this program
// may run on, each of at
// least minPartBytes, never more than kMaxParts; 1 means do it in one go.
constexpr int kMaxParts = 16;
int PartsFor(size_t bytes, size_t minPartBytes);

// Runs work(0) ... work(parts - 1) and returns when every part is done:
// part 0 on the calling thread, the others on threads of their own (on the
// calling thread too where a thread cannot be had). An exception a part
// throws comes out here, after all have ended.
void RunInParts(int parts, const std::function<void(int)>& work);

}  // namespace platform
