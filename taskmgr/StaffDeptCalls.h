// Puts the staff and department lists into the table of procedures that the task browse, the
// task form and the other windows call by name on their own thread.
#pragma once

// "Selectstaff", "SelectDept", "lookupName" and "lookupDept". Called once at start-up, before
// a window that calls them opens.
void registerStaffDeptCalls();
