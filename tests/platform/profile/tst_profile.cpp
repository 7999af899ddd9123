// INI profile files: exact values, preserved lines, names ignoring case, defaults, atomic rewrites.
#include "platform/profile/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace dlv;

namespace {

// Reads in binary mode, so the tests compare the exact CR and LF bytes on disk. A file that can't
// be opened gives an empty array, the same result as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Creates the parent folder first, because init() has removed the profile folder before each case.
// A failing QVERIFY leaves through a plain return, so this helper has to stay void.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes may still be buffered here; f closes at the end of the scope and flushes them, so
    // callers can read the file straight after the call.
    f.write(bytes);
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before each data row. It deletes the
    // whole profile folder, which lies under XDG_CONFIG_HOME, so that variable has to point at a
    // scratch directory for the run.
    void init() {
        // Every case starts from an empty profile folder and working folder.
        QDir(profileFolder()).removeRecursively();
        // This path is relative to the current directory; pathWithFolderUsedAsGiven() creates it
        // outside the profile folder.
        QDir("sub").removeRecursively();
        // The files were deleted behind the cache's back, so it is emptied too and no case depends
        // on what an earlier one had loaded.
        clearProfileCache();
    }

    void profileFolderFollowsXdg() {
        const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/dolvan";
        // cleanPath lets the variable end in a slash: "/tmp/c/" gives "/tmp/c//dolvan", which
        // compares as "/tmp/c/dolvan".
        QCOMPARE(profileFolder(), QDir::cleanPath(folder));
        QCOMPARE(profilePath("DLV22.INI"), QDir::cleanPath(folder) + "/DLV22.INI");
        QVERIFY(putProfileString("DLV22.INI", "ConfigOptions", "NameFilter", "All Staff"));
        QVERIFY(QFile::exists(QDir::cleanPath(folder) + "/DLV22.INI"));
        // A name that already holds a folder is returned unchanged; only bare names are placed in
        // the profile folder.
        QCOMPARE(profilePath("local/x.ini"), QString("local/x.ini"));
    }

