// The tip window's life: open the tip files, read and place the tip, build it on its own event,
// follow links and buttons, keep the history, and close on focus loss or a click on the tip.
#include "helptips/TipWindow.h"

#include "helptips/CommandSwitch.h"
#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Window.h"

#include <QDebug>

using namespace dlv;

// Runs one tip window from opening to closing over the state held in s_. init opens the tip files,
// fills the state through ReadTip, places the window and posts EventBuildTip, so the pieces are
// built later, in takeWindowEvent. Clicks go from takeAccepted to TakeTipControlEvent, which
// follows a link or presses a button; tip links and the history arrows change the request and
// repeat the clear, read and build steps through showRequested. OpenTipFiles has to succeed first,
// because it creates layout_ and editing_, which the later steps use without a check. The window
// closes itself by posting EventCloseWindow, and kill releases the files and lists.
int TipColor = 0;
// Shared by the tip windows. A text set before a window starts is kept; init fills in the default
// while it is blank.
QString MissingTipText;

namespace {

constexpr int MinTipWidth = 270; // 169 x 1.6
// Extra room left above the control in edit mode, where PlaceTipWindow uses it in place of the
// usual gap of 2.
constexpr int CaptionHeight = 12;
constexpr int KeyAltE = KeyAlt | 'E';
constexpr int KeyAltC = KeyAlt | 'C';
constexpr int KeyAltH = KeyAlt | 'H';
constexpr int KeyAltJ = KeyAlt | 'J';
// Relies on the function keys having consecutive codes after KeyF1.
constexpr int KeyF2 = KeyF1 + 1;
constexpr int KeyF3 = KeyF1 + 2;

// Shows the text only when the named command switch is on, so these calls are silent in normal
// use.
void diagnostic(const char* name, const QString& text) {
    if (CommandSwitch(QString::fromLatin1(name)))
        messages().stop(text);
}

// A command line split into its program and arguments as a shell would, without any shell:
// blanks separate, double quotes group.
QStringList splitCommand(const QString& line) {
    QStringList out;
    QString cur;
    // Set once a quote is seen in the current argument, so that an empty pair of quotes still
    // yields an empty argument instead of vanishing with the blanks.
    bool quoted = false, any = false;
    for (const QChar c : line) {
        // The quote itself is dropped and only toggles grouping: prog "a b" c gives prog, a b and
        // c. A quote that is not closed groups the rest of the line.
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            // A run of blanks gives no empty arguments, since cur is empty and any is false after
            // the first of them.
            if (any || !cur.isEmpty())
                out << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    // The last argument has no blank after it, so it is added here.
    if (any || !cur.isEmpty())
        out << cur;
    return out;
}

} // namespace

// s_ takes its own copy of the request and sets up both file objects with the request's file name;
// they are opened later, in OpenTipFiles.
TipWindow::TipWindow(const TipRequest& request)
    : WindowProcedure(QStringLiteral("TipWindow")), s_(request) {}

TipWindow::~TipWindow() = default;

WindowDesc TipWindow::describe() {
    WindowDesc w;
    w.at = {0, 0, 169, 165};
    w.kind = WindowKind::Dialog;
    w.attrs = WinToolWindow | WinNoTitle | WinHidden | WinResizable;
    // Zero stands for the default colour. OpenTipFiles later stores the default in TipColor
    // itself, but this description is built before that.
    w.backColor = TipColor == 0 ? DefaultTipColor : TipColor;
    w.add(Ctl(ControlKind::Box, "?BOX1", {1, 1, 167, 163}));
    w.add(Ctl::string("?BACK:2", {3, 1, 10, 7}, "<<").font({}, 6).fontColor(0xC0C0C0));
    w.add(Ctl::string("?FORWARD:2", {155, 1, 10, 7}, ">>").font({}, 6).fontColor(0xC0C0C0));
    // The arrows are pairs: the strings draw the signs, while these regions over them take the
    // click and carry the hint. Both halves must be moved, shown and hidden together, as
    // updateArrows does.
    w.add(Ctl::region("?BACK", {3, 1, 10, 7}).tip("Click here to go to the previous Tip."));
    w.add(Ctl::region("?FORWARD", {155, 1, 10, 7}).tip("Click here to go to the next Tip."));
    w.add(Ctl::sheet("?SHEET1", {-2, -2, 173, 169}).attrs(AttrNoSheet));
    w.add(Ctl::tab("?TAB1", "Tip Window", "?SHEET1").colors(-1, DefaultTipColor));
    w.add(Ctl::tab("?TAB2", "Edit Window", "?SHEET1").hidden());
    w.add(Ctl(ControlKind::Text, "?KLV:HELPTIP", {4, 4, 154, 96})
              .attrs(AttrVScroll)
              .colors(-1, 0xFFFFFF)
              .in("?TAB2"));
    w.add(
        Ctl::prompt("?KLV:PROCEDURENAME:PROMPT", {4, 106, 59, 10}, "&Procedure Name:").in("?TAB2"));
    w.add(Ctl::entry("?KLV:PROCEDURENAME", {65, 105, 93, 10}, "@s50").in("?TAB2"));
    w.add(Ctl::prompt("?KLV:CONTROLNAME:PROMPT", {4, 119, 59, 10}, "&Control Name:").in("?TAB2"));
    w.add(Ctl::entry("?KLV:CONTROLNAME", {65, 118, 93, 10}, "@s50").in("?TAB2"));
    w.add(Ctl::prompt("?KLV:CONTROLTYPE:PROMPT", {4, 132, 59, 10}, "Control &Type:").in("?TAB2"));
    w.add(Ctl::entry("?KLV:CONTROLTYPE", {65, 131, 93, 10}, "@s20").in("?TAB2"));
    w.add(Ctl::button("?BUTTON1", {62, 146, 45, 14}, "&Ok").defaultButton().in("?TAB2"));
    w.add(Ctl::button("?BUTTON2", {113, 146, 45, 14}, "&Cancel").in("?TAB2"));
    return w;
}

// True when a caller thread is recorded and this code runs on another one. Losing the focus closes
// the tip only in that case; a tip running on its caller's thread stays.
bool TipWindow::ownThread() const {
    return s_.request.TipCallerThread != 0 && currentThreadId() != s_.request.TipCallerThread;
}

// The order matters: ReadTip needs the open files and layout_, and PlaceTipWindow needs the width
// that ReadTip loads. Building is posted instead of called, so it happens once the window takes
// events.
Reply TipWindow::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    diagnostic("kvd", QStringLiteral("inside helptipwindow"));
    if (dlv::rtrimmed(MissingTipText).isEmpty())
        MissingTipText = QStringLiteral("No Help for This Topic");
    globalRequest() = 0;
    globalResponse() = 0;
    // Set before the first possible failure, so a window that cannot open its files reports a
    // cancelled request.
    setResponse(RequestCancelled);
    if (!OpenTipFiles())
        return Reply::Break;
    ReadTip();
    PlaceTipWindow();
    post(EventBuildTip);
    return Reply::GoOn;
}

