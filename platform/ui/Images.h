// The project's own icons and pictures, found by name ignoring case and the .ico/.gif/.png
// difference, in resources/icons and resources/pictures next to the program or the working
// folder, in folders added by addImageFolder, and in the copy of the project's resources/ built
// into every program. A missing image gives a small drawn placeholder so that a window never
// fails for want of one.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QLabel;

namespace dlv {

void addImageFolder(const QString& folder);
QStringList imageFolders();
// The file for `name` ("Dolvan.ico", "~Alarm.ico", "about32i.gif"), empty when none.
QString imagePath(const QString& name);
QPixmap imagePixmap(const QString& name);
QIcon imageIcon(const QString& name);
bool imageExists(const QString& name);
// Shows a picture in an image control's label: an animated picture plays, looping; an empty
// name shows nothing.
void showPicture(QLabel* label, const QString& name);

} // namespace dlv
