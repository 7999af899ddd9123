// The data layer of the programs: the table declarations, one file handler and one relation
// handler per table configured as the system needs them, the new-record defaults, the field
// checks and the expression names of the tables.
//
//   DataLayerInit();                          // once, before any window opens
//   todoRelation->open();                     // TODO, STAFF and DEPT for this thread
//   todoHandler->primeRecord();               // cleared + TaskPrimeFields
//   todoRecord().Task = "Call Ann";
//   todoHandler->insert();                    // field checks, duplicate-key message ...
//   todoRelation->close();
//   DataLayerKill();                          // once, after the frame has closed
#pragma once

#include "common/data/Tables.h"
#include "platform/classlib/data/ErrorReporter.h"
#include "platform/classlib/data/FileHandler.h"
#include "platform/classlib/data/RelationHandler.h"
#include "platform/records/RecordFile.h"

namespace dlv {

// The table declarations: per thread (own buffer, notes, positions and open state), created
// when missing through their file handlers, files TODO.TPS, STAFF.TPS, DEPT.TPS, ARCHIVE.TPS.
RecordFile& todoFile();
RecordFile& staffFile();
RecordFile& deptFile();
RecordFile& archiveFile();
// This thread's record buffers.
TodoRecord& todoRecord();
StaffRecord& staffRecord();
DeptRecord& deptRecord();
ArchiveRecord& archiveRecord();

// The program's error reporter.
ErrorReporter& globalErrors();

// Program-wide pointers, set from DataLayerInit to DataLayerKill.
extern FileHandler* todoHandler;
extern FileHandler* staffHandler;
extern FileHandler* deptHandler;
extern FileHandler* archiveHandler;
extern RelationHandler* todoRelation;
extern RelationHandler* staffRelation;
extern RelationHandler* deptRelation;
extern RelationHandler* archiveRelation;

void DataLayerInit();
void DataLayerKill();

void BindRelationGlobals();
void InitRelationManagers();
void TaskRelationInit();
void StaffRelationInit();
void DeptRelationInit();
void ArchiveRelationInit();
void TaskFileSetup();
void StaffFileSetup();
void DeptFileSetup();
void ArchiveFileSetup();
void TaskRelations();
void StaffTaskRelation();
void DeptTaskRelation();

void KillRelationManagers();
void TaskRelationKill();
void StaffRelationKill();
void DeptRelationKill();
void ArchiveRelationKill();
void TaskFileKill();
void StaffFileKill();
void DeptFileKill();
void ArchiveFileKill();

// New-record defaults, run on the cleared buffer of an insert.
void TaskPrimeFields(FileHandler& handler);
void ArchivePrimeFields(FileHandler& handler);
// Field checks, run for every field before an insert or change: 0 passes, anything else
// refuses the record (the range message's answer when it was reported).
int TaskValidateField(FileHandler& handler, int field, bool report);
int ArchiveValidateField(FileHandler& handler, int field, bool report);
// Expression names beyond the record's fields: the notes fields ("TOD:memo", "TOD:memo2";
// "ARC:memo", "ARC:memo2"), each a text of up to 7000 characters.
void TaskBindFields(FileHandler& handler, SymbolTable& symbols);
void ArchiveBindFields(FileHandler& handler, SymbolTable& symbols);

} // namespace dlv