// Returns false as soon as a conversion or an open fails. Otherwise both files are open, the
// window exists with its fields bound, and layout_ and editing_ are ready.
bool TipWindow::OpenTipFiles() {
    // A tip file of the older layout is converted at its first open.
    {
        // The probe lives in its own block, so it is gone before s_.tip opens the same file.
        // Errors other than an unexpected record layout are left to the checked open below.
        RecordFile probe(tipFileLayout(), s_.request.TipFileName);
        const int e = probe.open(OpenMode::SharedReadWrite);
        if (e == RecordError::InvalidRecordDeclaration) {
            if (UpgradeTipFile(s_.request.TipFileName) != 0)
                return false;
        } else if (e == RecordError::None) {
            probe.close();
        }
    }
    if (OpenFileChecked(s_.tip, true, false, OpenMode::SharedReadWrite, true) != 0)
        return false;
    // Set before the link file is tried, so CloseTipWindow knows to close the tip file even when
    // the second open fails.
    s_.tipOpen = true;
    if (OpenFileChecked(s_.link, true, false, OpenMode::SharedReadWrite, true) != 0)
        return false;
    s_.linkOpen = true;

    WindowDesc desc = describe();
    desc.bindControl(QStringLiteral("?KLV:HELPTIP"), bind(s_.helpTip));
    // The edit fields are bound straight to the record buffer of s_.tip, so ReadTip changes what
    // they show by filling that buffer and calling display.
    desc.bindControl(QStringLiteral("?KLV:PROCEDURENAME"), bind(s_.record().PROCEDURENAME));
    desc.bindControl(QStringLiteral("?KLV:CONTROLNAME"), bind(s_.record().CONTROLNAME));
    desc.bindControl(QStringLiteral("?KLV:CONTROLTYPE"), bind(s_.record().CONTROLTYPE));
    open(desc);
    Window& w = window();
    // The description uses dialog units; the pixel size the window really got is the starting
    // point for PlaceTipWindow.
    const QRect g = w.pixelGeometry();
    s_.left = g.x();
    s_.top = g.y();
    s_.tipWidth = g.width();
    s_.windowHeight = g.height();
    // layout_ is made before editing_, which takes a reference to it. Both refer to this window
    // and to s_, and their callbacks capture this, so they must not be used after the TipWindow is
    // gone.
    layout_ = std::make_unique<TipLayout>(w, s_);
    layout_->placeWindow = [this] {
        PlaceTipWindow();
        updateArrows();
    };
    editing_ = std::make_unique<TipEditing>(w, s_, *layout_);
    editing_->placeWindow = [this] { PlaceTipWindow(); };
    editing_->hideArrows = [this] {
        for (const char* use : {"?BACK:2", "?BACK", "?FORWARD:2", "?FORWARD"})
            window().control(QString::fromLatin1(use)).hide();
    };

    // F1 arrives as Alt+H, so takeEvent needs one case for both keys.
    setKeyAlias(KeyF1, KeyAltH);
    for (int k : {KeyF2, KeyF3, KeyAltE, KeyAltC, KeyAltH, KeyAltJ})
        w.alert(k);
    if (TipColor == 0)
        TipColor = DefaultTipColor;
    w.control(QStringLiteral("?BOX1")).setColor(TipColor, TipColor);
    return true;
}

