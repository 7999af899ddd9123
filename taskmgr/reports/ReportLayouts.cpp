// Bands of the fifteen task reports in both builds.
#include "taskmgr/reports/ReportLayouts.h"

#include "common/data/DataLayer.h"
#include "common/ReportBands.h"

#include <functional>
#include <vector>

using namespace dlv;

namespace {

using Get = std::function<QVariant()>;

// --- values of the task record -----------------------------------------------------------------
Get gTask() {
    // The record is read when the getter is called, not when the layout is built. The same getter
    // therefore gives a new value for each record that is current at the call.
    return [] { return QVariant(todoRecord().Task.str()); };
}
Get gAssigned() {
    return [] { return QVariant(todoRecord().Assigned.str()); };
}
Get gDept() {
    return [] { return QVariant(todoRecord().TaskDept.str()); };
}
Get gStatus() {
    return [] { return QVariant(todoRecord().Status.str()); };
}
Get gPriority() {
    return [] { return QVariant(todoRecord().Priority.str()); };
}
Get gEntered() {
    // Dates are passed on as plain day numbers; the picture given with the field turns them into
    // text.
    return [] { return QVariant(qlonglong(todoRecord().DateEntered.get())); };
}
Get gDue() {
    return [] { return QVariant(qlonglong(todoRecord().DueDate.get())); };
}
Get gComplete() {
    return [] { return QVariant(qlonglong(todoRecord().DateComplete.get())); };
}
Get gMemo() {
    // The notes come from the file object rather than from the record, so they depend on the notes
    // it holds at the moment of the call.
    return [] { return QVariant(todoFile().notes(Tod::memo)); };
}

// The task record's fields as the reports print them.
const ReportFields& taskFields() {
    // Built once and shared by the layouts. That works because it stores getters and no values.
    // The entries are positional, so their order must match the members of ReportFields.
    static const ReportFields f{
        {QStringLiteral("?TOD:Task"), gTask()},
        {QStringLiteral("?TOD:Assigned"), gAssigned()},
        {QStringLiteral("?TOD:TaskDept"), gDept()},
        {QStringLiteral("?TOD:Status"), gStatus()},
        {QStringLiteral("?TOD:Priority"), gPriority()},
        {QStringLiteral("?TOD:DateEntered"), gEntered()},
        {QStringLiteral("?TOD:DueDate"), gDue()},
        {QStringLiteral("?TOD:DateComplete"), gComplete()},
        {QStringLiteral("?TOD:memo"), gMemo()},
        QStringLiteral("Note:"),
    };
    return f;
}

// --- fonts ---------------------------------------------------------------------------------------
const ReportFont& kLabel = ReportFonts::label;
const ReportFont& kValue = ReportFonts::value;
const ReportFont& kBold = ReportFonts::bold;
const ReportFont& kItalic = ReportFonts::italic;
const ReportFont& kTitle = ReportFonts::title;
const ReportFont& kTitleItalic = ReportFonts::titleItalic;
const ReportFont& kSmall = ReportFonts::small;

int heightOf(const ReportFont& f) {
    return bandTextHeight(f);
}

// Headers use this measured width to start a value right after its title, so a title can be
// reworded without changing any position by hand.
int widthOf(const ReportFont& f, const QString& text) {
    return bandTextWidth(f, text);
}

// One labelled value of a line, named by its use equate.
struct Cell {
    // Cells are filled by position, in this member order. A cell that stops after its value gets
    // kValue as font and the next free column.
    QString label;
    QString use;
    QString picture;
    Get value;
    ReportFont font = kValue;
    int col = -1; // column of the line (-1: the next one)
};

// Turns local cells into the shared form, in which use name and getter form one nested field. The
// order is kept, because a cell with column -1 takes its place from the cell before it.
std::vector<BandCell> bandCells(const std::vector<Cell>& cells) {
    std::vector<BandCell> shared;
    for (const Cell& c : cells)
        shared.push_back({c.label, {c.use, c.value}, c.picture, c.font, c.col});
    return shared;
}

// Columns follow the given weights. A call with a plain number such as 4 goes to the other
// overload, since an int does not convert implicitly to a vector.
void addLine(ReportBand& band, int width, int y, const std::vector<Cell>& cells,
             const std::vector<int>& weights, const ReportFont& labelFont = kLabel, int left = 0) {
    addBandLine(band, width, y, bandCells(cells), weights, labelFont, left);
}

void addLine(ReportBand& band, int width, int y, const std::vector<Cell>& cells, int columns,
             const ReportFont& labelFont = kLabel, int left = 0) {
    addBandLine(band, width, y, bandCells(cells), columns, labelFont, left);
}

const std::vector<int>& kNameFirst = ReportNameFirst;

void rule(ReportBand& band, int width, int y = 20) {
    addRule(band, width, y);
}

void lightBar(ReportBand& band, int width, int y, int height = 73) {
    addLightBar(band, width, y, height);
}

// Passes the task fields itself, so a report gives only the position. Font comes before left: a
// caller that wants an indent has to name the font too.
void notesLine(ReportBand& band, int width, int y, const ReportFont& font = kSmall, int left = 0) {
    addNotesLine(band, taskFields(), width, y, font, left);
}

void standardFooter(ReportDesc& d, bool bar = true, bool boldPage = true, bool ruleTop = false) {
    addStandardFooter(d, bar, boldPage, ruleTop);
}

// Joins use name and getter into the one field that the shared group header expects. The check
// lists pass their own rule heights, 30 and 35, instead of 52.
ReportGroup standardGroup(int width, int height, const QString& label, const QString& use,
                          Get value, bool valueItalic = false, int ruleHeight = 52) {
    return standardGroupHeader(width, height, label, {use, value}, valueItalic, ruleHeight);
}

// The A4 set comes first, then the US set, each as body, header, footer. The twelve-number blocks
// in the reports below must keep this order, or a band lands in another band's frame.
ReportFrames framesOf(const ReportVariant& v, QRect a4Body, QRect a4Header, QRect a4Footer,
                      QRect usBody, QRect usHeader, QRect usFooter) {
    return v.us ? ReportFrames{usBody, usHeader, usFooter}
                : ReportFrames{a4Body, a4Header, a4Footer};
}

// Call this before any header or detail band is built, as those take their widths and heights from
// d.header and d.body. In the US sets the frames join exactly: for selectedStaff the header ends
// at 615 + 573 = 1188, where the body starts, and the body ends at 1188 + 8885 = 10073, where the
// footer starts.
void frames(ReportDesc& d, const ReportVariant& v, QRect a4Body, QRect a4Header, QRect a4Footer,
            QRect usBody, QRect usHeader, QRect usFooter) {
    const ReportFrames f = framesOf(v, a4Body, a4Header, a4Footer, usBody, usHeader, usFooter);
    d.paper = v.paper;
    d.body = f.body;
    d.header = f.header;
    d.footer = f.footer;
}

// "Tasks for:" and a name; the bar; "Status of:" and the two statuses.
void namedStatusHeader(ReportDesc& d, const QString& title, const QString& use, Get name,
                       const ReportFilterValues& f) {
    // A reference, so what is added here goes straight into the description. The header frame must
    // be set already.
    ReportBand& h = d.pageHeader;
    const int w = d.header.width();
    h.height = d.header.height();
    // The name starts where the measured title ends and gets the rest of the line, w - tw.
    const int tw = widthOf(kTitle, title);
    h.add(reportText(title, {0, 0, tw, heightOf(kTitle)}, kTitle));
    h.add(reportField(use, {tw, 0, w - tw, heightOf(kTitleItalic)}, QStringLiteral("s40"), name,
                      kTitleItalic));
    lightBar(h, w, 260);
    const ReportFont s11{QStringLiteral("Arial"), 11};
    const ReportFont s12b{QStringLiteral("Arial"), 12, true};
    const int sw = widthOf(s11, QStringLiteral("Status of:"));
    h.add(reportText(QStringLiteral("Status of:"), {0, 360, sw, heightOf(s11)}, s11));
    // The getters below capture this pointer, not a copy of the filters. They read the statuses
    // when they are called, so the filter object must live at least as long as the finished
    // layout.
    const ReportFilterValues* fv = &f;
    h.add(reportField(
        QStringLiteral("?VarStatusListBox1"), {sw, 350, 2400, heightOf(s12b)},
        QStringLiteral("s20"), [fv] { return QVariant(fv->status1.str()); }, s12b));
    // The second status starts 2500 after the first, whose field is 2400 wide, which leaves a gap
    // of 100 between them.
    h.add(reportField(
        QStringLiteral("?VarStatusListBox2"), {sw + 2500, 350, 2400, heightOf(s12b)},
        QStringLiteral("s20"), [fv] { return QVariant(fv->status2.str()); }, s12b));
}

// The status line of namedStatusHeader at a height the caller chooses. The label stands 10 below y
// to line its 11 point text up with the 12 point values: y = 350 puts the label at 360.
void statusOnly(ReportBand& h, int w, const ReportFilterValues& f, int y) {
    const ReportFont s11{QStringLiteral("Arial"), 11};
    const ReportFont s12b{QStringLiteral("Arial"), 12, true};
    const int sw = widthOf(s11, QStringLiteral("Status of:"));
    h.add(reportText(QStringLiteral("Status of:"), {0, y + 10, sw, heightOf(s11)}, s11));
    // As in the other headers, the getters keep only a pointer to the caller's filters, which must
    // outlive the layout.
    const ReportFilterValues* fv = &f;
    h.add(reportField(
        QStringLiteral("?VarStatusListBox1"), {sw, y, 2400, heightOf(s12b)}, QStringLiteral("s20"),
        [fv] { return QVariant(fv->status1.str()); }, s12b));
    h.add(reportField(
        QStringLiteral("?VarStatusListBox2"), {sw + 2500, y, 2400, heightOf(s12b)},
        QStringLiteral("s20"), [fv] { return QVariant(fv->status2.str()); }, s12b));
    (void)w;
}

// For reports whose heading names no filter value; the text is fixed when the layout is built.
void headingOnly(ReportDesc& d, const QString& heading, int barHeight = 73) {
    addHeading(d, heading, barHeight);
}

// A date range heading: title, first date, "-", second date; bar; optionally the statuses.
void dateRangeHeader(ReportDesc& d, const QString& title, const ReportFont& titleFont,
                     const QString& picture, const ReportFilterValues& f, bool statuses,
                     int barHeight) {
    ReportBand& h = d.pageHeader;
    const int w = d.header.width();
    h.height = d.header.height();
    // Measured in the font passed in, since completedDate uses a smaller title than the other
    // range reports. The positions of both dates and the dash follow from this width.
    const int tw = widthOf(titleFont, title);
    const ReportFilterValues* fv = &f;
    h.add(reportText(title, {0, 0, tw, heightOf(titleFont)}, titleFont));
    // The line is laid out from tw: the first date takes tw to tw + 1500, the dash tw + 1550 to tw
    // + 1750, and the second date starts at tw + 1800. That leaves 50 between neighbours.
    h.add(reportField(
        QStringLiteral("?VarDueDate1"), {tw, 0, 1500, heightOf(kTitleItalic)}, picture,
        [fv] { return QVariant(qlonglong(fv->day1())); }, kTitleItalic));
    h.add(reportText(QStringLiteral("-"), {tw + 1550, 0, 200, heightOf(titleFont)}, titleFont));
    h.add(reportField(
        QStringLiteral("?VarDueDate2"), {tw + 1800, 0, 1500, heightOf(kTitleItalic)}, picture,
        [fv] { return QVariant(qlonglong(fv->day2())); }, kTitleItalic));
    lightBar(h, w, 290, barHeight);
    // The status line starts at 400 and needs a header with room below that. The range reports
    // with statuses have 635; completedDate has a header of 406 and passes false.
    if (statuses)
        statusOnly(h, w, f, 400);
}

// These cell builders keep the use name, picture and getter of a field the same in each report
// that uses them. Only the label, font or column varies where a report needs it.
Cell cAssigned(const QString& label = QStringLiteral("Assigned To:"), const ReportFont& f = kValue,
               int col = -1) {
    return {label, QStringLiteral("?TOD:Assigned"), "s35", gAssigned(), f, col};
}
Cell cDept(int col = -1) {
    return {QStringLiteral("Dept/Category:"),
            QStringLiteral("?TOD:TaskDept"),
            "s35",
            gDept(),
            kValue,
            col};
}
Cell cStatus(int col = -1) {
    return {
        QStringLiteral("Status:"), QStringLiteral("?TOD:Status"), "s12", gStatus(), kValue, col};
}
Cell cPriority(int col = -1) {
    return {QStringLiteral("Priority:"),
            QStringLiteral("?TOD:Priority"),
            "s12",
            gPriority(),
            kValue,
            col};
}
Cell cStart(const ReportFont& f = kValue, int col = -1) {
    return {QStringLiteral("Start Date:"),
            QStringLiteral("?TOD:DateEntered"),
            "D17B",
            gEntered(),
            f,
            col};
}
Cell cDue(const ReportFont& f = kValue, int col = -1) {
    return {QStringLiteral("Due Date:"), QStringLiteral("?TOD:DueDate"), "D17B", gDue(), f, col};
}
// The column has no default here, because the completion date stands alone on its line. Left to
// take the next column, it would move to the front instead of standing under the other dates.
Cell cComplete(int col, const ReportFont& f = kValue,
               const QString& label = QStringLiteral("Completed On:")) {
    return {label, QStringLiteral("?TOD:DateComplete"), "D17B", gComplete(), f, col};
}

void taskLine(ReportBand& b, int w, const ReportFont& f = kBold) {
    addTaskLine(b, taskFields(), w, f);
}

// --- the reports ---------------------------------------------------------------------------------

ReportDesc selectedStaff(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    // The header and detail code below reads its sizes from these frames, so this call comes
    // first.
    frames(d, v, {615, 1188, 7010, 9490}, {615, 615, 7021, 573}, {604, 10698, 7021, 396},
           {740, 1188, 7010, 8885}, {740, 615, 7000, 573}, {729, 10073, 7010, 396});
    const ReportFilterValues* fv = &f;
    namedStatusHeader(
        d, QStringLiteral("Tasks for:"), QStringLiteral("?VarAssigned"),
        [fv] { return QVariant(fv->assigned.str()); }, f);
    // The detail and group bands print inside the body frame, so they take its width and not that
    // of the header.
    const int w = d.body.width();
    // The staff name is already in the page header, so the group heading shows the department, and
    // the detail lines need neither.
    d.groups.push_back(standardGroup(w, 323, QStringLiteral("Dept/Category:"),
                                     QStringLiteral("?TOD:TaskDept"), gDept()));
    ReportBand& b = d.detail;
    // The US form is 135 higher to make room for the completion date line that is added below.
    b.height = v.us ? 833 : 698;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cStatus(), cPriority(), cStart(), cDue()}, 4);
    // The notes go last, below whatever lines the variant has: at 470 on A4, or at 640 on US,
    // where the completion date takes the line at 450.
    int y = 470;
    if (v.us) {
        // Columns count from 0, so 3 is the fourth column, directly under the due date of the line
        // above.
        addLine(b, w, 450, {cComplete(3)}, 4);
        y = 640;
    }
    notesLine(b, w, y);
    standardFooter(d);
    return d;
}

