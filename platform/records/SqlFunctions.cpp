// The registered layouts and orders behind the record layer's SQL functions.
#include "platform/records/SqlFunctions.h"

#include "platform/records/KeyEncoder.h"

#include <QByteArray>

namespace dlv::detail {
namespace {

// Computes key and sort bytes from record images inside SQL statements, so SQLite can store or
// order by them as plain blobs. SQL passes only a number, which indexes one of two process-wide
// tables shared by every connection; registration must therefore come before a statement uses the
// number. Each callback checks the number, then the image's size, and only then lets KeyEncoder
// read the image.
struct Order {
    const LayoutDef* layout = nullptr;
    std::vector<KeyPart> parts;
};

std::vector<const LayoutDef*>& layouts() {
    static std::vector<const LayoutDef*> l;
    return l;
}

std::vector<Order>& orders() {
    static std::vector<Order> o;
    return o;
}

void keyFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int id = sqlite3_value_int(argv[1]);
    const int key = sqlite3_value_int(argv[2]);
    const auto& l = layouts();
    // A null entry is an unregistered layout; it fails the statement like an id out of range.
    if (id < 0 || id >= static_cast<int>(l.size()) || !l[id] || key < 0 ||
        key >= static_cast<int>(l[id]->keys.size())) {
        sqlite3_result_error(ctx, "dlv_key: unknown layout or key", -1);
        return;
    }
    const LayoutDef& layout = *l[id];
    const auto* img = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    // The encoder reads fields at layout offsets, so an image shorter than the record yields NULL;
    // a longer one is accepted.
    if (!img || sqlite3_value_bytes(argv[0]) < static_cast<int>(layout.recordSize)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray k = KeyEncoder::encode(layout, layout.keys[key], img);
    // A null array, unlike an empty one, becomes SQL NULL rather than a blob.
    if (k.isNull())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_blob(ctx, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
}

void sortFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int id = sqlite3_value_int(argv[1]);
    const auto& o = orders();
    if (id < 0 || id >= static_cast<int>(o.size()) || !o[id].layout) {
        sqlite3_result_error(ctx, "dlv_sort: unknown order", -1);
        return;
    }
    const auto* img = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    if (!img || sqlite3_value_bytes(argv[0]) < static_cast<int>(o[id].layout->recordSize)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray k = KeyEncoder::encodeParts(*o[id].layout, o[id].parts, img);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since k is destroyed on return.
    sqlite3_result_blob(ctx, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
}

} // namespace

void SqlFunctions::install(sqlite3* db) {
    sqlite3_create_function_v2(db, "dlv_key", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               keyFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "dlv_sort", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sortFunction, nullptr, nullptr, nullptr);
}

int SqlFunctions::registerLayout(const LayoutDef* layout) {
    // Only the pointer is kept, so the layout must outlive its registration.
    layouts().push_back(layout);
    return static_cast<int>(layouts().size()) - 1;
}

void SqlFunctions::unregisterLayout(int id) {
    // The slot is emptied, not erased, so other ids stay valid: with 0, 1 and 2 registered,
    // dropping 1 leaves 2 in place and the next layout gets 3.
    if (id >= 0 && id < static_cast<int>(layouts().size()))
        layouts()[id] = nullptr;
}

int SqlFunctions::registerOrder(const LayoutDef* layout, const std::vector<KeyPart>& parts) {
    // The parts are copied, but the layout is still referenced by pointer.
    orders().push_back(Order{layout, parts});
    return static_cast<int>(orders().size()) - 1;
}

void SqlFunctions::unregisterOrder(int id) {
    if (id >= 0 && id < static_cast<int>(orders().size()))
        orders()[id] = Order{};
}

} // namespace dlv::detail
