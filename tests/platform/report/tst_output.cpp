// The preview's page area and the program-wide printer: pages drawn only when shown, page lists,
// printing to a file, and a printer that cannot start reporting it.
#include "platform/report/ReportPreviewView.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportTextPrinter.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

using namespace dlv;

namespace {

// Builds n pages that differ only in their text, "Page 1" to "Page n". The grey box covers x 1000
// to 4000 and y 1300 to 1373 on each page. The pixel checks in previewDrawsOnlyShownPages() rely
// on these numbers, so the two must change together.
DisplayList pages(int n) {
    DisplayList l;
    l.name = "Many";
    l.jobTitle = "Many Pages";
    l.paper = Paper::Letter;
    l.pages.resize(n);
    for (int i = 0; i < n; ++i) {
        DisplayItem t;
        t.text = QStringLiteral("Page %1").arg(i + 1);
        t.rect = {1000, 1000, 3000, 200};
        DisplayItem box;
        box.kind = DisplayKind::Box;
        box.rect = {1000, 1300, 3000, 73};
        box.fill = 0xC0C0C0;
        l.pages[i].items = {t, box};
    }
    return l;
}

} // namespace

// Covers the preview first, then page list parsing, then the two ways of printing: a real file
// through print() and plain text through printText(). The tests share no members. They share only
// the display lists built by pages() and the current folder, where printed.pdf and out.txt are
// written.
class TestOutput : public QObject {
    Q_OBJECT
private slots:
    void previewDrawsOnlyShownPages() {
        // The view is given the address of this list, so the list is declared first and outlives
        // it. With 3000 pages, drawing them all up front would show at once in pagesDrawn().
        DisplayList l = pages(3000);
        ReportPreviewView v;
        v.resize(800, 600);
        v.setDisplayList(&l);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.repaint();
        QCOMPARE(v.shownPages(), QList<int>({1}));
        QCOMPARE(v.pagesDrawn(), 1);
        v.setAcross(3);
        v.setDown(2);
        v.setPage(10);
        v.repaint();
        QCOMPARE(v.shownPages(), QList<int>({10, 11, 12, 13, 14, 15}));
        // The count runs on from the first repaint: 1 page then, plus the 6 of the 3 by 2 grid,
        // makes 7. Drawing for the steps between setAcross() and setPage() would go over it.
        QVERIFY(v.pagesDrawn() <= 7);
        v.nextPage();
        // A step is a whole screenful, not one page: 10 + 3 * 2 = 16.
        QCOMPARE(v.page(), 16);
        v.setPage(99999);
        // A page past the end is brought back to the last one. The grid then holds that page
        // alone, with no numbers beyond 3000.
        QCOMPARE(v.page(), 3000);
        QCOMPARE(v.shownPages(), QList<int>({3000}));
        // A page image really shows the page: the grey bar is drawn.
        v.setZoom(100);
        const QImage img = v.pageImage(1);
        const double s = v.scale();
        // Letter paper is 8.5 inches wide, which is 8500 in the units of the item rectangles. The
        // width is rounded to the nearest pixel, so cutting the fraction off instead could be one
        // pixel out.
        QCOMPARE(img.width(), int(std::lround(8500 * s)));
        // The point (2000, 1336) lies inside the box, about halfway down its height of 73. The
        // next check takes (6000, 6000), which is clear of both items and so must be paper white.
        QCOMPARE(QColor(img.pixel(int(2000 * s), int(1336 * s))), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(QColor(img.pixel(int(6000 * s), int(6000 * s))), QColor(Qt::white));
    }

    void pageLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("pages"); // 0-based; empty: refused
        QTest::newRow("one") << "2" << 5 << QList<int>({1});
        QTest::newRow("range and single") << "1-3, 5" << 5 << QList<int>({0, 1, 2, 4});
        // A range that is partly valid is refused as a whole: with 5 pages, "4-6" does not shrink
        // to pages 4 and 5.
        QTest::newRow("past the end") << "4-6" << 5 << QList<int>();
        QTest::newRow("zero") << "0" << 5 << QList<int>();
        QTest::newRow("backwards") << "3-1" << 5 << QList<int>();
        QTest::newRow("words") << "all" << 5 << QList<int>();
        QTest::newRow("empty") << " " << 5 << QList<int>();
    }
    void pageLists() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QList<int>, pages);
        auto r = ReportPrinter::parsePageList(text, count);
        // An empty expected list stands for a refusal, so the result must hold no value at all,
        // rather than an empty list.
        if (pages.isEmpty()) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        QCOMPARE(QList<int>(r->begin(), r->end()), pages);
    }

    void printsToFileAndReportsFailure() {
        DisplayList l = pages(4);
        ReportPrinter p;
        p.setOutputFile("printed.pdf");
        QString error;
        // Page indexes count from 0 here, as in the result of parsePageList(), so this prints the
        // pages reading "Page 1" and "Page 3".
        QVERIFY2(p.print(l, {0, 2}, &error), qPrintable(error));
        QFile f("printed.pdf");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(p.printer().docName(), QStringLiteral("Many Pages")); // the job's name
        // The lookahead keeps out "/Type /Pages", the node of the page tree, which would otherwise
        // be counted along with the two real pages.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
        QCOMPARE(int(QString::fromLatin1(pdf).count(page)), 2);
        // A printer that cannot start says so; it is never a silent success.
        ReportPrinter bad;
        bad.setOutputFile("no/such/folder/x.pdf");
        // Cleared before each failing print, so that a message left from an earlier call cannot
        // pass for a new one.
        error.clear();
        QVERIFY(!bad.print(l, {}, &error));
        QVERIFY(!error.isEmpty());
        ReportPrinter none;
        none.setPrinterName("No Such Printer Anywhere");
        error.clear();
        QVERIFY(!none.print(l, {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void textOnlyPseudoPrinter() {
        ReportPrinter p;
        QVERIFY(ReportPrinter::printerNames().contains("Generic / Text Only"));
        // Choosing this name is what turns textOnly() on; no other setting is made.
        p.setPrinterName(ReportTextPrinter::printerName());
        QVERIFY(p.textOnly());
        QCOMPARE(p.printerName(), QStringLiteral("Generic / Text Only"));
        DisplayList l = pages(2);
        QString error;
        QVERIFY(p.printText(l, {}, "out.txt", &error));
        QFile f("out.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An empty page list means the whole report: the file must match, byte for byte, the text
        // made from the full list.
        QCOMPARE(f.readAll(), ReportTextPrinter::text(l));
    }
};

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
