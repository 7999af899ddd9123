// Bands of the fifteen task reports in both builds.
#include "taskmgr/reports/ReportLayouts.h"

#include "common/DataLayer.h"
#include "platform/report/ReportMetrics.h"

#include <functional>
#include <vector>

using namespace dlv;

namespace {

using Get = std::function<QVariant()>;

// --- values of the task record -----------------------------------------------------------------
Get gTask() {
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
    return [] { return QVariant(qlonglong(todoRecord().DateEntered.get())); };
}
Get gDue() {
    return [] { return QVariant(qlonglong(todoRecord().DueDate.get())); };
}
Get gComplete() {
    return [] { return QVariant(qlonglong(todoRecord().DateComplete.get())); };
}
Get gMemo() {
    return [] { return QVariant(todoFile().notes(Tod::memo)); };
}

// --- fonts ---------------------------------------------------------------------------------------
const ReportFont kLabel{QStringLiteral("Arial"), 8, false, true};
const ReportFont kValue{QStringLiteral("Arial"), 10};
const ReportFont kBold{QStringLiteral("Arial"), 10, true};
const ReportFont kItalic{QStringLiteral("Arial"), 10, false, true};
const ReportFont kTitle{QStringLiteral("Arial"), 13, true};
const ReportFont kTitleItalic{QStringLiteral("Arial"), 13, true, true};
const ReportFont kSmall{QStringLiteral("Arial"), 8};
const ReportFont kSmallBold{QStringLiteral("Arial"), 8, true};

constexpr int kBlack = 0x000000;
constexpr int kLightGrey = 0xC0C0C0;
constexpr int kGrey = 0x808080;

int heightOf(const ReportFont& f) {
    return ReportMetrics::lineHeight({f.face, f.size, f.bold, f.italic, f.underline}) + 10;
}

int widthOf(const ReportFont& f, const QString& text) {
    return int(ReportMetrics::width({f.face, f.size, f.bold, f.italic, f.underline}, text)) + 40;
}

// One labelled value of a line: the label stands immediately left of its value.
struct Cell {
    QString label;
    QString use;
    QString picture;
    Get value;
    ReportFont font = kValue;
    int col = -1; // column of the line (-1: the next one)
};

// Places the cells of a line in columns of the band's width, sized by their weights (or at
// given columns). A line that starts with a name gives that column the larger share, so that
// a name of a usual length shows whole and never reaches the next label.
void addLine(ReportBand& band, int width, int y, const std::vector<Cell>& cells,
             const std::vector<int>& weights, const ReportFont& labelFont = kLabel, int left = 0) {
    int total = 0;
    for (int wt : weights)
        total += wt;
    std::vector<int> starts{left};
    for (int wt : weights)
        starts.push_back(starts.back() + (width - left) * wt / std::max(1, total));
    const int columns = int(weights.size());
    int next = 0;
    for (const Cell& c : cells) {
        const int col = c.col >= 0 ? c.col : next;
        next = col + 1;
        const int x = starts[col];
        const int end = col == columns - 1 ? width : starts[col + 1] - 60;
        int vx = x;
        if (!c.label.isEmpty()) {
            const int lw = widthOf(labelFont, c.label);
            const int vh = heightOf(c.font);
            const int lh = heightOf(labelFont);
            band.add(reportText(c.label, {x, y + std::max(0, vh - lh) - 10, lw, lh}, labelFont));
            vx = x + lw;
        }
        band.add(reportField(c.use, {vx, y, std::max(100, end - vx), heightOf(c.font)}, c.picture,
                             c.value, c.font));
    }
}

void addLine(ReportBand& band, int width, int y, const std::vector<Cell>& cells, int columns,
             const ReportFont& labelFont = kLabel, int left = 0) {
    addLine(band, width, y, cells, std::vector<int>(std::size_t(columns), 1), labelFont, left);
}

// Three columns whose first holds a name (staff or department).
const std::vector<int> kNameFirst{4, 3, 3};

void rule(ReportBand& band, int width, int y = 20) {
    band.add(reportLine({0, y, width, 0}, kBlack, 10));
}

void lightBar(ReportBand& band, int width, int y, int height = 73) {
    band.add(reportBox({0, y, width, height}, kBlack, kLightGrey));
}

void notesLine(ReportBand& band, int width, int y, const ReportFont& font = kSmall, int left = 0) {
    const int lw = widthOf(kLabel, QStringLiteral("Note:"));
    band.add(reportText(QStringLiteral("Note:"), {left, y, lw, heightOf(kLabel)}, kLabel));
    band.add(reportNotes(QStringLiteral("?TOD:memo"), {left + lw, y, width - left - lw, 156},
                         gMemo(), font));
}

// Standard page footer: a light-grey bar, the date stamp at the left, the page at the right.
void standardFooter(ReportDesc& d, bool bar = true, bool boldPage = true, bool ruleTop = false) {
    const int w = d.footer.width();
    ReportBand& f = d.pageFooter;
    f.height = d.footer.height();
    int y = 40;
    if (bar) {
        lightBar(f, w, 0);
        y = 110;
    } else if (ruleTop) {
        rule(f, w, 0);
        y = 60;
    }
    const int lw = widthOf(kSmall, QStringLiteral("Report Date:"));
    f.add(reportText(QStringLiteral("Report Date:"), {0, y, lw, heightOf(kSmall)}, kSmall));
    f.add(reportText(QStringLiteral("<-- Date Stamp -->"), {lw, y, 2000, heightOf(kSmall)}, kSmall,
                     ItemNone, QStringLiteral("?REPORTDATESTAMP")));
    f.add(reportField(QStringLiteral("?PAGECOUNT"), {w - 1500, y, 1500, heightOf(kSmallBold)},
                      QStringLiteral("pPage <<<#p"), {}, boldPage ? kSmallBold : kSmall,
                      ItemRight));
}

// Standard group header: a grey rule, the label in 12 bold italic and the value in 12 bold.
ReportGroup standardGroup(int width, int height, const QString& label, const QString& use,
                          Get value, bool valueItalic = false, int ruleHeight = 52) {
    ReportGroup g;
    g.breakValue = value;
    g.header.height = height;
    g.header.add(reportBox({0, 0, width, ruleHeight}, kGrey, kGrey));
    const ReportFont lf{QStringLiteral("Arial"), 12, true, true};
    const ReportFont vf{QStringLiteral("Arial"), 12, true, valueItalic};
    const int y = ruleHeight + 15;
    const int lw = widthOf(lf, label);
    g.header.add(reportText(label, {0, y, lw, heightOf(lf)}, lf));
    g.header.add(
        reportField(use, {lw, y, width - lw, heightOf(vf)}, QStringLiteral("s35"), value, vf));
    g.footer.height = 52;
    return g;
}

void frames(ReportDesc& d, const ReportVariant& v, QRect a4Body, QRect a4Header, QRect a4Footer,
            QRect usBody, QRect usHeader, QRect usFooter) {
    d.paper = v.paper;
    d.body = v.us ? usBody : a4Body;
    d.header = v.us ? usHeader : a4Header;
    d.footer = v.us ? usFooter : a4Footer;
}

// "Tasks for:" and a name; the bar; "Status of:" and the two statuses.
void namedStatusHeader(ReportDesc& d, const QString& title, const QString& use, Get name,
                       const ReportFilterValues& f) {
    ReportBand& h = d.pageHeader;
    const int w = d.header.width();
    h.height = d.header.height();
    const int tw = widthOf(kTitle, title);
    h.add(reportText(title, {0, 0, tw, heightOf(kTitle)}, kTitle));
    h.add(reportField(use, {tw, 0, w - tw, heightOf(kTitleItalic)}, QStringLiteral("s40"), name,
                      kTitleItalic));
    lightBar(h, w, 260);
    const ReportFont s11{QStringLiteral("Arial"), 11};
    const ReportFont s12b{QStringLiteral("Arial"), 12, true};
    const int sw = widthOf(s11, QStringLiteral("Status of:"));
    h.add(reportText(QStringLiteral("Status of:"), {0, 360, sw, heightOf(s11)}, s11));
    const ReportFilterValues* fv = &f;
    h.add(reportField(
        QStringLiteral("?VarStatusListBox1"), {sw, 350, 2400, heightOf(s12b)},
        QStringLiteral("s20"), [fv] { return QVariant(fv->status1.str()); }, s12b));
    h.add(reportField(
        QStringLiteral("?VarStatusListBox2"), {sw + 2500, 350, 2400, heightOf(s12b)},
        QStringLiteral("s20"), [fv] { return QVariant(fv->status2.str()); }, s12b));
}

void statusOnly(ReportBand& h, int w, const ReportFilterValues& f, int y) {
    const ReportFont s11{QStringLiteral("Arial"), 11};
    const ReportFont s12b{QStringLiteral("Arial"), 12, true};
    const int sw = widthOf(s11, QStringLiteral("Status of:"));
    h.add(reportText(QStringLiteral("Status of:"), {0, y + 10, sw, heightOf(s11)}, s11));
    const ReportFilterValues* fv = &f;
    h.add(reportField(
        QStringLiteral("?VarStatusListBox1"), {sw, y, 2400, heightOf(s12b)}, QStringLiteral("s20"),
        [fv] { return QVariant(fv->status1.str()); }, s12b));
    h.add(reportField(
        QStringLiteral("?VarStatusListBox2"), {sw + 2500, y, 2400, heightOf(s12b)},
        QStringLiteral("s20"), [fv] { return QVariant(fv->status2.str()); }, s12b));
    (void)w;
}

void headingOnly(ReportDesc& d, const QString& heading, int barHeight = 73) {
    ReportBand& h = d.pageHeader;
    const int w = d.header.width();
    h.height = d.header.height();
    h.add(reportText(heading, {0, 0, w, heightOf(kTitle)}, kTitle));
    lightBar(h, w, 270, barHeight);
}

// A date range heading: title, first date, "-", second date; bar; optionally the statuses.
void dateRangeHeader(ReportDesc& d, const QString& title, const ReportFont& titleFont,
                     const QString& picture, const ReportFilterValues& f, bool statuses,
                     int barHeight) {
    ReportBand& h = d.pageHeader;
    const int w = d.header.width();
    h.height = d.header.height();
    const int tw = widthOf(titleFont, title);
    const ReportFilterValues* fv = &f;
    h.add(reportText(title, {0, 0, tw, heightOf(titleFont)}, titleFont));
    h.add(reportField(
        QStringLiteral("?VarDueDate1"), {tw, 0, 1500, heightOf(kTitleItalic)}, picture,
        [fv] { return QVariant(qlonglong(fv->day1())); }, kTitleItalic));
    h.add(reportText(QStringLiteral("-"), {tw + 1550, 0, 200, heightOf(titleFont)}, titleFont));
    h.add(reportField(
        QStringLiteral("?VarDueDate2"), {tw + 1800, 0, 1500, heightOf(kTitleItalic)}, picture,
        [fv] { return QVariant(qlonglong(fv->day2())); }, kTitleItalic));
    lightBar(h, w, 290, barHeight);
    if (statuses)
        statusOnly(h, w, f, 400);
}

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
Cell cComplete(int col, const ReportFont& f = kValue,
               const QString& label = QStringLiteral("Completed On:")) {
    return {label, QStringLiteral("?TOD:DateComplete"), "D17B", gComplete(), f, col};
}

void taskLine(ReportBand& b, int w, const ReportFont& f = kBold) {
    b.add(reportField(QStringLiteral("?TOD:Task"), {0, 60, w, heightOf(f)}, QStringLiteral("s75"),
                      gTask(), f));
}

// --- the reports ---------------------------------------------------------------------------------

ReportDesc selectedStaff(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    frames(d, v, {615, 1188, 7010, 9490}, {615, 615, 7021, 573}, {604, 10698, 7021, 396},
           {740, 1188, 7010, 8885}, {740, 615, 7000, 573}, {729, 10073, 7010, 396});
    const ReportFilterValues* fv = &f;
    namedStatusHeader(
        d, QStringLiteral("Tasks for:"), QStringLiteral("?VarAssigned"),
        [fv] { return QVariant(fv->assigned.str()); }, f);
    const int w = d.body.width();
    d.groups.push_back(standardGroup(w, 323, QStringLiteral("Dept/Category:"),
                                     QStringLiteral("?TOD:TaskDept"), gDept()));
    ReportBand& b = d.detail;
    b.height = v.us ? 833 : 698;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cStatus(), cPriority(), cStart(), cDue()}, 4);
    int y = 470;
    if (v.us) {
        addLine(b, w, 450, {cComplete(3)}, 4);
        y = 640;
    }
    notesLine(b, w, y);
    standardFooter(d);
    return d;
}

