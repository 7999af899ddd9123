// Record files: opening and naming, layouts, keyed reads and writes, duplicates, optional keys,
// positions, change detection between threads, bulk append and key build, whole-file
// operations and fault injection.
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordFile.h"
#include "platform/records/RecordImage.h"
#include "tests/platform/records/TestLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <sqlite3.h>

using namespace dlv;
using namespace dlvtest;

namespace {

// Prepares the buffer of the current thread and writes nothing; the caller follows with add,
// append, put, get or setKey. Clearing first matters, since fields without a parameter here, such
// as Number and the notes, would otherwise carry over from the record before.
void fill(RecordFile& f, const QString& name, const QString& group = {}, int amount = 0,
          int rank = 0) {
    f.clearBuffer();
    auto& r = f.record<ItemRecord>();
    r.Name = name;
    r.Group = group;
    r.Amount = amount;
    r.Rank = static_cast<std::int16_t>(rank);
}

QString nameOf(RecordFile& f) {
    return f.record<ItemRecord>().Name.str();
}

// Setting the order also drops the old position, so next starts at the first entry and previous at
// the last. The loop ends at any error, not just at the end of the file, so a failed read shows as
// a list that is too short.
QStringList walkNames(RecordFile& f, int key, bool backwards = false) {
    QStringList out;
    f.setOrder(key);
    while ((backwards ? f.previous() : f.next()) == 0)
        out << nameOf(f);
    return out;
}

} // namespace

// Runs the record file through its whole life on real files in the current directory, which init()
// empties before each test. A test usually fills the buffer, calls one operation and checks the
// returned code, then reads the record back to see what was stored. ScopedThreadContext switches
// the logical thread number, so that one real thread can play several. Tests share nothing but the
// layout, and those that need a variant change a copy of it.
class TestRecordFile : public QObject {
    Q_OBJECT