// Looks the tip up in three steps, from exact to general: procedure and control name, control name
// alone, then the tip of the control type. If none is found, the buffer is prepared as a new tip
// with the missing-tip text and save becomes Insert. It also serves links and history, so it
// resets what the tip before it left in the buffer.
void TipWindow::ReadTip() {
    s_.save = TipSave::Change;
    RecordFile& f = s_.tip;
    TipRecord& r = s_.record();
    const TipRequest& q = s_.request;
    bool found = false;
    bool typeTip = false;

    f.clearBuffer();
    r.PROCEDURENAME = q.TipProcedureName;
    r.CONTROLNAME = q.TipControlName;
    // A blank control name skips this step and the next, so that a record with a blank name is not
    // taken for a match.
    found = !q.TipControlName.trimmed().isEmpty() && f.get(Klv::PROCEDURENAMEKEY) == 0;
    if (!found) {
        // Clearing removes the procedure name, so this step can find the control's tip under
        // another procedure.
        f.clearBuffer();
        r.CONTROLNAME = q.TipControlName;
        found = !q.TipControlName.trimmed().isEmpty() && f.get(Klv::CONTROLNAMEKEY) == 0;
    }
    if (!found && !q.TipControlType.trimmed().isEmpty()) {
        // The tip of the whole type: blank names, even when named tips of the type come first.
        f.clearBuffer();
        r.CONTROLTYPE = q.TipControlType;
        f.setKey(Klv::CONTROLTYPEKEY);
        // The walk starts at the requested type in key order. r refers to the file's buffer, so it
        // shows the new record after each next. The first record of another type ends the walk,
        // because records of one type lie together in this key.
        while (f.next() == 0) {
            if (r.CONTROLTYPE.str().compare(q.TipControlType.trimmed(), Qt::CaseInsensitive) != 0)
                break;
            if (r.PROCEDURENAME.isBlank() && r.CONTROLNAME.isBlank()) {
                found = typeTip = true;
                break;
            }
        }
    }
    if (found) {
        // The copies are taken before the request's names go into the buffer.
        s_.copy = r;
        s_.copyHelpTip = f.notes(Klv::HELPTIP);
        s_.copySettings = f.notes(Klv::SETTINGS);
        s_.copyOther = f.notes(Klv::OTHER);
        // The request's names replace the blank ones in the buffer, while s_.copy keeps them
        // blank; readAsTypeTip depends on that difference.
        if (typeTip) {
            r.PROCEDURENAME = q.TipProcedureName;
            r.CONTROLNAME = q.TipControlName;
            r.CONTROLTYPE = q.TipControlType;
        }
    } else {
        // The copies are not refreshed on this path, which is why readAsTypeTip tests save before
        // it looks at them.
        s_.save = TipSave::Insert;
        f.clearBuffer();
        r.PROCEDURENAME = q.TipProcedureName;
        r.CONTROLNAME = q.TipControlName;
        r.CONTROLTYPE = q.TipControlType;
        // A new tip starts without settings: another tip's button calls must not carry over.
        f.setNotes(Klv::HELPTIP, MissingTipText);
    }
    s_.helpTip = f.notes(Klv::HELPTIP);
    s_.settingsText = f.notes(Klv::SETTINGS);
    s_.other = f.notes(Klv::OTHER);
    // Comes after s_.other is filled, since the tip's width is stored in that text.
    layout_->LoadTipWidth();
    window().display();
}

