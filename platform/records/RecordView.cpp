// Keyset-paged views over record files: key, ad-hoc and physical orders, ranges, pages, walks.
#include "platform/records/RecordView.h"

#include "platform/records/FaultInjection.h"
#include "platform/records/KeyEncoder.h"
#include "platform/records/PhysicalFile.h"
#include "platform/records/RecordImage.h"
#include "platform/records/RecordThreadState.h"
#include "platform/records/SqlFunctions.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

namespace dlv {

using detail::RecordThreadState;

namespace {

// Reads a record file in key order, in an order made of chosen parts, or by position, a page at a
// time. The order setters replace one another and drop any range; the read methods turn that state
// into SQL in fetch, which fetchPage runs once or twice per page. Pages continue after the sort
// key and position of the last row instead of counting an offset, so they stay right when earlier
// rows come or go. start loads the first record and next the following ones through a page buffer
// held in the view.
struct Finish {
    sqlite3_stmt* s;
    ~Finish() {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the bytes must stay alive and
// unchanged while the statement runs.
void bindBlob(sqlite3_stmt* s, int i, const QByteArray& b) {
    if (b.isNull())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_blob(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
}

// Copies, as SQLite's pointer ends with the next step. NULL and zero-length values both come back
// empty but not null, so as a page bound they go in as an empty blob; a comparison with NULL would
// match no row.
QByteArray columnBlob(sqlite3_stmt* s, int i) {
    const void* p = sqlite3_column_blob(s, i);
    if (!p)
        return QByteArray("", 0);
    return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, i));
}

} // namespace

// Keeps a reference, so the file must outlive the view.
RecordView::RecordView(RecordFile& file) : file_(file) {}

RecordView::~RecordView() {
    if (partsId_ >= 0)
        detail::SqlFunctions::unregisterOrder(partsId_);
}

// The range is dropped because its bounds are encoded bytes of the previous key and mean nothing
// in another.
void RecordView::setKeyOrder(int key, bool reversed) {
    if (partsId_ >= 0)
        detail::SqlFunctions::unregisterOrder(partsId_);
    partsId_ = -1;
    parts_.clear();
    key_ = key;
    physical_ = false;
    reversed_ = reversed;
    clearRange();
}

// The registered id is what the SQL passes to dlv_sort to sort by these parts. Direction sits in
// each part, so reversed_ is off, and with key_ at -1 the range setters do nothing.
void RecordView::setPartsOrder(const std::vector<KeyPart>& parts) {
    if (partsId_ >= 0)
        detail::SqlFunctions::unregisterOrder(partsId_);
    parts_ = parts;
    partsId_ = detail::SqlFunctions::registerOrder(&file_.layout(), parts_);
    key_ = -1;
    physical_ = false;
    reversed_ = false;
    clearRange();
}

// Takes a list such as "-Date, Name": Date descending, then Name ascending; a plus sign or none
// means ascending. The current order is replaced only after the whole list has parsed, so an
// unknown field or an empty list leaves it untouched.
bool RecordView::setOrder(const QString& order) {
    std::vector<KeyPart> parts;
    const QStringList items = order.split(u',', Qt::SkipEmptyParts);
    for (QString item : items) {
        item = item.trimmed();
        bool desc = false;
        if (item.startsWith(u'-')) {
            desc = true;
            item = item.mid(1).trimmed();
        } else if (item.startsWith(u'+')) {
            item = item.mid(1).trimmed();
        }
        const int f = file_.layout().fieldIndex(item);
        if (f < 0)
            return false;
        parts.push_back(KeyPart{f, desc});
    }
    if (parts.empty())
        return false;
    setPartsOrder(parts);
    return true;
}

void RecordView::setPhysicalOrder() {
    if (partsId_ >= 0)
        detail::SqlFunctions::unregisterOrder(partsId_);
    partsId_ = -1;
    parts_.clear();
    key_ = -1;
    physical_ = true;
    reversed_ = false;
    clearRange();
}

void RecordView::clearRange() {
    ranged_ = false;
    rangeLow_.clear();
    rangeHigh_.clear();
}

// Bounds the key by its first `parts` parts, as a half-open span from the encoded prefix up to its
// prefixEnd. Without a key order it does nothing.
void RecordView::setRangeEqual(const char* image, int parts) {
    if (key_ < 0)
        return;
    const auto& layout = file_.layout();
    rangeLow_ = KeyEncoder::encodePrefix(layout, layout.keys[key_], image, parts);
    rangeHigh_ = KeyEncoder::prefixEnd(rangeLow_);
    ranged_ = true;
}

// Fewer values than key parts are allowed: two values on a three-part key select the records
// sharing those two. The values go through a cleared scratch image, and one that does not fit its
// field returns false with the old range kept.
bool RecordView::setRangeEqual(const QVariantList& values) {
    if (key_ < 0)
        return false;
    const auto& layout = file_.layout();
    const KeyDef& key = layout.keys[key_];
    if (values.size() > static_cast<qsizetype>(key.parts.size()))
        return false;
    QByteArray img(static_cast<qsizetype>(layout.recordSize), '\0');
    RecordImage::clear(layout, img.data());
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!RecordImage::setValue(layout, img.data(), key.parts[i].field, values[i]))
            return false;
    setRangeEqual(img.constData(), static_cast<int>(values.size()));
    return true;
}

void RecordView::setRangeBetween(const char* lowImage, const char* highImage) {
    if (key_ < 0)
        return;
    const auto& layout = file_.layout();
    QByteArray a = KeyEncoder::encodePrefix(layout, layout.keys[key_], lowImage, 1);
    QByteArray b = KeyEncoder::encodePrefix(layout, layout.keys[key_], highImage, 1);
    // Whichever end encodes lower becomes the low bound, so the two may be given either way round.
    // prefixEnd then takes in the records equal to the upper one.
    if (b < a)
        std::swap(a, b);
    rangeLow_ = a;
    rangeHigh_ = KeyEncoder::prefixEnd(b);
    ranged_ = true;
}

bool RecordView::setRangeBetween(const QVariant& low, const QVariant& high) {
    if (key_ < 0)
        return false;
    const auto& layout = file_.layout();
    const int field = layout.keys[key_].parts.at(0).field;
    QByteArray lo(static_cast<qsizetype>(layout.recordSize), '\0');
    QByteArray hi(static_cast<qsizetype>(layout.recordSize), '\0');
    RecordImage::clear(layout, lo.data());
    RecordImage::clear(layout, hi.data());
    if (!RecordImage::setValue(layout, lo.data(), field, low) ||
        !RecordImage::setValue(layout, hi.data(), field, high))
        return false;
    setRangeBetween(lo.constData(), hi.constData());
    return true;
}

// The result is compared in SQL with the key column or dlv_sort, so it must be encoded the same
// way. Physical order has no sort key and gives a null array.
QByteArray RecordView::sortKeyOf(const char* image) const {
    const auto& layout = file_.layout();
    if (key_ >= 0)
        return KeyEncoder::encodePrefix(layout, layout.keys[key_], image,
                                        static_cast<int>(layout.keys[key_].parts.size()));
    if (!physical_)
        return KeyEncoder::encodeParts(layout, parts_, image);
    return QByteArray();
}

RecordView::Row RecordView::bookmarkOf(const char* image, RecordPosition position) const {
    Row r;
    r.position = position;
    r.sortKey = sortKeyOf(image);
    r.image = QByteArray(image, static_cast<qsizetype>(file_.layout().recordSize));
    return r;
}

// Prepares and binds the statement of a query; null (and the file's error set) on failure.
static sqlite3_stmt* prepareQuery(RecordFile& file, const QByteArray& sql, int* err) {
    int rc;
    sqlite3_stmt* s = file.physical()->stmt(sql, &rc);
    if (!s)
        *err = file.fail(detail::mapSqliteError(rc),
                         QString::fromUtf8(sqlite3_errmsg(file.physical()->routeDb)));
    return s;
}

// One statement of a page: bound 0 = from the start, 1 = rows of key `key` beyond `pos`,
// 2 = rows beyond (key, pos). Key orders split a bounded page into 1 then 2, so each is an
// index seek even where many records share a key value.
int RecordView::fetch(bool forward, int bound, const QByteArray& key, RecordPosition pos, int limit,
                      const std::function<void(sqlite3_stmt*)>& row) {
    auto* phys = file_.physical();
    // The order expression: k2 for key 2, a dlv_sort call for parts, or empty for physical order,
    // which then sorts by pos alone.
    QByteArray ord;
    if (key_ >= 0)
        ord = "k" + QByteArray::number(key_);
    else if (!physical_)
        ord = "dlv_sort(img, " + QByteArray::number(partsId_) + ")";
    QByteArray sql = "SELECT pos, img";
    if (!ord.isEmpty() && withSortKey_)
        sql += ", " + ord;
    if (withNotes_ && withSortKey_)
        for (std::size_t i = 0; i < file_.layout().notes.size(); ++i)
            sql += ", n" + QByteArray::number(static_cast<qulonglong>(i));
    sql += " FROM " + phys->table() + " WHERE 1";
    // Records whose key column is NULL take no part in this order.
    if (key_ >= 0)
        sql += " AND " + ord + " IS NOT NULL";
    // An empty high bound means there is no upper limit, so only the lower test is made.
    if (ranged_ && key_ >= 0) {
        sql += " AND " + ord + " >= ?1";
        if (!rangeHigh_.isEmpty())
            sql += " AND " + ord + " < ?2";
    }
    const char* op = forward ? ">" : "<";
    // Key orders need no pos test at bound 2 because bound 1 has already given the rest of the
    // equal keys. A parts order does both at once with a row value: going forward, (k, 7) is
    // followed by (k, 8) and then by larger keys.
    if (bound == 1)
        sql += " AND " + ord + " = ?3 AND pos " + op + " ?4";
    else if (bound == 2 && ord.isEmpty())
        sql += QByteArray(" AND pos ") + op + " ?4";
    else if (bound == 2 && key_ >= 0)
        sql += " AND " + ord + ' ' + op + " ?3";
    else if (bound == 2)
        sql += " AND (" + ord + ", pos) " + op + " (?3, ?4)";
    if (ord.isEmpty() || bound == 1)
        sql += forward ? " ORDER BY pos" : " ORDER BY pos DESC";
    else
        sql += forward ? " ORDER BY " + ord + ", pos" : " ORDER BY " + ord + " DESC, pos DESC";
    // With ?5 in the text SQLite accepts the numbers 1 to 5 even where some are not used, so
    // unused bounds can be bound below without error.
    sql += " LIMIT ?5";
    int err = 0;
    sqlite3_stmt* s = prepareQuery(file_, sql, &err);
    if (!s)
        return err;
    Finish fin{s};
    bindBlob(s, 1, rangeLow_);
    bindBlob(s, 2, rangeHigh_);
    if (bound)
        bindBlob(s, 3, key);
    sqlite3_bind_int64(s, 4, pos);
    sqlite3_bind_int(s, 5, limit);
    int rc;
    // The flag is tested before each step, so a callback that sets it gets no further row. rc is
    // then not looked at: stopping early is a success.
    while (!stopFetch_ && (rc = sqlite3_step(s)) == SQLITE_ROW)
        row(s);
    if (stopFetch_)
        return 0;
    if (rc != SQLITE_DONE)
        return file_.fail(detail::mapSqliteError(rc),
                          QString::fromUtf8(sqlite3_errmsg(phys->routeDb)));
    return 0;
}

// `got` tells the caller whether the order is exhausted. On a key order with limit 50 and 20 rows
// left at the bookmark's key value, the first statement gives 20 and the second asks for 30.
int RecordView::fetchPage(bool forward, bool bounded, const QByteArray& key, RecordPosition pos,
                          int limit, const std::function<void(sqlite3_stmt*)>& row, int* got) {
    int count = 0;
    auto counted = [&](sqlite3_stmt* s) {
        ++count;
        row(s);
    };
    // A row callback may end the read early (stopFetch_); the flag ends with the page.
    struct EndStop {
        bool& flag;
        ~EndStop() { flag = false; }
    } endStop{stopFetch_};
    if (!bounded) {
        const int e = fetch(forward, 0, key, pos, limit, counted);
        *got = count;
        return e;
    }
    if (key_ >= 0) {
        if (int e = fetch(forward, 1, key, pos, limit, counted))
            return e;
        if (count >= limit || stopFetch_) {
            *got = count;
            return 0;
        }
    }
    const int e = fetch(forward, 2, key, pos, limit - count, counted);
    *got = count;
    return e;
}

// Returns rows strictly beyond the bookmark in the given direction; a null afterKey starts at the
// end that direction comes from. A failed read leaves `out` empty.
int RecordView::readPage(bool forward, const QByteArray* afterKey, RecordPosition afterPos,
                         bool inclusive, int n, std::vector<Row>& out) {
    (void)inclusive;
    // The bookmark may be a row of `out` itself.
    const bool bounded = afterKey != nullptr;
    const QByteArray boundKey = bounded ? *afterKey : QByteArray();
    out.clear();
    if (!file_.isOpen())
        return file_.fail(RecordError::FileNotOpen);
    if (int f = FaultInjection::check(QStringLiteral("view"), QFileInfo(file_.path()).fileName()))
        return file_.fail(f);
    const auto& layout = file_.layout();
    const bool withKey = key_ >= 0 || !physical_;
    const auto size = static_cast<qsizetype>(layout.recordSize);
    int got = 0;
    const int e = fetchPage(
        forward, bounded, boundKey, afterPos, n,
        [&](sqlite3_stmt* s) {
            Row r;
            r.position = sqlite3_column_int64(s, 0);
            r.image = columnBlob(s, 1);
            // A stored image shorter than the layout is laid over a cleared one, so its missing
            // tail reads as blanks and zeros.
            if (r.image.size() < size) {
                QByteArray full(size, '\0');
                RecordImage::clear(layout, full.data());
                std::memcpy(full.data(), r.image.constData(),
                            static_cast<std::size_t>(r.image.size()));
                r.image = full;
            }
            if (withKey)
                r.sortKey = columnBlob(s, 2);
            if (withNotes_) {
                // Columns 0 and 1 are pos and img; the sort key, where there is one, takes 2 and
                // moves the notes to 3.
                const int first = withKey ? 3 : 2;
                r.notes.resize(layout.notes.size());
                for (std::size_t i = 0; i < layout.notes.size(); ++i) {
                    const int c = first + static_cast<int>(i);
                    // The text is fetched before its byte count, because column_text may convert
                    // the value and change the length.
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                    if (t)
                        r.notes[i] = QString::fromUtf8(t, sqlite3_column_bytes(s, c));
                }
                r.withNotes = true;
            }
            out.push_back(std::move(r));
        },
        &got);
    if (e) {
        out.clear();
        return e;
    }
    return file_.succeed();
}

int RecordView::readFirst(int n, std::vector<Row>& out) {
    return readPage(!reversed_, nullptr, 0, false, n, out);
}

// Reads from the far end against the view's direction, then flips the rows: of 100 rows with n = 3
// the query gives 100, 99, 98 and the caller gets 98, 99, 100.
int RecordView::readLast(int n, std::vector<Row>& out) {
    const int e = readPage(reversed_, nullptr, 0, false, n, out);
    std::reverse(out.begin(), out.end());
    return e;
}

// Only the bookmark's sort key and position are used, so paging goes on even after its record has
// been deleted.
int RecordView::readAfter(const Row& bookmark, int n, std::vector<Row>& out) {
    return readPage(!reversed_, &bookmark.sortKey, bookmark.position, false, n, out);
}

int RecordView::readBefore(const Row& bookmark, int n, std::vector<Row>& out) {
    const int e = readPage(reversed_, &bookmark.sortKey, bookmark.position, false, n, out);
    std::reverse(out.begin(), out.end());
    return e;
}

// In physical order the image has no say: k is null, and position 0 or the maximum starts at the
// view's first row.
int RecordView::readFrom(const char* image, int n, std::vector<Row>& out) {
    const QByteArray k = sortKeyOf(image);
    // Positions start at 1, so (k, 0) and (k, max) bracket every row of key value k.
    if (!reversed_)
        return readPage(true, &k, 0, false, n, out);
    return readPage(false, &k, std::numeric_limits<RecordPosition>::max(), false, n, out);
}

int RecordView::load(const Row& row) {
    return file_.loadPosition(row.position);
}

int RecordView::take(const Row& row) {
    if (!row.withNotes)
        return load(row);
    return file_.takeRecord(row.position, row.image, row.notes);
}

// The test runs while the statement is open and sees SQLite's own memory, so it must not keep the
// pointer. `found` is written only on a hit; running out of rows gives NotAvailable.
int RecordView::findFirst(const std::function<bool(const char* image)>& test, Row& found) {
    if (!file_.isOpen())
        return file_.fail(RecordError::FileNotOpen);
    if (int f = FaultInjection::check(QStringLiteral("view"), QFileInfo(file_.path()).fileName()))
        return file_.fail(f);
    const auto size = static_cast<qsizetype>(file_.layout().recordSize);
    const bool withKey = key_ >= 0 || !physical_;
    QByteArray lastKey;
    RecordPosition lastPos = 0;
    bool started = false;
    bool hit = false;
    // Pages grow: most views searched so have a match among their first rows.
    int limit = 16;
    for (;;) {
        int got = 0;
        const int e = fetchPage(
            !reversed_, started, lastKey, lastPos, limit,
            [&](sqlite3_stmt* s) {
                const int n = sqlite3_column_bytes(s, 1);
                const auto* img = static_cast<const char*>(sqlite3_column_blob(s, 1));
                lastPos = sqlite3_column_int64(s, 0);
                if (withKey)
                    lastKey = columnBlob(s, 2);
                if (n < size || !img || !test(img))
                    return;
                found.position = lastPos;
                found.image = QByteArray(img, size);
                found.sortKey = lastKey;
                found.withNotes = false;
                hit = true;
                stopFetch_ = true;
            },
            &got);
        if (e)
            return e;
        if (hit)
            return file_.succeed();
        // Fewer rows than asked for means the order has ended.
        if (got < limit)
            return file_.fail(RecordError::NotAvailable);
        started = true;
        // Page sizes go 16, 64, 256 and so on, never above pageSize_ after the first.
        limit = std::min(limit * 4, pageSize_);
    }
}

// A visitor that returns false ends the walk, which still counts as success. The image it gets
// lies in the arena and is overwritten by the next page, so a visitor that needs it longer must
// copy it.
int RecordView::walk(const std::function<bool(const char*, RecordPosition)>& visit) {
    if (!file_.isOpen())
        return file_.fail(RecordError::FileNotOpen);
    if (int f = FaultInjection::check(QStringLiteral("view"), QFileInfo(file_.path()).fileName()))
        return file_.fail(f);
    const auto& layout = file_.layout();
    const bool forward = !reversed_;
    const bool withKey = key_ >= 0 || !physical_;
    const std::size_t size = layout.recordSize;
    // One arena per walk, reused by every page: no allocation per record. Each page's
    // statement is finished before the visitor runs, so a visitor may wait for events.
    std::vector<char> arena(size * static_cast<std::size_t>(pageSize_));
    std::vector<RecordPosition> positions(static_cast<std::size_t>(pageSize_));
    QByteArray lastKey;
    RecordPosition lastPos = 0;
    bool started = false;
    // The walk takes each page's last order value from its image, so no row carries its key.
    struct NoSortKeys {
        bool& flag;
        ~NoSortKeys() { flag = true; }
    } noSortKeys{withSortKey_};
    withSortKey_ = false;
    for (;;) {
        int count = 0;
        int got = 0;
        const int e = fetchPage(
            forward, started, lastKey, lastPos, pageSize_,
            [&](sqlite3_stmt* s) {
                char* dst = arena.data() + size * static_cast<std::size_t>(count);
                const int n = sqlite3_column_bytes(s, 1);
                const void* img = sqlite3_column_blob(s, 1);
                if (static_cast<std::size_t>(n) < size)
                    RecordImage::clear(layout, dst);
                if (img)
                    std::memcpy(dst, img, std::min(size, static_cast<std::size_t>(n)));
                positions[static_cast<std::size_t>(count)] = sqlite3_column_int64(s, 0);
                ++count;
            },
            &got);
        if (e)
            return e;
        for (int i = 0; i < count; ++i)
            if (!visit(arena.data() + size * static_cast<std::size_t>(i),
                       positions[static_cast<std::size_t>(i)]))
                return file_.succeed();
        // A full page may be the last one; the next query then gives no rows and the loop ends
        // here.
        if (count < pageSize_)
            break;
        lastPos = positions[static_cast<std::size_t>(count - 1)];
        if (withKey)
            lastKey = sortKeyOf(arena.data() + size * static_cast<std::size_t>(count - 1));
        started = true;
    }
    return file_.succeed();
}

// Returns 0 on failure too; the file's error tells the two apart. A key order counts the records
// with a key value, inside the range if one is set; the other orders count all records.
std::int64_t RecordView::count() {
    if (!file_.isOpen()) {
        file_.fail(RecordError::FileNotOpen);
        return 0;
    }
    if (int f = FaultInjection::check(QStringLiteral("view"), QFileInfo(file_.path()).fileName())) {
        file_.fail(f);
        return 0;
    }
    auto* phys = file_.physical();
    QByteArray sql = "SELECT count(*) FROM " + phys->table() + " WHERE 1";
    if (key_ >= 0) {
        const QByteArray k = "k" + QByteArray::number(key_);
        sql += " AND " + k + " IS NOT NULL";
        if (ranged_) {
            sql += " AND " + k + " >= ?1";
            if (!rangeHigh_.isEmpty())
                sql += " AND " + k + " < ?2";
        }
    }
    int err = 0;
    sqlite3_stmt* s = prepareQuery(file_, sql, &err);
    if (!s)
        return 0;
    Finish fin{s};
    bindBlob(s, 1, rangeLow_);
    bindBlob(s, 2, rangeHigh_);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        file_.fail(detail::mapSqliteError(rc), QString::fromUtf8(sqlite3_errmsg(phys->routeDb)));
        return 0;
    }
    file_.succeed();
    return sqlite3_column_int64(s, 0);
}

// Must come before next: it reads the first page and then loads the first record, so success
// already means a loaded record. On an empty view the result is NotAvailable.
int RecordView::start() {
    cursorPage_.clear();
    cursorIndex_ = 0;
    cursorAtEnd_ = false;
    if (int e = readFirst(pageSize_, cursorPage_))
        return e;
    cursorAtEnd_ = static_cast<int>(cursorPage_.size()) < pageSize_;
    return next();
}

int RecordView::next() {
    for (;;) {
        if (cursorIndex_ < cursorPage_.size()) {
            const Row& r = cursorPage_[cursorIndex_++];
            const int e = file_.loadPosition(r.position);
            if (e == RecordError::NoRecordAtPosition)
                continue; // deleted since the page was read
            return e;
        }
        // cursorAtEnd_ spares a query after a short page. An empty page also ends here, since it
        // has no last row to continue from.
        if (cursorAtEnd_ || cursorPage_.empty())
            return file_.fail(RecordError::NotAvailable);
        const Row last = cursorPage_.back();
        cursorIndex_ = 0;
        if (int e = readAfter(last, pageSize_, cursorPage_))
            return e;
        cursorAtEnd_ = static_cast<int>(cursorPage_.size()) < pageSize_;
    }
}

} // namespace dlv
