// The report procedure and the print preview window, driven as the user would: the progress
// window, the preview's pages, printing all pages or a page list, the text-only printer, a
// printer that cannot start, leaving without printing, and the window positions kept.
#include "platform/classlib/ProcessProcedure.h"
#include "platform/classlib/ReportPreview.h"
#include "platform/classlib/ReportPrinterSetup.h"
#include "platform/classlib/ReportProcedure.h"
#include "platform/classlib/WindowStateStore.h"
#include "platform/profile/ProfileFile.h"
#include "platform/records/RecordImage.h"
#include "platform/report/ReportPreviewView.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportTextPrinter.h"
#include "platform/testkit/TestDriver.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace dlv;

namespace {

// The record is 20 bytes of text followed by a 4-byte number, 20 + 4 = 24. Fields are addressed by
// position from zero, so the key's 1 is ITM:Num, the same 1 that setStepField and init use.
LayoutDef itemsLayout() {
    LayoutDef l;
    l.table = "ITEMS";
    l.prefix = "ITM";
    l.recordSize = 24;
    l.fields = {{"ITM:Name", FieldType::Text, 0, 20}, {"ITM:Num", FieldType::Long, 20, 4}};
    l.keys = {{"ITM:KeyNum", "Number", {{1}}, false, false}};
    return l;
}

// One file object, made on the first call, is shared by the report, the plain process and the
// tests. They share its record buffer too, so a field read through it comes from the record loaded
// last.
RecordFile& itemFile() {
    static RecordFile f(itemsLayout());
    return f;
}

// A report of one line per item, four items to a page.
class ItemReport : public ReportProcedure {
public:
    ItemReport() : ReportProcedure("ItemReport") { progressIcon = "Printer.ico"; }
    // kill() copies the outcome here because the report object lives inside the lambda given to
    // the driver and is gone by the time a test looks.
    static inline Outcome last = Outcome::None;
    // Set it before the report starts, since setUpProcess reads it then. Empty lets all ten items
    // through.
    static inline QString filter;

protected:
    RecordFile& reportFile() override { return itemFile(); }
    // Key 0 is ITM:KeyNum, so the items come in number order, and the progress step follows the
    // same field that this key sorts on.
    void setUpProcess(RecordProcess& p) override {
        p.setKeyOrder(0);
        p.setFilter(filter);
        p.setStepField(1);
    }
    ReportDesc describe() override {
        ReportDesc d;
        d.name = "ItemReport";
        d.jobTitle = "Item Report";
        d.body = {500, 1000, 7000, 800};
        d.footer = {500, 2000, 7000, 300};
        d.detail.height = 200;
        // The function reads the shared buffer when it is called, so the item's record must be the
        // one loaded there when its line is composed.
        d.detail.add(reportField("?ITM:Name", {0, 0, 3000, 180}, "s20", [] {
            return QVariant(RecordImage::text(itemFile().layout(), itemFile().buffer(), 0));
        }));
        // No value function is given; the report supplies the page number. The picture puts "Page
        // " before a number padded with blanks to four places, so the third page shows "Page",
        // four blanks and "3".
        d.pageFooter.add(reportField("?PAGECOUNT", {0, 0, 2000, 180}, "pPage <<<#p", {}));
        return d;
    }
    // The outcome is copied before the base class winds the procedure down.
    Reply kill() override {
        last = outcome();
        return ReportProcedure::kill();
    }
};

// A process without a report: it counts what passes (an export or archiving would write it).
class CountItems : public ProcessProcedure {
public:
    CountItems() : ProcessProcedure("CountItems") {}
    static inline int taken = 0;
    static inline Outcome last = Outcome::None;

protected:
    RecordFile& processFile() override { return itemFile(); }
    // The filter passes items 1 to 7 of the ten. Progress goes by the number of records here, not
    // by a field's value as in ItemReport.
    void setUpProcess(RecordProcess& p) override {
        p.setKeyOrder(0);
        p.setFilter("ITM:Num <= 7");
        p.setStepByCount();
    }
    // True lets the run go on, so the count ends at the number of records that passed the filter.
    bool takeRecord() override {
        ++taken;
        return true;
    }
    Reply kill() override {
        last = outcome();
        return ProcessProcedure::kill();
    }
};

// Counts the page objects in the raw PDF. The lookahead leaves out "/Type /Pages", the node of the
// page tree, so three pages under one such node give 3 and not 4. Latin-1 turns each byte into one
// character, so binary data can't break the conversion. A file that can't be opened gives -1,
// which no test expects as a count.
int pdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![s])"));
    return int(QString::fromLatin1(f.readAll()).count(re));
}

} // namespace