// Completed_by_Staff and All_Staff_Assigned_Rept: the same bands on page frames of their own.
ReportDesc byStaff(const ReportVariant& v, bool complete) {
    // This local variable hides the function frames() in here, which is why the rectangles are
    // chosen with framesOf().
    const ReportFrames frames =
        complete
            ? framesOf(v, {625, 885, 7052, 9750}, {625, 531, 7042, 354}, {604, 10646, 7083, 417},
                       {740, 990, 7052, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 417})
            : framesOf(v, {667, 990, 7010, 9760}, {677, 646, 6990, 354}, {667, 10750, 7021, 417},
                       {740, 990, 7010, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 417});
    // The pending report passes 906 for both papers, while the completed one passes 1042 for US
    // and 865 for A4. The last argument is true only for the completed report on US paper.
    return staffGroupedLayout(
        taskFields(), v.paper, frames,
        complete ? QStringLiteral("All Complete Tasks Sorted By Staff Assigned")
                 : QStringLiteral("All Pending/Recurring Tasks Sorted By Staff Assigned"),
        complete ? 63 : 73, complete ? (v.us ? 1042 : 865) : 906, complete && v.us);
}

ReportDesc departmentReport(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    frames(d, v, {615, 1135, 7010, 9604}, {615, 573, 7021, 573}, {615, 10760, 7010, 427},
           {740, 1198, 7010, 8875}, {740, 615, 7000, 573}, {729, 10073, 7010, 427});
    const ReportFilterValues* fv = &f;
    // The counterpart of selectedStaff: the department is in the page header, and the groups below
    // show the staff member.
    namedStatusHeader(
        d, QStringLiteral("Tasks for:"), QStringLiteral("?VarDepartment"),
        [fv] { return QVariant(fv->department.str()); }, f);
    const int w = d.body.width();
    d.groups.push_back(standardGroup(w, 323, QStringLiteral("Assigned To:"),
                                     QStringLiteral("?TOD:Assigned"), gAssigned()));
    ReportBand& b = d.detail;
    // One height serves both papers here, though the notes start at 470 on A4 and at 640 on US.
    b.height = 854;
    rule(b, w);
    // The task text is in the normal value font, where selectedStaff leaves it at the bold
    // default.
    taskLine(b, w, kValue);
    addLine(b, w, 270, {cStatus(), cPriority(), cStart(), cDue()}, 4);
    int y = 470;
    if (v.us) {
        addLine(b, w, 450, {cComplete(3, kValue, QStringLiteral("CompletedOn:"))}, 4);
        y = 640;
    }
    notesLine(b, w, y);
    standardFooter(d);
    return d;
}

