/*
 * Table-driven checks of the conversions between stored record fields and the texts the grid
 * shows. Frequencies are eight-digit strings of 0.00001 MHz units, and offsets are seven digits
 * with a separate direction. The checks also cover band clamping with a warning prompt, raster
 * alignment, tone codes, padding helpers, half-even division and the numeric test.
 * test::ScriptedPrompt records each prompt a conversion raises, so rows can assert whether a
 * warning appeared.
 */
#include "model/conversions.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;

namespace {
// Builds a band state from its table text, which sets the limits used for clamping and for the
// fallbacks on non-numeric input.
BandState band(const char *text)
{
    BandState b;
    SetBandText(b, QString::fromLatin1(text));
    return b;
}
} // namespace

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void trimFixed_data();
    void trimFixed();
    void freqToText_data();
    void freqToText();
    void freqToTextNotNumericWarns();
    void textToFreq_data();
    void textToFreq();
    void offsetAndTxColumn_data();
    void offsetAndTxColumn();
    void shiftFromText_data();
    void shiftFromText();
    void clampToBand_data();
    void clampToBand();
    void alignToRaster_data();
    void alignToRaster();
    void toneText_data();
    void toneText();
    void padsAndDigits();
    void roundHalfEven_data();
    void roundHalfEven();
    void numericTexts_data();
    void numericTexts();
    void numbersIgnoreLocale();
};

void TestConversions::trimFixed_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("blank padded") << QByteArray("AB      ") << QByteArray("AB");
    QTest::newRow("nul then blanks") << QByteArray("12\0     ", 8) << QByteArray("12");
    // Trimming stops at the first NUL, so the "B" after it is lost; trailing blanks go, but
    // leading blanks stay.
    QTest::newRow("nul inside") << QByteArray("A\0B ", 4) << QByteArray("A");
    QTest::newRow("leading blank kept") << QByteArray(" A ") << QByteArray(" A");
    QTest::newRow("only nul") << QByteArray("\0", 1) << QByteArray();
}

void TestConversions::trimFixed()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(TrimFixed(in), out);
    // The byte and string overloads must trim alike.
    QCOMPARE(TrimFixed(QString::fromLatin1(in)), QString::fromLatin1(out));
}

void TestConversions::freqToText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("435.1") << "43510000" << "435.10000";
    QTest::newRow("fm") << "09050000" << "90.50000";
    QTest::newRow("empty") << "" << "";
    // All-F and blank fields mean there is no frequency; they show as empty and raise no prompt,
    // as freqToText checks.
    QTest::newRow("erased") << "FFFFFFFF" << "";
    QTest::newRow("blank field") << "        " << "";
    QTest::newRow("6.25k") << "43510625" << "435.10625";
}

void TestConversions::freqToText()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    test::ScriptedPrompt p;
    QCOMPARE(FreqToText(stored, band("400 - 470 MHz"), &p), shown);
    QVERIFY(p.asked.isEmpty());
}

void TestConversions::freqToTextNotNumericWarns()
{
    test::ScriptedPrompt p;
    // A non-numeric stored value shows the band's low edge as written in the band text ("136", not
    // "136.00000") and raises exactly one prompt.
    QCOMPARE(FreqToText(QStringLiteral("43A10000"), band("136 - 174 MHz"), &p), QStringLiteral("136"));
    QCOMPARE(p.asked.size(), 1);
    QCOMPARE(p.asked[0].text, QStringLiteral("Not IsNumeric"));
}

void TestConversions::textToFreq_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("435.1") << "435.1" << "43510000";
    QTest::newRow("integer") << "435" << "43500000";
    QTest::newRow("6.25k") << "400.0125" << "40001250";
    // Digits past the fifth decimal are cut, not rounded: 435.123456789 gives 43512345, where
    // Frequency::parse would round the sixth decimal up to 43512346.
    QTest::newRow("too many digits cut") << "435.123456789" << "43512345";
    QTest::newRow("empty") << "" << "";
    // Text that is not a number stores the band's low edge: 400 MHz, as 40000000.
    QTest::newRow("not numeric gives band low") << "abc" << "40000000";
}

void TestConversions::textToFreq()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(TextToFreq(text, band("400 - 470 MHz")), stored);
}

