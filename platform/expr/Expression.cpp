// Expression compiler and evaluator. Values travel as small structs that point at the bytes they
// read (record images, variables, literals) so that testing a record copies no text.
#include "platform/expr/Expression.h"

#include "platform/base/Services.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dlv {

namespace expr_detail {

// The result slot that nodes fill during evaluation. kind decides which members count: i for Int,
// i and scale for Dec, p and n for Text. Dec keeps a number as units and decimal places, so units
// 1250 with scale 2 means 12.50. Text is a borrowed pointer without a terminator, so readers must
// respect n.
struct Ev {
    enum Kind : unsigned char { Int, Dec, Text };
    Kind kind = Int;
    std::int64_t i = 0; // Int value, or Dec units
    int scale = 0;      // Dec only
    const char* p = nullptr;
    std::size_t n = 0;

    // Leaves scale, p and n as they were, so readers must look at kind before they use those
    // members.
    void setInt(std::int64_t v) {
        kind = Int;
        i = v;
    }
    void setText(const char* bytes, std::size_t size) {
        kind = Text;
        p = bytes;
        n = size;
    }
};

// One operation of the compiled tree. A text result may point into a buffer the node owns or
// straight at a bound variable or record image, so it must be used before that node is evaluated
// again or the bound bytes change. Nodes are const but several keep mutable buffers, so evaluation
// does write to the tree.
class Node {
public:
    virtual ~Node() = default;
    virtual void eval(Ev& out) const = 0;
};

} // namespace expr_detail

