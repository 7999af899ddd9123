// The text form of a list's columns (width, alignment, header, picture and flags), as designed
// and as the user's layout is stored in the settings file under "?Browse:1Format".
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace dlv {

struct ListColumnFormat {
    int width = 0;
    QChar align = QLatin1Char('L'); // L, R, C or D
    int indent = -1;                // -1: none written
    QString flags;                  // F fixed, M resizable, | right border, * colours, I icon, ...
    bool hasHeader = false;
    QString header;
    QChar headerAlign; // null: none written
    int headerIndent = -1;
    QString picture;      // without the surrounding "@"
    QString trailer;      // what follows the picture: "?", "/", "E(...)"
    int designColumn = 0; // 1-based design column of a stored layout; 0 when in order

    bool operator==(const ListColumnFormat&) const = default;
};

class ListFormat {
public:
    ListFormat() = default;
    explicit ListFormat(std::vector<ListColumnFormat> columns) : columns_(std::move(columns)) {}

    // Reads a format; nothing when the text is not one (damaged, cut short, empty).
    static std::optional<ListFormat> parse(const QString& text);
    QString text() const;

    const std::vector<ListColumnFormat>& columns() const { return columns_; }
    std::vector<ListColumnFormat>& columns() { return columns_; }

    // The layout to show: the design with the column order and widths of `stored`. A blank,
    // damaged or foreign stored value (other columns than the design's) gives the design.
    static ListFormat applyStored(const ListFormat& design, const QString& stored);
    // The design shown in `order` (0-based design columns, display order) with `widths`
    // (per display position); what is written back to the settings file.
    static ListFormat layout(const ListFormat& design, const std::vector<int>& order,
                             const std::vector<int>& widths);
    // For each display position, the 0-based design column it shows.
    std::vector<int> designOrder() const;

private:
    std::vector<ListColumnFormat> columns_;
};

} // namespace dlv