void TestConversions::offsetAndTxColumn_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QString>("offsetText");
    QTest::addColumn<QString>("txColumn");
    // Direction 2 adds the offset and direction 1 subtracts it. So 145.00000 + 1.50000 gives the
    // transmit column 146.50000, and 145.00000 - 0.60000 gives 144.40000.
    QTest::newRow("plus") << "14500000" << "0150000" << 2 << "+1.50000" << "146.50000";
    QTest::newRow("minus") << "14500000" << "0060000" << 1 << "-0.60000" << "144.40000";
    QTest::newRow("none") << "14500000" << "0000000" << 0 << "0.00000" << "145.00000";
    // Any other direction shows the offset unsigned, and the transmit column equals receive.
    QTest::newRow("dir above 2 is none") << "14500000" << "0060000" << 3 << "0.60000" << "145.00000";
    QTest::newRow("empty offset") << "14500000" << "" << 2 << "+0.00000" << "145.00000";
    // Without a receive frequency the transmit column is empty, while the offset still shows.
    QTest::newRow("no rx") << "FFFFFFFF" << "0060000" << 2 << "+0.60000" << "";
}

void TestConversions::offsetAndTxColumn()
{
    QFETCH(QString, rx);
    QFETCH(QString, offset);
    QFETCH(int, dir);
    QFETCH(QString, offsetText);
    QFETCH(QString, txColumn);
    const BandState b = band("136 - 174 MHz");
    QCOMPARE(OffsetToText(offset, dir), offsetText);
    // In offset mode the transmit column shows the offset text itself.
    QCOMPARE(TxColumnText(rx, offset, dir, true, b), OffsetToText(offset, dir));
    QCOMPARE(TxColumnText(rx, offset, dir, false, b), txColumn);
}

void TestConversions::shiftFromText_data()
{
    QTest::addColumn<bool>("offsetMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QString>("offset");
    // receive 145.00000 MHz, previous offset 0.30000 MHz upwards
    QTest::newRow("tx above") << false << "145.60000" << 2 << "0060000";
    QTest::newRow("tx below") << false << "144.40000" << 1 << "0060000";
    // When the typed transmit equals receive, the direction becomes 0 but the previous 0.30000 MHz
    // magnitude is kept; text that is not a number does the same.
    QTest::newRow("tx equal keeps magnitude") << false << "145.00000" << 0 << "0030000";
    QTest::newRow("tx not numeric") << false << "x" << 0 << "0030000";
    QTest::newRow("offset minus") << true << "-1.5" << 1 << "0150000";
    QTest::newRow("offset plus") << true << "+0.6" << 2 << "0060000";
    // An unsigned offset sets direction 0, even though the channel started at 2.
    QTest::newRow("offset unsigned") << true << "0.6" << 0 << "0060000";
    // The offset field holds seven digits, so anything above 99.99999 MHz saturates to 9999999.
    // This includes values beyond any unit count and a transmit far below receive.
    QTest::newRow("offset too large for the field") << true << "+150" << 2 << "9999999";
    QTest::newRow("offset beyond any number of units") << true << "123456789012345" << 0 << "9999999";
    QTest::newRow("signed offset beyond any number of units") << true << "-1e30" << 1 << "9999999";
    QTest::newRow("tx far below") << false << "-1e30" << 1 << "9999999";
}

void TestConversions::shiftFromText()
{
    QFETCH(bool, offsetMode);
    QFETCH(QString, typed);
    QFETCH(int, dir);
    QFETCH(QString, offset);
    Channel ch;
    // Direction starts at 2, so rows that expect 0 or 1 prove that ShiftFromText writes it.
    ch.OffsetDir = 2;
    QCOMPARE(ShiftFromText(QStringLiteral("14500000"), typed, offsetMode, QStringLiteral("0030000"), ch,
                           band("136 - 174 MHz")),
             offset);
    QCOMPARE(int(ch.OffsetDir), dir);
}

void TestConversions::clampToBand_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("warned");
    QTest::newRow("inside") << "435.1" << "435.10000" << false;
    QTest::newRow("low edge") << "400" << "400.00000" << false;
    QTest::newRow("high edge") << "470" << "470.00000" << false;
    // A value outside the band is pulled to the nearer edge and raises a warning.
    QTest::newRow("above") << "480" << "470.00000" << true;
    QTest::newRow("below") << "399.99999" << "400.00000" << true;
    // Judged by the value the record keeps, not by the digits typed.
    QTest::newRow("rounds onto the low edge") << "399.999996" << "400.00000" << false;
    QTest::newRow("rounds onto the high edge") << "470.000004" << "470.00000" << false;
    // 435.100005 has exactly half a unit in the sixth decimal and rounds up to 435.10001.
    QTest::newRow("exact half rounds up") << "435.100005" << "435.10001" << false;
    // Unlike Frequency::parse, clamping accepts an exponent and a leading plus.
    QTest::newRow("exponent") << "4.351e2" << "435.10000" << false;
    QTest::newRow("signed inside") << "+435.1" << "435.10000" << false;
    // Text and empty input both fall to the low edge with a warning.
    QTest::newRow("text") << "abc" << "400.00000" << true;
    QTest::newRow("empty") << "" << "400.00000" << true;
}