namespace {

using expr_detail::Ev;
using expr_detail::Node;
using NodePtr = std::unique_ptr<Node>;

// Cuts blanks and zero bytes from the end, so a padded fixed-size field and a short literal get
// the same length. Leading blanks stay.
std::size_t trimmedSize(const char* p, std::size_t n) {
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return n;
}

// A text as a number: blanks around it allowed; anything that is not a number reads as 0.
void textNumber(const char* p, std::size_t n, std::int64_t& units, int& scale) {
    // Zero is set first and replaced only at the end, so an early return leaves a clean 0: "12x"
    // reads as 0, not as 12.
    units = 0;
    scale = 0;
    std::size_t b = 0;
    n = trimmedSize(p, n);
    while (b < n && p[b] == ' ')
        ++b;
    bool negative = false;
    if (b < n && (p[b] == '-' || p[b] == '+')) {
        negative = p[b] == '-';
        ++b;
    }
    std::int64_t v = 0;
    int digits = 0;
    int places = 0;
    bool point = false;
    for (std::size_t k = b; k < n; ++k) {
        const char c = p[k];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // The cap of 18 digits keeps the value inside 64 bits. Leading zeros count as digits too,
        // and a text with 19 of them reads as 0 rather than overflowing.
        if (c < '0' || c > '9' || digits >= 18)
            return;
        v = v * 10 + (c - '0');
        ++digits;
        // Digits after the point count as places while v collects the digits without it: "-1.25"
        // ends with v 125 and places 2, giving units -125 and scale 2.
        if (point)
            ++places;
    }
    // A text that is blank, or holds just a sign or a point, gets here without digits and keeps
    // the 0.
    if (digits == 0)
        return;
    units = negative ? -v : v;
    scale = places;
}

// Brings the three kinds to units and scale, so that comparison and negation need one numeric
// path. An Int gets scale 0 explicitly because its own scale member may be stale.
void asNumber(const Ev& e, std::int64_t& units, int& scale) {
    switch (e.kind) {
    case Ev::Int:
        units = e.i;
        scale = 0;
        return;
    case Ev::Dec:
        units = e.i;
        scale = e.scale;
        return;
    case Ev::Text:
        textNumber(e.p, e.n, units, scale);
        return;
    }
}

// Drops the decimal places one division at a time, which cuts toward zero: 2.75 is 275 with scale
// 2 and becomes 27, then 2; -2.75 becomes -2.
std::int64_t asInteger(const Ev& e) {
    std::int64_t units;
    int scale;
    asNumber(e, units, scale);
    while (scale-- > 0)
        units /= 10;
    return units;
}

// Works in 128 bits because aligning scales can leave the 64-bit range: a full 64-bit value raised
// by 18 places reaches about 9.2e36, which still fits.
__int128 scaledUp(std::int64_t units, int by) {
    __int128 v = units;
    while (by-- > 0)
        v *= 10;
    return v;
}

// Returns -1, 0 or 1. Two texts compare by bytes, case included; as soon as one side is a number,
// the other is read as a number too. So 'abc' = 0 holds, since 'abc' reads as 0, while 'abc' = '0'
// does not.
int compareValues(const Ev& a, const Ev& b) {
    if (a.kind == Ev::Text && b.kind == Ev::Text) {
        // Padding is cut on both sides, so a fixed field holding "AB   " equals the literal 'AB'.
        const std::size_t an = trimmedSize(a.p, a.n);
        const std::size_t bn = trimmedSize(b.p, b.n);
        const int c = std::memcmp(a.p, b.p, an < bn ? an : bn);
        if (c != 0)
            return c < 0 ? -1 : 1;
        // The common part is equal here, so the shorter text sorts first: "AB" comes before "ABC".
        return an == bn ? 0 : (an < bn ? -1 : 1);
    }
    if (a.kind == Ev::Int && b.kind == Ev::Int)
        return a.i == b.i ? 0 : (a.i < b.i ? -1 : 1);
    std::int64_t au, bu;
    int as, bs;
    asNumber(a, au, as);
    asNumber(b, bu, bs);
    // Both sides are raised to the larger scale before comparing: 1.5 (15, scale 1) against 1.50
    // (150, scale 2) becomes 150 against 150, which is equal. No rounding takes place.
    const int s = as > bs ? as : bs;
    const __int128 x = scaledUp(au, s - as);
    const __int128 y = scaledUp(bu, s - bs);
    return x == y ? 0 : (x < y ? -1 : 1);
}

// A number is true when it is not zero, a text when it holds something other than blanks and zero
// bytes. The text '0' is therefore true although the number 0 is false; a text is not converted to
// a number here.
bool truthy(const Ev& e) {
    switch (e.kind) {
    case Ev::Int:
    case Ev::Dec:
        return e.i != 0;
    case Ev::Text:
        for (std::size_t k = 0; k < e.n; ++k) {
            if (e.p[k] != ' ' && e.p[k] != '\0')
                return true;
        }
        return false;
    }
    return false;
}

// The value as text, using `scratch` when it has to be made.
void asText(const Ev& e, QByteArray& scratch, const char*& p, std::size_t& n) {
    if (e.kind == Ev::Text) {
        p = e.p;
        n = e.n;
        return;
    }
    const Decimal d{e.i, e.kind == Ev::Dec ? e.scale : 0};
    scratch = d.toString().toUtf8();
    p = scratch.constData();
    n = static_cast<std::size_t>(scratch.size());
}

// Turns a Value into an Ev. Text is encoded into scratch, which the caller owns and must keep
// unchanged for as long as out is in use.
void putValue(const Value& v, QByteArray& scratch, Ev& out) {
    switch (v.kind()) {
    case Value::Kind::Integer:
        out.setInt(v.toInteger());
        return;
    case Value::Kind::Decimal: {
        const Decimal d = v.toDecimal();
        out.kind = Ev::Dec;
        out.i = d.units;
        out.scale = d.scale;
        return;
    }
    case Value::Kind::Text:
        scratch = v.toPlainText().toUtf8();
        out.setText(scratch.constData(), static_cast<std::size_t>(scratch.size()));
        return;
    }
}

// Tells the text functions when one byte is one character, so that they can work on the bytes
// without decoding them.
bool isAscii(const char* p, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (static_cast<unsigned char>(p[k]) >= 0x80)
            return false;
    }
    return true;
}

// ---- nodes -------------------------------------------------------------------------------

class IntLiteral : public Node {
public:
    explicit IntLiteral(std::int64_t v) : v_(v) {}
    void eval(Ev& out) const override { out.setInt(v_); }

private:
    std::int64_t v_;
};

class DecLiteral : public Node {
public:
    explicit DecLiteral(Decimal d) : d_(d) {}
    void eval(Ev& out) const override {
        out.kind = Ev::Dec;
        out.i = d_.units;
        out.scale = d_.scale;
    }

private:
    Decimal d_;
};