// Completed_by_Staff and All_Staff_Assigned_Rept: the same bands on page frames of their own.
ReportDesc byStaff(const ReportVariant& v, bool complete) {
    ReportDesc d;
    if (complete)
        frames(d, v, {625, 885, 7052, 9750}, {625, 531, 7042, 354}, {604, 10646, 7083, 417},
               {740, 990, 7052, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 417});
    else
        frames(d, v, {667, 990, 7010, 9760}, {677, 646, 6990, 354}, {667, 10750, 7021, 417},
               {740, 990, 7010, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 417});
    const bool completion = complete && v.us;
    const int detailHeight = complete ? (v.us ? 1042 : 865) : 906;
    headingOnly(d,
                complete ? QStringLiteral("All Complete Tasks Sorted By Staff Assigned")
                         : QStringLiteral("All Pending/Recurring Tasks Sorted By Staff Assigned"),
                complete ? 63 : 73);
    const int w = d.body.width();
    d.groups.push_back(standardGroup(w, 344, QStringLiteral("Assigned To:"),
                                     QStringLiteral("?TOD:Assigned"), gAssigned(), true));
    ReportBand& b = d.detail;
    b.height = detailHeight;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cDept(), cPriority(), cStart()}, kNameFirst);
    addLine(b, w, 450, {cStatus(1), cDue(kValue, 2)}, kNameFirst);
    int y = 640;
    if (completion) {
        addLine(b, w, 630, {cComplete(2)}, kNameFirst);
        y = 820;
    }
    notesLine(b, w, y);
    standardFooter(d);
    return d;
}

