// Bands of the five archive reports.
#include "archview/reports/ArchiveReportLayouts.h"

#include "common/data/DataLayer.h"
#include "common/ReportBands.h"

using namespace dlv;

namespace {

namespace F = ReportFonts;

// The archive record's fields as the reports print them; the notes are the "Memo:".
const ReportFields& archiveFields() {
    // Built once and shared by all reports. It holds functions, not values: each one reads the
    // record when the field is printed, so the same table serves every record of the walk. Dates
    // travel as plain numbers and are formatted later by a picture such as D17B.
    static const ReportFields f{
        {QStringLiteral("?ARC:TASK"), [] { return QVariant(archiveRecord().TASK.str()); }},
        {QStringLiteral("?ARC:Assigned"), [] { return QVariant(archiveRecord().Assigned.str()); }},
        {QStringLiteral("?ARC:TaskDept"), [] { return QVariant(archiveRecord().TaskDept.str()); }},
        {QStringLiteral("?ARC:STATUS"), [] { return QVariant(archiveRecord().STATUS.str()); }},
        {QStringLiteral("?ARC:PRIORITY"), [] { return QVariant(archiveRecord().PRIORITY.str()); }},
        {QStringLiteral("?ARC:DATEENTERED"),
         [] { return QVariant(qlonglong(archiveRecord().DATEENTERED.get())); }},
        {QStringLiteral("?ARC:DUEDATE"),
         [] { return QVariant(qlonglong(archiveRecord().DUEDATE.get())); }},
        {QStringLiteral("?ARC:DATECOMPLETE"),
         [] { return QVariant(qlonglong(archiveRecord().DATECOMPLETE.get())); }},
        {QStringLiteral("?ARC:memo"), [] { return QVariant(archiveFile().notes(Arc::memo)); }},
        QStringLiteral("Memo:"),
    };
    return f;
}

// Body, page header and footer, in that order. The header ends at 615 + 354 = 969, just above the
// body at 990, and the body ends at 990 + 9083 = 10073, where the footer starts. Changing one
// frame means adjusting its neighbour.
const ReportFrames kStaffFrames{
    {740, 990, 7052, 9083}, {740, 615, 7000, 354}, {729, 10073, 7010, 417}};
const QString kStaffHeading = QStringLiteral("All Archived Tasks Sorted By Staff Assigned");

ReportField rangeDate(const ReportFilterValues& f, bool first) {
    // The function keeps a pointer, not a copy, and reads the day only when the header is printed.
    // That is why the filter values have to outlive the description.
    const ReportFilterValues* fv = &f;
    return {first ? QStringLiteral("?VarDueDate1") : QStringLiteral("?VarDueDate2"),
            [fv, first] { return QVariant(qlonglong(first ? fv->day1() : fv->day2())); }};
}

// "Completed Between:" first date, a joining text, second date, from `x` on a line at `y`.
void completedBetween(ReportBand& h, int y, const ReportFilterValues& f, const ReportFont& label,
                      const QString& join, const ReportFont& joinFont, const ReportFont& date) {
    const QString title = QStringLiteral("Completed Between:");
    const int tw = bandTextWidth(label, title);
    // The column is sized from a sample, because the real dates are not formatted until the report
    // prints.
    const int dw = bandTextWidth(date, QStringLiteral("00/00/0000"));
    const int jw = bandTextWidth(joinFont, join);
    h.add(reportText(title, {0, y, tw, bandTextHeight(label)}, label));
    const ReportField d1 = rangeDate(f, true);
    const ReportField d2 = rangeDate(f, false);
    // Each piece starts where the one before it ends. With widths of 1500 for the title, 900 for a
    // date and 100 for the joining text, the first date starts at 1500, the joining text at 2400
    // and the second date at 2500.
    h.add(reportField(d1.use, {tw, y, dw, bandTextHeight(date)}, QStringLiteral("D17B"), d1.value,
                      date));
    h.add(reportText(join, {tw + dw, y, jw, bandTextHeight(joinFont)}, joinFont, ItemCenter));
    h.add(reportField(d2.use, {tw + dw + jw, y, dw, bandTextHeight(date)}, QStringLiteral("D17B"),
                      d2.value, date));
}

ReportDesc dueDateRange(const ReportFilterValues& f) {
    const ReportFields& a = archiveFields();
    ReportDesc d;
    d.paper = Paper::Letter;
    d.body = {740, 1271, 7010, 8802};
    d.header = {740, 615, 7000, 604};
    d.footer = {729, 10073, 7010, 427};
    ReportBand& h = d.pageHeader;
    // The band fills its whole frame of 604, which has to hold the title, the light bar at 280 and
    // the date line at 380.
    h.height = d.header.height();
    const ReportFont t14{QStringLiteral("Arial"), 14, true};
    h.add(reportText(QStringLiteral("Archived Tasks"),
                     {0, 0, d.header.width(), bandTextHeight(t14)}, t14));
    addLightBar(h, d.header.width(), 280);
    completedBetween(h, 380, f, {QStringLiteral("Arial"), 13}, QStringLiteral("-"),
                     {QStringLiteral("Arial"), 13, true},
                     {QStringLiteral("Arial"), 13, false, true});
    const int w = d.body.width();
    ReportBand& b = d.detail;
    // Has to hold the lines at 270, 460 and 650 and the notes at 850. At this height eight tasks
    // fit in the body: 8 x 1021 = 8168 of 8802.
    b.height = 1021;
    addRule(b, w);
    addTaskLine(b, a, w);
    addBandLine(b, w, 270,
                {{QStringLiteral("Assigned To:"), a.assigned, "s35"},
                 {QStringLiteral("Priority:"), a.priority, "s12"},
                 {QStringLiteral("Start Date:"), a.entered, "D17B"}},
                ReportNameFirst);
    addBandLine(b, w, 460,
                {{QStringLiteral("Dept/Category:"), a.dept, "s35"},
                 {QStringLiteral("Status:"), a.status, "s12"},
                 {QStringLiteral("Due Date:"), a.due, "D17B"}},
                ReportNameFirst);
    addBandLine(b, w, 650, {{QStringLiteral("Completed On:"), a.complete, "D17B", F::bold, 2}},
                ReportNameFirst);
    addNotesLine(b, a, w, 850);
    addStandardFooter(d);
    return d;
}

// The staff layout with a date line added to its page header. The header is 573 high instead of
// 354 to make room for that line at 380, so the body starts lower, at 1208, and is shorter, still
// ending at 10073. The layout must be built first, because the line is added to the band it
// returns.
ReportDesc dateStaff(const ReportFilterValues& f) {
    ReportDesc d = staffGroupedLayout(
        archiveFields(), Paper::Letter,
        {{740, 1208, 7052, 8865}, {740, 615, 7000, 573}, {729, 10073, 7010, 417}}, kStaffHeading,
        73, 1042, true);
    completedBetween(d.pageHeader, 380, f, F::value, QStringLiteral("and"), F::value, F::value);
    return d;
}

} // namespace

