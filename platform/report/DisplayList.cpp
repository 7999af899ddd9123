// Reading a display list back: texts in reading order and items by use equate.
#include "platform/report/DisplayList.h"

#include <algorithm>

namespace dlv {

QStringList DisplayList::texts(int page) const {
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    std::vector<const DisplayItem*> items;
    for (const DisplayItem& d : pages[page].items)
        if (d.kind == DisplayKind::Text)
            items.push_back(&d);
    // Reading order: by line (tops within a few thousandths of the line's first belong to it),
    // then from left to right.
    std::stable_sort(items.begin(), items.end(), [](const DisplayItem* a, const DisplayItem* b) {
        return a->rect.top() < b->rect.top();
    });
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && items[j]->rect.top() - items[i]->rect.top() <= 20)
            ++j;
        std::stable_sort(items.begin() + i, items.begin() + j,
                         [](const DisplayItem* a, const DisplayItem* b) {
                             return a->rect.left() < b->rect.left();
                         });
        i = j;
    }
    for (const DisplayItem* d : items)
        out << d->text;
    return out;
}

QStringList DisplayList::allTexts() const {
    QStringList out;
    for (int p = 0; p < pageCount(); ++p)
        out << texts(p);
    return out;
}

std::vector<const DisplayItem*> DisplayList::itemsOf(int page, const QString& use) const {
    std::vector<const DisplayItem*> out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const DisplayItem& d : pages[page].items)
        if (d.use.compare(use, Qt::CaseInsensitive) == 0)
            out.push_back(&d);
    return out;
}

} // namespace dlv