ReportDesc departmentReport(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    frames(d, v, {615, 1135, 7010, 9604}, {615, 573, 7021, 573}, {615, 10760, 7010, 427},
           {740, 1198, 7010, 8875}, {740, 615, 7000, 573}, {729, 10073, 7010, 427});
    const ReportFilterValues* fv = &f;
    namedStatusHeader(
        d, QStringLiteral("Tasks for:"), QStringLiteral("?VarDepartment"),
        [fv] { return QVariant(fv->department.str()); }, f);
    const int w = d.body.width();
    d.groups.push_back(standardGroup(w, 323, QStringLiteral("Assigned To:"),
                                     QStringLiteral("?TOD:Assigned"), gAssigned()));
    ReportBand& b = d.detail;
    b.height = 854;
    rule(b, w);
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
    if (due)
        frames(d, v, {615, 1146, 7010, 9552}, {615, 521, 7000, 635}, {615, 10719, 7021, 427},
               {740, 1271, 7010, 8802}, {740, 615, 7000, 635}, {729, 10073, 7010, 427});
    else
        frames(d, v, {740, 1271, 7010, 8802}, {740, 615, 7010, 635}, {729, 10073, 7021, 417},
               {740, 1271, 7010, 8802}, {740, 615, 7000, 635}, {729, 10073, 7010, 417});
    dateRangeHeader(d,
                    due ? QStringLiteral("Due Date Range:") : QStringLiteral("Start Date Range:"),
                    kTitle, v.us ? QStringLiteral("D17B") : QStringLiteral("D6B"), f, true, 73);
    const int w = d.body.width();
    ReportBand& b = d.detail;
    b.height = due ? 1021 : (v.us ? 1010 : 865);
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cAssigned(), cPriority(), cStart(due ? kValue : kBold)}, kNameFirst);
    addLine(b, w, 460, {cDept(), cStatus(), cDue(due ? kBold : kValue)}, kNameFirst);
    int y = 660;
    if (v.us) {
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
    d.groups.back().footer.height = 83;
    ReportBand& b = d.detail;
    b.height = 865;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cAssigned(QStringLiteral("Assigned To:"), kItalic), cPriority(), cStart()},
            kNameFirst);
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
    statusOnly(h, d.header.width(), f, 350);
    const int w = d.body.width();
    ReportGroup g = standardGroup(w, 302, QStringLiteral("Priority:"),
                                  QStringLiteral("?TOD:Priority"), gPriority());
    g.header.items.back().picture = QStringLiteral("s12");
    d.groups.push_back(g);
    ReportBand& b = d.detail;
    b.height = v.us ? 1000 : 844;
    rule(b, w);
    taskLine(b, w);
    addLine(b, w, 270, {cDept(), cStatus(), cStart()}, kNameFirst);
    addLine(b, w, 450, {cAssigned(QStringLiteral("Staff Assigned:"), kValue, 0), cDue(kValue, 2)},
            kNameFirst);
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
    const int lw = widthOf(dueLabel, QStringLiteral("Due Date:"));
    b.add(reportText(QStringLiteral("Due Date:"), {0, 80, lw, heightOf(dueLabel)}, dueLabel));
    b.add(reportField(QStringLiteral("?TOD:DueDate"), {lw, 50, 1600, heightOf(kBold)},
                      QStringLiteral("D17B"), gDue(), kBold));
    // Everything after the due date stands in the due date's column.
    const int indent = lw;
    addLine(b, w, 250,
            {{QStringLiteral("Description:"), QStringLiteral("?TOD:Task"), "s75", gTask()}}, 1,
            kLabel, indent);
    addLine(b, w, 430, {cAssigned(), cPriority(), cStart()}, kNameFirst, kLabel, indent);
    addLine(b, w, 610, {cDept(), cStatus()}, kNameFirst, kLabel, indent);
    notesLine(b, w, 795, kSmall, indent);
    standardFooter(d);
    return d;
}

