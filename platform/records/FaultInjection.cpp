// The armed faults of the record layer's test hook.
#include "platform/records/FaultInjection.h"

#include <QFileInfo>
#include <vector>

namespace dlv {
namespace {

struct Fault {
    QString operation;
    QString file;
    int remaining;
    int code;
};

std::vector<Fault>& faults() {
    static std::vector<Fault> f;
    return f;
}

} // namespace

void FaultInjection::arm(const QString& operation, int nth, int code, const QString& fileName) {
    faults().push_back(Fault{operation, QFileInfo(fileName).fileName(), nth < 1 ? 1 : nth, code});
}

void FaultInjection::disarmAll() {
    faults().clear();
}

int FaultInjection::pending() {
    return static_cast<int>(faults().size());
}

int FaultInjection::check(const QString& operation, const QString& fileName) {
    auto& f = faults();
    if (f.empty())
        return 0;
    const QString base = QFileInfo(fileName).fileName();
    // Every matching fault counts this call; the first one that reaches its number fires.
    int code = 0;
    for (auto it = f.begin(); it != f.end();) {
        if (it->operation.compare(operation, Qt::CaseInsensitive) != 0 ||
            (!it->file.isEmpty() && it->file.compare(base, Qt::CaseInsensitive) != 0)) {
            ++it;
            continue;
        }
        if (--it->remaining == 0) {
            if (code == 0)
                code = it->code;
            it = f.erase(it);
        } else {
            ++it;
        }
    }
    return code;
}

} // namespace dlv
