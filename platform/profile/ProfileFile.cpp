// INI profile files: parsed copies cached per path, rewritten whole and atomically on change.
#include "platform/profile/ProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dlv {

namespace {

// Reads and writes INI files through one parsed copy per path. load compares the file's DiskStamp
// with that of the cached copy and parses again when they differ; index builds the lookup table
// that value, contains and intValue consult. setValue edits a copy of the raw lines, so comments
// and unknown lines survive, saves them, and replaces the cached copy only after the save
// succeeds. The cache is one process-wide map without a lock, so calls must not overlap between
// threads.
struct DiskStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const DiskStamp&) const = default;
};

DiskStamp stampOf(const QString& path) {
    DiskStamp s;
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    // A missing path, or one that is no regular file, leaves the default stamp. Two such stamps
    // are equal, so a file that stays missing is served from its cached empty copy.
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;  // section or key name, trimmed
    QString value; // key lines: the decoded value
};

// Sorts a line by its first character and its first "=". Blank lines, ";" and "#" comments and
// anything unreadable stay Other, which index skips and setValue keeps.
ParsedLine parseLine(const QString& line) {
    ParsedLine p;
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return p;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        // The first "]" ends the name and the rest is ignored: "[ Main ] x" is section "Main".
        if (close > 0) {
            p.kind = LineKind::Section;
            p.name = t.mid(1, close - 1).trimmed();
        }
        return p;
    }
    const qsizetype eq = t.indexOf(u'=');
    // No "=" or nothing before it means no key. Only the first "=" splits, so "a=b=c" is key "a"
    // with value "b=c".
    if (eq <= 0)
        return p;
    p.kind = LineKind::Key;
    p.name = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    // Removes one pair of quotes, the counterpart of encodeValue. Trimming comes first, so blanks
    // inside the quotes survive.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    p.value = v;
    return p;
}

// The NUL between the folded names keeps pairs apart: section "ab" with key "c" and section "a"
// with key "bc" would otherwise share an entry.
QString lookupKey(const QString& section, const QString& key) {
    return section.trimmed().toCaseFolded() + QChar(0) + key.trimmed().toCaseFolded();
}

struct Parsed {
    DiskStamp stamp;
    QStringList lines;
    QHash<QString, QString> values; // first occurrence of section+key
};

void index(Parsed& p) {
    p.values.clear();
    QString section;
    bool inSection = false;
    for (const QString& line : std::as_const(p.lines)) {
        const ParsedLine pl = parseLine(line);
        if (pl.kind == LineKind::Section) {
            section = pl.name;
            // Keys above the first section header belong to no section and are left out of the
            // table.
            inSection = true;
        } else if (pl.kind == LineKind::Key && inSection) {
            const QString k = lookupKey(section, pl.name);
            if (!p.values.contains(k))
                p.values.insert(k, pl.value);
        }
    }
}

std::unordered_map<QString, std::shared_ptr<Parsed>>& cache() {
    static std::unordered_map<QString, std::shared_ptr<Parsed>> c;
    return c;
}

std::shared_ptr<Parsed> load(const QString& path) {
    // Taken before the file is read, so a change made during the read shows as a different stamp
    // on the next load. Callers hold the result by shared pointer, which keeps it alive when the
    // cache entry is replaced.
    const DiskStamp now = stampOf(path);
    auto& slot = cache()[path];
    if (slot && slot->stamp == now)
        return slot;
    auto p = std::make_shared<Parsed>();
    p->stamp = now;
    if (now.exists) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            QByteArray bytes = f.readAll();
            // A byte order mark left in place would stick to the first line and hide a section
            // header there.
            if (bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            QString text = QString::fromUtf8(bytes);
            // CR LF goes first; replacing single CRs first would turn each pair into two line
            // breaks and add blank lines.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(u'\r', u'\n');
            p->lines = text.split(u'\n');
            // A final line break makes split return an extra empty entry. Keeping it would add a
            // blank line to the file at each save.
            if (!p->lines.isEmpty() && p->lines.last().isEmpty())
                p->lines.removeLast();
        }
    }
    index(*p);
    slot = p;
    return p;
}

// Refuses names that would not read back from the file; forbidden is the character that ends the
// name there, "]" for a section and "=" for a key.
bool validName(const QString& name, QChar forbidden) {
    const QString t = name.trimmed();
    return !t.isEmpty() && !t.contains(u'\r') && !t.contains(u'\n') && !t.contains(forbidden);
}

QString encodeValue(QString v) {
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    // A value already in quotes gets a second pair, because parseLine strips one. Outer blanks
    // need quotes too, as parseLine trims the bare value.
    const bool quoted = v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"');
    if (quoted || v != v.trimmed())
        return u'"' + v + u'"';
    return v;
}

