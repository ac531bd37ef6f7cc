/*
 * Turns dates into text and back by a letter pattern. tokenize splits the pattern, and both
 * directions walk the same tokens, so a pattern means the same for writing and reading. Writing
 * asks the zone for its offset, shifts the instant and splits it into calendar fields. Reading
 * collects the fields, checks them and subtracts the offset found in the text or, failing that,
 * the zone's. The calendar arithmetic is done here on day numbers; the C library is asked only for
 * the offset of the current zone.
 */
#include "platform/coding/date_formatter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last in its year.
  y -= m <= 2;
  // Division in C++ rounds towards zero; subtracting 399 first makes it round down for negative
  // years, which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March becomes month 0 and February month 11. The fraction gives the days before a month: for
  // April, (153 + 2) / 5 = 31, the length of March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and the last constant moves day 0 to 1970-01-01.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

// The inverse of daysFromCivil. Day 0 becomes 719468, which is era 4 and day 135080 within it.
// That is year 369 of the era and day 306 from 1 March, hence 1 January 1970.
Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the right year up to the
  // last day of the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The fields of a date in one zone, with the fraction of a second.
struct Fields {
  std::int64_t year = 1970;
  unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
  double fraction = 0;
};

// Adds the offset and then splits the sum as if it were UTC, which gives the clock reading in that
// zone.
Fields fieldsOf(Date date, int offsetSeconds) {
  const double local = date.timeIntervalSince1970() + offsetSeconds;
  // Rounding down, not towards zero, keeps the fraction from being negative before 1970: -0.25
  // becomes second -1 and fraction 0.75.
  const double whole = std::floor(local);
  auto seconds = static_cast<std::int64_t>(whole);
  Fields f;
  f.fraction = local - whole;
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // The remainder of a negative number is negative. Second -1 gives day 0 and rest -1, corrected
  // to day -1 and 86399, which is 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const Civil civil = civilFromDays(days);
  f.year = civil.year;
  f.month = civil.month;
  f.day = civil.day;
  f.hour = static_cast<unsigned>(rest / 3600);
  f.minute = static_cast<unsigned>(rest / 60 % 60);
  f.second = static_cast<unsigned>(rest % 60);
  return f;
}

// The width is a minimum: shorter numbers are filled with zeros, longer ones are written in full.
void appendNumber(std::string& out, std::int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  out += buffer;
}

enum class OffsetStyle { basic, extended, hoursOnly };

// An offset of 19800 seconds is "+0530" in basic style, "+05:30" in extended and "+05" in
// hoursOnly.
void appendOffset(std::string& out, int offset, OffsetStyle style, bool zForZero) {
  if (zForZero && offset == 0) {
    out += 'Z';
    return;
  }
  out += offset < 0 ? '-' : '+';
  // The sign is already written, so the division works on a positive number: -12600 gives "-0330".
  const int magnitude = offset < 0 ? -offset : offset;
  appendNumber(out, magnitude / 3600, 2);
  if (style == OffsetStyle::hoursOnly) return;
  if (style == OffsetStyle::extended) out += ':';
  appendNumber(out, magnitude / 60 % 60, 2);
}

// One element of a pattern: a run of one letter, or literal text.
struct Token {
  char letter = 0;  // 0 for literal text
  std::size_t count = 0;
  std::string literal;
};