// Puts the tip above and to the left of the control when there is room, and otherwise near the
// origin. The callbacks of layout_ and editing_ call it again when the size or mode changes, so it
// works from the current values in s_.
void TipWindow::PlaceTipWindow() {
    Window& w = window();
    if (s_.tipWidth < MinTipWidth)
        s_.tipWidth = MinTipWidth;
    const int cx = s_.request.TipControlX;
    const int cy = s_.request.TipControlY;
    const int h = s_.windowHeight;
    // With a height of 100 and a control at y 200, 116 is less than 200 and the top becomes 98, so
    // the tip ends 2 above the control. The first test uses the top left by the previous
    // placement, so the result can depend on it.
    if (s_.top + h < cy || h + 16 < cy)
        s_.top = cy - h - (s_.editMode ? CaptionHeight : 2);
    else
        s_.top = cy < 0 ? cy : 3;
    // With a width of 270 and a control at x 400, the left becomes 128 and the right edge 398. For
    // a control at x 100 both tests fail at a left of 2, and the tip stays there.
    if (s_.left + s_.tipWidth < cx || s_.tipWidth < cx)
        s_.left = cx - s_.tipWidth - 2;
    else
        s_.left = 2;
    w.setPixelGeometry(QRect(s_.left, s_.top, s_.tipWidth, h));
    w.control(QStringLiteral("?BOX1")).setPixelPosition(QRect(1, 1, s_.tipWidth - 2, h - 2));
    // The sheet reaches 3 pixels past the window on every side, which keeps its border out of
    // sight.
    w.control(QStringLiteral("?SHEET1")).setPixelPosition(QRect(-3, -3, s_.tipWidth + 6, h + 6));
}

