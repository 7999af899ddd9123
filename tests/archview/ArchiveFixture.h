// A test fixture for the archive viewer: the data layer over a fresh folder, archived tasks,
// staff and departments written on a logical thread of their own, and the viewer's windows
// started as the program starts them.
#pragma once

#include "archview/Settings.h"
#include "common/data/DataLayer.h"
#include "common/StaffDeptSelect.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

struct Archived {
    QString task;
    QString assigned;
    QString dept;
    dlv::DayNumber complete = 0;
    QString priority = QStringLiteral("Medium");
    dlv::DayNumber entered = 0;
    dlv::DayNumber due = 0;
    QString status = QStringLiteral("Complete");
    QString memo;
    QString isNote; // default: "*" when there are notes
};

inline dlv::DayNumber day(int y, int m, int d) {
    return dlv::dayNumberOf(y, m, d);
}

// Writes archived tasks as the main program's archiving does: an insert through the archive's
// file handler (which numbers them).
inline void writeArchived(const std::vector<Archived>& rows) {
    using namespace dlv;
    archiveRelation->open();
    archiveHandler->useFile();
    for (const Archived& s : rows) {
        archiveHandler->primeRecord();
        ArchiveRecord& a = archiveRecord();
        a.TASK = s.task;
        a.Assigned = s.assigned;
        a.TaskDept = s.dept;
        a.DATECOMPLETE = s.complete;
        a.PRIORITY = s.priority;
        a.PRIORITY123 = s.priority == "High" ? 1 : (s.priority == "Medium" ? 2 : 3);
        if (s.priority.isEmpty())
            a.PRIORITY123 = 0;
        a.DATEENTERED = s.entered;
        a.DUEDATE = s.due;
        a.STATUS = s.status;
        a.ISNOTE = s.isNote.isEmpty() && !s.memo.isEmpty() ? QStringLiteral("*") : s.isNote;
        archiveFile().setNotes(Arc::memo, s.memo);
        archiveHandler->insert();
    }
    archiveRelation->close();
}

struct ArchiveFixture {
    dlv::TestDriver d;
    explicit ArchiveFixture(dlv::TestDriver::Options o = {}) : d(o) {
        UpdateDefaultName = QString();
        UpdateDefaultDept = QString();
        VarGlobalCurrentTask = QString();
        setSelectListStyle({false, QStringLiteral("."), false});
        dlv::DataLayerInit();
    }
    ~ArchiveFixture() {
        // Every window ends before the data layer does, so no file stays open for the next test.
        bool done = false;
        d.start([&] {
            for (dlv::ThreadId t : dlv::scheduler().aliveThreads())
                if (t != dlv::currentThreadId())
                    dlv::scheduler().closeDown(t);
            done = true;
        });
        for (int i = 0; i < 20 && !done; ++i) {
            d.runUntil([&] { return done || d.hasPendingDialog(); });
            if (d.hasPendingDialog())
                d.answer(1);
        }
        d.runUntilIdle();
        dlv::DataLayerKill();
        setSelectListStyle({});
    }

    void add(const std::vector<Archived>& rows) {
        bool done = false;
        d.start([&] {
            writeArchived(rows);
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }

    void addNames(const QStringList& staff, const QStringList& depts) {
        bool done = false;
        d.start([&] {
            using namespace dlv;
            staffHandler->open();
            staffHandler->useFile();
            for (const QString& n : staff) {
                staffFile().clearBuffer();
                staffRecord().STAFFNAME = n;
                staffFile().add();
            }
            staffHandler->close();
            deptHandler->open();
            deptHandler->useFile();
            for (const QString& n : depts) {
                deptFile().clearBuffer();
                deptRecord().DEPTNAME = n;
                deptFile().add();
            }
            deptHandler->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }

    // The archive file's bytes, to show that nothing wrote to it.
    QByteArray archiveDigest() const {
        QFile f(QStringLiteral("ARCHIVE.TPS"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};
