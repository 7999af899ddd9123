// Display pictures: parsing the picture text, formatting values and reading typed text back.
#include "platform/pictures/Picture.h"

#include "platform/base/Dates.h"
#include "platform/base/Services.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace dlv {

namespace {

// Turns a picture text such as "@n12.2" into settings once and then uses them both ways: format
// writes a value as text and deformat reads typed text back. Parsing comes first and sets the kind
// that both directions switch on, or leaves an invalid picture with an error. For dates, the style
// becomes a list of tokens that drives rendering and also gives the order in which typed fields
// are read, so the two agree. Token lists are kept per thread, and the shortcut functions at the
// end keep parsed pictures in a hash by their text.
constexpr int kMaxTextWidth = 65535;
constexpr int kMaxNumberSize = 255;
// With 15 places the divisor in formatNumber is at most 10^15, which fits 64 bits, and a 64-bit
// value widened by 15 places still fits the 128-bit check there. Raising this limit means checking
// both again.
constexpr int kMaxPlaces = 15;

const std::array<const char*, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

// Months count from 1. The locale's list is used only when it has exactly 12 names, otherwise the
// English name stands in, so a short or empty list is not indexed. The English short form is the
// first three letters: "September" gives "Sep".
QString monthName(const PictureLocale& loc, bool useLocale, int month, bool shortForm) {
    const QStringList& names = shortForm ? loc.shortMonthNames : loc.monthNames;
    if (useLocale && names.size() == 12)
        return names[month - 1];
    const QString english = QString::fromLatin1(kEnglishMonths[month - 1]);
    return shortForm ? english.left(3) : english;
}

// Weekdays count from 0 for Sunday, and the locale's list must follow the same order. A list
// without exactly 7 names falls back to English.
QString dayName(const PictureLocale& loc, bool useLocale, int weekday, bool shortForm) {
    const QStringList& names = shortForm ? loc.shortDayNames : loc.dayNames;
    if (useLocale && names.size() == 7)
        return names[weekday];
    const QString english = QString::fromLatin1(kEnglishDays[weekday]);
    return shortForm ? english.left(3) : english;
}

// Reads a run of digits at `i`; nothing when there is none or it exceeds `max`.
std::optional<int> readDigits(const QString& s, qsizetype& i, int max) {
    const qsizetype start = i;
    long long v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        v = v * 10 + (s[i].unicode() - u'0');
        // Tested after every digit, so v cannot overflow however long the run is. On failure i is
        // left inside the run; callers give up then and do not read on from it.
        if (v > max)
            return std::nullopt;
        ++i;
    }
    if (i == start)
        return std::nullopt;
    return static_cast<int>(v);
}

// Maps a modifier character of a picture to the separator it stands for: the quote means a comma
// and the underscore a blank, while dot and minus stand for themselves. A null result means the
// character is no modifier, which is the test isSeparatorModifier relies on.
QChar separatorFor(QChar modifier) {
    switch (modifier.unicode()) {
    case u'.':
        return u'.';
    case u'\'':
        return u',';
    case u'-':
        return u'-';
    case u'_':
        return u' ';
    default:
        return QChar();
    }
}

bool isSeparatorModifier(QChar c) {
    return !separatorFor(c).isNull();
}

// ---- dates -------------------------------------------------------------------------------

enum class DatePart { Literal, Day, Month, MonthShort, MonthLong, WeekdayShort, WeekdayLong, Year };

struct DateToken {
    DatePart part = DatePart::Literal;
    int digits = 2;   // Day/Month: 1 = as few as needed, 2 = two; Year: 2 or 4
    QChar pad = u'0'; // for two-digit Day/Month
    QString literal;
};

