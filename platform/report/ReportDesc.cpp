// Report descriptions: paper sizes, item lookup and the shorthands for building descriptions.
#include "platform/report/ReportDesc.h"

namespace dlv {

// Helpers that describe a report before ReportEngine lays it out. The report... functions return
// filled ReportItem values that the caller adds to bands, while find and setText later change
// items already in a description. Both walk the page bands first and then the groups from the
// outermost inwards, comparing use equates without regard to case.
QSize paperSize(Paper p) {
    return p == Paper::A4 ? QSize(8268, 11693) : QSize(8500, 11000);
}

// Returns a pointer into the band's item vector, so adding items to that band may invalidate it.
// If the use occurs twice, the page header wins over the page footer, then the detail, then each
// group's header and footer.
ReportItem* ReportDesc::find(const QString& use) {
    auto search = [&](ReportBand& b) -> ReportItem* {
        for (ReportItem& it : b.items)
            if (it.use.compare(use, Qt::CaseInsensitive) == 0)
                return &it;
        return nullptr;
    };
    for (ReportBand* b : {&pageHeader, &pageFooter, &detail})
        if (ReportItem* it = search(*b))
            return it;
    for (ReportGroup& g : groups) {
        if (ReportItem* it = search(g.header))
            return it;
        if (ReportItem* it = search(g.footer))
            return it;
    }
    return nullptr;
}

bool ReportDesc::setText(const QString& use, const QString& text) {
    bool any = false;
    auto apply = [&](ReportBand& b) {
        // No stop at the first match: a text repeated in several bands changes everywhere. Fields
        // with the same use are passed over, as their text comes from the value function.
        for (ReportItem& it : b.items)
            if (it.kind == ReportItemKind::Text && it.use.compare(use, Qt::CaseInsensitive) == 0) {
                it.text = text;
                any = true;
            }
    };
    for (ReportBand* b : {&pageHeader, &pageFooter, &detail})
        apply(*b);
    for (ReportGroup& g : groups) {
        apply(g.header);
        apply(g.footer);
    }
    return any;
}

ReportItem reportText(const QString& text, const QRect& at, const ReportFont& font, unsigned flags,
                      const QString& use) {
    ReportItem it;
    it.kind = ReportItemKind::Text;
    it.text = text;
    it.at = at;
    it.font = font;
    it.flags = flags;
    it.use = use;
    return it;
}

ReportItem reportField(const QString& use, const QRect& at, const QString& picture,
                       std::function<QVariant()> value, const ReportFont& font, unsigned flags) {
    ReportItem it;
    it.kind = ReportItemKind::Field;
    it.use = use;
    it.at = at;
    it.picture = picture;
    // Only stored here; layout calls it each time the band is laid out.
    it.value = std::move(value);
    it.font = font;
    it.flags = flags;
    return it;
}

ReportItem reportNotes(const QString& use, const QRect& at, std::function<QVariant()> value,
                       const ReportFont& font) {
    // The empty picture makes formatReportValue return plain text, which layout then breaks into
    // lines because of ItemGrow.
    ReportItem it = reportField(use, at, QString(), std::move(value), font, ItemGrow);
    return it;
}

ReportItem reportBox(const QRect& at, int border, int fill, int lineWidth) {
    ReportItem it;
    it.kind = ReportItemKind::Box;
    it.at = at;
    it.color = border;
    it.fill = fill;
    it.lineWidth = lineWidth;
    return it;
}

ReportItem reportLine(const QRect& at, int color, int lineWidth) {
    ReportItem it;
    it.kind = ReportItemKind::Line;
    it.at = at;
    it.color = color;
    it.lineWidth = lineWidth;
    return it;
}

ReportItem reportImage(const QString& name, const QRect& at) {
    ReportItem it;
    it.kind = ReportItemKind::Image;
    it.text = name;
    it.at = at;
    return it;
}

} // namespace dlv