// Brings the arrows in line with the history. Without history both are hidden; otherwise the back
// arrow stays visible and is disabled at position 0, while the forward arrow is shown only when
// entries follow the position.
void TipWindow::updateArrows() {
    Window& w = window();
    const char* all[] = {"?BACK:2", "?BACK", "?FORWARD:2", "?FORWARD"};
    if (history_.empty()) {
        for (const char* use : all)
            w.control(QString::fromLatin1(use)).hide();
        return;
    }
    for (const char* use : {"?BACK:2", "?BACK"}) {
        Control& c = w.control(QString::fromLatin1(use));
        c.show();
        if (historyPos_ >= 1)
            c.enable();
        else
            c.disable();
    }
    // historyPos_ counts entries from 1, so it is also the index of the next entry, and being
    // equal to the size means there is none.
    const bool more = historyPos_ < int(history_.size());
    for (const char* use : {"?FORWARD:2", "?FORWARD"}) {
        Control& c = w.control(QString::fromLatin1(use));
        if (more)
            c.show();
        else
            c.hide();
    }
    // The arrows sit at the tip's top corners, above the pieces.
    const int right = s_.tipWidth - 18;
    w.control(QStringLiteral("?FORWARD:2")).setPixelPosition(QRect(right, 1, 16, 10));
    w.control(QStringLiteral("?FORWARD")).setPixelPosition(QRect(right, 1, 16, 10));
}

void TipWindow::RefreshTipWindow() {
    window().display();
}

// Sees events before the base class does. It turns the loss of activity into one EventLoseFocus,
// handles the window's keys and rejected entries, and passes the rest on.
Reply TipWindow::takeEvent() {
    Window& w = window();
    // lossPosted_ keeps this to one posting until EventGainFocus clears it; without it each
    // further event in an inactive window would post another. A hidden window is left out, because
    // it is not active before it is shown.
    if (!w.isActive() && !lossPosted_ && !w.hidden()) {
        lossPosted_ = true;
        post(EventLoseFocus);
    }
    const Event& e = event();
    // Mouse buttons are alerted as keys too and have the low codes. With Alt or Ctrl held the code
    // counts as a keyboard key.
    const bool mouse = (e.keyCode & 0xFF) <= MouseRight2 && !(e.keyCode & (KeyAlt | KeyCtrl));
    if (e.code == EventAlertKey && !mouse) { // the window's keys, whichever control has focus
        switch (e.keyCode) {
        case KeyAltH: {
            help().showHelp(QStringLiteral("Kelvor.hlp"), QStringLiteral("Contents"), false);
            if (s_.formatting)
                help().showHelp(QStringLiteral("Kelvor.hlp"), QStringLiteral("Control Formatting"),
                                false);
            else if (s_.editMode)
                help().showHelp(QStringLiteral("Kelvor.hlp"),
                                QStringLiteral("Help Tip Text Editing"), false);
            // Opening the help takes the focus away. This flag stops EventLoseFocus from closing
            // the tip, until the focus returns.
            kelvorCall_ = true;
            return Reply::Cycle;
        }
        case KeyAltE:
            editing_->enterEditMode();
            return Reply::Cycle;
        case KeyAltC:
            editing_->enterFormatting();
            return Reply::Cycle;
        // The remaining alerted keys, such as F2 and F3, are swallowed here.
        default:
            return Reply::Cycle;
        }
    }
    if (e.code == EventAlertKey && e.control == FormattingRegion) {
        editing_->formattingClick(e.keyCode == MouseRight || e.keyCode == MouseRightUp);
        return Reply::Cycle;
    }
    if (e.code == EventRejected) {
        beep();
        // Displays the field's stored value again over the rejected entry and puts the user back
        // in it.
        w.display(e.control);
        w.select(e.control);
        return Reply::Cycle;
    }
    return WindowProcedure::takeEvent();
}

