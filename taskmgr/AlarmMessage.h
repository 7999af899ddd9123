// The alarm window's message boxes: they wait like any other box, but a close-down of the
// waiting thread (the frame's Exit, the session's end) dismisses them with answer 0, so the
// program never hangs behind an unanswered alarm.
#pragma once

#include "platform/ui/Dialogs.h"

// 1-based button chosen; 0 when the box was closed otherwise or dismissed by a close-down.
int askAlarmMessage(const dlv::CustomMessage& message);
