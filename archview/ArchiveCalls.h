// The procedures of the archive viewer by name: those the frame and the windows start on threads
// of their own and those the windows call on their own thread. One table, so that a test can put
// a stand-in in place; a name without a body starts nothing and answers cancelled.
#pragma once

#include "platform/base/LogicalThread.h"

#include <QString>
#include <cstddef>

using ArchiveBody = void (*)();

ArchiveBody archiveProcedure(const QString& name);
// Puts `body` in place of the named procedure's (nullptr removes it).
void setArchiveProcedure(const QString& name, ArchiveBody body);
// Starts the named procedure on a thread of its own; 0 when it does not exist or no thread is
// free (nothing opens and nothing is reported).
dlv::ThreadId startArchiveProcedure(const QString& name, std::size_t stack = 25000);
// Runs the named procedure on this thread (request and response travel through the thread's
// values).
void runArchiveProcedure(const QString& name);
