// One sort order of a browse list: a key or an order text, its range, filter, locator and the
// way the scroll thumb steps. Browses declare their orders as data of this kind.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace dlv {

enum class LocatorKind {
    None,
    Step,        // the typed character moves to the first row whose field begins with it
    Incremental, // the typed text so far moves to the first row whose field begins with it
    Filter,      // the list holds only rows whose field contains the typed text, case ignored
};

enum class ThumbSteps { Alphabet, Numeric };

enum class RangeKind { None, Equal, Between };

struct BrowseOrder {
    QString key;       // key name of the layout ("TOD:KEYTASK"); empty with `orderText`
    QString orderText; // order without a key: "-Tod:UpdateDate,-Tod:UpdateTime,Tod:Task"
    RangeKind range = RangeKind::None;
    // Range values are read again at every reset (the variable's value at that moment).
    std::function<QVariant()> rangeValue;
    std::function<QVariant()> rangeHigh; // Between only
    QString filter;                      // expression text; empty: none
    LocatorKind locator = LocatorKind::None;
    QString locatorField;   // "TOD:Task"
    QString locatorControl; // use equate of the control showing the typed text; may be empty
    ThumbSteps thumb = ThumbSteps::Alphabet;
};

} // namespace dlv