// Splits a pattern into runs of one letter and literal pieces: "MM-dd'T'" becomes M twice, "-", d
// twice and "T". Letters meant as text need quotes; other characters stand for themselves.
std::vector<Token> tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      Token literal;
      ++i;
      // Two quotes in a row outside quoted text mean one apostrophe.
      if (i < pattern.size() && pattern[i] == '\'') {
        literal.literal = "'";
        ++i;
      } else {
        while (i < pattern.size()) {
          if (pattern[i] == '\'') {
            // Inside quoted text a doubled quote is an apostrophe as well and does not end the
            // text. Without a closing quote the text runs to the end of the pattern.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
              literal.literal += '\'';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          literal.literal += pattern[i++];
        }
      }
      tokens.push_back(std::move(literal));
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      std::size_t j = i;
      while (j < pattern.size() && pattern[j] == c) ++j;
      tokens.push_back(Token{c, j - i, {}});
      i = j;
    } else {
      tokens.push_back(Token{0, 0, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

// Reads exactly `width` digits (or 1..max digits when width is 0).
bool readNumber(std::string_view text, std::size_t& pos, std::size_t width, std::int64_t& value) {
  std::size_t n = 0;
  value = 0;
  // Nine digits at most when the width is open, so the value stays far from overflowing.
  const std::size_t limit = width == 0 ? 9 : width;
  while (n < limit && pos + n < text.size() && isDigit(text[pos + n])) {
    value = value * 10 + (text[pos + n] - '0');
    ++n;
  }
  // pos moves only on success, so a number that is too short consumes nothing.
  if (n == 0 || (width != 0 && n != width)) return false;
  pos += n;
  return true;
}

// Reads an offset: "Z", "+HH", "+HHMM" or "+HH:MM".
bool readOffset(std::string_view text, std::size_t& pos, bool allowZ, int& offset) {
  if (pos >= text.size()) return false;
  if (text[pos] == 'Z') {
    if (!allowZ) return false;
    ++pos;
    offset = 0;
    return true;
  }
  if (text[pos] != '+' && text[pos] != '-') return false;
  const int sign = text[pos] == '-' ? -1 : 1;
  ++pos;
  std::int64_t hours = 0, minutes = 0;
  if (!readNumber(text, pos, 2, hours)) return false;
  if (pos < text.size() && text[pos] == ':') ++pos;
  // Minutes are optional: "+05" at the end of the text leaves them at 0.
  if (pos < text.size() && isDigit(text[pos]) && !readNumber(text, pos, 2, minutes)) return false;
  if (hours > 23 || minutes > 59) return false;
  // The sign applies to hours and minutes together: "-03:30" gives -12600.
  offset = sign * static_cast<int>(hours * 3600 + minutes * 60);
  return true;
}

}  // namespace

TimeZone TimeZone::current() {
  // The offset is looked up for each date instead of being stored once, so summer and winter dates
  // get their own.
  return TimeZone([](Date date) {
    // Rounded down so that an instant just before 1970 falls into second -1 and not second 0.
    const auto seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm local{};
    // Fills the local structure, where localtime would use a buffer shared between threads.
    // tm_gmtoff holds the seconds east of UTC, the sign that fieldsOf expects.
    localtime_r(&seconds, &local);
    return static_cast<int>(local.tm_gmtoff);
  });
}

TimeZone TimeZone::fixed(int secondsFromGMT) {
  return TimeZone([secondsFromGMT](Date) { return secondsFromGMT; });
}

TimeZone TimeZone::custom(std::function<int(Date)> secondsFromGMT) {
  return TimeZone(std::move(secondsFromGMT));
}

int TimeZone::secondsFromGMT(Date date) const {
  return offset_(date);
}

DateFormatter::DateFormatter(std::string pattern, TimeZone timeZone)
    : pattern_(std::move(pattern)), timeZone_(std::move(timeZone)) {}

std::string DateFormatter::string(Date date) const {
  // Taken once and used for both the fields and the printed offset, so the two agree.
  const int offset = timeZone_.secondsFromGMT(date);
  const auto tokens = tokenize(pattern_);
  // Fractions are truncated, as the text must not name a later instant.
  std::size_t fractionDigits = 0;
  for (const auto& t : tokens) {
    if (t.letter == 'S') fractionDigits = t.count;
  }
  Fields f = fieldsOf(date, offset);
  std::int64_t fraction = 0;
  if (fractionDigits > 0) {
    const double scale = std::pow(10.0, static_cast<double>(fractionDigits));
    // The small addend makes up for binary rounding: 0.29 * 100 comes out just under 29 and would
    // otherwise be cut to 28.
    fraction = static_cast<std::int64_t>(std::floor(f.fraction * scale + 1e-7));
    // The addend can lift a fraction just below 1 to the full scale, such as 1000 for three
    // digits. It is held at 999, since a fourth digit would not fit and the seconds are already
    // fixed.
    if (fraction >= static_cast<std::int64_t>(scale))
      fraction = static_cast<std::int64_t>(scale) - 1;
  }
  std::string out;
  for (const auto& t : tokens) {
    const int width = static_cast<int>(t.count);
    switch (t.letter) {
      case 0:
        out += t.literal;
        break;
      case 'y':
        // Two letters mean the last two digits, 24 for 2024; with other counts the whole year is
        // written, filled up to the count.
        if (t.count == 2) {
          appendNumber(out, f.year % 100, 2);
        } else {
          appendNumber(out, f.year, width);
        }
        break;
      case 'M':
        appendNumber(out, f.month, width);
        break;
      case 'd':
        appendNumber(out, f.day, width);
        break;
      case 'H':
        appendNumber(out, f.hour, width);
        break;
      case 'm':
        appendNumber(out, f.minute, width);
        break;
      case 's':
        appendNumber(out, f.second, width);
        break;
      case 'S':
        appendNumber(out, fraction, width);
        break;
      case 'Z':
        // Up to four letters write a zero offset as "+0000"; five or more write it as "Z".
        appendOffset(out, offset, t.count >= 5 ? OffsetStyle::extended : OffsetStyle::basic,
                     t.count >= 5);
        break;
      case 'X':
        appendOffset(out, offset,
                     t.count == 1   ? OffsetStyle::hoursOnly
                     : t.count == 2 ? OffsetStyle::basic
                                    : OffsetStyle::extended,
                     true);
        break;
      default:
        // Letters without a meaning are copied as they stand, and date() expects the same letters
        // back.
        out.append(t.count, t.letter);
        break;
    }
  }
  return out;
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
  Fields f;
  // Empty means that the text named no offset, which differs from an offset of zero.
  std::optional<int> offset;
  std::size_t pos = 0;
  for (const auto& t : tokenize(pattern_)) {
    std::int64_t value = 0;
    switch (t.letter) {
      case 0:
        // pos never passes the end of the text, so substr cannot throw; at the end it gives an
        // empty piece, which fails the comparison.
        if (text.substr(pos, t.literal.size()) != t.literal) return std::nullopt;
        pos += t.literal.size();
        break;
      case 'y':
        // Two letters take exactly two digits and place them in the 2000s, so "99" is 2099. Other
        // counts accept one to nine digits.
        if (!readNumber(text, pos, t.count == 2 ? 2 : 0, value)) return std::nullopt;
        f.year = t.count == 2 ? 2000 + value : value;
        break;
      case 'M':
      case 'd':
      case 'H':
      case 'm':
      case 's':
        // A single letter accepts "7" as well as "07"; a longer run needs exactly as many digits
        // as it has letters.
        if (!readNumber(text, pos, t.count >= 2 ? t.count : 0, value)) return std::nullopt;
        (t.letter == 'M'   ? f.month
         : t.letter == 'd' ? f.day
         : t.letter == 'H' ? f.hour
         : t.letter == 'm' ? f.minute
                           : f.second) = static_cast<unsigned>(value);
        break;
      case 'S': {
        const std::size_t start = pos;
        if (!readNumber(text, pos, t.count, value)) return std::nullopt;
        // Divides by the number of digits read: "250" is 250 / 1000, a quarter of a second.
        f.fraction = static_cast<double>(value) / std::pow(10.0, static_cast<double>(pos - start));
        break;
      }
      case 'Z':
      case 'X': {
        int parsed = 0;
        // "Z" is accepted for the same patterns for which string() writes it.
        if (!readOffset(text, pos, t.letter == 'X' || t.count >= 5, parsed)) return std::nullopt;
        offset = parsed;
        break;
      }
      default:
        for (std::size_t i = 0; i < t.count; ++i, ++pos) {
          if (pos >= text.size() || text[pos] != t.letter) return std::nullopt;
        }
    }
  }
  // Text left over after the last token makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  // Second 60 is let through for leap seconds and runs on into the next minute: 23:59:60 names the
  // following midnight.
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 ||
      f.second > 60) {
    return std::nullopt;
  }
  // Catches days that the month lacks: 31 April turns into 1 May on the way back, and 1 is not 31.
  // It relies on the range check above for a valid month.
  if (civilFromDays(daysFromCivil(f.year, f.month, f.day)).day != f.day) return std::nullopt;
  const double local = static_cast<double>(daysFromCivil(f.year, f.month, f.day)) * 86400.0 +
                       f.hour * 3600.0 + f.minute * 60.0 + f.second + f.fraction;
  // A local time is ahead of UTC by its offset, so 12:00 at +02:00 is 10:00 in UTC.
  if (offset) return Date::fromTimeIntervalSince1970(local - *offset);
  // No offset in the text: the formatter's zone decides, taken at the
  // instant the local time would name in UTC (close enough away from a
  // change of offset).
  const int zoneOffset = timeZone_.secondsFromGMT(Date::fromTimeIntervalSince1970(local));
  return Date::fromTimeIntervalSince1970(local - zoneOffset);
}

std::string ISO8601::string(Date date, bool withFractionalSeconds) {
  // Built on the first call and kept; C++ makes this initialisation safe between threads. With the
  // zone fixed at 0, XXX writes "Z".
  static const DateFormatter plain("yyyy-MM-dd'T'HH:mm:ssXXX", TimeZone::fixed(0));
  static const DateFormatter fractional("yyyy-MM-dd'T'HH:mm:ss.SSSXXX", TimeZone::fixed(0));
  return (withFractionalSeconds ? fractional : plain).string(date);
}

std::optional<Date> ISO8601::date(std::string_view text, bool withFractionalSeconds) {
  // The fraction may have any number of digits; the zone is "Z" or +HH:MM.
  static const DateFormatter plain("yyyy-MM-dd'T'HH:mm:ssXXX", TimeZone::fixed(0));
  // The plain pattern has no place for a fraction, so text with one is refused here.
  if (!withFractionalSeconds) return plain.date(text);
  const auto dot = text.find('.');
  // The date and time up to the seconds take 19 characters, so the dot must be at index 19.
  if (dot == std::string_view::npos || dot != 19) return std::nullopt;
  std::size_t end = dot + 1;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end == dot + 1) return std::nullopt;
  std::string withoutFraction(text.substr(0, dot));
  // "2024-01-02T03:04:05.25Z" is read as "2024-01-02T03:04:05Z", and the 0.25 is added at the end.
  withoutFraction += text.substr(end);
  auto date = plain.date(withoutFraction);
  if (!date) return std::nullopt;
  double fraction = 0, scale = 0.1;
  // The first digit counts tenths and each later one a tenth of the one before: "25" gives 0.2 +
  // 0.05.
  for (std::size_t i = dot + 1; i < end; ++i, scale /= 10) fraction += (text[i] - '0') * scale;
  return date->addingTimeInterval(fraction);
}

}  // namespace platform
