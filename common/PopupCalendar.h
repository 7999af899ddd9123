// The pop-up calendar: a month view from which the user picks a date. The date logic stands on
// its own so the window and the tests drive the same steps.
#pragma once

#include "platform/base/Dates.h"

#include <QString>
#include <array>

namespace dlv {

class PopupCalendar {
public:
    // Positions in dialog units of the grid's columns and rows.
    static constexpr int kColumnX[7] = {5, 17, 29, 41, 53, 65, 77};
    static constexpr int kRowY[6] = {27, 39, 51, 63, 75, 87};
    static constexpr int kCells = 42;
    static constexpr int kMonthTextSize = 111; // reaches cell 37, the last one a month can need

    struct Cell {
        short x = 0;
        short y = 0;
        DayNumber actualDate = 0; // 0 for an empty cell
    };

    enum class Key { Enter, Esc, Down, Right, Up, Left, Home, CtrlPgDn, PgDn, CtrlPgUp, PgUp };

    // Shows the calendar on the caller's thread and waits for the answer: the chosen day, or 0
    // when the user cancels. A blank caption keeps the title "Calendar"; 0 starts on today.
    static DayNumber call(const QString& caption = {}, DayNumber date = 0);

    // The state of one call, without a window.
    explicit PopupCalendar(const QString& caption = {}, DayNumber date = 0);

    QString title() const { return title_; }
    DayNumber workingDate() const { return working_; }
    DayNumber startDate() const { return start_; }
    int monthShown() const { return month_; }
    int yearShown() const { return year_; }
    const std::array<Cell, kCells>& grid() const { return grid_; }
    // Cell number 1..42 of the working date (always one of the month shown).
    int activeCell() const { return activeCell_; }
    int activeX() const { return grid_[activeCell_ - 1].x; }
    int activeY() const { return grid_[activeCell_ - 1].y; }
    // Day numbers right-aligned in two characters and a blank, cell by cell.
    QString monthText() const { return monthText_; }
    bool finished() const { return finished_; }
    DayNumber result() const { return result_; }

    // Each returns true when the call has ended.
    bool press(Key key);
    bool okButton() { return finish(working_); }
    bool cancelButton() { return finish(0); }
    void todayButton();
    void monthMinus();
    void monthPlus();
    // A mouse release inside the grid region, in dialog units of the window.
    bool release(int x, int y);
    // The window closed in any other way (close box, close-down).
    bool closed() { return finish(working_); }

    // Cell column 1..7 and row 1..6 of a point, or 0 when it lies outside the grid.
    static int columnAt(int x);
    static int rowAt(int y);

private:
    bool finish(DayNumber result);
    // Moves the working date; a date outside the supported years is ignored.
    void moveTo(DayNumber day);
    void byMonths(int months);
    void fillMonth();
    void placeBox();

    QString title_ = QStringLiteral("Calendar");
    DayNumber start_ = 0;
    DayNumber working_ = 0;
    int month_ = 0;
    int year_ = 0;
    std::array<Cell, kCells> grid_{};
    int activeCell_ = 1;
    QString monthText_;
    bool haveClick_ = false;
    int clickX_ = 0;
    int clickY_ = 0;
    bool finished_ = false;
    DayNumber result_ = 0;
};

} // namespace dlv
