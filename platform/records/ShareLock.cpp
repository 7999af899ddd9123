// Open file description locks implementing the sharing modes of record files.
#include "platform/records/ShareLock.h"

#include "platform/records/RecordErrors.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace dlv::detail {
namespace {

bool lockByte(int fd, int byte) {
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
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

void ShareLock::release() {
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
