// What a list control shows, supplied on demand by its owner (the class library's browse and
// tree lists): rows are read per visible row, never turned into widgets.
#pragma once

#include <QString>

namespace dlv {

struct ListCell {
    QString text;          // already formatted by the column's picture, or raw (see formatted)
    bool formatted = true; // false: the runtime formats `text` by the column's picture
    int textColor = -1;    // 0x00BBGGRR; -1 the list's default
    int backColor = -1;
    int selectedTextColor = -1;
    int selectedBackColor = -1;
    int icon = 0; // number in the list's icon list, 0 none
};

class ListSource {
public:
    virtual ~ListSource() = default;
    virtual int rowCount() const = 0;
    virtual ListCell cell(int row, int column) const = 0;
    // Tree lists: the row's level, 1 the top; negative for a contracted row with rows beneath.
    virtual int level(int row) const {
        (void)row;
        return 1;
    }
};

} // namespace dlv
