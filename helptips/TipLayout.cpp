// The tip's controls: one per piece, placed line by line from the top left, in pixels; the
// window takes the height of its lines (at most 376 pixels).
#include "helptips/TipLayout.h"

#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/threads/LetOthersRun.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

#include <QDebug>

using namespace dlv;

namespace {

// Sizes of the layout: base values times 1.6, whole pixels.
constexpr int LeftMargin = 17;   // 11 x 1.6
constexpr int TopMargin = 8;     // 5 x 1.6
constexpr int LineStep = 14;     // 9 x 1.6
// Added after a rule and once more below the last line, before the bottom margin.
constexpr int RuleStep = 8;      // 5 x 1.6
constexpr int MaxHeight = 376;   // 235 x 1.6
constexpr int ScrolledY = 344;   // 376 - 20 x 1.6
constexpr int BottomMargin = 16; // 10 x 1.6
constexpr int TextInset = 24;    // 15 x 1.6
constexpr int ButtonSize = 9;
constexpr int LinkHeight = 10;
// The link's text gets 16 pixels, but the region that takes its clicks gets LinkHeight, 10, which
// is less than LineStep, so the regions of links on neighbouring lines do not overlap.
constexpr int LinkPromptHeight = 16;

// Shown on a button or link whose piece has no TOOLTIP setting.
const QString DefaultToolTip = QStringLiteral("Click here..");

} // namespace

QStringList TipLayout::markupLines() {
    const int text = w_.number(QStringLiteral("?KLV:HELPTIP"));
    if (!text)
        return {};
    // The control is refreshed before its lines are read, so that they come from the current text.
    w_.display(text);
    return w_.control(text).displayLines();
}

// Order matters here: old settings are re-linked to the new pieces and saved, the saved text is
// parsed again, the controls are laid out from pieces and settings, and the texts are recorded for
// the next build. A second call does nothing until built is reset.
bool TipLayout::BuildTip() {
    if (s_.built)
        return true;
    // The build waits a moment first, and lets the other windows run meanwhile.
    letOthersRun();
    TipPieces pieces = ParseTipText(markupLines(), [](int line) {
        message(QStringLiteral("Control not completed|Line:%1").arg(line),
                QStringLiteral("Kelvor - Control Formatting"));
    });
    // Leaves before s_.pieces is replaced, so a tip without pieces keeps the lists and controls it
    // had.
    if (pieces.empty())
        return false;
    s_.pieces = std::move(pieces);
    // ParseTipSettings: the settings of the previous build follow the edited markup first.
    if (!s_.settings.empty()) {
        // Needs the texts that RecordSettingTexts stored at the previous build. Saving and parsing
        // again afterwards also puts renamed entries back in name order and merges entries that
        // now share a key.
        RelinkTipSettings(s_.settings, s_.pieces);
        SaveTipSettings();
    }
    s_.settings = ParseTipSettings(s_.settingsText);
    LayoutTipControls();
    // Must follow the layout: it leaves the pieces sorted by name, while LayoutTipControls needs
    // them in number order. Freshly parsed settings carry no text, so without this call the next
    // build could not re-link them.
    RecordSettingTexts(s_.settings, s_.pieces);
    s_.built = true;
    return true;
}