// ReptDueDateRange and ReptStartDateRangeStatus.
ReportDesc dateRange(const ReportVariant& v, const ReportFilterValues& f, bool due) {
    ReportDesc d;
    // Both range reports share the bands below and differ in frames, title, detail height and in
    // which date is bold.
    if (due)
        frames(d, v, {615, 1146, 7010, 9552}, {615, 521, 7000, 635}, {615, 10719, 7021, 427},
               {740, 1271, 7010, 8802}, {740, 615, 7000, 635}, {729, 10073, 7010, 427});
    else
        frames(d, v, {740, 1271, 7010, 8802}, {740, 615, 7010, 635}, {729, 10073, 7021, 417},
               {740, 1271, 7010, 8802}, {740, 615, 7000, 635}, {729, 10073, 7010, 417});
    // The picture chosen here applies only to the two dates in the heading. The dates in the
    // detail lines keep D17B on both papers.
    dateRangeHeader(d,
                    due ? QStringLiteral("Due Date Range:") : QStringLiteral("Start Date Range:"),
                    kTitle, v.us ? QStringLiteral("D17B") : QStringLiteral("D6B"), f, true, 73);
    const int w = d.body.width();
    ReportBand& b = d.detail;
    b.height = due ? 1021 : (v.us ? 1010 : 865);
    rule(b, w);
    taskLine(b, w);
    // The date that the range is about is printed bold: the start date here for the start range,
    // the due date on the next line for the due range.
    addLine(b, w, 270, {cAssigned(), cPriority(), cStart(due ? kValue : kBold)}, kNameFirst);
    addLine(b, w, 460, {cDept(), cStatus(), cDue(due ? kBold : kValue)}, kNameFirst);
    int y = 660;
    if (v.us) {
        // Column 2 puts the completion date under the start and due dates. It is bold together
        // with the due date.
        addLine(b, w, 650, {cComplete(2, due ? kBold : kValue)}, kNameFirst);
        y = 850;
    }
    notesLine(b, w, y);
    standardFooter(d);
    return d;
}