// Encodes the literal once at compile time, so that evaluation merely hands out a pointer to the
// stored bytes.
class TextLiteral : public Node {
public:
    explicit TextLiteral(const QString& s) : bytes_(s.toUtf8()) {}
    void eval(Ev& out) const override {
        out.setText(bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
    }

private:
    QByteArray bytes_;
};

// Reads a variable, getter, record field or note at evaluation time, so a compiled expression
// follows later changes. The binding is copied, but the address or record callbacks in it must
// still be valid whenever the node is evaluated.
class BoundName : public Node {
public:
    explicit BoundName(const Binding& b) : b_(b) {}
    void eval(Ev& out) const override {
        switch (b_.kind) {
        case Binding::Kind::QStringText: {
            const QString* s = static_cast<const QString*>(b_.address);
            // The cached copy shares the variable's buffer until the variable changes, so an
            // unchanged variable is not encoded again.
            if (s->constData() != cache_.constData() || s->size() != cache_.size()) {
                // Keeping this reference makes the variable detach on its next write, which gives
                // it a new buffer. That is why comparing address and size notices even an edit
                // that leaves the length the same.
                cache_ = *s;
                scratch_ = cache_.toUtf8();
            }
            out.setText(scratch_.constData(), static_cast<std::size_t>(scratch_.size()));
            return;
        }
        // Hands out the full declared size, padding included, without copying. The comparison and
        // the text functions deal with the padding themselves.
        case Binding::Kind::FixedText:
            out.setText(static_cast<const char*>(b_.address), b_.size);
            return;
        // Copied by bytes because the address need not be aligned for the integer type; the other
        // fixed-size bindings do the same.
        case Binding::Kind::Int32: {
            std::int32_t v;
            std::memcpy(&v, b_.address, 4);
            out.setInt(v);
            return;
        }
        case Binding::Kind::Int64: {
            std::int64_t v;
            std::memcpy(&v, b_.address, 8);
            out.setInt(v);
            return;
        }
        case Binding::Kind::PackedDate: {
            PackedDate v;
            std::memcpy(&v, b_.address, 4);
            out.setInt(unpackDate(v));
            return;
        }
        case Binding::Kind::PackedTime: {
            PackedTime v;
            std::memcpy(&v, b_.address, 4);
            out.setInt(unpackTime(v));
            return;
        }
        case Binding::Kind::DecimalVar: {
            const Decimal* d = static_cast<const Decimal*>(b_.address);
            out.kind = Ev::Dec;
            out.i = d->units;
            out.scale = d->scale;
            return;
        }
        // A binding without a getter yields a default Value. Text from the getter lands in
        // scratch_, since the returned Value is a temporary that is gone after this statement.
        case Binding::Kind::Getter:
            putValue(b_.getter ? b_.getter() : Value(), scratch_, out);
            return;
        case Binding::Kind::Field:
            readField(out);
            return;
        // Fetched and encoded anew at each evaluation, unlike the cached QString case. A record
        // without a notes callback gives an empty text.
        case Binding::Kind::Notes: {
            const QString notes = b_.record->notes ? b_.record->notes(b_.notesIndex) : QString();
            scratch_ = notes.toUtf8();
            out.setText(scratch_.constData(), static_cast<std::size_t>(scratch_.size()));
            return;
        }
        }
    }

private:
    // Asks for the image address at each evaluation, so the record may move its buffer between two
    // evaluations. The field is decoded from its offset by its declared type.
    void readField(Ev& out) const {
        const unsigned char* image = b_.record->image ? b_.record->image() : nullptr;
        const FieldDef& f = b_.field;
        // Without an image the field still yields a value of its own sort, empty text or 0, so
        // that the comparison above it picks the same branch as it does for a text or integer
        // field with a record.
        if (!image) {
            if (f.type == FieldType::Text)
                out.setText("", 0);
            else
                out.setInt(0);
            return;
        }
        const unsigned char* p = image + f.offset;
        switch (f.type) {
        case FieldType::Text:
            out.setText(reinterpret_cast<const char*>(p), f.size);
            return;
        case FieldType::Long: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            out.setInt(v);
            return;
        }
        // Read through an unsigned type first, so that 4294967295 stays positive in the 64-bit
        // result instead of becoming -1.
        case FieldType::ULong: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            out.setInt(v);
            return;
        }
        case FieldType::Short: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            out.setInt(v);
            return;
        }
        case FieldType::Byte:
            out.setInt(*p);
            return;
        case FieldType::Date: {
            PackedDate v;
            std::memcpy(&v, p, 4);
            out.setInt(unpackDate(v));
            return;
        }
        case FieldType::Time: {
            PackedTime v;
            std::memcpy(&v, p, 4);
            out.setInt(unpackTime(v));
            return;
        }
        case FieldType::Decimal: {
            const Decimal d = readPackedDecimal(p, static_cast<int>(f.size), f.decimals);
            out.kind = Ev::Dec;
            out.i = d.units;
            out.scale = d.scale;
            return;
        }
        }
        out.setInt(0);
    }

    Binding b_;
    mutable QString cache_;
    mutable QByteArray scratch_;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// Yields the integer 1 or 0, so a comparison can itself be an operand of another comparison or of