// Splits a system date format into tokens. Runs of d, M and y become fields by their length and
// everything else is literal text: "ddd, d MMM yyyy" gives short weekday, ", ", day without
// padding, blank, short month, blank, four-digit year.
std::vector<DateToken> tokensOfFormat(const QString& format) {
    std::vector<DateToken> out;
    auto literal = [&](const QString& s) {
        // Neighbouring literals are joined into one token, so a separator built from several
        // characters costs one step when rendering.
        if (!out.empty() && out.back().part == DatePart::Literal)
            out.back().literal += s;
        else
            out.push_back(DateToken{DatePart::Literal, 0, u' ', s});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Two quotes in a row stand for one quote character. Otherwise the text up to the
            // closing quote is literal, letters d, M and y included, and an unclosed quote takes
            // the rest of the format.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            if (end == i + 1) {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            const qsizetype stop = end < 0 ? format.size() : end;
            literal(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype n = 0;
            while (i + n < format.size() && format[i + n] == c)
                ++n;
            DateToken t;
            if (c == u'd') {
                t.part = n >= 4   ? DatePart::WeekdayLong
                         : n == 3 ? DatePart::WeekdayShort
                                  : DatePart::Day;
                t.digits = n >= 2 ? 2 : 1;
            } else if (c == u'M') {
                t.part = n >= 4   ? DatePart::MonthLong
                         : n == 3 ? DatePart::MonthShort
                                  : DatePart::Month;
                t.digits = n >= 2 ? 2 : 1;
            } else {
                t.part = DatePart::Year;
                // Only "yy" gives a two-digit year; one, three or more letters give four digits.
                t.digits = n == 2 ? 2 : 4;
            }
            out.push_back(t);
            i += n;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    return out;
}

std::vector<DateToken> tokensOfStyle(int style, bool zeroPad, QChar modifier) {
    // A modifier replaces the slash of the numeric styles and the blank of the styles with a month
    // name alike. The ", " in styles 3 and 4 is fixed and does not follow it.
    const QChar slash = modifier.isNull() ? QChar(u'/') : separatorFor(modifier);
    const QChar blank = modifier.isNull() ? QChar(u' ') : separatorFor(modifier);
    // Applies to the leading day or month only; later numeric fields are padded with 0 in any
    // case. 5 March 2024 in style 6 is " 5/03/2024", and "05/03/2024" with zero padding.
    const QChar firstPad = zeroPad ? u'0' : u' ';
    auto lit = [](const QString& s) { return DateToken{DatePart::Literal, 0, u' ', s}; };
    auto num = [](DatePart p, QChar pad) { return DateToken{p, 2, pad, QString()}; };
    auto year = [](int d) { return DateToken{DatePart::Year, d, u'0', QString()}; };
    const DateToken sl = lit(QString(slash));
    // Styles come in pairs that differ in the length of the year or, for 3 and 4, of the month
    // name. For 5 March 2024, style 3 gives "Mar 5, 2024", style 7 " 5 Mar 24", style 9 "24/03/05"
    // and style 12 "20240305".
    switch (style) {
    case 1:
    case 2:
        return {num(DatePart::Month, firstPad), sl, num(DatePart::Day, u'0'), sl,
                year(style == 1 ? 2 : 4)};
    case 3:
    case 4: {
        DateToken day{DatePart::Day, zeroPad ? 2 : 1, u'0', QString()};
        return {DateToken{style == 3 ? DatePart::MonthShort : DatePart::MonthLong, 0, u' ', {}},
                lit(QString(blank)), day, lit(QStringLiteral(", ")), year(4)};
    }
    case 5:
    case 6:
        return {num(DatePart::Day, firstPad), sl, num(DatePart::Month, u'0'), sl,
                year(style == 5 ? 2 : 4)};
    case 7:
    case 8:
        return {num(DatePart::Day, firstPad), lit(QString(blank)),
                DateToken{DatePart::MonthShort, 0, u' ', {}}, lit(QString(blank)),
                year(style == 7 ? 2 : 4)};
    case 9:
    case 10:
        return {year(style == 9 ? 2 : 4), sl, num(DatePart::Month, u'0'), sl,
                num(DatePart::Day, u'0')};
    case 11:
    case 12:
        return {year(style == 11 ? 2 : 4), num(DatePart::Month, u'0'), num(DatePart::Day, u'0')};
    case 13:
    case 14:
        return {num(DatePart::Month, firstPad), sl, year(style == 13 ? 2 : 4)};
    case 15:
    case 16:
        return {year(style == 15 ? 2 : 4), sl, num(DatePart::Month, u'0')};
    default:
        return {};
    }
}

std::vector<DateToken> dateTokens(int style, bool zeroPad, QChar modifier,
                                  const PictureLocale& loc) {
    if (style == 17 || style == 18) {
        auto t = tokensOfFormat(style == 17 ? loc.shortDateFormat : loc.longDateFormat);
        // Zero padding widens one-digit days and months to two; their pad character is already 0
        // by default. The separators stay those of the system's format, so the modifier has no
        // effect on styles 17 and 18.
        if (zeroPad) {
            for (auto& tok : t) {
                if (tok.part == DatePart::Day || tok.part == DatePart::Month)
                    tok.digits = 2;
            }
        }
        return t;
    }
    return tokensOfStyle(style, zeroPad, modifier);
}

// The dates of a picture are formatted by the thousand (reports, exports): each style's tokens
// are made once per thread. A fixed style's tokens stand for every locale; the system's own
// styles are kept with the format they were made from.
const std::vector<DateToken>& cachedDateTokens(int style, bool zeroPad, QChar modifier,
                                               const PictureLocale& loc) {
    struct Entry {
        int style;
        bool zeroPad;
        QChar modifier;
        QString format;
        std::vector<DateToken> tokens;
    };
    thread_local std::vector<Entry> cache;
    const bool ofLocale = style == 17 || style == 18;
    // The format is part of the key for styles 17 and 18, so a locale with another date format
    // gets its own entry and not stale tokens. It stays empty for fixed styles, which then match
    // under every locale.
    const QString format = !ofLocale ? QString() : style == 17 ? loc.shortDateFormat
                                                               : loc.longDateFormat;
    for (const Entry& e : cache) {
        if (e.style == style && e.zeroPad == zeroPad && e.modifier == modifier &&
            e.format == format)
            return e.tokens;
    }
    // Emptying the whole list bounds both its memory and the length of the linear search above.
    if (cache.size() >= 64)
        cache.clear();
    cache.push_back(Entry{style, zeroPad, modifier, format, dateTokens(style, zeroPad, modifier, loc)});
    // The reference points into the vector, so it holds only until the next call on this thread,
    // which may grow or clear the list. Use it at once and do not store it.
    return cache.back().tokens;
}

// v in decimal, padded on the left with `pad` to `digits` characters.
void appendPadded(QString& out, int v, int digits, QChar pad) {
    char buf[16];
    int len = 0;
    const bool negative = v < 0;
    // Negating in unsigned arithmetic keeps the lowest int well defined. Digits are then collected
    // from the last to the first and written out in reverse; a value wider than the requested
    // digits is written in full, not cut.
    unsigned int u = negative ? 0u - static_cast<unsigned int>(v) : static_cast<unsigned int>(v);
    do {
        buf[len++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        buf[len++] = '-';
    for (int k = len; k < digits; ++k)
        out += pad;
    while (len > 0)
        out += QLatin1Char(buf[--len]);
}


// `day` 0 gives the blank form: separators kept, digits and names blank.
QString renderDate(const std::vector<DateToken>& tokens, DayNumber day, bool useLocale,
                   const PictureLocale& loc) {
    // The parts are read only when day is above 0; otherwise each field writes blanks and c is not
    // used. Style 2 then gives "  /  /    ", so an empty date keeps the layout of a filled one.
    const CivilDate c = civilOf(day);
    const bool none = day <= 0;
    QString out;
    out.reserve(24);
    for (const DateToken& t : tokens) {
        switch (t.part) {
        case DatePart::Literal:
            out += t.literal;
            break;
        case DatePart::Day:
            // Two blanks even for a field of one digit, since a day or month can need two.
            if (none)
                out += QLatin1String("  ");
            else
                appendPadded(out, c.day, t.digits, t.pad);
            break;
        case DatePart::Month:
            if (none)
                out += QLatin1String("  ");
            else
                appendPadded(out, c.month, t.digits, t.pad);
            break;
        case DatePart::MonthShort:
        case DatePart::MonthLong: {
            const bool shortForm = t.part == DatePart::MonthShort;
            // The blank form of a name has a fixed size, 3 for short and 9 for long, the length of
            // "September" and "Wednesday".
            out += none ? QString(shortForm ? 3 : 9, u' ')
                        : monthName(loc, useLocale, c.month, shortForm);
            break;
        }
        case DatePart::WeekdayShort:
        case DatePart::WeekdayLong: {
            const bool shortForm = t.part == DatePart::WeekdayShort;
            out += none ? QString(shortForm ? 3 : 9, u' ')
                        : dayName(loc, useLocale, dayOfWeek(day), shortForm);
            break;
        }
        case DatePart::Year:
            if (none)
                out += QString(t.digits, u' ');
            else
                appendPadded(out, t.digits == 2 ? c.year % 100 : c.year, t.digits, u'0');
            // A two-digit year is the remainder by 100 padded with 0, so 2005 prints as "05".
            break;
        }
    }
    return out;
}

// ---- times -------------------------------------------------------------------------------

struct TimeShape {
    bool twelveHour = false;
    QChar hourPad; // null: as few digits as needed
    QChar separator = u':';
    bool seconds = false;
    QString designatorGap; // between the digits and AM/PM
    QString am = QStringLiteral("AM");
    QString pm = QStringLiteral("PM");
};

// Builds the layout of a time once the style is known. Styles 7 and 8 take the hour form,
// separator and AM/PM texts from the system and ignore the modifier; styles 1 to 6 are fixed, so
// 14:30 in style 3 is " 2:30PM" or, zero padded, "02:30PM".
TimeShape timeShape(int style, bool zeroPad, QChar modifier, const PictureLocale& loc) {
    TimeShape s;
    if (style == 7 || style == 8) {
        s.twelveHour = loc.twelveHour;
        s.hourPad = (loc.hourLeadingZero || zeroPad) ? QChar(u'0') : QChar();
        s.separator = loc.timeSeparator.isNull() ? QChar(u':') : loc.timeSeparator;
        s.seconds = style == 8;
        s.designatorGap = QStringLiteral(" ");
        s.am = loc.amText;
        s.pm = loc.pmText;
        return s;
    }
    s.twelveHour = style == 3 || style == 6;
    s.hourPad = zeroPad ? u'0' : u' ';
    // Styles 2 and 5 have no separator, as in "1430" and "143005". A modifier must not bring one
    // back, hence the null test on the next step.
    s.separator = (style == 2 || style == 5) ? QChar() : QChar(u':');
    if (!modifier.isNull() && !s.separator.isNull())
        s.separator = separatorFor(modifier);
    s.seconds = style >= 4 && style <= 6;
    return s;
}

// Clock values run from 1 to kClockPerDay. Zero and negative values print like 1, and larger ones
// wrap by whole days: kClockPerDay + 1 is 1 again. The shift by one around the remainder keeps the
// last value of the day from turning into 0.
QString renderTime(const TimeShape& s, ClockTime t) {
    if (t <= 0)
        t = 1;
    if (t > kClockPerDay)
        t = (t - 1) % kClockPerDay + 1;
    const CivilTime c = civilTimeOf(t);
    int hour = c.hour;
    // Hours 0 and 12 both show as 12, and 13 shows as 1. The AM/PM choice further down uses
    // c.hour, since the reduced hour no longer tells the halves of the day apart: 0:05 gives
    // "12:05AM".
    if (s.twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    out.reserve(12);
    appendPadded(out, hour, s.hourPad.isNull() ? 1 : 2, s.hourPad.isNull() ? u' ' : s.hourPad);
    if (!s.separator.isNull())
        out += s.separator;
    appendPadded(out, c.minute, 2, u'0');
    if (s.seconds) {
        if (!s.separator.isNull())
            out += s.separator;
        appendPadded(out, c.second, 2, u'0');
    }
    if (s.twelveHour)
        out += s.designatorGap + (c.hour < 12 ? s.am : s.pm);
    return out;
}

int twoDigitYear(int yy) {
    // A sliding century: from 80 years back to 19 years ahead of today.
    const DayNumber now = today();
    const int thisYear = now > 0 ? civilOf(now).year : 2000;
    // Starts from the current century and moves by 100 years when the result leaves the window. In
    // 2024, 43 gives 2043, while 44 gives 2044, which is past 2043 and becomes 1944. In 2085, 3
    // gives 2003, which is before 2005 and becomes 2103.
    int year = thisYear - thisYear % 100 + yy;
    if (year > thisYear + 19)
        year -= 100;
    else if (year < thisYear - 80)
        year += 100;
    return year;
}

// A count of zero or less gives an empty text, so a picture without a fixed width can pass its
// width of 0.
QString blanks(int n) {
    return QString(n > 0 ? n : 0, u' ');
}

} // namespace

// ---- parsing the picture -----------------------------------------------------------------

bool Picture::parseNumber(const QString& body) {
    // Reads the body from left to right in a fixed order: currency, sign, fill, width, grouping,
    // decimal places, closing sign, currency, blank flag. Each step moves i only past what it
    // recognises, so a part in the wrong place is left over and reported at the end. "12.2b" gives
    // width 12, 2 places and blank when zero.
    qsizetype i = 0;
    // Gives a null character past the end, so the tests below can look ahead without checking the
    // length.
    auto at = [&](qsizetype k) { return k < body.size() ? body[k] : QChar(); };
    // Accepts "$" or any text between two "~", and succeeds without moving when neither is there.
    // It is called before and after the number, so a picture may have a currency text on both
    // sides.
    auto currency = [&](QString& into) -> bool {
        if (at(i) == u'$') {
            into = QStringLiteral("$");
            ++i;
        } else if (at(i) == u'~') {
            const qsizetype end = body.indexOf(u'~', i + 1);
            if (end < 0) {
                error_ = QStringLiteral("The currency text of the picture is not closed by \"~\".");
                return false;
            }
            into = body.mid(i + 1, end - i - 1);
            i = end + 1;
        }
        return true;
    };
    if (!currency(currencyLeft_))
        return false;
    if (at(i) == u'-') {
        sign_ = Sign::LeadingMinus;
        ++i;
    } else if (at(i) == u'(') {
        sign_ = Sign::Parens;
        ++i;
    }
    bool explicitFill = false;
    // A 0 counts as fill only when another digit follows: "010" is zero fill with width 10, while
    // a lone "0" is read as the width. The fills 0 and _ also switch off the default grouping
    // further down; * leaves it on.
    if ((at(i) == u'0' && at(i + 1).isDigit()) || at(i) == u'_' || at(i) == u'*') {
        fill_ = at(i) == u'_' ? QChar(u' ') : at(i);
        explicitFill = at(i) != u'*';
        ++i;
    }
    if (at(i).isDigit()) {
        const auto size = readDigits(body, i, kMaxNumberSize);
        if (!size) {
            error_ =
                QStringLiteral("The width of a number picture is at most %1.").arg(kMaxNumberSize);
            return false;
        }
        width_ = *size;
    }
    // A point character counts as one only when a digit follows it. That separates "10.2", two
    // places, from "10.", where the dot asks for grouping by dots.
    auto placesAhead = [&](qsizetype k) {
        const QChar c = at(k);
        return (c == u'.' || c == u'\'' || c == u'v' || c == u'V') && at(k + 1).isDigit();
    };
    bool explicitGrouping = false;
    // A minus is grouping only when decimal places follow it; otherwise it is left for the
    // trailing sign, so "10-" has a minus behind the number and "10-.2" groups by "-". "10.'2"
    // groups by dots with a decimal comma and writes 1234.5 as "  1.234,50".
    if (!placesAhead(i) &&
        (at(i) == u'.' || at(i) == u'_' || (at(i) == u'-' && placesAhead(i + 1)))) {
        grouping_ = separatorFor(at(i));
        explicitGrouping = true;
        ++i;
    }
    if (placesAhead(i)) {
        const QChar c = at(i);
        // The letter v leaves the point null: the places are kept but no point is written, and
        // readNumber then takes typed digits as including the decimals.
        decimalPoint_ = c == u'.' ? QChar(u'.') : c == u'\'' ? QChar(u',') : QChar();
        ++i;
        const auto places = readDigits(body, i, kMaxPlaces);
        if (!places) {
            error_ =
                QStringLiteral("A number picture has at most %1 decimal places.").arg(kMaxPlaces);
            return false;
        }
        places_ = *places;
    }
    // Runs after the places are read because only then is it known that no grouping was named. The
    // default is a comma, or nothing after a fill of 0 or _.
    if (!explicitGrouping)
        grouping_ = explicitFill ? QChar() : QChar(u',');
    if (sign_ == Sign::Parens) {
        if (at(i) != u')') {
            error_ = QStringLiteral("A number picture that opens \"(\" must close it with \")\".");
            return false;
        }
        ++i;
    } else if (at(i) == u'-' && sign_ == Sign::Default) {
        sign_ = Sign::TrailingMinus;
        ++i;
    }
    if (!currency(currencyRight_))
        return false;
    if (at(i) == u'b' || at(i) == u'B') {
        blank_ = true;
        ++i;
    }
    if (i != body.size()) {
        error_ = QStringLiteral("Unexpected \"%1\" in the number picture.").arg(body[i]);
        return false;
    }
    // A number with places needs at least one whole digit and a character for the point as well:
    // two places need a width of 4, as in "0.05". A width of 0 means no fixed width and is exempt.
    if (width_ > 0 && width_ < places_ + (places_ > 0 ? 2 : 1)) {
        error_ = QStringLiteral("The number picture is too narrow for its decimal places.");
        return false;
    }
    return true;
}

// Reads one letter for the type, in either case, and leaves the rest to that type's rules. The
// leading "@" is optional and blanks around the picture are ignored. A failure returns a picture
// of kind Invalid that carries the message, so callers can still format and deformat with it.
Picture Picture::parse(const QString& textIn) {
    Picture p;
    p.source_ = textIn;
    QString t = textIn.trimmed();
    if (t.startsWith(u'@'))
        t.remove(0, 1);
    auto fail = [&p](const QString& why) {
        p.kind_ = Kind::Invalid;
        p.error_ = why;
        return p;
    };
    if (t.isEmpty())
        return fail(QStringLiteral("The picture is empty."));
    const QChar letter = t[0].toLower();
    const QString body = t.mid(1);
    qsizetype i = 0;

    if (letter == u's') {
        // readDigits refuses a missing or too large width and the second test refuses 0, so a text
        // picture has a width of at least 1.
        const auto w = readDigits(body, i, kMaxTextWidth);
        if (!w || *w == 0)
            return fail(
                QStringLiteral("A text picture needs a width from 1 to %1.").arg(kMaxTextWidth));
        if (i != body.size())
            return fail(QStringLiteral("Unexpected \"%1\" in the text picture.").arg(body[i]));
        p.kind_ = Kind::Text;
        p.width_ = *w;
        return p;
    }
    if (letter == u'n') {
        if (!p.parseNumber(body))
            return fail(p.error_);
        p.kind_ = Kind::Number;
        return p;
    }
    if (letter == u'd' || letter == u't') {
        const bool date = letter == u'd';
        // A leading 0 means zero padding only when a digit follows: "d06" is style 6 padded, "d10"
        // is style 10, and "d0" reads as style 0 and is refused.
        if (body.size() > 1 && body[0] == u'0' && body[1].isDigit()) {
            p.zeroPad_ = true;
            ++i;
        }
        const auto style = readDigits(body, i, 99);
        const int maxStyle = date ? 18 : 8;
        if (!style || *style < 1 || *style > maxStyle)
            return fail(date ? QStringLiteral("A date picture needs a style from 1 to 18.")
                             : QStringLiteral("A time picture needs a style from 1 to 8."));
        p.style_ = *style;
        // Keeps the modifier as typed; separatorFor turns it into the real separator when a date
        // or time is laid out. In "d6.b" the dot is the modifier and b asks for blanks when the
        // value is 0.
        if (i < body.size() && isSeparatorModifier(body[i]))
            p.separator_ = body[i++];
        if (i < body.size() && (body[i] == u'b' || body[i] == u'B')) {
            p.blank_ = true;
            ++i;
        }
        if (i != body.size())
            return fail(QStringLiteral("Unexpected \"%1\" in the %2 picture.")
                            .arg(body[i])
                            .arg(date ? QStringLiteral("date") : QStringLiteral("time")));
        // Must be set before the measuring below, because width() switches on the kind; the style,
        // padding and separator have to be in place by then too.
        p.kind_ = date ? Kind::Date : Kind::Time;
        // The fixed styles are as wide under every locale: measured once.
        if (p.style_ <= (date ? 16 : 6))
            p.fixedWidth_ = p.width(pictureLocale());
        return p;
    }
    if (letter == u'p') {
        QString inner = body;
        // A final b is a flag only when it stands right after the closing p, so "p###-####pb" has
        // the pattern "###-####" and is blank when zero. The flag is removed first so that the
        // closing p is last again.
        if (inner.size() >= 2 && (inner.endsWith(u'b') || inner.endsWith(u'B')) &&
            (inner[inner.size() - 2] == u'p' || inner[inner.size() - 2] == u'P')) {
            p.blank_ = true;
            inner.chop(1);
        }
        if (inner.isEmpty() || !(inner.endsWith(u'p') || inner.endsWith(u'P')))
            return fail(QStringLiteral("A pattern picture must end with \"p\"."));
        inner.chop(1);
        if (!inner.contains(u'#') && !inner.contains(u'<'))
            return fail(QStringLiteral("A pattern picture needs at least one \"#\" or \"<\"."));
        p.kind_ = Kind::Pattern;
        p.pattern_ = inner;
        return p;
    }
    return fail(QStringLiteral("\"%1\" is not a picture type (s, n, d, t or p).").arg(t[0]));
}

// ---- formatting --------------------------------------------------------------------------

int Picture::width() const {
    return width(pictureLocale());
}

// Number and text pictures carry their width, and a number picture may have 0 for no fixed width.
// Dates and times are measured by rendering samples, and fixed styles reuse the width found by
// parse, so only system styles are measured again for the given locale.
int Picture::width(const PictureLocale& locale) const {
    switch (kind_) {
    case Kind::Invalid:
        return 0;
    case Kind::Text:
    case Kind::Number:
        return width_;
    case Kind::Pattern:
        return static_cast<int>(pattern_.size());
    case Kind::Date: {
        if (fixedWidth_ >= 0)
            return fixedWidth_;
        const auto& tokens = cachedDateTokens(style_, zeroPad_, separator_, locale);
        const bool loc = style_ >= 17;
        qsizetype w = 0;
        // The samples are a date with two digits for both day and month, a Wednesday in September
        // for the longest English names, and 0 for the blank form, which can be wider than a real
        // date.
        for (const DayNumber d : {dayNumberOf(2000, 12, 31), dayNumberOf(2000, 9, 27), 0})
            w = std::max(w, renderDate(tokens, d, loc, locale).size());
        return static_cast<int>(w);
    }
    case Kind::Time: {
        if (fixedWidth_ >= 0)
            return fixedWidth_;
        const TimeShape s = timeShape(style_, zeroPad_, separator_, locale);
        qsizetype w = 0;
        // Covers two-digit hours in both clock forms and both halves of the day, since a system's
        // AM and PM texts may differ in length.
        for (const ClockTime t : {clockOf(23, 59, 59), clockOf(12, 59, 59), clockOf(0, 0)})
            w = std::max(w, renderTime(s, t).size());
        return static_cast<int>(w);
    }
    }
    return 0;
}

QString Picture::format(const Value& value) const {
    return format(value, pictureLocale());
}

QString Picture::format(const Value& value, const PictureLocale& locale) const {
    switch (kind_) {
    case Kind::Invalid:
        // A value is still shown as plain text when its picture could not be parsed.
        return value.toPlainText();
    case Kind::Text: {
        // The result has exactly width_ characters: longer text is cut at the end, shorter text
        // gets blanks behind it.
        QString s = value.toPlainText().left(width_);
        if (s.size() < width_)
            s += blanks(width_ - static_cast<int>(s.size()));
        return s;
    }
    case Kind::Number:
        return formatNumber(value);
    case Kind::Date:
        return formatDate(value, locale);
    case Kind::Time:
        return formatTime(value, locale);
    case Kind::Pattern:
        return formatPattern(value);
    }
    return QString();
}

QString Picture::formatNumber(const Value& value) const {
    const Decimal raw = value.toDecimal();
    // Widening multiplies by ten for each added place and could overflow 64 bits, so it is tried
    // in 128 bits before rescaled does it. A value that does not fit shows as # over the whole
    // width, or as a single # without a fixed width.
    if (raw.scale < places_) {
        // More places than the value has: make sure the wider value still fits.
        __int128 wide = raw.units;
        for (int k = raw.scale; k < places_; ++k)
            wide *= 10;
        if (wide > INT64_MAX || wide < -INT64_MAX)
            return QString(width_ > 0 ? width_ : 1, u'#');
    }
    const Decimal d = raw.rescaled(places_);
    // Tested after rescaling, so a value that becomes zero at the picture's number of places is
    // blank too, for instance 0.001 with two places.
    if (blank_ && d.isZero())
        return blanks(width_);
    const bool negative = d.units < 0;
    // The lowest 64-bit value has no positive counterpart, so 1 is added before negating and again
    // afterwards in unsigned arithmetic.
    const std::uint64_t mag = negative ? static_cast<std::uint64_t>(-(d.units + 1)) + 1
                                       : static_cast<std::uint64_t>(d.units);
    std::uint64_t div = 1;
    for (int k = 0; k < places_; ++k)
        div *= 10;
    QString whole = QString::number(mag / div);
    if (!grouping_.isNull()) {
        // Works from the right so that earlier insertions do not shift later positions. "1234567"
        // gets a separator at 4 and then at 1, giving "1,234,567"; the test k > 0 keeps one from
        // landing in front of "123".
        for (qsizetype k = whole.size() - 3; k > 0; k -= 3)
            whole.insert(k, grouping_);
    }
    QString body = whole;
    if (places_ > 0) {
        if (!decimalPoint_.isNull())
            body += decimalPoint_;
        // The remainder loses its leading zeros as a number, so they are put back: 5 units with
        // two places are 0 and "05".
        body += QString::number(mag % div).rightJustified(places_, u'0');
    }
    QString lead = currencyLeft_;
    QString trail;
    switch (sign_) {
    case Sign::Default:
    case Sign::LeadingMinus:
        if (negative)
            lead += u'-';
        break;
    case Sign::TrailingMinus:
        // A number that is not negative gets a blank where the minus would stand, so digits line
        // up in a column. The form with parentheses does the same on both sides.
        trail = negative ? QStringLiteral("-") : QStringLiteral(" ");
        break;
    case Sign::Parens:
        lead += negative ? u'(' : u' ';
        trail = negative ? QStringLiteral(")") : QStringLiteral(" ");
        break;
    }
    trail += currencyRight_;
    const qsizetype length = lead.size() + body.size() + trail.size();
    if (width_ == 0)
        return lead + body + trail;
    // A number that does not fit is replaced by # and not cut, since cut digits would read as
    // another value. 1234567.5 in "n12.2" is "1,234,567.50" and just fits 12; its negative needs
    // 13 and shows as twelve #.
    if (length > width_)
        return QString(width_, u'#');
    const int room = width_ - static_cast<int>(length);
    // Zeros go between the sign and the digits, other fills in front of everything. With width 6,
    // -5 is "-00005" with zero fill and "    -5" with blank fill.
    if (fill_ == u'0')
        return lead + QString(room, u'0') + body + trail;
    return QString(room, fill_) + lead + body + trail;
}

QString Picture::formatDate(const Value& value, const PictureLocale& locale) const {
    std::int64_t day = value.toInteger();
    // A day outside the supported range is treated as no date. It then shows as separators with
    // blanks, or as blanks over the full width when the picture has the blank flag.
    if (day < 0 || day > lastSupportedDay())
        day = 0;
    if (blank_ && day == 0)
        return blanks(width(locale));
    return renderDate(cachedDateTokens(style_, zeroPad_, separator_, locale), static_cast<DayNumber>(day),
                      style_ >= 17, locale);
}

QString Picture::formatTime(const Value& value, const PictureLocale& locale) const {
    const std::int64_t t = value.toInteger();
    if (blank_ && t == 0)
        return blanks(width(locale));
    // The wrap to one day is done in 64 bits before narrowing to ClockTime, so a huge value is not
    // cut by the cast. A negative value becomes 0, which renderTime shows like clock value 1.
    const ClockTime clamped =
        t < 0 ? 0 : static_cast<ClockTime>(t > kClockPerDay ? (t - 1) % kClockPerDay + 1 : t);
    return renderTime(timeShape(style_, zeroPad_, separator_, locale), clamped);
}

// Places the digits of the number on the # and < positions from the right and copies other
// characters as they are. 50724 in "<#/##/##" is padded to "050724" and gives " 5/07/24". Only the
// magnitude is used, so no sign appears.
QString Picture::formatPattern(const Value& value) const {
    const std::int64_t v = value.toInteger();
    if (blank_ && v == 0)
        return blanks(static_cast<int>(pattern_.size()));
    const std::uint64_t mag =
        v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    QString digits = QString::number(mag);
    qsizetype positions = 0;
    for (const QChar c : pattern_)
        positions += (c == u'#' || c == u'<') ? 1 : 0;
    QString extra;
    if (digits.size() > positions) {
        // Digits beyond the positions are kept and written in front of the first one, so no part
        // of the number is lost: 1234567 in "<#/##/##" gives "123/45/67".
        extra = digits.left(digits.size() - positions);
        digits = digits.right(positions);
    } else {
        digits = digits.rightJustified(positions, u'0');
    }
    QString out;
    bool significant = !extra.isEmpty();
    qsizetype next = 0;
    for (const QChar c : pattern_) {
        if (c != u'#' && c != u'<') {
            out += c;
            continue;
        }
        if (next == 0)
            out += extra;
        const QChar digit = digits[next++];
        // A # always shows its digit and also ends the run of leading zeros, so a later < prints
        // its 0 instead of a blank.
        if (digit != u'0' || c == u'#')
            significant = true;
        out += (c == u'<' && !significant) ? QChar(u' ') : digit;
    }
    return out;
}

// ---- reading typed text ------------------------------------------------------------------

Picture::Reading Picture::deformat(const QString& input) const {
    return deformat(input, pictureLocale());
}

Picture::Reading Picture::deformat(const QString& input, const PictureLocale& locale) const {
    Reading r;
    switch (kind_) {
    case Kind::Invalid:
        r.error = error_;
        return r;
    case Kind::Text:
        r.ok = true;
        // The text is cut to the width but not trimmed, so blanks typed at either end are kept.
        r.value = Value(input.left(width_));
        return r;
    case Kind::Number:
        return readNumber(input);
    case Kind::Date:
        return readDate(input, locale);
    case Kind::Time:
        return readTime(input, locale);
    case Kind::Pattern: {
        // Digits are collected wherever they stand and everything else is skipped, so the
        // separators need not be typed. At most 18 digits are accepted, which always fits 64 bits,
        // and no digits at all read as 0.
        QString digits;
        for (const QChar c : input) {
            if (c.isDigit() && c.unicode() <= u'9')
                digits += c;
        }
        if (digits.size() > 18) {
            r.error = QStringLiteral("The number is too large.");
            return r;
        }
        r.ok = true;
        r.value = Value(digits.isEmpty() ? 0LL : digits.toLongLong());
        return r;
    }
    }
    return r;
}

Picture::Reading Picture::readNumber(const QString& input) const {
    Reading r;
    QString t = input.trimmed();
    // Currency goes first because formatNumber writes it outside the sign: "$-5" must lose the "$"
    // before the minus is at the front. Each currency text is removed only where the picture puts
    // it, a "$" anywhere.
    if (!currencyLeft_.isEmpty() && t.startsWith(currencyLeft_))
        t = t.mid(currencyLeft_.size());
    if (!currencyRight_.isEmpty() && t.endsWith(currencyRight_))
        t.chop(currencyRight_.size());
    t.remove(u'$');
    t = t.trimmed();
    bool negative = false;
    // All sign forms are accepted whatever form the picture uses, so "(5)", "-5" and "5-" read as
    // -5. Only one is taken off; a second one is refused by the character test below.
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    } else if (t.startsWith(u'-')) {
        negative = true;
        t = t.mid(1).trimmed();
    } else if (t.endsWith(u'-')) {
        negative = true;
        t.chop(1);
        t = t.trimmed();
    } else if (t.startsWith(u'+')) {
        t = t.mid(1).trimmed();
    }
    const QChar point = decimalPoint_ == u',' ? QChar(u',') : QChar(u'.');
    // Grouping has to go before a decimal comma is turned into a dot. With dots for grouping,
    // "1.234,50" becomes "1234,50" and then "1234.50"; in the other order both marks would be
    // dots.
    if (!grouping_.isNull() && grouping_ != point)
        t.remove(grouping_);
    if (point == u'.')
        t.remove(u','); // grouping commas typed into a picture without grouping
    t.remove(u' ');
    if (point == u',')
        t.replace(u',', u'.');
    // Holds when the picture has places but writes no point. "12345" with two places is then read
    // as 12345 units and relabelled as 123.45, while text with a typed point, such as "123.4", is
    // read at its face value.
    bool implied = places_ > 0 && decimalPoint_.isNull() && !t.contains(u'.');
    if (t.isEmpty()) {
        r.ok = true;
        r.value = places_ > 0 ? Value(Decimal{0, places_}) : Value(0);
        return r;
    }
    for (const QChar c : t) {
        if (!(c == u'.' || (c >= u'0' && c <= u'9'))) {
            r.error = QStringLiteral("\"%1\" is not a number.").arg(input.trimmed());
            return r;
        }
    }
    auto d = Decimal::parse(t, implied ? 0 : places_);
    if (!d) {
        r.error = QStringLiteral("\"%1\" is not a number.").arg(input.trimmed());
        return r;
    }
    if (implied)
        d = Decimal{d->units, places_};
    if (negative)
        d->units = -d->units;
    r.ok = true;
    // A picture without decimal places yields an integer value, one with places a decimal of that
    // scale.
    if (places_ == 0)
        r.value = Value(d->units);
    else
        r.value = Value(*d);
    return r;
}

Picture::Reading Picture::readDate(const QString& input, const PictureLocale& locale) const {
    Reading r;
    const QString t = input.trimmed();
    if (t.isEmpty()) {
        r.ok = true;
        r.value = Value(0);
        return r;
    }
    const auto tokens = dateTokens(style_, zeroPad_, separator_, locale);
    // Weekdays are left out because they do not decide the date, and a month counts the same
    // whether the picture shows it as digits or as a name.
    std::vector<DatePart> order; // Day, Month, Year in the picture's order
    for (const DateToken& tok : tokens) {
        if (tok.part == DatePart::Day || tok.part == DatePart::Year)
            order.push_back(tok.part);
        else if (tok.part == DatePart::Month || tok.part == DatePart::MonthShort ||
                 tok.part == DatePart::MonthLong)
            order.push_back(DatePart::Month);
    }
    const QString invalid = QStringLiteral("\"%1\" is not a valid date.").arg(t);

    // Split into numbers and words; a word may name a month, a weekday is ignored.
    struct Number {
        int value;
        int digits;
    };
    std::vector<Number> numbers;
    int monthByName = 0;
    bool onlyDigits = true;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i].isDigit() && t[i].unicode() <= u'9') {
            const qsizetype start = i;
            while (i < t.size() && t[i].isDigit() && t[i].unicode() <= u'9')
                ++i;
            // Eight digits are the longest useful run, a whole date with a four-digit year; the
            // limit also keeps toInt within range.
            if (i - start > 8) {
                r.error = invalid;
                return r;
            }
            numbers.push_back({t.mid(start, i - start).toInt(), static_cast<int>(i - start)});
            continue;
        }
        onlyDigits = false;
        if (t[i].isLetter()) {
            const qsizetype start = i;
            while (i < t.size() && t[i].isLetter())
                ++i;
            const QString word = t.mid(start, i - start);
            bool known = false;
            for (int m = 1; m <= 12 && !known; ++m) {
                for (const bool useLocale : {false, true}) {
                    const QString name = monthName(locale, useLocale, m, false);
                    const QString shortName = monthName(locale, useLocale, m, true);
                    // A month is known by its short name or by its first three letters or more, in
                    // English and in the locale's language, ignoring case: "Sept" is 9. Months are
                    // tried before weekdays, so a word that fits both counts as a month.
                    if ((word.size() >= 3 && name.startsWith(word, Qt::CaseInsensitive)) ||
                        word.compare(shortName, Qt::CaseInsensitive) == 0) {
                        monthByName = m;
                        known = true;
                        break;
                    }
                }
            }
            for (int d = 0; d < 7 && !known; ++d) {
                for (const bool useLocale : {false, true}) {
                    if (word.size() >= 2 && (dayName(locale, useLocale, d, false)
                                                 .startsWith(word, Qt::CaseInsensitive) ||
                                             word.compare(dayName(locale, useLocale, d, true),
                                                          Qt::CaseInsensitive) == 0))
                        known = true;
                }
            }
            if (!known) {
                r.error = invalid;
                return r;
            }
            continue;
        }
        ++i;
    }

    int day = 0, month = monthByName, year = 0;
    bool yearGiven = false, yearShort = false;
    const bool hasDay = std::find(order.begin(), order.end(), DatePart::Day) != order.end();
    // onlyDigits guarantees that the text is one run with nothing else in it, so it can be cut by
    // position.
    if (onlyDigits && numbers.size() == 1 && (numbers[0].digits == 6 || numbers[0].digits == 8) &&
        order.size() == 3) {
        // Typed without separators: the fields in the picture's order.
        const QString digits = t;
        qsizetype pos = 0;
        for (const DatePart part : order) {
            // The length typed decides the year's digits, not the picture. With day, month, year
            // order, "050724" is 5, 7 and 24, and "05072024" is 5, 7 and 2024.
            const int n = part == DatePart::Year ? (digits.size() == 8 ? 4 : 2) : 2;
            const int v = digits.mid(pos, n).toInt();
            pos += n;
            if (part == DatePart::Day)
                day = v;
            else if (part == DatePart::Month)
                month = v;
            else {
                year = v;
                yearGiven = true;
                yearShort = n == 2;
            }
        }
    } else {
        // Lists what the typed numbers stand for, in the picture's order. A month given by name
        // needs no number, so "Jul 5 24" in style 5 leaves day and year for 5 and 24.
        std::vector<DatePart> wanted;
        for (const DatePart part : order) {
            if (!(part == DatePart::Month && monthByName))
                wanted.push_back(part);
        }
        // The year may be left out: it is then this year.
        if (numbers.size() + 1 == wanted.size() && !wanted.empty() &&
            wanted.back() == DatePart::Year) {
            wanted.pop_back();
        } else if (numbers.size() + 1 == wanted.size() && !wanted.empty() &&
                   wanted.front() == DatePart::Year) {
            // For pictures that begin with the year, "7/5" in style 10 is then month 7 and day 5.
            // A picture with the year at the end drops it from the back in the same way.
            wanted.erase(wanted.begin());
        }
        if (numbers.size() != wanted.size()) {
            r.error = invalid;
            return r;
        }
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            if (wanted[k] == DatePart::Day)
                day = numbers[k].value;
            else if (wanted[k] == DatePart::Month)
                month = numbers[k].value;
            else {
                year = numbers[k].value;
                yearGiven = true;
                // Decided by the digits typed, so "24" is put into the sliding century while
                // "2024" is kept, whatever the picture shows.
                yearShort = numbers[k].digits <= 2;
            }
        }
    }
    // Pictures of month and year only, such as styles 13 to 16, stand for the first day of the
    // month.
    if (!hasDay)
        day = 1;
    if (!yearGiven) {
        const DayNumber now = today();
        year = now > 0 ? civilOf(now).year : 2000;
    } else if (yearShort) {
        year = twoDigitYear(year);
    }
    // Checks the completed date, so a day that its month lacks, such as 31 April, is refused here
    // along with a missing month, which is still 0.
    if (year < 1801 || year > 9999 || !isValidCivil(year, month, day)) {
        r.error = invalid;
        return r;
    }
    r.ok = true;
    r.value = Value(dayNumberOf(year, month, day));
    return r;
}

