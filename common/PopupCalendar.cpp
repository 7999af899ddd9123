// The pop-up calendar's date logic and its window.
#include "common/PopupCalendar.h"

#include "platform/base/Services.h"

namespace dlv {

namespace {

// Lets the user pick a date from a month grid, with the date logic kept apart from the window.
// PopupCalendar holds the working date and the month's cells; CalendarWindow turns buttons, keys
// and mouse releases into calls on it. The answer of each call goes through act(), which either
// redraws from the calendar's state or ends the dialog. call() ties the two together and returns
// the result. Moves outside the supported days are ignored, and whenever the month changes the
// grid is filled anew.
bool supported(DayNumber day) {
    return day >= kFirstDay && day <= lastSupportedDay();
}

// The date rule with roll-over: a month past 12 carries into the year, a day past the end of
// the month continues into the next one. Gives 0 outside the supported years.
DayNumber rolledDate(int year, int month, int day) {
    // Counting months from 0 lets the division carry both ways. Month 13 gives m0 = 12, one year
    // more and January; month 0 gives m0 = -1, one year less and December. The second modulo step
    // is needed because % keeps the sign of a negative number.
    int m0 = month - 1;
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    const DayNumber first = dayNumberOf(year, m0 + 1, 1);
    if (first == 0)
        return 0;
    // 31 January plus one month is 1 February plus 30 days: 3 March, or 2 March in a leap year.
    const DayNumber d = first + day - 1;
    return supported(d) ? d : 0;
}

} // namespace

PopupCalendar::PopupCalendar(const QString& caption, DayNumber date) {
    // A caption of blanks only counts as none. Otherwise just the blanks at the end go, and those
    // in front stay.
    const QString cut = caption.trimmed().isEmpty() ? QString() : caption;
    if (!cut.isEmpty()) {
        int n = cut.size();
        while (n > 0 && cut.at(n - 1) == QLatin1Char(' '))
            --n;
        title_ = cut.left(n);
    }
    // A date the calendar cannot show is taken as no date, so the user starts on today.
    start_ = supported(date) ? date : today();
    working_ = start_;
    // Positions are set once, column by n % 7 and row by n / 7; fillMonth() later changes only the
    // dates.
    for (int n = 0; n < kCells; ++n) {
        grid_[n].x = short(kColumnX[n % 7]);
        grid_[n].y = short(kRowY[n / 7]);
    }
    fillMonth();
}

bool PopupCalendar::finish(DayNumber result) {
    finished_ = true;
    result_ = result;
    return true;
}

void PopupCalendar::fillMonth() {
    monthText_ = QString(kMonthTextSize, QLatin1Char(' '));
    // Every cell is emptied first, so those before and after the month hold 0, which release()
    // takes as no day.
    for (Cell& c : grid_)
        c.actualDate = 0;
    const CivilDate w = civilOf(working_);
    year_ = w.year;
    month_ = w.month;
    const DayNumber first = dayNumberOf(w.year, w.month, 1);
    const int days = daysInMonth(w.year, w.month);
    // The remainder by 7 is the weekday, with 0 for Sunday, the first column. A remainder of 3
    // gives start = 4, the Wednesday column, and a month of 30 days fills cells 4 to 33.
    const int start = first % 7 + 1;
    for (int n = start; n <= start + days - 1; ++n) {
        const int d = n - start + 1;
        const QString num = QString::number(d).rightJustified(2, QLatin1Char(' '));
        // Each cell has three characters in the month text, two for the number and one as a gap:
        // cell 4 starts at offset 9. show() reads the text with the same formula.
        monthText_.replace(3 * n - 3, 2, num);
        grid_[n - 1].actualDate = first + d - 1;
    }
    placeBox();
}

// activeCell_ counts from 1 and keeps its value when no cell holds the working date, so the grid
// must already show that date's month.
void PopupCalendar::placeBox() {
    for (int n = 0; n < kCells; ++n) {
        if (grid_[n].actualDate == working_) {
            activeCell_ = n + 1;
            return;
        }
    }
}

void PopupCalendar::moveTo(DayNumber day) {
    // A refused move changes nothing at all: the working date, the box and the remembered click
    // stay.
    if (!supported(day))
        return;
    // The remembered click confirms only the day it picked; any other move forgets it.
    haveClick_ = false;
    const CivilDate c = civilOf(day);
    working_ = day;
    // Within the same month the cells remain right and only the box has to move.
    if (c.month != month_ || c.year != year_)
        fillMonth();
    else
        placeBox();
}

void PopupCalendar::byMonths(int months) {
    const CivilDate w = civilOf(working_);
    // The day is not cut to the month's length, so a step forward and back need not return: in a
    // common year 31 January goes to 3 March, and from there back to 3 February.
    const DayNumber d = rolledDate(w.year, w.month + months, w.day);
    if (d != 0) {
        moveTo(d);
        fillMonth();
    }
}

void PopupCalendar::todayButton() {
    const DayNumber t = today();
    if (supported(t)) {
        moveTo(t);
        fillMonth();
    }
}

void PopupCalendar::monthMinus() {
    byMonths(-1);
}
void PopupCalendar::monthPlus() {
    byMonths(1);
}

// True means the dialog is to end, and act() takes it so; moves return false even when they were
// refused.
bool PopupCalendar::press(Key key) {
    switch (key) {
    case Key::Enter:
        return okButton();
    case Key::Esc:
        return cancelButton();
    case Key::PgUp:
        monthMinus();
        break;
    case Key::PgDn:
        monthPlus();
        break;
    case Key::CtrlPgUp:
        byMonths(-12);
        break;
    case Key::CtrlPgDn:
        byMonths(12);
        break;
    case Key::Home:
        moveTo(start_);
        fillMonth();
        break;
    case Key::Left:
        moveTo(working_ - 1);
        break;
    case Key::Right:
        moveTo(working_ + 1);
        break;
    case Key::Up:
        moveTo(working_ - 7);
        break;
    case Key::Down:
        moveTo(working_ + 7);
        break;
    }
    return false;
}

int PopupCalendar::columnAt(int x) {
    if (x < 5 || x > 89)
        return 0;
    // Columns are 12 wide, so x = 16 is column 1 and x = 17 is column 2. At x = 89 the division
    // would give 8, hence the fixed 7 from 77 on.
    return x >= 77 ? 7 : (x - 5) / 12 + 1;
}

int PopupCalendar::rowAt(int y) {
    if (y < 27 || y > 98)
        return 0;
    // Six rows of 12: y = 27 gives row 1 and y = 98 gives row 6.
    return (y - 27) / 12 + 1;
}

bool PopupCalendar::release(int x, int y) {
    const int col = columnAt(x);
    const int row = rowAt(y);
    if (col == 0 || row == 0)
        return false;
    // Tested before the cell is looked up, and by exact point: a release elsewhere in the same
    // cell picks the day again instead of confirming it.
    if (haveClick_ && x == clickX_ && y == clickY_)
        return okButton();
    // Row 2, column 3 gives index 9.
    const Cell& cell = grid_[(row - 1) * 7 + col - 1];
    if (cell.actualDate == 0) {
        haveClick_ = false;
        return false;
    }
    moveTo(cell.actualDate);
    // Set after moveTo(), which clears the flag; the other way round a second release could never
    // confirm.
    haveClick_ = true;
    clickX_ = x;
    clickY_ = y;
    return false;
}

} // namespace dlv

