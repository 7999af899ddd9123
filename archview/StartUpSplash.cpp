// The archive viewer's splash: one second, a click or losing the focus closes it.
#include "archview/StartUpSplash.h"

StartUpSplash::StartUpSplash()
    : PictureWindow(QStringLiteral("StartUpSplash"), QStringLiteral("aboutArchive.gif"), 100) {}

void StartUpSplashProc() {
    StartUpSplash p;
    p.run();
}
