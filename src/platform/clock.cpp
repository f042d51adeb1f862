/*
 * Turns Unix seconds into local calendar fields and writes such fields out as text for display and
 * file names. SystemClock::Now passes the current time through FromUnixTime, while Today asks
 * clock(), so whichever clock is installed there decides the date.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

#include "platform/machine.h"

namespace platform {

DateTime FromUnixTime(long long seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  DateTime d;
  // tm counts years from 1900 and months from 0, so 95 and 11 become 1995 and 12.
  d.year = static_cast<uint16_t>(tm.tm_year + 1900);
  d.month = static_cast<uint16_t>(tm.tm_mon + 1);
  d.day = static_cast<uint16_t>(tm.tm_mday);
  d.hour = static_cast<uint16_t>(tm.tm_hour);
  d.minute = static_cast<uint16_t>(tm.tm_min);
  d.second = static_cast<uint16_t>(tm.tm_sec);
  return d;
}

DateTime Today() {
  DateTime now = clock().Now();
  return DateTime{now.year, now.month, now.day, 0, 0, 0};
}

DateTime SystemClock::Now() { return FromUnixTime(static_cast<long long>(std::time(nullptr))); }

std::string FormatDate(const DateTime& date) {
  static const char* const kMonths[12] = {"January", "February", "March",     "April",
                                          "May",     "June",     "July",      "August",
                                          "September", "October", "November", "December"};
  // A month outside 1 to 12 gets an empty name instead of indexing past the table.
  std::string month = (date.month >= 1 && date.month <= 12) ? kMonths[date.month - 1] : "";
  return month + " " + std::to_string(date.day) + ", " + std::to_string(date.year);
}

std::string FormatDateTime(const DateTime& date) {
  char time[8];
  std::snprintf(time, sizeof time, "%02d:%02d", date.hour % 100, date.minute % 100);
  return FormatDate(date) + " " + time;
}

std::string DatedSuffix(const DateTime& date) {
  char stamp[24];
  // The remainders cap the stamp at 16 characters, which fit the 24 bytes with their terminator.
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", date.year % 10000,
                date.month % 100, date.day % 100, date.hour % 100, date.minute % 100,
                date.second % 100);
  return stamp;
}

}  // namespace platform
