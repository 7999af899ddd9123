// The tip markup and the settings text as tables: which pieces a line gives, what is reported as
// incomplete, how settings read, write and move with their pieces; the width bytes; and the
// parser fed random and cut-off markup.
#include "helptips/TipMarkup.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// A piece list written compactly: "type:name=text" per piece, "/" between lines' pieces.
QString describe(const TipPieces& pieces) {
    QStringList out;
    // Zero means that no piece has been seen yet. Lines count from 1, so the first piece gets no
    // slash in front, while the lines "a" and "b" give "String:S  1=a / String:S  2=b".
    int line = 0;
    for (const TipPiece& p : pieces) {
        QString s;
        if (line != 0 && p.line != line)
            s += QStringLiteral("/ ");
        line = p.line;
        s += p.type + u':' + p.name + u'=' + p.text;
        out << s;
    }
    // Pieces are joined by one blank, so a text that ends in a blank shows two before the next
    // piece.
    return out.join(u' ');
}

// Joins the parts with nothing between them, so a part must bring its own brackets, semicolons and
// terminators.
QString settingsText(const QStringList& parts) {
    // "«" stands for the terminator byte in the table below.
    return parts.join(QString()).replace(u'«', SettingEnd);
}

} // namespace

class TipMarkupTest : public QObject {
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void numbersAndLines();
    void settingsRead_data();
    void settingsRead();
    void settingsRoundTrip();
    void relink_data();
    void relink();
    void recordTexts();
    void fontSetting_data();
    void fontSetting();
    void tipWidth_data();
    void tipWidth();
    void squeeze();
    void fuzzRandom();
    void fuzzTruncated();
};