// --- the window --------------------------------------------------------------------------------

#include "platform/classlib/WindowProcedure.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

namespace dlv {

namespace {

constexpr int kDayNameY = 17;
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};

// One text per day cell stands in for the fixed-pitch month text: the same cells and colours,
// without a font the platform may not have; the region over the grid takes the clicks.
QString cellUse(int n) {
    return QStringLiteral("?DAYCELL%1").arg(n);
}

// Keeps only a reference to the calendar, which must outlive the window; call() declares the
// calendar first for that reason.
class CalendarWindow : public WindowProcedure {
public:
    explicit CalendarWindow(PopupCalendar& cal)
        : WindowProcedure(QStringLiteral("PopupCalendar")), cal_(cal) {}

    WindowDesc desc() {
        WindowDesc w;
        w.caption = cal_.title();
        w.at = {-1, -1, 125, 103};
        w.font = {QStringLiteral("MS Sans Serif"), 8};
        w.kind = WindowKind::Dialog;
        w.add(
            Ctl::entry("?FORLOOKSONLY", {5, 3, 84, 12}, {}).disabled().skip().center().readOnly());
        PopupCalendar* cal = &cal_;
        // The text is bound to a function that reads the working date, so show() need not set it;
        // the setter ignores what it is given.
        w.add(Ctl::string("?WORKINGDATE", {7, 5, 80, 9})
                  .center()
                  .bold()
                  .picture("@d4")
                  .bind(bindFunctions([cal] { return QVariant(qlonglong(cal->workingDate())); },
                                      [](const QVariant&) { return true; })));
        for (int c = 0; c < 7; ++c) {
            // A point smaller than designed, so that the longest name fits its column.
            Ctl d = Ctl::string(QStringLiteral("?DAYNAME%1").arg(c + 1),
                                {PopupCalendar::kColumnX[c], kDayNameY, 12, 8},
                                QString::fromLatin1(kDayNames[c]))
                        .font("Arial", 7);
            if (c == 0 || c == 6)
                d.colors(0x000080);
            w.add(d);
        }
        w.add(Ctl(ControlKind::Line, "?LINE1", {5, 25, 84, 0}).colors(0x808080));
        // The grid's one region reports where the mouse is released: a day is picked by the
        // point, and a second release at the very same point confirms it.
        w.add(Ctl::region("?REGION1", {5, 27, 84, 72}).attrs(AttrImmediate));
        w.add(Ctl(ControlKind::Box, "?ACTIVEDAY", {cal_.activeX(), cal_.activeY(), 12, 12})
                  .colors(0xFF0000, 0xFFFFFF));
        for (int n = 1; n <= PopupCalendar::kCells; ++n) {
            const auto& g = cal_.grid()[n - 1];
            Ctl t = Ctl::string(cellUse(n) + QStringLiteral(":TEXT"), {g.x, g.y + 2, 11, 9})
                        .right()
                        .attrs(AttrTransparent)
                        .font("Liberation Mono", 9);
            if ((n - 1) % 7 == 0 || (n - 1) % 7 == 6)
                t.colors(0x000080);
            w.add(t);
        }
        w.add(Ctl::button("?OKBUTTON", {93, 28, 28, 14}, "&OK").defaultButton());
        w.add(Ctl::button("?EXITNODATE", {93, 45, 28, 14}, "&Cancel"));
        w.add(Ctl::button("?GOTODAY", {93, 62, 28, 14}, "&Today"));
        w.add(Ctl::button("?MONTHMINUS", {93, 3, 13, 12}).icon("Vcrback.ico"));
        w.add(Ctl::button("?MONTHPLUS", {108, 3, 13, 12}).icon("Vcrplay.ico"));
        return w;
    }