void TestConversions::clampToBand()
{
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(bool, warned);
    test::ScriptedPrompt p;
    QCOMPARE(ClampToBand(value, band("400 - 470 MHz"), &p), result);
    // A warning row must raise exactly one prompt, id 9021, with a warning icon; other rows must
    // raise none.
    QCOMPARE(p.ids(), warned ? QList<int>{9021} : QList<int>{});
    if (warned)
        QCOMPARE(p.asked[0].icon, Icon::Warning);
}

void TestConversions::alignToRaster_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QString>("rxAfter");
    QTest::addColumn<int>("rxStep625");
    QTest::addColumn<QString>("offsetAfter");
    QTest::addColumn<int>("offsetStep625");
    QTest::newRow("5k raster") << "43510000" << "0060000" << 2 << "43510000" << 0 << "0060000" << 0;
    // 43510625 divides by 625 (giving 69617) but not by 500, so the channel is on the 6.25 kHz
    // raster and both step flags become 1.
    QTest::newRow("6.25k raster") << "43510625" << "0000625" << 1 << "43510625" << 1 << "0000625" << 1;
    // 43510300 fits neither raster and moves down to 43510000; the 300-unit offset moves down to
    // zero.
    QTest::newRow("off raster moves down") << "43510300" << "0000300" << 2 << "43510000" << 0 << "0000000" << 0;
    // 43512500 divides by both 500 and 625, and the 5 kHz raster wins with step 0.
    QTest::newRow("both rasters count as 5k") << "43512500" << "0000000" << 0 << "43512500" << 0 << "0000000" << 0;
    // With no receive frequency nothing changes, so both step fields keep the 7 set below.
    QTest::newRow("no frequency untouched") << "FFFFFFFF" << "0000300" << 2 << "FFFFFFFF" << 7 << "0000300" << 7;
}

void TestConversions::alignToRaster()
{
    QFETCH(QString, rx);
    QFETCH(QString, offset);
    QFETCH(int, dir);
    QFETCH(QString, rxAfter);
    QFETCH(int, rxStep625);
    QFETCH(QString, offsetAfter);
    QFETCH(int, offsetStep625);
    Channel ch;
    ch.RxFre.set(rx);
    ch.OffsetFre.set(offset);
    ch.OffsetDir = Byte(dir);
    ch.RxStep625 = ch.OffsetStep625 = 7;  // must be overwritten whenever there is a frequency
    AlignToRaster(ch, band("400 - 470 MHz"));
    QCOMPARE(ch.RxFre.text(), rxAfter);
    QCOMPARE(int(ch.RxStep625), rxStep625);
    QCOMPARE(ch.OffsetFre.text(), offsetAfter);
    QCOMPARE(int(ch.OffsetStep625), offsetStep625);
    QCOMPARE(int(ch.OffsetDir), dir);  // the direction never changes
}

