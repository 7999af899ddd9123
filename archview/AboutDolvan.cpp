// The archive viewer's About window.
#include "archview/AboutDolvan.h"

AboutDolvan::AboutDolvan()
    : PictureWindow(QStringLiteral("AboutDolvan"), QStringLiteral("AboutArchive.gif"), 3000) {}

void AboutDolvanProc() {
    AboutDolvan p;
    p.run();
}
