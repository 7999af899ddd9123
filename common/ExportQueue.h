// One list of the export field chooser: the rows (column name, picture, mark), the selected and
// anchor rows, and the marks as clicks and keys change them. It is also what the list control
// shows, marked rows highlighted.
#pragma once

#include "platform/ui/ListSource.h"

#include <QString>
#include <vector>

namespace dlv {

struct ExportFieldRow {
    int FAKEMARK = 0; // the mark as the list shows it
    int MARK = 0;     // the mark as the code tests it; always set together with FAKEMARK
    QString FIELD;    // column name, 50 characters at most
    QString PICTURE;  // display picture, 30 characters at most
};

class ExportQueue : public ListSource {
public:
    std::vector<ExportFieldRow> rows;
    int current = 0; // 1-based; 0 none
    int anchor = 0;  // 1-based; 0 none

    int rowCount() const override { return static_cast<int>(rows.size()); }
    ListCell cell(int row, int column) const override;

    void setMark(int row, bool on); // 1-based
    bool marked(int row) const { return rows[std::size_t(row - 1)].MARK != 0; }
    // The row holding `field`, 0 when none.
    int find(const QString& field) const;
    // A click or key on the current row as the mark table has it; false for a key that
    // changes nothing.
    bool takeMarkKey(int keyCode);
    void clear();
};

} // namespace dlv