// ReportPendingRecurringByDept and ReptOnHoldByDept.
ReportDesc byDept(const ReportVariant& v, const QString& heading, bool onHold) {
    ReportDesc d;
    if (onHold)
        frames(d, v, {615, 875, 7010, 9823}, {615, 510, 7010, 354}, {604, 10719, 7021, 438},
               {740, 990, 7010, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 438});
    else
        frames(d, v, {615, 854, 7010, 9896}, {615, 500, 7010, 354}, {594, 10771, 7031, 438},
               {740, 990, 7010, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 438});
    headingOnly(d, heading);
    const int w = d.body.width();
    d.groups.push_back(standardGroup(w, 333, QStringLiteral("Dept/Category:"),
                                     QStringLiteral("?TOD:TaskDept"), gDept()));
    // Set on groups.back() because push_back stored the group in the list; the footer of that
    // stored group is what counts.
    d.groups.back().footer.height = 83;
    ReportBand& b = d.detail;
    // Neither variant has a completion date line, so the height and the position of the notes are
    // the same for both papers.
    b.height = 865;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cAssigned(QStringLiteral("Assigned To:"), kItalic), cPriority(), cStart()},
            kNameFirst);
    // The columns are named so that the status falls under the priority and the due date under the
    // start date. Column 0, under the staff member, stays empty.
    addLine(b, w, 450, {cStatus(1), cDue(kValue, 2)}, kNameFirst);
    notesLine(b, w, 640);
    standardFooter(d);
    return d;
}

