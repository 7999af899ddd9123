// Pagination into display lists: groups, page breaks, page numbers, growing notes, pictures,
// the frames every item must keep to, PDF and the text-only printer.
#include "platform/base/Dates.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportTextPrinter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace dlv;

namespace {

// An empty notes string prints no notes item, and a due of 0 prints blank through the D17B
// picture, so a test can leave out both and still compare exact page texts.
struct Row {
    QString dept;
    QString task;
    QString notes;
    int due = 0;
};

// The field lambdas made in desc() capture this and read the row at cur, so the fixture must stay
// in place while the engine runs, and a description must be run by the fixture that built it. r()
// is valid only while cur is below rows.size().
struct Fixture {
    std::vector<Row> rows;
    std::size_t cur = 0;
    const Row& r() const { return rows[cur]; }

    // A small report: page header, a group on the department, a detail with a growing notes
    // box, a page footer with the date stamp and the page number.
    ReportDesc desc(int detailHeight = 700) {
        ReportDesc d;
        d.name = QStringLiteral("TwoGroups");
        d.jobTitle = QStringLiteral("Two Groups");
        d.paper = Paper::A4;
        // Rectangles are left, top, width, height: the header spans 500 to 900, the body 1000 to
        // 4000 and the footer 4100 to 4500. Tests work out their page breaks from the body height
        // of 3000, so changing it moves every expected page.
        d.header = {600, 500, 7000, 400};
        d.body = {600, 1000, 7000, 3000};
        d.footer = {600, 4100, 7000, 400};
        d.pageHeader.height = 400;
        d.pageHeader.add(reportText("Heading", {0, 0, 5000, 250}, {"Arial", 13, true}));
        d.pageHeader.add(reportBox({0, 300, 7000, 73}, 0, 0xC0C0C0));
        ReportGroup g;
        // A change of department between two rows ends one group and opens the next. Nothing here
        // sorts the rows, so a test lists the rows of one department together.
        g.breakValue = [this] { return QVariant(r().dept); };
        g.header.height = 323;
        g.header.add(reportBox({0, 0, 7000, 52}, 0x808080, 0x808080));
        g.header.add(reportText("Dept:", {0, 80, 1500, 240}, {"Arial", 12, true, true}));
        g.header.add(reportField("?DEPT", {1600, 80, 5000, 240}, "s35",
                                 [this] { return QVariant(r().dept); }, {"Arial", 12, true}));
        // The group footer has no items but still takes 52 of the body when a group ends.
        g.footer.height = 52;
        d.groups.push_back(g);
        d.detail.height = detailHeight;
        d.detail.add(reportLine({0, 10, 7000, 0}));
        // The empty family and size 0 leave the font to the report's default;
        // groupsPagesAndPageNumbers expects size 10 from it, with the bold flag kept.
        d.detail.add(reportField("?TASK", {0, 50, 7000, 200}, "s75",
                                 [this] { return QVariant(r().task); }, {"", 0, true}));
        d.detail.add(reportField("?DUE", {0, 300, 2000, 200}, "D17B",
                                 [this] { return QVariant(qlonglong(r().due)); }));
        d.detail.add(reportText("Note:", {0, 500, 800, 156}, {"Arial", 8, false, true}));
        // The box ends at 656, which leaves 44 below it in a detail of 700. That margin stays when
        // the notes grow.
        d.detail.add(reportNotes("?NOTES", {900, 500, 6000, 156},
                                 [this] { return QVariant(r().notes); }, {"Arial", 8}));
        d.pageFooter.height = 400;
        d.pageFooter.add(reportText("Report Date:", {0, 100, 1000, 200}, {"Arial", 8}));
        d.pageFooter.add(reportText("<-- Date Stamp -->", {1100, 100, 2000, 200}, {"Arial", 8},
                                    ItemNone, "?REPORTDATESTAMP"));
        d.pageFooter.add(reportField("?PAGECOUNT", {5000, 100, 2000, 200}, "pPage <<<#p", {},
                                     {"Arial", 8, true}, ItemRight));
        return d;
    }

