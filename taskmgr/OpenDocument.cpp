// The About window's link (and any other document) goes to the desktop opener as one argument.
#include "taskmgr/OpenDocument.h"

#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"

#include <QFileInfo>
#include <QRegularExpression>

QString documentTarget(const QString& target) {
    const QString t = dlv::rtrimmed(target).left(255);
    if (t.trimmed().isEmpty())
        return {};
    // A scheme of two letters or more ("https:", "mailto:"); one letter would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(t).hasMatch())
        return t;
    if (QFileInfo::exists(t))
        return t;
    static const QRegularExpression host(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}"
                       "(?::[0-9]+)?(?:/\\S*)?$"));
    if (host.match(t).hasMatch())
        return QStringLiteral("https://") + t;
    return t;
}

void OpenDocument(QWidget* owner, const QString& target) {
    // The desktop opener shows its own window; the owner only stands for who asked.
    (void)owner;
    const QString t = documentTarget(target);
    if (!t.isEmpty())
        (void)dlv::shell().open(t);
}
