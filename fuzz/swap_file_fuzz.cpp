// The swap file reader on arbitrary bytes: the first two bytes pick the record
// number, the rest is the file. Whatever is read must come back the same
// after being written as a record and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/machine.h"

namespace {

void FreeList(catalog::ReleaseRec* r) {
  while (r) {
    catalog::ReleaseRec* next = r->next;
    catalog::FreeRelease(r);
    r = next;
  }
}

std::string Describe(const catalog::ReleaseRec* r) {
  std::string out;
  for (; r; r = r->next) {
    out += r->title.str() + "\n" + std::to_string(r->year) + " " + std::to_string(r->typeIndex) + " " +
           std::to_string(r->mediaIndex) + " " + std::to_string(r->qualityIndex) + "\n" + r->company.str() +
           "\n" + r->catalogNumber.str() + "\n" + r->producer.str() + "\n";
    for (const catalog::SongRec* s = r->firstSong; s; s = s->next)
      out += s->track.str() + "\n" + s->title.str() + "\n" + std::to_string(s->minutes) + " " +
             std::to_string(s->seconds) + " " + s->writer.str() + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A heap large enough for any record a short input can describe.
  static platform::HeadlessMachine* machine = [] {
    config::SetDefaultConfig();
    return new platform::HeadlessMachine(256LL * 1024 * 1024);
  }();
  (void)machine;
  if (size < 2) return 0;
  int recordNo = static_cast<int16_t>(data[0] | (data[1] << 8));
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  catalog::SwapRecordRead read = catalog::ReadSwapRecord(bytes, recordNo);
  if (read.status == catalog::SwapRead::kRead) {
    std::string again = catalog::SwapRecordBytes(recordNo, read.firstRelease);
    catalog::SwapRecordRead back = catalog::ReadSwapRecord(again, recordNo);
    if (back.status != catalog::SwapRead::kRead || Describe(back.firstRelease) != Describe(read.firstRelease))
      std::abort();
    FreeList(back.firstRelease);
  }
  FreeList(read.firstRelease);
  return 0;
}
