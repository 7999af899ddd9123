// Non-blocking dialogs: shown with show()/popup(), the calling fiber waits for the answer.
#include "platform/ui/Dialogs.h"

#include "platform/threads/Scheduler.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/PendingDialogs.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace dlv {

namespace {
// Shows each dialog as a non-modal Qt widget while the calling logical thread waits, so the event
// loop keeps running. A dialog method builds its widget, describes it in a PendingDialog and
// passes both to waitForAnswer(), which registers the record, stores its id in the widget's
// "dlvDialog" property and waits. The Qt signal handlers read that id back and answer through
// PendingDialogs, and the record's callback stores the value and wakes the thread. Answers travel
// as QVariant, and each method turns its own back into a number, path, flag or font.
std::shared_ptr<DialogService>& slot() {
    static std::shared_ptr<DialogService> d = std::make_shared<WindowDialogs>();
    return d;
}

// Held by shared_ptr in both the waiting call and the answer callback, so a callback that runs
// late still has somewhere to look. The first answer sets done and later ones are dropped.
struct Answer {
    bool done = false;
    QVariant value;
};

// The calling thread's innermost window takes no input while its dialog is up.
class InputPause {
public:
    // Searches from the back of the list and disables the client of the first non-frame window
    // this thread owns. The old state is kept because pauses can nest: an inner pause finds the
    // client already disabled and leaves it so, and the outer one enables it again.
    explicit InputPause(ThreadId t) {
        auto all = Window::all();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->thread() == t && (*it)->kind() != WindowKind::Frame && (*it)->client()) {
                w_ = (*it)->client();
                was_ = w_->isEnabled();
                w_->setEnabled(false);
                window_ = *it;
                break;
            }
    }
    // The pointers are compared with the live list before w_ is used, so a window that has gone is
    // not touched. If the constructor found no window, nothing matches here.
    ~InputPause() {
        // Only when the window is still there (it cannot close while its thread waits here).
        for (Window* w : Window::all())
            if (w == window_ && w->client() == w_)
                w_->setEnabled(was_);
    }

private:
    QWidget* w_ = nullptr;
    Window* window_ = nullptr;
    bool was_ = true;
};

// Registers the dialog, shows it and waits on the calling fiber until it is answered, or until
// close-down reaches the thread: then it answers `cancelled` and goes, so that the frame's exit
// or the session's end never waits behind a box nobody answers. A dialog opened while the
// thread already closes down (a question the close asks) waits for its answer.
QVariant waitForAnswer(PendingDialog d, QWidget* widget, std::function<void()> show,
                       const QVariant& outsideFiber, const QVariant& cancelled) {
    auto& s = Scheduler::instance();
    const ThreadId me = s.current();
    auto answer = std::make_shared<Answer>();
    QPointer<QWidget> guard(widget);
    d.thread = me;
    d.widget = widget;
    d.answer = [answer, me, guard](const QVariant& v) {
        if (answer->done)
            return;
        // Set before hide(), because hiding can raise further signals that answer again, and those
        // must find the question settled.
        answer->done = true;
        answer->value = v;
        if (guard) {
            guard->hide();
            // The callback can run inside one of the widget's own signals, so deletion is left to
            // the event loop instead of destroying the sender in mid-signal.
            guard->deleteLater();
        }
        Scheduler::instance().wake(me);
    };
    // This comes before registration, so the dialog is neither listed nor shown. message() then
    // yields its default button and saveFile() an empty name.
    if (me == 0) {
        // Nothing to yield to outside a logical thread: the default stands.
        if (widget)
            widget->deleteLater();
        return outsideFiber;
    }
    const int id = PendingDialogs::instance().add(d);
    if (widget)
        widget->setProperty("dlvDialog", id);
    // If the callback already ran inside add(), there is nothing to show or wait for. The widget
    // is still valid for setProperty() above, since the callback deletes it only through
    // deleteLater().
    if (!answer->done) {
        InputPause pause(me);
        if (show)
            show();
        // Read once before the wait, to tell a close-down that starts later from one already
        // running. If it is false here and turns true during the wait, the wait ends with
        // `cancelled`; if it is true here, only an answer ends it.
        const bool closingAlready = s.closingDown(me);
        s.waitUntil([&] { return answer->done || (!closingAlready && s.closingDown(me)); });
        if (!answer->done) {
            // Marks the question settled, so a signal that arrives late neither changes the value
            // nor wakes a thread that has moved on.
            answer->done = true;
            answer->value = cancelled;
            if (guard) {
                guard->hide();
                guard->deleteLater();
            }
        }
    }
    PendingDialogs::instance().remove(id);
    return answer->value;
}