ReportDesc simpleText(const ReportVariant& v) {
    ReportDesc d;
    d.paper = v.paper;
    d.body = v.us ? QRect(490, 563, 7490, 9823) : QRect(490, 583, 7250, 10500);
    d.font = {QStringLiteral("Courier"), 10};
    const ReportFont cf{QStringLiteral("Courier"), 10};
    constexpr int kLine = 167; // six lines to the inch
    const int w = d.body.width();
    ReportGroup g;
    g.breakValue = gAssigned();
    g.header.height = 354;
    g.header.add(reportText(QString(72, QLatin1Char('=')), {0, 0, w, kLine}, cf));
    g.header.add(reportText(QStringLiteral("Staff Assigned:"), {0, kLine, 1600, kLine}, cf));
    g.header.add(reportField(QStringLiteral("?TOD:Assigned"), {1600, kLine, w - 1600, kLine},
                             QStringLiteral("s35"), gAssigned(), cf));
    g.footer.height = 0;
    d.groups.push_back(g);
    ReportBand& b = d.detail;
    b.height = 1594;
    b.add(reportText(QString(72, QLatin1Char('-')), {0, 0, w, kLine}, cf));
    b.add(reportField(QStringLiteral("?TOD:Task"), {0, kLine, w, kLine}, QStringLiteral("s75"),
                      gTask(), cf));
    struct Row {
        const char* label;
        const char* use;
        const char* picture;
        Get value;
    };
    const std::vector<Row> rows = {
        {"Dept/Category: ", "?TOD:TaskDept", "s35", gDept()},
        {"Priority: ", "?TOD:Priority", "s12", gPriority()},
        {"Status:", "?TOD:Status", "s12", gStatus()},
        {"Start Date:", "?TOD:DateEntered", "D17B", gEntered()},
        {"Due Date:", "?TOD:DueDate", "D17B", gDue()},
        {"Completed On:", "?TOD:DateComplete", "D17B", gComplete()},
    };
    int y = 2 * kLine;
    for (const Row& r : rows) {
        b.add(reportText(QString::fromLatin1(r.label), {0, y, 1500, kLine}, cf));
        b.add(reportField(QString::fromLatin1(r.use), {1500, y, w - 1500, kLine},
                          QString::fromLatin1(r.picture), r.value, cf));
        y += kLine;
    }
    b.add(reportText(QStringLiteral("Note:"), {0, y, 1500, kLine}, cf));
    b.add(reportNotes(QStringLiteral("?TOD:memo"), {1500, y, w - 1500, kLine}, gMemo(), cf));
    return d;
}

