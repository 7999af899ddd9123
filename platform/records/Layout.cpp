// Layout lookups and the signature stored in every record file.
#include "platform/records/Layout.h"

#include <QCryptographicHash>

namespace dlv {

// Looks up fields, keys and notes by name in a layout's lists and condenses the layout into one
// hash, which RecordFile stores in a new file and compares at the next open. Each lookup scans
// from the front and returns the first name equal but for case, so its result indexes the matching
// vector. The hash is taken over a text that follows declaration order, so moving a field or key
// changes it too.
int LayoutDef::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int LayoutDef::keyIndex(const QString& name) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int LayoutDef::notesIndex(const QString& name) const {
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

namespace {
// "TOD:Task" and "IN:TASK" name the same stored field: the label prefix is the declaring
// program's, not the file's.
QString withoutPrefix(const QString& name) {
    // "TOD:Task" has its colon at 3, so the text from 4 on gives "TASK"; a name without a colon is
    // used whole.
    const qsizetype colon = name.indexOf(u':');
    return (colon < 0 ? name : name.mid(colon + 1)).toUpper();
}
} // namespace

QString LayoutDef::signature() const {
    // A record of 8 bytes with one Text field "TOD:Task" gives "8;TASK,0,0,8,0" before keys and
    // notes.
    QString s = QString::number(recordSize);
    for (const auto& f : fields)
        s += QStringLiteral(";%1,%2,%3,%4,%5")
                 .arg(withoutPrefix(f.name))
                 .arg(static_cast<int>(f.type))
                 .arg(f.offset)
                 .arg(f.size)
                 .arg(f.decimals);
    for (const auto& n : notes)
        s += QStringLiteral(";N%1,%2").arg(withoutPrefix(n.name)).arg(n.maxChars);
    for (const auto& k : keys) {
        s += QStringLiteral(";K%1,%2%3%4")
                 .arg(withoutPrefix(k.name))
                 .arg(k.unique)
                 .arg(k.optional)
                 .arg(k.autoNumber);
        for (const auto& p : k.parts)
            s += QStringLiteral(",%1%2").arg(p.field).arg(p.descending ? u'D' : u'A');
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace dlv