// a logical node.
class Compare : public Node {
public:
    Compare(CompareOp op, NodePtr a, NodePtr b) : op_(op), a_(std::move(a)), b_(std::move(b)) {}
    void eval(Ev& out) const override {
        Ev x, y;
        a_->eval(x);
        b_->eval(y);
        const int c = compareValues(x, y);
        bool r = false;
        switch (op_) {
        case CompareOp::Eq:
            r = c == 0;
            break;
        case CompareOp::Ne:
            r = c != 0;
            break;
        case CompareOp::Lt:
            r = c < 0;
            break;
        case CompareOp::Le:
            r = c <= 0;
            break;
        case CompareOp::Gt:
            r = c > 0;
            break;
        case CompareOp::Ge:
            r = c >= 0;
            break;
        }
        out.setInt(r ? 1 : 0);
    }

private:
    CompareOp op_;
    NodePtr a_, b_;
};

// Yields 1 or 0 rather than the operand's own value, and evaluates the right side only when the
// left has not settled the result.
class Logical : public Node {
public:
    Logical(bool isAnd, NodePtr a, NodePtr b) : and_(isAnd), a_(std::move(a)), b_(std::move(b)) {}
    void eval(Ev& out) const override {
        Ev x;
        a_->eval(x);
        const bool left = truthy(x);
        // A false left side settles AND with 0, a true one settles OR with 1. The right operand is
        // then skipped, including a getter or notes callback beneath it.
        if (and_ ? !left : left) {
            out.setInt(left ? 1 : 0);
            return;
        }
        Ev y;
        b_->eval(y);
        out.setInt(truthy(y) ? 1 : 0);
    }

private:
    bool and_;
    NodePtr a_, b_;
};

class Not : public Node {
public:
    explicit Not(NodePtr a) : a_(std::move(a)) {}
    void eval(Ev& out) const override {
        Ev x;
        a_->eval(x);
        out.setInt(truthy(x) ? 0 : 1);
    }

private:
    NodePtr a_;
};

// Negates the numeric reading of the operand, so the text '12' gives -12 and a text that is no
// number gives 0. A scale of 0 is returned as Int, and other scales are kept: 2.50 becomes units
// -250 with scale 2.
class Negate : public Node {
public:
    explicit Negate(NodePtr a) : a_(std::move(a)) {}
    void eval(Ev& out) const override {
        Ev x;
        a_->eval(x);
        std::int64_t units;
        int scale;
        asNumber(x, units, scale);
        if (scale == 0) {
            out.setInt(-units);
        } else {
            out.kind = Ev::Dec;
            out.i = -units;
            out.scale = scale;
        }
    }

private:
    NodePtr a_;
};

// Asks for the date at each evaluation rather than at compile time, so a long-lived expression
// moves on with the day.
class TodayFn : public Node {
public:
    void eval(Ev& out) const override { out.setInt(today()); }
};

class ClockFn : public Node {
public:
    void eval(Ev& out) const override { out.setInt(clockNow()); }
};

