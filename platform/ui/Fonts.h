// The window fonts: the system's face names mapped to the installed Liberation faces.
#pragma once

#include "platform/ui/WindowDesc.h"

#include <QFont>

namespace dlv {

// "Arial" and "MS Sans Serif" become Liberation Sans, "Courier"/"Courier New" Liberation Mono,
// "Times New Roman" Liberation Serif; other faces are asked for as named.
QString mappedFace(const QString& face);
// `f` on top of `base` (empty face and zero size take the base's).
QFont makeFont(const FontDesc& f, const QFont& base = QFont());
QFont windowFont(const FontDesc& f);
// Colour 0x00BBGGRR to Qt; -1 gives an invalid colour.
QColor colorOf(int bgr);
int bgrOf(const QColor& c);

} // namespace dlv
