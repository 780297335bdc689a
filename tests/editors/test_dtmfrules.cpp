// The DTMF rules without a window: timing lists, list positions, code
// characters and how codes are shown and stored.

#include "editors/dtmfrules.h"

#include <QtTest>

using namespace lx;

// Each private slot runs as one test, and a slot ending in _data supplies the rows for the slot of
// the same name; QFETCH reads a row's value by column name.
class TestDtmfRules : public QObject {
    Q_OBJECT
private slots:
    void timingIndex_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("storedBack");
        // The round trip is not always the identity: stored 0 lands on position 0, and position 0
        // stores 1. Rate 10 sits at position 9, so a rate's position is its value minus one. 11 is
        // off the list and falls back to position 0.
        QTest::newRow("rate 0 shows 50") << int(DtmfTiming::Rate) << 0 << 0 << 1;
        QTest::newRow("rate 10") << int(DtmfTiming::Rate) << 10 << 9 << 10;
        QTest::newRow("rate 11") << int(DtmfTiming::Rate) << 11 << 0 << 1;
        // First-digit time positions are the stored value halved (20 gives 10, 4 gives 2). An odd
        // value such as 3 has no entry and falls back to position 0, which stores 0.
        QTest::newRow("first time 3 is odd") << int(DtmfTiming::FirstDigitTime) << 3 << 0 << 0;
        QTest::newRow("first time 20") << int(DtmfTiming::FirstDigitTime) << 20 << 10 << 20;
        QTest::newRow("first time 4") << int(DtmfTiming::FirstDigitTime) << 4 << 2 << 4;
        // Delay positions step by two from 6: stored 14 gives (14 − 6) / 2 = 4. Stored 0 is not on
        // the list, so it falls back to position 0, which stores 6 again.
        QTest::newRow("delay 6") << int(DtmfTiming::FirstDigitDelay) << 6 << 0 << 6;
        QTest::newRow("delay 14") << int(DtmfTiming::FirstDigitDelay) << 14 << 4 << 14;
        QTest::newRow("delay 0 unknown") << int(DtmfTiming::FirstDigitDelay) << 0 << 0 << 6;
        // Star/hash time has four entries. Stored 10 is at position 2. Stored 4 and negative
        // values are unknown and fall back to position 0, which stores 0.
        QTest::newRow("star 10") << int(DtmfTiming::StarHashTime) << 10 << 2 << 10;
        QTest::newRow("star 4 unknown") << int(DtmfTiming::StarHashTime) << 4 << 0 << 0;
        QTest::newRow("negative") << int(DtmfTiming::StarHashTime) << -2 << 0 << 0;
    }
    void timingIndex()
    {
        QFETCH(int, which);
        QFETCH(int, stored);
        QFETCH(int, index);
        QFETCH(int, storedBack);
        // Both directions are checked. A fallback to position 0 therefore shows up as that first
        // entry's stored value, not as the original input.
        QCOMPARE(dtmfTimingIndex(DtmfTiming(which), stored), index);
        QCOMPARE(int(dtmfTimingValue(DtmfTiming(which), index)), storedBack);
    }

    void timingEntries()
    {
        // Rate has ten shown entries, for positions 0 to 9. First-digit time has eleven, for
        // positions 0 to 10, which store the even values 0 to 20.
        QCOMPARE(dtmfTimingEntries(DtmfTiming::Rate).size(), 10);
        QCOMPARE(dtmfTimingEntries(DtmfTiming::FirstDigitTime).size(), 11);
        // The eight delay entries pair with positions 0 to 7, which store 6 to 20 in steps of two.
        QCOMPARE(dtmfTimingEntries(DtmfTiming::FirstDigitDelay),
                 (QList<int>{300, 400, 500, 600, 700, 800, 900, 1000}));
        QCOMPARE(dtmfTimingEntries(DtmfTiming::StarHashTime), (QList<int>{0, 100, 500, 1000}));
        // Position 10 is one past the ten rate entries, so it stores 0 instead of a rate.
        QCOMPARE(int(dtmfTimingValue(DtmfTiming::Rate, 10)), 0);
    }

    void listIndex_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // A value is kept as the position only when 0 <= value < count. Anything else selects
        // position 0, except that an empty list (count 0) gives -1 so that nothing is selected.
        QTest::newRow("inside") << 6 << 7 << 6;
        QTest::newRow("one past") << 7 << 7 << 0;
        QTest::newRow("negative") << -1 << 7 << 0;
        QTest::newRow("empty list") << 0 << 0 << -1;
    }
    void listIndex()
    {
        QFETCH(int, value);
        QFETCH(int, count);
        QFETCH(int, index);
        QCOMPARE(listIndexOrFirst(value, count), index);
    }

    void separatorEntries()
    {
        // The order is compared exactly, so a position in this list always names the same
        // character: digits, then A to D, then * and #.
        QCOMPARE(dtmfSeparatorEntries(), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B",
                                                      "C", "D", "*", "#"}));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Lower-case a to d are upper-cased; every other letter, including E and F, is dropped.
        // Only 0–9, A–D, * and # survive, and the result is cut to 16 characters after filtering.
        QTest::newRow("letters and signs") << "abcd*#e9" << "ABCD*#9";
        QTest::newRow("upper kept") << "ABCDEF" << "ABCD";
        QTest::newRow("blank and punctuation") << "1 2-3.4" << "1234";
        QTest::newRow("above 127") << QString::fromUtf8("1\u00e92") << "12";
        QTest::newRow("cut at 16") << "0123456789ABCD*#99" << "0123456789ABCD*#";
    }
    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(filterDtmfCode(typed), kept);
    }

    void codeText_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<QString>("shown");
        // The text shown is the first CodeLen characters of Digits. CodeLen 0, a negative value or
        // one above 16 shows nothing. Decoding stops at a nul, so length 5 over "12*\0" shows only
        // three characters.
        QTest::newRow("first len chars") << 3 << QByteArray("12*#5") << "12*";
        QTest::newRow("zero") << 0 << QByteArray("123") << "";
        QTest::newRow("20 is taken as 0") << 20 << QByteArray("1234") << "";
        QTest::newRow("negative") << -1 << QByteArray("1234") << "";
        QTest::newRow("decoded with nul") << 5 << QByteArray("12*\0", 4) << "12*";
        QTest::newRow("sixteen") << 16 << QByteArray("0123456789ABCD*#") << "0123456789ABCD*#";
    }
    void codeText()
    {
        QFETCH(int, len);
        QFETCH(QByteArray, digits);
        QFETCH(QString, shown);
        // A default DtmfCode gets only the two fields each row sets.
        DtmfCode c;
        c.CodeLen = Int(len);
        c.Digits.set(digits);
        QCOMPARE(dtmfCodeText(c), shown);
    }

    void store_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("len");
        QTest::addColumn<QByteArray>("digits");
        // Storing trims the text, writes its length to CodeLen and pads Digits with blanks to 16
        // bytes. For example, "12  " stores CodeLen 2 and "12" followed by fourteen blanks.
        QTest::newRow("short") << "12*" << 3 << QByteArray("12*             ");
        QTest::newRow("empty") << "" << 0 << QByteArray(16, ' ');
        QTest::newRow("trailing blanks") << "12  " << 2 << QByteArray("12              ");
        QTest::newRow("full") << "0123456789ABCD*#" << 16 << QByteArray("0123456789ABCD*#");
    }
    void store()
    {
        QFETCH(QString, text);
        QFETCH(int, len);
        QFETCH(QByteArray, digits);
        DtmfCode c;
        // The code starts with CodeLen 20 and sixteen X bytes, so every row proves both fields are
        // fully overwritten.
        c.CodeLen = 20;
        c.Digits.set("XXXXXXXXXXXXXXXX");
        storeDtmfCode(c, text);
        QCOMPARE(int(c.CodeLen), len);
        QCOMPARE(c.Digits.raw(), digits);
        // Reading the stored code back must give the trimmed text that was typed.
        QCOMPARE(dtmfCodeText(c), text.trimmed());
    }

    void autoDialNumbers()
    {
        DtmfSettings d;
        // Slots are reported as 1-based numbers: slots 0, 4 and 15 give 1, 5 and 16. Slot 4 is
        // listed with CodeLen 20 even though dtmfCodeText shows nothing for 20. Slot 7, with -1,
        // is not listed.
        d.Code[0].CodeLen = 3;
        d.Code[4].CodeLen = 20;
        d.Code[15].CodeLen = 1;
        d.Code[7].CodeLen = -1;
        QCOMPARE(usedAutoDialNumbers(d), (QList<int>{1, 5, 16}));
        // A default-built DtmfSettings lists no auto-dial number.
        QVERIFY(usedAutoDialNumbers(DtmfSettings{}).isEmpty());
    }
};

// QTEST_APPLESS_MAIN builds a main function without any application object; none of these calls
// needs one.
QTEST_APPLESS_MAIN(TestDtmfRules)
#include "test_dtmfrules.moc"
