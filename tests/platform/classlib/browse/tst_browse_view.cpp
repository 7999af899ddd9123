// Browse views over a small record file: pages in both directions with and without a filter,
// ranges and locators as bound values, the re-read rules and the counting walk.
#include "platform/classlib/BrowseView.h"
#include "platform/expr/SymbolTable.h"
#include "platform/records/RecordFile.h"
#include "platform/records/RecordImage.h"

#include <QtTest>

using namespace dlv;

namespace {

// The fields fill the 44 bytes exactly: 20 + 16 + 4 + 4. The tests address them by position: 0
// name, 1 group, 2 number, 3 status.
LayoutDef peopleLayout() {
    LayoutDef l;
    l.table = "PEOPLE";
    l.prefix = "PEO";
    l.recordSize = 44;
    l.fields = {{"PEO:Name", FieldType::Text, 0, 20},
                {"PEO:Grp", FieldType::Text, 20, 16},
                {"PEO:Num", FieldType::Long, 36, 4},
                {"PEO:Status", FieldType::Text, 40, 4}};
    l.keys = {{"PEO:KeyName", "Name", {{0}}, true, false, false, true},
              {"PEO:KeyGrp", "Group - Name", {{1}, {0}}},
              {"PEO:KeyNum", "Number", {{2}}, false, true}};
    return l;
}

// The expression language stands outside this library; the test's own knows one filter.
BrowseView::FilterTest compile(const QString& text, QString& error) {
    // The layout is copied into the returned test, which is called long after this function has
    // ended.
    const LayoutDef l = peopleLayout();
    if (text == "(PEO:Status = 'On')")
        return [l](const char* image) { return RecordImage::text(l, image, 3) == "On"; };
    // An empty test together with this text reports the failure; badFilterEmptiesTheView expects
    // exactly this word from lastFilterError.
    error = "unknown";
    return {};
}

// Reads the names out of the rows' own images, so the file buffer plays no part in the comparison.
QStringList names(const std::vector<BrowseView::Row>& rows) {
    QStringList s;
    const LayoutDef l = peopleLayout();
    for (const auto& r : rows)
        s << RecordImage::text(l, r.image.constData(), 0);
    return s;
}

QString nameOf(int i) {
    return QString("N%1").arg(i, 3, 10, QChar('0'));
}

} // namespace

class TestBrowseView : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordFile> file;
    // Read through the range callback in rangeIsAValue. The object is shared by all tests of the
    // class, so a value assigned there would still be set in a later one.
    QString group = "Sales";
    QString typed;