ReportDesc currentTask(const ReportVariant& v) {
    ReportDesc d;
    frames(d, v, {500, 1281, 7302, 9156}, {490, 740, 7302, 521}, {490, 10448, 7292, 552},
           {490, 1375, 7500, 8542}, {490, 740, 7500, 521}, {490, 9938, 7500, 552});
    ReportBand& h = d.pageHeader;
    h.height = d.header.height();
    const ReportFont t14{QStringLiteral("Arial"), 14, true};
    h.add(reportText(QStringLiteral("Task Detail Summary Sheet"),
                     {0, 0, d.header.width(), heightOf(t14)}, t14));
    lightBar(h, d.header.width(), 300, 94);
    const int w = d.body.width();
    const ReportFont lab{QStringLiteral("Arial"), 9, false, true};
    const ReportFont val{QStringLiteral("Arial"), 11};
    const ReportFont valBold{QStringLiteral("Arial"), 11, true};
    const QString start = v.us ? QStringLiteral("d2") : QStringLiteral("D17B");
    const QString other = v.us ? QStringLiteral("D2B") : QStringLiteral("D17B");
    ReportBand& b = d.detail;
    b.height = 2021;
    addLine(b, w, 40,
            {{QStringLiteral("Task:"), QStringLiteral("?TOD:Task"), "s75", gTask(), valBold}}, 1,
            lab);
    rule(b, w, 300);
    addLine(b, w, 360,
            {{QStringLiteral("Staff Assigned:"), QStringLiteral("?TOD:Assigned"), "s35",
              gAssigned(), val},
             {QStringLiteral("Start Date:"), QStringLiteral("?TOD:DateEntered"), start, gEntered(),
              val}},
            2, lab);
    addLine(
        b, w, 560,
        {{QStringLiteral("Dept/Category:"), QStringLiteral("?TOD:TaskDept"), "s35", gDept(), val},
         {QStringLiteral("Due Date:"), QStringLiteral("?TOD:DueDate"), other, gDue(), val}},
        2, lab);
    addLine(b, w, 760,
            {{QStringLiteral("Completed On:"), QStringLiteral("?TOD:DateComplete"), other,
              gComplete(), val, 1}},
            2, lab);
    addLine(
        b, w, 960,
        {{QStringLiteral("Status:"), QStringLiteral("?TOD:Status"), "s12", gStatus(), val},
         {QStringLiteral("Priority:"), QStringLiteral("?TOD:Priority"), "s12", gPriority(), val}},
        2, lab);
    rule(b, w, 1190);
    b.add(reportText(QStringLiteral("Note:"), {0, 1240, 1000, heightOf(lab)}, lab));
    b.add(reportNotes(QStringLiteral("?TOD:memo"), {0, 1440, w, 540}, gMemo(),
                      {QStringLiteral("Arial"), 10}));
    standardFooter(d, false, false, true);
    return d;
}

