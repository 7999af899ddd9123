// The file handler: opening (create, write-access retry and read-only fallback, key repair,
// layout mismatch), per-thread lazy opens, and checked writes with their messages.
#include "platform/base/Fields.h"
#include "platform/base/LogicalThread.h"
#include "platform/base/Services.h"
#include "platform/classlib/data/FileHandler.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordFile.h"

#include <QtTest>

using namespace dlv;

namespace {

#pragma pack(push, 1)
// The packing leaves no gaps, so the members lie at offsets 0, 20 and 40 and the record is 44
// bytes long. These must agree with the offsets and lengths in personLayout(), since the same
// buffer is read through both.
struct PersonRecord {
    FixedText<20> NAME;
    FixedText<20> CITY;
    Long AGE;
};
#pragma pack(pop)

// With withAge false the age field is still there, at the same offset and length, but is declared
// as another type. The record size stays 44, so the type is the one thing that makes the two
// layouts differ.
LayoutDef personLayout(bool withAge = true) {
    LayoutDef l;
    l.table = "PEOPLE";
    l.prefix = "PER";
    l.recordSize = sizeof(PersonRecord);
    l.fields = {{"PER:NAME", FieldType::Text, 0, 20},
                {"PER:CITY", FieldType::Text, 20, 20},
                {"PER:AGE", withAge ? FieldType::Long : FieldType::ULong, 40, 4}};
    // Keys are known by their place in this list: the fixture registers them by index and find()
    // reads through index 1, the name. The first two are unique, and their order decides which one
    // a duplicate message names.
    KeyDef cityAge{"PER:KEYCITYAGE", "City and age", {{1}, {2}}, true, false};
    KeyDef name{"PER:KEYNAME", "Name", {{0}}, true, false};
    KeyDef city{"PER:KEYCITY", "City", {{1}}, false, true};
    l.keys = {cityAge, name, city};
    return l;
}

// A handler with its file and reporter, ready but not opened, so that each test chooses when and
// on which thread to open. The file is declared before the handler that points to it and therefore
// outlives it.
struct Fixture {
    RecordFile file{personLayout()};
    FileHandler fh;
    ErrorReporter errors;
    Fixture() {
        fh.init(&file, &errors);
        fh.setFileName("People");
        fh.setCreate(true);
        // The description is registered with the key because the duplicate message shows it in
        // place of the key's name.
        for (int k = 0; k < 3; ++k)
            fh.addKey(k, file.layout().keys[k].description);
    }
    ~Fixture() {
        // Opens are counted, so one close may not be enough. The loop gives back what the current
        // thread still holds, even when a failed check left the test early, and runs while the
        // file and the reporter still exist. Opens made on another thread must be closed there.
        while (fh.opened() > 0)
            fh.close();
    }
    // The buffer belongs to the current thread unless the file is program-wide, so the reference
    // is fetched again at each use and must not be kept across a change of thread.
    PersonRecord& rec() { return fh.record<PersonRecord>(); }
    void set(const char* name, const char* city, int age) {
        // Priming first keeps values of an earlier record from getting into the new one.
        fh.primeRecord();
        rec().NAME = name;
        rec().CITY = city;
        rec().AGE = age;
    }
    bool add(const char* name, const char* city, int age) {
        set(name, city, age);
        return fh.insert() == ErrorLevel::Benign;
    }
    // Looks the name up through key 1 and replaces whatever the current thread had in its buffer,
    // unsaved edits included. When it returns true the record found is the current one, ready for
    // update() or remove().
    bool find(const char* name) {
        fh.primeRecord();
        rec().NAME = name;
        return fh.tryFetch(1) == 0;
    }
};

} // namespace

class TestFileHandler : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedMessages> shown_;

    // The captions gather from the start of the test and are not cleared in between, so later
    // checks list the earlier messages again. An unchanged list proves that nothing more was
    // shown.
    QStringList captions() const {
        QStringList out;
        for (const auto& s : shown_->shown)
            out << s.request.caption;
        return out;
    }
    QString lastText() const {
        return shown_->shown.empty() ? QString() : shown_->shown.back().request.text;
    }

