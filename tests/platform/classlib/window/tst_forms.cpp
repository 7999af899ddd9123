// Window procedures on the fiber runtime: a form and its events, calls on one thread, forms on
// two threads, the pending entry read back before a button's event.
#include "platform/classlib/WindowProcedure.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>

using namespace dlv;

namespace {

// A small form: a name entry, a count, OK and Cancel.
struct FormData {
    // The name starts out blank, which the tests rely on when they compare it with an empty
    // string.
    FormData() { name.clear(); }
    FixedText<20> name;
    long count = 0;
    QStringList events;
    // The name as it was when OK was handled. Looking at name after the form has closed would not
    // show whether the text was read back before the button's event or after it.
    QString nameWhenOk;
};

// The entries are bound straight to the fields of d, so d must live as long as the window. The
// prompt stands just before ?Name on purpose: selecting a prompt moves to the control that follows
// it.
WindowDesc formDesc(FormData& d, const QString& caption) {
    WindowDesc w;
    w.caption = caption;
    w.at = {0, 0, 200, 80};
    w.kind = WindowKind::MdiChild;
    w.add({.use = "?NamePrompt",
           .kind = ControlKind::Prompt,
           .text = "&Name:",
           .at = {4, 4, 30, 10}});
    w.add({.use = "?Name",
           .kind = ControlKind::Entry,
           .at = {40, 4, 100, 10},
           .picture = "@s20",
           .bind = bind(d.name)});
    w.add({.use = "?Count",
           .kind = ControlKind::Entry,
           .at = {40, 20, 40, 10},
           .picture = "@n-9",
           .bind = bind(d.count)});
    w.add({.use = "?OK",
           .kind = ControlKind::Button,
           .text = "OK",
           .at = {100, 60, 40, 14},
           .attrs = AttrDefault});
    w.add(
        {.use = "?Cancel", .kind = ControlKind::Button, .text = "Cancel", .at = {150, 60, 40, 14}});
    return w;
}

// Runs formDesc's window and writes what happens into the FormData, which outlives the form and
// can be checked after run() has returned.
class SmallForm : public WindowProcedure {
public:
    SmallForm(FormData& d, QString name, QString caption = "Small Form")
        : WindowProcedure(std::move(name)), d_(d), caption_(std::move(caption)) {}
    Reply init() override {
        WindowProcedure::init();
        open(formDesc(d_, caption_));
        // Cancel needs no code in takeAccepted: naming it as the close control makes it close the
        // form, and run() then answers cancelled.
        setCloseControl("?Cancel");
        return Reply::GoOn;
    }
    // The event is logged first, so OK shows up as well. OK copies the name and posts
    // EventCompleted instead of closing on the spot, and the base class still gets its turn.
    Reply takeAccepted() override {
        d_.events << "accepted " + window().control(field()).use();
        if (field() == window().number("?OK")) {
            d_.nameWhenOk = d_.name.str();
            post(EventCompleted);
        }
        return WindowProcedure::takeAccepted();
    }
    Reply takeWindowEvent() override {
        if (event().code == EventOpenWindow)
            d_.events << "open";
        return WindowProcedure::takeWindowEvent();
    }

private:
    FormData& d_;
    QString caption_;
};

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void formRunsOnItsThreadAndAnswersCompleted() {
        TestDriver d;
        FormData data;
        int response = 0;
        d.start([&] {
            SmallForm f(data, "Small");
            response = f.run();
        });
        Window& w = d.window("Small");
        QCOMPARE(data.events, QStringList{"open"});
        // type() also leaves the entry, so the value reaches the variable and ?Name is accepted.
        // typeKeys(), used in the next test, leaves the text in the field.
        d.type(w, "?Name", "Alice");
        QCOMPARE(data.name.str(), QString("Alice"));
        d.press(w, "?OK");
        // run() has returned by the time press() does, so the response can be read straight away.
        QCOMPARE(response, int(RequestCompleted));
        QVERIFY(d.findWindow("Small") == nullptr);
        QVERIFY(d.allEnded());
        QCOMPARE(data.events, (QStringList{"open", "accepted ?Name", "accepted ?OK"}));
    }

