// The staff and department lists, forms and select lists are one design over two tables; this
// is what differs between the two, and the window descriptions built from it.
#pragma once

#include "platform/classlib/data/FileHandler.h"
#include "platform/classlib/data/RelationHandler.h"
#include "platform/records/RecordFile.h"
#include "platform/ui/WindowDesc.h"

#include <QString>

struct StaffDeptPair {
    // Procedure names (also help ids, settings sections and tip-request procedure names).
    const char* listProcedure;   // maintenance and select list with edit in place
    const char* formProcedure;   // the form of one record
    const char* selectProcedure; // the select-only list

    // The table. The handlers are the data layer's program-wide pointers, read when used.
    dlv::RecordFile& (*file)();
    dlv::FileHandler* (*handler)();
    dlv::RelationHandler* (*relation)();
    const char* keyName;   // the list's sort order
    const char* fieldName; // the one field shown and edited

    // The maintenance list.
    const char* listTitle;
    const char* listMsg;
    const char* listColumnMsg;
    const char* listFormat;
    const char* tipSelect;
    const char* tipInsert;
    const char* tipChange;
    const char* tipDelete;
    const char* tipClose;

    // The form's captions by request.
    const char* insertCaption;
    const char* changeCaption;
    const char* viewCaption;

    // The select-only list.
    const char* selectTitle;
    const char* selectMsg;
    const char* selectListMsg;
    const char* selectFormat;
    const char* selectTip;
    const char* selectCloseTip;
};

const StaffDeptPair& staffPair();
const StaffDeptPair& deptPair();

// Control numbers of the maintenance list, as its help table and tests know them.
enum StaffDeptListControl : int {
    ListBrowse = 1,
    ListSelect = 2,
    ListInsert = 3,
    ListChange = 4,
    ListDelete = 5,
    ListClose = 6,
};

// Control numbers of the select-only list.
enum StaffDeptSelectControl : int {
    SelectBrowse = 1,
    SelectSelect = 2,
    SelectClose = 3,
};

// "?Browse:1", "?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close".
dlv::WindowDesc staffDeptListWindow(const StaffDeptPair& pair);
// "?Browse:1", "?Select:2" (with `selectText` beside its icon), "?Close".
dlv::WindowDesc staffDeptSelectWindow(const StaffDeptPair& pair, const QString& selectText = {});

// A name the lists may store: anything but blanks. A blank name would match no list row and,
// as a rename, would carry the blank into every task of the former name.
bool staffDeptNameAcceptable(const QString& typed);
