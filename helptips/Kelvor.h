// The help-tip facility's interface to the windows: registration, turning a help request (the
// title-bar help button or a right-click's "What's This?") into a control, and the tip request.
#pragma once

#include "platform/base/LogicalThread.h"

#include <QString>

// What the tip window is asked to show. The tip window receives a copy when it starts, so a
// second request made meanwhile cannot change the first.
struct TipRequest {
    QString TipFileName;      // "Kelvor.Tps" when the caller gives none
    QString TipProcedureName; // up to 50 characters
    QString TipControlName;   // the control's label, up to 50
    QString TipControlType;   // "LIST", "BUTTON", "ENTRY" ..., up to 20
    int TipControlX = 0;      // pixels on the screen
    int TipControlY = 0;
    int TipControlWidth = 0;
    int TipControlHeight = 0;
    dlv::ThreadId TipCallerThread = 0; // gets event 402 when a tip was saved; 0: same thread
    int EditMode = 0;
};

// The facility's request state: one copy for the whole program.
extern QString WhatsThisText; // the one item of the right-click help menu
extern int EditMode;          // 0 tips may be edited, 1 only with /EditTips, 2 never
extern int LastHelpControl;   // the control of the last CheckHelpEvent; 0 once used
extern QString TipFileName;
extern QString TipProcedureName;
extern QString TipControlName;
extern QString TipControlType;
extern int TipControlX;
extern int TipControlY;
extern int TipControlWidth;
extern int TipControlHeight;
extern dlv::ThreadId TipCallerThread;
extern dlv::ThreadId TipWindowThread; // the last started tip window's thread, 0: caller's

// Registration flags.
inline constexpr int HelpNoTitleButton = 1;   // no title-bar help button, no help-message capture
inline constexpr int HelpAlertFrameItems = 2; // also the right-click alert on items -1 to -20
inline constexpr int HelpUnused = 4;

// The event posted by the tip window to the thread that asked, when a tip was saved.
inline constexpr int EventTipSaved = 402;

void PrepareWindowHelp(const QString& exclusions, bool ignoreList, int flags, bool clearFlags);
int CheckHelpEvent(bool whatsThis, const QString& menuText);
int ShowControlTip(int control, const QString& controlType, const QString& controlName,
                   const QString& procedureName, const QString& tipFile);
void ReleaseWindowHelp();
void SetWhatsThisText(const QString& text);
void SetTipEditMode(int mode);

// The request as it stands now, as the tip window receives it.
TipRequest currentTipRequest();

// "|" & list & "|", at most 255 characters; the excluded test of a control number against it.
QString wrapExclusions(const QString& exclusions);
bool isExcludedControl(const QString& wrappedList, int control);

// How a tip request starts the tip window: its body, given the request's copy. Empty until the
// tip window exists (a request then opens nothing); the tip window's unit sets it at start-up.
using TipWindowProc = void (*)(TipRequest request);
extern TipWindowProc TipWindowStart;