// Ignores case, so "Hand" and "hand" both give Critical. NoIcon for any other name tells message()
// to try the name as an image.
QMessageBox::Icon standardIcon(const QString& name) {
    const QString n = name.toLower();
    if (n == u"exclamation")
        return QMessageBox::Warning;
    if (n == u"question")
        return QMessageBox::Question;
    if (n == u"hand")
        return QMessageBox::Critical;
    if (n == u"asterisk" || n == u"information")
        return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

// Splits the list at '|' into item texts without separators, and fills greyed in step, one entry
// per text. "Cut|-|~Paste" gives the texts Cut and Paste with greyed false and true. Empty parts
// stay as items.
QStringList popupItems(const QString& items, std::vector<bool>* greyed) {
    QStringList out;
    for (const QString& raw : items.split(u'|')) {
        if (raw == u"-")
            continue;
        QString t = raw;
        bool grey = false;
        if (t.startsWith(u'~')) {
            grey = true;
            t.remove(0, 1);
        }
        out << t;
        if (greyed)
            greyed->push_back(grey);
    }
    return out;
}
} // namespace

DialogService& dialogs() {
    return *slot();
}

// Null puts the standard dialogs back, so the slot is never empty and dialogs() can dereference it
// unchecked.
void setDialogs(std::shared_ptr<DialogService> d) {
    slot() = d ? std::move(d) : std::make_shared<WindowDialogs>();
}

// One printer for the whole program, created on first use, so what the setup dialog changes is
// seen by later users of printer().
QPrinter& printer() {
    static QPrinter p;
    return p;
}

// Turns description and pattern pairs into Qt's filter syntax, with each letter as a two-case set.
// "Text|*.txt;*.log" becomes "Text (*.[tT][xX][tT] *.[lL][oO][gG])". A last part without a partner
// is ignored.
QString qtFilterOf(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pat : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            pat = pat.trimmed();
            QString ci;
            for (QChar c : pat) {
                if (c.isLetter())
                    ci += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
                else
                    ci += c;
            }
            // As a wildcard "*.*" demands a dot in the name, so it becomes "*" to list files
            // without an extension too.
            patterns << (pat == u"*.*" ? QStringLiteral("*") : ci);
        }
        out << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// Returns the 1-based number of the button pressed, or 0 when the box ends without one. Outside a
// logical thread it returns m.defaultButton without showing the box.
int WindowDialogs::message(const CustomMessage& m) {
    QString text = m.text;
    text.replace(u'|', u'\n');
    auto* box = new QMessageBox;
    // waitForAnswer() deletes the widget, so closing it must not do so as well.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(m.caption);
    box->setText(text);
    box->setModal(false);
    if (m.systemModal)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QMessageBox::Icon std = standardIcon(m.icon);
    if (std != QMessageBox::NoIcon)
        box->setIcon(std);
    else if (!m.icon.isEmpty())
        box->setIconPixmap(imagePixmap(m.icon).scaled(32, 32, Qt::KeepAspectRatio));
    std::vector<QAbstractButton*> buttons;
    for (const QString& b : m.buttons)
        buttons.push_back(box->addButton(b, QMessageBox::AcceptRole));
    // The number is 1-based; 0 or a number past the last button leaves the choice of default to
    // Qt.
    if (m.defaultButton >= 1 && m.defaultButton <= int(buttons.size()))
        box->setDefaultButton(static_cast<QPushButton*>(buttons[m.defaultButton - 1]));
    PendingDialog d;
    d.kind = PendingDialog::Message;
    d.caption = m.caption;
    d.text = m.text;
    d.choices = m.buttons;
    d.defaultChoice = m.defaultButton;
    d.icon = m.icon;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [box, buttons](QAbstractButton* b) {
        // Read at click time, because the property is set only when waitForAnswer() registers the
        // box, after these connections are made.
        const int id = box->property("dlvDialog").toInt();
        auto it = std::find(buttons.begin(), buttons.end(), b);
        PendingDialogs::instance().answer(id, int(it - buttons.begin()) + 1);
    });
    // Also fires after a button click, but buttonClicked comes first and its number stands. The 0
    // counts only when no button was pressed.
    QObject::connect(box, &QMessageBox::finished, box, [box](int) {
        PendingDialogs::instance().answer(box->property("dlvDialog").toInt(), 0);
    });
    const bool onTop = m.systemModal;
    return waitForAnswer(
               d, box,
               [box, onTop] {
                   box->show();
                   if (onTop) {
                       // Above every window and holding the keyboard, whichever was active.
                       box->raise();
                       box->activateWindow();
                   }
               },
               m.defaultButton, 0)
        .toInt();
}

