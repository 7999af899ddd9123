// Display pictures: the text such as "@s35", "@n-14", "@D17B", "@T3" or "@pPage <<<#p" that
// decides how a value is shown and how typed text is read back.
#pragma once

#include "platform/pictures/PictureLocale.h"
#include "platform/pictures/Value.h"

#include <QString>

namespace dlv {

// Grammar (the leading "@" is optional, letters ignore case, a trailing "B" shows zero as blanks):
//  s<width>          text, cut or blank-padded to width characters
//  n[cur][sign][fill][size][grouping][places][sign][cur][B]
//                    numbers: cur "$" or ~text~; sign "-" (leading or trailing) or "(" ... ")";
//                    fill "0" zeros, "_" blanks without grouping, "*" asterisks; size the whole
//                    width; grouping "." "-" "_" (period, hyphen, blank) where the default is ","
//                    for blank and asterisk fill and none for "0" and "_"; places ".d" (point),
//                    "'d" (comma) or "vd" (implied, no point shown). A value too wide for the size
//                    shows size "#" characters. A negative value without a sign indicator still
//                    shows a leading "-".
//  d[0]<style>[sep][B]  dates; style 1 mm/dd/yy, 2 mm/dd/yyyy, 3 mmm dd, yyyy,
//                    4 mmmmmmmmm dd, yyyy, 5 dd/mm/yy, 6 dd/mm/yyyy, 7 dd mmm yy, 8 dd mmm yyyy,
//                    9 yy/mm/dd, 10 yyyy/mm/dd, 11 yymmdd, 12 yyyymmdd, 13 mm/yy, 14 mm/yyyy,
//                    15 yy/mm, 16 yyyy/mm, 17 the system's short date, 18 its long date. The
//                    first number of a fixed style is blank-padded unless "0" follows the letter
//                    ("@d2": " 1/15/2002", "@d02": "01/15/2002"); sep "." "'" "-" "_" replaces
//                    the "/" (or blank) by a period, comma, hyphen or blank. No date (0) shows
//                    the separators with blanks for the digits ("  /  /    "), or all blanks with
//                    B.
//  t[0]<style>[sep][B]  times; 1 hh:mm, 2 hhmm, 3 hh:mmXM, 4 hh:mm:ss, 5 hhmmss, 6 hh:mm:ssXM
//                    (24-hour, except XM: 12-hour followed by "AM" or "PM"), 7 the system's short
//                    time (hours and minutes), 8 its long time (with seconds). Hours are
//                    blank-padded unless "0" follows the letter; sep replaces ":" as for dates.
//                    No time (0) shows midnight, or blanks with B.
//  p<pattern>p[B]    an integer poured into a pattern: "#" a digit, "<" a digit shown as a blank
//                    while only zeros stand to its left, anything else literal ("pPage <<<#p"
//                    shows page 7 as "Page    7"). Digits that do not fit are put in front of
//                    the first digit position, so no digit is ever lost.
class Picture {
public:
    enum class Kind { Invalid, Text, Number, Date, Time, Pattern };

    struct Reading {
        bool ok = false;
        Value value;
        QString error; // why the text could not be read, when not ok
    };

    Picture() = default; // an invalid picture
    // Never fails hard: an unknown or malformed picture gives an invalid one with a reason.
    static Picture parse(const QString& text);

    bool isValid() const { return kind_ != Kind::Invalid; }
    Kind kind() const { return kind_; }
    const QString& source() const { return source_; }
    const QString& error() const { return error_; } // empty when valid
    bool blankWhenZero() const { return blank_; }
    int decimals() const { return places_; }
    // The characters the formatted value takes; 0 where it varies (a number without a size).
    int width() const;
    int width(const PictureLocale& locale) const;

    // Text pictures show a value's plain text; the others convert it to a number (a text
    // holding no number counts as 0). An invalid picture shows the plain text unchanged.
    QString format(const Value& value) const;
    QString format(const Value& value, const PictureLocale& locale) const;

    // Reads what a user typed. Dates and times give day numbers and clock values (Integer),
    // numbers an Integer when the picture has no places and a Decimal otherwise, texts a Text.
    // An empty entry reads as 0 (or an empty text).
    Reading deformat(const QString& input) const;
    Reading deformat(const QString& input, const PictureLocale& locale) const;

private:
    Kind kind_ = Kind::Invalid;
    QString source_;
    QString error_;
    bool blank_ = false;
    int width_ = 0; // text width; number size (0 none)
    int style_ = 0; // date or time style
    int fixedWidth_ = -1; // a fixed date or time style's width, -1 where the locale decides
    bool zeroPad_ = false;
    QChar separator_; // null: the style's own
    // numbers
    QString currencyLeft_, currencyRight_;
    enum class Sign : unsigned char { Default, LeadingMinus, TrailingMinus, Parens };
    Sign sign_ = Sign::Default;
    QChar fill_ = u' ';
    QChar grouping_;     // null: none
    QChar decimalPoint_; // null with places: implied point
    int places_ = 0;
    // patterns
    QString pattern_;

    bool parseNumber(const QString& body);
    QString formatNumber(const Value& value) const;
    QString formatDate(const Value& value, const PictureLocale& locale) const;
    QString formatTime(const Value& value, const PictureLocale& locale) const;
    QString formatPattern(const Value& value) const;
    Reading readNumber(const QString& input) const;
    Reading readDate(const QString& input, const PictureLocale& locale) const;
    Reading readTime(const QString& input, const PictureLocale& locale) const;
};

// Shortcuts that keep parsed pictures in a small cache.
QString formatPicture(const QString& picture, const Value& value);
Picture::Reading deformatPicture(const QString& picture, const QString& input);
// Checks a picture a user typed: empty text when it is valid, else the reason.
QString pictureError(const QString& picture);

} // namespace dlv
