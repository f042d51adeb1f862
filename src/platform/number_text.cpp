/*
 * Reads a decimal integer at a position in a text, under a rule for leading blanks, sign, digit
 * count, what may follow and what to do out of range. The position moves even when the read fails,
 * while the value is written only on success.
 */
#include "platform/number_text.h"

#include <algorithm>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLeadingBlank(char c, LeadingBlanks leading) {
  switch (leading) {
    case LeadingBlanks::kNone: return false;
    case LeadingBlanks::kSpaces: return c == ' ';
    case LeadingBlanks::kSpacesAndTabs: return IsBlank(c);
    case LeadingBlanks::kWhiteSpace: return IsBlank(c) || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  }
  return false;
}

// Works on a copy of pos, so the caller's position stays just behind the digits even when trailing
// blanks are checked.
bool FitsAfter(std::string_view text, size_t pos, After after) {
  switch (after) {
    case After::kEnd: return pos == text.size();
    case After::kBlankOrEnd: return pos == text.size() || IsBlank(text[pos]);
    case After::kBlanksToEnd:
      for (; pos < text.size(); ++pos)
        if (!IsBlank(text[pos])) return false;
      return true;
  }
  return false;
}

}  // namespace

bool ReadNumber(std::string_view text, size_t& pos, const NumberRule& rule, long long& value) {
  while (pos < text.size() && IsLeadingBlank(text[pos], rule.leading)) ++pos;
  bool negative = false;
  if (pos < text.size() && rule.sign != Sign::kNone &&
      (text[pos] == '-' || (text[pos] == '+' && rule.sign == Sign::kPlusOrMinus)))
    negative = text[pos++] == '-';

  // The magnitude is gathered only up to the larger bound: past it the number
  // is outside the range whatever digits follow.
  const long long cap = std::max({rule.max, -rule.min, 0LL});
  long long magnitude = 0;
  bool past = false;
  const size_t first = pos;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    const int digit = text[pos] - '0';
    // Tested before multiplying, so magnitude never exceeds cap. With cap 32768 and magnitude
    // 3276, an 8 fits and a 9 sets past. Later digits are still consumed and counted.
    if (past || magnitude > cap / 10 || magnitude * 10 > cap - digit)
      past = true;
    else
      magnitude = magnitude * 10 + digit;
  }
  const size_t digits = pos - first;
  // Leading zeros count as digits too; a maxDigits of 0 sets no limit.
  if (digits == 0 || (rule.maxDigits > 0 && digits > static_cast<size_t>(rule.maxDigits))) return false;
  if (!FitsAfter(text, pos, rule.after)) return false;

  long long number = negative ? -magnitude : magnitude;
  if (past || number < rule.min || number > rule.max) {
    if (rule.outOfRange == OutOfRange::kFail) return false;
    // Once past is set, magnitude holds only a prefix (9999 of 99999), so the sign picks the
    // bound.
    number = past ? (negative ? rule.min : rule.max) : std::clamp(number, rule.min, rule.max);
  }
  value = number;
  return true;
}

}  // namespace platform