Reply TipWindow::takeWindowEvent() {
    Window& w = window();
    switch (event().code) {
    case EventOpenWindow:
        if (firstOpen_) {
            firstOpen_ = false;
            RefreshTipWindow();
        }
        return Reply::GoOn; // nothing is selected: the tip takes no typing
    case EventLoseFocus:
        diagnostic("kvDebug", QStringLiteral("KelvorCall = %1 EditMode = %2ControlFormatting = "
                                             "%3g:StayOpen = 0g:Qtip = 0")
                                  .arg(int(kelvorCall_))
                                  .arg(int(s_.editMode))
                                  .arg(int(s_.formatting)));
        // Closing needs all four conditions: no help was opened from here, the tip runs on its own
        // thread, and neither editing nor formatting is under way.
        if (!kelvorCall_ && ownThread() && !s_.editMode && !s_.formatting)
            post(EventCloseWindow);
        return Reply::GoOn;
    case EventGainFocus:
        RefreshTipWindow();
        kelvorCall_ = false;
        lossPosted_ = false;
        return Reply::GoOn;
    case EventBuildTip:
        // A tip without markup shows nothing: it closes rather than wait unseen.
        if (!s_.editMode && !s_.formatting && !layout_->BuildTip())
            post(EventCloseWindow);
        return Reply::GoOn;
    case EventSized: {
        RefreshTipWindow();
        const int width = w.pixelGeometry().width();
        // The new width is put into the notes text and handed to the record before LoadTipWidth
        // runs, so the user's resizing is what gets loaded.
        storeTipWidth(s_.other, width);
        s_.tip.setNotes(Klv::OTHER, s_.other);
        layout_->LoadTipWidth();
        return Reply::GoOn;
    }
    default:
        return WindowProcedure::takeWindowEvent();
    }
}

// The controls of the window's own description are tested first, by name, and so is the formatting
// region. What is left belongs to the built tip and goes to TakeTipControlEvent.
Reply TipWindow::takeAccepted() {
    Window& w = window();
    const int n = field();
    if (n == w.number(QStringLiteral("?BACK"))) {
        goBack();
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?FORWARD"))) {
        goForward();
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?SHEET1"))) {
        RefreshTipWindow();
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?BUTTON1"))) {
        editing_->editOk();
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?BUTTON2"))) {
        editing_->editCancel();
        return Reply::Cycle;
    }
    if (n == FormattingRegion) {
        editing_->formattingClick(false);
        return Reply::Cycle;
    }
    TakeTipControlEvent();
    return Reply::Cycle;
}

void TipWindow::TakeTipControlEvent() {
    const int n = field();
    // Must come before the other tests: while formatting, a click on a link or button may not
    // follow or press it.
    if (s_.formatting) {
        editing_->selectPiece(n); // in the formatting mode a click picks the piece
        return;
    }
    if (n == ClickRegion) {
        post(EventCloseWindow); // a click on the tip outside its links and buttons
        return;
    }
    // Other steps, such as RecordSettingTexts, leave the pieces sorted by name, so number order is
    // restored before the lookup.
    sortPiecesByNumber(s_.pieces);
    const TipPiece* piece = pieceOfControl(s_.pieces, n);
    if (!piece)
        return;
    const QString type = piece->type.toUpper();
    if (type == QLatin1String("REGION")) {
        // A click region comes directly after its link in parse order, so the link is one control
        // number lower: region 305 belongs to link 304.
        const TipPiece* link = pieceOfControl(s_.pieces, n - 1);
        if (!link)
            return;
        if (link->type.compare(QLatin1String("HTTP"), Qt::CaseInsensitive) == 0)
            followWebLink(link->text);
        else if (link->type.compare(QLatin1String("LNK"), Qt::CaseInsensitive) == 0)
            followTipLink(*link);
        return;
    }
    if (type == QLatin1String("BUTTON"))
        pressTipButton(*piece);
}

