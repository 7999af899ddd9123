// Key bytes must sort as the keys do: case-folded text, trailing blanks, descending parts,
// signed numbers, dates, times and decimals; and generic field access through the layout.
#include "platform/records/KeyEncoder.h"
#include "platform/records/RecordImage.h"
#include "tests/platform/records/TestLayout.h"

#include <QtTest>

using namespace dlv;
using namespace dlvtest;

// Checks the key encoder and the generic field access against one shared layout, wholly in memory
// and with no record file. A value goes through image() into a record buffer, keyOf() turns that
// into key bytes, and plain byte comparison must then give the order wanted of the values. The
// later tests fill images by hand, where several fields or a key of the layout are involved.
class TestKeys : public QObject {
    Q_OBJECT

    LayoutDef layout = itemLayout();

    // Clearing first gives the other fields their blank or zero state, so two images differ in the
    // tested field alone. A value that is refused ends the program through qFatal, because QVERIFY
    // returns without a value and cannot be used in a function that returns one.
    QByteArray image(int field, const QVariant& v) {
        QByteArray img(static_cast<qsizetype>(layout.recordSize), '\0');
        RecordImage::clear(layout, img.data());
        if (!RecordImage::setValue(layout, img.data(), field, v))
            qFatal("value does not fit");
        return img;
    }
    // The part list is made here from one field and a direction, so a field can be tested in both
    // directions without a key for it in the layout.
    QByteArray keyOf(int field, const QVariant& v, bool descending = false) {
        const QByteArray img = image(field, v);
        return KeyEncoder::encodeParts(layout, {{field, descending}}, img.constData());
    }

private slots:
    void orderOfParts_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("expected"); // sign of compare(a, b)

