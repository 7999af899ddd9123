// One field of a CSV export line, made from a value and its column's display picture.
#pragma once

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/pictures/Value.h"

#include <QString>

namespace dlv {

enum class CsvColumnClass { Text, Number, Formatted };

// Decided by the first two characters of the clipped picture, ignoring case: "@S" text, "@N"
// number, anything else (a picture without "@" included) formatted.
CsvColumnClass csvColumnClass(const QString& picture);

// The field as it goes into the line, without the separator:
//  text:      '"' + the plain text cut to 4000 characters, quotes doubled, cut to 4000 again
//             (never through a doubled quote), LF to "|", CR removed, trailing blanks cut + '"'
//  number:    the plain text without leading and trailing blanks, cut to 49 characters
//  formatted: '"' + the value formatted by the picture (cut to 30 characters) + '"'
// With `header` set the value is a column name: a name holding "[" has each "," and "[" turned
// into "_" and each "]" into a blank; quotes are not doubled.
QString csvField(const Value& value, const QString& picture, bool header = false);
// The text between the quotes of a text field (record or header mode).
QString csvEscapedText(const QString& plain, bool header);
QString csvField(const Value& value, const QString& picture, bool header,
                 const PictureLocale& locale);

// A column's picture prepared once for a whole export: its class and, for a formatted column,
// the parsed picture. field() is csvField for this picture.
class CsvColumn {
public:
    CsvColumn() = default;
    explicit CsvColumn(const QString& picture);

    const QString& picture() const { return picture_; }
    CsvColumnClass columnClass() const { return class_; }
    QString field(const Value& value, bool header, const PictureLocale& locale) const;
    // The parts of field(): a number column's text, a formatted column's text between its quotes.
    QString numberText(const Value& value) const;
    QString formatted(const Value& value, const PictureLocale& locale) const;

private:
    QString picture_;
    CsvColumnClass class_ = CsvColumnClass::Formatted;
    Picture parsed_;
};

} // namespace dlv
