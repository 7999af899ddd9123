// The limit of entries: a validator for line edits, a watcher of the document for text boxes.
#include "platform/ui/EntryLimit.h"

#include "platform/base/Text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

namespace dlv {

namespace {

// Keeps text in line edits and text boxes within a limit of UTF-16 units, UTF-8 bytes or both.
// limitEntry gives a line edit a validator, which rewrites the text before it is accepted, and a
// text box a watcher, which removes the excess after the document has changed. Both split the text
// into what was inserted and what surrounds it, and room tells how much of the insertion may stay.
bool fits(const QString& s, TextLimit l) {
    return (l.units == 0 || std::size_t(s.size()) <= l.units) &&
           (l.bytes == 0 || std::size_t(s.toUtf8().size()) <= l.bytes);
}

// How much of `inserted` may join `rest` (the text around it) within the limit.
qsizetype room(const QString& inserted, const QString& rest, TextLimit l) {
    const std::size_t restBytes = std::size_t(rest.toUtf8().size());
    const std::size_t restUnits = std::size_t(rest.size());
    // A limit already used up must return here, since a remainder of 0 passed to graphemePrefix
    // would mean no limit. With 10 bytes allowed and 7 in the rest, 3 remain, so of two 2-byte
    // letters one is kept.
    if ((l.bytes && restBytes >= l.bytes) || (l.units && restUnits >= l.units))
        return 0;
    return graphemePrefix(inserted, l.units ? qsizetype(l.units - restUnits) : 0,
                          l.bytes ? l.bytes - restBytes : 0);
}

// Compares the new text with the one before it: what lies between their common start and end
// was inserted, and only that is cut.
class LimitValidator : public QValidator {
public:
    LimitValidator(QLineEdit* edit, TextLimit limit)
        : QValidator(edit), limit_(limit), last_(edit->text()) {}
    State validate(QString& input, int& pos) const override {
        if (!fits(input, limit_)) {
            qsizetype head = 0;
            const qsizetype most = std::min(input.size(), last_.size());
            while (head < most && input[head] == last_[head])
                ++head;
            qsizetype tail = 0;
            // The bound keeps the common end from overlapping the common start. With 5 units
            // allowed, "abcd" becoming "abXYZcd" gives head 2 and tail 2; one unit of "XYZ" fits,
            // leaving "abXcd" and the cursor at 3.
            while (tail < most - head &&
                   input[input.size() - 1 - tail] == last_[last_.size() - 1 - tail])
                ++tail;
            const QString inserted = input.mid(head, input.size() - head - tail);
            const QString rest = input.left(head) + input.right(tail);
            // The surrounding text can be too long by itself, as when the field was over the limit
            // before the validator came; then the whole text is cut from its end.
            if (!fits(rest, limit_)) {
                input = input.left(graphemePrefix(input, qsizetype(limit_.units), limit_.bytes));
                pos = std::min(pos, int(input.size()));
            } else {
                const qsizetype keep = room(inserted, rest, limit_);
                input = input.left(head) + inserted.left(keep) + input.right(tail);
                pos = int(head + keep);
            }
        }
        last_ = input;
        return Acceptable;
    }

private:
    TextLimit limit_;
    mutable QString last_;
};

// Cuts what was just typed, pasted or dropped into a text box back to the limit.
class TextWatcher : public QObject {
public:
    static constexpr const char* kName = "dlv-entry-limit";
    TextWatcher(QPlainTextEdit* edit, TextLimit limit) : QObject(edit), edit_(edit), limit_(limit) {
        setObjectName(QLatin1String(kName));
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { cut(position, added); });
    }

private:
    void cut(int position, int added) {
        if (busy_ || added <= 0 || !edit_)
            return;
        const QString all = edit_->toPlainText();
        if (fits(all, limit_))
            return;
        // The document's count can include its closing paragraph mark, which toPlainText leaves
        // out, so both numbers are brought inside the text.
        position = std::clamp(position, 0, int(all.size()));
        added = std::min(added, int(all.size()) - position);
        const QString inserted = all.mid(position, added);
        const QString rest = all.left(position) + all.mid(position + added);
        const qsizetype keep = room(inserted, rest, limit_);
        // The removal makes the document signal again from inside this call; busy_ turns that
        // second pass away.
        busy_ = true;
        QTextCursor c(edit_->document());
        c.setPosition(position + int(keep));
        c.setPosition(position + added, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        busy_ = false;
    }

    QPointer<QPlainTextEdit> edit_;
    TextLimit limit_;
    bool busy_ = false;
};

} // namespace

void limitEntry(QWidget* widget, TextLimit limit) {
    if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        // A validator of another kind is not deleted, though setValidator below still takes its
        // place.
        if (auto* old = e->validator(); old && dynamic_cast<const LimitValidator*>(old))
            delete old;
        e->setValidator(limit.bytes || limit.units ? new LimitValidator(e, limit) : nullptr);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(widget)) {
        for (QObject* w : t->children())
            if (w->objectName() == QLatin1String(TextWatcher::kName))
                delete w;
        if (limit.bytes || limit.units)
            new TextWatcher(t, limit);
    }
}

} // namespace dlv
