// Reading the tip markup into pieces, and reading, writing and re-linking the settings text.
#include "helptips/TipMarkup.h"

#include "platform/base/Text.h"

#include <algorithm>

namespace {

constexpr int NameChars = 20;
constexpr int PropChars = 20;
constexpr int ValueChars = 60;
// Shared by RecordSettingTexts, which cuts to it, and RelinkTipSettings, which passes over longer
// texts. The two must use the same limit.
constexpr int SettingTextChars = 80;
constexpr int LinkTextChars = 80;
// Counts the tag letter too, so <B123> is the longest button name.
constexpr int ButtonNameChars = 4;
constexpr int SettingsChars = 10000;

bool blank(const QString& s) {
    return dlv::rtrimmed(s).isEmpty();
}

// Looks only at positions 0, 4, 8 and so on: "<HR><HR>" is a rule, while "ab<HR>" goes to the
// LineReader. A match turns the whole line into one rule.
bool isRule(const QString& line) {
    for (qsizetype i = 0; i + 4 <= line.size(); i += 4)
        if (line.mid(i, 4).compare(QLatin1String("<HR>"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Reads one line of markup; the counters run over the whole tip.
class LineReader {
public:
    // The counters belong to ParseTipText and are shared by the readers of all lines, which keeps
    // names such as HTTP1 and HTTP2 unique within the tip.
    LineReader(TipPieces& out, int line, int counters[4]) : out_(out), line_(line), n_(counters) {}

    // Each incomplete tag is reported; reading goes on after what the tag examined.
    void read(const QString& raw, const std::function<void(int)>& incomplete) {
        // Trailing blanks are dropped, leading ones stay and become part of the text.
        const QString s = dlv::rtrimmed(raw);
        const qsizetype end = s.size();
        qsizetype i = 0;
        while (i < end) {
            const QChar c = s.at(i);
            // A doubled "<" stands for the character itself and must be tested before the tags, or
            // its first half would be taken as the start of one.
            if (c == u'<' && i + 1 < end && s.at(i + 1) == u'<') {
                pending_ += u'<';
                i += 2;
                continue;
            }
            if (c == u'<') {
                // Text before the tag becomes its own piece first, so that pieces are numbered in
                // reading order.
                if (!pending_.isEmpty())
                    flushText();
                if (i + 1 >= end) {
                    ++i; // a "<" at the end of the line: dropped
                    continue;
                }
                const QChar t = s.at(i + 1).toUpper();
                // One character and a colon, as in <C:\Help.txt>, is read as a link. B and T are
                // tested earlier, so <B:> is still a button.
                const bool drive = i + 2 < end && s.at(i + 2) == u':';
                if (t == u'B' || t == u'T') {
                    i = readShortTag(
                        s, i, t == u'B' ? QStringLiteral("BUTTON") : QStringLiteral("BULLET"),
                        incomplete);
                } else if (t == u'H' || t == u'W' || t == u'F' || t == u'#' || drive) {
                    i = readLink(s, i + 1, QStringLiteral("HTTP"), incomplete);
                } else if (t == u'L') {
                    // Skips "<LNK" and one separator: in <LNK:Orders> the text starts at offset 5
                    // and is "Orders".
                    i = readLink(s, i + 5, QStringLiteral("LNK"), incomplete);
                } else {
                    pending_ += s.at(i + 1); // not a tag: the "<" is dropped
                    i += 2;
                }
                continue;
            }
            if (c == u'|') {
                flushText();
                ++i;
                continue;
            }
            pending_ += c;
            ++i;
        }
        // A remainder of blanks makes no piece, whereas a "|" makes one even with nothing before
        // it.
        if (!blank(pending_))
            flushText();
        pending_.clear();
    }

private:
    void add(const QString& name, const QString& type, const QString& text) {
        TipPiece p;
        p.name = name.left(NameChars);
        p.type = type;
        p.text = text;
        p.line = line_;
        // Numbers run from 1 without gaps, as createPiece hands out control numbers in the same
        // way.
        p.controlNumber = int(out_.size()) + 1;
        out_.push_back(std::move(p));
    }

    void flushText() {
        // The number is padded to three places with blanks, giving "S  9" and "S 10", so sorting
        // by name keeps the text pieces in order up to 999. The inner blanks are part of the name
        // and must survive saving and parsing.
        add(QStringLiteral("S%1").arg(n_[0]++, 3), QStringLiteral("String"), pending_);
        pending_.clear();
    }

    // A button or bullet: the tag letter and up to three more characters, then ">".
    qsizetype readShortTag(const QString& s, qsizetype lt, const QString& type,
                           const std::function<void(int)>& incomplete) {
        // The name includes the tag letter: <B1> gives "B1" and <B> gives "B".
        const qsizetype first = lt + 1;
        for (qsizetype k = 1; k <= ButtonNameChars; ++k) {
            const qsizetype at = first + k;
            if (at >= s.size())
                break;
            if (s.at(at) == u'>') {
                add(s.mid(first, k), type, QString());
                return at + 1;
            }
        }
        incomplete(line_);
        // Goes on after the five characters examined, or at the end of a shorter line, so a broken
        // tag cannot be read again from the same place.
        return std::min<qsizetype>(first + ButtonNameChars + 1, s.size());
    }

    // A web link or tip link: its text from `from` up to ">", at most 80 characters.
    qsizetype readLink(const QString& s, qsizetype from, const QString& type,
                       const std::function<void(int)>& incomplete) {
        // k is the length of the text, so up to 80 characters are accepted. An empty link such as
        // <LNK:> passes with an empty text.
        for (qsizetype k = 0; k <= LinkTextChars; ++k) {
            const qsizetype at = from + k;
            if (at >= s.size())
                break;
            if (s.at(at) == u'>') {
                const QString text = s.mid(from, k);
                if (type == QLatin1String("HTTP"))
                    add(QStringLiteral("HTTP%1").arg(n_[1]++), type, text);
                else
                    add(QStringLiteral("LNK%1").arg(n_[2]++), type, text);
                // A link yields two pieces with the same text. The region must come directly after
                // its link, because createPiece places it by the link's position and width.
                add(QStringLiteral("Region%1").arg(n_[3]++), QStringLiteral("REGION"), text);
                return at + 1;
            }
        }
        incomplete(line_);
        return std::min<qsizetype>(from + LinkTextChars + 1, s.size());
    }

    TipPieces& out_;
    int line_;
    int* n_;
    QString pending_;
};

QString upperClip(const QString& s) {
    return dlv::rtrimmed(s).toUpper();
}

// Compares without trailing blanks but with case, so "TOOLTIP" and "Tooltip" are different
// settings.
bool sameKey(const TipSetting& a, const QString& name, const QString& prop) {
    return dlv::rtrimmed(a.controlName) == dlv::rtrimmed(name) &&
           dlv::rtrimmed(a.prop) == dlv::rtrimmed(prop);
}

// Orders by piece and then by setting, which keeps one piece's settings together for
// SaveTipSettings to write under a single heading.
bool keyLess(const TipSetting& a, const TipSetting& b) {
    const QString an = dlv::rtrimmed(a.controlName), bn = dlv::rtrimmed(b.controlName);
    if (an != bn)
        return an < bn;
    return dlv::rtrimmed(a.prop) < dlv::rtrimmed(b.prop);
}

// Blank or unreadable numbers count as 0, so a damaged font setting still gives a usable result.
int numberOr0(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// Turns the display lines into one list of pieces with line numbers from 1. Rules and blank lines
// give unnamed pieces that use up no counter but do take a control number.
TipPieces ParseTipText(const QStringList& lines, const std::function<void(int)>& incomplete) {
    TipPieces out;
    int counters[4] = {1, 1, 1, 1}; // text pieces, web links, tip links, regions
    // Calling an empty std::function throws, so a caller that gave none gets one that does
    // nothing.
    const auto report = incomplete ? incomplete : [](int) {};
    for (int i = 0; i < lines.size(); ++i) {
        const int line = i + 1;
        const QString& s = lines.at(i);
        if (isRule(s)) {
            out.push_back(
                {QString(), QStringLiteral("Line"), QString(), int(out.size()) + 1, line});
            continue;
        }
        if (blank(s)) {
            // The empty piece gives a blank line its place: without it the layout would see no
            // change of line and close the gap.
            out.push_back(
                {QString(), QStringLiteral("String"), QString(), int(out.size()) + 1, line});
            continue;
        }
        LineReader(out, line, counters).read(s, report);
    }
    sortPiecesByNumber(out);
    return out;
}

void StoreTipSetting(TipSettings& settings, const TipSetting& entry) {
    for (TipSetting& s : settings)
        if (sameKey(s, entry.controlName, entry.prop)) {
            s = entry;
            return;
        }
    // Inserting at the sorted place keeps the list in keyLess order, which this search itself
    // depends on.
    const auto at = std::upper_bound(settings.begin(), settings.end(), entry, keyLess);
    settings.insert(at, entry);
}

// Reads text of the form [piece]setting;value, each value closed by SettingEnd, one character at a
// time. Characters beyond the length limits are dropped, an entry with a blank value is not
// stored, and for a repeated key the last one wins.
TipSettings ParseTipSettings(const QString& text) {
    TipSettings out;
    enum Part { None, Name, Prop, Value } part = None;
    QString name, prop, value;
    auto store = [&] {
        if (!blank(value))
            StoreTipSetting(
                out, {dlv::rtrimmed(name), dlv::rtrimmed(prop), dlv::rtrimmed(value), QString()});
    };
    const QString s = dlv::rtrimmed(text);
    for (const QChar c : s) {
        if (c == u'[') {
            store();
            name.clear();
            prop.clear();
            value.clear();
            part = Name;
        } else if (part == None) {
            continue; // nothing is formed before the first "["
        } else if (c == u']' || c == SettingEnd) {
            const QString p = upperClip(prop);
            // Entries under these two names are read but not kept, so they vanish from the text at
            // the next save.
            if (p != QLatin1String("LINKPROC") && p != QLatin1String("LINKCTL"))
                store();
            // The name is kept, so the settings that follow belong to the same piece until the
            // next "[".
            prop.clear();
            value.clear();
            part = Prop;
        } else if (c == u';') {
            part = Value;
        } else {
            switch (part) {
            case Name:
                if (name.size() < NameChars)
                    name += c;
                break;
            case Prop:
                if (prop.size() < PropChars)
                    prop += c;
                break;
            case Value:
                if (value.size() < ValueChars)
                    value += c;
                break;
            case None:
                break;
            }
        }
    }
    // Stores a last value that the text ends without closing.
    store();
    return out;
}

// Writes the form ParseTipSettings reads, with a heading each time the piece changes. Two settings
// of B1 come out as one [B1] followed by both entries.
QString SaveTipSettings(const TipSettings& settings) {
    QString out;
    QString previous;
    bool first = true;
    for (const TipSetting& s : settings) {
        const QString name = dlv::rtrimmed(s.controlName);
        // first is needed because a blank name equals the initial value of previous and would
        // otherwise get no heading.
        if (first || name != previous)
            out += u'[' + name + u']';
        first = false;
        previous = name;
        out += dlv::rtrimmed(s.prop) + u';' + dlv::rtrimmed(s.setting) + SettingEnd;
    }
    return out.left(SettingsChars);
}

QString tipSettingOf(const TipSettings& settings, const QString& piece, const QString& prop) {
    for (const TipSetting& s : settings)
        if (sameKey(s, piece, prop))
            return dlv::rtrimmed(s.setting);
    return QString();
}

bool hasTipSetting(const TipSettings& settings, const QString& piece, const QString& prop) {
    for (const TipSetting& s : settings)
        if (sameKey(s, piece, prop))
            return true;
    return false;
}

void sortPiecesByName(TipPieces& pieces) {
    // A stable sort keeps pieces of equal name, such as the unnamed rules and blank lines, in
    // their former order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const TipPiece& a, const TipPiece& b) {
        return dlv::rtrimmed(a.name) < dlv::rtrimmed(b.name);
    });
}

void sortPiecesByNumber(TipPieces& pieces) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const TipPiece& a, const TipPiece& b) {
        return a.controlNumber < b.controlNumber;
    });
}

const TipPiece* pieceOfControl(const TipPieces& pieces, int control) {
    // Piece numbers start at 1, so control FirstPieceControl belongs to piece 1. The search goes
    // by stored number and works whatever the order of the list.
    const int number = control - (FirstPieceControl - 1);
    for (const TipPiece& p : pieces)
        if (p.controlNumber == number)
            return &p;
    return nullptr;
}

// Moves settings along with their text after the markup was edited. If "S  1" read "Orders" and a
// new line above makes that text "S  2", the setting is renamed to "S  2". A setting whose piece
// is gone and whose text is found nowhere is erased; if the piece still exists it keeps the
// setting.
void RelinkTipSettings(TipSettings& settings, TipPieces& pieces) {
    // Of several pieces with the same text the first by name is taken. HTTP and LNK sort before
    // Region, so a link's setting finds the link and not its region, which is where createPiece
    // looks for the tooltip.
    sortPiecesByName(pieces);
    auto byName = [&](const QString& name) -> const TipPiece* {
        for (const TipPiece& p : pieces)
            if (dlv::rtrimmed(p.name) == dlv::rtrimmed(name))
                return &p;
        return nullptr;
    };
    for (auto it = settings.begin(); it != settings.end();) {
        const TipPiece* own = byName(it->controlName);
        if (own &&
            dlv::rtrimmed(own->text).compare(dlv::rtrimmed(it->text), Qt::CaseInsensitive) == 0) {
            ++it;
            continue;
        }
        // A setting recorded on a piece without text (a button, a bullet) follows no other
        // piece: a deleted button's call must not pass to the next button.
        const TipPiece* match = nullptr;
        for (const TipPiece& p : pieces)
            if (!dlv::rtrimmed(it->text).isEmpty() &&
                dlv::rtrimmed(p.text).size() <= SettingTextChars &&
                dlv::rtrimmed(p.text) == dlv::rtrimmed(it->text)) {
                match = &p;
                break;
            }
        if (match) {
            it->controlName = dlv::rtrimmed(match->name);
            ++it;
        } else if (!own) {
            it = settings.erase(it);
        } else {
            ++it;
        }
    }
    // Back to number order, which LayoutTipControls needs for placing and numbering.
    sortPiecesByNumber(pieces);
}

// Notes for each setting the text its piece has now, which RelinkTipSettings compares at the next
// build. It leaves the pieces in name order.
void RecordSettingTexts(TipSettings& settings, TipPieces& pieces) {
    sortPiecesByName(pieces);
    for (TipSetting& s : settings)
        for (const TipPiece& p : pieces)
            if (dlv::rtrimmed(p.name) == dlv::rtrimmed(s.controlName)) {
                s.text = p.text.left(SettingTextChars);
                break;
            }
}

// Reads face, size, color and style, where the last part is taken as the style however many there
// are: "Arial,10,255,700" fills all four, while "Arial,10,700" sets size 10 and style 700 and
// leaves the color at its default.
TipFont SplitTipFontSetting(const QString& value) {
    TipFont f;
    QString rest = value;
    qsizetype c = rest.indexOf(u',');
    if (c < 0) {
        f.face = dlv::rtrimmed(rest);
        return f;
    }
    f.face = dlv::rtrimmed(rest.left(c));
    rest = rest.mid(c + 1);
    if ((c = rest.indexOf(u',')) >= 0) {
        f.size = numberOr0(rest.left(c));
        rest = rest.mid(c + 1);
        if ((c = rest.indexOf(u',')) >= 0) {
            f.color = numberOr0(rest.left(c));
            rest = rest.mid(c + 1);
        }
    }
    f.style = numberOr0(rest);
    return f;
}

QString joinTipFont(const TipFont& f) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(dlv::rtrimmed(f.face))
        .arg(f.size)
        .arg(f.color)
        .arg(f.style);
}

