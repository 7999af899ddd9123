// The tip file: its three keys, the checked open with its repairs and warnings (never ending the
// program), and the upgrade of a file of the older layout with its checked backup.
#include "helptips/TipFile.h"
#include "platform/records/FaultInjection.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>

using namespace dlv;

namespace {

// Tests create it through a TestDriver and find it in that driver's work folder. Two expected
// messages below spell the name out as a literal, so a new name must be changed there too.
const QString kFile = QStringLiteral("Dolvan22.klv");

void addTip(RecordFile& f, const QString& proc, const QString& ctl, const QString& type,
            const QString& text) {
    // Clearing first keeps values of the previous tip out of fields this one leaves blank. The tip
    // text goes in through setNotes and not through a record field. A failed QCOMPARE in a helper
    // returns from the helper alone: the test is marked failed but its caller runs on.
    f.clearBuffer();
    auto& r = f.record<TipRecord>();
    r.PROCEDURENAME = proc;
    r.CONTROLNAME = ctl;
    r.CONTROLTYPE = type;
    f.setNotes(Klv::HELPTIP, text);
    QCOMPARE(f.add(), 0);
}

// Leaves a closed file in the older layout, where the tip and the settings are ordinary record
// fields. Every record gets the same two texts; the control names differ by number, so 3 records
// give ?Button0, ?Button1 and ?Button2. The file must be closed at the end, because UpgradeTipFile
// refuses one that is still held open.
void writeOldFile(const QString& name, int records, const QString& tip, const QString& settings) {
    RecordFile old(oldTipFileLayout(), name);
    QCOMPARE(old.create(), 0);
    QCOMPARE(old.open(), 0);
    for (int i = 0; i < records; ++i) {
        old.clearBuffer();
        auto& r = old.record<OldTipRecord>();
        r.PROCEDURENAME = QStringLiteral("KVViewToo");
        r.CONTROLNAME = QStringLiteral("?Button%1").arg(i);
        r.CONTROLTYPE = QStringLiteral("BUTTON");
        r.HELPTIP = tip;
        r.SETTINGS = settings;
        QCOMPARE(old.add(), 0);
    }
    old.close();
}

} // namespace

// Qt Test runs the private slots in declared order and pairs a function with the one of the same
// name plus _data, calling it once for each row. Renaming one of a pair without the other cuts the
// test off from its table.
class TipFileTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, failed ones included. A fault that was
    // armed but not reached would otherwise strike in the next test.
    void cleanup() { FaultInjection::disarmAll(); }
    void keys();
    void missingFileCreatedSilently();
    void invalidKeys_data();
    void invalidKeys();
    void readOnlyFallsBackToReading();
    void otherOpenFailureWarnsAndGoesOn();
    void upgrade();
    void upgradeOfFileInUse();
    void upgradeFailureKeepsTheOldFile_data();
    void upgradeFailureKeepsTheOldFile();
};

void TipFileTest::keys() {
    TestDriver d;
    RecordFile f(tipFileLayout(), kFile);
    QCOMPARE(f.create(), 0);
    QCOMPARE(f.open(), 0);
    // One tip for each way of naming a control: procedure with control, control in any procedure,
    // and control type alone. A blank procedure name does not keep the ?Close tip out of the first
    // key, which is why that key counts 2 of the 3 records.
    addTip(f, "KVViewToo", "?Browse:1", "LIST", "browse list");
    addTip(f, "", "?Close", "BUTTON", "any close");
    addTip(f, "", "", "LIST", "any list");
    QCOMPARE(f.records(Klv::PROCEDURENAMEKEY), 2); // the type tip has no entry
    QCOMPARE(f.records(Klv::CONTROLTYPEKEY), 3);

    // The buffer still holds the last tip added, so it is cleared before the key fields are
    // filled. The text read afterwards then has to come from the record that get() found.
    f.clearBuffer();
    f.record<TipRecord>().PROCEDURENAME = QStringLiteral("kvviewtoo"); // keys ignore case
    f.record<TipRecord>().CONTROLNAME = QStringLiteral("?BROWSE:1");
    QCOMPARE(f.get(Klv::PROCEDURENAMEKEY), 0);
    QCOMPARE(f.notes(Klv::HELPTIP), QStringLiteral("browse list"));

    f.clearBuffer();
    f.record<TipRecord>().CONTROLNAME = QStringLiteral("?Close");
    QCOMPARE(f.get(Klv::CONTROLNAMEKEY), 0);
    QCOMPARE(f.notes(Klv::HELPTIP), QStringLiteral("any close"));
    f.close();

    RecordFile link(tipLinkFileLayout(), kFile); // the second declaration reads the same file
    QCOMPARE(link.open(), 0);
    QCOMPARE(link.records(), 3);
    link.close();
}

