// The application frame: its menu and toolbar start every other window on a thread of its own;
// it forwards the record toolbar to the active browse and is the last window to close.
#pragma once

#include "helptips/FrameHookRecord.h"
#include "platform/classlib/WindowProcedure.h"

#include <QString>
#include <vector>

// A procedure the frame can start: its name and its body (null until the procedure exists, so
// that its menu item is there and starts nothing).
struct ProcedureStart {
    const char* procedure;
    void (*body)();
};
// Every procedure the frame starts, by name. Wiring a new procedure is one line in Main.cpp's
// table (or a call of setProcedureBody before the frame starts).
const std::vector<ProcedureStart>& frameProcedures();
// The body of the named procedure, nullptr when it does not exist (yet).
void (*procedureBody(const QString& procedure))();
// Puts `body` in place of the named procedure's (tests put small stand-ins there); false when
// the frame starts no procedure of that name.
bool setProcedureBody(const QString& procedure, void (*body)());

// Which control of the frame starts which procedure.
struct FrameStart {
    const char* control;
    const char* procedure;
};
const std::vector<FrameStart>& frameStarts();

// The nine record buttons forwarded to the active browse, with their fixed numbers.
struct RecordButton {
    const char* control;
    int number;
};
const std::vector<RecordButton>& recordButtons();

class Main : public dlv::WindowProcedure {
public:
    Main();
    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeEvent() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;

    static dlv::WindowDesc frameWindow();

    // Starts the named procedure on a thread of its own; 0 when it does not exist or no thread
    // is free.
    static dlv::ThreadId startProcedure(const QString& procedure, std::size_t stack = 25000);

    FrameHookRecord hookRecord;

private:
    bool forwardRecordButton(int control);
    void readSettings();
};

void MainProc();
