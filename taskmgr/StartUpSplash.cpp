// The splash: one second, a click or losing the focus closes it.
#include "taskmgr/StartUpSplash.h"

#include "taskmgr/variant/Variant.h"

StartUpSplash::StartUpSplash()
    : PictureWindow(QStringLiteral("StartUpSplash"), QString::fromLatin1(StartUpPictureName), 100) {
}

void StartUpSplashProc() {
    StartUpSplash p;
    p.run();
}
