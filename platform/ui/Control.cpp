// Control properties applied to their widgets; values move between widget and variable here.
#include "platform/ui/Control.h"

#include "platform/ui/EntryLimit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/PictureSpin.h"
#include "platform/ui/PictureText.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

namespace dlv {

// Joins a control's description, held in desc_, to the Qt widget or menu action that shows it.
// Setters for the look store into the description first and touch the widget only if there is one,
// so they work before attach(), which then applies what was stored. Values move through the
// binding: display() formats the variable into the widget, and update() reads the widget back and
// returns false when the text can't be read or stored. What depends on other controls, such as
// tabs, radio buttons and the conversion of units to pixels, goes through the window.
struct Control::Extra {};

Control::Control(Window* window, ControlDesc desc) : window_(window), desc_(std::move(desc)) {
    hidden_ = desc_.attrs & AttrHidden;
    disabled_ = desc_.attrs & AttrDisabled;
    // The bold attribute is folded into the font, so applyFont() has one place to look. A later
    // setFont() replaces the whole font, this bold included.
    if (desc_.attrs & AttrBold)
        desc_.font.bold = true;
}

Control::~Control() = default;

// Either pointer may be null: a menu entry can have just an action. Position and value are not
// applied here; they follow from setPosition() and display().
void Control::attach(QWidget* w, QAction* a) {
    widget_ = w;
    action_ = a;
    applyFont();
    applyColors();
    if (widget_ && !desc_.tip.isEmpty())
        widget_->setToolTip(desc_.tip);
    if (widget_)
        widget_->setEnabled(!disabled_);
    if (action_) {
        action_->setEnabled(!disabled_);
        action_->setVisible(!hidden_);
    }
    applyVisibility();
    applyLimit();
}

void Control::applyLimit() {
    if (!widget_ || (desc_.kind != ControlKind::Entry && desc_.kind != ControlKind::Text))
        return;
    // Zero units count as no limit. A variable of 20 with a picture 12 wide gives 12; without a
    // variable limit the picture's 12 stands alone, and a Text control uses the variable's limit
    // only.
    TextLimit l = desc_.bind && desc_.bind->isText() ? desc_.bind->limit() : TextLimit{};
    // An entry takes what its picture shows as well as what its variable stores.
    if (const int width = desc_.kind == ControlKind::Entry ? textPictureWidth(desc_.picture) : 0)
        l.units = l.units ? std::min<std::size_t>(l.units, std::size_t(width)) : std::size_t(width);
    limitEntry(widget_, l);
}

// Turns a caption with access-key marks into what the user reads: "&File" gives "File" and "Save
// && Close" gives "Save & Close". Doubled marks are set aside first, or removing the single ones
// would take them too.
static QString plainText(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(u'\x01', u'&');
    return s;
}

QString Control::text() const {
    switch (desc_.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
        return screenText();
    case ControlKind::String:
        // A bound string answers with what its label shows, or with the formatted variable while
        // there is no label. An unbound one gives the stored caption, access-key marks included.
        if (desc_.bind)
            return widget_ ? screenText() : formattedValue();
        return desc_.text;
    default:
        return desc_.text;
    }
}

void Control::setText(const QString& t) {
    switch (desc_.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo: {
        setScreenText(t);
        // setScreenText() marks the control as changed, but text set by the program is not a
        // user's edit. The variable itself is not touched here; update() does that.
        changed_ = false;
        return;
    }
    default:
        break;
    }
    desc_.text = t;
    if (action_)
        action_->setText(t);
    if (!widget_)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(widget_)) {
        if (desc_.kind == ControlKind::Image)
            showPicture(l, t);
        else
            l->setText(desc_.kind == ControlKind::String ? plainText(t) : t);
    } else if (auto* g = qobject_cast<QGroupBox*>(widget_))
        g->setTitle(t);
    else if (desc_.kind == ControlKind::Tab) {
        // A tab's caption stands in the tab bar of its parent sheet. The entry is found by the
        // control number kept in the tab data, since a position in the bar is not a control
        // number.
        Control* sheet = window_->find(desc_.parent);
        if (sheet && sheet->widget_)
            if (auto* bar = qobject_cast<QTabBar*>(sheet->widget_)) {
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabData(i).toInt() == desc_.number)
                        bar->setTabText(i, t);
            }
    }
}

