// The list control's widget: a fixed-row-height table over a ListSource, with per-cell colours,
// icons, optional tree lines and, for paged lists, a scroll bar the program positions.
#pragma once

#include "platform/ui/ListSource.h"
#include "platform/ui/WindowDesc.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <vector>

class QScrollBar;

namespace dlv {

class ListModel : public QAbstractTableModel {
public:
    ListSource* source = nullptr;
    std::vector<ListColumn>* columns = nullptr;
    std::function<QIcon(int)> icon;
    bool tree = false;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void resetAll() {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
};

class ListDelegate : public QStyledItemDelegate {
public:
    ListModel* model = nullptr;
    int indentPixels = 12;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    // Where the expand box of `row` lies in its cell rect (tree lists).
    QRect boxRect(const QRect& cell, int level) const;
};

class ListWidget : public QWidget {
public:
    ListWidget(QWidget* parent, bool paged, bool tree);
    QTableView* view() const { return view_; }
    QScrollBar* bar() const { return bar_; }
    ListModel* model() { return &model_; }
    ListDelegate* delegate() { return &delegate_; }
    void setColumns(std::vector<ListColumn>* cols, std::function<int(int)> pixelsX);
    int rowsVisible() const;
    bool paged() const { return paged_; }
    // Tree lists: the row whose expand box is at `pos` (view coordinates), -1 none.
    int boxHit(const QPoint& pos, int* level) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTableView* view_;
    QScrollBar* bar_ = nullptr;
    ListModel model_;
    ListDelegate delegate_;
    bool paged_;
};

} // namespace dlv
