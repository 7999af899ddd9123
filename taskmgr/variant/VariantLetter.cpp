// The Letter build, dolvan: its picture and name (its report settings stand beside them).
#include "taskmgr/variant/Variant.h"

const char* const StartUpPictureName = "About32.gif";
const char* const ProgramBuildName = "dolvan";