Picture::Reading Picture::readTime(const QString& input, const PictureLocale& locale) const {
    Reading r;
    QString t = input.trimmed().toUpper();
    if (t.isEmpty()) {
        r.ok = true;
        r.value = Value(0);
        return r;
    }
    const QString invalid = QStringLiteral("\"%1\" is not a valid time.").arg(input.trimmed());
    int half = 0; // 1 AM, 2 PM
    const QString am = locale.amText.toUpper();
    const QString pm = locale.pmText.toUpper();
    // The locale's own texts are tried before the English ones, and the loop stops at the first
    // match so that one designator at most is removed. Empty texts are skipped because every
    // string ends with an empty one. "2:30p" leaves "2:30" and the second half of the day.
    for (const auto& [text, which] :
         std::initializer_list<std::pair<QString, int>>{{pm, 2},
                                                        {am, 1},
                                                        {QStringLiteral("PM"), 2},
                                                        {QStringLiteral("AM"), 1},
                                                        {QStringLiteral("P"), 2},
                                                        {QStringLiteral("A"), 1}}) {
        if (!text.isEmpty() && t.endsWith(text)) {
            half = which;
            t.chop(text.size());
            t = t.trimmed();
            break;
        }
    }
    std::vector<int> parts;
    std::vector<qsizetype> widths;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i].isDigit() && t[i].unicode() <= u'9') {
            const qsizetype start = i;
            while (i < t.size() && t[i].isDigit() && t[i].unicode() <= u'9')
                ++i;
            // Six digits are the most a time without separators can have, as in "143005".
            if (i - start > 6) {
                r.error = invalid;
                return r;
            }
            parts.push_back(t.mid(start, i - start).toInt());
            widths.push_back(i - start);
            continue;
        }
        const QChar c = t[i];
        // Letters left after the designator make the text invalid; other characters merely
        // separate the numbers.
        if (c.isLetter()) {
            r.error = invalid;
            return r;
        }
        ++i;
    }
    int hour = 0, minute = 0, second = 0;
    if (parts.size() == 1 && widths[0] >= 3) {
        // "1430", "230", "143005"
        const QString digits = QString::number(parts[0]).rightJustified(widths[0], u'0');
        if (widths[0] <= 4) {
            hour = digits.left(digits.size() - 2).toInt();
            minute = digits.right(2).toInt();
        } else {
            // With five or six digits the last four are minutes and seconds, so "93005" is
            // 9:30:05.
            hour = digits.left(digits.size() - 4).toInt();
            minute = digits.mid(digits.size() - 4, 2).toInt();
            second = digits.right(2).toInt();
        }
    } else if (!parts.empty() && parts.size() <= 3) {
        // Parts that were not typed are 0, so "14" alone means 14:00.
        hour = parts[0];
        minute = parts.size() > 1 ? parts[1] : 0;
        second = parts.size() > 2 ? parts[2] : 0;
    } else {
        r.error = invalid;
        return r;
    }
    if (half != 0) {
        if (hour < 1 || hour > 12) {
            r.error = invalid;
            return r;
        }
        // Turns 12 into 0 before adding the half day: 12 AM is hour 0 and 12 PM is hour 12. Hours
        // outside 1 to 12 were refused above, so "14:30 PM" is an error.
        hour %= 12;
        if (half == 2)
            hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) {
        r.error = invalid;
        return r;
    }
    r.ok = true;
    r.value = Value(clockOf(hour, minute, second));
    return r;
}

// ---- shortcuts ---------------------------------------------------------------------------

namespace {

// Parses each picture text once, failed ones included, and empties the hash when it holds more
// than 512. The returned reference points into the hash, so use it before the next call, which may
// insert or clear.
const Picture& cachedPicture(const QString& text) {
    static QHash<QString, Picture> cache;
    auto it = cache.constFind(text);
    if (it != cache.cend())
        return *it;
    if (cache.size() > 512)
        cache.clear();
    return *cache.insert(text, Picture::parse(text));
}

} // namespace

QString formatPicture(const QString& picture, const Value& value) {
    return cachedPicture(picture).format(value);
}

Picture::Reading deformatPicture(const QString& picture, const QString& input) {
    return cachedPicture(picture).deformat(input);
}

// Parses anew without touching the cache, so trying out picture texts does not fill it. The result
// is empty when the picture is valid.
QString pictureError(const QString& picture) {
    return Picture::parse(picture).error();
}

} // namespace dlv
