// Sharing modes of record files across programs: advisory locks (Linux open file description
// locks) on a hidden companion file ".<data file name>.lck" beside the data file.
#pragma once

#include <QString>
#include <cstdint>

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
    // Writers take turns, first come first served across programs, so a writer waiting for the
    // file's write lock is not overtaken again and again by others that come back sooner. A
    // ticket is taken under a short lock and held as a lock on its slot byte; a writer waits
    // until the ticket before its own has gone (finished, given up, or its program ended).
    // False when the turn did not come within `timeoutMs`. No queue where the lock file cannot
    // be written (the turn is then granted at once).
    bool takeTurn(int timeoutMs);
    void endTurn();
    // True while any holder (this process included) has the data file open.
    static bool inUse(const QString& dataPath);
    static QString lockPath(const QString& dataPath);

private:
    int fd_ = -1;
    bool writable_ = false;
    std::int64_t ticket_ = -1;
};

} // namespace dlv::detail