ReportDesc priorityReport(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    frames(d, v, {615, 1104, 7010, 9646}, {615, 521, 7000, 573}, {604, 10771, 7021, 396},
           {740, 1188, 7010, 8885}, {740, 615, 7000, 573}, {729, 10073, 7010, 396});
    ReportBand& h = d.pageHeader;
    h.height = d.header.height();
    h.add(reportText(QStringLiteral("Tasks Sorted by Priority "),
                     {0, 0, d.header.width(), heightOf(kTitle)}, kTitle));
    lightBar(h, d.header.width(), 260);
    // With y = 350 the statuses stand where namedStatusHeader puts them, below the bar at 260.
    statusOnly(h, d.header.width(), f, 350);
    const int w = d.body.width();
    ReportGroup g = standardGroup(w, 302, QStringLiteral("Priority:"),
                                  QStringLiteral("?TOD:Priority"), gPriority());
    // Gives the group heading the same picture as the priority cell. This relies on the value
    // field being the last item of the group header, and must happen before g is copied into the
    // list.
    g.header.items.back().picture = QStringLiteral("s12");
    d.groups.push_back(g);
    ReportBand& b = d.detail;
    b.height = v.us ? 1000 : 844;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cDept(), cStatus(), cStart()}, kNameFirst);
    // The staff member is set to column 0 and the due date to column 2, under the start date.
    // Column 1, below the status, stays empty.
    addLine(b, w, 450, {cAssigned(QStringLiteral("Staff Assigned:"), kValue, 0), cDue(kValue, 2)},
            kNameFirst);
    // On US paper the completion date takes the line at 630 and moves the notes from 640 to 820;
    // the detail height grows from 844 to 1000 to match.
    int y = 640;
    if (v.us) {
        addLine(b, w, 630, {cComplete(2)}, kNameFirst);
        y = 820;
    }
    notesLine(b, w, y);
    standardFooter(d);
    return d;
}

