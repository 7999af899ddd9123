// The report pieces and layouts shared by the task and archive reports.
#include "common/ReportBands.h"

#include "platform/report/ReportMetrics.h"

namespace dlv {

namespace F = ReportFonts;

// The font's line height plus 10 units of room. Layouts use thousandths of an inch (see the
// 167-unit line of the plain-text layout), so that is a hundredth of an inch.
int bandTextHeight(const ReportFont& f) {
    return ReportMetrics::lineHeight({f.face, f.size, f.bold, f.italic, f.underline}) + 10;
}

// The cast drops any fraction of a unit and the added 40 more than makes up for it. Since a value
// starts where its label's width ends, the 40 is also the gap between them.
int bandTextWidth(const ReportFont& f, const QString& text) {
    return int(ReportMetrics::width({f.face, f.size, f.bold, f.italic, f.underline}, text)) + 40;
}

// Works in two passes: the weights become column starts, then each cell puts its label at its
// column's start and gives its value what is left of the column. With width 1000, left 0 and
// weights 4, 3, 3 the starts are 0, 400, 700 and 1000. A cell's column must be below the number of
// weights, because it indexes the starts directly.
void addBandLine(ReportBand& band, int width, int y, const std::vector<BandCell>& cells,
                 const std::vector<int>& weights, const ReportFont& labelFont, int left) {
    int total = 0;
    for (int wt : weights)
        total += wt;
    std::vector<int> starts{left};
    // Integer division rounds each share down, so the final start can fall a little short of the
    // width. The max keeps an empty or all-zero weight list from dividing by zero.
    for (int wt : weights)
        starts.push_back(starts.back() + (width - left) * wt / std::max(1, total));
    const int columns = int(weights.size());
    int next = 0;
    for (const BandCell& c : cells) {
        // An explicit column also moves the running position: after a cell with col 1, a cell with
        // col -1 lands in column 2.
        const int col = c.col >= 0 ? c.col : next;
        next = col + 1;
        const int x = starts[col];
        // The last column runs to the full width, which hides the rounding loss. The others stop
        // 60 units before the next start, so a value in the first column of the example ends at
        // 340.
        const int end = col == columns - 1 ? width : starts[col + 1] - 60;
        int vx = x;
        if (!c.label.isEmpty()) {
            const int lw = bandTextWidth(labelFont, c.label);
            const int vh = bandTextHeight(c.font);
            const int lh = bandTextHeight(labelFont);
            // A label shorter than its value is lowered by the difference less 10, so the smaller
            // text sits near the foot of the larger. With heights 180 and 150 it goes 20 units
            // below y; with equal heights it goes 10 above.
            band.add(reportText(c.label, {x, y + std::max(0, vh - lh) - 10, lw, lh}, labelFont));
            vx = x + lw;
        }
        // A value keeps at least 100 units even when its label has used up the column, and may
        // then run past the column's end.
        band.add(reportField(c.field.use, {vx, y, std::max(100, end - vx), bandTextHeight(c.font)},
                             c.picture, c.field.value, c.font));
    }
}

// Gives every column weight 1, so two columns over width 1000 start at 0 and 500.
void addBandLine(ReportBand& band, int width, int y, const std::vector<BandCell>& cells,
                 int columns, const ReportFont& labelFont, int left) {
    addBandLine(band, width, y, cells, std::vector<int>(std::size_t(columns), 1), labelFont, left);
}

void addRule(ReportBand& band, int width, int y) {
    band.add(reportLine({0, y, width, 0}, ReportBlack, 10));
}

void addLightBar(ReportBand& band, int width, int y, int height) {
    band.add(reportBox({0, y, width, height}, ReportBlack, ReportLightGrey));
}

// Label and notes share the top y, and the notes take the rest of the width after the label. The
// notes box is 156 units high, so the band must reach at least y + 156.
void addNotesLine(ReportBand& band, const ReportFields& f, int width, int y, const ReportFont& font,
                  int left) {
    const int lw = bandTextWidth(F::label, f.notesLabel);
    band.add(reportText(f.notesLabel, {left, y, lw, bandTextHeight(F::label)}, F::label));
    band.add(reportNotes(f.memo.use, {left + lw, y, width - left - lw, 156}, f.memo.value, font));
}

// Starts at 60 to clear the rule, which addRule puts at 20 unless told otherwise.
void addTaskLine(ReportBand& band, const ReportFields& f, int width, const ReportFont& font) {
    band.add(reportField(f.task.use, {0, 60, width, bandTextHeight(font)}, QStringLiteral("s75"),
                         f.task.value, font));
}

// Reads the footer frame for its width and height, so the frame must be set before this call. The
// bar wins when both bar and ruleTop are set.
void addStandardFooter(ReportDesc& d, bool bar, bool boldPage, bool ruleTop) {
    const int w = d.footer.width();
    ReportBand& f = d.pageFooter;
    f.height = d.footer.height();
    // The text row starts below what was drawn: 110 clears the 73-unit bar, 60 clears the rule at
    // 0, and 40 serves when there is neither.
    int y = 40;
    if (bar) {
        addLightBar(f, w, 0);
        y = 110;
    } else if (ruleTop) {
        addRule(f, w, 0);
        y = 60;
    }
    const int lw = bandTextWidth(F::small, QStringLiteral("Report Date:"));
    f.add(
        reportText(QStringLiteral("Report Date:"), {0, y, lw, bandTextHeight(F::small)}, F::small));
    f.add(reportText(QStringLiteral("<-- Date Stamp -->"), {lw, y, 2000, bandTextHeight(F::small)},
                     F::small, ItemNone, QStringLiteral("?REPORTDATESTAMP")));
    // The box is 1500 wide and ends at the right edge. Its height comes from the bold font in both
    // cases, so the choice of boldPage does not change the layout.
    f.add(reportField(
        QStringLiteral("?PAGECOUNT"), {w - 1500, y, 1500, bandTextHeight(F::smallBold)},
        QStringLiteral("pPage <<<#p"), {}, boldPage ? F::smallBold : F::small, ItemRight));
}

ReportGroup standardGroupHeader(int width, int height, const QString& label,
                                const ReportField& field, bool valueItalic, int ruleHeight) {
    ReportGroup g;
    // The group breaks on the same function that prints the heading's value, so the name shown and
    // the break cannot disagree.
    g.breakValue = field.value;
    g.header.height = height;
    g.header.add(reportBox({0, 0, width, ruleHeight}, ReportGrey, ReportGrey));
    const ReportFont lf{QStringLiteral("Arial"), 12, true, true};
    const ReportFont vf{QStringLiteral("Arial"), 12, true, valueItalic};
    // The text starts 15 units under the rule: at 67 for the default rule height of 52.
    const int y = ruleHeight + 15;
    const int lw = bandTextWidth(lf, label);
    g.header.add(reportText(label, {0, y, lw, bandTextHeight(lf)}, lf));
    g.header.add(reportField(field.use, {lw, y, width - lw, bandTextHeight(vf)},
                             QStringLiteral("s35"), field.value, vf));
    g.footer.height = 52;
    return g;
}

// Needs the header frame in place, as its size sets the band's. The bar starts at 270, below the
// title, and with the default height ends at 343.
void addHeading(ReportDesc& d, const QString& heading, int barHeight) {
    ReportBand& h = d.pageHeader;
    const int w = d.header.width();
    h.height = d.header.height();
    h.add(reportText(heading, {0, 0, w, bandTextHeight(F::title)}, F::title));
    addLightBar(h, w, 270, barHeight);
}

namespace {

// Must come first in a layout: the heading, footer and detail widths are all read from these
// frames.
void place(ReportDesc& d, Paper paper, const ReportFrames& frames) {
    d.paper = paper;
    d.body = frames.body;
    d.header = frames.header;
    d.footer = frames.footer;
}

} // namespace

// The caller's detailHeight has to hold the notes at the bottom: they end at 796 without the
// completion line and at 976 with it.
ReportDesc staffGroupedLayout(const ReportFields& f, Paper paper, const ReportFrames& frames,
                              const QString& heading, int barHeight, int detailHeight,
                              bool completion) {
    ReportDesc d;
    place(d, paper, frames);
    addHeading(d, heading, barHeight);
    const int w = d.body.width();
    d.groups.push_back(
        standardGroupHeader(w, 344, QStringLiteral("Assigned To:"), f.assigned, true));
    ReportBand& b = d.detail;
    b.height = detailHeight;
    addRule(b, w);
    addTaskLine(b, f, w);
    addBandLine(b, w, 270,
                {{QStringLiteral("Dept/Category:"), f.dept, "s35"},
                 {QStringLiteral("Priority:"), f.priority, "s12"},
                 {QStringLiteral("Start Date:"), f.entered, "D17B"}},
                ReportNameFirst);
    // Explicit columns 1 and 2 leave the name column empty and put Status under Priority and Due
    // Date under Start Date.
    addBandLine(b, w, 450,
                {{QStringLiteral("Status:"), f.status, "s12", F::value, 1},
                 {QStringLiteral("Due Date:"), f.due, "D17B", F::value, 2}},
                ReportNameFirst);
    int y = 640;
    if (completion) {
        addBandLine(b, w, 630, {{QStringLiteral("Completed On:"), f.complete, "D17B", F::value, 2}},
                    ReportNameFirst);
        // The completion line moves the notes down by 180 units, the same step as between the two
        // lines above.
        y = 820;
    }
    addNotesLine(b, f, w, y);
    addStandardFooter(d);
    return d;
}

// Sets no page header or footer, only the body, and places every item on a fixed pitch of kLine
// instead of measuring fonts.
ReportDesc plainTextLayout(const ReportFields& f, Paper paper, const QRect& body,
                           const PlainTextPictures& pictures) {
    ReportDesc d;
    d.paper = paper;
    d.body = body;
    d.font = {QStringLiteral("Courier"), 10};
    const ReportFont cf{QStringLiteral("Courier"), 10};
    constexpr int kLine = 167; // six lines to the inch
    const int w = d.body.width();
    ReportGroup g;
    g.breakValue = f.assigned.value;
    // Two lines of 167 make 334, leaving 20 units before the first detail.
    g.header.height = 354;
    g.header.add(reportText(QString(72, QLatin1Char('=')), {0, 0, w, kLine}, cf));
    g.header.add(reportText(QStringLiteral("Staff Assigned:"), {0, kLine, 1600, kLine}, cf));
    g.header.add(reportField(f.assigned.use, {1600, kLine, w - 1600, kLine}, QStringLiteral("s35"),
                             f.assigned.value, cf));
    g.footer.height = 0;
    d.groups.push_back(g);
    ReportBand& b = d.detail;
    // Separator, description, six rows and notes are nine lines, 1503 units; the remaining 91
    // separate the details.
    b.height = 1594;
    b.add(reportText(QString(72, QLatin1Char('-')), {0, 0, w, kLine}, cf));
    b.add(reportField(f.task.use, {0, kLine, w, kLine}, QStringLiteral("s75"), f.task.value, cf));
    struct Row {
        const char* label;
        // A reference into f, good only during this call; the band is given the use and value, not
        // the Row.
        const ReportField& field;
        QString picture;
    };
    const std::vector<Row> rows = {
        {"Dept/Category: ", f.dept, QStringLiteral("s35")},
        {"Priority: ", f.priority, QStringLiteral("s12")},
        {"Status:", f.status, QStringLiteral("s12")},
        {"Start Date:", f.entered, pictures.start},
        {"Due Date:", f.due, pictures.due},
        {"Completed On:", f.complete, pictures.complete},
    };
    int y = 2 * kLine;
    for (const Row& r : rows) {
        b.add(reportText(QString::fromLatin1(r.label), {0, y, 1500, kLine}, cf));
        b.add(reportField(r.field.use, {1500, y, w - 1500, kLine}, r.picture, r.field.value, cf));
        y += kLine;
    }
    b.add(reportText(f.notesLabel, {0, y, 1500, kLine}, cf));
    b.add(reportNotes(f.memo.use, {1500, y, w - 1500, kLine}, f.memo.value, cf));
    return d;
}

// The value lines stand 200 units apart from 360 to 960, so a larger style.valueSize must still
// fit that step.
ReportDesc taskSheetLayout(const ReportFields& f, Paper paper, const ReportFrames& frames,
                           const TaskSheetStyle& style) {
    ReportDesc d;
    place(d, paper, frames);
    ReportBand& h = d.pageHeader;
    h.height = d.header.height();
    const ReportFont t14{QStringLiteral("Arial"), 14, true};
    h.add(reportText(style.heading, {0, 0, d.header.width(), bandTextHeight(t14)}, t14));
    addLightBar(h, d.header.width(), 300, 94);
    const int w = d.body.width();
    const ReportFont lab{QStringLiteral("Arial"), 9, false, true};
    const ReportFont val{QStringLiteral("Arial"), style.valueSize};
    const ReportFont valBold{QStringLiteral("Arial"), style.valueSize, true};
    ReportBand& b = d.detail;
    b.height = 2021;
    addBandLine(b, w, 40, {{QStringLiteral("Task:"), f.task, "s75", valBold}}, 1, lab);
    addRule(b, w, 300);
    addBandLine(b, w, 360,
                {{QStringLiteral("Staff Assigned:"), f.assigned, "s35", val},
                 {QStringLiteral("Start Date:"), f.entered, style.startPicture, val}},
                2, lab);
    addBandLine(b, w, 560,
                {{QStringLiteral("Dept/Category:"), f.dept, "s35", val},
                 {QStringLiteral("Due Date:"), f.due, style.otherPicture, val}},
                2, lab);
    // Column 1 puts the completion date under Due Date, with the left half empty.
    addBandLine(b, w, 760,
                {{QStringLiteral("Completed On:"), f.complete, style.otherPicture,
                  style.completeBold ? valBold : val, 1}},
                2, lab);
    addBandLine(b, w, 960,
                {{QStringLiteral("Status:"), f.status, "s12", val},
                 {QStringLiteral("Priority:"), f.priority, "s12", val}},
                2, lab);
    addRule(b, w, 1190);
    b.add(reportText(f.notesLabel, {0, 1240, 1000, bandTextHeight(lab)}, lab));
    // The notes have their own full-width block from 1440 to 1980, inside the band's 2021.
    b.add(reportNotes(f.memo.use, {0, 1440, w, 540}, f.memo.value, {QStringLiteral("Arial"), 10}));
    addStandardFooter(d, false, false, true);
    return d;
}

} // namespace dlv
