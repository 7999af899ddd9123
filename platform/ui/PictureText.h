// Values shown by display pictures in controls: the runtime's bridge to platform/pictures.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace dlv {

// The text a control shows for `value` (a QString or a number) by `picture` ("@s20", "@D17B").
QString showByPicture(const QString& picture, const QVariant& value);
// The value typed text stands for; nothing when it does not fit the picture.
std::optional<QVariant> readByPicture(const QString& picture, const QString& text,
                                      bool textVariable);

} // namespace dlv
