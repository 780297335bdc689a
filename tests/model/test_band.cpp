/*
 * Checks the band table in both directions (index to text, text to index, text to limits) and how
 * a band state behaves when given an index the table lacks. It also checks the mapping between a
 * stored model name and its displayed form. Each row of table_data is one band, and table checks
 * that every lookup agrees on it.
 */
#include "model/band.h"

#include <QtTest>

using namespace lx;

class TestBand : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void unknownIndexKeepsLimits();
    void modelNames();
};

void TestBand::table_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("0") << 0 << "136 - 174 MHz" << 136.0 << 174.0;
    QTest::newRow("2") << 2 << "150 - 174 MHz" << 150.0 << 174.0;
    QTest::newRow("16") << 16 << "245 - 246 MHz" << 245.0 << 246.0;
    QTest::newRow("48") << 48 << "400 - 470 MHz" << 400.0 << 470.0;
    QTest::newRow("55") << 55 << "430 - 470 MHz" << 430.0 << 470.0;
}

void TestBand::table()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(double, low);
    QFETCH(double, high);
    // The same row is checked through every path: index to text, text back to index, text to
    // limits, the state's own index() and membership in the list texts.
    QCOMPARE(BandTextOf(index), text);
    QCOMPARE(BandIndex(text), index);
    BandState b;
    SetBandText(b, text);
    QCOMPARE(b.BandLow, low);
    QCOMPARE(b.BandHigh, high);
    QCOMPARE(b.index(), index);
    QVERIFY(BandListTexts().contains(text));
}

void TestBand::unknownIndexKeepsLimits()
{
    QCOMPARE(BandTextOf(7), QString());
    // A text that is not in the table falls back to index 0 rather than failing.
    QCOMPARE(BandIndex(QStringLiteral("100 - 200 MHz")), 0);
    BandState b;
    SetBandText(b, QStringLiteral("400 - 470 MHz"));
    // An unknown index clears the text but leaves the limits set by the previous band.
    SetBandFromIndex(b, 7);
    QCOMPARE(b.BandText, QString());
    QCOMPARE(b.BandLow, 400.0);  // editing still clamps to the last known band
    QCOMPARE(b.BandHigh, 470.0);
    QCOMPARE(b.index(), 7);      // and saving keeps the radio's own index
    SetBandFromIndex(b, 49);
    QCOMPARE(b.index(), 49);
    QCOMPARE(b.BandLow, 430.0);
}

void TestBand::modelNames()
{
    QCOMPARE(ModelDisplayName(QStringLiteral("LX904P ")), QStringLiteral("LX-904P"));
    // The stored name is a fixed field, so a NUL and the trailing blanks after it are dropped
    // before the display form is built.
    QCOMPARE(ModelDisplayName(QString::fromLatin1("LX904P\0  ", 9)), QStringLiteral("LX-904P"));
    QCOMPARE(ModelDisplayName(QStringLiteral("ABC")), QStringLiteral("ABC"));
    // Storing reverses the display form; a name with no display form passes through unchanged both
    // ways.
    QCOMPARE(ModelStoredName(QStringLiteral("LX-904P")), QStringLiteral("LX904P"));
    QCOMPARE(ModelStoredName(QStringLiteral("ABC")), QStringLiteral("ABC"));
}

QTEST_GUILESS_MAIN(TestBand)
#include "test_band.moc"