    LayoutDef layout = itemLayout();

private slots:
    // Run the program in a directory of its own, because files there are deleted whatever their
    // names.
    void init() {
        // A failed check leaves its test at once, perhaps with a fault still armed; without this
        // the fault would strike in a later test.
        FaultInjection::disarmAll();
        // Hidden files are listed too, because the lock files have names that begin with a dot.
        const QStringList all = QDir().entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : all)
            QFile::remove(f);
    }

    void missingFileIsNotFoundUnlessCreated() {
        RecordFile f(layout);
        QCOMPARE(f.open(), RecordError::FileNotFound);
        QCOMPARE(f.lastError(), RecordError::FileNotFound);
        QCOMPARE(f.lastErrorText(), QString("File Not Found"));
        QVERIFY(!QFile::exists("ITEMS.TPS"));
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        QVERIFY(QFile::exists("ITEMS.TPS"));
        QCOMPARE(f.records(), 0);
        QCOMPARE(f.close(), 0);
        // The close before has used up the single open, so this one has nothing to give back and
        // says so.
        QCOMPARE(f.close(), RecordError::FileNotOpen);
    }

    void namesMatchIgnoringCase() {
        {
            RecordFile f(layout, "todo.TPS");
            QCOMPARE(f.create(), 0);
        }
        QVERIFY(QFile::exists("todo.TPS"));
        RecordFile g(layout, "TODO"); // extension added, case ignored
        QCOMPARE(g.open(), 0);
        QCOMPARE(QFileInfo(g.path()).fileName(), QString("todo.TPS"));
        fill(g, "x");
        QCOMPARE(g.add(), 0);
        g.close();
        QVERIFY(!QFile::exists("TODO.TPS") || QFileInfo("TODO.TPS").fileName() == "todo.TPS");
        // On a file system that tells case apart, an open that missed the existing name could have
        // made a second file; a count of one rules that out.
        QCOMPARE(QDir().entryList({"*.TPS", "*.tps"}, QDir::Files).size(), 1);
    }

    void otherLayoutIsRefused() {
        {
            RecordFile f(layout);
            f.setCreate(true);
            QCOMPARE(f.open(), 0);
        }
        // The same record declared under another label prefix is the same layout.
        LayoutDef relabelled = itemLayout();
        relabelled.prefix = "OLD";
        // mid(4) cuts off the four characters of the old label, so ITM:Name becomes OLD:NAME. The
        // layout check must therefore ignore both the label and upper or lower case.
        for (auto& fd : relabelled.fields)
            fd.name = "OLD:" + fd.name.mid(4).toUpper();
        {
            RecordFile r(relabelled, "ITEMS");
            QCOMPARE(r.open(), 0);
        }
        LayoutDef other = itemLayout();
        // Type, size and place of the field stay as they were; a different name after the label is
        // enough to refuse the file.
        other.fields[fAmount].name = "ITM:Total";
        RecordFile g(other);
        QCOMPARE(g.open(), RecordError::InvalidRecordDeclaration);
        LayoutDef otherKeys = itemLayout();
        otherKeys.keys[kName].optional = true;
        RecordFile k(otherKeys);
        QCOMPARE(k.open(), RecordError::InvalidRecordDeclaration);
        QCOMPARE(g.lastErrorText(), QString("Invalid Record Declaration"));
        // A file that is no record file at all.
        QFile junk("JUNK.TPS");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'j'));
        junk.close();
        RecordFile h(layout, "JUNK");
        QCOMPARE(h.open(), RecordError::NotRecordFile);
        QCOMPARE(h.lastErrorText(), QString("Not A Record File"));
        // A refused open must let go of the file, or it would stay held by an object that counts
        // as not open.
        QVERIFY(!h.physicallyOpen());
    }

    void buffersAreClearedAndPerThread() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        auto& r = f.record<ItemRecord>();
        QCOMPARE(QByteArray(r.Name.bytes, 20), QByteArray(20, ' '));
        QCOMPARE(r.Amount.get(), 0);
        r.Name = "Thread one";
        {
            // Within this block the same object shows the state of thread 2: a buffer, an open
            // state and a count of its own. The physical file below is shared and stays open until
            // the last thread has closed it.
            ScopedThreadContext t2(2);
            QCOMPARE(f.record<ItemRecord>().Name.str(), QString());
            QVERIFY(!f.isOpen());
            QCOMPARE(f.open(), 0);
            QCOMPARE(f.openCount(), 1);
            QCOMPARE(f.close(), 0);
            QVERIFY(f.physicallyOpen()); // thread 1 still has it
        }
        QCOMPARE(f.record<ItemRecord>().Name.str(), QString("Thread one"));
        // Despite the error code this open is counted, so thread 1 now needs two closes. The first
        // leaves the file physically open and the second lets it go.
        QCOMPARE(f.open(), RecordError::FileAlreadyOpen);
        QCOMPARE(f.openCount(), 2);
        f.close();
        QVERIFY(f.physicallyOpen());
        f.close();
        QVERIFY(!f.physicallyOpen());
    }

    void anEndedThreadGivesBackItsOpens() {
        RecordFile f(layout);
        f.setCreate(true);
        {
            // Leaving the block just switches the thread number back. The open of thread 5 stays
            // in force until logicalThreadEnded(5) gives it up.
            ScopedThreadContext t5(5);
            QCOMPARE(f.open(), 0);
            f.record<ItemRecord>().Name = "left behind";
        }
        QVERIFY(f.physicallyOpen());
        logicalThreadEnded(5);
        QVERIFY(!f.physicallyOpen());
        ScopedThreadContext t5(5); // the number comes back: a cleared buffer, not open
        QVERIFY(!f.isOpen());
        QCOMPARE(f.record<ItemRecord>().Name.str(), QString());
    }

    void walkingThroughManyEqualKeyValues() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        for (int i = 0; i < 300; ++i) {
            // The rank differs for each record because rank and group together form a unique key;
            // with one rank for all, the second "even" record would be refused as a duplicate.
            fill(f, QStringLiteral("n%1").arg(i, 3, 10, QChar(u'0')), i % 2 ? "odd" : "even", 0,
                 i + 1);
            QCOMPARE(f.add(), 0);
        }
        // Next through a key whose values repeat: every record once, by position within a
        // value; previous gives the same backwards.
        const QStringList forward = walkNames(f, kGroup);
        // Even numbers go into group "even", which sorts before "odd". Indexes 0 to 149 thus hold
        // n000 to n298, and index 150 starts the second group with n001.
        QCOMPARE(forward.size(), 300);
        QCOMPARE(forward.first(), QString("n000"));
        QCOMPARE(forward.at(150), QString("n001"));
        QStringList backward = walkNames(f, kGroup, true);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, forward);
        // Positioned on a value, next goes on from the record read, not from the value start.
        fill(f, "n010", "even");
        QCOMPARE(f.get(kGroup), 0);
        // The record after n010 in the group "even" is n012. A next that started again at the
        // value would return n000.
        QCOMPARE(f.next(), 0);
        QCOMPARE(nameOf(f), QString("n012"));
        QCOMPARE(f.previous(), 0);
        QCOMPARE(nameOf(f), QString("n010"));
    }

    void programWideDeclarationSharesBufferAndCount() {
        RecordFile f(layout);
        f.setCreate(true);
        // Set before the first open, this gives the threads one buffer and one open count in
        // common. The open by thread 2 therefore raises the count to 2, and one close in each
        // thread brings it back to zero.
        f.setProgramWide(true);
        QCOMPARE(f.open(), 0);
        f.record<ItemRecord>().Name = "shared";
        {
            ScopedThreadContext t2(2);
            QCOMPARE(f.record<ItemRecord>().Name.str(), QString("shared"));
            QVERIFY(f.isOpen());
            QCOMPARE(f.open(), RecordError::FileAlreadyOpen);
            QCOMPARE(f.openCount(), 2);
            f.close();
        }
        f.close();
        QVERIFY(!f.physicallyOpen());
    }

    void keyedReadsAndPositioning() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        const QStringList names = {"delta", "Alpha", "charlie", "Bravo", "echo"};
        int amount = 5;
        for (const auto& n : names) {
            // The amounts run from 5 down to 1 in the order of adding, so name order, amount order
            // and physical order all differ and a walk by the wrong key cannot pass.
            fill(f, n, "", amount--);
            QCOMPARE(f.add(), 0);
        }
        QCOMPARE(walkNames(f, kName), QStringList({"Alpha", "Bravo", "charlie", "delta", "echo"}));
        QCOMPARE(walkNames(f, kName, true),
                 QStringList({"echo", "delta", "charlie", "Bravo", "Alpha"}));
        // Amount: delta 5, Alpha 4, charlie 3, Bravo 2, echo 1.
        QCOMPARE(walkNames(f, kAmount),
                 QStringList({"echo", "Bravo", "charlie", "Alpha", "delta"}));
        // SET to a key value: next reads the first >= it, previous the last <= it.
        fill(f, "C");
        // No record is named C. The value falls between Bravo and charlie, so next arrives at
        // charlie.
        QCOMPARE(f.setKey(kName), 0);
        QCOMPARE(f.next(), 0);
        QCOMPARE(nameOf(f), QString("charlie"));
        QCOMPARE(f.next(), 0);
        QCOMPARE(nameOf(f), QString("delta"));
        // Once a record has been read, direction changes count from that record: after delta,
        // previous gives charlie and not the entry before the value that was set.
        QCOMPARE(f.previous(), 0);
        QCOMPARE(nameOf(f), QString("charlie"));
        fill(f, "CHARLIE");
        f.setKey(kName);
        // An entry equal to the value set counts in both directions, so previous returns charlie
        // itself and not Bravo.
        QCOMPARE(f.previous(), 0);
        QCOMPARE(nameOf(f), QString("charlie"));
        fill(f, "zulu");
        f.setKey(kName);
        QCOMPARE(f.next(), RecordError::NotAvailable);
        QCOMPARE(f.lastErrorText(), QString("Record Not Available"));
        // Exact get ignores case and trailing blanks.
        fill(f, "BRAVO  ");
        QCOMPARE(f.get(kName), 0);
        QCOMPARE(nameOf(f), QString("Bravo"));
        QCOMPARE(f.record<ItemRecord>().Amount.get(), 2);
        fill(f, "Brav");
        // An exact get wants the whole value; Brav is merely the start of Bravo and finds nothing.
        QCOMPARE(f.get(kName), RecordError::EntryNotFound);
        // Physical order is the order of adding.
        QStringList phys;
        f.setPhysical();
        while (f.next() == 0)
            phys << nameOf(f);
        QCOMPARE(phys, names);
        QCOMPARE(f.records(), 5);
    }

    void notesAreStoredBesideTheImage() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "n");
        f.setNotes(0, QString::fromUtf8("first line\nsecond – ünïcode"));
        f.setNotes(1, QString(80, 'x')); // cut to 50
        QCOMPARE(f.add(), 0);
        const RecordPosition pos = f.position();
        // The buffer still holds the notes just written. Clearing it makes sure that the texts
        // checked next come from the file.
        f.clearBuffer();
        QCOMPARE(f.notes(0), QString());
        QCOMPARE(f.getPosition(pos), 0);
        QCOMPARE(f.notes(0), QString::fromUtf8("first line\nsecond – ünïcode"));
        QCOMPARE(f.notes(1), QString(50, 'x'));
        // Bytes kept as characters (a width low byte first, NULs included) read back as written.
        const QString bytes = QString(QChar(0x2C)) + QChar(0x01) + QChar(0) + QChar(0xFF);
        // The characters are 2C 01 00 FF. A store that stopped at the zero would return two of
        // them, and one that took them for UTF-8 would change the FF.
        f.setNotes(1, bytes);
        QCOMPARE(f.put(), 0);
        QCOMPARE(f.getPosition(pos), 0);
        QCOMPARE(f.notes(1), bytes);
        // A text that does not survive UTF-8 unchanged must not look changed by another.
        f.setNotes(0, QString(QChar(0xD800)) + "x");
        QCOMPARE(f.put(), 0);
        // The lone surrogate D800 has no UTF-8 form, so the stored text differs from the one in
        // the buffer. The second put must compare with what was stored, otherwise it would report
        // a change by someone else.
        QCOMPARE(f.put(), 0);
    }

    // Each row is tried against two stored records: Ann with group g1 and rank 1, and Zed with
    // both blank. The key column names the key that must be reported, with -1 for no duplicate.
    void duplicatesNameTheFirstKeyHoldingThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("key");
        QTest::newRow("name differs only in case") << "ANN"
                                                   << "other" << 9 << int(kName);
        // The name matches Ann and so do group and rank, so two unique keys are violated at once;
        // the one that comes first in the layout is reported.
        QTest::newRow("both unique keys: first registered") << "ann "
                                                            << "g1" << 1 << int(kName);
        QTest::newRow("only the later key") << "Bob"
                                            << "G1" << 1 << int(kRankGroup);
        QTest::newRow("no duplicate") << "Bob"
                                      << "G2" << 1 << -1;
        // Zed already has blank group and rank, but blank records have no entry in the optional
        // key, so a second one does not collide.
        QTest::newRow("optional key blank: no entry") << "Carl"
                                                      << "" << 0 << -1;
    }
    void duplicatesNameTheFirstKeyHoldingThem() {
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(int, rank);
        QFETCH(int, key);
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "Ann", "g1", 10, 1);
        QCOMPARE(f.add(), 0);
        fill(f, "Zed", "", 11, 0); // blank rank and group: not in the optional unique key
        QCOMPARE(f.add(), 0);
        // On add.
        fill(f, name, group, 20, rank);
        const int e = f.add();
        QCOMPARE(e, key < 0 ? 0 : RecordError::DuplicateKey);
        // Checked after successful adds as well: duplicateKey() must then be -1 and not the key of
        // some earlier failure.
        QCOMPARE(f.duplicateKey(), key);
        if (key >= 0) {
            QCOMPARE(f.lastErrorText(), QString("Creates Duplicate Key"));
            QCOMPARE(f.records(), 2);
            QCOMPARE(f.record<ItemRecord>().Name.str(), name.trimmed()); // buffer kept
            // On change: the same values written over another record.
            fill(f, "Zed");
            QCOMPARE(f.get(kName), 0);
            auto& r = f.record<ItemRecord>();
            // The current record is Zed, and the put would give it the values that collide with
            // Ann. This takes the change path, where the record's own entries have to be left out
            // of the search.
            r.Name = name;
            r.Group = group;
            r.Rank = static_cast<std::int16_t>(rank);
            QCOMPARE(f.put(), RecordError::DuplicateKey);
            QCOMPARE(f.duplicateKey(), key);
            fill(f, "Zed");
            QCOMPARE(f.get(kName), 0); // nothing written
            // Amount 11 belongs to Zed as first added, so the refused put has left the stored
            // record as it was.
            QCOMPARE(f.record<ItemRecord>().Amount.get(), 11);
        } else {
            QCOMPARE(f.records(), 3);
        }
    }

    void changingARecordToItsOwnKeyIsNoDuplicate() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "Ann", "g", 1, 1);
        QCOMPARE(f.add(), 0);
        // No get is needed before the put, because the record just added is the current one.
        f.record<ItemRecord>().Amount = 5;
        f.record<ItemRecord>().Name = "ANN"; // same key value, other spelling
        QCOMPARE(f.put(), 0);
        fill(f, "ann");
        QCOMPARE(f.get(kName), 0);
        QCOMPARE(nameOf(f), QString("ANN"));
        QCOMPARE(f.record<ItemRecord>().Amount.get(), 5);
    }

    void optionalKeysLeaveOutBlankRecords() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "a", "g");
        QCOMPARE(f.add(), 0);
        fill(f, "b", "");
        QCOMPARE(f.add(), 0);
        fill(f, "", "");
        QCOMPARE(f.add(), 0); // blank name: no entry in the group key (both parts blank)
        QCOMPARE(f.records(), 3);
        QCOMPARE(f.records(kGroup), 2);
        // The blank group of b sorts before g. The third record, with both parts blank, is missing
        // from the walk although the file holds it.
        QCOMPARE(walkNames(f, kGroup), QStringList({"b", "a"}));
        QCOMPARE(f.records(kName), 3); // not optional
        fill(f, "");
        // A blank value cannot be looked up in an optional key, even though a record with just
        // these values exists.
        QCOMPARE(f.get(kGroup), RecordError::EntryNotFound);
    }

    void autoNumberAssignsNextNumber() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "a");
        // With true, a Number of 0 is replaced by the highest one plus one, and another value is
        // kept. The three adds give 1, then 10 as set by the caller, then 11.
        QCOMPARE(f.add(true), 0);
        QCOMPARE(f.record<ItemRecord>().Number.get(), 1u);
        fill(f, "b");
        f.record<ItemRecord>().Number = 10;
        QCOMPARE(f.add(true), 0);
        QCOMPARE(f.record<ItemRecord>().Number.get(), 10u);
        fill(f, "c");
        QCOMPARE(f.add(true), 0);
        QCOMPARE(f.record<ItemRecord>().Number.get(), 11u);
        // A refused add leaves the number 0 in the buffer.
        fill(f, "C");
        // The name C collides with c. The number handed out for the try must not stay in the
        // buffer, or the next try would take it for one chosen by the caller.
        QCOMPARE(f.add(true), RecordError::DuplicateKey);
        QCOMPARE(f.record<ItemRecord>().Number.get(), 0u);
        // A plain add keeps 0: the record has no entry in the optional auto-numbered key.
        fill(f, "d");
        QCOMPARE(f.add(), 0);
        QCOMPARE(f.record<ItemRecord>().Number.get(), 0u);
    }

    void positionsAreNeverReused() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "a");
        QCOMPARE(f.add(), 0);
        fill(f, "b");
        QCOMPARE(f.add(), 0);
        const RecordPosition last = f.position();
        // The record erased is the one with the highest position, the case in which a rule of
        // highest plus one would hand the same position out again.
        QCOMPARE(f.erase(), 0);
        QCOMPARE(f.getPosition(last), RecordError::NoRecordAtPosition);
        QCOMPARE(f.lastErrorText(), QString("Record Not Found"));
        // Closing and opening again shows that the last position used is kept in the file and not
        // just in memory.
        f.close();
        QCOMPARE(f.open(), 0);
        fill(f, "c");
        QCOMPARE(f.add(), 0);
        QVERIFY(f.position() > last);
        QCOMPARE(f.getPosition(last), RecordError::NoRecordAtPosition);
    }

    void changeDetectionBetweenThreads() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "Ann", "", 1);
        QCOMPARE(f.add(), 0);
        fill(f, "Bob", "", 1);
        QCOMPARE(f.add(), 0);
        fill(f, "Ann");
        // This read fixes what thread 1 believes the record to be; its later put and erase compare
        // the stored record with it.
        QCOMPARE(f.get(kName), 0);
        {
            ScopedThreadContext t2(2);
            QCOMPARE(f.open(), 0);
            fill(f, "Ann");
            QCOMPARE(f.get(kName), 0);
            // The fields stay the same and just a note changes, so the comparison has to cover the
            // notes as well as the record image.
            f.setNotes(0, "changed notes only");
            QCOMPARE(f.put(), 0);
            f.close();
        }
        f.record<ItemRecord>().Amount = 99;
        QCOMPARE(f.put(), RecordError::RecordChanged);
        QCOMPARE(f.lastErrorText(), QString("Record Changed By Another Station"));
        QCOMPARE(f.erase(), RecordError::RecordChanged);
        // Read again: now it goes through.
        fill(f, "Ann");
        QCOMPARE(f.get(kName), 0);
        QCOMPARE(f.notes(0), QString("changed notes only"));
        f.record<ItemRecord>().Amount = 99;
        QCOMPARE(f.put(), 0);
        QCOMPARE(f.put(), 0); // our own write is what we last read
        {
            ScopedThreadContext t2(2);
            QCOMPARE(f.open(), 0);
            fill(f, "Ann");
            QCOMPARE(f.get(kName), 0);
            QCOMPARE(f.erase(), 0);
            f.close();
        }
        // The record is gone rather than different, and the caller is told so by another code than
        // RecordChanged.
        QCOMPARE(f.put(), RecordError::NoRecordAtPosition);
        // put without a current record
        RecordFile g(layout);
        // A second object on the same file has its own current record, and right after the open
        // there is none, so put has nothing to write over.
        QCOMPARE(g.open(), 0);
        QCOMPARE(g.put(), RecordError::NotAvailable);
    }

    void readOnlyOpenRefusesWrites() {
        {
            RecordFile f(layout);
            // The file must exist beforehand, since a plain open does not make one.
            QCOMPARE(f.create(), 0);
        }
        RecordFile f(layout);
        QCOMPARE(f.open(OpenMode::ReadOnly), 0);
        fill(f, "a");
        QCOMPARE(f.add(), RecordError::AccessDenied);
        // In these three values the low digit tells writing (2) from reading (0), and the high
        // digit tells denying others (2) from sharing (4).
        QCOMPARE(openModeFromAccess(0x22), OpenMode::DenyWrite);
        QCOMPARE(openModeFromAccess(0x42), OpenMode::SharedReadWrite);
        QCOMPARE(openModeFromAccess(0x40), OpenMode::ReadOnly);
    }

    void denyWriteWithinOneProgram() {
        RecordFile a(layout), b(layout);
        a.setCreate(true);
        QCOMPARE(a.open(OpenMode::DenyWrite), 0);
        // The rule holds between two objects of one program too. Just the writer is turned away;
        // the read-only open that follows is let in.
        QCOMPARE(b.open(OpenMode::SharedReadWrite), RecordError::AccessDenied);
        QCOMPARE(b.open(OpenMode::ReadOnly), 0);
        b.close();
        a.close();
        QCOMPARE(b.open(), 0);
        // Here b came first and may write, so a cannot be promised that nobody else does.
        QCOMPARE(a.open(OpenMode::DenyWrite), RecordError::AccessDenied);
    }

    void appendThenBuildKeys() {
        RecordFile f(layout, "BULK");
        f.setCreate(true);
        QCOMPARE(f.open(OpenMode::DenyWrite), 0);
        const int n = 100000;
        QElapsedTimer t;
        t.start();
        QCOMPARE(f.stream(), 0);
        for (int i = 0; i < n; ++i) {
            f.clearBuffer();
            auto& r = f.record<ItemRecord>();
            // Counting down makes the names arrive in falling order, so the key build has to sort
            // and cannot rely on the order of appending.
            r.Name = QStringLiteral("Task %1").arg(n - i);
            r.Group = QStringLiteral("G%1").arg(i);
            r.Amount = i;
            // Starting at 1 keeps the first record in the optional number key, which leaves out a
            // number of 0.
            r.Number = static_cast<std::uint32_t>(i + 1);
            QCOMPARE(f.append(), 0);
        }
        // The flush comes before the clock is read, so writes still held back count as part of the
        // appending time.
        QCOMPARE(f.flush(), 0);
        const qint64 appendMs = t.restart();
        QCOMPARE(f.buildKeys(), 0);
        const qint64 buildMs = t.elapsed();
        qInfo("100000 appends: %lld ms, key build: %lld ms", appendMs, buildMs);
        QVERIFY2(appendMs < 5000, "appending must stay fast");
        QCOMPARE(f.records(), n);
        QCOMPARE(f.records(kGroup), n);
        f.setOrder(kName);
        QCOMPARE(f.next(), 0);
        QCOMPARE(nameOf(f), QString("Task 1"));
        fill(f, "task 50000");
        QCOMPARE(f.get(kName), 0);
        // Task 50000 was written when n - i was 50000, so its amount i is 100000 - 50000 = 50000.
        QCOMPARE(f.record<ItemRecord>().Amount.get(), n - 50000);
        f.close();
        QCOMPARE(f.open(), 0); // keys valid after the build
    }

    void staleOrDamagedKeysAskForARebuild() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "b");
        // append stores the record without entering it in the keys. The file remembers this after
        // the close, so the next plain open is refused until the keys are built.
        QCOMPARE(f.append(), 0);
        f.close();
        // Appended without a key build: the keys are stale.
        QCOMPARE(f.open(), RecordError::InvalidKeyFile);
        QCOMPARE(f.lastErrorText(), QString("Invalid Key File"));
        QCOMPARE(f.buildKeys(), 0); // repair of a closed file
        QCOMPARE(f.open(), 0);
        fill(f, "B");
        QCOMPARE(f.get(kName), 0);
        f.close();
        // An index gone missing (as a damaged file would show).
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open("ITEMS.TPS", &db), SQLITE_OK);
            // The index is dropped through SQLite directly, while the record file is closed. The
            // next open must notice that it is missing, and the build must make it anew, not just
            // refill what is there.
            QCOMPARE(sqlite3_exec(db, "DROP INDEX key3", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        QCOMPARE(f.open(), RecordError::InvalidKeyFile);
        QCOMPARE(f.buildKeys(), 0);
        QCOMPARE(f.open(), 0);
    }

    void buildKeysReportsDuplicates() {
        RecordFile f(layout);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "same");
        // append does not look for duplicates, so both spellings get into the file and the clash
        // shows up when the keys are built.
        QCOMPARE(f.append(), 0);
        fill(f, "SAME");
        QCOMPARE(f.append(), 0);
        QCOMPARE(f.buildKeys(), RecordError::DuplicateKey);
        QCOMPARE(f.duplicateKey(), int(kName));
    }

    void copyReplaceRenameRemove() {
        RecordFile f(layout, "SRC");
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "one");
        QCOMPARE(f.add(), 0);
        // A copy of a file that is open (a consistent snapshot).
        QCOMPARE(f.copyTo("COPY.TPS"), 0);
        // Added after the copy was taken, so COPY must hold one record while SRC holds two. The
        // counts below tell an old copy from a new one.
        fill(f, "two");
        QCOMPARE(f.add(), 0);
        f.close();
        {
            RecordFile c(layout, "copy.tps");
            QCOMPARE(c.open(), 0);
            QCOMPARE(c.records(), 1);
            // A target that is open is not replaced.
            QCOMPARE(RecordFile::copyFile("SRC", "COPY"), RecordError::AccessDenied);
            // Removing follows the same rule as replacing: a file that some object has open is
            // left alone.
            QCOMPARE(RecordFile::removeFile("COPY"), RecordError::AccessDenied);
        }
        QCOMPARE(RecordFile::copyFile("src", "COPY"), 0); // replaces, names ignoring case
        {
            RecordFile c(layout, "COPY");
            QCOMPARE(c.open(), 0);
            QCOMPARE(c.records(), 2);
        }
        // A copy that fails for want of a source must not touch the target; the two records found
        // in MOVED below show that COPY survived.
        QCOMPARE(RecordFile::copyFile("NOPE", "COPY"), RecordError::FileNotFound);
        QCOMPARE(RecordFile::renameFile("COPY", "MOVED"), 0);
        QVERIFY(!QFile::exists("COPY.TPS"));
        {
            RecordFile m(layout, "MOVED");
            QCOMPARE(m.open(), 0);
            QCOMPARE(m.records(), 2);
        }
        QCOMPARE(RecordFile::removeFile("moved.tps"), 0);
        QVERIFY(!QFile::exists("MOVED.TPS"));
        QCOMPARE(RecordFile::removeFile("MOVED"), RecordError::FileNotFound);
        // No temporary or lock file is left behind.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
                 QStringList({".SRC.TPS.lck", "SRC.TPS"}));
    }

    void createReplacesAnEmptyFile() {
        RecordFile f(layout, "WORK");
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        fill(f, "x");
        QCOMPARE(f.add(), 0);
        QCOMPARE(f.create(), RecordError::AccessDenied); // open: not replaced
        f.close();
        QCOMPARE(f.create(), 0);
        // create leaves the file closed, so this open returns 0 and not FileAlreadyOpen. The
        // record x is gone with the old content.
        QCOMPARE(f.open(), 0);
        QCOMPARE(f.records(), 0);
    }

    void driverCommandsAndTexts() {
        RecordFile f(layout);
        // Commands are accepted on an object whose file has never been opened.
        QCOMPARE(f.send("Recover=10"), 0);
        QCOMPARE(f.send("Bogus"), RecordError::BadCommand);
        QCOMPARE(recordErrorText(RecordError::FileLocked), QString("File Is Already Locked"));
        QCOMPARE(recordErrorText(RecordError::AccessDenied), QString("Access Denied"));
        QCOMPARE(recordErrorText(RecordError::FileSystemError), QString("File System Error"));
    }

    void faultInjection() {
        RecordFile f(layout);
        f.setCreate(true);
        // The arguments are the operation, which of its calls fails, the error to return and a
        // file filter. The filter is in lower case, so it has to match ITEMS.TPS regardless of
        // case.
        FaultInjection::arm("create", 1, RecordError::AccessDenied, "items.tps");
        QCOMPARE(f.open(), RecordError::AccessDenied);
        QVERIFY(!QFile::exists("ITEMS.TPS"));
        // A fault that has struck is used up and no longer counted as pending.
        QCOMPARE(FaultInjection::pending(), 0);
        FaultInjection::arm("openWrite", 1, RecordError::AccessDenied, "OTHER.TPS");
        QCOMPARE(f.open(), 0); // filter: another file
        // The fault meant for OTHER.TPS never struck and would stay armed, so it is cleared before
        // the next step.
        FaultInjection::disarmAll();
        // The count starts when the fault is armed: the first add goes through, the second fails
        // and stores nothing, and the third works again.
        FaultInjection::arm("add", 2, RecordError::FileSystemError);
        fill(f, "a");
        QCOMPARE(f.add(), 0);
        fill(f, "b");
        QCOMPARE(f.add(), RecordError::FileSystemError);
        QCOMPARE(f.records(), 1); // nothing written
        fill(f, "b");
        QCOMPARE(f.add(), 0); // fired once
        FaultInjection::arm("next", 1, RecordError::FileSystemError);
        f.setOrder(kName);
        QCOMPARE(f.next(), RecordError::FileSystemError);
        // This read must succeed for the next step too, since it supplies the current record that
        // put needs.
        QCOMPARE(f.next(), 0);
        FaultInjection::arm("put", 1, RecordError::FileLocked);
        QCOMPARE(f.put(), RecordError::FileLocked);
        FaultInjection::arm("build", 1, RecordError::FileSystemError);
        QCOMPARE(f.buildKeys(), RecordError::FileSystemError);
        // Two faults on one operation count the same calls: the 1st and the 3rd fail.
        FaultInjection::arm("get", 1, RecordError::FileSystemError);
        // Each call moves both counts on, including the call in which the other fault strikes.
        // Four gets thus give a file system error, success, locked and success.
        FaultInjection::arm("get", 3, RecordError::FileLocked);
        fill(f, "a");
        QCOMPARE(f.get(kName), RecordError::FileSystemError);
        QCOMPARE(f.get(kName), 0);
        QCOMPARE(f.get(kName), RecordError::FileLocked);
        QCOMPARE(f.get(kName), 0);
        FaultInjection::arm("copy", 1, RecordError::FileSystemError);
        QCOMPARE(RecordFile::copyFile("ITEMS", "X"), RecordError::FileSystemError);
        // The failed copy must not leave a target behind that could be taken for a complete one.
        QVERIFY(!QFile::exists("X.TPS"));
    }
};

// Supplies a main that runs the private slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
