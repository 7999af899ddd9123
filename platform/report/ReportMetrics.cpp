// Reference-resolution text metrics shared by pagination and every output.
#include "platform/report/ReportMetrics.h"

#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <cmath>
#include <memory>

namespace dlv {

namespace {

// Per font: its metrics and the advances of the characters met so far. Kerning is off, so a
// text of simple characters is as wide as the sum of their advances.
struct FontCache {
    // The lookup key: every attribute, underline included, must match.
    DisplayFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    std::vector<double> advances; // by UTF-16 code for the Basic Multilingual Plane; <0 unknown
    // In thousandths of an inch, rounded up so that stacked lines do not overlap.
    int lineHeight = 0;
    int ascent = 0;
};

// Entries are never removed and sit behind unique_ptr, so returned references stay valid while the
// vector grows. The last hit is tried first, as successive calls often use the same font. The
// statics have no lock: call from one thread.
FontCache& cacheOf(const DisplayFont& f) {
    static std::vector<std::unique_ptr<FontCache>> caches;
    static FontCache* last = nullptr;
    if (last && last->font == f)
        return *last;
    for (auto& c : caches)
        if (c->font == f)
            return *(last = c.get());
    auto c = std::make_unique<FontCache>();
    c->font = f;
    c->metrics = std::make_unique<QFontMetricsF>(ReportMetrics::font(f));
    c->lineHeight = int(std::ceil(c->metrics->height()));
    c->ascent = int(std::lround(c->metrics->ascent()));
    caches.push_back(std::move(c));
    return *(last = caches.back().get());
}

// Characters whose width depends on their neighbours (combining marks, scripts that shape)
// are measured by the font engine on the whole text.
bool simple(QChar c) {
    const ushort u = c.unicode();
    if (u < 0x300)
        return true;
    if (c.isSurrogate())
        return false;
    // Anything from 0x590 upwards goes to the font engine, even plain symbols: a text with a euro
    // sign (0x20AC) is measured whole.
    return u < 0x590 && c.category() != QChar::Mark_NonSpacing;
}

double advance(FontCache& fc, QChar c) {
    const ushort u = c.unicode();
    // Starts at 256 entries, so Latin text resizes the table once. Unknown is -1 rather than 0,
    // because a real advance can be 0.
    if (fc.advances.size() <= u)
        fc.advances.resize(std::max<std::size_t>(u + 1, 256), -1.0);
    double& a = fc.advances[u];
    if (a < 0)
        a = fc.metrics->horizontalAdvance(c);
    return a;
}

double textWidth(FontCache& fc, const QString& text) {
    double w = 0;
    for (QChar c : text) {
        // One such character discards the sum so far, as its neighbours may change width too.
        if (!simple(c))
            return fc.metrics->horizontalAdvance(text);
        w += advance(fc, c);
    }
    return w;
}

} // namespace

QFont ReportMetrics::font(const DisplayFont& f) {
    QFont q(mappedFace(f.face));
    // One pixel stands for a thousandth of an inch, so measured widths compare directly with item
    // frames. 10 points give 10 * 1000 / 72 = 138.9, set as 139.
    q.setPixelSize(std::max(1, int(std::lround(f.size * 1000.0 / 72.0))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    // Hinting would round advances to a device's pixel grid. Kerning must stay off, or adding up
    // single advances in textWidth would give wrong widths.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    q.setStyleStrategy(QFont::ForceOutline);
    return q;
}

double ReportMetrics::width(const DisplayFont& f, const QString& text) {
    return textWidth(cacheOf(f), text);
}

int ReportMetrics::lineHeight(const DisplayFont& f) {
    return cacheOf(f).lineHeight;
}

int ReportMetrics::ascent(const DisplayFont& f) {
    return cacheOf(f).ascent;
}

// Cuts the text to the longest beginning that fits, without an ellipsis; the result may be empty.
QString ReportMetrics::fit(const DisplayFont& f, const QString& text, int width) {
    FontCache& fc = cacheOf(f);
    if (textWidth(fc, text) <= width)
        return text;
    // Binary search on the length, never splitting a surrogate pair.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        // Rounded up so the range always shrinks: with lo 3 and hi 4, rounding down would give 3
        // again and never end.
        const int mid = (lo + hi + 1) / 2;
        if (textWidth(fc, text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < text.size() && text.at(lo).isLowSurrogate())
        --lo;
    return text.left(lo);
}

// Takes each paragraph in turn and fills lines up to the last boundary that fits. Leading blanks
// of a paragraph are kept, trailing ones dropped.
QStringList ReportMetrics::breakLines(const DisplayFont& f, const QString& text, int width) {
    QStringList out;
    QString normal = text;
    // Pairs go first; otherwise "\r\n" would count as two breaks and add an empty line.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    FontCache& fc = cacheOf(f);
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
            if (textWidth(fc, rest) <= width) {
                out << rest;
                break;
            }
            // The last word boundary at which the line still fits.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, rest);
            int best = 0;
            for (int pos = finder.toNextBoundary(); pos > 0; pos = finder.toNextBoundary()) {
                QString candidate = rest.left(pos);
                // Blanks at the break do not count towards the width, so a word that just fits is
                // not pushed down by the blank after it.
                while (candidate.endsWith(QLatin1Char(' ')))
                    candidate.chop(1);
                if (textWidth(fc, candidate) > width)
                    break;
                best = pos;
            }
            // Not even the first word fits, so it is cut inside. At least one character, or a
            // whole surrogate pair, is taken even if too wide; otherwise start would never
            // advance.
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
            // Blanks at the break belong to neither line.
            while (start < p.size() && p.at(start) == QLatin1Char(' '))
                ++start;
        }
    }
    // Empty lines at the end would only make the band taller. "a\n\n" gives one line, and a text
    // of nothing but breaks keeps a single empty one.
    while (out.size() > 1 && out.back().isEmpty())
        out.pop_back();
    return out;
}

} // namespace dlv
