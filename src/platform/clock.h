// The system clock, as the DOS date and time services give it.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct DateTime {
  uint16_t year = 1980, month = 1, day = 1;
  uint16_t hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
};

class SystemClock : public Clock {
 public:
  DateTime Now() override;
};

// A clock that shows what a test sets.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime t = {1995, 12, 21, 10, 30, 0}) : t_(t) {}
  DateTime Now() override { return t_; }
  void Set(DateTime t) { t_ = t; }

 private:
  DateTime t_;
};

// Today's year, month and day from the installed machine's clock, with the
// time fields zero: the date a new or saved catalog is stamped with.
DateTime Today();

// Local time of a Unix time stamp in DOS terms.
DateTime FromUnixTime(long long seconds);

// "December 21, 1995".
std::string FormatDate(const DateTime& date);
// "December 21, 1995 10:30": a moment as a box tells it.
std::string FormatDateTime(const DateTime& date);
// "-19951221-103000": what a kept-aside file's name gets, so that it sorts by time.
std::string DatedSuffix(const DateTime& date);

}  // namespace platform