    // With no rows the loop is skipped and finish() alone must give an empty list, which
    // noDetailGivesNoPage relies on.
    DisplayList run(ReportDesc d) {
        ReportEngine e(std::move(d));
        // The stamp replaces the placeholder text before the first detail prints, so page 1
        // carries the date as well. The date is fixed so that expected texts don't change from day
        // to day.
        e.desc().setText("?REPORTDATESTAMP",
                         ReportEngine::show("D17", qlonglong(dayNumberOf(2026, 3, 4))));
        // The member cur is the loop variable because the lambdas have no other way to learn the
        // row: it must already point at the row when printDetail() asks for the break value and
        // the fields.
        for (cur = 0; cur < rows.size(); ++cur)
            e.printDetail();
        e.finish();
        return e.take();
    }
};

// Edges may touch. The far edges are computed as left plus width and top plus height, since
// QRect::right() and bottom() give one less.
bool inside(const QRect& item, const QRect& frame) {
    return item.left() >= frame.left() && item.top() >= frame.top() &&
           item.left() + item.width() <= frame.left() + frame.width() &&
           item.top() + item.height() <= frame.top() + frame.height();
}

// Every item lies in the frame of the band it came from: header, body or footer.
void checkFrames(const DisplayList& list) {
    for (int p = 0; p < list.pageCount(); ++p)
        for (const DisplayItem& d : list.pages[p].items) {
            // An item passes if it fits whole into any one of the three frames; one that straddles
            // the body's end and the footer fits none and fails.
            const bool ok = inside(d.rect, list.header) || inside(d.rect, list.body) ||
                            inside(d.rect, list.footer);
            // QFAIL returns from this helper only: the first bad item marks the test as failed,
            // but the calling test runs on.
            if (!ok)
                QFAIL(
                    qPrintable(QStringLiteral("page %1: item '%2' at %3,%4 %5x%6 leaves its frame")
                                   .arg(p + 1)
                                   .arg(d.text)
                                   .arg(d.rect.left())
                                   .arg(d.rect.top())
                                   .arg(d.rect.width())
                                   .arg(d.rect.height())));
        }
}

int pdfPages(const QByteArray& pdf) {
    // One "/Type /Page" object per page ("/Pages" is the tree node).
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![s])"));
    // Latin-1 maps each byte to one character, so binary streams in the PDF can't upset the
    // search.
    return int(QString::fromLatin1(pdf).count(re));
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    // Pictures are formatted by a shared locale setting, so it is put to its defaults once before
    // the tests that compare formatted text.
    void initTestCase() { setPictureLocale(PictureLocale{}); }

    void noDetailGivesNoPage() {
        Fixture f;
        DisplayList l = f.run(f.desc());
        QCOMPARE(l.pageCount(), 0);
        QVERIFY(ReportTextPrinter::text(l).isEmpty());
    }

    void groupsPagesAndPageNumbers() {
        Fixture f;
        // Body 1000..4000: group header 323 and three details of 700 fill page 1; the fourth
        // moves on. Page 2: Ann's last task, her group footer, Bob's header and two tasks;
        // Bob's third task continues on page 3, where his group header is not repeated.
        for (int i = 1; i <= 4; ++i)
            f.rows.push_back({"Ann", QStringLiteral("Ann task %1").arg(i), {}, 0});
        for (int i = 1; i <= 3; ++i)
            f.rows.push_back({"Bob", QStringLiteral("Bob task %1").arg(i), {}, 0});
        // Page 1 is filled to 1000 + 323 + 3 * 700 = 3423, and a fourth detail would end at 4123,
        // past 4000. Page 2 reaches 1000 + 700 + 52 + 323 + 2 * 700 = 3475, so Bob's third task
        // would end at 4175 and moves on.
        DisplayList l = f.run(f.desc());
        QCOMPARE(l.pageCount(), 3);
        checkFrames(l);
        // texts() gives header, body and footer in that order, without lines and boxes. The blank
        // due dates and empty notes don't appear either.
        QCOMPARE(l.texts(0), QStringList({"Heading", "Dept:", "Ann", "Ann task 1",
                                          "Note:", "Ann task 2", "Note:", "Ann task 3",
                                          "Note:", "Report Date:", "3/4/2026", "Page    1"}));
        QCOMPARE(l.texts(1), QStringList({"Heading", "Ann task 4", "Note:", "Dept:", "Bob",
                                          "Bob task 1", "Note:", "Bob task 2",
                                          "Note:", "Report Date:", "3/4/2026", "Page    2"}));
        QCOMPARE(l.texts(2), QStringList({"Heading", "Bob task 3",
                                          "Note:", "Report Date:", "3/4/2026", "Page    3"}));
        const DisplayItem* task = l.itemsOf(0, "?TASK")[0];
        QVERIFY(task->font.bold);
        QCOMPARE(task->font.size, 10);
        QCOMPARE(l.itemsOf(0, "?DEPT")[0]->font, (DisplayFont{"Arial", 12, true, false, false}));
        QCOMPARE(l.itemsOf(0, "?PAGECOUNT")[0]->align, unsigned(ItemRight));
    }