void TipWindow::followWebLink(const QString& text) {
    // The desktop opener takes the address as one argument; no command line is built.
    const QString t = dlv::rtrimmed(text);
    // A text counts as a complete address when it starts with http or file, has a colon as its
    // second character, as in a drive path, or starts with a number sign. Anything else, such as a
    // text starting with www, gets the http prefix. The result is cut at 199 characters.
    const bool whole = t.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ||
                       t.startsWith(QLatin1String("file"), Qt::CaseInsensitive) ||
                       (t.size() > 1 && t.at(1) == u':') || t.startsWith(u'#');
    const QString target = (whole ? t : QStringLiteral("http://") + t).left(199);
    diagnostic("KLVTEST", QStringLiteral("Kelvor test result : Browser = ") + target);
    if (!shell().open(target))
        message(QStringLiteral("Problem running : %1 Error = %2")
                    .arg(target, QStringLiteral("the desktop could not open it")),
                QString());
}

// Trailing blanks are removed so that padded and unpadded names compare equal to the history
// entries.
TipWindow::HistoryEntry TipWindow::current() const {
    return {dlv::rtrimmed(s_.request.TipProcedureName), dlv::rtrimmed(s_.request.TipControlName),
            dlv::rtrimmed(s_.request.TipControlType)};
}

// Cuts the names to 50, 50 and 20 characters, the lengths of the matching entry fields.
void TipWindow::setRequest(const HistoryEntry& e) {
    s_.request.TipProcedureName = e.procedure.left(50);
    s_.request.TipControlName = e.control.left(50);
    s_.request.TipControlType = e.type.left(20);
}

// Records the tip on show in the history, works out the link's target and shows it. The target has
// no control type, so ReadTip looks it up by name only and offers a new tip when no name matches.
void TipWindow::followTipLink(const TipPiece& link) {
    // Following a link drops the entries ahead of the position. With A and B recorded and A on
    // show at position 1, B is removed and going forward is no longer possible.
    while (int(history_.size()) > historyPos_)
        history_.pop_back();
    if (historyPos_ >= 1)
        historyBuffer_ = history_[historyPos_ - 1];
    // The tip is added unless it is already the entry at the position. The test for an empty
    // history covers position 0, where the loop removed everything but historyBuffer_ may still
    // equal the current tip.
    if (historyBuffer_ != current() || history_.empty()) {
        history_.push_back(current());
        historyBuffer_ = current();
        historyPos_ = int(history_.size());
    }
    HistoryEntry target;
    target.procedure = tipSettingOf(s_.settings, link.name, QStringLiteral("LINKTIPPROC"));
    // Tests whether the setting exists, not its value, so a target stored as blank is respected
    // and not replaced by the link's text.
    if (hasTipSetting(s_.settings, link.name, QStringLiteral("LINKTIPCTL"))) {
        target.control = tipSettingOf(s_.settings, link.name, QStringLiteral("LINKTIPCTL"));
    } else {
        // A link without a target names the tip by its own text; the target is stored with it.
        target.control = SqueezeLinkTarget(link.text);
        s_.settings.push_back({link.name, QStringLiteral("LINKTIPPROC"), QString(), QString()});
        s_.settings.push_back({link.name, QStringLiteral("LINKTIPCTL"), target.control, QString()});
        // Has to happen before showRequested, because ReadTip clears the record buffer and loads
        // the target's settings.
        layout_->SaveTipSettings();
        if (s_.request.TipCallerThread)
            postEvent(s_.request.TipCallerThread, EventTipSaved);
    }
    setRequest(target);
    showRequested();
}