private slots:
    // Runs before each test and builds a fresh file, so a test may erase records. The 60 records
    // split by remainder of 3 into 20 O'Brien, 20 Sales and 20 without a group; odd numbers have
    // status On, even ones Off.
    void init() {
        file = std::make_unique<RecordFile>(peopleLayout());
        file->setCreate(true);
        QCOMPARE(file->open(), 0);
        const LayoutDef l = peopleLayout();
        QCOMPARE(file->stream(), 0);
        for (int i = 1; i <= 60; ++i) {
            file->clearBuffer();
            char* b = file->buffer();
            RecordImage::setText(l, b, 0, nameOf(i));
            RecordImage::setText(l, b, 1, i % 3 == 0 ? "O'Brien" : (i % 3 == 1 ? "Sales" : ""));
            // The number is the last digit, so the six records 10, 20, 30, 40, 50 and 60 get 0.
            RecordImage::setInteger(l, b, 2, i % 10);
            RecordImage::setText(l, b, 3, i % 2 ? "On" : "Off");
            QCOMPARE(file->add(), 0);
        }
        QCOMPARE(file->flush(), 0);
    }
    // Runs after each test, also after a failed one. The file is closed and its object released
    // before the table is removed, so the next init starts empty.
    void cleanup() {
        file->close();
        file.reset();
        RecordFile::removeFile("PEOPLE");
    }

    void pagesBothWays() {
        BrowseView v(*file);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        const int n = v.addOrder(o);
        QCOMPARE(v.apply(n), 0);
        std::vector<BrowseView::Row> page, seen;
        QCOMPARE(v.readFirst(7, page), 0);
        QCOMPARE(names(page).front(), nameOf(1));
        QStringList all;
        // An empty page marks the end. With 60 records in pages of 7 that is eight full pages, one
        // of 4, and then the empty one.
        while (!page.empty()) {
            all << names(page);
            // A copy, because readAfter fills the same vector this row came from.
            const auto last = page.back();
            QCOMPARE(v.readAfter(last, 7, page), 0);
        }
        QCOMPARE(all.size(), 60);
        QCOMPARE(all.last(), nameOf(60));
        QCOMPARE(v.readLast(5, page), 0);
        // Reading from the end still gives the rows in ascending order, as does readBefore, so a
        // page can be shown as it comes.
        QCOMPARE(names(page),
                 (QStringList{nameOf(56), nameOf(57), nameOf(58), nameOf(59), nameOf(60)}));
        const auto first = page.front();
        QCOMPARE(v.readBefore(first, 3, page), 0);
        QCOMPARE(names(page), (QStringList{nameOf(53), nameOf(54), nameOf(55)}));
    }

    void filterOnPages() {
        BrowseView v(*file);
        v.setFilterCompiler(compile);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        o.filter = "(PEO:Status = 'On')";
        QCOMPARE(v.apply(v.addOrder(o)), 0);
        std::vector<BrowseView::Row> page;
        QCOMPARE(v.readFirst(4, page), 0);
        // The page size counts the rows that pass the filter, not those read: four odd numbers are
        // returned although the even ones between them were passed over.
        QCOMPARE(names(page), (QStringList{nameOf(1), nameOf(3), nameOf(5), nameOf(7)}));
        const auto last = page.back();
        QCOMPARE(v.readAfter(last, 2, page), 0);
        QCOMPARE(names(page), (QStringList{nameOf(9), nameOf(11)}));
        QCOMPARE(v.readLast(2, page), 0);
        // N060 is Off, so the last two rows are N057 and N059.
        QCOMPARE(names(page), (QStringList{nameOf(57), nameOf(59)}));
        int count = 0;
        QCOMPARE(v.walk([&](const char*, RecordPosition) { return ++count, true; }), 0);
        QCOMPARE(count, 30);
    }

    // The program's expression language with a variable bound by address: its value at each
    // test counts, and a quote inside a bound text is only text.
    void expressionsWithVariables() {
        // No filter compiler is set here, so the filter is handled by the view's own expression
        // language with the variables bound below.
        BrowseView v(*file);
        std::int32_t limit = 3;
        QString grp = "O'Brien";
        v.symbols().bindInteger("Limit", &limit);
        v.symbols().bindText("WantedGroup", &grp);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        o.filter = "(PEO:Status = 'On' and PEO:Num <= Limit and PEO:Grp = WantedGroup)";
        const int n = v.addOrder(o);
        QCOMPARE(v.apply(n), 0);
        int count = 0;
        v.walk([&](const char*, RecordPosition) { return ++count, true; });
        // Odd multiples of 3 whose last digit is at most 3: 3, 21, 33, 51.
        QCOMPARE(count, 4);
        // Only the variable changes, with no new apply. At 9 the limit excludes no last digit, so
        // all ten odd multiples of 3 from 3 to 57 pass.
        limit = 9;
        count = 0;
        v.walk([&](const char*, RecordPosition) { return ++count, true; });
        QCOMPARE(count, 10);
        BrowseOrder bad;
        bad.key = "PEO:KeyName";
        // A name that is neither a field nor a bound variable makes apply fail and leaves a text
        // that explains it.
        bad.filter = "(PEO:Nothing = 1)";
        QVERIFY(v.apply(v.addOrder(bad)) != 0);
        QVERIFY(!v.lastFilterError().isEmpty());
    }

    void badFilterEmptiesTheView() {
        BrowseView v(*file);
        v.setFilterCompiler(compile);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        o.filter = "(PEO:Status = 'On' or";
        QVERIFY(v.apply(v.addOrder(o)) != 0);
        QCOMPARE(v.lastFilterError(), QString("unknown"));
        std::vector<BrowseView::Row> page;
        // The read itself succeeds but brings nothing. A filter that cannot be compiled must not
        // show the records as if there were no filter.
        QCOMPARE(v.readFirst(10, page), 0);
        QVERIFY(page.empty());
    }

    // A range value with a quote is a value like any other.
    void rangeIsAValue() {
        BrowseView v(*file);
        BrowseOrder o;
        o.key = "PEO:KeyGrp";
        o.range = RangeKind::Equal;
        o.rangeValue = [this] { return QVariant(group); };
        o.locator = LocatorKind::Incremental;
        o.locatorField = "PEO:Name";
        const int n = v.addOrder(o);
        group = "O'Brien";
        // An order that has not been applied yet needs reading even without force; after apply the
        // same question gives false until the range value changes.
        QVERIFY(v.needsReread(n, false));
        QCOMPARE(v.apply(n), 0);
        QVERIFY(!v.needsReread(n, false));
        int count = 0;
        v.walk([&](const char*, RecordPosition) { return ++count, true; });
        QCOMPARE(count, 20);
        std::vector<BrowseView::Row> page;
        // The locator works inside the range and ignores case. Among the multiples of 3 the first
        // names from N03 on are N030, N033 and N036; N039 would be the fourth.
        QCOMPARE(v.locate("n03", 3, page), 0);
        QCOMPARE(names(page), (QStringList{nameOf(30), nameOf(33), nameOf(36)}));
        // An incremental locator's text does not change what the view holds.
        v.setLocatorText("N04");
        QVERIFY(!v.needsReread(n, false));
        // An empty group is a range of its own and does not lift the range: it holds the records
        // with remainder 2, starting with N002 and N005.
        group = QString(); // the tasks without a group
        QVERIFY(v.needsReread(n, false));
        QCOMPARE(v.apply(n), 0);
        QCOMPARE(v.readFirst(2, page), 0);
        QCOMPARE(names(page), (QStringList{nameOf(2), nameOf(5)}));
        // Force asks for a re-read even directly after an apply with nothing changed.
        QVERIFY(v.needsReread(n, true));
    }

    void filterLocatorContains() {
        BrowseView v(*file);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        o.locator = LocatorKind::Filter;
        o.locatorField = "PEO:Name";
        const int n = v.addOrder(o);
        QCOMPARE(v.apply(n), 0);
        v.setLocatorText("n05");
        // Unlike the incremental locator, this one decides which records the view holds, so a new
        // text calls for a re-read.
        QVERIFY(v.needsReread(n, false));
        QCOMPARE(v.apply(n), 0);
        std::vector<BrowseView::Row> page;
        QCOMPARE(v.readFirst(20, page), 0);
        // Ignoring case, "n05" occurs in N050 to N059 only; N005 has another zero in between.
        QCOMPARE(names(page).size(), 10);
        QCOMPARE(names(page).front(), nameOf(50));
        // Quotes and SQL words are compared as plain characters. No name contains them, so the
        // view is empty and the read still succeeds.
        v.setLocatorText("'; DROP TABLE x; --");
        QCOMPARE(v.apply(n), 0);
        QCOMPARE(v.readFirst(20, page), 0);
        QVERIFY(page.empty());
        v.setLocatorText("0");
        QCOMPARE(v.apply(n), 0);
        int count = 0;
        v.walk([&](const char*, RecordPosition) { return ++count, true; });
        // No name begins with 0, yet each of N001 to N060 has one right after the N. All 60 match
        // because the text may stand anywhere in the name.
        QCOMPARE(count, 60);
    }

    void orderChangeAndStepLocator() {
        BrowseView v(*file);
        BrowseOrder byName;
        byName.key = "PEO:KeyName";
        BrowseOrder byNum;
        byNum.key = "PEO:KeyNum";
        byNum.locator = LocatorKind::Step;
        byNum.locatorField = "PEO:Num";
        byNum.thumb = ThumbSteps::Numeric;
        const int a = v.addOrder(byName), b = v.addOrder(byNum);
        QCOMPARE(v.apply(a), 0);
        // The order by name is the one applied, so asking about another order calls for a re-read.
        QVERIFY(v.needsReread(b, false));
        QCOMPARE(v.apply(b), 0);
        int count = 0;
        v.walk([&](const char*, RecordPosition) { return ++count, true; });
        QCOMPARE(count, 54); // the optional key leaves out the six with number 0
        std::vector<BrowseView::Row> page;
        // The letter after the digit does not spoil the search: the first record numbered 7 is
        // N007.
        QCOMPARE(v.locate("7x", 1, page), 0);
        QCOMPARE(names(page), QStringList{nameOf(7)});
        QCOMPARE(v.thumbTo(0.5, 1, page), 0);
        // The key holds the numbers 1 to 9, and halfway between them is 5.
        QCOMPARE(RecordImage::integer(peopleLayout(), page.front().image.constData(), 2), 5);
    }

    void thumbAlphabet() {
        BrowseView v(*file);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        QCOMPARE(v.apply(v.addOrder(o)), 0);
        std::vector<BrowseView::Row> page;
        // The ends of the thumb are exact: 0.0 gives the first page and 1.0 the last one, whatever
        // letters the names begin with.
        QCOMPARE(v.thumbTo(0.0, 3, page), 0);
        QCOMPARE(names(page).front(), nameOf(1));
        QCOMPARE(v.thumbTo(1.0, 3, page), 0);
        QCOMPARE(names(page).back(), nameOf(60));
        // Every name begins with "N": the letter's page holds them from the end up.
        QCOMPARE(v.thumbTo(0.9, 3, page), 0);
        QCOMPARE(names(page).back(), nameOf(60));
        // N lies past this point of the alphabet, so the thumb lands before all names and the page
        // starts at the first.
        QCOMPARE(v.thumbTo(0.2, 3, page), 0);
        QCOMPARE(names(page).front(), nameOf(1));
    }

    // Loading a row brings its record into the file buffer and makes it the one that erase acts
    // on. The row keeps its position afterwards, so loading it again must report the missing
    // record and not deliver a neighbour.
    void loadByPosition() {
        BrowseView v(*file);
        BrowseOrder o;
        o.key = "PEO:KeyName";
        QCOMPARE(v.apply(v.addOrder(o)), 0);
        std::vector<BrowseView::Row> page;
        QCOMPARE(v.readFirst(3, page), 0);
        QCOMPARE(v.load(page[2]), 0);
        QCOMPARE(RecordImage::text(peopleLayout(), file->buffer(), 0), nameOf(3));
        QCOMPARE(file->erase(), 0);
        QCOMPARE(v.load(page[2]), RecordError::NoRecordAtPosition);
    }
};

// No window is used, so the test runs with a plain core application and needs no display.
QTEST_GUILESS_MAIN(TestBrowseView)
#include "tst_browse_view.moc"
