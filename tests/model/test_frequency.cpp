/*
 * Checks Frequency, a count of 0.00001 MHz units: parsing text with or without a sign, the full,
 * padded and shortest text forms, conversion from a double in MHz, and arithmetic and ordering.
 * texts also checks that both text and shortText parse back to the same value, so what is written
 * reads back unchanged.
 */
#include "model/frequency.h"

#include <QtTest>

using namespace lx;

class TestFrequency : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void texts_data();
    void texts();
    void fromMhzRounds();
    void arithmeticAndOrder();
};

// units -1: the text is refused.
void TestFrequency::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withSign");
    QTest::addColumn<qint64>("units");
    QTest::newRow("short") << "438.5" << false << qint64(43850000);
    QTest::newRow("five decimals") << "438.50000" << false << qint64(43850000);
    QTest::newRow("blanks around") << " 438.500 " << false << qint64(43850000);
    QTest::newRow("whole") << "7" << false << qint64(700000);
    QTest::newRow("zero") << "0" << false << qint64(0);
    QTest::newRow("trailing point") << "438." << false << qint64(43800000);
    QTest::newRow("leading point") << ".5" << false << qint64(50000);
    QTest::newRow("6.25 kHz step") << "400.00625" << false << qint64(40000625);
    // Only the sixth decimal decides rounding. 5.123456 rounds up to 512346, 435.123455 rounds up
    // on an exact half, and 435.1234549999 stays at 43512345 because the later digits are ignored.
    QTest::newRow("sixth decimal up") << "5.123456" << false << qint64(512346);
    QTest::newRow("sixth decimal down") << "435.123454" << false << qint64(43512345);
    QTest::newRow("sixth decimal half") << "435.123455" << false << qint64(43512346);
    QTest::newRow("later decimals ignored") << "435.1234549999" << false << qint64(43512345);
    // Rounding can carry into the whole MHz: 435.999995 becomes 436.00000.
    QTest::newRow("rounds into the MHz") << "435.999995" << false << qint64(43600000);
    QTest::newRow("band top") << "520.00000" << false << qint64(52000000);
    QTest::newRow("leading zeros") << "0000000000000045" << false << qint64(4500000);
    // Twelve integer digits plus five decimals give the largest value, 99999999999999999 units; a
    // thirteenth integer digit is refused.
    QTest::newRow("largest") << "999999999999.99999" << false << qint64(99999999999999999);
    QTest::newRow("too many digits") << "1000000000000" << false << qint64(-1);
    QTest::newRow("empty") << "" << false << qint64(-1);
    QTest::newRow("blank") << "   " << false << qint64(-1);
    QTest::newRow("point alone") << "." << false << qint64(-1);
    QTest::newRow("comma") << "438,5" << false << qint64(-1);
    QTest::newRow("two points") << "4.3.5" << false << qint64(-1);
    // parse takes only plain decimal text: no exponent, comma, inner blank or letters, and a sign
    // only when Sign::Allowed.
    QTest::newRow("exponent") << "4.385e2" << false << qint64(-1);
    QTest::newRow("letters") << "4a" << false << qint64(-1);
    QTest::newRow("inner blank") << "43 8.5" << false << qint64(-1);
    QTest::newRow("plus refused") << "+7.6" << false << qint64(-1);
    QTest::newRow("minus refused") << "-7.6" << false << qint64(-1);
    QTest::newRow("plus") << "+7.6" << true << qint64(760000);
    QTest::newRow("minus") << " -0.6 " << true << qint64(-60000);
    // Negative values round away from zero, mirroring the positive case.
    QTest::newRow("minus rounds away") << "-5.123456" << true << qint64(-512346);
    QTest::newRow("sign alone") << "-" << true << qint64(-1);
    QTest::newRow("two signs") << "+-5" << true << qint64(-1);
}

void TestFrequency::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, withSign);
    QFETCH(qint64, units);
    const auto f = Frequency::parse(text, withSign ? Frequency::Sign::Allowed : Frequency::Sign::Rejected);
    QCOMPARE(f.has_value(), units != -1);
    if (f)
        QCOMPARE(f->units(), units);
}

void TestFrequency::texts_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("three");
    QTest::addColumn<QString>("shortest");
    QTest::newRow("channel") << qint64(43850000) << "438.50000" << "438.50000" << "438.5";
    // paddedText(3) pads the integer part to three digits, with any minus placed before the zeros,
    // and leaves wider integers as they are. shortText drops trailing zeros and a bare point.
    QTest::newRow("small") << qint64(4350000) << "43.50000" << "043.50000" << "43.5";
    QTest::newRow("shift") << qint64(760000) << "7.60000" << "007.60000" << "7.6";
    QTest::newRow("6.25 kHz") << qint64(40000625) << "400.00625" << "400.00625" << "400.00625";
    QTest::newRow("whole") << qint64(43500000) << "435.00000" << "435.00000" << "435";
    QTest::newRow("zero") << qint64(0) << "0.00000" << "000.00000" << "0";
    QTest::newRow("one unit") << qint64(1) << "0.00001" << "000.00001" << "0.00001";
    QTest::newRow("negative") << qint64(-500000) << "-5.00000" << "-005.00000" << "-5";
    QTest::newRow("wider than three") << qint64(123456700000) << "1234567.00000" << "1234567.00000" << "1234567";
}

void TestFrequency::texts()
{
    QFETCH(qint64, units);
    QFETCH(QString, text);
    QFETCH(QString, three);
    QFETCH(QString, shortest);
    const Frequency f = Frequency::fromUnits(units);
    QCOMPARE(f.text(), text);
    QCOMPARE(f.paddedText(3), three);
    QCOMPARE(f.shortText(), shortest);
    // What is written reads back as the same value.
    QCOMPARE(Frequency::parse(f.text(), Frequency::Sign::Allowed), f);
    QCOMPARE(Frequency::parse(f.shortText(), Frequency::Sign::Allowed), f);
}

void TestFrequency::fromMhzRounds()
{
    QCOMPARE(Frequency::fromMhz(136).units(), qint64(13600000));
    QCOMPARE(Frequency::fromMhz(435.1).units(), qint64(43510000));
    // 0.000004 MHz is under half a unit and rounds to 0. NaN gives 0, and 1e300 saturates at 10^17
    // units, one above the largest parsable value.
    QCOMPARE(Frequency::fromMhz(0.000004).units(), qint64(0));
    QCOMPARE(Frequency::fromMhz(-7.6).units(), qint64(-760000));
    QCOMPARE(Frequency::fromMhz(std::numeric_limits<double>::quiet_NaN()).units(), qint64(0));
    QCOMPARE(Frequency::fromMhz(1e300).units(), qint64(100000000000000000));
}

void TestFrequency::arithmeticAndOrder()
{
    const Frequency rx = Frequency::fromUnits(14500000), shift = Frequency::fromUnits(60000);
    QCOMPARE((rx - shift).text(), QStringLiteral("144.40000"));
    QCOMPARE((rx + shift).text(), QStringLiteral("145.60000"));
    // abs of the negative difference equals the positive one.
    QCOMPARE((shift - rx).abs(), rx - shift);
    QCOMPARE((-shift).units(), qint64(-60000));
    QVERIFY(rx - shift < rx);
    QVERIFY(rx > shift);
    // A default-constructed Frequency is zero.
    QCOMPARE(Frequency(), Frequency::fromUnits(0));
}

QTEST_GUILESS_MAIN(TestFrequency)
#include "test_frequency.moc"
