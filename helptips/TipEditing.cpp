// The edit tab and the formatting mode of the tip window.
#include "helptips/TipEditing.h"

#include "helptips/CommandSwitch.h"
#include "helptips/UpdateControlSettings.h"
#include "platform/base/Services.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

using namespace dlv;

namespace {

constexpr int EditHeight = 264;      // 165 x 1.6
constexpr int TabCaptionHeight = 24; // 15 x 1.6
constexpr int StatusHeight = 20;     // 13 x 1.6
constexpr int StatusLine = 202;
const QString FormattingStatus =
    QStringLiteral("Left click to select! Right Click to Change / Exit.");

} // namespace

// Mode 1 depends on the /EditTips switch; values other than 0 and 1 refuse.
bool TipEditing::allowed() const {
    switch (s_.request.EditMode) {
    case 0:
        return true;
    case 1:
        return CommandSwitch(QStringLiteral("EditTips"));
    default:
        return false;
    }
}

// Both sizes come from s_, so call this after windowHeight has changed. The box sits one pixel
// inside the window, while the sheet overhangs it by three on each side, which keeps the sheet's
// border out of sight.
void TipEditing::placeFrames() {
    w_.control(QStringLiteral("?BOX1"))
        .setPixelPosition(QRect(1, 1, s_.tipWidth - 2, s_.windowHeight - 2));
    w_.control(QStringLiteral("?SHEET1"))
        .setPixelPosition(QRect(-3, -3, s_.tipWidth + 6, s_.windowHeight + 6));
}

void TipEditing::enterEditMode() {
    // Editing and formatting exclude each other, since both change the height and the piece
    // controls.
    if (s_.formatting || s_.editMode || !allowed())
        return;
    s_.editMode = true;
    w_.setTitleBar(true);
    w_.setCaption(QStringLiteral("Edit Help Tip..."));
    s_.windowHeight = EditHeight;
    if (placeWindow)
        placeWindow();
    placeFrames();
    layout_.destroyPieceControls();
    w_.destroy(ClickRegion);
    if (hideArrows)
        hideArrows();
    // The pieces are gone, so enterFormatting must refuse until the tip is built again.
    s_.built = false;
    // The edit page is shown and made current before the other is hidden, so the sheet's current
    // page is never a hidden one.
    w_.control(QStringLiteral("?TAB2")).show();
    w_.control(QStringLiteral("?SHEET1")).setCurrentTab(w_.number(QStringLiteral("?TAB2")));
    w_.control(QStringLiteral("?TAB1")).hide();
    w_.display();
    w_.updateTabVisibility();
    w_.select(w_.number(QStringLiteral("?KLV:HELPTIP")));
}

// Keeps the state last read or stored; editOk compares the names with it to recognise a rename.
void TipEditing::takeCopies() {
    s_.copy = s_.record();
    s_.copyHelpTip = s_.tip.notes(Klv::HELPTIP);
    s_.copySettings = s_.tip.notes(Klv::SETTINGS);
    s_.copyOther = s_.tip.notes(Klv::OTHER);
}

void TipEditing::reportSaveError(const QString& text) {
    message(QStringLiteral("The tip could not be saved.|Error: %1").arg(text),
            QStringLiteral("Kelvor Tip"));
}

