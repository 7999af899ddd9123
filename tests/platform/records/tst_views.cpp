// Views: keyset pages forward and backward, reversed keys, ranges, ad-hoc orders, walks,
// counting and the buffer-filling cursor, pages that carry the notes; and the counting walk
// against plain SQLite.
#include "platform/records/RecordImage.h"
#include "platform/records/RecordView.h"
#include "tests/platform/records/TestLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <sqlite3.h>

using namespace dlv;
using namespace dlvtest;

namespace {

// Reads one item file through views and compares the rows, joined into a string of one-letter
// names, with the order worked out by hand. init fills the file with 26 records whose group,
// amount, date and time follow from the letter's index, so the expected strings can be derived
// from it. Some tests go on from a row already read, others change or erase the current record
// through the file's shared buffer. The last test replaces the data with a large file and times a
// walk.
QStringList namesOf(const std::vector<RecordView::Row>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << reinterpret_cast<const ItemRecord*>(r.image.constData())->Name.str();
    return out;
}

} // namespace

class TestViews : public QObject {
    Q_OBJECT

    LayoutDef layout = itemLayout();
    std::unique_ptr<RecordFile> file;

    void add(const QString& name, const QString& group, int amount, DayNumber due = 0,
             ClockTime at = 0) {
        file->clearBuffer();
        auto& r = file->record<ItemRecord>();
        r.Name = name;
        r.Group = group;
        r.Amount = amount;
        r.Due = due;
        r.At = at;
        r.Rank = static_cast<std::int16_t>(amount);
        QCOMPARE(file->add(), 0);
    }

private slots:
    // Letters a to i are in the first group, j to r in the second and s to z in the third. Amounts
    // and ranks run from 100 for a down to 75 for z. Dates go round every five letters and times
    // every three, so a pair of both returns after fifteen: a and p are both due on 1 January at
    // 08:00.
    void init() {
        const QStringList all = QDir().entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : all)
            QFile::remove(f);
        file = std::make_unique<RecordFile>(layout);
        file->setCreate(true);
        QCOMPARE(file->open(), 0);
        // 26 records "a".."z"; groups by thirds; amounts descend.
        for (int i = 0; i < 26; ++i)
            add(QString(QChar('a' + i)), i < 9 ? "first" : (i < 18 ? "second" : "third"), 100 - i,
                dayNumberOf(2025, 1, 1 + i % 5), clockOf(8 + i % 3, 0));
    }
    void cleanup() { file.reset(); }

    void pagesForwardAndBackward() {
        RecordView v(*file);
        v.setKeyOrder(kName);
        std::vector<RecordView::Row> page;
        QCOMPARE(v.readFirst(10, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("abcdefghij"));
        // The bookmark is a reference into the same vector that receives the new rows, so
        // readAfter has to be done with it before the old rows are overwritten. The tests page
        // this way throughout.
        QCOMPARE(v.readAfter(page.back(), 10, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("klmnopqrst"));
        QCOMPARE(v.readAfter(page.back(), 10, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("uvwxyz"));
        QCOMPARE(v.readBefore(page.front(), 4, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("qrst"));
        QCOMPARE(v.readLast(3, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("xyz"));
        // Reading past the last row is not an error: the call returns 0 and leaves the page empty,
        // which the paging loops below use as their end.
        QCOMPARE(v.readAfter(page.back(), 3, page), 0);
        QVERIFY(page.empty());
        // A locator: the first row at or after a value.
        QByteArray img(static_cast<qsizetype>(layout.recordSize), '\0');
        RecordImage::clear(layout, img.data());
        RecordImage::setText(layout, img.data(), fName, "M");
        QCOMPARE(v.readFrom(img.constData(), 2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("mn"));
        // Reversed: the same key walked backwards.
        v.setKeyOrder(kName, true);
        QCOMPARE(v.readFirst(3, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("zyx"));
        QCOMPARE(v.readAfter(page.back(), 3, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("wvu"));
        QCOMPARE(v.readBefore(page.front(), 2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("yx"));
        QCOMPARE(v.readLast(2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("ba"));
        QCOMPARE(v.readFrom(img.constData(), 2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("ml")); // at or before "m" going down
    }

    void duplicateKeyValuesPageByPosition() {
        // 9 records share each group value: pages of 4 must neither skip nor repeat.
        RecordView v(*file);
        v.setKeyOrder(kDue); // due dates repeat every five records, times every three
        std::vector<RecordView::Row> page, all;
        QCOMPARE(v.readFirst(4, page), 0);
        // Pairs such as i and x, both due on 4 January at 10:00, have equal sort keys, and pages
        // of 4 cut between them: i is the 20th row and x the 21st. Going on from the sort key
        // alone would lose x or give i twice, so the position decides. The empty page after the
        // 26th row ends the loop.
        while (!page.empty()) {
            all.insert(all.end(), page.begin(), page.end());
            QCOMPARE(v.readAfter(page.back(), 4, page), 0);
        }
        QCOMPARE(all.size(), std::size_t(26));
        QStringList names = namesOf(all);
        names.removeDuplicates();
        QCOMPARE(names.size(), 26);
        for (std::size_t i = 1; i < all.size(); ++i)
            QVERIFY(all[i - 1].sortKey < all[i].sortKey || (all[i - 1].sortKey == all[i].sortKey &&
                                                            all[i - 1].position < all[i].position));
        // And backwards from the end gives the same rows reversed.
        std::vector<RecordView::Row> back;
        QCOMPARE(v.readLast(5, page), 0);
        while (!page.empty()) {
            back.insert(back.begin(), page.begin(), page.end());
            QCOMPARE(v.readBefore(page.front(), 5, page), 0);
        }
        QCOMPARE(namesOf(back), namesOf(all));
    }

    void ranges() {
        RecordView v(*file);
        v.setKeyOrder(kGroup);
        QVERIFY(v.setRangeEqual(QVariantList{"SECOND"}));
        std::vector<RecordView::Row> page;
        QCOMPARE(v.readFirst(100, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("jklmnopqr"));
        QCOMPARE(v.count(), 9);
        QCOMPARE(v.readLast(2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("qr"));
        // Prefix of two parts.
        QVERIFY(v.setRangeEqual(QVariantList{"third", "Z"}));
        QCOMPARE(v.count(), 1);
        // Between on the first part (amounts 100 - i): 80..85 are f..k reversed.
        v.setKeyOrder(kAmount);
        // Both ends belong to the range. Amount 80 is u (100 - 20) and 85 is p (100 - 15), and the
        // key rises by amount, so u comes first.
        QVERIFY(v.setRangeBetween(80, 85));
        QCOMPARE(v.readFirst(100, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("utsrqp"));
        // Between on a descending part (rank descending): still the values between.
        v.setKeyOrder(kRankDesc);
        // The bounds are given low to high although the key falls. s has rank 82, t 81 and u 80,
        // hence stu.
        QVERIFY(v.setRangeBetween(80, 82));
        QCOMPARE(v.readFirst(100, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("stu"));
        v.clearRange();
        QCOMPARE(v.count(), 26);
        // Dates by value.
        v.setKeyOrder(kDue);
        QVERIFY(v.setRangeEqual(QVariantList{dayNumberOf(2025, 1, 2)}));
        QCOMPARE(v.count(), 5); // i % 5 == 1: b g l q v, ordered by time within the date
        // Within the date the time decides: 08:00 gives g and v, 09:00 b and q, 10:00 l. Records
        // with equal times come in the order they were added.
        QCOMPARE(v.readFirst(100, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("gvbql"));
    }

    void adHocOrder() {
        RecordView v(*file);
        QVERIFY(!v.setOrder("-ITM:Nope"));
        // A leading minus sorts that field downwards, and field names are found in any letter
        // case. An unknown field, as in the call before, makes setOrder return false.
        QVERIFY(v.setOrder("-itm:due, ITM:Name"));
        std::vector<RecordView::Row> page;
        QCOMPARE(v.readFirst(6, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("ejotyd")); // 5th of Jan first, then by name
        QCOMPARE(v.readAfter(page.back(), 3, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("insx").left(3));
        QCOMPARE(v.readLast(2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("uz"));
        QCOMPARE(v.readBefore(page.front(), 2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("kp"));
        QCOMPARE(v.count(), 26);
    }

    void walkAndCursor() {
        RecordView v(*file);
        v.setKeyOrder(kGroup);
        QVERIFY(v.setRangeEqual(QVariantList{"first"}));
        // Nine rows in pages of 4 take three pages (4, 4 and 1), so the walk has to cross page
        // borders without losing a row.
        v.setPageSize(4);
        QString seen;
        QCOMPARE(v.walk([&](const char* img, RecordPosition) {
            seen += reinterpret_cast<const ItemRecord*>(img)->Name.str();
            return true;
        }),
                 0);
        QCOMPARE(seen, QString("abcdefghi"));
        seen.clear();
        v.walk([&](const char* img, RecordPosition) {
            seen += reinterpret_cast<const ItemRecord*>(img)->Name.str();
            // Returning false ends the walk after the row just handed over: e makes seen 5 long
            // and is the last one.
            return seen.size() < 5;
        });
        QCOMPARE(seen, QString("abcde"));
        // The cursor fills the thread's buffer and makes the record current for a change.
        seen.clear();
        int e = v.start();
        for (; e == 0; e = v.next()) {
            seen += file->record<ItemRecord>().Name.str();
            if (seen.endsWith("c")) {
                // This writes in the middle of the cursor's run, on the third of nine rows; the
                // cursor must keep its place and still reach i.
                file->setNotes(0, "visited");
                QCOMPARE(file->put(), 0);
            }
        }
        QCOMPARE(e, RecordError::NotAvailable);
        QCOMPARE(seen, QString("abcdefghi"));
        v.clearRange();
        v.setPhysicalOrder();
        std::vector<RecordView::Row> page;
        QCOMPARE(v.readFirst(2, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("ab"));
        QCOMPARE(v.load(page[1]), 0);
        QCOMPARE(file->record<ItemRecord>().Name.str(), QString("b"));
        QCOMPARE(file->erase(), 0);
        QCOMPARE(v.load(page[1]), RecordError::NoRecordAtPosition);
        QCOMPARE(v.count(), 25);
    }

    // Pages that carry the notes: take() makes a row the current record without reading the
    // file, with the change check of a read; the program's write generation moves on writes only.
    void rowsWithNotes_data() {
        QTest::addColumn<bool>("keyed");
        QTest::newRow("key order") << true;
        QTest::newRow("physical order") << false;
    }
    void rowsWithNotes() {
        QFETCH(bool, keyed);
        file->clearBuffer();
        file->record<ItemRecord>().Name = "c";
        QCOMPARE(file->get(kName), 0);
        file->setNotes(0, QStringLiteral("first memo of c"));
        file->setNotes(1, QStringLiteral("second"));
        QCOMPARE(file->put(), 0);
        RecordView v(*file);
        if (keyed)
            v.setKeyOrder(kName);
        else
            v.setPhysicalOrder();
        v.setRowsWithNotes(true);
        std::vector<RecordView::Row> page;
        const std::uint64_t before = RecordFile::writeGeneration();
        QCOMPARE(v.readFirst(4, page), 0);
        QCOMPARE(namesOf(page).join(""), QString("abcd"));
        QCOMPARE(RecordFile::writeGeneration(), before);
        // c is third in both orders, because the records were added by letter. The notes keep
        // their numbers as indexes in the row, and b, which was given none, has empty text.
        QVERIFY(page[2].withNotes);
        QCOMPARE(page[2].notes.size(), std::size_t(2));
        QCOMPARE(page[2].notes[0], QString("first memo of c"));
        QCOMPARE(page[2].notes[1], QString("second"));
        QVERIFY(page[1].notes[0].isEmpty());
        QCOMPARE(v.readAfter(page.back(), 2, page), 0); // the bookmark still pages on
        QCOMPARE(namesOf(page).join(""), QString("ef"));
        QCOMPARE(v.readFirst(4, page), 0);
        // Taken: the buffer holds the row, and a change of it passes the change check.
        file->clearBuffer();
        QCOMPARE(v.take(page[2]), 0);
        QCOMPARE(file->record<ItemRecord>().Name.str(), QString("c"));
        QCOMPARE(file->notes(0), QString("first memo of c"));
        QCOMPARE(file->position(), page[2].position);
        file->record<ItemRecord>().Amount = 5;
        QCOMPARE(file->put(), 0);
        QVERIFY(RecordFile::writeGeneration() != before);
        // A row taken after the record changed elsewhere is as stale as its page: the change
        // check refuses to write over the newer record.
        QCOMPARE(v.take(page[3]), 0);
        {
            RecordFile other(layout);
            QCOMPARE(other.open(), 0);
            other.clearBuffer();
            other.record<ItemRecord>().Name = "d";
            QCOMPARE(other.get(kName), 0);
            other.setNotes(0, QStringLiteral("changed elsewhere"));
            QCOMPARE(other.put(), 0);
        }
        file->record<ItemRecord>().Amount = 1;
        QCOMPARE(file->put(), RecordError::RecordChanged);
        // Rows without notes are loaded from the file.
        v.setRowsWithNotes(false);
        // Whether a row carries notes is settled when it is read, so the page is read again after
        // the switch. take then goes to the file for d and finds the newer note.
        QCOMPARE(v.readFirst(4, page), 0);
        QVERIFY(!page[3].withNotes);
        QCOMPARE(v.take(page[3]), 0);
        QCOMPARE(file->notes(0), QString("changed elsewhere"));
    }

    // The counting walk over 100000 records decoding two fields, against plain SQLite doing
    // the same on the same file.
    void countingWalkIsCloseToPlainSqlite() {
        file.reset();
        QFile::remove("ITEMS.TPS");
        file = std::make_unique<RecordFile>(layout);
        file->setCreate(true);
        QCOMPARE(file->open(), 0);
        QCOMPARE(file->stream(), 0);
        for (int i = 0; i < 100000; ++i) {
            file->clearBuffer();
            auto& r = file->record<ItemRecord>();
            r.Name = QStringLiteral("T%1").arg(i);
            r.Group = QStringLiteral("G%1").arg(i);
            r.Amount = i;
            r.Due = dayNumberOf(2025, 1, 1) + i % 300;
            r.Number = static_cast<std::uint32_t>(i + 1);
            QCOMPARE(file->append(), 0);
        }
        QCOMPARE(file->flush(), 0);
        // The walks below go by name, so the keys are built after all records are appended and
        // flushed, and before either walk runs.
        QCOMPARE(file->buildKeys(), 0);
        const DayNumber today = dayNumberOf(2025, 6, 1);
        auto ours = [&] {
            RecordView v(*file);
            v.setKeyOrder(kName);
            std::int64_t n = 0, due = 0;
            v.walk([&](const char* img, RecordPosition) {
                const auto* r = reinterpret_cast<const ItemRecord*>(img);
                ++n;
                // 1 June is 151 days after 1 January, so in each round of 300 records the first
                // 152 are due. 100000 records are 333 rounds and 100 more, all of those due: 333 *
                // 152 + 100 = 50716.
                if (r->Due.get() != 0 && r->Due.get() <= today && r->Amount.get() >= 0)
                    ++due;
                return true;
            });
            return std::make_pair(n, due);
        };
        auto plain = [&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2("ITEMS.TPS", &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT img FROM records ORDER BY k1", -1, &s, nullptr);
            std::int64_t n = 0, due = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                // The stored image is read in place as an ItemRecord. SQLite keeps the blob valid
                // only until the next step, so its fields are used at once and no pointer is kept.
                const auto* r = static_cast<const ItemRecord*>(sqlite3_column_blob(s, 0));
                ++n;
                if (r->Due.get() != 0 && r->Due.get() <= today && r->Amount.get() >= 0)
                    ++due;
            }
            sqlite3_finalize(s);
            sqlite3_close(db);
            return std::make_pair(n, due);
        };
        QCOMPARE(ours(), plain());
        QCOMPARE(ours().first, 100000);
        qint64 best = std::numeric_limits<qint64>::max(), bestPlain = best;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            ours();
            // Each side keeps its shortest of three rounds, since other load on the machine mostly
            // adds time. The two take turns so that both meet similar conditions.
            best = std::min(best, t.nsecsElapsed());
            t.restart();
            plain();
            bestPlain = std::min(bestPlain, t.nsecsElapsed());
        }
        qInfo("counting walk: ours=%lld us baseline=%lld us ratio=%.2f", best / 1000,
              bestPlain / 1000, double(best) / double(bestPlain));
        // The limit is a ratio to the baseline of the same run, not a fixed time, so a slower
        // machine does not fail it by speed alone.
        QVERIFY(best <= 2 * bestPlain);
    }
};

QTEST_GUILESS_MAIN(TestViews)
#include "tst_views.moc"
