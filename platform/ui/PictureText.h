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

// The characters a text picture holds ("@s75": 75); 0 for other pictures.
int textPictureWidth(const QString& picture);
// What a user should type for `picture`, for a refusal: "a date such as 12/31/2026".
QString expectedEntry(const QString& picture);

} // namespace dlv
