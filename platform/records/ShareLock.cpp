// Open file description locks implementing the sharing modes of record files.
#include "platform/records/ShareLock.h"

#include "platform/records/RecordErrors.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace dlv::detail {
namespace {

bool lockByte(int fd, int byte, short type = F_RDLCK, int command = F_OFD_SETLK) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    while (fcntl(fd, command, &fl) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// The writers' queue: the byte guarding the ticket counter, where the counter is kept in the
// lock file, and the slot bytes a ticket is held by.
constexpr int kCounterLock = 16;
constexpr off_t kCounterAt = 32;
constexpr int kFirstSlot = 1024;
constexpr int kSlots = 4096;

int slotOf(std::int64_t ticket) {
    return kFirstSlot + static_cast<int>(ticket % kSlots);
}

// True when another open file description holds a lock on the byte.
bool heldByOthers(int fd, int byte) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

} // namespace

ShareLock::~ShareLock() {
    release();
}

QString ShareLock::lockPath(const QString& dataPath) {
    const QFileInfo fi(dataPath);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".lck");
}

int ShareLock::acquire(const QString& dataPath, bool write, bool denyWrite) {
    release();
    const QByteArray lp = QFile::encodeName(lockPath(dataPath));
    fd_ = ::open(lp.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    writable_ = fd_ >= 0;
    if (fd_ < 0)
        fd_ = ::open(lp.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return 0; // a folder where no lock file can live: no sharing control, as on a CD
    bool ok = lockByte(fd_, 2);
    if (ok && write)
        ok = lockByte(fd_, 0);
    if (ok && denyWrite)
        ok = lockByte(fd_, 1);
    if (ok && write && heldByOthers(fd_, 1))
        ok = false;
    if (ok && denyWrite && heldByOthers(fd_, 0))
        ok = false;
    if (!ok) {
        release();
        return RecordError::AccessDenied;
    }
    return 0;
}

bool ShareLock::takeTurn(int timeoutMs) {
    endTurn();
    if (fd_ < 0 || !writable_)
        return true;
    if (!lockByte(fd_, kCounterLock, F_WRLCK, F_OFD_SETLKW))
        return true;
    std::int64_t next = 0;
    if (::pread(fd_, &next, sizeof next, kCounterAt) != static_cast<ssize_t>(sizeof next))
        next = 0;
    const std::int64_t mine = next < 0 ? 0 : next;
    const std::int64_t after = mine + 1;
    const bool counted =
        ::pwrite(fd_, &after, sizeof after, kCounterAt) == static_cast<ssize_t>(sizeof after);
    const bool held = counted && lockByte(fd_, slotOf(mine), F_WRLCK);
    lockByte(fd_, kCounterLock, F_UNLCK);
    if (!held)
        return true; // no queue to stand in: SQLite's own wait decides
    ticket_ = mine;
    if (mine == 0)
        return true;
    QElapsedTimer t;
    t.start();
    int pause = 200; // microseconds, growing to 2 ms: the turn before may be short
    while (heldByOthers(fd_, slotOf(mine - 1))) {
        if (t.elapsed() >= timeoutMs) {
            endTurn();
            return false;
        }
        ::usleep(static_cast<useconds_t>(pause));
        pause = std::min(pause * 2, 2000);
    }
    return true;
}

void ShareLock::endTurn() {
    if (ticket_ < 0)
        return;
    lockByte(fd_, slotOf(ticket_), F_UNLCK);
    ticket_ = -1;
}

void ShareLock::release() {
    ticket_ = -1;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool ShareLock::inUse(const QString& dataPath) {
    const QByteArray lp = QFile::encodeName(lockPath(dataPath));
    const int fd = ::open(lp.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool used = heldByOthers(fd, 2);
    ::close(fd);
    return used;
}

} // namespace dlv::detail
