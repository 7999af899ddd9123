// A tip file written for a test, the stored tips read back, and the window that asks for tips
// (it keeps the program events it gets).
#pragma once

#include "helptips/TipWindow.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>

namespace tipfixture {

using namespace dlv;

inline const QString kFile = QStringLiteral("Dolvan22.klv");

struct Tip {
    QString proc, ctl, type, markup, settings;
};

inline void writeTips(const std::vector<Tip>& tips) {
    RecordFile f(tipFileLayout(), kFile);
    QCOMPARE(f.create(), 0);
    QCOMPARE(f.open(), 0);
    for (const Tip& t : tips) {
        f.clearBuffer();
        auto& r = f.record<TipRecord>();
        r.PROCEDURENAME = t.proc;
        r.CONTROLNAME = t.ctl;
        r.CONTROLTYPE = t.type;
        f.setNotes(Klv::HELPTIP, t.markup);
        f.setNotes(Klv::SETTINGS, QString(t.settings).replace(u'«', SettingEnd));
        QCOMPARE(f.add(), 0);
    }
    f.close();
}

// The stored tips as "proc/ctl/type=markup|settings", in physical order.
inline QStringList storedTips() {
    QStringList out;
    RecordFile f(tipFileLayout(), kFile);
    if (f.open() != 0)
        return out;
    f.setPhysical();
    while (f.next() == 0) {
        const auto& r = f.record<TipRecord>();
        out << r.PROCEDURENAME.str() + u'/' + r.CONTROLNAME.str() + u'/' + r.CONTROLTYPE.str() +
                   u'=' + f.notes(Klv::HELPTIP) + u'|' +
                   f.notes(Klv::SETTINGS).replace(SettingEnd, u'«');
    }
    f.close();
    return out;
}

// The thread that asks for tips: a window that keeps the program events it gets.
inline std::vector<int> callerEvents;
class Caller : public WindowProcedure {
public:
    Caller() : WindowProcedure(QStringLiteral("Caller")) {}
    Reply init() override {
        WindowProcedure::init();
        WindowDesc w;
        w.caption = QStringLiteral("Caller");
        w.at = {0, 0, 200, 100};
        w.kind = WindowKind::Dialog;
        w.add({.use = "?Ok", .kind = ControlKind::Button, .text = "OK", .at = {120, 60, 40, 14}});
        open(w);
        return Reply::GoOn;
    }
    Reply takeEvent() override {
        if (event().code == EventTipSaved || event().code >= EventUser)
            callerEvents.push_back(event().code);
        return WindowProcedure::takeEvent();
    }
};

} // namespace tipfixture

using namespace tipfixture;