    Reply init() override {
        if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
            return r;
        open(desc());
        // Alerted keys come back to takeFieldEvent() as EventAlertKey. This list and the switch
        // there belong together: a key added to one alone has no effect on the calendar.
        for (int k : {int(KeyEsc), int(KeyEnter), int(KeyDown), int(KeyRight), int(KeyUp),
                      int(KeyLeft), int(KeyHome), KeyCtrl | KeyPageDown, int(KeyPageDown),
                      KeyCtrl | KeyPageUp, int(KeyPageUp)})
            window().alert(k);
        show();
        return Reply::GoOn;
    }

    void show() {
        Window& w = window();
        const QString text = cal_.monthText();
        for (int n = 1; n <= PopupCalendar::kCells; ++n) {
            // The last cell a day can reach is 37, for a 31-day month starting in cell 7, so the
            // cells after it are always blank.
            const QString cell = n <= 37 ? text.mid(3 * n - 3, 2).trimmed() : QString();
            w.control(cellUse(n) + QStringLiteral(":TEXT")).setText(cell);
        }
        w.control("?ACTIVEDAY").move(cal_.activeX(), cal_.activeY());
        w.display();
    }

    bool act(bool ended) {
        if (ended) {
            // Set before the close is posted, so that takeWindowEvent() does not call closed()
            // after a result has been chosen.
            done_ = true;
            post(EventCloseWindow);
            return true;
        }
        show();
        return false;
    }