// Each row gives the markup lines, the pieces in the form describe() writes, and the numbers of
// the lines reported as incomplete, in order. The number in a name such as "S  1" is set off by
// two blanks that belong to the name; settings refer to pieces by exactly that spelling.
void TipMarkupTest::grammar_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QList<int>>("incomplete");
    using L = QStringList;
    using I = QList<int>;
    QTest::newRow("plain text") << L{"Hello there"} << "String:S  1=Hello there" << I{};
    QTest::newRow("rule") << L{"<HR>"} << "Line:=" << I{};
    QTest::newRow("rule lower case") << L{"<hr>"} << "Line:=" << I{};
    // A rule takes the whole line: the text before and after it gives no pieces.
    QTest::newRow("rule at position 5") << L{"abc <HR> def"} << "Line:=" << I{};
    // Here the tag stands at position 3 and is not taken as a rule, so its H makes it a web link
    // to "HR". The three blanks after the equals sign are the two of the text and the one that
    // joins the pieces.
    QTest::newRow("rule after two blanks is a link")
        << L{"  <HR>"} << "String:S  1=   HTTP:HTTP1=HR REGION:Region1=HR" << I{};
    // A doubled less-than is the way to write the character itself; it stays in the running text
    // and does not split it.
    QTest::newRow("two less-than inside") << L{"a<<b"} << "String:S  1=a<b" << I{};
    QTest::newRow("two less-than at end") << L{"ab<<"} << "String:S  1=ab<" << I{};
    QTest::newRow("bar between words") << L{"one|two"} << "String:S  1=one String:S  2=two" << I{};
    // The empty text before the bar is still a piece and uses up number 1, so the word after it is
    // number 2.
    QTest::newRow("bar at start") << L{"|two"} << "String:S  1= String:S  2=two" << I{};
    QTest::newRow("button B and digit") << L{"<B1>"} << "BUTTON:B1=" << I{};
    QTest::newRow("button four characters") << L{"<B123>"} << "BUTTON:B123=" << I{};
    // A button name has at most four characters. The parser gives up after the less-than and five
    // characters, reports the line, and goes on with what is left, here ">x", as plain text.
    QTest::newRow("button too long") << L{"<B1234>x"} << "String:S  1=>x" << I{1};
    QTest::newRow("button lower case keeps case") << L{"<b2>"} << "BUTTON:b2=" << I{};
    QTest::newRow("button then word with T")
        << L{"<B1>Then"} << "BUTTON:B1= String:S  1=Then" << I{};
    QTest::newRow("bullet") << L{"<T1> item"} << "BULLET:T1= String:S  1= item" << I{};
    QTest::newRow("text before tag") << L{"see <B1>"} << "String:S  1=see  BUTTON:B1=" << I{};
    // A link gives two pieces with the same text, an HTTP or LNK piece and a REGION piece. REGION
    // has its own counter, shared by both kinds of link.
    QTest::newRow("full web address")
        << L{"<http://example.org/a>"}
        << "HTTP:HTTP1=http://example.org/a REGION:Region1=http://example.org/a" << I{};
    QTest::newRow("web link with W")
        << L{"<www.example.org>"} << "HTTP:HTTP1=www.example.org REGION:Region1=www.example.org"
        << I{};
    QTest::newRow("drive letter is a web link")
        << L{"<c:\\docs\\a.txt>"} << "HTTP:HTTP1=c:\\docs\\a.txt REGION:Region1=c:\\docs\\a.txt"
        << I{};
    QTest::newRow("hash link") << L{"<#top>"} << "HTTP:HTTP1=#top REGION:Region1=#top" << I{};
    // Without the closing sign the whole rest of the line is used up: no piece comes out, just the
    // report.
    QTest::newRow("web link unclosed") << L{"<http://x"} << "" << I{1};
    QTest::newRow("tip link")
        << L{"Go <LINKOther Tip> now"}
        << "String:S  1=Go  LNK:LNK1=Other Tip REGION:Region1=Other Tip String:S  2= now" << I{};
    // 80 characters is the longest target accepted. With 81 the target is dropped, the line is
    // reported and the closing sign is left over as text, as the next row shows.
    QTest::newRow("tip link of 80 characters")
        << L{"<LINK" + QString(80, u'x') + ">"}
        << "LNK:LNK1=" + QString(80, u'x') + " REGION:Region1=" + QString(80, u'x') << I{};
    QTest::newRow("tip link of 81 characters")
        << L{"<LINK" + QString(81, u'x') + ">"} << "String:S  1=>" << I{1}; // after what it read
    // A less-than before a letter that starts no tag disappears, but it still ends the current
    // text, so one word becomes two pieces.
    QTest::newRow("not a tag") << L{"a<zb"} << "String:S  1=a String:S  2=zb" << I{};
    QTest::newRow("less-than at end") << L{"ab<"} << "String:S  1=ab" << I{};
    // Blanks at the end of a line give no piece, while blanks in front of a tag are kept, as in
    // the row with two blanks before the rule.
    QTest::newRow("trailing blanks dropped") << L{"ab|   "} << "String:S  1=ab" << I{};
    // An empty line gives a nameless piece that holds its place and takes no number, so "b" is S
    // 2 and not S  3.
    QTest::newRow("empty line keeps its place")
        << L{"a", "", "b"} << "String:S  1=a / String:= / String:S  2=b" << I{};
    QTest::newRow("counters run over the tip")
        << L{"<http://a> x", "<http://b>"}
        << "HTTP:HTTP1=http://a REGION:Region1=http://a String:S  1= x / HTTP:HTTP2=http://b "
           "REGION:Region2=http://b"
        << I{};
    QTest::newRow("incomplete on line 2")
        << L{"fine", "<Bxxxxx"} << "String:S  1=fine / String:S  2=x" << I{2};
}

void TipMarkupTest::grammar() {
    QFETCH(QStringList, lines);
    QFETCH(QString, pieces);
    QFETCH(QList<int>, incomplete);
    QList<int> reported;
    // The callback is called while parsing, so the list holds the reports in line order and would
    // show a line reported twice.
    const TipPieces p = ParseTipText(lines, [&](int line) { reported << line; });
    QCOMPARE(describe(p), pieces);
    QCOMPARE(reported, incomplete);
}

void TipMarkupTest::numbersAndLines() {
    const TipPieces p = ParseTipText({"a|b", "<HR>", "<B1>c"}, {});
    QCOMPARE(int(p.size()), 5);
    for (int i = 0; i < int(p.size()); ++i)
        QCOMPARE(p[i].controlNumber, i + 1);
    QCOMPARE(p[0].line, 1);
    QCOMPARE(p[2].line, 2);
    QCOMPARE(p[4].line, 3);
    // The rule is piece number 3 and its control is 302, so piece 1 has control 300. 299 would
    // belong to a piece number 0, which does not exist, and gives null.
    QCOMPARE(pieceOfControl(p, 302)->type, QStringLiteral("Line"));
    QVERIFY(pieceOfControl(p, 299) == nullptr);
    QVERIFY(ParseTipText({}, {}).empty());
}