void TipWindow::goBack() {
    // A tip reached by a link is not in the history yet. With A recorded and B on show, B is added
    // and the position becomes 2; the code below then returns to A at position 1, and B remains
    // reachable by going forward.
    if (historyBuffer_ != current()) {
        history_.push_back(current());
        historyBuffer_ = current();
        historyPos_ = int(history_.size());
    }
    // Nothing lies before the first entry: the tip stays, and position 0 disables the back arrow.
    if (historyPos_ <= 1) {
        historyPos_ = 0;
        updateArrows();
        return;
    }
    // Positions count from 1, so the entry before the current one has index historyPos_ - 2.
    historyBuffer_ = history_[historyPos_ - 2];
    historyPos_ -= 1;
    setRequest(historyBuffer_);
    showRequested();
}

void TipWindow::goForward() {
    if (historyPos_ >= int(history_.size()))
        return;
    historyBuffer_ = history_[historyPos_];
    historyPos_ += 1;
    setRequest(historyBuffer_);
    showRequested();
}

// The old tip's controls are removed before ReadTip replaces the state they were built from.
// Callers set the request first.
void TipWindow::showRequested() {
    layout_->ClearTipControls();
    ReadTip();
    post(EventBuildTip);
}

// The CALL setting is a three-letter kind, in any case, followed by its arguments. EXE starts a
// program, MSG sends an event to a thread and HLP opens a help topic; a missing or different kind
// does nothing.
void TipWindow::pressTipButton(const TipPiece& button) {
    const QString call = tipSettingOf(s_.settings, button.name, QStringLiteral("CALL"));
    const QString kind = call.left(3).toUpper();
    const QString rest = call.mid(3);
    if (kind == QLatin1String("EXE")) {
        const QStringList args = splitCommand(dlv::rtrimmed(rest.left(55)));
        if (!args.isEmpty())
            shell().run(args.first(), args.mid(1), false); // no message when it cannot run
        return;
    }
    // MSG and HLP take two arguments split at the first comma, the second ending at its first
    // blank. MSG1025,4 gives event 1025 for thread 4; missing or non-numeric parts become 0, and
    // MSG then only closes the tip and logs a warning.
    const qsizetype comma = rest.indexOf(u',');
    const QString first = (comma < 0 ? rest : rest.left(comma));
    QString second = comma < 0 ? QString() : rest.mid(comma + 1);
    second = second.left(second.indexOf(u' ') < 0 ? second.size() : second.indexOf(u' '));
    if (kind == QLatin1String("MSG")) {
        const int code = first.left(10).trimmed().toInt();
        const int thread = second.left(10).trimmed().toInt();
        post(EventCloseWindow);
        // Only a thread that has a window to take it gets the event.
        if (thread > 0 && code != 0 && scheduler().innermost(ThreadId(thread)))
            postEvent(ThreadId(thread), code);
        else
            qWarning() << "tip button: no window on thread" << thread << "for event" << code;
        return;
    }
    if (kind == QLatin1String("HLP")) {
        // The help is only remembered here; CloseTipWindow shows it after the files are closed.
        pendingHelpFile_ = dlv::rtrimmed(first.left(25));
        pendingHelpTopic_ = dlv::rtrimmed(second.left(25));
        post(EventCloseWindow);
    }
}

Reply TipWindow::kill() {
    CloseTipWindow();
    return WindowProcedure::kill();
}

// The open flags make this work after a partly failed start, when one file or neither is open. Key
// aliases are cleared because OpenTipFiles mapped F1 for this window.
void TipWindow::CloseTipWindow() {
    if (s_.tipOpen)
        s_.tip.close();
    if (s_.linkOpen)
        s_.link.close();
    s_.tipOpen = s_.linkOpen = false;
    s_.pieces.clear();
    s_.settings.clear();
    history_.clear();
    if (!pendingHelpFile_.isEmpty())
        help().showHelp(pendingHelpFile_, pendingHelpTopic_, false);
    clearKeyAliases();
    setResponse(RequestCancelled);
}

// The request is taken by value and copied again into the window's state, so the caller's own copy
// need not outlive the call.
void RunTipWindow(TipRequest request) {
    TipWindow w(request);
    w.run();
}