// Stores the tip by the pending action in s_.save. Each failure returns before ShowTipView, so the
// edit tab stays open with the entries and the user can try again.
void TipEditing::editOk() {
    w_.update();
    TipRecord& r = s_.record();
    if (r.CONTROLNAME.isBlank() && r.CONTROLTYPE.isBlank()) {
        message(QStringLiteral("Either the Control name or the Control Type must be entered."),
                QStringLiteral("Kelvor Tip"));
        w_.select(w_.number(QStringLiteral("?KLV:CONTROLNAME")));
        return;
    }
    // Emptying the text of a stored tip deletes it. A new tip stays an Insert, as there is no
    // stored record to erase.
    if (s_.helpTip.trimmed().isEmpty() && s_.save != TipSave::Insert)
        s_.save = TipSave::Delete;
    RecordFile& f = s_.tip;
    f.setNotes(Klv::HELPTIP, s_.helpTip);
    f.setNotes(Klv::OTHER, s_.other);
    switch (s_.save) {
    case TipSave::Insert:
        f.setNotes(Klv::SETTINGS, s_.settingsText);
        r.LASTEDITDATE = today();
        if (f.add() != 0) {
            reportSaveError(f.lastErrorText());
            return;
        }
        // From here on the record exists, so the next OK must update it rather than add it twice.
        s_.save = TipSave::Change;
        takeCopies();
        if (s_.request.TipCallerThread)
            postEvent(s_.request.TipCallerThread, EventTipSaved);
        break;
    case TipSave::Change: {
        r.LASTEDITDATE = today();
        f.setNotes(Klv::SETTINGS, s_.settingsText);
        // If the copy says "Name" and the record now says "Title", add() is used; takeCopies then
        // makes "Title" the base, and another OK with that name goes to put().
        const bool renamed = r.PROCEDURENAME.str() != s_.copy.PROCEDURENAME.str() ||
                             r.CONTROLNAME.str() != s_.copy.CONTROLNAME.str();
        // Saved under new names (always so for a type tip): a new tip; the old one stays.
        if (renamed ? f.add() != 0 : f.put() != 0) {
            reportSaveError(f.lastErrorText());
            return;
        }
        if (renamed)
            takeCopies();
        break;
    }
    case TipSave::Delete:
        if (f.erase() != 0) {
            reportSaveError(f.lastErrorText());
            return;
        }
        s_.save = TipSave::Insert; // no longer in the file
        break;
    }
    ShowTipView();
}

void TipEditing::editCancel() {
    ShowTipView();
}

// Leaves the edit tab in the reverse order of enterEditMode. The text goes into the notes and
// editMode is cleared before BuildTip lays the tip out again.
void TipEditing::ShowTipView() {
    w_.update();
    w_.control(QStringLiteral("?TAB1")).show();
    w_.control(QStringLiteral("?SHEET1")).setCurrentTab(w_.number(QStringLiteral("?TAB1")));
    w_.control(QStringLiteral("?TAB2")).hide();
    w_.updateTabVisibility();
    w_.setCaption(QString());
    w_.setTitleBar(false);
    s_.windowHeight -= TabCaptionHeight;
    s_.editMode = false;
    s_.tip.setNotes(Klv::HELPTIP, s_.helpTip);
    if (!layout_.BuildTip())
        w_.post(EventCloseWindow); // nothing left to show
}

void TipEditing::enterFormatting() {
    if (s_.editMode || s_.formatting || !allowed() || !s_.built)
        return;
    // Frees the number ClickRegion, which MarkSelectedControl uses for its selection box during
    // this mode.
    w_.destroy(ClickRegion);
    s_.formatting = true;
    s_.selectedPiece = 0;
    // Room for the status line below the tip: a height of 100 becomes 120, the region covers the
    // upper 100 and the line starts at 103. EndControlFormatting takes the 20 off again.
    s_.windowHeight += StatusHeight;
    if (placeWindow)
        placeWindow();
    placeFrames();
    // Over the whole tip, on top of the pieces: every click reaches it.
    Control& region = w_.create(Ctl::region("?FormattingRegion", {}).number(FormattingRegion));
    region.setPixelPosition(QRect(0, 0, s_.tipWidth, s_.windowHeight - StatusHeight));
    region.show();
    w_.alertOn(FormattingRegion, MouseRight);
    // Alt+C is off while formatting; EndControlFormatting alerts it again.
    w_.unalert(KeyAlt | 'C');
    Control& status =
        w_.create(Ctl::string({}, {}, FormattingStatus).number(StatusLine).attrs(AttrTransparent));
    status.setPixelPosition(QRect(4, s_.windowHeight - StatusHeight + 3, s_.tipWidth - 8, 14));
    status.show();
}

void TipEditing::formattingClick(bool right) {
    if (!s_.formatting)
        return;
    if (right)
        FormattingPopup();
    else
        SelectControlAtMouse();
}

// Takes a control number, whereas selectedPiece holds a piece number; control = piece +
// FirstPieceControl - 1. A REGION piece stands for the piece just before it.
void TipEditing::selectPiece(int control) {
    sortPiecesByNumber(s_.pieces);
    const TipPiece* p = pieceOfControl(s_.pieces, control);
    if (p && p->type.compare(QLatin1String("REGION"), Qt::CaseInsensitive) == 0)
        p = pieceOfControl(s_.pieces, control - 1);
    if (!p)
        return;
    s_.selectedPiece = p->controlNumber;
    MarkSelectedControl();
}