// The text form is a piece name in brackets, followed by property, semicolon, value and terminator
// for each entry. The expected entries are listed in the order in which the parser must return
// them.
void TipMarkupTest::settingsRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries"); // "name.prop=value"
    QTest::newRow("one button") << settingsText({"[B1]CALL;EXE notepad«TOOLTIP;Open it«"})
                                << QStringList{"B1.CALL=EXE notepad", "B1.TOOLTIP=Open it"};
    QTest::newRow("two pieces") << settingsText({"[B1]TOOLTIP;x«[S  1]FONT;Arial,10,0,700«"})
                                << QStringList{"B1.TOOLTIP=x", "S  1.FONT=Arial,10,0,700"};
    // Entries come back sorted by piece name and then by property, whatever order the text had.
    QTest::newRow("key order") << settingsText({"[Z]A;1«[A]B;2«"}) << QStringList{"A.B=2", "Z.A=1"};
    QTest::newRow("same key replaced") << settingsText({"[A]P;1«P;2«"}) << QStringList{"A.P=2"};
    // A blank value is skipped without upsetting the entry behind it.
    QTest::newRow("blank value not stored") << settingsText({"[A]P;«Q;v«"}) << QStringList{"A.Q=v"};
    QTest::newRow("last entry without terminator")
        << settingsText({"[A]P;v"}) << QStringList{"A.P=v"};
    // Only LINKPROC and LINKCTL are dropped; another property of the same piece stays.
    QTest::newRow("old link entries dropped")
        << settingsText({"[LNK1]LINKPROC;Main«LINKCTL;?Ok«TOOLTIP;t«"})
        << QStringList{"LNK1.TOOLTIP=t"};
    QTest::newRow("text before first bracket ignored")
        << settingsText({"junk;x«[A]P;v«"}) << QStringList{"A.P=v"};
    // Name and property are cut from 25 to 20 characters and the value from 70 to 60; the entry
    // itself is kept.
    QTest::newRow("lengths cut")
        << settingsText(
               {"[" + QString(25, u'n') + "]" + QString(25, u'p') + ";" + QString(70, u'v') + "«"})
        << QStringList{QString(20, u'n') + "." + QString(20, u'p') + "=" + QString(60, u'v')};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TipMarkupTest::settingsRead() {
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QStringList got;
    for (const TipSetting& s : ParseTipSettings(text))
        got << s.controlName + u'.' + s.prop + u'=' + s.setting;
    QCOMPARE(got, entries);
}

void TipMarkupTest::settingsRoundTrip() {
    // The two B1 entries are stored with another piece between them and in the wrong property
    // order. Saving must still gather them under one bracket, CALL before TOOLTIP.
    TipSettings s;
    StoreTipSetting(s, {"B1", "TOOLTIP", "Press me", {}});
    StoreTipSetting(s, {"S  1", "FONT", "Arial,12,255,700", {}});
    StoreTipSetting(s, {"B1", "CALL", "MSG1024,3", {}});
    const QString text = SaveTipSettings(s);
    QCOMPARE(text,
             settingsText({"[B1]CALL;MSG1024,3«TOOLTIP;Press me«[S  1]FONT;Arial,12,255,700«"}));
    // One bracket for each piece, not for each entry.
    QCOMPARE(text.count(u'['), 2);
    const TipSettings back = ParseTipSettings(text);
    QCOMPARE(int(back.size()), 3);
    QCOMPARE(tipSettingOf(back, "B1", "CALL"), QStringLiteral("MSG1024,3"));
    QCOMPARE(tipSettingOf(back, "S  1", "FONT"), QStringLiteral("Arial,12,255,700"));
    QCOMPARE(tipSettingOf(back, "B1", "TOOLTIP"), QStringLiteral("Press me"));
    QVERIFY(!hasTipSetting(back, "B2", "CALL"));
}

// A setting follows the text it was recorded on. If that text is gone it stays with the piece of
// the same name, and if that piece is gone too it is dropped.
void TipMarkupTest::relink_data() {
    QTest::addColumn<QStringList>("before"); // markup the settings were recorded on
    QTest::addColumn<QStringList>("after");  // markup now
    QTest::addColumn<QString>("piece");      // the piece the FONT of "S  2" was on
    QTest::addColumn<QString>("expected");   // where it is now ("" dropped)
    QTest::newRow("unchanged") << QStringList{"a|bold|c"} << QStringList{"a|bold|c"} << "S  2"
                               << "S  2";
    // "bold" was the second text and is now the fourth, so its font moves to S  4, although a
    // piece named S  2 still exists.
    QTest::newRow("piece moved") << QStringList{"a|bold|c"} << QStringList{"x|y|a|bold"} << "S  2"
                                 << "S  4";
    QTest::newRow("case change stays") << QStringList{"a|bold"} << QStringList{"a|BOLD"} << "S  2"
                                       << "S  2";
    QTest::newRow("text gone, piece there")
        << QStringList{"a|bold"} << QStringList{"a|other"} << "S  2"
        << "S  2";
    QTest::newRow("text and piece gone") << QStringList{"a|bold"} << QStringList{"a"} << "S  2"
                                         << "";
    // Buttons have no text, so B1 and B2 look alike when compared by text. B1's setting must be
    // dropped here and not handed to B2.
    QTest::newRow("deleted button's call goes to no other button")
        << QStringList{"<B1> <B2>"} << QStringList{"<B2>"} << "B1"
        << "";
    QTest::newRow("button kept keeps its call")
        << QStringList{"<B1> <B2>"} << QStringList{"<B1>"} << "B1"
        << "B1";
}

