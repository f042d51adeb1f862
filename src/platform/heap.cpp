#include "platform/heap.h"

namespace platform {

bool Heap::Take(int64_t bytes) {
  if (bytes < 0 || bytes > FreeBytes()) return false;
  used_ += bytes;
  return true;
}

void Heap::Give(int64_t bytes) {
  used_ -= bytes;
  if (used_ < 0) used_ = 0;
}

}  // namespace platform