// Upper-cases into its own buffer and leaves the operand's bytes alone, which may belong to a
// variable or to the record image.
class UpperFn : public Node {
public:
    explicit UpperFn(NodePtr a) : a_(std::move(a)) {}
    void eval(Ev& out) const override {
        Ev x;
        a_->eval(x);
        const char* p;
        std::size_t n;
        asText(x, scratch_, p, n);
        if (isAscii(p, n)) {
            // A number was already turned into text inside scratch_, and is then rewritten in
            // place. Otherwise p points elsewhere and scratch_ must first be given the operand's
            // length.
            if (p != scratch_.constData())
                scratch_.resize(static_cast<qsizetype>(n));
            char* d = scratch_.data();
            for (std::size_t k = 0; k < n; ++k) {
                const char c = p[k];
                d[k] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
        } else {
            // Text beyond ASCII is decoded as a whole, because a character spans several bytes and
            // upper-casing can change the length, as with ß becoming SS.
            scratch_ = QString::fromUtf8(p, static_cast<qsizetype>(n)).toUpper().toUtf8();
        }
        out.setText(scratch_.constData(), static_cast<std::size_t>(scratch_.size()));
    }

private:
    NodePtr a_;
    mutable QByteArray scratch_;
};

// INSTRING(sub, text, step, start): the 1-based position in `text` of the first `sub` found
// at start, start + step, ...; 0 when there is none. The trailing blanks of `sub` take no part
// (a padded field or variable still finds its text); an empty `sub` is found at `start`.
class InStringFn : public Node {
public:
    InStringFn(NodePtr sub, NodePtr text, NodePtr step, NodePtr start)
        : sub_(std::move(sub)), text_(std::move(text)), step_(std::move(step)),
          start_(std::move(start)) {}
    void eval(Ev& out) const override {
        Ev a, b, c, d;
        sub_->eval(a);
        text_->eval(b);
        step_->eval(c);
        start_->eval(d);
        const char *sp, *tp;
        std::size_t sn, tn;
        asText(a, subScratch_, sp, sn);
        asText(b, textScratch_, tp, tn);
        // Only the searched-for text is trimmed; the blanks at the end of the other text still
        // count towards its length.
        sn = trimmedSize(sp, sn);
        std::int64_t step = asInteger(c);
        const std::int64_t start = asInteger(d);
        // A step of 0 would test the same position forever, so it counts as 1.
        if (step == 0)
            step = 1;
        // With ASCII on both sides, byte and character positions agree and the search runs on the
        // bytes directly.
        if (isAscii(sp, sn) && isAscii(tp, tn)) {
            out.setInt(find(sp, static_cast<std::int64_t>(sn), tp, static_cast<std::int64_t>(tn),
                            step, start));
            return;
        }
        // Positions count characters: search the decoded texts.
        const QString s = QString::fromUtf8(sp, static_cast<qsizetype>(sn));
        const QString t = QString::fromUtf8(tp, static_cast<qsizetype>(tn));
        out.setInt(find(s.constData(), s.size(), t.constData(), t.size(), step, start));
    }

private:
    // Shared by the byte search and the decoded search. Looking for "an" in "banana" with step 1
    // and start 3, position 3 holds "na" and position 4 matches, so the result is 4.
    template <typename C>
    static std::int64_t find(const C* s, std::int64_t sn, const C* t, std::int64_t tn,
                             std::int64_t step, std::int64_t start) {
        // One position past the end is accepted as a start, which lets an empty sub be found
        // there. A non-empty sub no longer fits at that place and gives 0.
        if (start < 1 || start > tn + 1)
            return 0;
        if (sn == 0)
            return start;
        for (std::int64_t pos = start; pos >= 1 && pos + sn - 1 <= tn; pos += step) {
            if (std::equal(s, s + sn, t + (pos - 1)))
                return pos;
            if (step < 0 && pos + step < 1)
                break;
        }
        return 0;
    }

    NodePtr sub_, text_, step_, start_;
    mutable QByteArray subScratch_, textScratch_;
};

// ---- parser ------------------------------------------------------------------------------

enum class Tok { End, Name, Int, Dec, Text, Op, LParen, RParen, Comma, Minus, Bad };

// One lexical unit. text holds the source characters for names, numbers and signs, and the
// unescaped content for a quoted text; it also supplies the wording of error messages. i and d are
// filled for numbers, op for comparison signs.
struct Token {
    Tok kind = Tok::End;
    int pos = 0; // 1-based
    QString text;
    std::int64_t i = 0;
    Decimal d;
    CompareOp op = CompareOp::Eq;
};

// Recursive descent with a single token of lookahead in tok_. Binding grows tighter from orExpr
// through andExpr, notExpr, compare and unary to primary, and each level returns with tok_ on the
// first token it did not use. Text and symbols are held by reference, so both must outlive the
// parser; the finished nodes do not refer back to it.
class Parser {
public:
    Parser(const QString& text, const SymbolTable& symbols) : s_(text), symbols_(symbols) {
        next();
    }

    NodePtr parseAll() {
        NodePtr n = orExpr();
        // A complete expression may be followed by leftovers: "1 2" parses the 1 and is then
        // refused at position 3.
        if (!failed() && tok_.kind != Tok::End)
            fail(QStringLiteral("Unexpected \"%1\".").arg(tok_.text), tok_.pos);
        return failed() ? nullptr : std::move(n);
    }

    bool failed() const { return !error_.isEmpty(); }
    QString error_;
    int errorPos_ = 0;

private:
    // Keeps the first error and ignores later ones, so that the message names the original place
    // and not a consequence met while the calls return.
    void fail(const QString& message, int pos) {
        if (failed())
            return;
        error_ = message;
        errorPos_ = pos;
    }

