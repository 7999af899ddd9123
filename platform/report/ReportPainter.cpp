// Replays display items on a painter in thousandths of an inch.
#include "platform/report/ReportPainter.h"

#include "platform/report/ReportMetrics.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"

#include <QPainter>
#include <QPen>

namespace dlv {

// Draws a page's items in list order, so later items cover earlier ones. The painter is scaled
// once, after which positions, line widths and fonts are all given in thousandths of an inch,
// whatever the device. A negative color or fill means "none" for a box, while lines and texts fall
// back to color 0. The painter's state is saved first and restored last, so the caller can draw
// the next page with the same painter.
void ReportPainter::paint(QPainter& p, const DisplayPage& page, double scale) {
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DisplayItem& d : page.items) {
        switch (d.kind) {
        case DisplayKind::Box: {
            QPen pen = d.color < 0 ? QPen(Qt::NoPen) : QPen(colorOf(d.color), d.lineWidth);
            p.setPen(pen);
            p.setBrush(d.fill < 0 ? QBrush(Qt::NoBrush) : QBrush(colorOf(d.fill)));
            p.drawRect(d.rect);
            break;
        }
        case DisplayKind::Line: {
            p.setPen(QPen(colorOf(d.color < 0 ? 0 : d.color), d.lineWidth));
            // The end point is worked out from the width and height because QRect::right() and
            // bottom() lie one unit short: left 100 with width 500 must end at 600, not 599.
            p.drawLine(d.rect.topLeft(),
                       QPoint(d.rect.left() + d.rect.width(), d.rect.top() + d.rect.height()));
            break;
        }
        case DisplayKind::Image: {
            const QPixmap pix = imagePixmap(d.text);
            if (!pix.isNull())
                p.drawPixmap(d.rect, pix);
            break;
        }
        case DisplayKind::Text: {
            p.setFont(ReportMetrics::font(d.font));
            p.setPen(colorOf(d.color < 0 ? 0 : d.color));
            int flags = Qt::AlignTop | Qt::TextSingleLine;
            if (d.align & ItemRight)
                flags |= Qt::AlignRight;
            else if (d.align & ItemCenter)
                flags |= Qt::AlignHCenter;
            else
                flags |= Qt::AlignLeft;
            // The text was measured and cut at the reference resolution; drawing it in a box a
            // little wider keeps a device's rounding from dropping its last character.
            QRect r = d.rect;
            // Only left-aligned texts get the extra width; moving the right edge of the others
            // would shift the text itself.
            if (!(d.align & (ItemRight | ItemCenter)))
                r.setWidth(r.width() + 200);
            r.setHeight(std::max(r.height(), ReportMetrics::lineHeight(d.font)));
            p.drawText(r, flags, d.text);
            break;
        }
        }
    }
    p.restore();
}

} // namespace dlv
