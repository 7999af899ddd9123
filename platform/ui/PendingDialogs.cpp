// Registry of open dialogs waited on by logical threads.
#include "platform/ui/PendingDialogs.h"

#include <algorithm>

namespace dlv {

PendingDialogs& PendingDialogs::instance() {
    static PendingDialogs p;
    return p;
}

int PendingDialogs::add(PendingDialog d) {
    d.id = next_++;
    dialogs_.push_back(d);
    history.push_back(d);
    // The entry is already stored, so the callback may answer() this id at once; the id returned
    // can then be gone from dialogs_.
    if (onAdded)
        onAdded(d);
    return d.id;
}

void PendingDialogs::remove(int id) {
    std::erase_if(dialogs_, [id](const PendingDialog& d) { return d.id == id; });
}

PendingDialog* PendingDialogs::find(int id) {
    for (auto& d : dialogs_)
        if (d.id == id)
            return &d;
    return nullptr;
}

bool PendingDialogs::answer(int id, const QVariant& v) {
    PendingDialog* d = find(id);
    if (!d)
        return false;
    // Copied first, since remove() destroys the entry d points to; removing before the call makes
    // a second answer for this id return false.
    auto fn = d->answer;
    remove(id);
    if (fn)
        fn(v);
    return true;
}

} // namespace dlv