void TipFileTest::missingFileCreatedSilently() {
    TestDriver d;
    // Starts at a value that is not the expected code, so a body that did not run cannot pass for
    // a successful open.
    int result = -1;
    d.start([&] {
        RecordFile f(tipFileLayout(), kFile);
        // Every checked open in these tests passes the same arguments. The outcomes differ by the
        // state of the file, the armed fault and the scripted answer.
        result = OpenFileChecked(f, true, false, OpenMode::SharedReadWrite, true);
        f.close();
    });
    d.runUntilIdle();
    QCOMPARE(result, 0);
    QVERIFY(QFile::exists(d.workFolder() + u'/' + kFile));
    QVERIFY(d.shownMessages().empty());
}

// Yes rebuilds the keys and the open succeeds with 0; No hands the caller the original error code.
void TipFileTest::invalidKeys_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("rebuild") << int(ButtonYes) << 0;
    QTest::newRow("refused") << int(ButtonNo) << int(RecordError::InvalidKeyFile);
}

void TipFileTest::invalidKeys() {
    QFETCH(int, answer);
    QFETCH(int, result);
    TestDriver d;
    {
        // The inner block ends the life of this file object before the checked open starts on the
        // same file.
        RecordFile f(tipFileLayout(), kFile);
        QCOMPARE(f.create(), 0);
        QCOMPARE(f.open(), 0);
        f.clearBuffer();
        f.record<TipRecord>().CONTROLNAME = QStringLiteral("?Ok");
        QCOMPARE(f.append(), 0); // keys left stale
        f.close();
    }
    int got = -1;
    // Scripted before the body starts, so the answer is ready when the question comes up.
    d.scriptButton(answer);
    d.start([&] {
        RecordFile f(tipFileLayout(), kFile);
        got = OpenFileChecked(f, true, false, OpenMode::SharedReadWrite, true);
        // The appended record had no key entry, so a count of 1 shows that the rebuild took it in.
        // After a refusal the file is not open and there is nothing to count.
        if (got == 0)
            QCOMPARE(f.records(Klv::CONTROLNAMEKEY), 1);
        f.close();
    });
    d.runUntilIdle();
    QCOMPARE(got, result);
    QCOMPARE(d.lastMessage().caption, QStringLiteral("Invalid Key"));
    QCOMPARE(d.lastMessage().text,
             kFile + QStringLiteral(" key file is invalid.  Do you want to rebuild the key?"));
    // A rebuild that succeeds adds no second message, and neither does a refusal.
    QCOMPARE(d.shownMessages().size(), std::size_t(1));
}

void TipFileTest::readOnlyFallsBackToReading() {
    TestDriver d;
    {
        RecordFile f(tipFileLayout(), kFile);
        QCOMPARE(f.create(), 0);
    }
    // The first open for writing of this file fails with access denied. Opening for reading is a
    // separate operation and still works, so the checked open can fall back and return 0.
    FaultInjection::arm(QStringLiteral("openWrite"), 1, RecordError::AccessDenied, kFile);
    int got = -1;
    OpenMode mode = OpenMode::SharedReadWrite;
    d.start([&] {
        RecordFile f(tipFileLayout(), kFile);
        got = OpenFileChecked(f, true, false, OpenMode::SharedReadWrite, true);
        // Read before close(), while the mode of the open file still stands. The variable starts
        // as the mode asked for, so ReadOnly can come only from the file.
        mode = f.openMode();
        f.close();
    });
    d.runUntilIdle();
    QCOMPARE(got, 0);
    QCOMPARE(int(mode), int(OpenMode::ReadOnly));
    QVERIFY(d.shownMessages().empty());
}

void TipFileTest::otherOpenFailureWarnsAndGoesOn() {
    TestDriver d;
    {
        RecordFile f(tipFileLayout(), kFile);
        QCOMPARE(f.create(), 0);
    }
    // Unlike the openWrite fault above, this error is not access denied, so there is no retry for
    // reading: the user gets a warning and the caller gets the code.
    FaultInjection::arm(QStringLiteral("open"), 1, RecordError::FileSystemError, kFile);
    int got = -1;
    bool after = false;
    d.scriptButton(ButtonOk);
    d.start([&] {
        RecordFile f(tipFileLayout(), kFile);
        got = OpenFileChecked(f, true, false, OpenMode::SharedReadWrite, true);
        after = true; // no halt
    });
    d.runUntilIdle();
    QVERIFY(after);
    QCOMPARE(got, int(RecordError::FileSystemError));
    QCOMPARE(d.lastMessage().caption, QStringLiteral("File Access Error"));
    // Just the start of the message is compared; what follows it is left open.
    QVERIFY(d.lastMessage().text.startsWith(
        QStringLiteral("File (Dolvan22.klv) could not be opened.")));
}

