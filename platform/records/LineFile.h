// The text-file driver: a file of lines, each written as one record of up to 16000 characters
// with its trailing blanks cut and ended by CR LF, in UTF-8. Made for export files: the file is
// created new and held for writing only, denying every other holder (an advisory lock on the
// file itself, so a second export to the same path fails). Each line goes to the file with one
// write before add() returns, so a full disk shows at that line; a line that failed half-way is
// cut off again before the next add, so a retried line is in the file once.
//
//   LineFile f;
//   if (int e = f.create(path)) ... f.lastErrorText()    // replaced by an empty file
//   if (int e = f.open()) { f.remove(); ... }            // write access, every other one denied
//   while (...) if (f.add(line) != 0) ...                 // retry: add(line) again
//   f.close();
//
// Errors are RecordError codes: FileNotFound (no such folder), AccessDenied (permissions, a
// read-only file system, or another holder), FileSystemError (disk full, I/O) with the
// system's text. Test faults (FaultInjection): "lineCreate", "lineOpen", "lineAdd" (writes the
// first half of the line, then fails, as a disk that fills up mid-line) and "lineClose".
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace dlv {

class LineFile {
public:
    static constexpr int kLineSize = 16000; // characters of one record

    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Creates `path` empty (an existing file is replaced) and holds it. AccessDenied when
    // another holder has it; nothing is touched then.
    int create(const QString& path);
    // Opens the created file for writing only, every other access denied.
    int open();
    // Removes the file this object created (after a failed open) and lets it go.
    int remove();
    // Adds one line; see the header comment.
    int add(const QString& line);
    int close();

    bool isOpen() const { return open_; }
    const QString& path() const { return path_; }
    int lastError() const { return error_; }
    QString lastErrorText() const;

private:
    int fail(int code, int err = 0);
    int writeAll(const char* data, std::int64_t size);
    void release();

    QString path_;
    int fd_ = -1;
    bool open_ = false;
    bool regular_ = true;
    std::int64_t end_ = 0; // the end of the last whole line
    bool ragged_ = false;  // a failed add may have left part of a line after end_
    int error_ = 0;
    int errno_ = 0;
    QByteArray bytes_; // the line as written, kept for its room
};

} // namespace dlv