void TestConversions::toneText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "Off";
    QTest::newRow("first ctcss") << 1 << "67.0";
    QTest::newRow("last ctcss") << 50 << "254.1";
    QTest::newRow("first dcs") << 51 << "D000N";
    // DCS codes start at 51 for D000N and add the octal code, so D023 (19) is 70. The inverted set
    // adds 512, giving 582 for D023I and 1074 for D777I (511), the last valid code.
    QTest::newRow("D023N") << 70 << "D023N";
    QTest::newRow("D023I") << 582 << "D023I";
    QTest::newRow("D777I") << 1074 << "D777I";
    QTest::newRow("out of range") << 1075 << "";
}

void TestConversions::toneText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(ToneText(code, QStringLiteral("Off")), text);
    QCOMPARE(ctcssTones().size(), 50);
}

void TestConversions::padsAndDigits()
{
    // 69616 is 0x10FF0, padded to six digits; when the result is longer than the width, its
    // leading digits are kept.
    QCOMPARE(HexPad(69616, 6), QStringLiteral("010FF0"));
    QCOMPARE(HexPad(0x12345, 4), QStringLiteral("1234"));  // longer results are cut
    QCOMPARE(HexPad(10, 2), QStringLiteral("0A"));
    // 19 is 23 in octal, and 511 is 777.
    QCOMPARE(OctPad(19, 3), QStringLiteral("023"));
    QCOMPARE(OctPad(511, 3), QStringLiteral("777"));
    // The stored DTMF digits use E for * and F for #.
    QCOMPARE(DtmfText(QStringLiteral("12EF3")), QStringLiteral("12*#3"));
    QCOMPARE(DtmfDigits(QStringLiteral("12*#3")), QStringLiteral("12EF3"));
}

void TestConversions::roundHalfEven_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("d");
    QTest::addColumn<qint64>("q");
    // 43510000 / 625 = 69616 exactly, the same value padded in padsAndDigits.
    QTest::newRow("exact") << qint64(43510000) << qint64(625) << qint64(69616);
    // Exact halves go to the even quotient: 1250/500 = 2.5 gives 2 and 1750/500 = 3.5 gives 4.
    // Likewise 225/30 = 7.5 and 255/30 = 8.5 both give 8.
    QTest::newRow("half down to even") << qint64(1250) << qint64(500) << qint64(2);
    QTest::newRow("half up to even") << qint64(1750) << qint64(500) << qint64(4);
    QTest::newRow("above half") << qint64(251) << qint64(500) << qint64(1);
    QTest::newRow("tot 225 s") << qint64(225) << qint64(30) << qint64(8);
    QTest::newRow("tot 255 s") << qint64(255) << qint64(30) << qint64(8);
}

void TestConversions::roundHalfEven()
{
    QFETCH(qint64, n);
    QFETCH(qint64, d);
    QFETCH(qint64, q);
    QCOMPARE(qint64(divRoundEven(n, d)), q);
}

void TestConversions::numericTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    // Accepted forms may have surrounding whitespace, one sign, a lone leading or trailing point,
    // leading zeros and an exponent with digits.
    for (const char *t : {"12", " -4. ", ".5", "1e3", "1E+3", "+.5e-2", "007", "\t8\n"})
        QTest::newRow(t) << QString::fromLatin1(t) << true;
    // Refused: empty or blank text, a sign or point alone, an exponent missing digits on either
    // side, a second point or sign, inner blanks, a comma separator and hex.
    for (const char *t : {"", " ", ".", "-", "e3", "1e", "1e+", "1.2.3", "12a", "--1", "1 2", "435,1", "0x10"})
        QTest::newRow(t) << QString::fromLatin1(t) << false;
    // Only ASCII digits count as digits.
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << false;
}

void TestConversions::numericTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(isNumeric(text), numeric);
}

void TestConversions::numbersIgnoreLocale()
{
    const QLocale before;
    // Under a German default locale, a locale-aware conversion would use a comma. The checks
    // confirm that the point is still used and that "435,1" is still not numeric.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // "," as decimal separator
    QCOMPARE(FreqToText(QStringLiteral("43510000"), band("400 - 470 MHz")), QStringLiteral("435.10000"));
    QCOMPARE(TextToFreq(QStringLiteral("435.1"), band("400 - 470 MHz")), QStringLiteral("43510000"));
    QVERIFY(!isNumeric(QStringLiteral("435,1")));
    // The default locale is process-wide, so it is put back for the slots that follow.
    QLocale::setDefault(before);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
