// List drawing: colours per cell from the source, icons by number, tree levels with boxes.
#include "platform/ui/ListWidget.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/PictureText.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace dlv {

// Shows rows of a ListSource in a table view without storing them. ListModel turns the view's
// requests into calls on the source, ListDelegate paints the cells, and ListWidget owns the view
// and, when paged, a scroll bar of its own. Colours and tree levels travel from model to delegate
// through two user roles. The source and the column list are reached by pointer, and without them
// the model answers as empty.
int ListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !source)
        return 0;
    return source->rowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !columns)
        return 0;
    return static_cast<int>(columns->size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!source || !columns || !index.isValid())
        return {};
    const int c = index.column();
    const ListColumn& col = (*columns)[c];
    switch (role) {
    case Qt::DisplayRole: {
        ListCell cell = source->cell(index.row(), c);
        // Text marked as unformatted goes through the column's picture here, so the delegate
        // receives it ready to draw.
        return cell.formatted ? cell.text : showByPicture(col.picture, cell.text);
    }
    case Qt::TextAlignmentRole:
        if (col.align == u'R' || col.align == u'D')
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (col.align == u'C')
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::DecorationRole: {
        // In a tree, icons are allowed in columns not marked for them too.
        if (!col.icon && !tree)
            return {};
        const int n = source->cell(index.row(), c).icon;
        if (n > 0 && icon)
            return icon(n);
        return {};
    }
    case Qt::UserRole: // the whole cell, for the delegate
    {
        ListCell cell = source->cell(index.row(), c);
        // The order is a contract with ListDelegate::paint, which reads 0 and 1 for a normal row
        // and 2 and 3 for a selected one.
        QVariantList v{cell.textColor, cell.backColor, cell.selectedTextColor,
                       cell.selectedBackColor};
        return v;
    }
    case Qt::UserRole + 1:
        // The sign is passed on as it is: negative marks a contracted row, so users of the depth
        // take the absolute value.
        return source->level(index.row());
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || !columns || section >= int(columns->size()))
        return {};
    const ListColumn& col = (*columns)[section];
    if (role == Qt::DisplayRole)
        return col.header;
    if (role == Qt::TextAlignmentRole) {
        if (col.headerAlign == u'R')
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (col.headerAlign == u'C')
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

// Shared by paint and boxHit, so that the area that reacts to the mouse matches the box drawn.
// Level 1 starts 2 pixels from the cell's left edge and each deeper level one indent further; a
// vertical centre of 10 gives a 9-pixel box from 6 to 14.
QRect ListDelegate::boxRect(const QRect& cell, int level) const {
    const int l = std::abs(level);
    const int x = cell.left() + (l - 1) * indentPixels + 2;
    const int s = 9;
    return QRect(x, cell.center().y() - s / 2, s, s);
}

void ListDelegate::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QStyleOptionViewItem opt(o);
    initStyleOption(&opt, i);
    const QVariantList colours = i.data(Qt::UserRole).toList();
    const bool selected = opt.state & QStyle::State_Selected;
    int fg = -1, bg = -1;
    if (colours.size() == 4) {
        fg = selected ? colours[2].toInt() : colours[0].toInt();
        bg = selected ? colours[3].toInt() : colours[1].toInt();
        if (selected && fg < 0)
            fg = -1;
    }
    const bool tree = model && model->tree && i.column() == 0;
    QRect r = opt.rect;
    // A colour from the source wins even on a selected row; a negative one falls back to the
    // palette.
    if (bg >= 0)
        p->fillRect(r, colorOf(bg));
    else if (selected)
        p->fillRect(r, opt.palette.highlight());
    else
        p->fillRect(r, opt.palette.base());
    int x = r.left() + 2;
    if (tree) {
        const int level = i.data(Qt::UserRole + 1).toInt();
        // The depth of the following row, or 0 after the last, tells whether this row has children
        // on show.
        const int next = i.row() + 1 < model->rowCount()
                             ? std::abs(model->index(i.row() + 1, 0).data(Qt::UserRole + 1).toInt())
                             : 0;
        const QRect box = boxRect(r, level);
        // A contracted row has its children left out of the rows, so only its negative level
        // reveals them; an expanded one is known by a deeper row after it.
        const bool expandable = level < 0 || next > std::abs(level);
        p->setPen(Qt::gray);
        // The line from the parent's box down to this row, on to a later sibling, and across.
        if (const int l = std::abs(level); l > 1) {
            // One indent to the left is the centre of the parent's box, where the connecting line
            // runs.
            const int x = box.center().x() - indentPixels;
            bool lastSibling = true;
            // Looks for the next row that is not deeper than this one: the same depth is a
            // sibling, a smaller one ends the branch. The search stops after 63 rows to bound the
            // cost of a paint; if nothing is found by then, the row is drawn as the last of its
            // branch.
            for (int n = i.row() + 1; n < model->rowCount() && n < i.row() + 64; ++n) {
                const int ln = std::abs(model->index(n, 0).data(Qt::UserRole + 1).toInt());
                if (ln <= l) {
                    lastSibling = ln < l;
                    break;
                }
            }
            p->drawLine(x, r.top(), x, lastSibling ? r.center().y() : r.bottom());
            p->drawLine(x, r.center().y(), expandable ? box.left() : box.right(), r.center().y());
        }
        if (expandable) {
            p->setPen(Qt::darkGray);
            p->setBrush(Qt::white);
            p->drawRect(box);
            p->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            // The horizontal stroke alone is a minus; this one makes it a plus for a contracted
            // row.
            if (level < 0)
                p->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        }
        x = box.right() + 4;
    }
    if (!opt.icon.isNull()) {
        // Icons are at most 16 pixels and leave a pixel free above and below in low rows: a
        // 14-pixel row gets a 12-pixel icon.
        const int s = std::min(16, r.height() - 2);
        opt.icon.paint(p, QRect(x, r.top() + (r.height() - s) / 2, s, s));
        x += s + 2;
    }
    QColor text =
        fg >= 0 ? colorOf(fg)
                : (selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
    p->setPen(text);
    p->setFont(opt.font);
    // The text takes what the tree box and icon have left, so x must be final by this point.
    const QRect tr(x, r.top(), r.right() - x - 2, r.height());
    p->drawText(tr, int(opt.displayAlignment) | Qt::TextSingleLine, opt.text);
}

ListWidget::ListWidget(QWidget* parent, bool paged, bool tree) : QWidget(parent), paged_(paged) {
    view_ = new QTableView(this);
    model_.tree = tree;
    delegate_.model = &model_;
    view_->setModel(&model_);
    view_->setItemDelegate(&delegate_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setStretchLastSection(false);
    // Icon and colour columns are narrower than a header's usual minimum.
    view_->horizontalHeader()->setMinimumSectionSize(1);
    // A paged list holds only part of the data, so the view's own bar would show the wrong extent.
    // The separate bar works on a scale of 0 to 100 instead.
    if (paged) {
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bar_ = new QScrollBar(Qt::Vertical, this);
        bar_->setRange(0, 100);
        bar_->setPageStep(10);
    }
}

// Keeps the pointer, not a copy, so the vector must outlive its use here. The reset makes the view
// drop its old columns before widths and resize modes are set by index; pixelsX converts the
// described widths to pixels.
void ListWidget::setColumns(std::vector<ListColumn>* cols, std::function<int(int)> pixelsX) {
    model_.beginReset();
    model_.columns = cols;
    model_.endReset();
    bool anyHeader = false;
    for (std::size_t c = 0; c < cols->size(); ++c) {
        view_->setColumnWidth(int(c), pixelsX((*cols)[c].width));
        // A column is locked only when it is fixed and not also marked resizable.
        view_->horizontalHeader()->setSectionResizeMode(
            int(c), (*cols)[c].resizable || !(*cols)[c].fixed ? QHeaderView::Interactive
                                                              : QHeaderView::Fixed);
        if (!(*cols)[c].header.isEmpty())
            anyHeader = true;
    }
    // The header row disappears when no column has a title.
    view_->horizontalHeader()->setVisible(anyHeader);
}

int ListWidget::rowsVisible() const {
    const int h = view_->viewport()->height();
    const int rh = view_->verticalHeader()->defaultSectionSize();
    // Counts whole rows only, but at least one, so a caller can page by it even in a very small
    // list: 105 pixels with 20-pixel rows give 5.
    return rh > 0 ? std::max(1, h / rh) : 1;
}

int ListWidget::boxHit(const QPoint& pos, int* level) const {
    const QModelIndex i = view_->indexAt(pos);
    if (!i.isValid() || i.column() != 0 || !model_.tree)
        return -1;
    const int l = i.data(Qt::UserRole + 1).toInt();
    // The target is 2 pixels larger than the drawn box on each side, to be easier to hit. Position
    // and level alone decide; the sign of the returned level tells whether the row is contracted.
    const QRect box = delegate_.boxRect(view_->visualRect(i), l).adjusted(-2, -2, 2, 2);
    if (!box.contains(pos))
        return -1;
    if (level)
        *level = l;
    return i.row();
}

void ListWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Without a bar of its own the view takes the full width; otherwise the bar gets its preferred
    // width at the right edge.
    const int w = bar_ ? bar_->sizeHint().width() : 0;
    view_->setGeometry(0, 0, width() - w, height());
    if (bar_)
        bar_->setGeometry(width() - w, 0, w, height());
}

} // namespace dlv
