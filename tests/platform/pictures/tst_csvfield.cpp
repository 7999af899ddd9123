// CSV export fields byte for byte: column classes, escaping, limits and formatted columns.
#include "platform/base/Dates.h"
#include "platform/pictures/CsvField.h"

#include <QtTest>

using namespace dlv;

// Qt Test keeps table cells in QVariant, so addColumn<Value> and QFETCH(Value, ...) need this
// registration. The macro belongs at global scope, hence the qualified name.
Q_DECLARE_METATYPE(dlv::Value)

class TestCsvField : public QObject {
    Q_OBJECT
private slots:
    // csvField takes no locale argument, so the date and time rows rest on the one set here,
    // before the first row runs.
    void initTestCase() { setPictureLocale(PictureLocale{}); } // M/d/yyyy, 12-hour "AM"/"PM"

    // The first two characters decide: an at sign plus s or n in either case, anything else being
    // Formatted. Validity plays no part, since "@s" alone is Text although tst_pictures lists it
    // as a bad picture.
    void columnClass_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("cls");
        QTest::newRow("@s75") << "@s75" << int(CsvColumnClass::Text);
        QTest::newRow("@S30") << "@S30" << int(CsvColumnClass::Text);
        QTest::newRow("@n5") << "@n5" << int(CsvColumnClass::Number);
        QTest::newRow("@N5") << "@N5" << int(CsvColumnClass::Number);
        QTest::newRow("@d2") << "@d2" << int(CsvColumnClass::Formatted);
        QTest::newRow("@D17B") << "@D17B" << int(CsvColumnClass::Formatted);
        QTest::newRow("@t7") << "@t7" << int(CsvColumnClass::Formatted);
        QTest::newRow("s35 without @") << "s35" << int(CsvColumnClass::Formatted);
        QTest::newRow("n9 without @") << "n9" << int(CsvColumnClass::Formatted);
        QTest::newRow("leading blank") << " @s35" << int(CsvColumnClass::Formatted);
        QTest::newRow("empty") << "" << int(CsvColumnClass::Formatted);
        QTest::newRow("@s alone") << "@s" << int(CsvColumnClass::Text);
        QTest::newRow("@ and blanks") << "@   " << int(CsvColumnClass::Formatted);
        // The NULs are appended as QChar because a C string literal would end at the first one.
        QTest::newRow("@n and NULs") << QString("@n") + QChar(0) + QChar(0)
                                     << int(CsvColumnClass::Number);
        QTest::newRow("blank between") << "@ s35" << int(CsvColumnClass::Formatted);
    }
    void columnClass() {
        QFETCH(QString, picture);
        QFETCH(int, cls);
        QCOMPARE(int(csvColumnClass(picture)), cls);
    }

    void fields_data() {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("expected");
        // Day numbers give 1 January 1801 the value 4, so this day is 73428 days later: 73432, the
        // figure the text and number rows expect.
        const Value jan15(dayNumberOf(2002, 1, 15));
        // text columns
        QTest::newRow("quote doubled") << Value("a\"b") << "@s35" << false << "\"a\"\"b\"";
        // The LF becomes the bar and the CR vanishes, as the next two rows show one by one.
        QTest::newRow("CR LF to one bar")
            << Value("line1\r\nline2") << "@s75" << false << "\"line1|line2\"";
        QTest::newRow("lone LF") << Value("a\nb") << "@s75" << false << "\"a|b\"";
        QTest::newRow("lone CR dropped") << Value("a\rb") << "@s75" << false << "\"ab\"";
        QTest::newRow("empty text") << Value("") << "@s12" << false << "\"\"";
        QTest::newRow("all blanks") << Value("     ") << "@s12" << false << "\"\"";
        QTest::newRow("trailing blanks cut") << Value("abc   ") << "@s12" << false << "\"abc\"";
        QTest::newRow("leading blanks kept") << Value("  abc") << "@s12" << false << "\"  abc\"";
        // In a text column the size neither cuts nor pads, unlike Picture, where "@s5" turns
        // abcdefg into abcde.
        QTest::newRow("width does not cut")
            << Value("a longer text") << "@s5" << false << "\"a longer text\"";
        QTest::newRow("upper S") << Value("x,y") << "@S30" << false << "\"x,y\"";
        QTest::newRow("date as text column") << jan15 << "@s12" << false << "\"73432\"";
        QTest::newRow("picture blanks ignored") << Value("v") << "@s35     " << false << "\"v\"";
        QTest::newRow("bar and at kept") << Value("a|b@c") << "@s35" << false << "\"a|b@c\"";
        // number columns
        QTest::newRow("number unquoted with commas") << Value("a, b") << "@n9" << false << "a, b";
        // The plain value is written, without the grouping comma that Picture puts into 12,345 for
        // "@n8".
        QTest::newRow("N5 integer") << Value(73000) << "@N5" << false << "73000";
        QTest::newRow("date as number") << jan15 << "@n9" << false << "73432";
        QTest::newRow("number trimmed") << Value("  12  ") << "@n5" << false << "12";
        QTest::newRow("number quote not escaped") << Value("a\"b") << "@n5" << false << "a\"b";
        QTest::newRow("empty number") << Value("") << "@n5" << false << "";
        // Number fields stop at 49 characters, far below the 4000 of text fields.
        QTest::newRow("number 49") << Value(QString(60, 'x')) << "@n5" << false << QString(49, 'x');
        // The four UTF-8 bytes make one character of two QChar units, 50 units in all. A cut at 49
        // would split the pair, so the whole character goes and 48 remain.
        QTest::newRow("number cut keeps whole characters")
            << Value(QString(48, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80")) << "@n5" << false
            << QString(48, 'x');
        QTest::newRow("negative decimal")
            << Value(Decimal{-1250, 2}) << "@n7.2" << false << "-12.50";
        // formatted columns
        QTest::newRow("d2") << jan15 << "@d2" << false << "\" 1/15/2002\"";
        QTest::newRow("d2 no date") << Value(0) << "@d2" << false << "\"  /  /    \"";
        QTest::newRow("D17B") << jan15 << "@D17B" << false << "\"1/15/2002\"";
        QTest::newRow("D17B no date") << Value(0) << "@D17B" << false << "\"          \"";
        QTest::newRow("t7") << Value(clockOf(14, 30)) << "@t7" << false << "\"2:30 PM\"";
        QTest::newRow("t7 no time") << Value(0) << "@t7" << false << "\"12:00 AM\"";
        QTest::newRow("T7B no time") << Value(0) << "@T7B" << false << "\"        \"";
        QTest::newRow("T7B time") << Value(clockOf(9, 5)) << "@T7B" << false << "\"9:05 AM\"";
        // Without the at sign the column is Formatted, so the size does count: the text is padded
        // to 20, and its inner quote is not doubled.
        QTest::newRow("s20 without @ pads")
            << Value("a\"b") << "s20" << false << "\"a\"b                 \"";
        QTest::newRow("invalid picture plain") << Value("x\"y") << "@q5" << false << "\"x\"y\"";
        // header fields
        QTest::newRow("header plain") << Value("Due Date") << "@s50" << true << "\"Due Date\"";
        // An opening bracket turns into an underscore and the closing one is dropped. Commas
        // change only in such bracketed names, as the two rows below show.
        QTest::newRow("header bracket") << Value("Note[2]") << "@s50" << true << "\"Note_2\"";
        QTest::newRow("header comma kept") << Value("a,b") << "@s50" << true << "\"a,b\"";
        QTest::newRow("header comma in bracket name")
            << Value("x[1,2]") << "@s50" << true << "\"x_1_2\"";
        QTest::newRow("header quote single") << Value("a\"b") << "@s50" << true << "\"a\"b\"";
    }
    void fields() {
        QFETCH(Value, value);
        QFETCH(QString, picture);
        QFETCH(bool, header);
        QFETCH(QString, expected);
        QCOMPARE(csvField(value, picture, header), expected);
    }

    // Text is cut to 4000, then escaped, then cut to 4000 again. The enclosing quotes come on top
    // of that limit, so a full field has 4002 characters.
    void textLimits() {
        // A 7000-character notes text keeps its first 4000 characters.
        QCOMPARE(csvField(Value(QString(7000, 'x')), "@s255"), '"' + QString(4000, 'x') + '"');
        // Doubling a quote at the end pushes the text past 4000: the end is lost, and a doubled
        // quote cut in two is dropped whole.
        QCOMPARE(csvField(Value(QString(3999, 'x') + "\"y"), "@s255"),
                 '"' + QString(3999, 'x') + '"');
        // Escaping gives 3998 + 2 + 1 = 4001 characters. Only the y is lost and the doubled quote
        // fits whole; the third quote closes the field.
        QCOMPARE(csvField(Value(QString(3998, 'x') + "\"y"), "@s255"),
                 '"' + QString(3998, 'x') + "\"\"\"");
        // Six quotes follow 3995 characters, so the cut at 4000 leaves five. The odd one is half a
        // pair and goes, leaving two pairs and the closing quote.
        QCOMPARE(csvField(Value(QString(3995, 'x') + "\"\"\"y"), "@s255"),
                 '"' + QString(3995, 'x') + "\"\"\"\"\"");
        // The cut to 4000 comes before the escaping: a line break beyond it is never seen.
        QCOMPARE(csvField(Value(QString(4000, 'x') + "\r\nmore"), "@s255"),
                 '"' + QString(4000, 'x') + '"');
        // Removing carriage returns shortens the text and nothing comes back in its place.
        QCOMPARE(csvField(Value(QString(3998, 'x') + "\r\nyy"), "@s255"),
                 '"' + QString(3998, 'x') + "|\"");
        // A long picture is cut to 30 characters before it is read.
        QCOMPARE(csvField(Value(5), "@n" + QString(40, ' ') + "x"), QString("5"));
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below has to stay, because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCsvField)
#include "tst_csvfield.moc"
