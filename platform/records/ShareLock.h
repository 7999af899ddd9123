// Sharing modes of record files across programs: advisory locks (Linux open file description
// locks) on a hidden companion file ".<data file name>.lck" beside the data file.
#pragma once

#include <QString>

namespace dlv::detail {

// Byte 0: held (shared) by every open for writing; byte 1: by every open that denies writing;
// byte 2: by every open at all. A holder tests the byte it conflicts with after taking its own,
// so two openers racing both fail rather than both succeed.
class ShareLock {
public:
    ShareLock() = default;
    ~ShareLock();
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;

    // 0, or AccessDenied when the sharing conflicts with another holder.
    int acquire(const QString& dataPath, bool write, bool denyWrite);
    void release();
    // True while any holder (this process included) has the data file open.
    static bool inUse(const QString& dataPath);
    static QString lockPath(const QString& dataPath);

private:
    int fd_ = -1;
};

} // namespace dlv::detail
