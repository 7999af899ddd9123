// SQL functions over record images for one connection: key columns computed in SQL during a key
// build (dlv_key) and ad-hoc view orders (dlv_sort), with the layouts they need by number.
#pragma once

#include "platform/records/Layout.h"

#include <sqlite3.h>
#include <vector>

namespace dlv::detail {

class SqlFunctions {
public:
    // dlv_key(image, layoutId, keyIndex) and dlv_sort(image, orderId).
    static void install(sqlite3* db);
    static int registerLayout(const LayoutDef* layout);
    static void unregisterLayout(int id);
    static int registerOrder(const LayoutDef* layout, const std::vector<KeyPart>& parts);
    static void unregisterOrder(int id);
};

} // namespace dlv::detail