QRect Control::position() const {
    return desc_.at;
}

void Control::setPosition(const QRect& r) {
    desc_.at = r;
    applyGeometry();
}

void Control::move(int x, int y) {
    desc_.at.moveTo(x, y);
    applyGeometry();
}

void Control::resize(int w, int h) {
    desc_.at.setSize(QSize(w, h));
    applyGeometry();
}

// The flag stays set, so values given to move() and resize() afterwards count as pixels too, not
// as the window's units.
void Control::setPixelPosition(const QRect& r) {
    desc_.at = r;
    pixels_ = true;
    applyGeometry();
}

QRect Control::pixelPosition() const {
    // applyGeometry() splits a sheet's rectangle between bar and page, so the two are joined again
    // here.
    if (widget_ && desc_.kind == ControlKind::Sheet) {
        // The tab bar and the page below it.
        QRect r = widget_->geometry();
        if (auto* page = qobject_cast<QWidget*>(widget_->property("dlvPage").value<QObject*>()))
            r = r.united(page->geometry());
        return r;
    }
    if (widget_)
        return widget_->geometry();
    const QRect& r = desc_.at;
    if (pixels_)
        return r;
    return QRect(window_->pixelsX(r.x()), window_->pixelsY(r.y()), window_->pixelsX(r.width()),
                 window_->pixelsY(r.height()));
}

void Control::applyGeometry() {
    // These kinds have no rectangle of their own to place: the tab bar, the menu or the action's
    // owner lays them out.
    if (!widget_ || desc_.kind == ControlKind::Tab || desc_.kind == ControlKind::Item ||
        desc_.kind == ControlKind::Menu || desc_.kind == ControlKind::Separator || action_)
        return;
    const QRect& r = desc_.at;
    // A width or height of zero or less means the widget's own preferred size. So a width of 0
    // with a height of 12 takes the hint for the width and converts only the 12.
    const QSize hint = widget_->sizeHint();
    const QRect g = pixels_ ? QRect(r.x(), r.y(), r.width() > 0 ? r.width() : hint.width(),
                                    r.height() > 0 ? r.height() : hint.height())
                            : QRect(window_->pixelsX(r.x()), window_->pixelsY(r.y()),
                                    r.width() > 0 ? window_->pixelsX(r.width()) : hint.width(),
                                    r.height() > 0 ? window_->pixelsY(r.height()) : hint.height());
    if (desc_.kind == ControlKind::Sheet) {
        // The tabs stand at the top of the sheet's rectangle, its page below them: the tab bar
        // covers no more than its tabs, so the controls on the page get their clicks.
        auto* bar = qobject_cast<QTabBar*>(widget_);
        // The page starts one pixel up under the tabs so that the two join. With a rectangle at y
        // 100, 200 high, and tabs 24 high, the page gets y 123 and height 177, and still ends at
        // 300. A hidden bar counts as 0 and leaves the page the whole rectangle. isHidden() is
        // asked instead of isVisible() because a bar in a window not yet shown is not visible but
        // will need its space.
        const int th = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
        if (auto* page = qobject_cast<QWidget*>(widget_->property("dlvPage").value<QObject*>()))
            page->setGeometry(g.x(), g.y() + std::max(0, th - 1), g.width(),
                              std::max(0, g.height() - std::max(0, th - 1)));
        widget_->setGeometry(g.x(), g.y(), g.width(), std::max(th, 1));
        return;
    }
    widget_->setGeometry(g);
}

void Control::toFront() {
    if (widget_)
        widget_->raise();
}

void Control::hide() {
    hidden_ = true;
    applyVisibility();
}

void Control::show() {
    hidden_ = false;
    applyVisibility();
}

// Answers from the flags and the window, not from the widget, so it also works for a control that
// has none.
bool Control::visibleOnScreen() const {
    return !hidden_ && !hiddenByTab_ && window_->isOpen();
}

// Kept apart from hidden_ so that changing tabs doesn't undo a hide(): a control the program hid
// stays hidden when its tab comes to the front.
void Control::setHiddenByTab(bool h) {
    hiddenByTab_ = h;
    applyVisibility();
}

