// What one logical thread (or the whole program, for a program-wide declaration) keeps of a
// record file: buffer, notes, open count, sequential position and the record as last read.
#pragma once

#include "platform/records/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace dlv::detail {

struct RecordThreadState {
    enum class Cursor { Start, FromKey, After };

    bool initialised = false;
    QByteArray buffer;
    std::vector<QString> notes;
    int openCount = 0;

    int order = -1; // key index, or -1 for physical order
    Cursor cursor = Cursor::Start;
    QByteArray cursorKey;
    RecordPosition cursorPos = 0;

    bool hasRead = false; // a record was read or written and is current
    RecordPosition readPos = 0;
    QByteArray asReadImage;
    std::vector<QString> asReadNotes;

    int lastError = 0;
    QString lastDetail;
    int duplicateKey = -1;
};

} // namespace dlv::detail