void TipMarkupTest::relink() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, piece);
    QFETCH(QString, expected);
    TipPieces old = ParseTipText(before, {});
    TipSettings s;
    StoreTipSetting(s, {piece, "FONT", "Arial,10,0,700", {}});
    // Must run against the old pieces before the relink: it notes the text each setting belongs
    // to, which is what RelinkTipSettings then looks for among the new ones.
    RecordSettingTexts(s, old);
    TipPieces now = ParseTipText(after, {});
    RelinkTipSettings(s, now);
    if (expected.isEmpty())
        QVERIFY(s.empty());
    else {
        QCOMPARE(int(s.size()), 1);
        QCOMPARE(s[0].controlName, expected);
    }
    for (int i = 0; i < int(now.size()); ++i)
        QCOMPARE(now[i].controlNumber, i + 1); // back in number order
}

void TipMarkupTest::recordTexts() {
    TipPieces p = ParseTipText({"<LINK" + QString(90, u'y').left(80) + ">", "tail"}, {});
    TipSettings s;
    StoreTipSetting(s, {"LNK1", "TOOLTIP", "t", {}});
    StoreTipSetting(s, {"S  1", "FONT", "f", {}});
    // The settings are stored in the order in which their names sort, capitals before small
    // letters, so the indexes 0 to 2 below match the order of these calls.
    StoreTipSetting(s, {"gone", "FONT", "f", {}});
    RecordSettingTexts(s, p);
    QCOMPARE(tipSettingOf(s, "LNK1", "TOOLTIP"), QStringLiteral("t"));
    QCOMPARE(s[0].text, QString(80, u'y'));
    QCOMPARE(s[1].text, QStringLiteral("tail"));
    QVERIFY(s[2].text.isEmpty()); // its piece does not exist
}

// The last number is taken as the style, however many there are. "Arial,10" therefore gives style
// 10 and size 0, and "Arial,10,700" gives size 10 and style 700 with color 0; color needs all four
// parts. A part that is not a number counts as 0.
void TipMarkupTest::fontSetting_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("style");
    QTest::newRow("four parts") << "Arial,12,255,700"
                                << "Arial" << 12 << 255 << 700;
    QTest::newRow("face only") << "Arial"
                               << "Arial" << 0 << 0 << 0;
    QTest::newRow("face and one number") << "Arial,10"
                                         << "Arial" << 0 << 0 << 10;
    QTest::newRow("three parts") << "Arial,10,700"
                                 << "Arial" << 10 << 0 << 700;
    QTest::newRow("not numeric") << "Arial,big,red,x"
                                 << "Arial" << 0 << 0 << 0;
    QTest::newRow("empty parts") << ",,,"
                                 << "" << 0 << 0 << 0;
}

void TipMarkupTest::fontSetting() {
    QFETCH(QString, value);
    const TipFont f = SplitTipFontSetting(value);
    QTEST(f.face, "face");
    QTEST(f.size, "size");
    QTEST(f.color, "color");
    QTEST(f.style, "style");
    // 12988 is 8192 + 4096 + 700: two flag bits on top of a weight that counts as bold. The weight
    // must be recognised with the flags still mixed in.
    const dlv::FontDesc d =
        fontDescOf(SplitTipFontSetting("Arial,10,255,12988")); // 0x2000|0x1000|700
    QVERIFY(d.bold && d.italic && d.underline);
    // Joining and splitting again must put the style back in its place, also for rows that had
    // fewer than four parts.
    QCOMPARE(SplitTipFontSetting(joinTipFont(f)).style, f.style);
}

// Widths from 270 to 799 are kept; 0, 800 and -400 all come back as the default of 270.
void TipMarkupTest::tipWidth_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("width");
    QTest::newRow("0") << 0 << 270;
    QTest::newRow("270") << 270 << 270;
    QTest::newRow("271") << 271 << 271;
    QTest::newRow("799") << 799 << 799;
    QTest::newRow("800") << 800 << 270;
    QTest::newRow("negative") << -400 << 270;
}

