// Reading and writing the list format notation; stored layouts are outside input and are
// checked against the design before anything of them is used.
#include "platform/classlib/ListFormat.h"

#include <algorithm>

namespace dlv {

namespace {

// Parses the column notation of a list into ListColumnFormat values, writes them back as text, and
// lays a user's stored order and widths over a design. parse runs one Reader along the text and
// calls readColumn until the end; a single bad column rejects the whole text. applyStored compares
// the parsed columns with the design and hands only an order and widths to layout, so alignment,
// flags, indents and trailer come from the design. A stored value that fails a check gives back
// the design unchanged.
class Reader {
public:
    explicit Reader(const QString& s) : s_(s) {}
    bool atEnd() const { return i_ >= s_.size(); }
    QChar peek() const { return atEnd() ? QChar() : s_.at(i_); }
    QChar get() { return atEnd() ? QChar() : s_.at(i_++); }
    bool eat(QChar c) {
        if (peek() != c)
            return false;
        ++i_;
        return true;
    }
    // Leaves the position where it was when there is no number. Five digits are the limit, which
    // keeps toInt within range: 99999 is read, 123456 is refused. isDigit also accepts digits of
    // other scripts, hence the test against 128.
    std::optional<int> number(bool allowSign) {
        qsizetype start = i_;
        if (allowSign && peek() == QLatin1Char('-'))
            ++i_;
        qsizetype digits = 0;
        while (!atEnd() && s_.at(i_).isDigit() && s_.at(i_).unicode() < 128) {
            ++i_;
            ++digits;
        }
        if (digits == 0 || digits > 5) {
            i_ = start;
            return std::nullopt;
        }
        return s_.mid(start, i_ - start).toInt();
    }
    // Text up to (not including) `stop`; nothing when `stop` never comes.
    std::optional<QString> until(QChar stop) {
        const qsizetype at = s_.indexOf(stop, i_);
        if (at < 0)
            return std::nullopt;
        QString t = s_.mid(i_, at - i_);
        // The stop is consumed too. When it follows at once the text is empty, which is how "~~"
        // gives a column with a blank header.
        i_ = at + 1;
        return t;
    }
    bool digitNext() const { return !atEnd() && s_.at(i_).isDigit() && s_.at(i_).unicode() < 128; }

private:
    // Held by reference: the string must outlive the reader.
    const QString& s_;
    qsizetype i_ = 0;
};

bool isAlign(QChar c) {
    return c == QLatin1Char('L') || c == QLatin1Char('R') || c == QLatin1Char('C') ||
           c == QLatin1Char('D');
}

// Digits are kept out because, after the picture, a digit starts the next column's width.
bool isFlagChar(QChar c) {
    if (c.unicode() >= 128 || c.isDigit())
        return false;
    if (c.isLetter())
        return true;
    return QStringLiteral("|*?_/^-").contains(c);
}

// A letter flag may carry a parenthesised argument, "Z(1)" or "E(,,080FFFFH,0FF0000H)".
bool readFlagArgument(Reader& r, QString& out) {
    if (r.peek() != QLatin1Char('('))
        return true;
    r.get();
    const auto arg = r.until(QLatin1Char(')'));
    // A closing parenthesis found past a "~" or "@" belongs to a later part of the text, so this
    // argument was never closed.
    if (!arg || arg->contains(QLatin1Char('@')) || arg->contains(QLatin1Char('~')))
        return false;
    out += QLatin1Char('(') + *arg + QLatin1Char(')');
    return true;
}

// Takes one column from the reader, its parts in fixed order up to the picture.
// "56L(2)|M~Name~C(0)@s30@#2#?" gives width 56, align L, indent 2, flags "|M", header "Name" with
// align C and indent 0, picture "s30", design column 2 and trailer "?".
std::optional<ListColumnFormat> readColumn(Reader& r) {
    ListColumnFormat c;
    const auto w = r.number(false);
    if (!w)
        return std::nullopt;
    c.width = *w;
    const QChar a = r.get();
    if (!isAlign(a))
        return std::nullopt;
    c.align = a;
    if (r.eat(QLatin1Char('('))) {
        const auto ind = r.number(true);
        if (!ind || !r.eat(QLatin1Char(')')))
            return std::nullopt;
        c.indent = *ind;
    }
    while (!r.atEnd() && r.peek() != QLatin1Char('~') && r.peek() != QLatin1Char('@')) {
        const QChar f = r.get();
        if (!isFlagChar(f))
            return std::nullopt;
        c.flags += f;
        if (f.isLetter() && !readFlagArgument(r, c.flags))
            return std::nullopt;
    }
    if (r.eat(QLatin1Char('~'))) {
        const auto h = r.until(QLatin1Char('~'));
        if (!h || h->contains(QLatin1Char('@')))
            return std::nullopt;
        c.hasHeader = true;
        c.header = *h;
        // A header alignment may stand without its indent ("~Date~C@D17B@").
        if (isAlign(r.peek())) {
            c.headerAlign = r.get();
            if (r.eat(QLatin1Char('('))) {
                const auto hi = r.number(true);
                if (!hi || !r.eat(QLatin1Char(')')))
                    return std::nullopt;
                c.headerIndent = *hi;
            }
        }
    }
    if (!r.eat(QLatin1Char('@')))
        return std::nullopt;
    const auto pic = r.until(QLatin1Char('@'));
    if (!pic || pic->isEmpty() || pic->contains(QLatin1Char('~')))
        return std::nullopt;
    c.picture = *pic;
    // No separator ends a column; the next digit does. The digits of "#2#" are consumed as a
    // number inside the loop, so they do not end it.
    while (!r.atEnd() && !r.digitNext()) {
        const QChar t = r.get();
        if (t == QLatin1Char('#')) {
            const auto n = r.number(false);
            if (!n || *n < 1 || !r.eat(QLatin1Char('#')) || c.designColumn != 0)
                return std::nullopt;
            c.designColumn = *n;
            continue;
        }
        if (!isFlagChar(t))
            return std::nullopt;
        c.trailer += t;
        if (t.isLetter() && !readFlagArgument(r, c.trailer))
            return std::nullopt;
    }
    return c;
}

QString columnText(const ListColumnFormat& c) {
    QString s = QString::number(c.width) + c.align;
    // -1 stands for no indent, so a "(-1)" in the text reads the same as none and is not written
    // back.
    if (c.indent >= 0 || c.indent < -1)
        s += QLatin1Char('(') + QString::number(c.indent) + QLatin1Char(')');
    s += c.flags;
    if (c.hasHeader) {
        s += QLatin1Char('~') + c.header + QLatin1Char('~');
        if (!c.headerAlign.isNull()) {
            s += c.headerAlign;
            if (c.headerIndent != -1)
                s += QLatin1Char('(') + QString::number(c.headerIndent) + QLatin1Char(')');
        }
    }
    s += QLatin1Char('@') + c.picture + QLatin1Char('@');
    // The number goes before the trailer, though readColumn takes them in either order: "?#2#"
    // comes back as "#2#?".
    if (c.designColumn > 0)
        s += QLatin1Char('#') + QString::number(c.designColumn) + QLatin1Char('#');
    s += c.trailer;
    return s;
}

} // namespace

std::optional<ListFormat> ListFormat::parse(const QString& text) {
    Reader r(text);
    std::vector<ListColumnFormat> cols;
    while (!r.atEnd()) {
        auto c = readColumn(r);
        if (!c)
            return std::nullopt;
        cols.push_back(*c);
    }
    if (cols.empty())
        return std::nullopt;
    return ListFormat(std::move(cols));
}

QString ListFormat::text() const {
    QString s;
    for (const auto& c : columns_)
        s += columnText(c);
    return s;
}

std::vector<int> ListFormat::designOrder() const {
    std::vector<int> order;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        order.push_back(columns_[i].designColumn > 0 ? columns_[i].designColumn - 1 : int(i));
    return order;
}

ListFormat ListFormat::layout(const ListFormat& design, const std::vector<int>& order,
                              const std::vector<int>& widths) {
    const std::size_t n = design.columns_.size();
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // order must be a permutation of 0 to n - 1, which its sorted copy shows. The sizes are tested
    // first so that the loop does not read past the end of either vector.
    bool valid = order.size() == n && widths.size() == n;
    for (std::size_t i = 0; valid && i < n; ++i)
        valid = sorted[i] == int(i) && widths[i] >= 0;
    if (!valid)
        return design;
    bool inOrder = true;
    for (std::size_t i = 0; i < n; ++i)
        inOrder = inOrder && order[i] == int(i);
    std::vector<ListColumnFormat> cols;
    // With order {2, 0, 1} and widths {50, 40, 30}, the first column is design column 2 at width
    // 50, numbered 3. In design order the numbers are 0 and text() writes none.
    for (std::size_t i = 0; i < n; ++i) {
        ListColumnFormat c = design.columns_[order[i]];
        c.width = widths[i];
        c.designColumn = inOrder ? 0 : order[i] + 1;
        cols.push_back(c);
    }
    return ListFormat(std::move(cols));
}

ListFormat ListFormat::applyStored(const ListFormat& design, const QString& stored) {
    if (stored.trimmed().isEmpty())
        return design;
    const auto parsed = parse(stored.trimmed());
    if (!parsed)
        return design;
    const auto& sc = parsed->columns_;
    const std::size_t n = design.columns_.size();
    if (sc.size() != n)
        return design;
    // The first column decides whether the layout is numbered, and a mix is refused. The upper
    // bound is tested before a number is used to index the design.
    const bool numbered = sc.front().designColumn > 0;
    std::vector<int> order;
    std::vector<int> widths;
    for (std::size_t i = 0; i < n; ++i) {
        if ((sc[i].designColumn > 0) != numbered || sc[i].designColumn > int(n))
            return design;
        const int d = numbered ? sc[i].designColumn - 1 : int(i);
        const ListColumnFormat& dc = design.columns_[d];
        // Another list's layout, or one from an older design, would put data under the wrong
        // headers: only the order and widths of the very same columns are taken.
        if (sc[i].header != dc.header || sc[i].hasHeader != dc.hasHeader ||
            sc[i].picture != dc.picture)
            return design;
        order.push_back(d);
        widths.push_back(sc[i].width);
    }
    // n numbers from 1 to n without a repeat name each design column exactly once.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return design;
    return layout(design, order, widths);
}

} // namespace dlv
