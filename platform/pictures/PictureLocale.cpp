// Regional settings for pictures, read once from the system unless a test sets them.
#include "platform/pictures/PictureLocale.h"

#include <memory>

namespace dlv {

namespace {

std::unique_ptr<PictureLocale>& current() {
    static std::unique_ptr<PictureLocale> p;
    return p;
}

// Quoted literals are skipped so that a "y" inside them is not taken for a year.
QString widenYear(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            continue;
        }
        if (!quoted && c == u'y') {
            qsizetype n = 0;
            while (i + n < format.size() && format[i + n] == u'y')
                ++n;
            out += n == 2 ? QStringLiteral("yyyy") : format.mid(i, n);
            i += n - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

PictureLocale PictureLocale::fromQLocale(const QLocale& locale) {
    PictureLocale p;
    p.shortDateFormat = widenYear(locale.dateFormat(QLocale::ShortFormat));
    p.longDateFormat = locale.dateFormat(QLocale::LongFormat);
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    p.twelveHour = time.contains(u'a', Qt::CaseInsensitive);
    p.hourLeadingZero = time.contains(QLatin1String("hh"), Qt::CaseInsensitive);
    const qsizetype h = time.indexOf(u'h', 0, Qt::CaseInsensitive);
    if (h >= 0) {
        qsizetype i = h;
        while (i < time.size() && (time[i] == u'h' || time[i] == u'H'))
            ++i;
        if (i < time.size() && time[i] != u'm' && time[i] != u' ')
            p.timeSeparator = time[i];
    }
    if (!locale.amText().isEmpty())
        p.amText = locale.amText();
    if (!locale.pmText().isEmpty())
        p.pmText = locale.pmText();
    for (int m = 1; m <= 12; ++m) {
        p.monthNames << locale.monthName(m, QLocale::LongFormat);
        p.shortMonthNames << locale.monthName(m, QLocale::ShortFormat);
    }
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d; // Qt counts Monday 1 .. Sunday 7
        p.dayNames << locale.dayName(qtDay, QLocale::LongFormat);
        p.shortDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
    }
    return p;
}

const PictureLocale& pictureLocale() {
    auto& p = current();
    if (!p) {
        // Without regional settings (the C locale of a bare session) the program keeps the
        // defaults of PictureLocale rather than the C locale's "d MMM yyyy" dates.
        const QLocale system = QLocale::system();
        p = std::make_unique<PictureLocale>(
            system.language() == QLocale::C ? PictureLocale{} : PictureLocale::fromQLocale(system));
    }
    return *p;
}

void setPictureLocale(const PictureLocale& locale) {
    current() = std::make_unique<PictureLocale>(locale);
}

void resetPictureLocale() {
    current().reset();
}

} // namespace dlv