        QTest::newRow("text case folded")
            << int(fName) << QVariant("apple") << QVariant("APPLE") << false << 0;
        QTest::newRow("text trailing blanks")
            << int(fName) << QVariant("ann  ") << QVariant("Ann") << false << 0;
        QTest::newRow("text order ignores case")
            << int(fName) << QVariant("apple") << QVariant("Banana") << false << -1;
        QTest::newRow("text prefix first")
            << int(fName) << QVariant("Ann") << QVariant("Anne") << false << -1;
        QTest::newRow("text unicode folding") << int(fName) << QVariant(QString::fromUtf8("ÄRGER"))
                                              << QVariant(QString::fromUtf8("ärger")) << false << 0;
        QTest::newRow("text blank first")
            << int(fName) << QVariant("") << QVariant("a") << false << -1;
        QTest::newRow("text descending")
            << int(fName) << QVariant("Yes") << QVariant("No") << true << -1;
        // Reversing the letters is not enough for a descending part: the end of the shorter text
        // must be reversed too, so that Ann comes after Anne.
        QTest::newRow("text descending prefix")
            << int(fName) << QVariant("Ann") << QVariant("Anne") << true << 1;
        QTest::newRow("text descending blank last")
            << int(fName) << QVariant("") << QVariant("No") << true << 1;
        // As raw two's complement, -5 is FFFFFFFB and would sort after 3; the encoding has to
        // bring negative numbers below the others.
        QTest::newRow("long negative")
            << int(fAmount) << QVariant(-5) << QVariant(3) << false << -1;
        QTest::newRow("long both negative")
            << int(fAmount) << QVariant(-500) << QVariant(-3) << false << -1;
        // Guards the byte order: with the low byte first, 255 would begin FF 00 and 256 would
        // begin 00 01, and they would sort the wrong way round.
        QTest::newRow("long big") << int(fAmount) << QVariant(255) << QVariant(256) << false << -1;
        QTest::newRow("long descending")
            << int(fAmount) << QVariant(-5) << QVariant(3) << true << 1;
        QTest::newRow("short negative") << int(fRank) << QVariant(-1) << QVariant(0) << false << -1;
        // 3000000000 is above 2147483647, so an encoder that took the field as signed would put it
        // below 5.
        QTest::newRow("ulong high bit")
            << int(fNumber) << QVariant(5) << QVariant(3000000000LL) << false << -1;
        QTest::newRow("date") << int(fDue) << QVariant(dayNumberOf(2024, 12, 31))
                              << QVariant(dayNumberOf(2025, 1, 1)) << false << -1;
        QTest::newRow("no date first")
            << int(fDue) << QVariant(0) << QVariant(dayNumberOf(1801, 1, 1)) << false << -1;
        QTest::newRow("time") << int(fAt) << QVariant(clockOf(9, 59)) << QVariant(clockOf(10, 0))
                              << false << -1;
        QTest::newRow("decimal negative")
            << int(fPct) << QVariant("-0.01") << QVariant("0") << false << -1;
        // Compared as text, "99.99" would come after "100"; as hundredths they are 9999 and 10000.
        QTest::newRow("decimal fraction")
            << int(fPct) << QVariant("99.99") << QVariant("100") << false << -1;
        QTest::newRow("decimal equal")
            << int(fPct) << QVariant("1.5") << QVariant("1.50") << false << 0;
    }
    void orderOfParts() {
        QFETCH(int, field);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, descending);
        QFETCH(int, expected);
        const QByteArray ka = keyOf(field, a, descending);
        const QByteArray kb = keyOf(field, b, descending);
        // QByteArray compares unsigned bytes over the whole length, zero bytes included. Testing
        // both directions brings the result down to -1, 0 or 1, the form used in the expected
        // column.
        const int c = ka < kb ? -1 : (kb < ka ? 1 : 0);
        QCOMPARE(c, expected);
        // The generic field compare agrees for ascending parts.
        if (!descending) {
            // compareField works on the record images, not on key bytes, and is given no
            // direction, so descending rows have nothing to compare with here.
            const QByteArray ia = image(field, a), ib = image(field, b);
            QCOMPARE(RecordImage::compareField(layout, ia.constData(), ib.constData(), field),
                     expected);
        }
    }

    // A shorter first part must not let the second part decide against the first.
    void multiPartKeysCompareFirstPartFirst() {
        // Joined without an end mark, the parts would read Azzz and ABaaa, and z against B would
        // put a last. The end of the first part must therefore sort below any letter that could
        // follow it.
        QByteArray a = image(fGroup, "A");
        RecordImage::setText(layout, a.data(), fName, "zzz");
        QByteArray b = image(fGroup, "AB");
        RecordImage::setText(layout, b.data(), fName, "aaa");
        const auto& key = layout.keys[kGroup];
        QVERIFY(KeyEncoder::encode(layout, key, a.constData()) <
                KeyEncoder::encode(layout, key, b.constData()));
        // The one-part prefix of a is a prefix of its full key.
        QVERIFY(KeyEncoder::encode(layout, key, a.constData())
                    .startsWith(KeyEncoder::encodePrefix(layout, key, a.constData(), 1)));
    }

    void optionalKeyLeavesOutBlankRecords() {
        QByteArray img(static_cast<qsizetype>(layout.recordSize), '\0');
        RecordImage::clear(layout, img.data());
        // A null key means that the record gets no entry. Both parts of this optional key are
        // blank here, while the name key below is not optional and encodes even a blank name.
        QVERIFY(KeyEncoder::encode(layout, layout.keys[kGroup], img.constData()).isNull());
        QVERIFY(!KeyEncoder::encode(layout, layout.keys[kName], img.constData()).isNull());
        RecordImage::setText(layout, img.data(), fName, "x"); // second part set: has an entry
        QVERIFY(!KeyEncoder::encode(layout, layout.keys[kGroup], img.constData()).isNull());
    }

    // The result is the first byte string above everything that starts with the prefix: trailing
    // FF bytes are dropped and the last one left is raised by one. For two FF bytes no such string
    // exists, so the result is empty.
    void prefixEnd() {
        QCOMPARE(KeyEncoder::prefixEnd(QByteArray("ab\0", 3)), QByteArray("ab\1", 3));
        QCOMPARE(KeyEncoder::prefixEnd(QByteArray("a\xff", 2)), QByteArray("b"));
        QVERIFY(KeyEncoder::prefixEnd(QByteArray("\xff\xff", 2)).isEmpty());
    }

    void fieldAccess() {
        // The fill is neither blank nor zero, so a byte that clear() failed to set would show in
        // the checks that follow.
        QByteArray img(static_cast<qsizetype>(layout.recordSize), '\x55');
        RecordImage::clear(layout, img.data());
        // rec looks straight into the bytes of img, so values written by field number can be read
        // back through the typed record. Do not keep a copy of img while rec is in use: the next
        // data() call would detach and leave rec on the old bytes.
        auto* rec = reinterpret_cast<ItemRecord*>(img.data());
        QCOMPARE(QByteArray(rec->Name.bytes, 20), QByteArray(20, ' '));
        QCOMPARE(rec->Amount.get(), 0);
        QCOMPARE(rec->Pct.get().units, 0);

        QVERIFY(RecordImage::setText(layout, img.data(), layout.fieldIndex("itm:name"), "Ann"));
        QCOMPARE(rec->Name.str(), QString("Ann"));
        QVERIFY(RecordImage::setInteger(layout, img.data(), fAmount, -42));
        QCOMPARE(RecordImage::text(layout, img.constData(), fAmount), QString("-42"));
        QVERIFY(RecordImage::setDate(layout, img.data(), fDue, dayNumberOf(2025, 3, 1)));
        QCOMPARE(rec->Due.get(), dayNumberOf(2025, 3, 1));
        QVERIFY(RecordImage::setTime(layout, img.data(), fAt, clockOf(13, 5)));
        QCOMPARE(rec->At.get(), clockOf(13, 5));
        QVERIFY(RecordImage::setText(layout, img.data(), fPct, "12.5"));
        QCOMPARE(RecordImage::text(layout, img.constData(), fPct), QString("12.50"));
        QCOMPARE(RecordImage::decimal(layout, img.constData(), fPct).units, 1250);
        // Values that do not fit are refused and leave the field alone.
        QVERIFY(!RecordImage::setInteger(layout, img.data(), fRank, 40000));
        // Rank has 16 bits and ends at 32767, so 40000 is refused and the zero from clear() is
        // still there.
        QCOMPARE(rec->Rank.get(), 0);
        QVERIFY(!RecordImage::setText(layout, img.data(), fPct, "1000"));
        QCOMPARE(RecordImage::text(layout, img.constData(), fPct), QString("12.50"));
        QVERIFY(!RecordImage::setText(layout, img.data(), fAmount, "abc"));
        // Text never cut inside a character: 19 ASCII + a two-byte letter does not fit 20.
        QVERIFY(!RecordImage::setText(layout, img.data(), fName,
                                      QString(19, 'x') + QString::fromUtf8("é")));
        // The letter needs bytes 20 and 21. The call reports failure, yet the 19 letters that fit
        // are stored, unlike a refused number, which changes nothing.
        QCOMPARE(rec->Name.str(), QString(19, 'x'));
        QVERIFY(RecordImage::isBlankOrZero(layout, img.constData(), fGroup));
        QVERIFY(!RecordImage::isBlankOrZero(layout, img.constData(), fAmount));
    }
};

QTEST_GUILESS_MAIN(TestKeys)
#include "tst_keys.moc"
