// The copies of one run of archiving and the batched writes of its steps.
#include "taskmgr/export/ArchiveCopies.h"

#include "platform/base/LogicalThread.h"

#include <QCryptographicHash>

using namespace dlv;

// One instance for the whole program. ArchiveProcess reads it in its constructor, so a change
// affects steps created later.
ArchiveSlices& archiveSlices() {
    static ArchiveSlices slices;
    return slices;
}

ArchiveCopies& ArchiveCopies::ofThisThread() {
    static ThreadLocal<ArchiveCopies> copies;
    return copies.get();
}

QByteArray ArchiveCopies::digestOf(RecordFile& file) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(file.buffer(), qsizetype(file.layout().recordSize)));
    // Each note is preceded by its length, so "ab" and "c" give another digest than "a" and "bc".
    for (std::size_t i = 0; i < file.layout().notes.size(); ++i) {
        const QByteArray n = file.notes(int(i)).toUtf8();
        const qint64 size = n.size();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        h.addData(n);
    }
    return h.result();
}

// An error from this last commit is lost; call commit() directly where the result matters.
ArchiveBatch::~ArchiveBatch() {
    commit();
}

// Calling this before every write is fine: an open transaction is simply kept.
int ArchiveBatch::begin() {
    if (active())
        return 0;
    t_ = std::make_unique<RecordTransaction>();
    t_->setLarge(true); // a slice changes thousands of records
    return t_->begin({&file_}, 5000);
}

int ArchiveBatch::commit() {
    if (!active())
        return 0;
    const int e = t_->commit();
    t_.reset();
    return e;
}
