// Plain-text rendering of display pages on a character grid.
#include "platform/report/ReportTextPrinter.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <map>

namespace dlv {

namespace {

// One page on the grid. A text's row comes from its top; texts whose tops differ by at least
// half a line never share a row, whatever the rounding of their positions.
QStringList pageLines(const DisplayPage& page) {
    std::vector<const DisplayItem*> texts;
    for (const DisplayItem& d : page.items)
        if (d.kind == DisplayKind::Text && !d.text.isEmpty())
            texts.push_back(&d);
    std::stable_sort(texts.begin(), texts.end(), [](const DisplayItem* a, const DisplayItem* b) {
        return a->rect.top() < b->rect.top();
    });
    struct Placed {
        int col;
        const QString* text;
    };
    std::map<int, std::vector<Placed>> rows;
    int lastTop = -100000;
    int lastRow = -1;
    for (const DisplayItem* d : texts) {
        const int top = d->rect.top();
        int row;
        if (lastRow >= 0 && top - lastTop < 84) {
            row = lastRow;
        } else {
            // A quarter of a line up: a text whose top lies a little below a line's start
            // still prints on that line.
            row = (top * 6 + 250) / 1000;
            if (row <= lastRow)
                row = lastRow + 1;
            lastTop = top;
        }
        lastRow = row;
        int col = (d->rect.left() + 50) / 100;
        if (d->align & ItemRight)
            col = std::max(0, (d->rect.left() + d->rect.width() + 50) / 100 - int(d->text.size()));
        rows[row].push_back({col, &d->text});
    }
    QStringList out;
    if (rows.empty())
        return out;
    const int last = rows.rbegin()->first;
    for (int r = 0; r <= last; ++r) {
        QString line;
        auto it = rows.find(r);
        if (it != rows.end()) {
            std::stable_sort(it->second.begin(), it->second.end(),
                             [](const Placed& a, const Placed& b) { return a.col < b.col; });
            for (const Placed& p : it->second) {
                // A proportional text is wider on the grid than on the sheet: a text that would
                // write over the one before it moves right, one blank after it.
                int used = int(line.size());
                while (used > 0 && line.at(used - 1) == QLatin1Char(' '))
                    --used;
                const int col = p.col < used ? used + 1 : p.col;
                line = line.leftJustified(col, QLatin1Char(' '), true) + *p.text;
            }
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out << line;
    }
    return out;
}

} // namespace

QByteArray ReportTextPrinter::text(const DisplayList& list, const std::vector<int>& pages) {
    std::vector<int> which = pages;
    if (which.empty())
        for (int i = 0; i < list.pageCount(); ++i)
            which.push_back(i);
    QByteArray out;
    bool first = true;
    for (int p : which) {
        if (p < 0 || p >= list.pageCount())
            continue;
        if (!first)
            out += '\f';
        first = false;
        for (const QString& l : pageLines(list.pages[p])) {
            out += l.toUtf8();
            out += "\r\n";
        }
    }
    return out;
}

bool ReportTextPrinter::write(const DisplayList& list, const QString& path,
                              const std::vector<int>& pages, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(text(list, pages));
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace dlv
