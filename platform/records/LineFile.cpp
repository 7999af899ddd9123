// The text-file driver on a plain file descriptor: one write per line, the file locked for us.
#include "platform/records/LineFile.h"

#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dlv {

namespace {

int codeOfErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return RecordError::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return RecordError::AccessDenied;
    default:
        return RecordError::FileSystemError;
    }
}

int injected(const char* operation, const QString& path) {
    if (!FaultInjection::armed())
        return 0;
    return FaultInjection::check(QString::fromLatin1(operation), QFileInfo(path).fileName());
}

} // namespace

LineFile::~LineFile() {
    release();
}

void LineFile::release() {
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
    fd_ = -1;
    open_ = false;
}

int LineFile::fail(int code, int err) {
    error_ = code;
    errno_ = err;
    return code;
}

QString LineFile::lastErrorText() const {
    if (error_ == RecordError::FileSystemError && errno_ != 0)
        return QString::fromLocal8Bit(std::strerror(errno_));
    return recordErrorText(error_);
}

int LineFile::create(const QString& path) {
    release();
    path_ = path;
    end_ = 0;
    ragged_ = false;
    if (int f = injected("lineCreate", path))
        return fail(f);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(codeOfErrno(errno), errno);
    // Another export writing this file holds the lock: its file is left alone.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && (errno == EAGAIN || errno == EACCES)) {
        ::close(fd);
        return fail(RecordError::AccessDenied);
    }
    struct stat st {};
    regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular_ && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(codeOfErrno(err), err);
    }
    fd_ = fd;
    return fail(0);
}

int LineFile::open() {
    if (fd_ < 0)
        return fail(RecordError::FileNotOpen);
    if (int f = injected("lineOpen", path_))
        return fail(f);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY)
        return fail(RecordError::AccessDenied);
    open_ = true;
    return fail(0);
}

int LineFile::remove() {
    if (fd_ < 0)
        return fail(RecordError::FileNotOpen);
    int r = 0;
    // Unlinked while still held, so no other export can have taken the name meanwhile.
    if (regular_ && ::unlink(QFile::encodeName(path_).constData()) != 0)
        r = fail(codeOfErrno(errno), errno);
    release();
    return r ? r : fail(0);
}

int LineFile::writeAll(const char* data, std::int64_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<std::size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(codeOfErrno(errno), errno);
        }
        if (n == 0)
            return fail(RecordError::FileSystemError, ENOSPC);
        data += n;
        size -= n;
    }
    return 0;
}

int LineFile::add(const QString& line) {
    if (!open_)
        return fail(RecordError::FileNotOpen);
    if (ragged_) {
        // What a failed add left of its line goes before the line is written again.
        if (regular_) {
            if (::ftruncate(fd_, end_) != 0 || ::lseek(fd_, end_, SEEK_SET) != end_)
                return fail(codeOfErrno(errno), errno);
        }
        ragged_ = false;
    }
    qsizetype n = std::min<qsizetype>(line.size(), kLineSize);
    if (n > 0 && n < line.size() && line[n - 1].isHighSurrogate())
        --n;
    while (n > 0 && line[n - 1] == u' ')
        --n;
    // Most lines are plain ASCII: copied byte for byte into the kept buffer.
    const QStringView text = QStringView(line).left(n);
    QByteArray& bytes = bytes_;
    bytes.resize(n + 2);
    char* out = bytes.data();
    qsizetype i = 0;
    for (const char16_t* u = text.utf16(); i < n && u[i] < 0x80; ++i)
        out[i] = static_cast<char>(u[i]);
    if (i == n) {
        out[n] = '\r';
        out[n + 1] = '\n';
    } else {
        bytes = text.toUtf8();
        bytes.append("\r\n", 2);
    }
    if (int f = injected("lineAdd", path_)) {
        ragged_ = true;
        writeAll(bytes.constData(), bytes.size() / 2);
        return fail(f, f == RecordError::FileSystemError ? ENOSPC : 0);
    }
    if (int e = writeAll(bytes.constData(), bytes.size())) {
        ragged_ = true;
        return e;
    }
    end_ += bytes.size();
    return fail(0);
}

int LineFile::close() {
    if (fd_ < 0)
        return fail(RecordError::FileNotOpen);
    int r = 0;
    // A line given up half-way leaves nothing behind.
    if (ragged_ && regular_ && ::ftruncate(fd_, end_) != 0)
        r = fail(codeOfErrno(errno), errno);
    ragged_ = false;
    if (int f = injected("lineClose", path_); f && r == 0)
        r = fail(f);
    // The lines are written already; a failing close can only report a late error.
    if (::close(fd_) != 0 && r == 0)
        r = fail(codeOfErrno(errno), errno);
    fd_ = -1;
    open_ = false;
    return r ? r : fail(0);
}

} // namespace dlv