// The settings text always goes into the record's note; the file is written only for an open,
// already stored tip. For a tip read as a type tip, the stored names and markup are put in the
// record for the write and the shown ones put back after it.
void TipLayout::SaveTipSettings() {
    s_.settingsText = ::SaveTipSettings(s_.settings);
    s_.tip.setNotes(Klv::SETTINGS, s_.settingsText);
    if (s_.save == TipSave::Insert || !s_.tipOpen)
        return; // a tip that is not stored yet is written by its first save
    TipRecord& r = s_.record();
    // A full copy of the record as shown, taken before the names are overwritten; together with
    // markup it restores the buffer after put().
    const TipRecord names = r;
    const QString markup = s_.tip.notes(Klv::HELPTIP);
    if (s_.readAsTypeTip()) {
        // A type tip serves every control of its type: it keeps its own blank names.
        r.PROCEDURENAME = s_.copy.PROCEDURENAME.str();
        r.CONTROLNAME = s_.copy.CONTROLNAME.str();
        r.CONTROLTYPE = s_.copy.CONTROLTYPE.str();
        s_.tip.setNotes(Klv::HELPTIP, s_.copyHelpTip);
    } else {
        s_.tip.setNotes(Klv::HELPTIP, s_.helpTip);
    }
    s_.tip.setNotes(Klv::OTHER, s_.other);
    if (s_.tip.put() != 0)
        qWarning() << "tip settings not written:" << s_.tip.lastErrorText();
    if (s_.readAsTypeTip()) {
        r = names;
        s_.tip.setNotes(Klv::HELPTIP, markup);
    }
}

void TipLayout::destroyPieceControls() {
    // Works from nextControl and not from the piece list, so it is still right after
    // ClearTipControls has emptied that list.
    for (int n = FirstPieceControl; n < s_.nextControl; ++n)
        w_.destroy(n);
    s_.nextControl = FirstPieceControl;
}

// Resetting built lets BuildTip run again. As the settings list is emptied too, that build skips
// the re-linking and takes the settings straight from settingsText.
void TipLayout::ClearTipControls() {
    s_.pieces.clear();
    s_.settings.clear();
    destroyPieceControls();
    w_.destroy(ClickRegion);
    s_.built = false;
}

void TipLayout::CreateFormattingRegion() {
    // The region has a fixed number, so an earlier one is removed before it is created again.
    w_.destroy(ClickRegion);
    Control& r = w_.create(Ctl::region("?ClickRegion", {}).number(ClickRegion));
    r.setPixelPosition(QRect(0, 0, s_.tipWidth, std::max(s_.windowHeight, 1)));
    r.show();
}

void TipLayout::LoadTipWidth() {
    s_.tipWidth = ::LoadTipWidth(s_.other);
    ApplyTipWidth();
}

void TipLayout::ApplyTipWidth() {
    // Changes the width and keeps position and height; a control the window does not have is
    // passed over.
    auto width = [&](const char* use, int w) {
        if (Control* c = w_.find(QString::fromLatin1(use))) {
            QRect r = c->pixelPosition();
            r.setWidth(w);
            c->setPixelPosition(r);
        }
    };
    width("?BOX1", s_.tipWidth);
    width("?SHEET1", s_.tipWidth);
    width("?KLV:HELPTIP", s_.tipWidth - TextInset);
}

