// Opening related tables together, and the transactional change with its cascade to children.
#include "platform/classlib/data/RelationHandler.h"

#include "platform/records/RecordErrors.h"
#include "platform/records/RecordImage.h"
#include "platform/records/RecordThreadState.h"
#include "platform/records/RecordTransaction.h"
#include "platform/records/RecordView.h"

#include <algorithm>
#include <cstring>

namespace dlv {

RelationHandler::~RelationHandler() = default;

void RelationHandler::init(FileHandler* me, bool useTransactions) {
    me_ = me;
    useTransactions_ = useTransactions;
    relations_.clear();
    shadow_.reset();
}

void RelationHandler::kill() {
    relations_.clear();
    shadow_.reset();
    me_ = nullptr;
}

void RelationHandler::addRelation(RelationHandler* related) {
    relations_.push_back({related, false, -1, {}});
}

void RelationHandler::addRelation(RelationHandler* child, int childKey,
                                  std::vector<std::pair<int, int>> links) {
    relations_.push_back({child, true, childKey, std::move(links)});
}

std::vector<RelationHandler*> RelationHandler::relatedClosure() {
    std::vector<RelationHandler*> out{this};
    for (std::size_t i = 0; i < out.size(); ++i)
        for (const auto& r : out[i]->relations_)
            if (r.other && r.other->me_ && std::find(out.begin(), out.end(), r.other) == out.end())
                out.push_back(r.other);
    return out;
}

ErrorLevel RelationHandler::open() {
    auto all = relatedClosure();
    for (std::size_t i = 0; i < all.size(); ++i) {
        ErrorLevel l = all[i]->me_->open();
        if (l != ErrorLevel::Benign) {
            while (i-- > 0)
                all[i]->me_->close();
            return l;
        }
    }
    return ErrorLevel::Benign;
}

ErrorLevel RelationHandler::close() {
    ErrorLevel result = ErrorLevel::Benign;
    for (RelationHandler* r : relatedClosure())
        if (r->me_->close() != ErrorLevel::Benign)
            result = ErrorLevel::Notify;
    return result;
}

ErrorLevel RelationHandler::insert() {
    return me_->insert();
}

RecordFile& RelationHandler::shadow() {
    const QString name = me_->file()->name();
    if (!shadow_ || shadow_->name() != name) {
        shadow_ = std::make_unique<RecordFile>(me_->layout(), name);
        shadow_->setProgramWide(true);
    }
    return *shadow_;
}

ErrorLevel RelationHandler::cancelled(int code, const QString& text) {
    me_->report(Msg::TransactionCancelled, code, text);
    return ErrorLevel::Notify;
}

namespace {
// Closes the shadow declarations opened for one change, whatever way the change ends.
struct ShadowOpens {
    std::vector<RecordFile*> files;
    ~ShadowOpens() {
        for (RecordFile* f : files)
            f->close();
    }
};
} // namespace

ErrorLevel RelationHandler::update() {
    FileHandler& fh = *me_;
    if (ErrorLevel l = fh.useFile(); l != ErrorLevel::Benign)
        return l == ErrorLevel::Fatal ? l
                                      : fh.reportUpdateError(fh.lastError(), fh.lastErrorText());
    if (fh.validateRecord(true) != 0)
        return ErrorLevel::Notify;

    RecordFile& file = *fh.file();
    const std::size_t size = fh.layout().recordSize;
    const QByteArray current(file.buffer(), static_cast<qsizetype>(size));

    // The cascades that this change needs: a link value that changes in any way (letter case
    // included), from a former value that is not blank.
    std::vector<const Relation*> cascades;
    QByteArray former;
    ShadowOpens opened;
    for (const auto& r : relations_)
        if (r.parentOfOther && r.other && r.other->me_)
            cascades.push_back(&r);
    if (!cascades.empty()) {
        // The stored record, read beside the thread's own buffer. Should it change between
        // this read and the transaction, the write below is refused as changed meanwhile.
        RecordFile& mine = shadow();
        int e = mine.open();
        if (e == RecordError::None)
            opened.files.push_back(&mine);
        if (e == RecordError::None)
            e = mine.getPosition(file.position());
        if (e != RecordError::None) {
            const QString text = mine.lastErrorText();
            return fh.reportUpdateError(e, text);
        }
        former = QByteArray(mine.buffer(), static_cast<qsizetype>(size));
        std::erase_if(cascades, [&](const Relation* r) {
            bool changed = false, formerBlank = true;
            for (const auto& [pf, cf] : r->links) {
                const FieldDef& f = fh.layout().fields[pf];
                if (std::memcmp(former.constData() + f.offset, current.constData() + f.offset,
                                f.size) != 0)
                    changed = true;
                if (!RecordImage::isBlankOrZero(fh.layout(), former.constData(), pf))
                    formerBlank = false;
            }
            return !changed || formerBlank;
        });
    }

    if (!useTransactions_ && cascades.empty()) {
        const int e = fh.tryUpdate();
        return e ? fh.reportUpdateError(e, fh.lastErrorText(), file.duplicateKey())
                 : ErrorLevel::Benign;
    }

    std::vector<RecordFile*> files{&file};
    for (const Relation* r : cascades) {
        RecordFile& child = r->other->shadow();
        if (std::find(files.begin(), files.end(), &child) != files.end())
            continue;
        const int e = child.open();
        if (e != RecordError::None)
            return fh.reportUpdateError(e, child.lastErrorText());
        opened.files.push_back(&child);
        files.push_back(&child);
    }

    // What this thread holds of the record (entry, as read, position): a rollback undoes the
    // write in the file, so the thread's view of it must go back too, or a second try would be
    // refused as changed by another user.
    const detail::RecordThreadState held = file.state();
    RecordTransaction tx;
    if (int e = tx.begin(files, timeoutMs_))
        return cancelled(e, file.lastErrorText().isEmpty() ? recordErrorText(e)
                                                           : file.lastErrorText());
    int e = fh.tryUpdate();
    int failedKey = file.duplicateKey();
    QString text = file.lastErrorText();
    for (const Relation* r : cascades) {
        if (e != RecordError::None)
            break;
        e = cascade(*r, former.constData(), current.constData());
        if (e != RecordError::None) {
            failedKey = -1;
            text = r->other->shadow_->lastErrorText();
        }
    }
    if (e == RecordError::None) {
        e = tx.commit();
        if (e != RecordError::None)
            text = recordErrorText(e);
    }
    if (e != RecordError::None) {
        if (tx.active())
            tx.rollback();
        file.state() = held;
        // The refusal stays this thread's last error, as the user was told it.
        file.fail(e, text);
        if (failedKey >= 0)
            file.state().duplicateKey = failedKey;
        return fh.reportUpdateError(e, text, failedKey);
    }
    return ErrorLevel::Benign;
}

int RelationHandler::cascade(const Relation& r, const char* former, const char* current) {
    const LayoutDef& parent = me_->layout();
    RecordFile& child = r.other->shadow();
    const LayoutDef& cl = child.layout();

    // The children that hold the former values, collected before any of them is written, so
    // that a new value that the key sorts equal to the old one (a change of letter case only)
    // is visited once.
    QByteArray probe(static_cast<qsizetype>(cl.recordSize), '\0');
    RecordImage::clear(cl, probe.data());
    for (const auto& [pf, cf] : r.links)
        RecordImage::setValue(cl, probe.data(), cf, RecordImage::value(parent, former, pf));
    RecordView view(child);
    view.setKeyOrder(r.childKey);
    view.setRangeEqual(probe.constData(), static_cast<int>(r.links.size()));
    std::vector<RecordPosition> positions;
    if (int e = view.walk([&](const char*, RecordPosition pos) {
            positions.push_back(pos);
            return true;
        }))
        return e;

    for (RecordPosition pos : positions) {
        if (int e = child.getPosition(pos))
            return e;
        for (const auto& [pf, cf] : r.links)
            RecordImage::setValue(cl, child.buffer(), cf, RecordImage::value(parent, current, pf));
        if (int e = child.put())
            return e;
    }
    return RecordError::None;
}

ErrorLevel RelationHandler::remove() {
    FileHandler& fh = *me_;
    if (!useTransactions_)
        return fh.remove();
    if (ErrorLevel l = fh.useFile(); l != ErrorLevel::Benign)
        return l == ErrorLevel::Fatal ? l
                                      : fh.reportDeleteError(fh.lastError(), fh.lastErrorText());
    const detail::RecordThreadState held = fh.file()->state();
    RecordTransaction tx;
    if (int e = tx.begin({fh.file()}, timeoutMs_))
        return cancelled(e, fh.lastErrorText().isEmpty() ? recordErrorText(e) : fh.lastErrorText());
    int e = fh.tryRemove();
    QString text = fh.lastErrorText();
    if (e == RecordError::None) {
        e = tx.commit();
        if (e != RecordError::None)
            text = recordErrorText(e);
    }
    if (e != RecordError::None) {
        if (tx.active())
            tx.rollback();
        fh.file()->state() = held;
        fh.file()->fail(e, text);
        return fh.reportDeleteError(e, text);
    }
    return ErrorLevel::Benign;
}

} // namespace dlv