    void pictureOutputs_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The number is right-aligned in four places: 7 gets three blanks before it, while 1234
        // fills them all.
        QTest::newRow("page 7") << "pPage <<<#p" << QVariant(7) << "Page    7";
        QTest::newRow("page 1234") << "pPage <<<#p" << QVariant(1234) << "Page 1234";
        QTest::newRow("D17") << "D17" << QVariant(qlonglong(dayNumberOf(2002, 1, 15)))
                             << "1/15/2002";
        // The trailing B turns a zero date into an empty string; without it, d2 still shows its
        // slashes.
        QTest::newRow("D17B of 0") << "D17B" << QVariant(0) << "";
        QTest::newRow("d2 of 0") << "d2" << QVariant(0) << "  /  /";
        QTest::newRow("D2B of 0") << "D2B" << QVariant(0) << "";
        QTest::newRow("d2") << "d2" << QVariant(qlonglong(dayNumberOf(2002, 1, 15)))
                            << " 1/15/2002";
        // D6 puts the day first, with a blank for its missing digit but a zero for the month's, so
        // 5 January tells the two apart.
        QTest::newRow("D6B") << "D6B" << QVariant(qlonglong(dayNumberOf(2002, 1, 5)))
                             << " 5/01/2002";
        QTest::newRow("s20 trailing blanks cut") << "s20" << QVariant("Pending   ") << "Pending";
    }
    void pictureOutputs() {
        QFETCH(QString, picture);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(ReportEngine::show(picture, value), shown);
    }

    void notesGrowAcrossPageBreak() {
        Fixture f;
        // Notes of many lines: taller than the body, so the detail is split between lines.
        QStringList words;
        for (int i = 0; i < 900; ++i)
            words << QStringLiteral("word%1").arg(i);
        const QString notes = words.join(' ');
        f.rows.push_back({"Ann", "Short one", {}, 0});
        f.rows.push_back({"Ann", "Long notes", notes, 0});
        f.rows.push_back({"Ann", "After", {}, 0});
        DisplayList l = f.run(f.desc());
        QVERIFY2(l.pageCount() >= 2, qPrintable(QString::number(l.pageCount())));
        checkFrames(l);
        // Every word of the notes is printed once, in order, across the pages.
        QStringList printed;
        for (int p = 0; p < l.pageCount(); ++p)
            for (const DisplayItem* d : l.itemsOf(p, "?NOTES"))
                printed << d->text;
        // Each item holds one line without the blank it was wrapped at, so joining with blanks
        // restores the notes exactly. A line lost or repeated at a page break would show, and so
        // would an empty item from the two rows without notes.
        QCOMPARE(printed.join(' '), notes);
        // The lines of one page follow each other without overlapping.
        for (int p = 0; p < l.pageCount(); ++p) {
            // Lines are compared within one page only, because tops start again at the body's top
            // on the next.
            auto lines = l.itemsOf(p, "?NOTES");
            for (std::size_t i = 1; i < lines.size(); ++i)
                QVERIFY(lines[i]->rect.top() >=
                        lines[i - 1]->rect.top() + lines[i - 1]->rect.height());
        }
        // The detail after it follows the last notes line.
        const QStringList all = l.allTexts();
        // If the last word is never found, lastLine stays -1 and the check below fails; a missing
        // "After" gives -1 too and fails the comparison.
        int lastLine = -1;
        for (int i = 0; i < all.size(); ++i)
            if (all[i].endsWith("word899"))
                lastLine = i;
        QVERIFY(lastLine > 0);
        QVERIFY(all.indexOf("After") > lastLine);
    }

    void shortNotesKeepDesignHeight() {
        Fixture f;
        f.rows.push_back({"Ann", "One", "brief note", 0});
        f.rows.push_back({"Ann", "Two", {}, 0});
        f.rows.push_back({"Ann", "Three", {}, 0});
        DisplayList l = f.run(f.desc());
        auto tasks = l.itemsOf(0, "?TASK");
        QCOMPARE(tasks.size(), std::size_t(3));
        QCOMPARE(tasks[1]->rect.top() - tasks[0]->rect.top(), 700);
        QCOMPARE(tasks[2]->rect.top() - tasks[1]->rect.top(), 700);
        // Three lines of notes grow the detail by what the two extra lines need.
        Fixture g;
        g.rows.push_back({"Ann", "One", "line one\r\nline two\r\nline three", 0});
        g.rows.push_back({"Ann", "Two", {}, 0});
        DisplayList m = g.run(g.desc());
        auto t2 = m.itemsOf(0, "?TASK");
        // The line height is measured with the font of the notes box, as it can differ between
        // machines. If it were 160, the next task would start 700 + 480 - 156 = 1024 lower.
        const int lh = ReportMetrics::lineHeight({"Arial", 8});
        QCOMPARE(t2[1]->rect.top() - t2[0]->rect.top(), 700 + 3 * lh - 156);
        QCOMPARE(m.itemsOf(0, "?NOTES").size(), std::size_t(3));
    }

    void pdfHasOnePagePerReportPage() {
        Fixture f;
        for (int i = 0; i < 9; ++i)
            f.rows.push_back({i < 5 ? "Ann" : "Bob", QStringLiteral("Task %1").arg(i), {}, 0});
        DisplayList l = f.run(f.desc());
        // Nine details take 6300 even without group bands, more than the 6000 of two bodies.
        QVERIFY(l.pageCount() >= 3);
        QString error;
        QVERIFY2(ReportPdf::write(l, "out.pdf", &error), qPrintable(error));
        QFile file("out.pdf");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdfPages(pdf), l.pageCount());
        QVERIFY(!ReportPdf::write(l, "no/such/folder/out.pdf", &error));
        QVERIFY(!error.isEmpty());
    }

    void textPrinterGrid() {
        DisplayList l;
        l.pages.resize(2);
        DisplayItem a;
        a.text = "Hello";
        a.rect = {1000, 1000, 3000, 167}; // column 10, line 6
        DisplayItem b = a;
        b.text = "World";
        b.rect = {2000, 1167, 3000, 167}; // column 20, line 7
        DisplayItem box;
        box.kind = DisplayKind::Box;
        box.rect = {0, 0, 100, 100};
        // The items are deliberately out of order and include a box: the printer must place text
        // by position and skip shapes.
        l.pages[0].items = {box, b, a};
        DisplayItem c = a;
        c.text = "Two";
        c.rect = {0, 0, 500, 167};
        l.pages[1].items = {c};
        const QByteArray expected = QByteArray("\r\n").repeated(6) + "          Hello\r\n" +
                                    QByteArray(20, ' ') + "World\r\n" + "\f" + "Two\r\n";
        QCOMPARE(ReportTextPrinter::text(l), expected);
        QCOMPARE(ReportTextPrinter::text(l, {1}), QByteArray("Two\r\n"));
        QVERIFY(ReportTextPrinter::write(l, "out.txt"));
        QFile file("out.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }
};

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