void Control::applyVisibility() {
    if (action_) {
        action_->setVisible(!hidden_);
        return;
    }
    if (desc_.kind == ControlKind::Tab) {
        // A tab is hidden in its sheet's bar, and the window then works out again which controls
        // show.
        tabBarDo([this](QTabBar* bar, int i) { bar->setTabVisible(i, !hidden_); });
        window_->updateTabVisibility();
        return;
    }
    if (!widget_)
        return;
    // A sheet without visible tabs never shows its tab bar.
    const bool noBar = desc_.kind == ControlKind::Sheet && (desc_.attrs & AttrNoSheet);
    // Hiding the bar also changes the layout, because applyGeometry() leaves no room for a hidden
    // bar. Visibility therefore has to be applied before the geometry.
    widget_->setVisible(!hidden_ && !hiddenByTab_ && !noBar);
    if (desc_.kind == ControlKind::Option || desc_.kind == ControlKind::Group ||
        desc_.kind == ControlKind::Sheet) {
        // What a container holds hides with it.
        window_->updateTabVisibility();
    }
}

void Control::enable() {
    disabled_ = false;
    if (widget_)
        widget_->setEnabled(true);
    if (action_)
        action_->setEnabled(true);
    if (desc_.kind == ControlKind::Tab)
        tabBarDo([](QTabBar* bar, int i) { bar->setTabEnabled(i, true); });
}

void Control::disable() {
    disabled_ = true;
    if (widget_)
        widget_->setEnabled(false);
    if (action_)
        action_->setEnabled(false);
    if (desc_.kind == ControlKind::Tab)
        tabBarDo([](QTabBar* bar, int i) { bar->setTabEnabled(i, false); });
}

// Runs `f` on the bar entry that carries this control's number, and does nothing when the parent
// is not a sheet with a tab bar.
void Control::tabBarDo(const std::function<void(QTabBar*, int)>& f) {
    Control* sheet = window_->find(desc_.parent);
    auto* bar = sheet ? qobject_cast<QTabBar*>(sheet->widget_) : nullptr;
    if (!bar)
        return;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabData(i).toInt() == desc_.number) {
            // Hiding or disabling the current tab makes Qt choose another one and signal it. The
            // block keeps that from looking like a click by the user.
            QSignalBlocker block(bar);
            f(bar, i);
        }
}

void Control::setReadOnly(bool on) {
    if (on)
        desc_.attrs |= AttrReadOnly;
    else
        desc_.attrs &= ~AttrReadOnly;
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setReadOnly(on);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(widget_))
        t->setReadOnly(on);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(widget_))
        s->setReadOnly(on);
}

void Control::setRequired(bool on) {
    if (on)
        desc_.attrs |= AttrRequired;
    else
        desc_.attrs &= ~AttrRequired;
}

void Control::setSkip(bool on) {
    if (on)
        desc_.attrs |= AttrSkip;
    else
        desc_.attrs &= ~AttrSkip;
    // A skipped control is passed over by the Tab key but can still be reached with the mouse.
    if (widget_)
        widget_->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
}

void Control::setFont(const FontDesc& f) {
    desc_.font = f;
    applyFont();
    // The text colour may come from the font description, so a new font can change the colours as
    // well.
    applyColors();
}

void Control::applyFont() {
    if (!widget_)
        return;
    FontDesc f = desc_.font;
    // A description that asks for nothing leaves the widget with the font it has. One that only
    // sets a colour also ends here, as applyColors() deals with that.
    if (f.face.isEmpty() && f.size == 0 && !f.bold && !f.italic && !f.underline)
        return;
    widget_->setFont(makeFont(f, window_->client() ? window_->client()->font() : QFont()));
}

void Control::setColor(int text, int back, int selectedText, int selectedBack) {
    desc_.textColor = text;
    desc_.backColor = back;
    desc_.selectedTextColor = selectedText;
    desc_.selectedBackColor = selectedBack;
    applyColors();
}