void TipMarkupTest::tipWidth() {
    QFETCH(int, stored);
    QFETCH(int, width);
    QString other;
    // The width sits at the front of a text that holds other data behind it, so loading must leave
    // "rest" as it was.
    storeTipWidth(other, stored);
    other += QStringLiteral("rest");
    QCOMPARE(LoadTipWidth(other), width);
    QString again = other;
    QCOMPARE(LoadTipWidth(again), width); // the replacement was written back
    QVERIFY(other.endsWith(QStringLiteral("rest")));
    // LoadTipWidth changes its argument: an empty text grows to the two characters of the width.
    QString empty;
    QCOMPARE(LoadTipWidth(empty), 270); // two blanks of an empty memo
    QCOMPARE(empty.size(), 2);
}

void TipMarkupTest::squeeze() {
    QCOMPARE(SqueezeLinkTarget("Task List"), QStringLiteral("TaskList"));
    // The target is cut to 50 characters; blanks are taken out, as the line above shows.
    QCOMPARE(SqueezeLinkTarget(QString(60, u'a')).size(), 50);
}

void TipMarkupTest::fuzzRandom() {
    // Markup made of the characters that matter most, in random lines: every call returns, each
    // piece is numbered in order, and nothing is read from outside a line.
    QRandomGenerator rng(4711);
    // The angle brackets and the bar appear twice, which makes tags and splits come up more often.
    const QString alphabet = QStringLiteral("<<>>||BbTtHhWwFfLl#: ax«[];");
    for (int round = 0; round < 3000; ++round) {
        QStringList lines;
        // The upper bound is not included, so there are 1 to 5 lines of 0 to 119 characters. That
        // keeps every piece within the 120 checked below.
        const int n = rng.bounded(1, 6);
        for (int l = 0; l < n; ++l) {
            QString s;
            const int len = rng.bounded(0, 120);
            for (int i = 0; i < len; ++i)
                s += alphabet.at(rng.bounded(alphabet.size()));
            lines << s;
        }
        int reports = 0;
        const TipPieces p = ParseTipText(lines, [&](int line) {
            // A failed check inside the callback leaves just the callback; the test is still
            // marked as failed.
            QVERIFY(line >= 1 && line <= n);
            ++reports;
        });
        for (int i = 0; i < int(p.size()); ++i) {
            QCOMPARE(p[i].controlNumber, i + 1);
            QVERIFY(p[i].line >= 1 && p[i].line <= n);
            QVERIFY(p[i].text.size() <= 120);
        }
        const TipSettings s = ParseTipSettings(lines.join(QString()));
        // Saving and reading again may merge or lose entries of such random text, but must not
        // invent any, hence a bound and not an equality.
        QVERIFY(ParseTipSettings(SaveTipSettings(s)).size() <= s.size());
    }
}

void TipMarkupTest::fuzzTruncated() {
    // Every prefix of well-formed markup and settings: no crash, every call returns.
    const QString markup = QStringLiteral(
        "Hello <B1> press <T1> bullet <http://example.org/page> and <LINKOther Tip> a<<b | c");
    const QString settings =
        settingsText({"[B1]CALL;EXE tool --x«TOOLTIP;Run«[LNK1]LINKTIPCTL;OtherTip«"});
    // Runs from the empty text up to and including the full one.
    for (int cut = 0; cut <= markup.size(); ++cut) {
        // Many of these cuts end inside a tag, so the parser must also cope with incomplete markup
        // when it is given no callback.
        const TipPieces p = ParseTipText({markup.left(cut)}, {});
        for (const TipPiece& piece : p)
            QVERIFY(piece.text.size() <= cut);
    }
    for (int cut = 0; cut <= settings.size(); ++cut) {
        for (const TipSetting& s : ParseTipSettings(settings.left(cut))) {
            // The cut lengths must hold for an entry that ends early as well.
            QVERIFY(s.controlName.size() <= 20);
            QVERIFY(s.setting.size() <= 60);
        }
    }
    // The full line gives six texts, one button, one bullet and two links of two pieces each: 6 +
    // 1 + 1 + 4 = 12. The doubled less-than splits nothing, the bar does.
    QCOMPARE(int(ParseTipText({markup}, {}).size()), 12);
}

// The parser needs no windows, so an application object without a user interface is enough.
QTEST_GUILESS_MAIN(TipMarkupTest)
#include "tst_tipmarkup.moc"