    void pendingEntryIsReadBackBeforeTheButton() {
        TestDriver d;
        FormData data;
        d.start([&] {
            SmallForm f(data, "Small");
            f.run();
        });
        Window& w = d.window("Small");
        d.focus(w, "?Name");
        d.typeKeys(w, "?Name", "Bob"); // still in the field
        // Nothing has left the field yet, so the variable is still blank; the press of OK has to
        // bring the text over.
        QCOMPARE(data.name.str(), QString());
        d.press(w, "?OK");
        QCOMPARE(data.nameWhenOk, QString("Bob"));
    }

    void badNumberIsRejectedAndLeavesTheVariable() {
        TestDriver d;
        FormData data;
        data.count = 5;
        d.start([&] {
            SmallForm f(data, "Small");
            f.run();
        });
        Window& w = d.window("Small");
        d.type(w, "?Count", "12");
        QCOMPARE(data.count, 12L);
        // "x1" is no number, so the 12 from the step before stays in the variable while the entry
        // keeps the text as typed.
        d.type(w, "?Count", "x1");
        QCOMPARE(data.count, 12L);
        // Told which entry and what it takes; the text stays and the cursor goes back to it.
        QCOMPARE(d.lastMessage().caption, QString("Invalid Entry"));
        QVERIFY2(d.lastMessage().text.endsWith("Enter a whole number."),
                 qPrintable(d.lastMessage().text));
        d.answer(1);
        QCOMPARE(d.text(w, "?Count"), QString("x1"));
        QCOMPARE(w.focused(), w.number("?Count"));
        // Cancel closes the form although the refused text is still in the entry.
        d.press(w, "?Cancel");
        QVERIFY(d.allEnded());
    }

    void formCalledOnTheSameThreadMakesTheCallerWait() {
        TestDriver d;
        FormData outer, inner;
        QStringList order;
        d.start([&] {
            SmallForm f(outer, "Outer");
            f.setUpdateProcedure(1, [&] {
                SmallForm g(inner, "Inner");
                order << "inner request " + QString::number(globalRequest());
                g.run();
                order << "inner done";
            });
            // OK calls the update procedure instead of completing the form. run(1, ChangeRecord)
            // does not return until the inner form has closed, and Cycle then keeps the outer form
            // open and skips SmallForm's own handling of OK.
            struct Caller : SmallForm {
                using SmallForm::SmallForm;
                QStringList* order = nullptr;
                Reply takeAccepted() override {
                    if (field() == window().number("?OK")) {
                        const int r = run(1, ChangeRecord);
                        *order << "response " + QString::number(r);
                        return Reply::Cycle;
                    }
                    return SmallForm::takeAccepted();
                }
            };
            Caller c(outer, "Outer");
            c.order = &order;
            c.setUpdateProcedure(1, [&] {
                SmallForm g(inner, "Inner");
                order << "inner request " + QString::number(globalRequest());
                g.run();
            });
            c.run();
        });
        Window& o = d.window("Outer");
        d.press(o, "?OK");
        Window& i = d.window("Inner");
        QVERIFY(!o.client()->isEnabled()); // the caller waits
        d.type(i, "?Name", "X");
        d.press(i, "?OK");
        // The 2 is ChangeRecord, passed to the called procedure as the global request, and the 1
        // is the inner form's completed answer handed back by run().
        QCOMPARE(order, (QStringList{"inner request 2", "response 1"}));
        QVERIFY(o.client()->isEnabled());
        d.press(o, "?Cancel");
        QVERIFY(d.allEnded());
    }

    void formsOnTwoThreadsCloseInEitherOrder_data() {
        // Qt Test runs the test below once for each row, with this column as its choice of order.
        QTest::addColumn<bool>("firstClosesFirst");
        QTest::newRow("first then second") << true;
        QTest::newRow("second then first") << false;
    }