    // Most rows hold characters that mean something in INI syntax, at a place where a careless
    // parser would cut, trim or unquote the value.
    void valuesRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "All Staff";
        QTest::newRow("comma") << "50R(2)*~Update:~R(0)@D17B@43C(2)|*~Date & Time~";
        QTest::newRow("semicolon") << "a;b ; c";
        QTest::newRow("backslash") << "C:\\data\\todo.tps\\";
        QTest::newRow("at and bar") << "@s75@|M~Task~@n-14|";
        QTest::newRow("equals") << "a=b==c";
        QTest::newRow("hash") << "#not a comment";
        QTest::newRow("leading semicolon") << ";not a comment";
        QTest::newRow("quotes inside") << "say \"hi\" now";
        QTest::newRow("quoted whole") << "\"quoted\"";
        QTest::newRow("outer blanks") << "  padded  ";
        // A key stored with an empty value is still present, so the read has to give "" and not
        // "default".
        QTest::newRow("empty") << "";
        QTest::newRow("bracket") << "[NotASection]";
        QTest::newRow("unicode") << QString::fromUtf8("Müller – Zoë");
    }
    // The first read may be answered from memory. The second follows a cleared cache and so proves
    // that the written text itself carries the value.
    void valuesRoundTrip() {
        QFETCH(QString, value);
        QVERIFY(putProfileString("t.ini", "Sec", "Key", value));
        QCOMPARE(getProfileString("t.ini", "Sec", "Key", "default"), value);
        clearProfileCache(); // and from a fresh parse of the file
        QCOMPARE(getProfileString("t.ini", "Sec", "Key", "default"), value);
    }

    void lineBreaksInValuesBecomeBlanks() {
        // A CR LF pair turns into one blank, not two, while a lone LF or CR gives one each. Kept
        // as breaks, they would let a value start a section of its own, which the lookup of X in
        // Evil rules out.
        QVERIFY(putProfileString("t.ini", "Sec", "Key", "one\r\n[Evil]\nX=1\rend"));
        QCOMPARE(getProfileString("t.ini", "Sec", "Key"), QString("one [Evil] X=1 end"));
        QCOMPARE(getProfileString("t.ini", "Evil", "X", "none"), QString("none"));
        const QByteArray bytes = readAll(profilePath("t.ini"));
        QCOMPARE(bytes, QByteArray("[Sec]\r\nKey=one [Evil] X=1 end\r\n"));
    }

    void badNamesRefused_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty section") << ""
                                       << "k";
        // A key of blanks only counts as empty.
        QTest::newRow("empty key") << "s"
                                   << "  ";
        // Written out, this would be "a=b=v", which reads back as key "a" with value "b=v".
        QTest::newRow("key with =") << "s"
                                    << "a=b";
        QTest::newRow("key with LF") << "s"
                                     << "a\nb";
        QTest::newRow("section with ]") << "a]b"
                                        << "k";
        QTest::newRow("section with CR") << "a\rb"
                                         << "k";
        QTest::newRow("key like a section") << "s"
                                            << "[x]";
        QTest::newRow("key like a comment") << "s"
                                            << ";x";
    }
    // Refusal has to come before anything is written: init() left no t.ini, so a file found
    // afterwards could only come from the refused call.
    void badNamesRefused() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QVERIFY(!putProfileString("t.ini", section, key, "v"));
        QVERIFY(!QFile::exists(profilePath("t.ini")));
    }

    // The input mixes LF and CR LF, and a rewrite turns every line ending into CR LF. A changed
    // line loses the blanks around "=" but keeps the key as the file spelled it: "b = 2 " set
    // through "B" becomes "b=two". A new key goes after the section's last non-blank line, and a
    // new section goes at the end.
    void otherLinesAndOrderKept() {
        const QString path = profileFolder() + "/keep.ini";
        writeAll(path, "; leading comment\n"
                       "[First]\n"
                       "a=1\n"
                       "# hash comment\n"
                       "garbage line without equals\n"
                       "b = 2 \n"
                       "\n"
                       "[Second]\r\n"
                       "c=3\r\n");
        QVERIFY(putProfileString("keep.ini", "first", "B", "two"));
        QVERIFY(putProfileString("keep.ini", "FIRST", "new", "x"));
        QVERIFY(putProfileString("keep.ini", "Third", "d", "4"));
        QCOMPARE(readAll(path), QByteArray("; leading comment\r\n"
                                           "[First]\r\n"
                                           "a=1\r\n"
                                           "# hash comment\r\n"
                                           "garbage line without equals\r\n"
                                           "b=two\r\n"
                                           "new=x\r\n"
                                           "\r\n"
                                           "[Second]\r\n"
                                           "c=3\r\n"
                                           "[Third]\r\n"
                                           "d=4\r\n"));
        QCOMPARE(getProfileString("keep.ini", "second", "C"), QString("3"));
    }

    // Lookup finds the existing file whatever case is asked for, and writes keep the spelling of
    // file, section and key already on disk. The closing folder listing shows that no second file
    // such as MIXED.ini appeared beside it.
    void namesIgnoreCase() {
        const QString path = profileFolder() + "/Mixed.Ini";
        writeAll(path, "[ConfigOptions]\nNameFilter=All Staff\n");
        QCOMPARE(profilePath("MIXED.INI"), path);
        QCOMPARE(getProfileString("mixed.ini", "CONFIGOPTIONS", "namefilter"),
                 QString("All Staff"));
        QVERIFY(putProfileString("MIXED.ini", "configoptions", "NAMEFILTER", "Alarms Off"));
        QCOMPARE(readAll(path), QByteArray("[ConfigOptions]\r\nNameFilter=Alarms Off\r\n"));
        QCOMPARE(QDir(profileFolder()).entryList(QDir::Files), QStringList{"Mixed.Ini"});
    }

    // Duplicates occur both within a section and as a repeated section differing in case. Reading
    // and writing have to pick the same line, or a value just written would not be the one read
    // back.
    void firstOfDuplicatesWins() {
        const QString path = profileFolder() + "/dup.ini";
        writeAll(path, "[S]\nk=first\nk=second\n[s]\nk=third\n");
        QCOMPARE(getProfileString("dup.ini", "S", "k"), QString("first"));
        QVERIFY(putProfileString("dup.ini", "S", "k", "new"));
        QCOMPARE(readAll(path), QByteArray("[S]\r\nk=new\r\nk=second\r\n[s]\r\nk=third\r\n"));
    }

    void missingGivesDefault() {
        QCOMPARE(getProfileString("absent.ini", "S", "k", "dflt"), QString("dflt"));
        // Reading must not create the file.
        QVERIFY(!QFile::exists(profilePath("absent.ini")));
        QVERIFY(!QDir(profileFolder()).exists() || !QFile::exists(profilePath("absent.ini")));
        QVERIFY(putProfileString("p.ini", "S", "k", "v"));
        QCOMPARE(getProfileString("p.ini", "Other", "k", "d1"), QString("d1"));
        QCOMPARE(getProfileString("p.ini", "S", "other", "d2"), QString("d2"));
        QCOMPARE(getProfileInt("p.ini", "S", "other", 42), 42LL);
        // contains() tells a missing key from a stored one without relying on a default value.
        QVERIFY(!ProfileFile("p.ini").contains("S", "other"));
        QVERIFY(ProfileFile("p.ini").contains("s", "K"));
        // Keys before the first section belong to no section.
        writeAll(profileFolder() + "/nosec.ini", "k=v\n[S]\n");
        QCOMPARE(getProfileString("nosec.ini", "S", "k", "d"), QString("d"));
    }

    void integers_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("plain") << "123" << 123LL;
        QTest::newRow("negative") << "-45" << -45LL;
        QTest::newRow("blanks") << "  7 " << 7LL;
        // Parsing stops at the first character that is not a digit, so "12px" gives 12, while
        // "abc" has no leading number and gives the default.
        QTest::newRow("trailing text") << "12px" << 12LL;
        QTest::newRow("no digits") << "abc" << -1LL;
        QTest::newRow("empty") << "" << -1LL;
        // Twenty digits exceed the 64-bit maximum of 9223372036854775807; the result is the
        // default, neither wrapped nor clamped.
        QTest::newRow("overflow") << "99999999999999999999" << -1LL;
    }
    void integers() {
        QFETCH(QString, stored);
        QFETCH(qlonglong, expected);
        QVERIFY(putProfileString("i.ini", "W", "X", stored));
        QCOMPARE(getProfileInt("i.ini", "W", "X", -1), expected);
        QVERIFY(putProfileInt("i.ini", "W", "Y", -2147483648LL));
        QCOMPARE(getProfileInt("i.ini", "W", "Y"), -2147483648LL);
    }

    void changesOnDiskAreSeen() {
        const QString path = profileFolder() + "/ext.ini";
        writeAll(path, "[S]\nk=one\n");
        // This read loads the file into the cache, so the later ones can show whether a stale copy
        // is served.
        QCOMPARE(getProfileString("ext.ini", "S", "k"), QString("one"));
        // Another program replaces the file (new inode, same size): the cache must notice.
        const QString tmp = profileFolder() + "/ext.tmp";
        writeAll(tmp, "[S]\nk=two\n");
        // QFile::rename does not overwrite an existing file, so the old one has to go first.
        QFile::remove(path);
        QVERIFY(QFile::rename(tmp, path));
        QCOMPARE(getProfileString("ext.ini", "S", "k"), QString("two"));
        // And a removed file reads as missing.
        QFile::remove(path);
        QCOMPARE(getProfileString("ext.ini", "S", "k", "gone"), QString("gone"));
    }

    void writeFailureLeavesFileAndReportsFalse() {
        // A folder where the file should be cannot be replaced by a file.
        QDir().mkpath(profileFolder() + "/blocked.ini");
        QVERIFY(!putProfileString("blocked.ini", "S", "k", "v"));
        QVERIFY(QFileInfo(profileFolder() + "/blocked.ini").isDir());
    }

    void pathWithFolderUsedAsGiven() {
        QVERIFY(putProfileString("sub/own.ini", "S", "k", "v"));
        QVERIFY(QFile::exists(QDir::currentPath() + "/sub/own.ini"));
        QVERIFY(!QFile::exists(profileFolder() + "/own.ini"));
        // Case is ignored for names with a folder as well.
        QCOMPARE(getProfileString("sub/OWN.INI", "S", "k"), QString("v"));
        QCOMPARE(readAll("sub/own.ini"), QByteArray("[S]\r\nk=v\r\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir("sub").entryList(QDir::Files), QStringList{"own.ini"});
    }

    // The sum, 20000 reads of 10, also proves that each read found the value. The limit of 3000 ms
    // allows 0.15 ms per read and is loose enough for slow machines.
    void manyReadsAreCheap() {
        QVERIFY(putProfileString("fast.ini", "Win", "X", "10"));
        QElapsedTimer t;
        t.start();
        long long sum = 0;
        for (int i = 0; i < 20000; ++i)
            sum += getProfileInt("fast.ini", "win", "x");
        QCOMPARE(sum, 200000LL);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