    // OK and Cancel pass on whether the dialog ends; the other buttons only move the date and then
    // redraw through act(false). The base class does not see any of these events.
    Reply takeAccepted() override {
        Window& w = window();
        const int f = field();
        if (f == w.number("?OKBUTTON"))
            act(cal_.okButton());
        else if (f == w.number("?EXITNODATE"))
            act(cal_.cancelButton());
        else if (f == w.number("?GOTODAY"))
            (cal_.todayButton(), act(false));
        else if (f == w.number("?MONTHMINUS"))
            (cal_.monthMinus(), act(false));
        else if (f == w.number("?MONTHPLUS"))
            (cal_.monthPlus(), act(false));
        return Reply::Cycle;
    }

    Reply takeWindowEvent() override {
        if (event().code == EventCloseWindow || event().code == EventCloseDown) {
            // The window was closed by some way other than a finishing button, key or click, so
            // the calendar has to be told.
            if (!done_)
                cal_.closed();
            return Reply::Break;
        }
        return WindowProcedure::takeWindowEvent();
    }

    Reply takeFieldEvent() override {
        if (event().code == EventMouseUp && field() == window().number("?REGION1")) {
            // The point is passed on in window units, the same in which columnAt() and rowAt()
            // measure the grid.
            act(cal_.release(window().mouse().x(), window().mouse().y()));
            return Reply::Cycle;
        }
        if (event().code != EventAlertKey)
            return WindowProcedure::takeFieldEvent();
        using K = PopupCalendar::Key;
        K key;
        switch (keyCode()) {
        case KeyEsc:
            key = K::Esc;
            break;
        case KeyEnter:
            key = K::Enter;
            break;
        case KeyDown:
            key = K::Down;
            break;
        case KeyRight:
            key = K::Right;
            break;
        case KeyUp:
            key = K::Up;
            break;
        case KeyLeft:
            key = K::Left;
            break;
        case KeyHome:
            key = K::Home;
            break;
        case KeyPageDown:
            key = K::PgDn;
            break;
        case KeyPageUp:
            key = K::PgUp;
            break;
        case KeyCtrl | KeyPageDown:
            key = K::CtrlPgDn;
            break;
        case KeyCtrl | KeyPageUp:
            key = K::CtrlPgUp;
            break;
        default:
            // Alert keys without a meaning here are left to go on, and neither the calendar nor
            // the screen changes.
            return Reply::GoOn;
        }
        act(cal_.press(key));
        return Reply::Cycle;
    }

private:
    PopupCalendar& cal_;
    bool done_ = false;
};

} // namespace

DayNumber PopupCalendar::call(const QString& caption, DayNumber date) {
    PopupCalendar cal(caption, date);
    CalendarWindow w(cal);
    w.run();
    // Covers a run that ended with no result set, for instance when init() returned before opening
    // the window.
    if (!cal.finished())
        cal.closed();
    return cal.result();
}

} // namespace dlv