    // Replaces tok_ with the next token and moves at_ behind it. At the end of the text it yields
    // End each time it is called, so looking ahead there does no harm.
    void next() {
        const qsizetype n = s_.size();
        while (at_ < n && s_[at_].isSpace())
            ++at_;
        tok_ = Token{};
        tok_.pos = static_cast<int>(at_) + 1;
        if (at_ >= n) {
            tok_.kind = Tok::End;
            tok_.text = QStringLiteral("end of expression");
            return;
        }
        const QChar c = s_[at_];
        if (c.isLetter() || c == u'_') {
            const qsizetype b = at_;
            // A colon belongs to a name, so a prefixed name such as a:b reaches the symbol table
            // as one piece.
            while (at_ < n && (s_[at_].isLetterOrNumber() || s_[at_] == u'_' || s_[at_] == u':'))
                ++at_;
            tok_.kind = Tok::Name;
            tok_.text = s_.mid(b, at_ - b);
            return;
        }
        if (c.isDigit() || (c == u'.' && at_ + 1 < n && s_[at_ + 1].isDigit())) {
            const qsizetype b = at_;
            // Takes the whole run of digits and points, even a malformed one, so that "1.2.3" is
            // reported as one bad number instead of falling apart into several tokens.
            while (at_ < n && (s_[at_].isDigit() || s_[at_] == u'.'))
                ++at_;
            tok_.text = s_.mid(b, at_ - b);
            const qsizetype point = tok_.text.indexOf(u'.');
            // The places come from the spelling: in "12.50" the point is at index 2 of 5
            // characters, so the scale is 5 - 2 - 1 = 2 and the trailing zero is kept.
            const int scale = point < 0 ? 0 : static_cast<int>(tok_.text.size() - point - 1);
            const auto d = tok_.text.count(u'.') > 1 || scale > 15 || tok_.text.size() > 18
                               ? std::nullopt
                               : Decimal::parse(tok_.text, scale);
            if (!d) {
                tok_.kind = Tok::Bad;
                return;
            }
            tok_.kind = scale == 0 ? Tok::Int : Tok::Dec;
            tok_.i = d->units;
            tok_.d = *d;
            return;
        }
        if (c == u'\'') {
            QString text;
            ++at_;
            for (;;) {
                if (at_ >= n) {
                    tok_.kind = Tok::Bad;
                    tok_.text = QStringLiteral("'");
                    // Lets primary tell an unclosed text from an unexpected character, since both
                    // arrive as Bad. The token position is still that of the opening quote.
                    unterminated_ = true;
                    return;
                }
                if (s_[at_] == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    // The check must come before a single quote is taken as the end.
                    if (at_ + 1 < n && s_[at_ + 1] == u'\'') {
                        text += u'\'';
                        at_ += 2;
                        continue;
                    }
                    ++at_;
                    break;
                }
                text += s_[at_++];
            }
            tok_.kind = Tok::Text;
            tok_.text = text;
            return;
        }
        ++at_;
        tok_.text = QString(c);
        switch (c.unicode()) {
        case u'(':
            tok_.kind = Tok::LParen;
            return;
        case u')':
            tok_.kind = Tok::RParen;
            return;
        case u',':
            tok_.kind = Tok::Comma;
            return;
        case u'-':
            tok_.kind = Tok::Minus;
            return;
        case u'=':
            tok_.kind = Tok::Op;
            // Both orders of the two signs are accepted, so =< means the same as <= and => the
            // same as >=.
            if (at_ < n && (s_[at_] == u'<' || s_[at_] == u'>')) {
                tok_.op = s_[at_] == u'<' ? CompareOp::Le : CompareOp::Ge;
                tok_.text += s_[at_++];
            } else {
                tok_.op = CompareOp::Eq;
            }
            return;
        case u'<':
            tok_.kind = Tok::Op;
            tok_.op = CompareOp::Lt;
            if (at_ < n && (s_[at_] == u'>' || s_[at_] == u'=')) {
                tok_.op = s_[at_] == u'>' ? CompareOp::Ne : CompareOp::Le;
                tok_.text += s_[at_++];
            }
            return;
        case u'>':
            tok_.kind = Tok::Op;
            tok_.op = CompareOp::Gt;
            if (at_ < n && s_[at_] == u'=') {
                tok_.op = CompareOp::Ge;
                tok_.text += s_[at_++];
            }
            return;
        default:
            tok_.kind = Tok::Bad;
            return;
        }
    }

    // Keywords arrive as ordinary names and are recognised by comparing the whole token, so a name
    // like Order is not mistaken for "or".
    bool isKeyword(const char* word) const {
        return tok_.kind == Tok::Name &&
               tok_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Counts the nested calls of orExpr, notExpr and unary together and counts down again on every
    // way out. The limit of 200 bounds the parser's own recursion on inputs such as long runs of
    // "(", "not" or "-".
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser) { ++p.depth_; }
        ~DepthGuard() { --p.depth_; }
    };