ReportDesc overdueReport(const ReportVariant& v) {
    ReportDesc d;
    frames(d, v, {615, 875, 7010, 9792}, {615, 490, 7000, 385}, {604, 10677, 7031, 427},
           {740, 1000, 7010, 9073}, {740, 615, 7000, 385}, {729, 10073, 7010, 427});
    headingOnly(d, QStringLiteral("OverDue ToDo Tasks"));
    const int w = d.body.width();
    ReportBand& b = d.detail;
    b.height = 958;
    rule(b, w);
    const ReportFont dueLabel{QStringLiteral("Arial"), 8, true, true};
    // This width does two jobs: it places the date after its label, and it is the indent for the
    // lines that follow.
    const int lw = widthOf(dueLabel, QStringLiteral("Due Date:"));
    // The label stands 30 lower than the date, so that its 8 point text sits level with the larger
    // bold value.
    b.add(reportText(QStringLiteral("Due Date:"), {0, 80, lw, heightOf(dueLabel)}, dueLabel));
    b.add(reportField(QStringLiteral("?TOD:DueDate"), {lw, 50, 1600, heightOf(kBold)},
                      QStringLiteral("D17B"), gDue(), kBold));
    // Everything after the due date stands in the due date's column.
    const int indent = lw;
    // Prints the task with a label of its own instead of using taskLine, which takes no indent.
    // The inner braces are one cell, spread over a single column.
    addLine(b, w, 250,
            {{QStringLiteral("Description:"), QStringLiteral("?TOD:Task"), "s75", gTask()}}, 1,
            kLabel, indent);
    addLine(b, w, 430, {cAssigned(), cPriority(), cStart()}, kNameFirst, kLabel, indent);
    addLine(b, w, 610, {cDept(), cStatus()}, kNameFirst, kLabel, indent);
    // The font is the default one, named only because the indent comes after it.
    notesLine(b, w, 795, kSmall, indent);
    standardFooter(d);
    return d;
}

