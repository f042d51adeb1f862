/*
 * Runs a table of texts through the number reader and checks what each rule takes and what it
 * refuses. Each row goes to ReadNumber with a start position and a marked value, and both are
 * looked at afterwards: a success must give the number and the place just past it, a refusal must
 * leave the value alone. Rows that start at 0 go through NumberOr as well, so the two ways of
 * reading are held to the same answers.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::NumberRule;

// Serves both as the value before a read and as the fallback for NumberOr. No row may expect this
// number, or a read that wrote nothing would look like one that worked.
constexpr long long kUntouched = 4321;
// The upper bound is itself allowed: the heap rows take 4194304 and refuse 4194305, and 0 falls
// below the lower one.
constexpr NumberRule kHeapKib = platform::kLenientNumber.Within(1, 4194304);

struct Case {
  // Goes only into the failure trace; the rule used is the next field, so the two must be kept in
  // step by hand.
  const char* ruleName;
  NumberRule rule;
  std::string_view text;
  // Reading may begin on a blank: "12 34" from 2 skips the space and gives 34, while "12" from 2
  // has nothing left and is refused.
  size_t start;
  bool ok;
  // Under the clamped rule this is the bound, not what was typed: 100001 gives 100000.
  long long value;  // when ok
  // Counted from the start of the whole text, with leading blanks in and trailing ones out: "
  // 12\t " ends at 4.
  size_t end;       // when ok: just past the last digit
};

// Some refusals are not about range. "000001" fails the record rule where "00001" passes, though
// both are 1, and the sign in "-32768" does not count towards those five digits. The twenty nines
// are too large even for long long, and under the clamped rule an x after them still refuses the
// text.
const Case kCases[] = {
    // The numbers of a data file line, read one after another.
    {"line", platform::kLineField, "12 34", 0, true, 12, 2},
    {"line", platform::kLineField, "12 34", 2, true, 34, 5},
    {"line", platform::kLineField, "\t -7\tx", 0, true, -7, 4},
    {"line", platform::kLineField, "+5", 0, true, 5, 2},
    {"line", platform::kLineField, "007", 0, true, 7, 3},
    {"line", platform::kLineField, "32767", 0, true, 32767, 5},
    {"line", platform::kLineField, "-32768", 0, true, -32768, 6},
    {"line", platform::kLineField, "32768", 0, false, 0, 0},
    {"line", platform::kLineField, "-32769", 0, false, 0, 0},
    {"line", platform::kLineField, "99999999999999999999", 0, false, 0, 0},
    {"line", platform::kLineField, "12x 3", 0, false, 0, 0},
    {"line", platform::kLineField, "3,5", 0, false, 0, 0},
    {"line", platform::kLineField, "", 0, false, 0, 0},
    {"line", platform::kLineField, " \t", 0, false, 0, 0},
    {"line", platform::kLineField, "- 5", 0, false, 0, 0},
    {"line", platform::kLineField, "12", 2, false, 0, 0},

    // A swap file's record number line.
    {"record", platform::kRecordNumberLine, "  12\t ", 0, true, 12, 4},
    {"record", platform::kRecordNumberLine, "-32768", 0, true, -32768, 6},
    {"record", platform::kRecordNumberLine, "00001", 0, true, 1, 5},
    {"record", platform::kRecordNumberLine, "000001", 0, false, 0, 0},
    {"record", platform::kRecordNumberLine, "32768", 0, false, 0, 0},
    {"record", platform::kRecordNumberLine, "1 2", 0, false, 0, 0},
    {"record", platform::kRecordNumberLine, "12 $", 0, false, 0, 0},
    {"record", platform::kRecordNumberLine, "+", 0, false, 0, 0},

    // A configuration value line.
    {"config", platform::kConfigLine, "   -3", 0, true, -3, 5},
    {"config", platform::kConfigLine, "-32768", 0, true, -32768, 6},
    {"config", platform::kConfigLine, "32768", 0, false, 0, 0},
    {"config", platform::kConfigLine, "+5", 0, false, 0, 0},
    {"config", platform::kConfigLine, "\t5", 0, false, 0, 0},
    {"config", platform::kConfigLine, "5 ", 0, false, 0, 0},
    {"config", platform::kConfigLine, "-", 0, false, 0, 0},

    // Typed into a field.
    {"typed", platform::kTypedNumber, "  42", 0, true, 42, 4},
    {"typed", platform::kTypedNumber, "+7", 0, true, 7, 2},
    {"typed", platform::kTypedNumber, " -0", 0, true, 0, 3},
    {"typed", platform::kTypedNumber, "32767", 0, true, 32767, 5},
    {"typed", platform::kTypedNumber, "-32768", 0, true, -32768, 6},
    {"typed", platform::kTypedNumber, "32768", 0, false, 0, 0},
    {"typed", platform::kTypedNumber, "-32769", 0, false, 0, 0},
    {"typed", platform::kTypedNumber, "99999999999", 0, false, 0, 0},
    {"typed", platform::kTypedNumber, "12 ", 0, false, 0, 0},
    {"typed", platform::kTypedNumber, "\t1", 0, false, 0, 0},
    {"typed", platform::kTypedNumber, "+-1", 0, false, 0, 0},
    {"typed", platform::kTypedNumber, "", 0, false, 0, 0},

    // A search key for a length, held at its bound.
    {"clamped", platform::kTypedClamped, "99999", 0, true, 99999, 5},
    {"clamped", platform::kTypedClamped, "100000", 0, true, 100000, 6},
    {"clamped", platform::kTypedClamped, "100001", 0, true, 100000, 6},
    {"clamped", platform::kTypedClamped, "-100001", 0, true, -100000, 7},
    {"clamped", platform::kTypedClamped, " 9999999999999999999999", 0, true, 100000, 23},
    {"clamped", platform::kTypedClamped, "99999999999999999999x", 0, false, 0, 0},
    {"clamped", platform::kTypedClamped, "3 ", 0, false, 0, 0},
    {"clamped", platform::kTypedClamped, "+", 0, false, 0, 0},

    // A CSV field or an option value.
    {"lenient", platform::kLenientNumber, "\n\v\f\r\t 7", 0, true, 7, 7},
    {"lenient", platform::kLenientNumber, "+32767", 0, true, 32767, 6},
    {"lenient", platform::kLenientNumber, "-32769", 0, false, 0, 0},
    {"lenient", platform::kLenientNumber, "7\t", 0, false, 0, 0},
    {"lenient", platform::kLenientNumber, "0x1F", 0, false, 0, 0},
    {"heap", kHeapKib, "4194304", 0, true, 4194304, 7},
    {"heap", kHeapKib, "4194305", 0, false, 0, 0},
    {"heap", kHeapKib, "0", 0, false, 0, 0},
    {"heap", kHeapKib, "-1", 0, false, 0, 0},
    {"heap", kHeapKib, "99999999999999999999", 0, false, 0, 0},

    // The minutes or seconds of a CSV length.
    {"csv length", platform::kCsvLengthPart, "-5", 0, true, -5, 2},
    {"csv length", platform::kCsvLengthPart, "05", 0, true, 5, 2},
    {"csv length", platform::kCsvLengthPart, "+5", 0, false, 0, 0},
    {"csv length", platform::kCsvLengthPart, " 5", 0, false, 0, 0},
    {"csv length", platform::kCsvLengthPart, "5-", 0, false, 0, 0},
};

TEST(NumberTextTest, EachRuleReadsItsOwnNumbers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.ruleName) + " '" + std::string(c.text) + "' at " + std::to_string(c.start));
    size_t pos = c.start;
    long long value = kUntouched;
    // A wrong answer here ends the whole test, as the checks below rely on it; later rows are then
    // not tried.
    ASSERT_EQ(platform::ReadNumber(c.text, pos, c.rule, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : kUntouched);
    if (c.ok) {
      EXPECT_EQ(pos, c.end);
    }
    // From the start of the text: the number, or the fallback.
    if (c.start == 0) {
      // NumberOr is given no start, so the row reading 34 from position 2 would get 12 here.
      EXPECT_EQ(platform::NumberOr(c.text, c.rule, kUntouched), c.ok ? c.value : kUntouched);
    }
  }
}

}  // namespace