dlv::FontDesc fontDescOf(const TipFont& f) {
    dlv::FontDesc d;
    d.face = f.face;
    d.size = std::max(0, f.size);
    d.color = f.color;
    // The low 12 bits hold the weight and the two bits above them italic and underline. A style of
    // 4796 is 4096 + 700: bold and italic.
    d.bold = (f.style & 0xFFF) >= 600;
    d.italic = f.style & 0x1000;
    d.underline = f.style & 0x2000;
    return d;
}

TipFont tipFontOf(const dlv::FontDesc& d) {
    TipFont f;
    f.face = d.face;
    f.size = d.size;
    f.color = d.color < 0 ? 0 : d.color;
    // The reverse of fontDescOf, but only 400 and 700 are written, so a weight of 600 comes back
    // as 700.
    f.style = (d.bold ? 700 : 400) | (d.italic ? 0x1000 : 0) | (d.underline ? 0x2000 : 0);
    return f;
}

// Reads the width from the first two characters, low byte first: 400 is stored as 144 and 1, since
// 144 + 256 = 400. Only 271 to 799 is accepted. Otherwise the default is returned and also written
// into other, so the caller's text changes.
int LoadTipWidth(QString& other) {
    // A missing character reads as a blank; two blanks give 8224, which is out of range and leads
    // to the default.
    auto byte = [&](int i) { return i < other.size() ? (other.at(i).unicode() & 0xFF) : 0x20; };
    const int width = std::int16_t(std::uint16_t(byte(0) | (byte(1) << 8)));
    if (width > 270 && width < 800)
        return width;
    storeTipWidth(other, DefaultTipWidth);
    return DefaultTipWidth;
}

void storeTipWidth(QString& other, int width) {
    // Pads a shorter text so that both characters exist; whatever follows them is left untouched.
    while (other.size() < 2)
        other += u' ';
    const auto v = std::uint16_t(std::int16_t(width));
    other[0] = QChar(v & 0xFF);
    other[1] = QChar(v >> 8);
}

QString SqueezeLinkTarget(const QString& linkText) {
    // The cut comes before the blanks are removed, so blanks count towards the 50: "Order Entry"
    // becomes "OrderEntry", and a long text with blanks ends up shorter than 50.
    QString s = linkText.left(50);
    s.remove(u' ');
    return s;
}
