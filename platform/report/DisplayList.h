// The pages of a built report: text, box, line and image items in thousandths of an inch on the
// sheet. The preview, the printer, PDF and the plain-text printer only replay it.
#pragma once

#include "platform/report/ReportDesc.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace dlv {

enum class DisplayKind { Text, Box, Line, Image };

struct DisplayFont {
    QString face = QStringLiteral("Arial"); // as the description names it
    int size = 10;                          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const DisplayFont&) const = default;
};

struct DisplayItem {
    DisplayKind kind = DisplayKind::Text;
    QRect rect;   // on the sheet
    QString text; // Text: one line, already broken and formatted; Image: the picture name
    DisplayFont font;
    int color = 0; // text, border or line; -1 none
    int fill = -1; // boxes
    int lineWidth = 10;
    unsigned align = ItemNone; // ItemRight / ItemCenter
    QString use;               // the description item it came from
};

struct DisplayPage {
    std::vector<DisplayItem> items;
};

struct DisplayList {
    QString name;
    QString jobTitle;
    QString knownAs; // what messages call the report when it has no job title
    Paper paper = Paper::A4;
    QRect body, header, footer; // the page frames, for checks
    std::vector<DisplayPage> pages;

    // The report as the user knows it: its job title, else what it is known as, else its name.
    QString shownName() const {
        return !jobTitle.isEmpty() ? jobTitle : !knownAs.isEmpty() ? knownAs : name;
    }
    int pageCount() const { return static_cast<int>(pages.size()); }
    QSize sheet() const { return paperSize(paper); }
    // The texts of a page (0-based) in reading order: top to bottom, then left to right.
    QStringList texts(int page) const;
    // Every text of the report in reading order, page after page.
    QStringList allTexts() const;
    // Items of a page with a use equate, in the order they were placed.
    std::vector<const DisplayItem*> itemsOf(int page, const QString& use) const;
};

} // namespace dlv