// A plain text form with one frame per paper and no header or footer frames. The three dates share
// one picture on both papers.
ReportDesc simpleText(const ReportVariant& v) {
    const QString date = QStringLiteral("D17B");
    return plainTextLayout(taskFields(), v.paper,
                           v.us ? QRect(490, 563, 7490, 9823) : QRect(490, 583, 7250, 10500),
                           {date, date, date});
}

ReportDesc currentTask(const ReportVariant& v) {
    TaskSheetStyle style;
    style.heading = QStringLiteral("Task Detail Summary Sheet");
    // The start date has a picture of its own. The two differ only on US paper, d2 against D2B; on
    // A4 both are D17B.
    style.startPicture = v.us ? QStringLiteral("d2") : QStringLiteral("D17B");
    style.otherPicture = v.us ? QStringLiteral("D2B") : QStringLiteral("D17B");
    return taskSheetLayout(taskFields(), v.paper,
                           framesOf(v, {500, 1281, 7302, 9156}, {490, 740, 7302, 521},
                                    {490, 10448, 7292, 552}, {490, 1375, 7500, 8542},
                                    {490, 740, 7500, 521}, {490, 9938, 7500, 552}),
                           style);
}

ReportDesc completedDate(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    frames(d, v, {740, 958, 6750, 9906}, {740, 552, 6760, 406}, {740, 10865, 6760, 323},
           {740, 958, 6990, 9188}, {740, 552, 7000, 406}, {729, 10177, 7000, 323});
    const ReportFont t14{QStringLiteral("Arial"), 14, true};
    // Passes false for the statuses, so this heading shows only the two dates.
    dateRangeHeader(d, QStringLiteral("Completed On Range:"), t14,
                    v.us ? QStringLiteral("d2") : QStringLiteral("D17B"), f, false, 63);
    const int w = d.body.width();
    ReportBand& b = d.detail;
    b.height = v.us ? 1021 : 865;
    rule(b, w);
    taskLine(b, w, kValue);
    addLine(b, w, 270, {cAssigned(), cPriority(), cStart()}, kNameFirst);
    addLine(b, w, 460, {cDept(), cStatus(), cDue()}, kNameFirst);
    int y = 660;
    if (v.us) {
        // The completion date is the one this range selects on, so it is bold, and it stands in
        // column 2 under the start and due dates.
        addLine(b, w, 650, {cComplete(2, kBold)}, kNameFirst);
        y = 850;
    }
    notesLine(b, w, y);
    // Unlike the other reports here, this one asks for a footer without the bar and with a page
    // number that is not bold.
    standardFooter(d, false, false);
    return d;
}