// The comparison is exact, including case, and ArchiveReport::describe() passes its procedure
// name, so a name here has to match its row in that file's table of definitions.
ReportDesc archiveReportLayout(const QString& report, const ReportFilterValues& f) {
    ReportDesc d;
    if (report == QLatin1String("Completed_by_Staff"))
        d = staffGroupedLayout(archiveFields(), Paper::Letter, kStaffFrames, kStaffHeading, 73,
                               1042, true);
    else if (report == QLatin1String("ReptDueDateRange"))
        d = dueDateRange(f);
    else if (report == QLatin1String("DateStaffRept"))
        d = dateStaff(f);
    else if (report == QLatin1String("ReptSimpleText"))
        d = plainTextLayout(archiveFields(), Paper::Letter, {490, 563, 7490, 9823},
                            {QStringLiteral("d2"), QStringLiteral("D2B"), QStringLiteral("D2B")});
    else if (report == QLatin1String("PrintCurrentTaskOnly"))
        d = taskSheetLayout(
            archiveFields(), Paper::Letter,
            {{490, 1375, 7500, 8542}, {490, 740, 7500, 521}, {490, 9938, 7500, 552}},
            {QStringLiteral("Archived Task Detail Summary Sheet"), QStringLiteral("D17B"),
             QStringLiteral("D17B"), 10, true});
    else
        return d;
    // Only the five known reports get here; for any other name the empty description has already
    // been returned, without a name.
    d.name = report;
    return d;
}