void Control::applyColors() {
    if (!widget_)
        return;
    QPalette pal = widget_->palette();
    // An explicit text colour wins over the font's. Negative means not set, while 0 is a colour
    // like the others.
    const int fg = desc_.textColor >= 0 ? desc_.textColor : desc_.font.color;
    if (fg >= 0) {
        // Labels, entry fields and buttons take their text colour from different palette roles, so
        // the three are set together.
        pal.setColor(QPalette::WindowText, colorOf(fg));
        pal.setColor(QPalette::Text, colorOf(fg));
        pal.setColor(QPalette::ButtonText, colorOf(fg));
    }
    if (desc_.backColor >= 0) {
        pal.setColor(QPalette::Window, colorOf(desc_.backColor));
        pal.setColor(QPalette::Base, colorOf(desc_.backColor));
        pal.setColor(QPalette::Button, colorOf(desc_.backColor));
        // Without this a child widget such as a label would not paint its background colour.
        widget_->setAutoFillBackground(true);
    }
    if (desc_.selectedTextColor >= 0)
        pal.setColor(QPalette::HighlightedText, colorOf(desc_.selectedTextColor));
    if (desc_.selectedBackColor >= 0)
        pal.setColor(QPalette::Highlight, colorOf(desc_.selectedBackColor));
    widget_->setPalette(pal);
    // The list's table is a widget inside this one and gets the palette directly.
    if (auto* lw = dynamic_cast<ListWidget*>(widget_))
        lw->view()->setPalette(pal);
}

void Control::setIcon(const QString& name) {
    desc_.icon = name;
    if (action_)
        action_->setIcon(imageIcon(name));
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        b->setIcon(name.isEmpty() ? QIcon() : imageIcon(name));
    else if (auto* l = qobject_cast<QLabel*>(widget_); l && desc_.kind == ControlKind::Image)
        showPicture(l, name);
}

void Control::setTip(const QString& tip) {
    desc_.tip = tip;
    if (widget_)
        widget_->setToolTip(tip);
    if (action_)
        action_->setToolTip(tip);
}

void Control::setPicture(const QString& p) {
    desc_.picture = p;
    // The limit depends on the picture, so it is renewed before the value is shown in its new
    // form.
    applyLimit();
    display();
}

void Control::setBinding(std::shared_ptr<ControlBinding> b) {
    desc_.bind = std::move(b);
    applyLimit();
    display();
}

QString Control::formattedValue() const {
    if (!desc_.bind)
        return {};
    return showByPicture(desc_.picture, desc_.bind->get());
}

// Copies the variable into the widget. Without a binding or a widget nothing changes, and the
// signals of value widgets are blocked so that handlers don't take this for user input.
void Control::display() {
    if (!widget_)
        return;
    switch (desc_.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
        if (desc_.bind) {
            if (desc_.kind == ControlKind::Spin) {
                if (auto* s = dynamic_cast<PictureSpin*>(widget_)) {
                    QSignalBlocker block(s);
                    s->setValue(desc_.bind->get());
                }
            } else if (desc_.kind == ControlKind::Text) {
                // A multi-line text is shown as stored, without going through the picture.
                setScreenText(desc_.bind->get().toString());
            } else {
                setScreenText(formattedValue());
            }
            // What is on screen now comes from the variable, so there is no edit waiting for
            // update().
            changed_ = false;
        }
        break;
    case ControlKind::String:
        if (desc_.bind) {
            if (auto* l = qobject_cast<QLabel*>(widget_))
                l->setText(formattedValue());
        }
        break;
    case ControlKind::Check:
        if (desc_.bind) {
            // Trailing blanks don't count in the comparison: a variable holding "Y  " ticks a box
            // whose true value is "Y".
            const QString v = rtrimmed(desc_.bind->get().toString());
            QSignalBlocker block(widget_);
            if (auto* b = qobject_cast<QAbstractButton*>(widget_))
                b->setChecked(v == rtrimmed(desc_.trueValue));
        }
        break;
    case ControlKind::Option:
        if (desc_.bind) {
            const QString v = rtrimmed(desc_.bind->get().toString());
            // The option's value is shown by its radio buttons, which are the ones whose parent is
            // the number in desc_.use.
            for (auto& c : window_->controlList()) {
                if (c->desc_.kind != ControlKind::Radio || c->desc_.parent != desc_.use ||
                    !c->widget_)
                    continue;
                // A radio button without a value of its own stands for its caption, so "&Red" is
                // chosen by a variable holding "Red".
                const QString rv =
                    c->desc_.value.isEmpty() ? plainText(c->desc_.text) : c->desc_.value;
                QSignalBlocker block(c->widget_);
                static_cast<QAbstractButton*>(c->widget_)->setChecked(rtrimmed(rv) == v);
            }
        }
        break;
    case ControlKind::Progress:
        if (desc_.bind)
            setProgress(desc_.bind->get().toDouble());
        break;
    default:
        break;
    }
}

