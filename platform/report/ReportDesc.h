// A report as data: paper, the page frames and the bands (page header, groups on a break value,
// detail, page footer) with their items. Positions and sizes are in thousandths of an inch;
// colours are 0x00BBGGRR. The report engine pours the bands into pages (ReportEngine).
//
//   ReportDesc d;
//   d.name = "All_Staff_Assigned_Rept"; d.paper = Paper::A4;
//   d.body = {667, 990, 7010, 9760}; d.header = {677, 646, 6990, 354}; ...
//   d.detail.height = 906;
//   d.detail.add(reportField("?TOD:Task", {0, 94, 6990, 198}, "s75", [&] { return rec.Task.str();
//   },
//                            {"Arial", 10, true}));
//   d.detail.add(reportNotes("?TOD:memo", {1000, 700, 5990, 156}, [&] { return notes(); }));
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace dlv {

enum class Paper { A4, Letter };
// The sheet in thousandths of an inch (A4 8268 by 11693, Letter 8500 by 11000).
QSize paperSize(Paper p);

// A font of an item: an empty face or a zero size takes the report's font.
struct ReportFont {
    QString face;
    int size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ReportItemKind {
    Text,  // fixed text (`text`); named ones can be changed when the report opens
    Field, // a value by its display picture, read when the band prints
    Box,   // a rectangle: border `color` (-1 none), fill `fill` (-1 none)
    Line,  // from the frame's top left to its bottom right (a height of 0 is a rule)
    Image, // the picture named by `text`, scaled into the frame
};

enum ReportItemFlag : unsigned {
    ItemNone = 0,
    ItemRight = 1u << 0,  // text aligned right in its frame
    ItemCenter = 1u << 1, // text centred
    // Text broken into lines at the frame's width; the frame grows downwards as the text needs
    // and the band grows with it (never shrinks below the design height).
    ItemGrow = 1u << 2,
};

struct ReportItem {
    ReportItemKind kind = ReportItemKind::Text;
    QString use;  // "?TOD:Task", "?REPORTDATESTAMP", "?PAGECOUNT"
    QString text; // Text: the text; Image: the picture name
    QRect at;     // within the band
    ReportFont font;
    int color = 0; // text, border or line colour; -1 none (boxes)
    int fill = -1; // boxes
    int lineWidth = 10;
    unsigned flags = ItemNone;
    QString picture;                 // Field: "s35", "D17B", "pPage <<<#p"
    std::function<QVariant()> value; // Field: the value now; "?PAGECOUNT" without one: the page
};

struct ReportBand {
    bool present = false;
    int height = 0;
    std::vector<ReportItem> items;
    ReportBand& add(ReportItem item) {
        present = true;
        items.push_back(std::move(item));
        return *this;
    }
};

struct ReportGroup {
    std::function<QVariant()> breakValue; // a change starts a new group
    ReportBand header;
    ReportBand footer;
};

struct ReportDesc {
    QString name;
    QString jobTitle;
    QString knownAs; // what messages call the report when it has no job title
    Paper paper = Paper::A4;
    ReportFont font{QStringLiteral("Arial"), 10};
    QRect body, header, footer; // page frames; an empty header/footer frame: none
    ReportBand pageHeader, pageFooter, detail;
    std::vector<ReportGroup> groups; // outermost first

    // The first item (in any band) with the use equate; nullptr when none.
    ReportItem* find(const QString& use);
    // Sets the text of every Text item with the use equate; false when there is none.
    bool setText(const QString& use, const QString& text);
};

// Shorthands for descriptions.
ReportItem reportText(const QString& text, const QRect& at, const ReportFont& font = {},
                      unsigned flags = ItemNone, const QString& use = {});
ReportItem reportField(const QString& use, const QRect& at, const QString& picture,
                       std::function<QVariant()> value, const ReportFont& font = {},
                       unsigned flags = ItemNone);
ReportItem reportNotes(const QString& use, const QRect& at, std::function<QVariant()> value,
                       const ReportFont& font = {});
ReportItem reportBox(const QRect& at, int border, int fill, int lineWidth = 10);
ReportItem reportLine(const QRect& at, int color = 0, int lineWidth = 10);
ReportItem reportImage(const QString& name, const QRect& at);

} // namespace dlv
