// The list format notation: the designs of the system's lists read and written unchanged, and
// stored layouts taken only when they describe the design's own columns.
#include "platform/classlib/ListFormat.h"

#include <QtTest>

using namespace dlv;

namespace {
// Nine columns, each beginning with its width and alignment. The literal is split for line length
// only, and the pieces join without a gap, even in the middle of a header.
const QString kTaskBrowse = QStringLiteral(
    "100L(2)FM*~Description~@s75@?11L(2)|*I@s5@11L(2)|*I@s5@50L(2)|M*~Assigned~@s35@60L(2)|M*~"
    "Dept/Category~@s35@49R(2)|M*~Start Date~C(0)@D17B@49R(2)|M*~Due Date~C(0)@D17B@40L(2)|M*~"
    "Status~@s12@11L(2)|M*~Priority~@s12@/");
// Here each column ends with an E argument after its picture, which has to survive reading and
// writing as well.
const QString kOverdue = QStringLiteral(
    "101L(2)|M~Description~@s75@E(,,080FFFFH,0FF0000H)44L(2)|M~Assigned~@s35@E(,,080FFFFH,"
    "0FF0000H)55L(2)|M~Dept/Category~@s35@E(,,080FFFFH,0FF0000H)49R(2)|M~Due Date~C(0)@D17B@E(,,"
    "080FFFFH,0FF0000H)48R(2)|M~Priority~C(0)@s12@E(,,080FFFFH,0FF0000H)");
const QString kLastUpdate = QStringLiteral(
    "50R(2)*~Update:~R(0)@D17B@43C(2)|*~Date & Time~C(0)@T3-B@135L(2)|M~Task Description~@s75@"
    "54L(2)|M~Staff Assigned~@s35@57L(2)|M~Dept/Category~@s35@52L(2)|M~Priority~@s12@50R(2)|M~"
    "Due Date~C(0)@D17B@");

// The widths in the order the columns are shown, which after a user's change is not the design's
// order.
std::vector<int> widthsOf(const ListFormat& f) {
    std::vector<int> w;
    for (const auto& c : f.columns())
        w.push_back(c.width);
    return w;
}
} // namespace