// Creates the control for one piece and returns the x where the next starts. Each call uses up one
// number, so pieces must come in number order for pieceOfControl to find them again. lastLink and
// linkWidth carry a link's name and width over to the region that follows it.
int TipLayout::createPiece(const TipPiece& p, int x, int y, QString* lastLink, int* linkWidth) {
    const int number = s_.nextControl++;
    // The parser writes some types as "String" and others as "BUTTON", so they are compared in
    // capitals.
    const QString type = p.type.toUpper();
    auto place = [&](Control& c, QRect r) {
        c.setPixelPosition(r);
        c.show();
        // The position is read back because text is placed with width 0; the width the control
        // reports is what moves x.
        return c.pixelPosition();
    };
    if (type == QLatin1String("STRING")) {
        Ctl d = Ctl::string({}, {}, dlv::rtrimmed(p.text.left(100)))
                    .number(number)
                    .attrs(AttrTransparent);
        const QString font = tipSettingOf(s_.settings, p.name, QStringLiteral("FONT"));
        if (!font.isEmpty())
            d.font(fontDescOf(SplitTipFontSetting(font)));
        return x + place(w_.create(d), QRect(x, y, 0, 0)).width();
    }
    if (type == QLatin1String("BULLET")) {
        // The bullet character of the original symbol font, in the window's font.
        const Ctl d =
            Ctl::string({}, {}, QStringLiteral("\u25AA")).number(number).attrs(AttrTransparent);
        return x + place(w_.create(d), QRect(x, y, 0, 0)).width() + 4;
    }
    if (type == QLatin1String("BUTTON")) {
        const QString tip = tipSettingOf(s_.settings, p.name, QStringLiteral("TOOLTIP"));
        const Ctl d = Ctl::button({}, {}).number(number).tip(tip.isEmpty() ? DefaultToolTip : tip);
        // Leaves 3 pixels on either side: at x = 17 the button covers 20 to 29 and the next piece
        // starts at 32.
        return x + place(w_.create(d), QRect(x + 3, y, ButtonSize, ButtonSize)).width() + 6;
    }
    if (type == QLatin1String("LINE")) {
        const Ctl d = Ctl(ControlKind::Panel, {}).number(number).attrs(AttrTransparent);
        place(w_.create(d), QRect(s_.tipWidth / 4, y + 3, s_.tipWidth / 2, 2));
        return x;
    }
    if (type == QLatin1String("HTTP") || type == QLatin1String("LNK")) {
        const Ctl d = Ctl::string({}, {}, dlv::rtrimmed(p.text.left(100)))
                          .number(number)
                          .attrs(AttrTransparent)
                          .underline()
                          .fontColor(0xFF0000);
        *lastLink = p.name;
        const int at = x + 3;
        *linkWidth = place(w_.create(d), QRect(at, y, 0, LinkPromptHeight)).width();
        // Does not move past the text, because the region comes next and must start at the same
        // place. With x = 17 and a text 60 wide, both start at 20 and the region then returns 80.
        return at;
    }
    if (type == QLatin1String("REGION")) {
        // The tooltip is set on the link, not on the region, so it is looked up under the link's
        // name.
        const QString tip = tipSettingOf(s_.settings, *lastLink, QStringLiteral("TOOLTIP"));
        const Ctl d = Ctl::region({}, {}).number(number).tip(tip.isEmpty() ? DefaultToolTip : tip);
        return x + place(w_.create(d), QRect(x, y, std::max(*linkWidth, 1), LinkHeight)).width();
    }
    // An unknown kind still takes its number, so that piece k stays control 299 + k.
    w_.create(Ctl::region({}, {}).number(number).hidden());
    return x;
}

void TipLayout::LayoutTipControls() {
    int x = LeftMargin;
    int y = TopMargin;
    int line = 0;
    s_.nextControl = FirstPieceControl;
    // The click region lies under the pieces, so that links and buttons take their own clicks.
    s_.windowHeight = MaxHeight;
    CreateFormattingRegion();
    // The region has just been created over the whole tip, so the arrows are raised above it to
    // stay clickable.
    for (const char* use : {"?BACK", "?FORWARD"})
        if (Control* arrow = w_.find(QString::fromLatin1(use)))
            arrow->toFront();
    QString lastLink;
    int linkWidth = 0;
    for (const TipPiece& p : s_.pieces) {
        if (p.line != line) {
            // The first line keeps the top margin. A change of line moves down one step however
            // many numbers were skipped, so a line that gave no piece leaves no gap.
            if (line != 0) {
                y += LineStep;
                x = LeftMargin;
            }
            line = p.line;
        }
        x = createPiece(p, x, y, &lastLink, &linkWidth);
        if (p.type.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0) {
            x = LeftMargin;
            y += RuleStep;
            ++line;
        }
    }
    y += RuleStep;
    if (y > MaxHeight)
        s_.windowHeight = MaxHeight;
    else
        s_.windowHeight = y + BottomMargin;
    if (Control* r = w_.find(ClickRegion))
        r->setPixelPosition(QRect(0, 0, s_.tipWidth, s_.windowHeight));
    // Runs after windowHeight is final and before the window is shown, so the tip appears at its
    // final place and size.
    if (placeWindow)
        placeWindow();
    w_.show();
    w_.activate();
}
