// An ordered, optionally ranged walk over a record file for browses, reports and processes:
// reads pages of rows by keyset (never holding a statement between calls) and walks fast.
//
//   RecordView v(todo);
//   v.setKeyOrder(keyStaff);                  // or v.setOrder("-TOD:UpdateDate, -TOD:UpdateTime")
//   v.setRangeEqual(QVariantList{"Ann"});     // key prefix = values (first parts of the key)
//   std::vector<RecordView::Row> page;
//   v.readFirst(20, page);                    // then readAfter(page.back(), 20, page) ...
//   v.load(page[3]);                          // the record into the thread's buffer, as read
//   v.walk([](const char* image, RecordPosition) { ...; return true; });
//   for (int e = v.start(); e == 0; e = v.next()) { ... buffer filled, as read ... }
#pragma once

#include "platform/records/Layout.h"
#include "platform/records/RecordFile.h"

#include <QByteArray>
#include <QVariant>
#include <functional>
#include <vector>

namespace dlv {

class RecordView {
public:
    struct Row {
        RecordPosition position = 0;
        QByteArray sortKey; // order bytes of the row (key column or ad-hoc order)
        QByteArray image;   // the record image (notes are read by load())
        // With setRowsWithNotes(true): the notes fields as read with the image, so take() can
        // fill the buffer without reading the record again.
        std::vector<QString> notes;
        bool withNotes = false;
    };

    explicit RecordView(RecordFile& file);
    ~RecordView();
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;

    RecordFile& file() const { return file_; }

    // --- order -------------------------------------------------------------------------------
    // By a key of the layout; reversed walks it backwards. An optional key leaves out the
    // records it does not hold.
    void setKeyOrder(int key, bool reversed = false);
    // Ad-hoc order without a key: parts of (field, descending); ties by position.
    void setPartsOrder(const std::vector<KeyPart>& parts);
    // Ad-hoc order as text: field names separated by commas, "-" before a name for descending
    // ("-TOD:UpdateDate, -TOD:UpdateTime"); names ignoring case. False on an unknown name
    // (the order is left unchanged).
    bool setOrder(const QString& order);
    // Physical order (by position).
    void setPhysicalOrder();
    int orderKey() const { return key_; } // -1 for ad-hoc or physical orders
    bool reversed() const { return reversed_; }

    // --- range (key orders only) ---------------------------------------------------------------
    void clearRange();
    // Records whose first `parts` key parts equal those of `image`.
    void setRangeEqual(const char* image, int parts);
    // The same from values for the first parts (converted as RecordImage::setValue does).
    bool setRangeEqual(const QVariantList& values);
    // Records whose first key part lies between those of the two images (inclusive); for a
    // descending part, "between" follows the key's own order.
    void setRangeBetween(const char* lowImage, const char* highImage);
    bool setRangeBetween(const QVariant& low, const QVariant& high);

    // --- pages ---------------------------------------------------------------------------------
    // Each replaces `out` with up to n rows in view order and returns 0, or an error code
    // (NotAvailable is never returned for an empty page: out is simply empty).
    int readFirst(int n, std::vector<Row>& out);
    int readLast(int n, std::vector<Row>& out);
    // The n rows after / before `bookmark` in view order (readBefore: still in view order, the
    // row right before the bookmark last).
    int readAfter(const Row& bookmark, int n, std::vector<Row>& out);
    int readBefore(const Row& bookmark, int n, std::vector<Row>& out);
    // The first n rows at or after the position of `image`'s order value (a locator).
    int readFrom(const char* image, int n, std::vector<Row>& out);
    // A bookmark for an image and position (e.g. the record in the buffer).
    Row bookmarkOf(const char* image, RecordPosition position) const;
    // Loads the row's record into the file's buffer for this thread (image, notes, as read).
    // NoRecordAtPosition when it has been deleted meanwhile.
    int load(const Row& row);
    // Pages carry each row's notes beside its image (browses and walks that show every record
    // read them in the page's statement instead of one statement per record).
    void setRowsWithNotes(bool on) { withNotes_ = on; }
    bool rowsWithNotes() const { return withNotes_; }
    // Puts a row read with its notes into the buffer as read (image, notes, as-read copy for
    // change detection) without reading the file: the record is as fresh as its page. A row
    // without notes is loaded as load() does.
    int take(const Row& row);

    // --- walks ---------------------------------------------------------------------------------
    // Calls `visit` for every row in view order with a pointer to the image (valid during the
    // call only); stop by returning false. Pages internally; no allocation per record.
    int walk(const std::function<bool(const char* image, RecordPosition position)>& visit);
    // The first row in view order whose image passes `test`, tested as the rows are read so
    // that the read stops there (the test must not wait for events). 0 with `found` filled,
    // NotAvailable when no row passes, or an error.
    int findFirst(const std::function<bool(const char* image)>& test, Row& found);
    // Number of rows in the view.
    std::int64_t count();
    // Cursor over the view that fills the thread's buffer (image and notes, as read) record by
    // record: start() reads the first, next() the following; NotAvailable at the end.
    int start();
    int next();
    // Page size of walks and of the cursor.
    void setPageSize(int n) { pageSize_ = n > 0 ? n : 1; }

private:
    int readPage(bool forward, const QByteArray* afterKey, RecordPosition afterPos, bool inclusive,
                 int n, std::vector<Row>& out);
    QByteArray sortKeyOf(const char* image) const;
    int fetch(bool forward, int bound, const QByteArray& key, RecordPosition pos, int limit,
              const std::function<void(sqlite3_stmt*)>& row);
    int fetchPage(bool forward, bool bounded, const QByteArray& key, RecordPosition pos, int limit,
                  const std::function<void(sqlite3_stmt*)>& row, int* got);

    RecordFile& file_;
    int key_ = -1;
    bool physical_ = true;
    bool reversed_ = false;
    std::vector<KeyPart> parts_;
    int partsId_ = -1;
    bool ranged_ = false;
    QByteArray rangeLow_, rangeHigh_; // rangeHigh_ empty: no upper bound
    int pageSize_ = 2000;
    bool withSortKey_ = true;
    bool stopFetch_ = false; // set by a row callback: the page's read ends there
    bool withNotes_ = false;
    std::vector<Row> cursorPage_;
    std::size_t cursorIndex_ = 0;
    bool cursorAtEnd_ = false;
};

} // namespace dlv
