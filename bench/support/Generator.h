// Benchmark data: fills TODO, STAFF, DEPT and ARCHIVE in the working folder with generated
// records (bulk append, keys built once), deterministic for a given seed.
#pragma once

#include <QString>
#include <QStringList>

namespace dlv::bench {

struct Generated {
    QStringList staff; // 200 names; staff[0] holds `hotShare` of the tasks
    QStringList depts; // 30 names
    int tasks = 0;
    int hotTasks = 0; // tasks assigned to staff[0]
    int archived = 0;
};

// `tasks` tasks spread over 200 staff members and 30 departments, a twentieth of them (by
// default) assigned to the first staff member; `archived` archive records. Existing files are
// replaced. Returns false with a message on stderr when a file could not be written.
bool generateTables(int tasks, Generated& out, int archived = 1000, double hotShare = 0.05,
                    unsigned seed = 20260314);

// Whether the task record image `img` is active (pending or recurring), read straight from the
// image as a plain SQLite baseline reads it.
bool activeImage(const unsigned char* img);

// The description of generated task `i` (unique).
QString generatedTaskName(int i);

} // namespace dlv::bench
