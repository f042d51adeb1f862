// The rows of a CSV input as libcsv reads them (its lenient mode, nothing
// trimmed), with the same lines and the same limits as CsvRowReader: the
// reference that reader is held to by the fuzz target and the tests. The
// import itself reads through CsvRowReader, which does the same work in a
// fraction of the time (bench/csv_bench.cpp measures both).
#pragma once
#include <memory>

#include "exchange/csv_rows.h"

namespace catalog {

class LibcsvRowReader {
 public:
  LibcsvRowReader(CsvInput& in, const CsvFacts& facts);
  ~LibcsvRowReader();
  LibcsvRowReader(const LibcsvRowReader&) = delete;
  LibcsvRowReader& operator=(const LibcsvRowReader&) = delete;

  // As CsvRowReader's.
  bool Next(CsvRow& row);
  size_t Position() const;
  bool Failed() const;
  bool CellTooLong() const;
  int ReadError() const;
  long RowLine() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace catalog