// Copies the widget into the variable. True also covers the cases with nothing to store, such as
// no binding. On false the typed text is left on screen and changed_ is not cleared, so the user
// can correct it.
bool Control::update() {
    if (!desc_.bind || !widget_)
        return true;
    switch (desc_.kind) {
    case ControlKind::Entry:
    case ControlKind::Combo: {
        QString t = screenText();
        // A text that still reads as the variable shows leaves the variable as it is: reading
        // it back through a picture that drops part of the value (seconds of a time shown as
        // hours and minutes) would change it.
        if (t == formattedValue()) {
            changed_ = false;
            return true;
        }
        // Capitals are made before the text is read, so the variable gets them as well as the
        // screen.
        if (desc_.attrs & AttrUpper)
            t = t.toUpper();
        auto v = readByPicture(desc_.picture, t, desc_.bind->isText());
        // Both steps can fail: the text may not fit the picture, or the binding may refuse the
        // value.
        if (!v || !desc_.bind->set(*v))
            return false;
        changed_ = false;
        // Show the value as the picture gives it back.
        setScreenText(formattedValue());
        // Writing the value back has just marked the control as changed again.
        changed_ = false;
        return true;
    }
    case ControlKind::Text: {
        // Stored as typed, matching display(), which shows this kind without its picture.
        if (!desc_.bind->set(screenText()))
            return false;
        changed_ = false;
        return true;
    }
    case ControlKind::Spin: {
        auto* s = dynamic_cast<PictureSpin*>(widget_);
        if (!s)
            return true;
        // The typed text is read as a value first; an empty result means it is not one, and the
        // variable keeps its old value.
        auto v = s->typedValue();
        if (!v || !desc_.bind->set(*v))
            return false;
        changed_ = false;
        return true;
    }
    case ControlKind::Check: {
        const bool on = checked();
        return desc_.bind->set(on ? desc_.trueValue : desc_.falseValue);
    }
    case ControlKind::Option: {
        const QString v = optionValue();
        // Null means that no radio button is chosen, so the variable is left alone.
        if (v.isNull())
            return true;
        return desc_.bind->set(v);
    }
    default:
        return true;
    }
}

// Splits the text into the lines the user sees, by wrapping it again with the widget's font and
// usable width. An empty text gives an empty list, not one empty line.
QStringList Control::displayLines() const {
    QStringList out;
    const QString all = screenText();
    if (all.isEmpty())
        return out;
    QFont font = window_->client() ? window_->client()->font() : QFont();
    // The designed width and the window's font serve when there is no multi-line widget to
    // measure.
    int width = window_->pixelsX(desc_.at.width());
    if (auto* t = qobject_cast<QPlainTextEdit*>(widget_)) {
        font = t->font();
        // Margin and frame take space on both sides: a widget 200 wide with a margin of 4 and a
        // frame of 1 leaves 190. A vertical scroll bar is taken off only when it is permanently
        // shown.
        width = t->width() - 2 * int(t->document()->documentMargin()) - 2 * t->frameWidth();
        if (t->verticalScrollBar() && t->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            width -= t->verticalScrollBar()->sizeHint().width();
    }
    // Keeps the wrapping width positive for a widget that is very narrow or not yet laid out.
    width = std::max(width, 8);
    QString text = all;
    text.remove(u'\r');
    for (const QString& para : text.split(u'\n')) {
        // An empty paragraph still takes up a line, so "a", a blank line and "b" give three
        // entries.
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption option;
        // Breaks between words where possible, and inside a word that is wider than the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return out;
}

QString Control::screenText() const {
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(widget_))
        return t->toPlainText();
    if (auto* s = dynamic_cast<PictureSpin*>(widget_))
        return s->text();
    if (auto* c = qobject_cast<QComboBox*>(widget_))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(widget_))
        return l->text();
    // With no widget to read, the caption from the description answers.
    return desc_.text;
}

