// Opening and closing the archive viewer's tables.
#include "archview/ViewerTables.h"

#include "common/data/DataLayer.h"

using namespace dlv;

// Opens ARCHIVE, DEPT and STAFF in turn, stopping at the first failure, and notes each success in
// a flag; close() uses the flags to close just those, in reverse order, then clears them.
bool ViewerTables::open() {
    archive_ = archiveRelation && archiveRelation->open() == ErrorLevel::Benign;
    if (!archive_)
        return false;
    dept_ = deptHandler && deptHandler->open() == ErrorLevel::Benign;
    if (!dept_)
        return false;
    staff_ = staffHandler && staffHandler->open() == ErrorLevel::Benign;
    return staff_;
}

void ViewerTables::close() {
    if (staff_)
        staffHandler->close();
    if (dept_)
        deptHandler->close();
    if (archive_)
        archiveRelation->close();
    staff_ = dept_ = archive_ = false;
}