void TipEditing::SelectControlAtMouse() {
    const QPoint m = w_.lastClick();
    sortPiecesByNumber(s_.pieces);
    for (const TipPiece& p : s_.pieces) {
        const Control* c = w_.find(p.controlNumber + FirstPieceControl - 1);
        if (!c)
            continue;
        const QRect r = c->pixelPosition();
        // Only the right and bottom edges are tested, so the first piece in number order that
        // reaches beyond the click wins. At x 60 a piece ending at 50 is passed over and the next,
        // ending at 110, is taken even if the click fell in the gap.
        if (r.y() + r.height() > m.y() && r.x() + r.width() > m.x()) {
            const TipPiece* chosen = &p;
            // Piece 5 has control FirstPieceControl + 4; subtracting 2 instead of 1 gives the
            // control of piece 4.
            if (p.type.compare(QLatin1String("REGION"), Qt::CaseInsensitive) == 0)
                chosen = pieceOfControl(s_.pieces, p.controlNumber + FirstPieceControl - 2);
            if (!chosen)
                return;
            s_.selectedPiece = chosen->controlNumber;
            MarkSelectedControl();
            return;
        }
    }
}

void TipEditing::MarkSelectedControl() {
    const int number = s_.selectedPiece + FirstPieceControl - 1;
    const Control* piece = w_.find(number);
    if (!piece)
        return;
    // One box is created at the first selection and then moved from piece to piece.
    if (!w_.find(ClickRegion))
        w_.create(Ctl(ControlKind::Box, {}).number(ClickRegion).colors(0, 0xC0C0C0));
    QRect r = piece->pixelPosition();
    // The frame lies one pixel outside the piece, so 50 x 20 becomes 52 x 22; a button is framed
    // at its own size.
    if (piece->kind() != ControlKind::Button)
        r.adjust(-1, -1, 1, 1);
    Control& box = w_.control(ClickRegion);
    box.setPixelPosition(r);
    box.show();
}

void TipEditing::FormattingPopup() {
    const TipPiece* selected =
        s_.selectedPiece ? pieceOfControl(s_.pieces, s_.selectedPiece + FirstPieceControl - 1)
                         : nullptr;
    // The separator takes no number, so "Save and Exit" is 2 and "Exit" is 3. The "~" disables
    // Properties while nothing is selected.
    const int item = popupMenu(selected ? QStringLiteral("Properties|-|Save and Exit|Exit")
                                        : QStringLiteral("~Properties|-|Save and Exit|Exit"));
    switch (item) {
    case 1:
        if (selected) {
            // A copy, because the pointer leads into s_.pieces and would not survive a change to
            // that list while the settings are open.
            const TipPiece piece = *selected;
            UpdateControlSettings settings(s_, piece);
            settings.run();
        }
        break;
    case 2:
        s_.built = false;
        // Saved before the piece controls are destroyed and the tip is rebuilt, so the new layout
        // can use the changed settings.
        layout_.SaveTipSettings();
        w_.hide();
        layout_.destroyPieceControls();
        layout_.BuildTip();
        s_.windowHeight += StatusHeight; // the new layout's height, as the mode ends it
        EndControlFormatting();
        break;
    case 3:
        EndControlFormatting();
        break;
    default:
        break;
    }
}

void TipEditing::EndControlFormatting() {
    s_.formatting = false;
    s_.selectedPiece = 0;
    w_.destroy(FormattingRegion);
    w_.destroy(StatusLine);
    // The number may already belong to the click region of a rebuilt tip; only a selection box is
    // removed.
    if (Control* c = w_.find(ClickRegion); c && c->kind() == ControlKind::Box)
        w_.destroy(ClickRegion);
    if (!w_.find(ClickRegion)) {
        // Needed after a plain exit, where no rebuild has replaced the click region.
        layout_.CreateFormattingRegion();
        // Under the pieces again, so that links and buttons take their own clicks.
        for (int n = FirstPieceControl; n < s_.nextControl; ++n)
            if (Control* c = w_.find(n))
                c->toFront();
        for (const char* use : {"?BACK", "?FORWARD"})
            w_.control(QString::fromLatin1(use)).toFront();
    }
    w_.alert(KeyAlt | 'C');
    s_.windowHeight -= StatusHeight;
    if (placeWindow)
        placeWindow();
    placeFrames();
}