    // Loosest level, also entered again for parentheses and arguments: a or b and c groups as a or
    // (b and c). The outermost call already counts as depth 1, so 199 nested parentheses pass and
    // the 200th is refused.
    NodePtr orExpr() {
        DepthGuard guard(*this);
        if (depth_ > 200) {
            fail(QStringLiteral("The expression is nested too deeply."), tok_.pos);
            return nullptr;
        }
        NodePtr left = andExpr();
        while (!failed() && isKeyword("or")) {
            next();
            NodePtr right = andExpr();
            if (failed())
                return nullptr;
            left = std::make_unique<Logical>(false, std::move(left), std::move(right));
        }
        return failed() ? nullptr : std::move(left);
    }

    NodePtr andExpr() {
        NodePtr left = notExpr();
        while (!failed() && isKeyword("and")) {
            next();
            NodePtr right = notExpr();
            if (failed())
                return nullptr;
            left = std::make_unique<Logical>(true, std::move(left), std::move(right));
        }
        return failed() ? nullptr : std::move(left);
    }

    // NOT takes a whole comparison as its operand, so not a = b means not (a = b). Repeated NOTs
    // nest through the recursion.
    NodePtr notExpr() {
        if (isKeyword("not")) {
            DepthGuard guard(*this);
            if (depth_ > 200) {
                fail(QStringLiteral("The expression is nested too deeply."), tok_.pos);
                return nullptr;
            }
            next();
            NodePtr a = notExpr();
            return failed() ? nullptr : std::make_unique<Not>(std::move(a));
        }
        return compare();
    }

    // Chained comparisons group from the left on the 1 or 0 of the previous one: 3 > 2 > 1 becomes
    // 1 > 1, which is 0.
    NodePtr compare() {
        NodePtr left = unary();
        while (!failed() && tok_.kind == Tok::Op) {
            const CompareOp op = tok_.op;
            next();
            NodePtr right = unary();
            if (failed())
                return nullptr;
            left = std::make_unique<Compare>(op, std::move(left), std::move(right));
        }
        return failed() ? nullptr : std::move(left);
    }

    // A minus is accepted only in front of an operand and binds tighter than a comparison. In "a -
    // b" no level takes the minus after a, so parseAll reports it as unexpected.
    NodePtr unary() {
        if (tok_.kind == Tok::Minus) {
            DepthGuard guard(*this);
            if (depth_ > 200) {
                fail(QStringLiteral("The expression is nested too deeply."), tok_.pos);
                return nullptr;
            }
            next();
            NodePtr a = unary();
            return failed() ? nullptr : std::make_unique<Negate>(std::move(a));
        }
        return primary();
    }

    // Expects tok_ on the "(" and leaves it behind the ")". After an error the result is empty, so
    // callers must check failed() before they index it.
    std::vector<NodePtr> arguments(const QString& function, int pos, int count) {
        std::vector<NodePtr> args;
        next(); // the "("
        if (tok_.kind != Tok::RParen) {
            for (;;) {
                NodePtr a = orExpr();
                if (failed())
                    return {};
                args.push_back(std::move(a));
                if (tok_.kind == Tok::Comma) {
                    next();
                    continue;
                }
                break;
            }
        }
        if (tok_.kind != Tok::RParen) {
            fail(QStringLiteral("Expected \")\" or \",\" but found \"%1\".").arg(tok_.text),
                 tok_.pos);
            return {};
        }
        next();
        // Checked after the list is closed, so a syntax error inside an argument is reported
        // first. The count error points at the function's name rather than at the bracket.
        if (static_cast<int>(args.size()) != count) {
            fail(QStringLiteral("%1 takes %2 argument(s), not %3.")
                     .arg(function.toUpper())
                     .arg(count)
                     .arg(args.size()),
                 pos);
            return {};
        }
        return args;
    }

