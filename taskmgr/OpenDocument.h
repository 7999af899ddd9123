// Hands a web address or a document to the desktop's opener, owned by a window.
#pragma once

#include <QString>

class QWidget;

// Cuts trailing blanks and keeps at most 255 characters; a bare host name ("www.example.org",
// "example.org/page") is opened as "https://" and the name. What the opener answers is not
// checked and nothing is reported.
void OpenDocument(QWidget* owner, const QString& target);

// The target as it is handed on (empty: nothing to open).
QString documentTarget(const QString& target);