ReportDesc checkList(const ReportVariant& v, const ReportFilterValues& f, bool staff) {
    ReportDesc d;
    if (staff)
        frames(d, v, {417, 1094, 7500, 9635}, {427, 510, 7500, 573}, {417, 10740, 7500, 396},
               {490, 1188, 7500, 8885}, {490, 615, 7500, 573}, {490, 10073, 7500, 396});
    else
        frames(d, v, {385, 1073, 7479, 9615}, {406, 490, 7448, 573}, {385, 10698, 7448, 427},
               {479, 1198, 7510, 8875}, {479, 615, 7510, 573}, {479, 10073, 7510, 427});
    ReportBand& h = d.pageHeader;
    h.height = d.header.height();
    const int hw = d.header.width();
    const QString title = QStringLiteral("Task Check List for:");
    const int tw = widthOf(kTitle, title);
    // The getter of the name below keeps this pointer, so the filters must outlive the layout.
    const ReportFilterValues* fv = &f;
    h.add(reportText(title, {0, 0, tw, heightOf(kTitle)}, kTitle));
    if (staff)
        h.add(reportField(
            QStringLiteral("?VarAssigned"), {tw, 0, hw - tw, heightOf(kTitleItalic)},
            QStringLiteral("s40"), [fv] { return QVariant(fv->assigned.str()); }, kTitleItalic));
    else
        h.add(reportField(
            QStringLiteral("?VarDepartment"), {tw, 0, hw - tw, heightOf(kTitleItalic)},
            QStringLiteral("s40"), [fv] { return QVariant(fv->department.str()); }, kTitleItalic));
    const ReportFont i11{QStringLiteral("Arial"), 11, false, true};
    // This line is fixed text and does not show the statuses from the filters. It is indented by
    // tw to stand under the name.
    h.add(reportText(QStringLiteral("Status of Pending or Recurring..."),
                     {tw, 250, hw - tw, heightOf(i11)}, i11));
    lightBar(h, hw, 480);
    const int w = d.body.width();
    // The list is grouped by the field that its heading does not name: by department for one staff
    // member, by staff member for one department.
    if (staff)
        d.groups.push_back(standardGroup(w, 354, QStringLiteral("Dept/Category:"),
                                         QStringLiteral("?TOD:TaskDept"), gDept(), false, 30));
    else
        d.groups.push_back(standardGroup(w, 354, QStringLiteral("Assigned To:"),
                                         QStringLiteral("?TOD:Assigned"), gAssigned(), false, 35));
    ReportBand& b = d.detail;
    b.height = staff ? 229 : 208;
    const int box = staff ? 165 : 160;
    // The tick box is square and starts at 25. It ends at 190 in the staff list and at 185 in the
    // department list, inside the detail heights of 229 and 208.
    b.add(reportBox({0, 25, box, box}, ReportBlack, -1));
    const ReportFont tf = staff ? kBold : kValue;
    // The due date gets the last 2400 of the line. With w = 7500 it starts at 5100; the task then
    // runs from 265 for a width of 5100 - 165 - 200 = 4735 and ends at 5000, 100 before the date.
    const int dueX = w - 2400;
    b.add(reportField(QStringLiteral("?TOD:Task"), {box + 100, 15, dueX - box - 200, heightOf(tf)},
                      QStringLiteral("s75"), gTask(), tf));
    const int lw = widthOf(kLabel, QStringLiteral("Due Date:"));
    b.add(reportText(QStringLiteral("Due Date:"), {dueX, 40, lw, heightOf(kLabel)}, kLabel));
    // Takes what remains after the label, so the field ends at the right edge of the body.
    b.add(reportField(QStringLiteral("?TOD:DueDate"),
                      {dueX + lw, 15, w - dueX - lw, heightOf(kValue)}, QStringLiteral("D17B"),
                      gDue(), kValue));
    standardFooter(d);
    return d;
}

} // namespace

// Picks the layout by the exact report name, case included. Most layouts keep a pointer to f for
// their getters, so the caller must keep f alive until the report has been printed.
ReportDesc taskReportLayout(const QString& report, const ReportVariant& v,
                            const ReportFilterValues& f) {
    ReportDesc d;
    if (report == QLatin1String("Selected_Staff_Report"))
        d = selectedStaff(v, f);
    else if (report == QLatin1String("Completed_by_Staff"))
        d = byStaff(v, true);
    else if (report == QLatin1String("All_Staff_Assigned_Rept"))
        d = byStaff(v, false);
    else if (report == QLatin1String("Department_Report"))
        d = departmentReport(v, f);
    else if (report == QLatin1String("ReptDueDateRange"))
        d = dateRange(v, f, true);
    else if (report == QLatin1String("ReptStartDateRangeStatus"))
        d = dateRange(v, f, false);
    else if (report == QLatin1String("ReportPendingRecurringByDept"))
        d = byDept(v, QStringLiteral("All Pending/Recurring Tasks Sorted By Dept/Category"), false);
    else if (report == QLatin1String("ReptOnHoldByDept"))
        d = byDept(v, QStringLiteral("All On Hold Tasks Sorted By Dept/Category"), true);
    else if (report == QLatin1String("Filter_Status_Priority_Sort"))
        d = priorityReport(v, f);
    else if (report == QLatin1String("OverDue_Report"))
        d = overdueReport(v);
    else if (report == QLatin1String("ReptSimpleText"))
        d = simpleText(v);
    else if (report == QLatin1String("PrintCurrentTaskOnly"))
        d = currentTask(v);
    else if (report == QLatin1String("CompletedDateRept"))
        d = completedDate(v, f);
    else if (report == QLatin1String("ReptBulletListStaff"))
        d = checkList(v, f, true);
    else if (report == QLatin1String("ReptBulletListDept"))
        d = checkList(v, f, false);
    else
        return d;
    // Reached only for a known report. An unknown name returns earlier with the description as
    // first constructed, without this name set, so a new report needs a branch above as well as
    // its layout.
    d.name = report;
    return d;
}