    // Reads one operand and consumes its tokens, or records an error and returns null.
    NodePtr primary() {
        switch (tok_.kind) {
        case Tok::Int: {
            auto n = std::make_unique<IntLiteral>(tok_.i);
            next();
            return n;
        }
        case Tok::Dec: {
            auto n = std::make_unique<DecLiteral>(tok_.d);
            next();
            return n;
        }
        case Tok::Text: {
            auto n = std::make_unique<TextLiteral>(tok_.text);
            next();
            return n;
        }
        case Tok::LParen: {
            const int pos = tok_.pos;
            next();
            NodePtr inner = orExpr();
            if (failed())
                return nullptr;
            if (tok_.kind != Tok::RParen) {
                fail(QStringLiteral("The \"(\" at position %1 is not closed.").arg(pos), tok_.pos);
                return nullptr;
            }
            next();
            return inner;
        }
        case Tok::Name: {
            if (isKeyword("and") || isKeyword("or") || isKeyword("not")) {
                fail(QStringLiteral("A value is missing before \"%1\".").arg(tok_.text), tok_.pos);
                return nullptr;
            }
            const QString name = tok_.text;
            const int pos = tok_.pos;
            next();
            // The bracket decides before the symbol table is asked. A variable may therefore share
            // its name with a function: TODAY() calls the function, while a bare TODAY is looked
            // up as a symbol.
            if (tok_.kind == Tok::LParen)
                return function(name, pos);
            const Binding* b = symbols_.find(name);
            if (!b) {
                fail(QStringLiteral("Unknown name \"%1\".").arg(name), pos);
                return nullptr;
            }
            return std::make_unique<BoundName>(*b);
        }
        // The lexer marks bad input without reporting it; the message is chosen here, from the
        // unterminated flag or from the first character of the token.
        case Tok::Bad:
            if (unterminated_)
                fail(QStringLiteral("The text starting at position %1 is not closed by \"'\".")
                         .arg(tok_.pos),
                     tok_.pos);
            else if (!tok_.text.isEmpty() && (tok_.text[0].isDigit() || tok_.text[0] == u'.'))
                fail(QStringLiteral("\"%1\" is not a valid number.").arg(tok_.text), tok_.pos);
            else
                fail(QStringLiteral("Unexpected \"%1\".").arg(tok_.text), tok_.pos);
            return nullptr;
        case Tok::End:
            fail(QStringLiteral("The expression ends where a value is expected."), tok_.pos);
            return nullptr;
        default:
            fail(QStringLiteral("A value is expected before \"%1\".").arg(tok_.text), tok_.pos);
            return nullptr;
        }
    }

    NodePtr function(const QString& name, int pos) {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("TODAY")) {
            // The returned list is empty either way; the call is needed to consume the brackets
            // and to refuse arguments.
            arguments(name, pos, 0);
            return failed() ? nullptr : std::make_unique<TodayFn>();
        }
        if (upper == QLatin1String("CLOCK")) {
            arguments(name, pos, 0);
            return failed() ? nullptr : std::make_unique<ClockFn>();
        }
        if (upper == QLatin1String("UPPER")) {
            auto args = arguments(name, pos, 1);
            return failed() ? nullptr : std::make_unique<UpperFn>(std::move(args[0]));
        }
        if (upper == QLatin1String("INSTRING")) {
            auto args = arguments(name, pos, 4);
            return failed() ? nullptr
                            : std::make_unique<InStringFn>(std::move(args[0]), std::move(args[1]),
                                                           std::move(args[2]), std::move(args[3]));
        }
        fail(QStringLiteral("Unknown function \"%1\".").arg(name), pos);
        return nullptr;
    }

    const QString& s_;
    const SymbolTable& symbols_;
    qsizetype at_ = 0;
    Token tok_;
    int depth_ = 0;
    bool unterminated_ = false;
};

} // namespace

// Does not throw for a bad expression: the result then carries the message and the 1-based
// position but no root, and keeps its source text in both cases.
Expression Expression::compile(const QString& text, const SymbolTable& symbols) {
    Expression e;
    e.text_ = text;
    Parser p(text, symbols);
    NodePtr root = p.parseAll();
    if (!root || p.failed()) {
        e.error_ = p.failed() ? p.error_ : QStringLiteral("The expression is not valid.");
        e.errorPosition_ = p.errorPos_;
        return e;
    }
    // Shared ownership means that holders of this root use one tree, including the buffers its
    // nodes write during evaluation.
    e.root_ = std::shared_ptr<Node>(std::move(root));
    return e;
}

// An expression without a root, such as one that failed to compile, evaluates to 0.
Value Expression::evaluate() const {
    if (!root_)
        return Value(0);
    Ev out;
    root_->eval(out);
    switch (out.kind) {
    case Ev::Int:
        return Value(out.i);
    case Ev::Dec:
        return Value(Decimal{out.i, out.scale});
    case Ev::Text:
        break;
    }
    // Copies the text out, because out.p points at bytes owned by a node, a variable or the
    // record. Padding from a fixed-size field is kept in the result.
    return Value(QString::fromUtf8(out.p, static_cast<qsizetype>(out.n)));
}

// Judges the raw result without building a Value, so a text result is not decoded. Without a root
// the answer is false, so a filter that failed to compile accepts no record.
bool Expression::test() const {
    if (!root_)
        return false;
    Ev out;
    root_->eval(out);
    return truthy(out);
}

} // namespace dlv
