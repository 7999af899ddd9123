// What the task reports of both programs are built from: the fonts, labelled lines, rules and
// bars, the standard page footer and group header, and the layouts both programs print. Field
// items read the record of the thread (task or archived task) when their band prints.
#pragma once

#include "platform/report/ReportDesc.h"

#include <QString>
#include <functional>
#include <vector>

namespace dlv {

using ReportValue = std::function<QVariant()>;

// One printed field: its use equate ("?TOD:Task") and its value when the band prints.
struct ReportField {
    QString use;
    ReportValue value;
};

// The task fields a report prints, from the task record or the archive record.
struct ReportFields {
    ReportField task, assigned, dept, status, priority, entered, due, complete, memo;
    QString notesLabel; // "Note:" (tasks) or "Memo:" (archived tasks)
};

namespace ReportFonts {
inline const ReportFont label{QStringLiteral("Arial"), 8, false, true};
inline const ReportFont value{QStringLiteral("Arial"), 10};
inline const ReportFont bold{QStringLiteral("Arial"), 10, true};
inline const ReportFont italic{QStringLiteral("Arial"), 10, false, true};
inline const ReportFont title{QStringLiteral("Arial"), 13, true};
inline const ReportFont titleItalic{QStringLiteral("Arial"), 13, true, true};
inline const ReportFont small{QStringLiteral("Arial"), 8};
inline const ReportFont smallBold{QStringLiteral("Arial"), 8, true};
} // namespace ReportFonts

inline constexpr int ReportBlack = 0x000000;
inline constexpr int ReportLightGrey = 0xC0C0C0;
inline constexpr int ReportGrey = 0x808080;

// A line of text in `font` with room above and below; a text's width with room after it.
int bandTextHeight(const ReportFont& f);
int bandTextWidth(const ReportFont& f, const QString& text);

// One labelled value of a line: the label stands immediately left of its value.
struct BandCell {
    QString label;
    ReportField field;
    QString picture;
    ReportFont font = ReportFonts::value;
    int col = -1; // column of the line (-1: the next one)
};

// Places the cells of a line in columns of the band's width, sized by their weights (or at
// given columns). A line that starts with a name gives that column the larger share, so that
// a name of a usual length shows whole and never reaches the next label.
void addBandLine(ReportBand& band, int width, int y, const std::vector<BandCell>& cells,
                 const std::vector<int>& weights, const ReportFont& labelFont = ReportFonts::label,
                 int left = 0);
// The same in `columns` equal columns.
void addBandLine(ReportBand& band, int width, int y, const std::vector<BandCell>& cells,
                 int columns, const ReportFont& labelFont = ReportFonts::label, int left = 0);
// Three columns whose first holds a name (staff or department).
inline const std::vector<int> ReportNameFirst{4, 3, 3};
void addRule(ReportBand& band, int width, int y = 20);
void addLightBar(ReportBand& band, int width, int y, int height = 73);
// The notes label and the notes below the other lines of a detail band.
void addNotesLine(ReportBand& band, const ReportFields& f, int width, int y,
                  const ReportFont& font = ReportFonts::small, int left = 0);
// The description across the band, under its rule.
void addTaskLine(ReportBand& band, const ReportFields& f, int width,
                 const ReportFont& font = ReportFonts::bold);

// Standard page footer: a light-grey bar (or a rule), the date stamp "?REPORTDATESTAMP" at the
// left and the page "?PAGECOUNT" at the right.
void addStandardFooter(ReportDesc& d, bool bar = true, bool boldPage = true, bool ruleTop = false);
// Standard group header: a grey rule, the label in 12 bold italic and the value in 12 bold.
ReportGroup standardGroupHeader(int width, int height, const QString& label,
                                const ReportField& field, bool valueItalic = false,
                                int ruleHeight = 52);
// A page header of one heading over a light-grey bar.
void addHeading(ReportDesc& d, const QString& heading, int barHeight = 73);

// The page frames of a report.
struct ReportFrames {
    QRect body, header, footer;
};

// Every task of the walk grouped by its staff member: heading and bar, "Assigned To:" groups,
// details of description, department, priority, dates, status (and completion) and notes.
ReportDesc staffGroupedLayout(const ReportFields& f, Paper paper, const ReportFrames& frames,
                              const QString& heading, int barHeight, int detailHeight,
                              bool completion);

// The plain-text listing in Courier, grouped by staff member, one labelled line per field.
struct PlainTextPictures {
    QString start, due, complete;
};
ReportDesc plainTextLayout(const ReportFields& f, Paper paper, const QRect& body,
                           const PlainTextPictures& pictures);

// The summary sheet of one task (or of every task of one description).
struct TaskSheetStyle {
    QString heading;
    QString startPicture, otherPicture;
    int valueSize = 11;        // points of the values
    bool completeBold = false; // the completion date in bold
};
ReportDesc taskSheetLayout(const ReportFields& f, Paper paper, const ReportFrames& frames,
                           const TaskSheetStyle& style);

} // namespace dlv