void TipFileTest::upgrade() {
    TestDriver d;
    // Both texts are long, 900 and 1500 characters, and end in a different character. A text cut
    // short on its way from field to memo would lose that last mark.
    const QString tip900 = QString(899, u't') + u'!';
    const QString set1500 = QString(1499, u's') + u'!';
    writeOldFile(kFile, 3, tip900, set1500);
    int got = -1;
    d.start([&] { got = UpgradeTipFile(kFile); });
    // Waits for the return value instead of for idleness, so the checks below cannot run halfway
    // through the upgrade. This works because -1 is not a result the upgrade is expected to give.
    d.runUntil([&] { return got != -1; });
    QCOMPARE(got, 0);
    QVERIFY(!d.findWindow(QStringLiteral("UpgradeTipFile"))); // its progress window is gone
    QVERIFY(d.shownMessages().empty());

    RecordFile f(tipFileLayout(), kFile);
    QCOMPARE(f.open(), 0);
    QCOMPARE(f.records(), 3);
    // Reads the records without a key, so the first one arrives whatever its key values are.
    f.setPhysical();
    QCOMPARE(f.next(), 0);
    const auto& r = f.record<TipRecord>();
    QCOMPARE(r.PROCEDURENAME.str(), QStringLiteral("KVViewToo"));
    QCOMPARE(r.CONTROLTYPE.str(), QStringLiteral("BUTTON"));
    // The old records were written without an edit date, so the upgrade itself puts in the current
    // day.
    QCOMPARE(int(r.LASTEDITDATE), int(today()));
    QCOMPARE(f.notes(Klv::HELPTIP), tip900);
    QCOMPARE(f.notes(Klv::SETTINGS), set1500);
    QVERIFY(f.notes(Klv::OTHER).isEmpty());
    f.close();

    RecordFile backup(oldTipFileLayout(), tipUpgradeBackupName());
    QCOMPARE(backup.open(), 0);
    QCOMPARE(backup.records(), 3);
    backup.close();
}

void TipFileTest::upgradeOfFileInUse() {
    TestDriver d;
    writeOldFile(kFile, 2, QStringLiteral("tip"), QString());
    // Must be opened before the upgrade starts and stay open until it has returned; closing it
    // earlier would let the upgrade go through.
    RecordFile other(oldTipFileLayout(), kFile); // another holder, reading and writing
    QCOMPARE(other.open(), 0);
    int got = -1;
    d.scriptButton(ButtonOk);
    d.start([&] { got = UpgradeTipFile(kFile); });
    d.runUntilIdle();
    other.close();
    QCOMPARE(got, int(RecordError::AccessDenied));
    QCOMPARE(d.lastMessage().text, QStringLiteral("Unable to access Tip file : Dolvan22.klv "
                                                  "because someone else is using it."));
    RecordFile old(oldTipFileLayout(), kFile);
    QCOMPARE(old.open(), 0); // still the old layout, whole
    QCOMPARE(old.records(), 2);
    old.close();
}

// The rows stop the upgrade at three stages: before any conversion, with one of three records
// converted, and at the final swap of the files.
void TipFileTest::upgradeFailureKeepsTheOldFile_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("nth");
    QTest::newRow("backup copy fails") << "copy" << 1;
    QTest::newRow("second add fails") << "add" << 2;
    QTest::newRow("replacing fails") << "rename" << 1;
}

void TipFileTest::upgradeFailureKeepsTheOldFile() {
    QFETCH(QString, operation);
    QFETCH(int, nth);
    TestDriver d;
    writeOldFile(kFile, 3, QStringLiteral("old tip"), QString());
    // Armed after the old file is written, since writeOldFile adds records too and would run into
    // the second-add fault itself. No file name is given, because the upgrade works on more files
    // than the tip file.
    FaultInjection::arm(operation, nth, RecordError::FileSystemError);
    int got = -1;
    d.scriptButton(ButtonOk);
    d.start([&] { got = UpgradeTipFile(kFile); });
    d.runUntil([&] { return got != -1; });
    // Which code comes back is left open; the test asks for a failure, a message and an untouched
    // old file.
    QVERIFY(got != 0);
    QVERIFY(d.lastMessage().text.startsWith(QStringLiteral("Error Upgrading file : ")));
    RecordFile old(oldTipFileLayout(), kFile);
    QCOMPARE(old.open(), 0);
    QCOMPARE(old.records(), 3);
    old.setPhysical();
    QCOMPARE(old.next(), 0);
    QCOMPARE(old.record<OldTipRecord>().HELPTIP.str(), QStringLiteral("old tip"));
    old.close();
    // The half-built new file must not stay behind after a failure.
    QVERIFY(!QFile::exists(d.workFolder() + u'/' + kFile + QStringLiteral(".upg")));
}

// Makes a full application object, which the windows and messages need. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TipFileTest)
#include "tst_tipfile.moc"