class TestReportProcedure : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDriver> d;

    // Starts the report on the driver and moves time on until the preview is up or everything has
    // ended. The second way out serves a report that shows no preview, as when no record passes
    // the filter. The limit of 200 steps keeps a stuck report from hanging the test.
    void startReport() {
        d->start([] {
            ItemReport r;
            r.run();
        });
        for (int i = 0; i < 200 && !d->findWindow("_PreviewWindow_") && !d->allEnded(); ++i)
            d->advance(1);
    }

private slots:
    // Qt Test runs this before each test function, so a test can count on a new driver, a file
    // holding Item 1 to Item 10 and known printer settings, whatever ran before it.
    void init() {
        d = std::make_unique<TestDriver>();
        setWindowStateStore(std::make_shared<WindowStateStore>("DLV22.INI"));
        setPreviewService(nullptr);
        ItemReport::last = ReportProcedure::Outcome::None;
        ItemReport::filter.clear();
        // cleanup deletes ITEMS.TPS, so the open that follows has to be allowed to create it.
        itemFile().setCreate(true);
        QCOMPARE(itemFile().open(), 0);
        for (int i = 1; i <= 10; ++i) {
            // The buffer still holds the item added before, so it is cleared before the next one
            // is filled in.
            itemFile().clearBuffer();
            RecordImage::setText(itemFile().layout(), itemFile().buffer(), 0,
                                 QStringLiteral("Item %1").arg(i));
            RecordImage::setInteger(itemFile().layout(), itemFile().buffer(), 1, i);
            QCOMPARE(itemFile().add(), 0);
        }
        // ReportPrinter::program() is shared by the tests, so choices left by another test are
        // overwritten here. With no printer name and an output file set, printing makes a PDF
        // whose pages can be counted.
        ReportPrinter::program().setPrinterName(QString());
        ReportPrinter::program().setOutputFile("printed.pdf");
    }
    // This runs after a failed check too, which returns from the test at once and may leave
    // windows open. aPageListThatIsNoneIsRefused relies on it as well, since it ends with the
    // preview still showing.
    void cleanup() {
        if (!d->allEnded()) {
            // Waiting dialogs are answered first, so that the preview behind them can take the
            // Exit press.
            while (d->hasPendingDialog())
                d->answer(1);
            if (Window* w = d->findWindow("_PreviewWindow_"))
                d->press(*w, "?Preview:Exit");
            d->runUntilIdle();
        }
        // The procedures have been wound up by now, so the file can be closed, and it is closed
        // before it is deleted.
        itemFile().close();
        RecordFile::removeFile("ITEMS.TPS");
        ReportPrinter::program().setOutputFile(QString());
        d.reset();
    }

    void previewShowsPagesAndLeavesWithoutPrinting() {
        startReport();
        Window& w = d->window("_PreviewWindow_");
        // The progress window is hidden while the preview shows.
        Window* progress = d->findWindow("ItemReport");
        QVERIFY(progress);
        QVERIFY(progress->hidden());
        QCOMPARE(d->text(w, "?Preview:PageText"), QStringLiteral("of 3"));
        ReportPreviewView* view = nullptr;
        for (QWidget* c : w.client()->findChildren<QWidget*>())
            if (auto* v = qobject_cast<ReportPreviewView*>(c))
                view = v;
        QVERIFY(view);
        QCOMPARE(view->pageCount(), 3);
        QCOMPARE(view->displayList()->jobTitle, QStringLiteral("Item Report"));
        // texts() counts pages from zero, so 2 is the last page: 10 - 2 * 4 = 2 items and the
        // footer. The view's own page() counts from one.
        QCOMPARE(view->displayList()->texts(2), QStringList({"Item 9", "Item 10", "Page    3"}));
        d->press(w, "?Preview:Next");
        QCOMPARE(view->page(), 2);
        d->type(w, "?Preview:Across", "2");
        QCOMPARE(view->across(), 2);
        d->press(w, "?Preview:Previous");
        QCOMPARE(view->page(), 1);
        // With two pages across, going back to page 1 shows page 2 beside it.
        QCOMPARE(view->shownPages(), QList<int>({1, 2}));
        d->chooseItem(w, "?Preview:Zoom", "100%");
        QCOMPARE(view->zoom(), 100);
        d->press(w, "?Preview:Exit");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QCOMPARE(ItemReport::last, ReportProcedure::Outcome::Previewed);
        QVERIFY(!QFile::exists("printed.pdf"));
        // Both windows keep their positions: the progress window under the report's name.
        ProfileFile ini("DLV22.INI");
        QVERIFY(!ini.value("_PreviewWindow_", "Width").isEmpty());
        QVERIFY(!ini.value("ItemReport", "XPos").isEmpty());
    }

    // Escape leaves the preview as Exit does: nothing printed.
    void escapeLeavesThePreview() {
        startReport();
        Window& w = d->window("_PreviewWindow_");
        d->key(w, KeyEsc);
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QCOMPARE(ItemReport::last, ReportProcedure::Outcome::Previewed);
        QVERIFY(!QFile::exists("printed.pdf"));
    }

    void printsAllPagesOrAPageList() {
        startReport();
        Window& w = d->window("_PreviewWindow_");
        d->type(w, "?Preview:PageList", "2-3");
        d->press(w, "?Preview:Print");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QCOMPARE(ItemReport::last, ReportProcedure::Outcome::Printed);
        QCOMPARE(pdfPages("printed.pdf"), 2);
        QCOMPARE(ReportPrinter::program().printer().docName(), QStringLiteral("Item Report"));
        // The first file is removed so that the count of 3 below has to come from the second
        // print. The page list is left untouched there, which prints the whole report.
        QFile::remove("printed.pdf");
        startReport();
        d->press(d->window("_PreviewWindow_"), "?Preview:Print");
        d->runUntilIdle();
        QCOMPARE(pdfPages("printed.pdf"), 3);
    }

    void aPageListThatIsNoneIsRefused() {
        startReport();
        Window& w = d->window("_PreviewWindow_");
        d->type(w, "?Preview:PageList", "7");
        // The answer is queued before the press, because the message comes up while the press is
        // being handled and waits for a button.
        d->scriptButton(ButtonOk);
        d->press(w, "?Preview:Print");
        QVERIFY(d->findWindow("_PreviewWindow_"));
        QVERIFY(d->lastMessage().text.contains("1 to 3"));
        QVERIFY(!QFile::exists("printed.pdf"));
    }

    void aPrinterThatCannotStartSaysSo() {
        // This replaces the file set by init. The folder does not exist, so the PDF can't be
        // opened for writing.
        ReportPrinter::program().setOutputFile("no/such/folder/out.pdf");
        startReport();
        Window& w = d->window("_PreviewWindow_");
        d->scriptButton(ButtonOk);
        d->press(w, "?Preview:Print");
        QCOMPARE(d->lastMessage().caption, QStringLiteral("Print Error"));
        // Nothing was printed and the preview is still there to try again or leave.
        QVERIFY(d->findWindow("_PreviewWindow_"));
        d->press(d->window("_PreviewWindow_"), "?Preview:Exit");
        d->runUntilIdle();
        // A print that failed does not count as printed, so leaving afterwards gives the same
        // outcome as never having tried.
        QCOMPARE(ItemReport::last, ReportProcedure::Outcome::Previewed);
    }

    // At any zoom the pages scroll in their area: bars, wheel, PgUp/PgDn; Whole Page fits.
    void previewScrollsAtAnyZoom() {
        startReport();
        Window& w = d->window("_PreviewWindow_");
        auto* view = w.client()->findChild<ReportPreviewView*>();
        auto* area = w.client()->findChild<QScrollArea*>();
        QVERIFY(view && area);
        // At 200% the sheet is larger than its area both ways, so both bars show and the steps
        // below have room to scroll.
        d->chooseItem(w, "?Preview:Zoom", "200%");
        QCOMPARE(view->zoom(), 200);
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->isVisible() && bar->maximum() > 0);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        d->click(view);
        QCOMPARE(bar->value(), 0);
        d->key(w, KeyPageDown);
        // Kept so that the wheel's movement can be told from the key's.
        const int afterKey = bar->value();
        QVERIFY(afterKey > 0);
        d->wheel(view, 3);
        QVERIFY(bar->value() > afterKey);
        d->key(w, KeyPageUp);
        QVERIFY(bar->value() < bar->maximum());
        // At the foot of the page PgDn turns to the next one, shown from its top.
        bar->setValue(bar->maximum()); // where the user dragged the bar
        d->key(w, KeyPageDown);
        QCOMPARE(view->page(), 2);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(d->text(w, "?Preview:Page").trimmed(), QString("2"));
        // Whole Page: the page shows whole in the area, with no bars.
        d->chooseItem(w, "?Preview:Zoom", "Whole Page");
        // Zoom 0 stands for Whole Page. The scale is then checked against the visible area, height
        // and width separately, because either one can be the tighter limit.
        QCOMPARE(view->zoom(), 0);
        QVERIFY(!bar->isVisible());
        const QSize sheet = view->displayList()->sheet();
        QVERIFY(sheet.height() * view->scale() <= area->viewport()->height());
        QVERIFY(sheet.width() * view->scale() <= area->viewport()->width());
        d->press(w, "?Preview:Exit");
    }

    void textOnlyPrinterWritesTheChosenFile() {
        ReportPrinter::program().setPrinterName(ReportTextPrinter::printerName());
        startReport();
        Window& w = d->window("_PreviewWindow_");
        ReportPreviewView* view = w.client()->findChild<ReportPreviewView*>();
        QVERIFY(view);
        // Worked out before printing, while the preview and its display list still exist; they are
        // gone when the file is compared.
        const QByteArray expected = ReportTextPrinter::text(*view->displayList());
        d->scriptFile(d->workFolder() + "/pages.txt");
        d->press(w, "?Preview:Print");
        d->runUntilIdle();
        ReportPrinter::program().setPrinterName(QString());
        QVERIFY(d->allEnded());
        QFile f(d->workFolder() + "/pages.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QCOMPARE(text, expected);
        // Form feeds stand between the pages, so three pages have two.
        QCOMPARE(text.count('\f'), 2);
        QVERIFY(text.contains("Item 10\r\n"));
    }

    void progressWindowAndCancel() {
        d->start([] {
            ItemReport r;
            // One record per slice spreads the ten records out, so after two time steps the
            // thermometer has moved and there is still a run for Cancel to stop.
            r.recordsPerSlice = 1;
            r.run();
        });
        d->runUntilIdle();
        Window& p = d->window("ItemReport");
        QCOMPARE(p.caption(), QStringLiteral("Building Report..."));
        QCOMPARE(p.icon(), QStringLiteral("Printer.ico"));
        QCOMPARE(d->text(p, "?PROGRESS:USERSTRING"), QString());
        d->advance(1);
        d->advance(1);
        QVERIFY(d->control(p, "?Progress:Thermometer").progress() > 0);
        d->press(p, "?Progress:Cancel");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QVERIFY(!d->findWindow("_PreviewWindow_"));
        QCOMPARE(ItemReport::last, ReportProcedure::Outcome::Cancelled);
    }

    void printSetupChoosesTheTextOnlyPrinter() {
        // Being static, it can be set by the lambda without a capture. It is still true from the
        // first run when the second starts, so the false checked at the end has to come from
        // Cancel.
        static bool ok = false;
        d->start([] { ok = reportPrinterSetup(); });
        Window& w = d->window("PrinterSetup");
        d->chooseItem(w, "?PrinterName", "Generic / Text Only");
        d->press(w, "?OK");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QVERIFY(ok);
        QVERIFY(ReportPrinter::program().textOnly());
        // Cancel keeps the choice made before.
        d->start([] { ok = reportPrinterSetup(); });
        Window& again = d->window("PrinterSetup");
        QCOMPARE(d->text(again, "?PrinterName"), QStringLiteral("Generic / Text Only"));
        d->press(again, "?Cancel");
        d->runUntilIdle();
        QVERIFY(!ok);
        QVERIFY(ReportPrinter::program().textOnly());
        ReportPrinter::program().setPrinterName(QString());
    }

    void aPlainProcess() {
        CountItems::taken = 0;
        d->start([] {
            CountItems c;
            // With two records per slice the seven that pass need four slices, 2 + 2 + 2 + 1, well
            // within the 50 steps allowed below.
            c.recordsPerSlice = 2;
            c.run();
        });
        d->runUntilIdle();
        Window& p = d->window("CountItems");
        QCOMPARE(p.caption(), QStringLiteral("Progress..."));
        for (int i = 0; i < 50 && !d->allEnded(); ++i)
            d->advance(1);
        QVERIFY(d->allEnded());
        QCOMPARE(CountItems::taken, 7);
        QCOMPARE(CountItems::last, ProcessProcedure::Outcome::Done);
        QVERIFY(!d->findWindow("_PreviewWindow_"));
    }

    void noRecordsNotice() {
        // The items are numbered 1 to 10, so none passes. The button is queued before the start
        // because the notice comes up inside startReport, which then returns when the procedure
        // has ended.
        ItemReport::filter = "ITM:Num > 100";
        d->scriptButton(ButtonOk);
        startReport();
        QVERIFY(d->allEnded());
        QCOMPARE(ItemReport::last, ReportProcedure::Outcome::NoRecords);
        QCOMPARE(d->lastMessage().caption, QStringLiteral("No Records"));
        QCOMPARE(d->lastMessage().text,
                 QStringLiteral("There are no records available to process."));
    }
};

QTEST_MAIN(TestReportProcedure)
#include "tst_report_procedure.moc"