private slots:
    // The data file is removed here and not in cleanup(), so a test starts without one even if an
    // earlier run was broken off.
    void init() {
        shown_ = std::make_shared<ScriptedMessages>();
        setMessages(shown_);
        FaultInjection::disarmAll();
        RecordFile::removeFile("PEOPLE.TPS");
    }
    // Faults are armed for the whole program, and one that a test did not use up would otherwise
    // strike in the next.
    void cleanup() {
        FaultInjection::disarmAll();
        setMessages(nullptr);
    }

    void keysRegisterOnlyInLayoutOrder() {
        RecordFile file{personLayout()};
        FileHandler fh;
        fh.init(&file, nullptr);
        // Index 1 is refused as long as index 0 is not registered. A refusal takes up no place, so
        // the same key is accepted further down once its turn has come.
        QVERIFY(!fh.addKey(1, "Name"));
        QVERIFY(fh.addKey(0, "City and age"));
        QVERIFY(!fh.addKey(1, "Name", true)); // not auto-numbered in the layout
        QVERIFY(fh.addKey(1, "Name"));
        // The buffer must hold the whole record: 20 + 20 + 4 = 44 bytes fit, while 40 would cut
        // off the age.
        QVERIFY(fh.setBufferSize(44));
        QVERIFY(!fh.setBufferSize(40));
    }

    // The physical open waits for the first use; counts are per thread; the last close of a
    // thread closes the file for that thread.
    void lazyOpenCountedPerThread() {
        Fixture f;
        QCOMPARE(f.fh.open(), ErrorLevel::Benign);
        QCOMPARE(f.fh.open(), ErrorLevel::Benign);
        // Both opens are counted although the file is not physically open yet. What the open has
        // done so far is create the missing file.
        QCOMPARE(f.fh.opened(), 2);
        QVERIFY(QFileInfo::exists("PEOPLE.TPS")); // created empty by the open
        QVERIFY(!f.file.physicallyOpen());
        QVERIFY(!f.fh.inUse());
        QVERIFY(f.add("Ann", "Oslo", 30)); // first use: opened
        QVERIFY(f.fh.inUse());
        {
            // Thread 5 has its own count, starting from 0, so the two opens of the first thread
            // give it no right to use the file.
            ScopedThreadContext other(5);
            QCOMPARE(f.fh.opened(), 0);
            QVERIFY(!f.fh.inUse());
            QCOMPARE(f.fh.useFile(), ErrorLevel::Program); // not opened by this thread
            QCOMPARE(f.fh.open(), ErrorLevel::Benign);
            QVERIFY(f.find("Ann"));
            QCOMPARE(f.fh.close(), ErrorLevel::Benign);
            QVERIFY(!f.fh.inUse());
        }
        // This thread opened twice, so the first close just lowers the count and the second one
        // really closes the file.
        QCOMPARE(f.fh.close(), ErrorLevel::Benign);
        QVERIFY(f.file.physicallyOpen());
        QCOMPARE(f.fh.close(), ErrorLevel::Benign);
        QVERIFY(!f.file.physicallyOpen());
        // A close too many is answered with Notify and shows no message, as the last check
        // confirms.
        QCOMPARE(f.fh.close(), ErrorLevel::Notify); // not open
        QVERIFY(shown_->shown.empty());
    }

    void programWideFileIsCountedOnceForTheProgram() {
        Fixture f;
        f.file.setProgramWide(true);
        f.fh.open();
        QVERIFY(f.add("Ann", "Oslo", 30));
        {
            ScopedThreadContext other(5);
            // The open made by the first thread counts here as well. The open below raises the
            // shared count to 2, which is why the first thread then needs two closes to shut the
            // file.
            QCOMPARE(f.fh.opened(), 1);
            QVERIFY(f.fh.inUse());
            QCOMPARE(f.rec().NAME.str(), QString("Ann")); // the one buffer
            f.fh.open();
        }
        f.fh.close();
        QVERIFY(f.file.physicallyOpen());
        f.fh.close();
        QVERIFY(!f.file.physicallyOpen());
    }

    void eagerOpenWhenNotLazy() {
        Fixture f;
        f.fh.setLazyOpen(false);
        QCOMPARE(f.fh.open(), ErrorLevel::Benign);
        QVERIFY(f.file.physicallyOpen());
        QVERIFY(QFileInfo::exists("PEOPLE.TPS"));
    }

    void missingFileWithoutCreateIsAnOpenError() {
        Fixture f;
        f.fh.setCreate(false);
        // With lazy opening and no creation this call does not touch the missing file; the error
        // comes with the first use.
        f.fh.open();
        QCOMPARE(f.fh.useFile(), ErrorLevel::Fatal);
        QCOMPARE(captions(), QStringList{"File Access Error"});
        QCOMPARE(lastText(), QString("File People could not be opened.  Error: File Not Found."));
        // The failure is told once for each open: later uses within it fail without a word.
        f.set("Ann", "Oslo", 30);
        // The insert needs the file, meets the failure already known for this open and returns
        // Fatal without adding its own insert message.
        QCOMPARE(f.fh.insert(), ErrorLevel::Fatal);
        QCOMPARE(f.fh.useFile(), ErrorLevel::Fatal);
        QCOMPARE(captions(), QStringList{"File Access Error"});
        // Closed and opened again, the open is tried and told again.
        f.fh.close();
        f.fh.open();
        QCOMPARE(f.fh.insert(), ErrorLevel::Fatal);
        QCOMPARE(captions(), (QStringList{"File Access Error", "File Access Error"}));
    }

    void writeWithoutOpenIsReported() {
        Fixture f;
        // The buffer can be filled without an open. The insert is what fails, and it returns
        // Notify with an insert message, unlike the Fatal of a failed open.
        f.set("Ann", "Oslo", 30);
        QCOMPARE(f.fh.insert(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record Insert Error"});
        QCOMPARE(lastText(), QString("An error was experienced during the creation of a "
                                     "record.|File: People|Error: File Not Open."));
    }

    void createFailure() {
        Fixture f;
        // Creating the file belongs to open() even when opening is lazy, so the fault shows at
        // once. A failed open is not counted, and no close is owed for it.
        FaultInjection::arm("create", 1, RecordError::FileSystemError);
        QCOMPARE(f.fh.open(), ErrorLevel::Fatal);
        QCOMPARE(f.fh.opened(), 0);
        QCOMPARE(captions(), QStringList{"File Creation Error"});
        QCOMPARE(lastText(), QString("Error: (File System Error) creating People."));
        QVERIFY(!QFileInfo::exists("PEOPLE.TPS"));
        // Not lazy: the same message from the open.
        f.fh.setLazyOpen(false);
        // The first fault is used up, so it has to be armed again for the second attempt.
        FaultInjection::arm("create", 1, RecordError::FileSystemError);
        QCOMPARE(f.fh.open(), ErrorLevel::Fatal);
        QCOMPARE(captions(), (QStringList{"File Creation Error", "File Creation Error"}));
        QVERIFY(!f.fh.inUse());
    }

    // Refused once: the retry gets through silently. Refused twice: read-only, and writes fail.
    void writeAccessRetriedThenReadOnly_data() {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("once") << 1 << false;
        QTest::newRow("twice") << 2 << true;
    }
    void writeAccessRetriedThenReadOnly() {
        QFETCH(int, refusals);
        QFETCH(bool, readOnly);
        {
            // The inner block closes the seed's file before the second fixture opens it, so the
            // faults armed below meet a file that exists and has a record.
            Fixture seed;
            seed.fh.open();
            QVERIFY(seed.add("Ann", "Oslo", 30));
        }
        Fixture f;
        // Faults are armed by occurrence: number 1 hits the first attempt to open for writing and
        // number 2 the retry. With one refusal the retry succeeds; with two, the handler falls
        // back to reading.
        for (int i = 1; i <= refusals; ++i)
            FaultInjection::arm("openWrite", i, RecordError::AccessDenied, "people.tps");
        f.fh.open();
        QCOMPARE(f.fh.useFile(), ErrorLevel::Benign);
        QCOMPARE(f.fh.readOnly(), readOnly);
        QVERIFY(f.find("Ann"));
        if (!readOnly) {
            QVERIFY(shown_->shown.empty());
            return;
        }
        QCOMPARE(captions(), QStringList{"Access Denied"});
        QCOMPARE(lastText(), QString("Could not get write access to People so trying read-only."));
        // Reading works after the fallback, but an insert is refused with the same access error,
        // now told by the insert message.
        QVERIFY(!f.add("Bob", "Rome", 40));
        QCOMPARE(captions(), (QStringList{"Access Denied", "Record Insert Error"}));
        QCOMPARE(lastText(), QString("An error was experienced during the creation of a "
                                     "record.|File: People|Error: Access Denied."));
    }

    // A file whose keys are stale (appended without a key build) is repaired on open.
    void invalidKeyFileRebuiltOnOpen() {
        {
            // The record file is used directly here, without a handler. append() writes the record
            // without entering it in the keys, so the closed file is left with keys that do not
            // match its data.
            RecordFile raw{personLayout()};
            QCOMPARE(raw.create(), 0);
            QCOMPARE(raw.open(), 0);
            raw.clearBuffer();
            raw.record<PersonRecord>().NAME = "Ann";
            raw.record<PersonRecord>().CITY = "Oslo";
            QCOMPARE(raw.append(), 0);
            raw.close();
        }
        Fixture f;
        f.fh.open();
        QCOMPARE(f.fh.useFile(), ErrorLevel::Benign);
        QCOMPARE(captions(), QStringList{"Invalid Key"});
        QCOMPARE(lastText(), QString("People key file is invalid. Key must be rebuilt."));
        // The lookup goes through the name key, so finding Ann proves that the rebuild entered the
        // appended record and did not just clear the error.
        QVERIFY(f.find("Ann"));
    }

    // The repair is tried once: a second invalid-key answer is an open failure.
    void invalidKeyTwiceIsFileAccessError() {
        {
            Fixture seed;
            seed.fh.open();
            QVERIFY(seed.add("Ann", "Oslo", 30));
        }
        Fixture f;
        FaultInjection::arm("open", 1, RecordError::InvalidKeyFile, "PEOPLE.TPS");
        // The second fault meets the open that follows the repair. The handler must then give up,
        // as repairing again on each such answer could go on without end.
        FaultInjection::arm("open", 2, RecordError::InvalidKeyFile, "PEOPLE.TPS");
        f.fh.open();
        QCOMPARE(f.fh.useFile(), ErrorLevel::Fatal);
        QCOMPARE(captions(), (QStringList{"Invalid Key", "File Access Error"}));
        QCOMPARE(lastText(), QString("File People could not be opened.  Error: Invalid Key File."));
    }

    void failedRebuild() {
        {
            Fixture seed;
            seed.fh.open();
            QVERIFY(seed.add("Ann", "Oslo", 30));
        }
        Fixture f;
        FaultInjection::arm("open", 1, RecordError::InvalidKeyFile, "PEOPLE.TPS");
        // The open reports the bad key and the rebuild that follows fails. The second message
        // carries the error of the build, not the invalid key that led to it.
        FaultInjection::arm("build", 1, RecordError::FileSystemError, "PEOPLE.TPS");
        f.fh.open();
        QCOMPARE(f.fh.useFile(), ErrorLevel::Fatal);
        QCOMPARE(captions(), (QStringList{"Invalid Key", "Key was not built"}));
        QCOMPARE(lastText(), QString("Error: (File System Error) repairing key for People."));
    }

    void layoutMismatchIsReportedAsLayoutError() {
        {
            Fixture seed;
            seed.fh.open();
            QVERIFY(seed.add("Ann", "Oslo", 30));
        }
        // Both layouts name the table PEOPLE, so this opens the file the seed wrote, with a
        // declaration that does not match it.
        RecordFile other{personLayout(false)};
        FileHandler fh;
        ErrorReporter errors;
        fh.init(&other, &errors);
        fh.setFileName("People");
        // Creation is allowed, yet the existing file must not be replaced by a new one: the
        // mismatch is an error.
        fh.setCreate(true);
        fh.open();
        QCOMPARE(fh.useFile(), ErrorLevel::Fatal);
        QCOMPARE(fh.lastError(), RecordError::InvalidRecordDeclaration);
        QCOMPARE(captions(), QStringList{"File Access Error"});
        QCOMPARE(lastText(),
                 QString("File People could not be opened.  Error: Invalid Record Declaration."));
        // There is no fixture to do this. The failed use did not take back the counted open, so it
        // still has to be closed.
        fh.close();
    }

    // The first unique key in registration order is named, on insert and on change alike, and
    // nothing is written.
    void duplicateKeyOnInsertAndChange() {
        Fixture f;
        f.fh.open();
        QVERIFY(f.add("Ann", "Oslo", 30));
        QVERIFY(f.add("Bob", "Rome", 40));
        // Keys compare without regard to case, so this record clashes with Ann in both unique
        // keys. City and age was registered first and is the one named.
        QVERIFY(!f.add("ANN", "oslo", 30)); // both unique keys hold these values
        QCOMPARE(captions(), QStringList{"Duplicate Key Error"});
        QCOMPARE(lastText(),
                 QString("Adding this record creates a duplicate entry for the key: City and age"));
        // City and age are new here, so the name is the only clash and the second key is reported.
        QVERIFY(!f.add("ann", "Bergen", 1));
        QCOMPARE(lastText(),
                 QString("Adding this record creates a duplicate entry for the key: Name"));
        QCOMPARE(f.file.records(), 2);

        QVERIFY(f.find("Bob"));
        // The record stays in place and its name now clashes with that of another record. An
        // update must not take a record's own key entries for duplicates, but this one belongs to
        // Ann.
        f.rec().NAME = "aNN";
        QCOMPARE(f.fh.update(), ErrorLevel::Notify);
        QCOMPARE(shown_->shown.back().request.caption, QString("Duplicate Key Error"));
        QCOMPARE(lastText(),
                 QString("Adding this record creates a duplicate entry for the key: Name"));
        // Reading again replaces the edited buffer, so this checks what is stored and not what the
        // test typed.
        QVERIFY(f.find("Bob")); // unchanged
        QCOMPARE(f.rec().CITY.str(), QString("Rome"));
    }

    // Another thread's change since this thread read the record is not overwritten.
    void changeDetectedBetweenThreads() {
        Fixture f;
        f.fh.open();
        QVERIFY(f.add("Ann", "Oslo", 30));
        QVERIFY(f.find("Ann"));
        {
            // The second thread has its own open and its own buffer. Its change leaves the first
            // thread with the record as it was before, age 30.
            ScopedThreadContext other(2);
            f.fh.open();
            QVERIFY(f.find("Ann"));
            f.rec().AGE = 31;
            QCOMPARE(f.fh.update(), ErrorLevel::Benign);
            f.fh.close();
        }
        // The buffer still holds age 30. Writing it would save the new city but also put the age
        // back from 31, which is why the update is refused as a whole.
        f.rec().CITY = "Paris";
        QCOMPARE(f.fh.update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record Was Not Updated"});
        QVERIFY(f.find("Ann"));
        QCOMPARE(f.rec().CITY.str(), QString("Oslo"));
        QCOMPARE(int(f.rec().AGE), 31);
        // Read again, the change goes through.
        f.rec().CITY = "Paris";
        QCOMPARE(f.fh.update(), ErrorLevel::Benign);
    }

    void positionsAreNeverReused() {
        Fixture f;
        f.fh.open();
        QVERIFY(f.add("Ann", "Oslo", 30));
        // After an insert the new record is the current one, so its position can be asked for and
        // remove() can delete it without a fetch.
        const RecordPosition first = f.file.position();
        QVERIFY(first != 0);
        QCOMPARE(f.fh.remove(), ErrorLevel::Benign);
        QVERIFY(f.add("Bob", "Rome", 40));
        QVERIFY(f.file.position() != first);
        // A position kept from before the delete must lead to nothing. If it were given out again,
        // it would silently fetch Bob instead of Ann.
        QCOMPARE(f.fh.tryFetchPosition(first), RecordError::NoRecordAtPosition);
        f.fh.close();
        f.fh.open(); // and after the file was closed and opened again
        QVERIFY(f.add("Cid", "Nice", 50));
        QVERIFY(f.file.position() != first);
        QCOMPARE(f.fh.tryFetchPosition(first), RecordError::NoRecordAtPosition);
    }

    void deleteOfAChangedRecordIsRefused() {
        Fixture f;
        f.fh.open();
        QVERIFY(f.add("Ann", "Oslo", 30));
        QVERIFY(f.find("Ann"));
        {
            ScopedThreadContext other(2);
            f.fh.open();
            QVERIFY(f.find("Ann"));
            f.rec().AGE = 99;
            QCOMPARE(f.fh.update(), ErrorLevel::Benign);
            f.fh.close();
        }
        // The delete is checked against the record as this thread read it, age 30, while the file
        // now holds 99. The refusal leaves the record in the file.
        QCOMPARE(f.fh.remove(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record was not deleted"});
        QCOMPARE(lastText(), QString("An error (Record Changed By Another Station) was "
                                     "experienced when deleting a record from the People file."));
        QCOMPARE(f.file.records(), 1);
    }

    void primeClearsThenAppliesDefaults() {
        Fixture f;
        // The hook runs after the buffer is cleared. In the other order the default city would be
        // wiped out again.
        f.fh.primeFields = [](FileHandler& h) { h.record<PersonRecord>().CITY = "Oslo"; };
        f.fh.open();
        f.rec().NAME = "leftover";
        f.rec().AGE = 7;
        f.fh.primeRecord();
        QCOMPARE(f.rec().NAME.str(), QString());
        QCOMPARE(int(f.rec().AGE), 0);
        QCOMPARE(f.rec().CITY.str(), QString("Oslo"));
    }

    // A refusing check stops the insert and the change whatever its result value is, and the
    // checks run in field order with the report flag.
    void refusedCheckStaysRefused_data() {
        QTest::addColumn<int>("result");
        // A check returns 0 to accept, and anything else refuses. Button values are among the
        // results because a check may hand back the answer to its own message, and even an OK
        // there must not let the record through.
        QTest::newRow("ok") << int(ButtonOk);
        QTest::newRow("cancel") << int(ButtonCancel);
        QTest::newRow("ignore") << int(ButtonIgnore);
        QTest::newRow("notify") << int(ErrorLevel::Notify);
    }
    void refusedCheckStaysRefused() {
        QFETCH(int, result);
        Fixture f;
        QList<int> seen;
        bool refuse = false, unreported = false;
        // The callback notes each field it is asked about and refuses just a negative age, field
        // 2, once refuse is set. It can therefore stay installed while the first insert passes.
        f.fh.validateField = [&](FileHandler& h, int field, bool report) -> int {
            seen << field;
            unreported = unreported || !report;
            return refuse && field == 2 && h.record<PersonRecord>().AGE.get() < 0 ? result : 0;
        };
        f.fh.open();
        QVERIFY(f.add("Ann", "Oslo", 30));
        QCOMPARE(seen, (QList<int>{0, 1, 2}));
        QVERIFY(!unreported);
        refuse = true;
        QVERIFY(!f.add("Bob", "Rome", -1));
        QCOMPARE(f.file.records(), 1);
        QVERIFY(f.find("Ann"));
        f.rec().AGE = -5;
        // The result of the check does not reach the caller: the update returns Notify for each
        // data row.
        QCOMPARE(f.fh.update(), ErrorLevel::Notify);
        QVERIFY(f.find("Ann"));
        QCOMPARE(int(f.rec().AGE), 30);
        // No field has the index -1, so the 2 found below must have been written by
        // validateRecord(). The false asks for a check without messages.
        int failed = -1;
        f.rec().AGE = -5;
        QVERIFY(f.fh.validateRecord(false, &failed) != 0);
        QCOMPARE(failed, 2);
    }
};

QTEST_GUILESS_MAIN(TestFileHandler)
#include "tst_file_handler.moc"