ReportDesc completedDate(const ReportVariant& v, const ReportFilterValues& f) {
    ReportDesc d;
    frames(d, v, {740, 958, 6750, 9906}, {740, 552, 6760, 406}, {740, 10865, 6760, 323},
           {740, 958, 6990, 9188}, {740, 552, 7000, 406}, {729, 10177, 7000, 323});
    const ReportFont t14{QStringLiteral("Arial"), 14, true};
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
        addLine(b, w, 650, {cComplete(2, kBold)}, kNameFirst);
        y = 850;
    }
    notesLine(b, w, y);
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
    h.add(reportText(QStringLiteral("Status of Pending or Recurring..."),
                     {tw, 250, hw - tw, heightOf(i11)}, i11));
    lightBar(h, hw, 480);
    const int w = d.body.width();
    if (staff)
        d.groups.push_back(standardGroup(w, 354, QStringLiteral("Dept/Category:"),
                                         QStringLiteral("?TOD:TaskDept"), gDept(), false, 30));
    else
        d.groups.push_back(standardGroup(w, 354, QStringLiteral("Assigned To:"),
                                         QStringLiteral("?TOD:Assigned"), gAssigned(), false, 35));
    ReportBand& b = d.detail;
    b.height = staff ? 229 : 208;
    const int box = staff ? 165 : 160;
    b.add(reportBox({0, 25, box, box}, kBlack, -1));
    const ReportFont tf = staff ? kBold : kValue;
    const int dueX = w - 2400;
    b.add(reportField(QStringLiteral("?TOD:Task"), {box + 100, 15, dueX - box - 200, heightOf(tf)},
                      QStringLiteral("s75"), gTask(), tf));
    const int lw = widthOf(kLabel, QStringLiteral("Due Date:"));
    b.add(reportText(QStringLiteral("Due Date:"), {dueX, 40, lw, heightOf(kLabel)}, kLabel));
    b.add(reportField(QStringLiteral("?TOD:DueDate"),
                      {dueX + lw, 15, w - dueX - lw, heightOf(kValue)}, QStringLiteral("D17B"),
                      gDue(), kValue));
    standardFooter(d);
    return d;
}

} // namespace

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
    d.name = report;
    return d;
}