    void formsOnTwoThreadsCloseInEitherOrder() {
        QFETCH(bool, firstClosesFirst);
        TestDriver d;
        FormData a, b;
        int ra = 0, rb = 0;
        d.start([&] {
            SmallForm f(a, "A");
            ra = f.run();
        });
        d.start([&] {
            SmallForm f(b, "B");
            rb = f.run();
        });
        Window& wa = d.window("A");
        Window& wb = d.window("B");
        // Two start() calls give two threads, so neither form waits for the other and both take
        // typing while open.
        QVERIFY(wa.thread() != wb.thread());
        d.type(wa, "?Name", "in A");
        d.type(wb, "?Name", "in B");
        if (firstClosesFirst) {
            d.press(wa, "?OK");
            QVERIFY(d.findWindow("B"));
            d.press(wb, "?Cancel");
        } else {
            d.press(wb, "?Cancel");
            QVERIFY(d.findWindow("A"));
            d.press(wa, "?OK");
        }
        // The answers depend on the button pressed in each form, not on which form closed first,
        // so these checks serve both rows.
        QCOMPARE(ra, int(RequestCompleted));
        QCOMPARE(rb, int(RequestCancelled));
        QCOMPARE(a.name.str(), QString("in A"));
        QCOMPARE(b.name.str(), QString("in B"));
        QVERIFY(d.allEnded());
    }

    void calledFormOnOneThreadWhileAnotherThreadsFormIsOpen_data() {
        QTest::addColumn<bool>("calledClosesFirst");
        QTest::newRow("called form first") << true;
        QTest::newRow("other thread's form first") << false;
    }
    void calledFormOnOneThreadWhileAnotherThreadsFormIsOpen() {
        QFETCH(bool, calledClosesFirst);
        TestDriver d;
        FormData a, list, called;
        int callResponse = 0, aResponse = 0;
        d.start([&] { aResponse = SmallForm(a, "A").run(); });
        d.start([&] {
            // A list whose OK calls update procedure 3 and stores the answer. Cycle keeps the list
            // open afterwards, so the end of the test can check that it takes input again.
            struct List : SmallForm {
                using SmallForm::SmallForm;
                int* response = nullptr;
                Reply takeAccepted() override {
                    if (field() == window().number("?OK")) {
                        *response = run(3, InsertRecord);
                        return Reply::Cycle;
                    }
                    return SmallForm::takeAccepted();
                }
            } l(list, "List");
            l.response = &callResponse;
            l.setUpdateProcedure(3, [&] { SmallForm(called, "Called").run(); });
            l.run();
        });
        d.press(d.window("List"), "?OK");
        Window& form = d.window("Called");
        Window& other = d.window("A");
        QVERIFY(form.thread() != other.thread());
        if (calledClosesFirst) {
            d.press(form, "?OK");
            QCOMPARE(callResponse, int(RequestCompleted));
            d.press(other, "?Cancel");
        } else {
            d.press(other, "?OK");
            QCOMPARE(aResponse, int(RequestCompleted));
            // run() inside the list has not returned, so the variable keeps its starting value
            // although the other thread's form has completed.
            QCOMPARE(callResponse, 0); // still waiting
            d.press(form, "?Cancel");
            QCOMPARE(callResponse, int(RequestCancelled));
        }
        // In both orders the list outlives the form it called and is enabled again.
        QVERIFY(d.findWindow("List"));
        QVERIFY(d.window("List").client()->isEnabled());
        d.press(d.window("List"), "?Cancel");
        QVERIFY(d.allEnded());
    }

    void selectingAPromptMovesToTheControlAfterIt() {
        TestDriver d;
        FormData data;
        d.start([&] {
            SmallForm f(data, "Small");
            f.run();
        });
        Window& w = d.window("Small");
        w.select(w.number("?NamePrompt"));
        d.runUntilIdle();
        // In formDesc ?Name is the control added right after the prompt.
        QCOMPARE(w.focused(), w.number("?Name"));
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
