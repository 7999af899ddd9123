// The error reporter: numbered messages, placeholders, and the per-thread procedure name.
#include "platform/base/LogicalThread.h"
#include "platform/base/Services.h"
#include "platform/classlib/data/ErrorReporter.h"

#include <QtTest>

using namespace dlv;

class TestErrorReporter : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedMessages> shown_;

private slots:
    // QtTest runs this before each test and each data row, so the list of shown messages starts
    // empty and a test can expect exactly one message or use index 0.
    void init() {
        shown_ = std::make_shared<ScriptedMessages>();
        setMessages(shown_);
    }
    void cleanup() { setMessages(nullptr); }

    // Each row gives a message number with the exact caption, the text after substitution and the
    // button mask. The same four values are set for each row, so a message simply ignores those it
    // has no placeholder for.
    void messagesAsShown_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        // %File = "ToDo", %ErrorText = "Access Denied", %Message = "0 .. 100",
        // %Field = "Percent of task currently complete"
        QTest::newRow("create") << int(Msg::CreateFailed) << "File Creation Error"
                                << "Error: (Access Denied) creating ToDo." << int(ButtonOk);
        QTest::newRow("read-only")
            << int(Msg::AccessDenied) << "Access Denied"
            << "Could not get write access to ToDo so trying read-only." << int(ButtonOk);
        QTest::newRow("invalid key")
            << int(Msg::RebuildKey) << "Invalid Key"
            << "ToDo key file is invalid. Key must be rebuilt." << int(ButtonOk);
        QTest::newRow("rebuild failed")
            << int(Msg::RebuildFailed) << "Key was not built"
            << "Error: (Access Denied) repairing key for ToDo." << int(ButtonOk);
        QTest::newRow("open failed")
            << int(Msg::OpenFailed) << "File Access Error"
            << "File ToDo could not be opened.  Error: Access Denied." << int(ButtonOk);
        // The text that fills %Message depends on the message: here it stands where the key's
        // description goes, while in the range message the same "0 .. 100" is the allowed range.
        QTest::newRow("duplicate")
            << int(Msg::DuplicateKey) << "Duplicate Key Error"
            << "Adding this record creates a duplicate entry for the key: 0 .. 100"
            << int(ButtonOk);
        // The bars are expected unchanged in the request, so the reporter passes them on and does
        // not turn them into line breaks itself.
        QTest::newRow("insert") << int(Msg::AddFailed) << "Record Insert Error"
                                << "An error was experienced during the creation of a "
                                   "record.|File: ToDo|Error: Access Denied."
                                << int(ButtonOk);
        QTest::newRow("range") << int(Msg::FieldOutOfRange) << "Range Error"
                               << "The value of Percent of task currently complete must be in "
                                  "range 0 .. 100."
                               << int(ButtonOk);
        QTest::newRow("put failed")
            << int(Msg::PutFailed) << "Record was not updated"
            << "An error (Access Denied) was experienced when making changes to the ToDo file."
            << int(ButtonOk);
        QTest::newRow("delete failed")
            << int(Msg::DeleteFailed) << "Record was not deleted"
            << "An error (Access Denied) was experienced when deleting a record from the ToDo "
               "file."
            << int(ButtonOk);
        QTest::newRow("transaction")
            << int(Msg::TransactionCancelled) << "Transaction cancelled"
            << "Error: (Access Denied) attempting to frame the transaction on ToDo."
            << int(ButtonOk);
        QTest::newRow("retry") << int(Msg::RetryUpdate) << "Record Update Error"
                               << "An error was experienced changing this record. Do you want "
                                  "to try to save again?"
                               << int(ButtonYes | ButtonNo);
        // The button mask is a sum of bits and the comparison is exact, so a missing or an extra
        // button fails the row.
        QTest::newRow("save") << int(Msg::SaveChanges) << "Save Record"
                              << "Do you want to save the changes to this record?"
                              << int(ButtonYes | ButtonNo | ButtonCancel);
        QTest::newRow("confirm delete") << int(Msg::ConfirmDelete) << "Confirm Delete"
                                        << "Are you sure you want to delete the highlighted record?"
                                        << int(ButtonYes | ButtonNo);
        QTest::newRow("no records")
            << int(Msg::NoRecords) << "No Records"
            << "There are no records available to process." << int(ButtonOk);
    }
    void messagesAsShown() {
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        ErrorReporter errors;
        errors.setFile("ToDo");
        errors.setError(5, "Access Denied");
        errors.setField("Percent of task currently complete");
        // The second argument of show() supplies %Message for this message; file, error and field
        // come from the setters called before it.
        errors.show(id, "0 .. 100");
        QCOMPARE(shown_->shown.size(), std::size_t(1));
        QCOMPARE(shown_->shown[0].request.caption, caption);
        QCOMPARE(shown_->shown[0].request.text, text);
        QCOMPARE(shown_->shown[0].request.buttons, buttons);
    }

    // The change-detection message and the failed-change message are two messages.
    void twoNotUpdatedMessages() {
        ErrorReporter errors;
        QVERIFY(Msg::RecordChangedByOther != Msg::PutFailed);
        // The two captions differ in letter case alone, so they must be compared with case, and
        // code that needs to tell the messages apart should go by the number.
        QCOMPARE(errors.captionOf(Msg::RecordChangedByOther), QString("Record Was Not Updated"));
        QCOMPARE(errors.captionOf(Msg::PutFailed), QString("Record was not updated"));
        QVERIFY(errors.textOf(Msg::RecordChangedByOther) != errors.textOf(Msg::PutFailed));
    }

    void substitutedValuesAreNotRescanned() {
        ErrorReporter errors;
        errors.setFile("%Message");
        errors.setMessage("%File|x");
        // Values are put in during a single pass. A second pass would turn the file value
        // "%Message" into "%File|x". The field was never set, so "%Fieldx" leaves just the "x",
        // and the lone percent sign at the end stays as it is.
        QCOMPARE(errors.substitute("%File / %Message / %Fieldx / 100%"),
                 QString("%Message / %File|x / x / 100%"));
    }

    void answerIsReturnedAndMessagesCanBeAdded() {
        ErrorReporter errors;
        // A program can register its own number. The last value is the default button, which is
        // what show() returns below when no answer is scripted.
        errors.addMessage({1000, ErrorLevel::User, "Q %File", "Sure about %File?",
                           MessageIcon::Question, ButtonYes | ButtonNo, ButtonNo});
        errors.setFile("Staff");
        // One scripted answer serves one call: the first show() takes Yes, the second finds
        // nothing left.
        shown_->answerNext(ButtonYes);
        QCOMPARE(errors.show(1000), int(ButtonYes));
        QCOMPARE(errors.show(1000), int(ButtonNo)); // the default once the script is used up
        QCOMPARE(shown_->shown[0].request.caption, QString("Q Staff"));
        QCOMPARE(errors.levelOf(1000), ErrorLevel::User);
        QCOMPARE(errors.levelOf(Msg::OpenFailed), ErrorLevel::Fatal);
    }

    void procedureNamePerThreadAndRestored() {
        ErrorReporter errors;
        // The setter returns the name it replaces, which is empty on a thread that has not set
        // one.
        QCOMPARE(errors.setProcedureName("Main"), QString());
        {
            ProcedureNameScope browse(errors, "KVViewToo");
            QCOMPARE(errors.procedureName(), QString("KVViewToo"));
            {
                // Thread 7 starts without a name although the first thread has one. The alarm
                // scope is declared after the thread context and so is destroyed before it, which
                // means its name is put back while thread 7 is still the current one.
                ScopedThreadContext other(7);
                QCOMPARE(errors.procedureName(), QString());
                ProcedureNameScope alarm(errors, "AlarmStatus");
                QCOMPARE(errors.procedureName(), QString("AlarmStatus"));
            }
            {
                // Scopes nest: leaving this one brings back the name of the enclosing scope,
                // "KVViewToo", and not the "Main" set at the start.
                ProcedureNameScope form(errors, "Updatetodo");
                QCOMPARE(errors.substitute("%Procedure"), QString("Updatetodo"));
            }
            QCOMPARE(errors.procedureName(), QString("KVViewToo"));
        }
        QCOMPARE(errors.procedureName(), QString("Main"));
    }
};

// No GUI application is needed, because the messages go to the scripted service and not to a
// window.
QTEST_GUILESS_MAIN(TestErrorReporter)
#include "tst_error_reporter.moc"
