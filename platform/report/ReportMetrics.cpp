// Reference-resolution text metrics shared by pagination and every output.
#include "platform/report/ReportMetrics.h"

#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>
#include <cmath>
#include <memory>

namespace dlv {

namespace {

QString keyOf(const DisplayFont& f) {
    return f.face.toLower() + QLatin1Char('/') + QString::number(f.size) + QLatin1Char('/') +
           QLatin1Char(f.bold ? 'b' : '-') + QLatin1Char(f.italic ? 'i' : '-') +
           QLatin1Char(f.underline ? 'u' : '-');
}

const QFontMetricsF& metricsOf(const DisplayFont& f) {
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = keyOf(f);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(ReportMetrics::font(f)));
    return **it;
}

} // namespace

QFont ReportMetrics::font(const DisplayFont& f) {
    QFont q(mappedFace(f.face));
    q.setPixelSize(std::max(1, int(std::lround(f.size * 1000.0 / 72.0))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    q.setStyleStrategy(QFont::ForceOutline);
    return q;
}

double ReportMetrics::width(const DisplayFont& f, const QString& text) {
    return metricsOf(f).horizontalAdvance(text);
}

int ReportMetrics::lineHeight(const DisplayFont& f) {
    return int(std::ceil(metricsOf(f).height()));
}

int ReportMetrics::ascent(const DisplayFont& f) {
    return int(std::lround(metricsOf(f).ascent()));
}

QString ReportMetrics::fit(const DisplayFont& f, const QString& text, int width) {
    const QFontMetricsF& m = metricsOf(f);
    if (m.horizontalAdvance(text) <= width)
        return text;
    // Binary search on the length, never splitting a surrogate pair.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (m.horizontalAdvance(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < text.size() && text.at(lo).isLowSurrogate())
        --lo;
    return text.left(lo);
}

QStringList ReportMetrics::breakLines(const DisplayFont& f, const QString& text, int width) {
    QStringList out;
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    const QFontMetricsF& m = metricsOf(f);
    for (const QString& para : paragraphs) {
        QString p = para;
        while (p.endsWith(QLatin1Char(' ')))
            p.chop(1);
        if (p.isEmpty()) {
            out << QString();
            continue;
        }
        int start = 0;
        while (start < p.size()) {
            QString rest = p.mid(start);
            if (m.horizontalAdvance(rest) <= width) {
                out << rest;
                break;
            }
            // The last word boundary at which the line still fits.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, rest);
            int best = 0;
            for (int pos = finder.toNextBoundary(); pos > 0; pos = finder.toNextBoundary()) {
                QString candidate = rest.left(pos);
                while (candidate.endsWith(QLatin1Char(' ')))
                    candidate.chop(1);
                if (m.horizontalAdvance(candidate) > width)
                    break;
                best = pos;
            }
            if (best == 0) {
                best = int(fit(f, rest, width).size());
                if (best == 0)
                    best = rest.at(0).isHighSurrogate() && rest.size() > 1 ? 2 : 1;
            }
            QString line = rest.left(best);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out << line;
            start += best;
            while (start < p.size() && p.at(start) == QLatin1Char(' '))
                ++start;
        }
    }
    while (out.size() > 1 && out.back().isEmpty())
        out.pop_back();
    return out;
}

} // namespace dlv