void Control::setScreenText(const QString& text) {
    // Set whatever the new text is. Callers that show the variable's own value clear it again
    // afterwards.
    changed_ = true;
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        QSignalBlocker block(e);
        e->setText(text);
        // Shows the start of a text that is longer than the field.
        e->setCursorPosition(0);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(widget_)) {
        QSignalBlocker block(t);
        // setPlainText() would lose the cursor position and the undo history, so it is skipped
        // when nothing differs.
        if (t->toPlainText() != text)
            t->setPlainText(text);
    } else if (auto* s = dynamic_cast<PictureSpin*>(widget_)) {
        QSignalBlocker block(s);
        s->setTypedText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        QSignalBlocker block(c);
        // The match ignores case, so "red" selects "Red". A text not in the list is shown only if
        // the box can be edited; otherwise the selection stays as it was.
        const int i = c->findText(rtrimmed(text), Qt::MatchFixedString);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(text);
    }
}

bool Control::checked() const {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        return b->isChecked();
    if (action_)
        return action_->isChecked();
    return false;
}

void Control::setChecked(bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
        QSignalBlocker block(b);
        b->setChecked(on);
    }
    if (action_) {
        QSignalBlocker block(action_);
        // Qt ignores setChecked() on an action that is not checkable, so this has to come first.
        action_->setCheckable(true);
        action_->setChecked(on);
    }
}

QString Control::optionValue() const {
    for (auto& c : window_->controlList()) {
        if (c->desc_.kind != ControlKind::Radio || c->desc_.parent != desc_.use || !c->widget_)
            continue;
        if (static_cast<QAbstractButton*>(c->widget_)->isChecked())
            return c->desc_.value.isEmpty() ? plainText(c->desc_.text) : c->desc_.value;
    }
    // Null, not merely empty, so that update() can tell that nothing is chosen.
    return QString();
}

// The source is held as a plain pointer here and in the list's model. It must stay alive until
// another one, or null, is set.
void Control::setSource(ListSource* source) {
    source_ = source;
    if (auto* lw = dynamic_cast<ListWidget*>(widget_)) {
        lw->model()->source = source;
        lw->model()->resetAll();
    } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        // A drop-down copies the first column of each row, unlike a list, whose model keeps the
        // source. Later changes to the rows show only after reset().
        QSignalBlocker block(c);
        c->clear();
        if (source)
            for (int r = 0; r < source->rowCount(); ++r)
                c->addItem(source->cell(r, 0).text);
    }
}

void Control::setColumns(std::vector<ListColumn> columns) {
    desc_.columns = std::move(columns);
    // The list is handed the address of desc_.columns, so the columns stay owned by this control.
    if (auto* lw = dynamic_cast<ListWidget*>(widget_))
        lw->setColumns(&desc_.columns, [this](int du) { return window_->pixelsX(du); });
}

std::vector<int> Control::columnWidths() const {
    std::vector<int> out;
    auto* lw = dynamic_cast<ListWidget*>(widget_);
    for (std::size_t c = 0; c < desc_.columns.size(); ++c) {
        const int designed = desc_.columns[c].width;
        if (!lw) {
            out.push_back(designed);
            continue;
        }
        // A column the user left alone keeps its width exactly, whatever the rounding.
        const int px = lw->view()->columnWidth(int(c));
        // If a designed width of 50 converts to 88 pixels and the column still measures 88, the
        // answer is 50, not whatever 88 converts back to.
        out.push_back(px == window_->pixelsX(designed) ? designed : window_->unitsX(px));
    }
    return out;
}

void Control::setFormat(const QString& format) {
    desc_.format = format;
}

void Control::reset() {
    if (auto* lw = dynamic_cast<ListWidget*>(widget_)) {
        const int sel = selected();
        lw->model()->resetAll();
        // The selection is kept by row number, not by content. With row 8 selected and 5 rows
        // left, row 5 is selected; with none left, the selection is cleared.
        if (sel > 0)
            setSelected(std::min(sel, lw->model()->rowCount()));
    } else if (qobject_cast<QComboBox*>(widget_)) {
        setSource(source_);
    }
}

// Rows count from 1 here and from 0 in the model. A number outside the list is ignored.
void Control::refreshRow(int row) {
    if (auto* lw = dynamic_cast<ListWidget*>(widget_))
        if (row >= 1 && row <= lw->model()->rowCount())
            lw->model()->rowChanged(row - 1);
}