class TestListFormat : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs designsRoundTrip once for each row added here. The column count is checked
    // apart from the text, so a reader that merged two columns but wrote them back alike would
    // still fail.
    void designsRoundTrip_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("columns");
        QTest::newRow("task browse") << kTaskBrowse << 9;
        QTest::newRow("overdue browse") << kOverdue << 5;
        QTest::newRow("last-change browse") << kLastUpdate << 7;
        QTest::newRow("staff list") << QStringLiteral("91L(2)|M~Staff Name~@s35@") << 1;
        // The first header has C alone and the second C(0). Both must come back as written, so the
        // format has to remember whether an indent was given.
        QTest::newRow("header alignment without its indent")
            << QStringLiteral("55L(2)|M~Date Complete~C@D17B@52L(2)|M~Start Date~C(0)@D17B@") << 2;
    }
    void designsRoundTrip() {
        QFETCH(QString, format);
        QFETCH(int, columns);
        const auto f = ListFormat::parse(format);
        QVERIFY(f);
        QCOMPARE(int(f->columns().size()), columns);
        QCOMPARE(f->text(), format);
    }

    void taskBrowseColumns() {
        const auto f = ListFormat::parse(kTaskBrowse);
        QVERIFY(f);
        const auto& c = f->columns();
        QCOMPARE(c[0].width, 100);
        QCOMPARE(c[0].flags, QString("FM*"));
        QCOMPARE(c[0].header, QString("Description"));
        // What follows the closing @ of the picture belongs to the column before it, not to the
        // next one.
        QCOMPARE(c[0].trailer, QString("?"));
        // The two narrow columns have no header part at all, which is kept apart from an empty
        // header.
        QVERIFY(!c[1].hasHeader);
        QCOMPARE(c[1].flags, QString("|*I"));
        // A column and its header are aligned separately: the dates stand right, their header is
        // centred.
        QCOMPARE(c[5].align, QChar('R'));
        QCOMPARE(c[5].headerAlign, QChar('C'));
        QCOMPARE(c[5].picture, QString("D17B"));
        QCOMPARE(c[8].trailer, QString("/"));
    }

    void damagedIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // The first 30 characters hold the first column whole, trailer included, and a single
        // digit of the second column's width.
        QTest::newRow("cut in the picture") << kTaskBrowse.left(30);
        QTest::newRow("cut in a header") << QStringLiteral("100L(2)FM*~Descri");
        QTest::newRow("no alignment") << QStringLiteral("100~Description~@s75@");
        QTest::newRow("no picture") << QStringLiteral("100L(2)~Description~");
        QTest::newRow("empty picture") << QStringLiteral("100L(2)~Description~@@");
        QTest::newRow("text") << QStringLiteral("hello world");
        QTest::newRow("huge width") << QStringLiteral("1234567L(2)~D~@s75@");
        QTest::newRow("unclosed argument") << QStringLiteral("44L(2)|M~A~@s35@E(,,080FFFFH");
        QTest::newRow("bad column number") << QStringLiteral("44L(2)~A~@s35@#x#");
    }
    // The text is refused as a whole: parse gives no result, even where the first columns could be
    // read.
    void damagedIsRefused() {
        QFETCH(QString, text);
        QVERIFY(!ListFormat::parse(text));
    }

    void storedFallsBackToDesign_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("blank") << QString();
        QTest::newRow("blanks") << QStringLiteral("    ");
        // After 77 characters the text breaks off inside the picture of the fourth column.
        QTest::newRow("damaged") << kTaskBrowse.left(77);
        QTest::newRow("another list's layout") << kOverdue;
        // The last "11L" begins the Priority column, so eight complete columns remain. They read
        // well but do not describe the nine of the design.
        QTest::newRow("one column missing") << kTaskBrowse.left(kTaskBrowse.lastIndexOf("11L"));
        QTest::newRow("other header") << QString(kTaskBrowse).replace("~Assigned~", "~Staff~");
        QTest::newRow("column number twice")
            << QStringLiteral("91L(2)|M~A~@s35@#1#92L(2)|M~B~@s35@#1#");
        // With two columns the valid numbers are 1 and 2, so 3 names a column that does not exist.
        QTest::newRow("column number out of range")
            << QStringLiteral("91L(2)|M~A~@s35@#2#92L(2)|M~B~@s35@#3#");
        QTest::newRow("numbered and unnumbered")
            << QStringLiteral("91L(2)|M~B~@s35@#2#92L(2)|M~A~@s35@");
    }
    void storedFallsBackToDesign() {
        QFETCH(QString, stored);
        // The rows with numbered columns need a design of two columns, A and B, so that only their
        // numbering can be the reason for refusal; the others are measured against the task
        // browse.
        const QString designText = stored.startsWith("91L") || stored.startsWith("92L")
                                       ? QStringLiteral("91L(2)|M~A~@s35@92L(2)|M~B~@s35@")
                                       : kTaskBrowse;
        const auto design = ListFormat::parse(designText);
        QVERIFY(design);
        QCOMPARE(ListFormat::applyStored(*design, stored).text(), designText);
    }

    void storedWidthsAndOrderAreApplied() {
        const auto design = ListFormat::parse(kTaskBrowse);
        QVERIFY(design);
        // Each entry is the design's number of the column shown at that place; the widths below go
        // by place too. The 70 at place 3 therefore belongs to Dept/Category, column 4 of the
        // design.
        std::vector<int> order = {0, 1, 2, 4, 3, 5, 6, 7, 8}; // department before staff
        std::vector<int> widths = {140, 11, 11, 70, 45, 49, 49, 40, 20};
        const ListFormat user = ListFormat::layout(*design, order, widths);
        const QString stored = user.text();
        QVERIFY(stored != kTaskBrowse);
        // The layout goes through its text form, as it would when stored, and order and widths
        // must both come back from that text alone.
        const ListFormat shown = ListFormat::applyStored(*design, stored);
        QCOMPARE(shown.designOrder(), order);
        QCOMPARE(widthsOf(shown), widths);
        QCOMPARE(shown.columns()[3].header, QString("Dept/Category"));
        QCOMPARE(shown.text(), stored);
    }

    void storedWidthsInDesignOrder() {
        const auto design = ListFormat::parse(kLastUpdate);
        QVERIFY(design);
        // The text has no column numbers, so its columns are taken in the design's order. Only the
        // third, Task Description, gets a new width.
        const QString stored = QString(kLastUpdate).replace("135L(2)", "200L(2)");
        const ListFormat shown = ListFormat::applyStored(*design, stored);
        QCOMPARE(shown.text(), stored);
        QCOMPARE(shown.columns()[2].width, 200);
        QCOMPARE(shown.designOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }

    // Only order and widths come from outside: the design's flags and pictures stay.
    void storedFlagsAreNotTaken() {
        const auto design = ListFormat::parse(QStringLiteral("91L(2)|M~A~@s35@"));
        const ListFormat shown =
            ListFormat::applyStored(*design, QStringLiteral("50R(9)FI*~A~@s35@E(1,2,3,4)"));
        // Only the 50 is taken. Alignment, indent and flags remain L(2)|M, and the stored E
        // argument is dropped.
        QCOMPARE(shown.text(), QStringLiteral("50L(2)|M~A~@s35@"));
    }

    void layoutRefusesBadOrder() {
        const auto design = ListFormat::parse(kOverdue);
        // The order names column 0 twice and column 4 not at all; the one below has three entries
        // for five columns. In both cases the design comes back unchanged, its widths included.
        QCOMPARE(ListFormat::layout(*design, {0, 0, 1, 2, 3}, {1, 2, 3, 4, 5}).text(), kOverdue);
        QCOMPARE(ListFormat::layout(*design, {0, 1, 2}, {1, 2, 3}).text(), kOverdue);
    }
};

QTEST_GUILESS_MAIN(TestListFormat)
#include "tst_list_format.moc"
