// The tables an archive viewer window reads, opened for its thread and closed again when the
// window ends: ARCHIVE through its relation handler (it has no related tables), DEPT and STAFF
// through their own file handlers, since their relations would bring in the task file, which
// the archive viewer never opens.
#pragma once

class ViewerTables {
public:
    ViewerTables() = default;
    ~ViewerTables() { close(); }
    ViewerTables(const ViewerTables&) = delete;
    ViewerTables& operator=(const ViewerTables&) = delete;

    // False when one could not be opened (the data layer has reported it); the ones that did
    // open are closed again by close().
    bool open();
    void close();

private:
    bool archive_ = false;
    bool dept_ = false;
    bool staff_ = false;
};
