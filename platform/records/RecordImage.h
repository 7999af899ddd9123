// Generic access to the fields of a record image through its layout, for expressions, CSV,
// upgraders and the key encoder: every field read and written as text, integer or decimal.
#pragma once

#include "platform/base/Dates.h"
#include "platform/base/Decimal.h"
#include "platform/records/Layout.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace dlv {

class RecordImage {
public:
    // Text fields are blank-padded UTF-8; all else zero (no date, no time, 0).
    static void clear(const LayoutDef& layout, char* image);
    static void clearField(const LayoutDef& layout, char* image, int field);

    // Text: the text without trailing blanks. Numbers: their decimal text ("12", "-0.50");
    // Date: the DayNumber as a number, Time: the ClockTime as a number (formatting is the
    // pictures' business).
    static QString text(const LayoutDef& layout, const char* image, int field);
    // Text fields never cut inside a character; returns false when the value had to be cut
    // (text) or could not be read or does not fit (numbers: nothing written then).
    static bool setText(const LayoutDef& layout, char* image, int field, const QString& value);

    // Integers as they are; Date as DayNumber, Time as ClockTime; Decimal rounded to a whole
    // number toward zero; Text parsed as a number (0 when it is none).
    static std::int64_t integer(const LayoutDef& layout, const char* image, int field);
    // Returns false (nothing written) when the value does not fit the field.
    static bool setInteger(const LayoutDef& layout, char* image, int field, std::int64_t value);

    static DayNumber date(const LayoutDef& layout, const char* image, int field);
    static bool setDate(const LayoutDef& layout, char* image, int field, DayNumber value);
    static ClockTime time(const LayoutDef& layout, const char* image, int field);
    static bool setTime(const LayoutDef& layout, char* image, int field, ClockTime value);

    // Exact; integer fields give scale 0, Decimal fields their own scale.
    static Decimal decimal(const LayoutDef& layout, const char* image, int field);
    static bool setDecimal(const LayoutDef& layout, char* image, int field, const Decimal& value);

    // QString for Text, qlonglong for integers, dates and times, Decimal's text for decimals.
    static QVariant value(const LayoutDef& layout, const char* image, int field);
    // Accepts strings, integers and doubles (converted exactly where possible).
    static bool setValue(const LayoutDef& layout, char* image, int field, const QVariant& value);

    // Blank text or a zero number/date/time.
    static bool isBlankOrZero(const LayoutDef& layout, const char* image, int field);
    // Signed compare of two images on one field in key order (text ignoring case and trailing
    // blanks): -1, 0, 1.
    static int compareField(const LayoutDef& layout, const char* a, const char* b, int field);
};

} // namespace dlv