// Reads an optional sign and the digits after it, and ignores what follows: "12 px" gives 12, "px"
// gives nothing.
std::optional<long long> leadingInt(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    const qsizetype digitsStart = i;
    unsigned long long v = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        // Checked before multiplying, so v cannot wrap: the largest v let through gives at most
        // 9223372036854775809, which fits in 64 unsigned bits and is then refused below.
        if (v > 922337203685477580ULL)
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(t[i].unicode() - u'0');
        ++i;
    }
    if (i == digitsStart || v > 9223372036854775807ULL)
        return std::nullopt;
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

} // namespace

QString profileFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path counts as unset.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1String("/.config");
    return QDir::cleanPath(base + QLatin1String("/dolvan"));
}

QString profilePath(const QString& fileName) {
    const bool hasFolder = fileName.contains(u'/');
    const QString dir = hasFolder ? QFileInfo(fileName).path() : profileFolder();
    const QString name = hasFolder ? QFileInfo(fileName).fileName() : fileName;
    const QString exact = dir + u'/' + name;
    // The exact spelling wins before the folder is scanned for a name differing in case. When
    // neither exists the exact path is returned, so a later write creates it.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir + u'/' + e;
    }
    return exact;
}

ProfileFile::ProfileFile(const QString& fileName) : path_(profilePath(fileName)) {}

QString ProfileFile::value(const QString& section, const QString& key,
                           const QString& defaultValue) const {
    const auto p = load(path_);
    const auto it = p->values.constFind(lookupKey(section, key));
    return it == p->values.cend() ? defaultValue : *it;
}

bool ProfileFile::contains(const QString& section, const QString& key) const {
    return load(path_)->values.contains(lookupKey(section, key));
}

long long ProfileFile::intValue(const QString& section, const QString& key,
                                long long defaultValue) const {
    const auto p = load(path_);
    const auto it = p->values.constFind(lookupKey(section, key));
    if (it == p->values.cend())
        return defaultValue;
    return leadingInt(*it).value_or(defaultValue);
}

bool ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    // A key starting with one of these would be read back as a section header or a comment.
    if (!validName(section, u']') || !validName(key, u'=') || key.trimmed().startsWith(u'[') ||
        key.trimmed().startsWith(u';') || key.trimmed().startsWith(u'#'))
        return false;
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    const QString encoded = encodeValue(value);

    // A copy, so the cached lines still match the disk when the save fails.
    QStringList lines = load(path_)->lines;
    qsizetype sectionLine = -1;
    qsizetype keyLine = -1;
    qsizetype lastContent = -1; // last non-blank line of the matching section
    bool inMatch = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine pl = parseLine(lines[i]);
        if (pl.kind == LineKind::Section) {
            // The search ends with the first matching section. A key found only in a later section
            // of the same name is added to the first one, where index then finds it first.
            if (inMatch)
                break;
            if (sectionLine < 0 && pl.name.compare(sec, Qt::CaseInsensitive) == 0) {
                inMatch = true;
                sectionLine = i;
                lastContent = i;
            }
            continue;
        }
        if (!inMatch)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastContent = i;
        if (pl.kind == LineKind::Key && pl.name.compare(k, Qt::CaseInsensitive) == 0) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0) {
        // Keep the spelling the file already uses for the key.
        lines[keyLine] = parseLine(lines[keyLine]).name + u'=' + encoded;
    } else if (sectionLine >= 0) {
        // Goes below the last non-blank line, so blank lines before the next section stay there.
        // With the header at index 0, a key at 1 and a blank at 2, the new key lands at 2. An
        // empty section works too, since lastContent starts at its header.
        lines.insert(lastContent + 1, k + u'=' + encoded);
    } else {
        lines.append(u'[' + sec + u']');
        lines.append(k + u'=' + encoded);
    }

    QDir().mkpath(QFileInfo(path_).path());
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : std::as_const(lines)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    if (out.write(bytes) != bytes.size() || !out.commit())
        return false;

    // A new object rather than a change to the old one, which a reader may still hold. The stamp
    // is taken after the commit, because the rename gives the file a new identity.
    auto p = std::make_shared<Parsed>();
    p->lines = lines;
    p->stamp = stampOf(path_);
    index(*p);
    cache()[path_] = p;
    return true;
}

bool ProfileFile::setIntValue(const QString& section, const QString& key, long long value) {
    return setValue(section, key, QString::number(value));
}

// Resolves the path on every call, while the parsed copy still comes from the shared cache.
QString getProfileString(const QString& file, const QString& section, const QString& key,
                         const QString& defaultValue) {
    return ProfileFile(file).value(section, key, defaultValue);
}

bool putProfileString(const QString& file, const QString& section, const QString& key,
                      const QString& value) {
    return ProfileFile(file).setValue(section, key, value);
}

long long getProfileInt(const QString& file, const QString& section, const QString& key,
                        long long defaultValue) {
    return ProfileFile(file).intValue(section, key, defaultValue);
}

bool putProfileInt(const QString& file, const QString& section, const QString& key,
                   long long value) {
    return ProfileFile(file).setIntValue(section, key, value);
}

void clearProfileCache() {
    cache().clear();
}

} // namespace dlv
