// The pop-up calendar's date logic and its window.
#include "common/PopupCalendar.h"

#include "platform/base/Services.h"

namespace dlv {

namespace {

bool supported(DayNumber day) {
    return day >= kFirstDay && day <= lastSupportedDay();
}

// The date rule with roll-over: a month past 12 carries into the year, a day past the end of
// the month continues into the next one. Gives 0 outside the supported years.
DayNumber rolledDate(int year, int month, int day) {
    int m0 = month - 1;
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    const DayNumber first = dayNumberOf(year, m0 + 1, 1);
    if (first == 0)
        return 0;
    const DayNumber d = first + day - 1;
    return supported(d) ? d : 0;
}

} // namespace

PopupCalendar::PopupCalendar(const QString& caption, DayNumber date) {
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
    for (Cell& c : grid_)
        c.actualDate = 0;
    const CivilDate w = civilOf(working_);
    year_ = w.year;
    month_ = w.month;
    const DayNumber first = dayNumberOf(w.year, w.month, 1);
    const int days = daysInMonth(w.year, w.month);
    const int start = first % 7 + 1;
    for (int n = start; n <= start + days - 1; ++n) {
        const int d = n - start + 1;
        const QString num = QString::number(d).rightJustified(2, QLatin1Char(' '));
        monthText_.replace(3 * n - 3, 2, num);
        grid_[n - 1].actualDate = first + d - 1;
    }
    placeBox();
}

void PopupCalendar::placeBox() {
    for (int n = 0; n < kCells; ++n) {
        if (grid_[n].actualDate == working_) {
            activeCell_ = n + 1;
            return;
        }
    }
}

void PopupCalendar::moveTo(DayNumber day) {
    if (!supported(day))
        return;
    // The remembered click confirms only the day it picked; any other move forgets it.
    haveClick_ = false;
    const CivilDate c = civilOf(day);
    working_ = day;
    if (c.month != month_ || c.year != year_)
        fillMonth();
    else
        placeBox();
}

void PopupCalendar::byMonths(int months) {
    const CivilDate w = civilOf(working_);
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
    return x >= 77 ? 7 : (x - 5) / 12 + 1;
}

int PopupCalendar::rowAt(int y) {
    if (y < 27 || y > 98)
        return 0;
    return (y - 27) / 12 + 1;
}

bool PopupCalendar::release(int x, int y) {
    const int col = columnAt(x);
    const int row = rowAt(y);
    if (col == 0 || row == 0)
        return false;
    if (haveClick_ && x == clickX_ && y == clickY_)
        return okButton();
    const Cell& cell = grid_[(row - 1) * 7 + col - 1];
    if (cell.actualDate == 0) {
        haveClick_ = false;
        return false;
    }
    moveTo(cell.actualDate);
    haveClick_ = true;
    clickX_ = x;
    clickY_ = y;
    return false;
}

} // namespace dlv
