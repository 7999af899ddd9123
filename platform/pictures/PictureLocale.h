// The regional settings that the system-dependent pictures (short and long date, short and long
// time) follow. The programs take them from the system; tests pin them.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace dlv {

struct PictureLocale {
    // Date formats in QLocale notation (d dd ddd dddd M MM MMM MMMM yy yyyy, 'quoted' text).
    QString shortDateFormat = QStringLiteral("M/d/yyyy");
    QString longDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    bool twelveHour = true;       // short and long time show AM or PM after a blank
    bool hourLeadingZero = false; // "09:05" rather than "9:05"
    QChar timeSeparator = u':';
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");
    QStringList monthNames;      // 12 entries; empty means English
    QStringList shortMonthNames; // 12 entries
    QStringList dayNames;        // 7 entries, Sunday first
    QStringList shortDayNames;

    // The system's settings read through QLocale. A short date with a two-digit year is widened
    // to four digits: two-digit years are ambiguous over the range of dates the program holds.
    static PictureLocale fromQLocale(const QLocale& locale);
};

// The settings in force: the system's until set (the defaults above under the C locale).
const PictureLocale& pictureLocale();
void setPictureLocale(const PictureLocale& locale);
void resetPictureLocale(); // back to the system's

} // namespace dlv
