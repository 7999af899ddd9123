// INI profile files: values by section and key, with every other line of the file kept as it was.
// Files named without a folder live in the shared profile folder.
#pragma once

#include <QString>
#include <QStringList>

namespace dlv {

// $XDG_CONFIG_HOME/dolvan, or ~/.config/dolvan; not created by asking.
QString profileFolder();
// The path a profile name stands for. A bare name lives in the profile folder; a name with a
// folder is taken as given. Either way an existing file whose name differs only in case is used.
QString profilePath(const QString& fileName);

// One profile file. Section and key names ignore case; the first matching section and key win.
// Reads are served from a parsed copy shared by every ProfileFile of the same path, which is read
// again when the file on disk changed (size, modification time or identity).
//
// Values are stored as given, "," ";" "\" "@" "|" and "=" included; a value with leading or
// trailing blanks, or one wrapped in double quotes, is written quoted so that it reads back
// exactly. A value cannot span lines: each line break (CR LF, CR or LF) in it is stored as one
// blank. Section and key names that hold a line break, a key holding "=", a section holding "]",
// and empty names are refused.
class ProfileFile {
public:
    explicit ProfileFile(const QString& fileName);

    const QString& path() const { return path_; }

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    bool contains(const QString& section, const QString& key) const;
    // A key present but holding no integer gives the default as well.
    long long intValue(const QString& section, const QString& key,
                       long long defaultValue = 0) const;

    // Writes the whole file again (temporary file renamed over it), lines ending in CR LF.
    // False when the name is refused or the file cannot be written; the file is then unchanged.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool setIntValue(const QString& section, const QString& key, long long value);

private:
    QString path_;
};

QString getProfileString(const QString& file, const QString& section, const QString& key,
                         const QString& defaultValue = QString());
bool putProfileString(const QString& file, const QString& section, const QString& key,
                      const QString& value);
long long getProfileInt(const QString& file, const QString& section, const QString& key,
                        long long defaultValue = 0);
bool putProfileInt(const QString& file, const QString& section, const QString& key,
                   long long value);

// Drops every parsed copy (tests that write files behind the cache's back within one tick).
void clearProfileCache();

} // namespace dlv
