// What the task form takes from the keyboard: a description or notes typed or pasted past what
// is stored keeps its first characters, never cut inside a grapheme cluster, through OK and a
// redisplay; a date its picture cannot read is refused with a message on every save path and
// nothing is stored with another value than the one shown.
#include "tests/taskmgr/form/FormRun.h"

#include "taskmgr/Updatetodo.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace dlv;

namespace {

// Pasted as a user does: the text on the clipboard, then Ctrl+V in the entry.
void paste(TaskFixture& f, Window& w, const QString& use, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    f.d.key(w, KeyCtrl | 'V', use);
}

const QString kFamily = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 18 bytes
const QString kAccented = QStringLiteral("e\u0301");                                 // 3 bytes

} // namespace

class TestTaskFormEntries : public QObject {
    Q_OBJECT
private slots:
    void descriptionKeepsWhatFits_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("typed past the width") << QString(80, u'a') << false << QString(75, u'a');
        QTest::newRow("pasted past the width") << QString(100, u'x') << true << QString(75, u'x');
        // The field stores 75 bytes of UTF-8: "é" takes two of them.
        QTest::newRow("letters of two bytes")
            << QString(40, QChar(0xE9)) << true << QString(37, QChar(0xE9));
        QTest::newRow("letters with a combining accent")
            << kAccented.repeated(30) << true << kAccented.repeated(25);
        QTest::newRow("emoji sequences") << kFamily.repeated(5) << true << kFamily.repeated(4);
    }
    void descriptionKeepsWhatFits() {
        QFETCH(QString, input);
        QFETCH(bool, pasted);
        QFETCH(QString, kept);
        TaskFixture f;
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        if (pasted)
            paste(f, w, "?TOD:TASK", input);
        else
            f.d.typeKeys(w, "?TOD:TASK", input);
        QCOMPARE(f.d.text(w, "?TOD:TASK"), kept);
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch(kept, t));
        QCOMPARE(t.Task.str(), kept);
        // Shown again as stored.
        FormRun again;
        startForm(f, again, ChangeRecord, kept);
        Window& w2 = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(w2, "?TOD:TASK"), kept);
        f.d.press(w2, "?CANCEL");
        QVERIFY(again.ended);
    }

    // The notes entry takes what the notes field stores (7000 characters), and the last
    // character that would not fit whole is left out whole.
    void notesKeepWhatIsStored() {
        TaskFixture f;
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        f.d.type(w, "?TOD:TASK", "Long notes");
        f.d.chooseTab(w, "?TAB2");
        paste(f, w, "?TOD:MEMO", QString(6999, u'n') + kAccented + QString(10, u'z'));
        QCOMPARE(f.d.text(w, "?TOD:MEMO"), QString(6999, u'n'));
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QString memo;
        QVERIFY(f.fetch("Long notes", t, &memo));
        QCOMPARE(memo, QString(6999, u'n'));
    }

    void impossibleDatesStopEverySavePath_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        for (const char* path : {"OK", "Save Record Yes", "toolbar"}) {
            QTest::addRow("31 February, %s", path)
                << "?TOD:DUEDATE" << "02/31/2026" << path << "Due Date";
            QTest::addRow("letters, %s", path) << "?TOD:DUEDATE" << "abc" << path << "Due Date";
            QTest::addRow("month 13, %s", path)
                << "?TOD:DATEENTERED" << "13/45/2026" << path << "Start Date";
        }
    }
    void impossibleDatesStopEverySavePath() {
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(QString, field);
        TaskFixture f;
        f.add({{"Keep", "Pending", 5, "Low"}});
        TodoRecord before;
        QVERIFY(f.fetch("Keep", before));
        Window& b = f.openBrowse();
        f.d.selectRow(b, "?Browse:1", 1);
        f.d.key(b, KeyEnter, "?Browse:1");
        Window& w = f.d.window("Updatetodo");
        const QString told = field + " cannot be read as typed.  Enter a date such as 12/31/2026.";
        // Leaving the entry: told at once, the text stays and the cursor goes back.
        f.d.type(w, entry, typed);
        QCOMPARE(f.d.lastMessage().caption, QString("Invalid Entry"));
        QCOMPARE(f.d.lastMessage().text, told);
        const std::size_t shownBefore = f.d.shownMessages().size();
        f.d.answer(1);
        QCOMPARE(w.focused(), w.number(entry));
        QCOMPARE(f.d.text(w, entry), typed);
        // Every save path is refused the same way, once.
        if (path == "OK") {
            f.d.press(w, "?OK");
        } else if (path == "Save Record Yes") {
            f.d.scriptButton(ButtonYes);
            f.d.closeBox(w);
        } else {
            f.d.post(w.thread(), EventAccepted, 3009); // the frame's Next Record
        }
        const auto shown = f.d.shownMessages();
        QCOMPARE(shown.back().caption, QString("Invalid Entry"));
        QCOMPARE(shown.back().text, told);
        QCOMPARE(shown.size(), shownBefore + (path == "Save Record Yes" ? 2 : 1));
        f.d.answer(1);
        QVERIFY(f.d.findWindow("Updatetodo"));
        QCOMPARE(w.focused(), w.number(entry));
        QCOMPARE(f.d.text(w, entry), typed);
        TodoRecord after;
        QVERIFY(f.fetch("Keep", after));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&after), sizeof after),
                 QByteArray(reinterpret_cast<const char*>(&before), sizeof before));
        // Put right, it saves.
        f.d.type(w, entry, "12/24/2026");
        f.d.press(w, "?OK");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        QVERIFY(f.fetch("Keep", after));
        const DayNumber christmasEve = dayNumberOf(2026, 12, 24);
        QCOMPARE(entry == "?TOD:DUEDATE" ? after.DueDate.get() : after.DateEntered.get(),
                 christmasEve);
    }
};

QTEST_MAIN(TestTaskFormEntries)
#include "tst_task_form_entries.moc"
