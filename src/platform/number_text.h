// Decimal numbers read from text. Every file, field and option of the program
// has its own long-standing idea of what a number looks like; they are kept
// as rules of the one reader below rather than as readers of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// What is skipped before the number.
enum class LeadingBlanks {
  kNone,
  kSpaces,         // ' '
  kSpacesAndTabs,  // ' ', '\t'
  kWhiteSpace,     // ' ', '\t', '\n', '\v', '\f', '\r', as strtol skips them
};

enum class Sign { kNone, kMinus, kPlusOrMinus };

// What may follow the last digit; a blank here is a space or a tab.
enum class After {
  kEnd,          // nothing
  kBlankOrEnd,   // a blank, the next field of a line, or nothing
  kBlanksToEnd,  // blanks and nothing else
};

// A number outside [min, max] fails, or is held at the nearer bound.
enum class OutOfRange { kFail, kClamp };

struct NumberRule {
  LeadingBlanks leading = LeadingBlanks::kNone;
  Sign sign = Sign::kNone;
  After after = After::kEnd;
  long long min = INT16_MIN;  // bounds within +-LLONG_MAX
  long long max = INT16_MAX;
  OutOfRange outOfRange = OutOfRange::kFail;
  int maxDigits = 0;  // more digits fail, leading zeros counted; 0: any number of them

  constexpr NumberRule Within(long long low, long long high) const {
    NumberRule r = *this;
    r.min = low;
    r.max = high;
    return r;
  }
};

// The numbers of a line of the catalog and mix tape files, read one after
// another: blanks before, an optional sign, a blank or the line end after;
// 16 bits.
inline constexpr NumberRule kLineField{.leading = LeadingBlanks::kSpacesAndTabs,
                                       .sign = Sign::kPlusOrMinus,
                                       .after = After::kBlankOrEnd};
// A swap file's record number line: blanks around it, an optional sign, at
// most five digits, as no 16-bit record number is written wider; 16 bits.
inline constexpr NumberRule kRecordNumberLine{.leading = LeadingBlanks::kSpacesAndTabs,
                                              .sign = Sign::kPlusOrMinus,
                                              .after = After::kBlanksToEnd,
                                              .maxDigits = 5};
// A value line of the configuration file: spaces before, an optional minus,
// nothing after; 16 bits.
inline constexpr NumberRule kConfigLine{.leading = LeadingBlanks::kSpaces, .sign = Sign::kMinus};
// A number typed into a field: spaces before, an optional sign, nothing after;
// 16 bits.
inline constexpr NumberRule kTypedNumber{.leading = LeadingBlanks::kSpaces, .sign = Sign::kPlusOrMinus};
// A typed search key for the song lengths: as kTypedNumber, but a magnitude
// past 100000 is held there, since beyond 16-bit minutes every bound compares
// alike.
inline constexpr NumberRule kTypedClamped{.leading = LeadingBlanks::kSpaces,
                                          .sign = Sign::kPlusOrMinus,
                                          .min = -100000,
                                          .max = 100000,
                                          .outOfRange = OutOfRange::kClamp};
// A CSV field or a command-line value, as strtol took them: any white space
// before, an optional sign, nothing after; 16 bits unless Within() says
// otherwise.
inline constexpr NumberRule kLenientNumber{.leading = LeadingBlanks::kWhiteSpace,
                                           .sign = Sign::kPlusOrMinus};
// The minutes or seconds of a CSV length "m:ss": digits, an optional minus
// before them and nothing else; 16 bits.
inline constexpr NumberRule kCsvLengthPart{.sign = Sign::kMinus};

// A process id another program wrote in a mark: digits and nothing else.
inline constexpr NumberRule kProcessId{.min = 0, .max = INT32_MAX};

// A number in `text` at `pos` by `rule`. True and the number in `value` when
// the text there fits the rule, `pos` just past the last digit; false with
// `value` untouched otherwise, `pos` then at or past where it was.
bool ReadNumber(std::string_view text, size_t& pos, const NumberRule& rule, long long& value);

// The same into a narrower integer; the rule's range must fit it.
template <typename Int>
bool ReadNumber(std::string_view text, size_t& pos, const NumberRule& rule, Int& value) {
  long long number = 0;
  if (!ReadNumber(text, pos, rule, number)) return false;
  value = static_cast<Int>(number);
  return true;
}

// A number at the start of `text`.
template <typename Int>
bool ParseNumber(std::string_view text, const NumberRule& rule, Int& value) {
  size_t pos = 0;
  return ReadNumber(text, pos, rule, value);
}

// A number at the start of `text`, or `fallback` when there is none.
inline long long NumberOr(std::string_view text, const NumberRule& rule, long long fallback) {
  ParseNumber(text, rule, fallback);
  return fallback;
}

}  // namespace platform
