// Image lookup by name ignoring case and extension, with drawn placeholders.
#include "platform/ui/Images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMovie>
#include <QPainter>

#ifndef DOLVAN_SOURCE_DIR
// Finds pictures by bare name and hands them out as pixmaps, icons or the content of a label.
// imagePath does the search through the list from imageFolders, and the loading functions build on
// it, falling back to a drawn placeholder. Paths, pixmaps, icons and placeholders are kept in
// static tables for the life of the program, so repeated paints neither search folders nor read
// files again.
#define DOLVAN_SOURCE_DIR ""
#endif

namespace dlv {

namespace {
QStringList& extraFolders() {
    static QStringList f;
    return f;
}

QString baseName(QString name) {
    name = name.trimmed();
    if (name.startsWith(u'~'))
        name.remove(0, 1);
    name = QFileInfo(name).fileName();
    const int dot = name.lastIndexOf(u'.');
    // A dot in first place is part of the name, so only a later one starts an extension:
    // "~Alarm.ico" becomes "alarm", while ".ico" stays whole.
    if (dot > 0)
        name.truncate(dot);
    return name.toLower();
}

QPixmap drawPlaceholder(const QString& name) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    const uint h = qHash(name.toLower());
    // The hue comes from the name, so one name keeps one colour and different missing pictures can
    // usually be told apart.
    g.setBrush(QColor::fromHsv(int(h % 360), 160, 200));
    g.setPen(Qt::darkGray);
    g.drawRoundedRect(1, 1, 13, 13, 3, 3);
    g.setPen(Qt::black);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(10);
    g.setFont(f);
    const QString b = baseName(name);
    g.drawText(QRect(1, 1, 13, 13), Qt::AlignCenter, b.isEmpty() ? QString() : b.left(1).toUpper());
    return p;
}
// Drawn once per name: a list asks for its icons at every paint.
QPixmap placeholder(const QString& name) {
    static QHash<QString, QPixmap> drawn;
    const QString key = name.toLower();
    auto it = drawn.constFind(key);
    if (it != drawn.constEnd())
        return *it;
    // Reached only on the first request for a name, so the warning is not repeated at each paint.
    qWarning("no picture named %s: a placeholder stands in", qPrintable(name));
    return *drawn.insert(key, drawPlaceholder(name));
}
} // namespace

void addImageFolder(const QString& folder) {
    // The folder added last is searched first; adding one again leaves its place unchanged.
    if (!extraFolders().contains(folder))
        extraFolders().prepend(folder);
}

QStringList imageFolders() {
    QStringList out = extraFolders();
    QStringList roots;
    // The program's folder is known only once the application object exists; before that the
    // search does without it.
    if (QCoreApplication::instance())
        roots << QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    roots << QDir::currentPath() + QStringLiteral("/resources");
    if (QByteArray(DOLVAN_SOURCE_DIR).size() > 0)
        roots << QString::fromUtf8(DOLVAN_SOURCE_DIR) + QStringLiteral("/resources");
    for (const QString& r : roots) {
        out << r + QStringLiteral("/icons") << r + QStringLiteral("/pictures") << r;
    }
    // Pictures built into the program as Qt resources: the project's images (platform/ui
    // embeds all of resources/), then what a program adds under the plain prefixes.
    out << QStringLiteral(":/resources/icons") << QStringLiteral(":/resources/pictures")
        << QStringLiteral(":/resources");
    out << QStringLiteral(":/icons") << QStringLiteral(":/pictures");
    return out;
}

QString imagePath(const QString& name) {
    const QString want = baseName(name);
    if (want.isEmpty())
        return {};
    static QHash<QString, QString> cache;
    auto it = cache.find(want);
    // A remembered file that has since gone is searched for afresh. Names that were not found are
    // not remembered, so a picture that appears later is picked up.
    if (it != cache.end() && QFileInfo::exists(*it))
        return *it;
    for (const QString& folder : imageFolders()) {
        QDir d(folder);
        if (!d.exists())
            continue;
        const auto files = d.entryInfoList(QDir::Files);
        QString found;
        for (const QFileInfo& fi : files) {
            if (fi.completeBaseName().toLower() != want)
                continue;
            const QString ext = fi.suffix().toLower();
            // A PNG beats the other forms of the same picture.
            if (ext == u"png" || found.isEmpty())
                found = fi.absoluteFilePath();
        }
        // The first folder with a match ends the search, so folder order outranks format: a GIF in
        // an earlier folder wins over a PNG in a later one.
        if (!found.isEmpty()) {
            cache.insert(want, found);
            return found;
        }
    }
    return {};
}

bool imageExists(const QString& name) {
    return !imagePath(name).isEmpty();
}

QPixmap imagePixmap(const QString& name) {
    const QString path = imagePath(name);
    if (!path.isEmpty()) {
        // Lists ask for their icons row by row at every paint: each file is read once.
        static QHash<QString, QPixmap> loaded;
        auto it = loaded.constFind(path);
        if (it != loaded.constEnd())
            return *it;
        QPixmap p(path);
        // A file that cannot be decoded is not remembered and falls through to the placeholder.
        if (!p.isNull()) {
            loaded.insert(path, p);
            return p;
        }
    }
    return placeholder(name);
}

QIcon imageIcon(const QString& name) {
    static QHash<QString, QIcon> icons;
    const QString key = name.trimmed().toLower();
    auto it = icons.constFind(key);
    if (it != icons.constEnd())
        return *it;
    QIcon icon(imagePixmap(name));
    // An icon made from a placeholder for a missing file is not kept, so the real picture can
    // replace it on a later call.
    if (!imagePath(name).isEmpty())
        icons.insert(key, icon);
    return icon;
}

void showPicture(QLabel* label, const QString& name) {
    if (QMovie* old = label->movie()) {
        label->setMovie(nullptr);
        old->deleteLater();
    }
    if (name.trimmed().isEmpty()) {
        label->clear();
        return;
    }
    const QString path = imagePath(name);
    if (!path.isEmpty()) {
        auto* movie = new QMovie(path, QByteArray(), label);
        // Only a picture with more than one frame plays as a movie. A still, or a format that
        // cannot tell its frame count, is shown as a pixmap instead.
        if (movie->isValid() && movie->frameCount() > 1) {
            label->setMovie(movie);
            movie->start();
            return;
        }
        delete movie;
    }
    label->setPixmap(imagePixmap(name));
}

} // namespace dlv