// Asks until the user cancels, names a new file or agrees to replace an existing one. Returns an
// absolute path, or an empty string on cancel.
QString WindowDialogs::saveFile(const QString& title, const QString& filter,
                                const QString& proposed) {
    QString name = proposed;
    for (;;) {
        // Each round needs a new dialog, since waitForAnswer() disposes of the previous one.
        auto* fd = new QFileDialog(nullptr, title, QDir::currentPath(), qtFilterOf(filter));
        fd->setAttribute(Qt::WA_DeleteOnClose, false);
        fd->setAcceptMode(QFileDialog::AcceptSave);
        fd->setFileMode(QFileDialog::AnyFile);
        // The replace question is ours (Qt's would run a nested loop).
        fd->setOption(QFileDialog::DontUseNativeDialog, true);
        fd->setOption(QFileDialog::DontConfirmOverwrite, true);
        fd->setModal(false);
        if (!name.isEmpty())
            fd->selectFile(name);
        PendingDialog d;
        d.kind = PendingDialog::FileSave;
        d.caption = title;
        d.text = filter;
        d.fileName = name;
        QObject::connect(fd, &QFileDialog::fileSelected, fd, [fd](const QString& f) {
            PendingDialogs::instance().answer(fd->property("dlvDialog").toInt(), f);
        });
        QObject::connect(fd, &QFileDialog::rejected, fd, [fd] {
            PendingDialogs::instance().answer(fd->property("dlvDialog").toInt(), QString());
        });
        QString chosen = waitForAnswer(
                             d, fd, [fd] { fd->show(); }, QString(), QString())
                             .toString();
        if (chosen.isEmpty())
            return {};
        QFileInfo fi(chosen);
        if (fi.isRelative())
            fi = QFileInfo(QDir::current(), chosen);
        if (fi.suffix().isEmpty()) {
            // The first filter's extension, as the dialog offers it.
            static const QRegularExpression ext(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
            auto match = ext.match(filter);
            if (match.hasMatch())
                fi = QFileInfo(fi.absoluteFilePath() + u'.' + match.captured(1));
        }
        // Checked after the extension is added, so the question concerns the file that will really
        // be written.
        if (!fi.exists())
            return fi.absoluteFilePath();
        CustomMessage ask;
        ask.caption = title;
        ask.icon = QStringLiteral("Question");
        ask.text = fi.fileName() + QStringLiteral(" already exists.|Do you want to replace it?");
        ask.buttons = {QStringLiteral("&Yes"), QStringLiteral("&No")};
        ask.defaultButton = 2;
        // Goes through dialogs(), so a service installed with setDialogs() gets this question too.
        // Only Yes returns the path; No or a closed box starts another round.
        if (dialogs().message(ask) == 1)
            return fi.absoluteFilePath();
        name = fi.fileName();
    }
}

bool WindowDialogs::printerSetup() {
    auto* pd = new QPrintDialog(&printer());
    pd->setAttribute(Qt::WA_DeleteOnClose, false);
    pd->setModal(false);
    PendingDialog d;
    d.kind = PendingDialog::PrinterSetup;
    d.caption = QStringLiteral("Print Setup");
    QObject::connect(pd, &QDialog::accepted, pd, [pd] {
        PendingDialogs::instance().answer(pd->property("dlvDialog").toInt(), true);
    });
    QObject::connect(pd, &QDialog::rejected, pd, [pd] {
        PendingDialogs::instance().answer(pd->property("dlvDialog").toInt(), false);
    });
    return waitForAnswer(
               d, pd, [pd] { pd->show(); }, false, false)
        .toBool();
}

// Returns nothing on cancel. Otherwise it copies initial and overwrites the five attributes
// carried in the answer map, so other fields of the description keep their values.
std::optional<FontDesc> WindowDialogs::chooseFont(const FontDesc& initial) {
    auto* fd = new QFontDialog(makeFont(initial, windowFont(FontDesc{})));
    fd->setAttribute(Qt::WA_DeleteOnClose, false);
    fd->setOption(QFontDialog::DontUseNativeDialog, true);
    fd->setModal(false);
    PendingDialog d;
    d.kind = PendingDialog::Font;
    d.caption = QStringLiteral("Font");
    d.text = initial.face;
    QObject::connect(fd, &QFontDialog::fontSelected, fd, [fd](const QFont& f) {
        QVariantMap m{{QStringLiteral("face"), f.family()},
                      {QStringLiteral("size"), f.pointSize()},
                      {QStringLiteral("bold"), f.bold()},
                      {QStringLiteral("italic"), f.italic()},
                      {QStringLiteral("underline"), f.underline()}};
        PendingDialogs::instance().answer(fd->property("dlvDialog").toInt(), m);
    });
    QObject::connect(fd, &QDialog::rejected, fd, [fd] {
        PendingDialogs::instance().answer(fd->property("dlvDialog").toInt(), QVariant());
    });
    const QVariant v = waitForAnswer(
        d, fd, [fd] { fd->show(); }, QVariant(), QVariant());
    if (!v.isValid() || v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap m = v.toMap();
    FontDesc out = initial;
    out.face = m.value(QStringLiteral("face")).toString();
    out.size = m.value(QStringLiteral("size")).toInt();
    out.bold = m.value(QStringLiteral("bold")).toBool();
    out.italic = m.value(QStringLiteral("italic")).toBool();
    out.underline = m.value(QStringLiteral("underline")).toBool();
    return out;
}

// Returns the 1-based number of the chosen item, or 0 when dismissed. Separators take no number
// but greyed items do: in "Cut|-|~Paste", Paste is 2.
int WindowDialogs::popup(const QString& items, QPoint at) {
    auto* menu = new QMenu;
    std::vector<bool> greyed;
    const QStringList shown = popupItems(items, &greyed);
    int n = 0;
    for (const QString& raw : items.split(u'|')) {
        // Must skip exactly what popupItems() skips, or number would index the wrong entry of
        // shown and greyed.
        if (raw == u"-") {
            menu->addSeparator();
            continue;
        }
        const int number = ++n;
        QAction* a = menu->addAction(shown[number - 1]);
        a->setEnabled(!greyed[number - 1]);
        QObject::connect(a, &QAction::triggered, menu, [menu, number] {
            PendingDialogs::instance().answer(menu->property("dlvDialog").toInt(), number);
        });
    }
    // Dismissed: the menu hides without an item; triggered comes first when one was chosen.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        QPointer<QMenu> m(menu);
        // The zero timer lets a chosen item's answer go first, so 0 counts only for a real
        // dismissal. The menu may be deleted before the timer fires, hence the QPointer.
        QTimer::singleShot(0, [m] {
            if (m)
                PendingDialogs::instance().answer(m->property("dlvDialog").toInt(), 0);
        });
    });
    PendingDialog d;
    d.kind = PendingDialog::Popup;
    d.text = items;
    d.choices = shown;
    const QPoint where = at.x() < 0 ? QCursor::pos() : at;
    return waitForAnswer(
               d, menu, [menu, where] { menu->popup(where); }, 0, 0)
        .toInt();
}

} // namespace dlv