// Gives a position from 1, or 0 for no selection; Qt's -1 for none becomes 0 by the same addition.
// For a sheet this is the place in the bar, whereas currentTab() gives the tab's number.
int Control::selected() const {
    if (auto* lw = dynamic_cast<ListWidget*>(widget_)) {
        const QModelIndex i = lw->view()->currentIndex();
        return i.isValid() ? i.row() + 1 : 0;
    }
    if (auto* c = qobject_cast<QComboBox*>(widget_))
        return c->currentIndex() + 1;
    if (auto* bar = qobject_cast<QTabBar*>(widget_))
        return bar->currentIndex() + 1;
    return 0;
}

void Control::setSelected(int row) {
    if (auto* lw = dynamic_cast<ListWidget*>(widget_)) {
        // Selecting from code must not run the handlers for a user's selection. The view misses
        // these signals too, which is why it is repainted at the end.
        QSignalBlocker block(lw->view()->selectionModel());
        if (row <= 0 || row > lw->model()->rowCount()) {
            lw->view()->selectionModel()->clear();
            lw->view()->setCurrentIndex(QModelIndex());
        } else {
            const QModelIndex i = lw->model()->index(row - 1, 0);
            lw->view()->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
            lw->view()->scrollTo(i);
        }
        lw->view()->viewport()->update();
    } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        QSignalBlocker block(c);
        // Row 0 becomes index -1, which leaves the box with nothing selected.
        c->setCurrentIndex(row - 1);
    }
}

int Control::itemsVisible() const {
    if (auto* lw = dynamic_cast<ListWidget*>(widget_))
        return lw->rowsVisible();
    return 0;
}

// Icon numbers start at 1 and are stored one lower. Smaller numbers are ignored, and iconName()
// gives an empty name for numbers not set.
void Control::setIconName(int number, const QString& name) {
    if (number <= 0)
        return;
    // Growing fills the gap with empty names: number 5 in a list of 2 leaves 3 and 4 empty.
    if (int(iconNames_.size()) < number)
        iconNames_.resize(number);
    iconNames_[number - 1] = name;
    if (auto* lw = dynamic_cast<ListWidget*>(widget_))
        lw->view()->viewport()->update();
}

QString Control::iconName(int number) const {
    if (number <= 0 || number > int(iconNames_.size()))
        return {};
    return iconNames_[number - 1];
}

void Control::setThumb(int percent) {
    // Remembered even without a scroll bar; 130 is stored as 100.
    thumb_ = std::clamp(percent, 0, 100);
    if (auto* lw = dynamic_cast<ListWidget*>(widget_))
        if (lw->bar()) {
            QSignalBlocker block(lw->bar());
            lw->bar()->setValue(thumb_);
        }
}

int Control::thumb() const {
    return thumb_;
}

void Control::setItems(const QString& items) {
    desc_.items = items;
    if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        QSignalBlocker block(c);
        c->clear();
        // Splitting an empty text would give one empty item instead of none.
        if (!items.isEmpty())
            c->addItems(items.split(u'|'));
    }
}

int Control::currentTab() const {
    if (auto* bar = qobject_cast<QTabBar*>(widget_)) {
        const int i = bar->currentIndex();
        return i >= 0 ? bar->tabData(i).toInt() : 0;
    }
    return 0;
}

void Control::setCurrentTab(int tabNumber) {
    if (auto* bar = qobject_cast<QTabBar*>(widget_)) {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabData(i).toInt() == tabNumber) {
                // The window is told once below, so the bar's own signal is not needed.
                QSignalBlocker block(bar);
                bar->setCurrentIndex(i);
            }
        window_->updateTabVisibility();
    }
}

void Control::setRange(double low, double high) {
    desc_.low = low;
    desc_.high = high;
    // A progress bar counts in whole numbers, so fractions are cut off; the spin box receives the
    // limits unrounded.
    if (auto* p = qobject_cast<QProgressBar*>(widget_))
        p->setRange(int(low), int(high));
    if (auto* s = dynamic_cast<PictureSpin*>(widget_))
        s->setRange(low, high);
}

double Control::progress() const {
    if (auto* p = qobject_cast<QProgressBar*>(widget_))
        return p->value();
    return 0;
}

void Control::setProgress(double value) {
    // The fraction is dropped, not rounded: 99.9 shows as 99.
    if (auto* p = qobject_cast<QProgressBar*>(widget_))
        p->setValue(int(value));
}

} // namespace dlv
