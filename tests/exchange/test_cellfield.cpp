// A column of the channel table and a cell's text as the channel field it
// sets and the value the write-back takes: the words and numbers an import
// reads, and the columns that set no single field.

#include "exchange/channelcsv.h"

#include <QtTest>

using namespace lx;
using namespace lx::exchange;

// Table-driven check of ChannelFieldOfCell. Each row gives a column name, a cell text, the
// expected field id (0 when refused), the expected value text and the expected message id (0 on
// success). The function must return true exactly when a field is expected, and the message id is
// checked either way. Field and value are compared only for accepted cells. Column names are
// matched without regard to case, as the "frequency", "Frequency", "SKIP" and "Skip" rows show.
class TestCellField : public QObject {
    Q_OBJECT
private slots:
    void cells_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("field");   // 0: refused
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("why");

        // A decimal comma is accepted, and the value is written with five decimals: "438,5"
        // becomes "438.50000".
        QTest::newRow("frequency, decimal comma") << "frequency" << "438,5" << int(FieldRxFre) << "438.50000" << 0;
        QTest::newRow("transmit frequency") << "TxFreq" << "145.6" << int(FieldTxFre) << "145.60000" << 0;
        QTest::newRow("not a frequency") << "Frequency" << "abc" << 0 << "" << int(kImpBadFrequency);
        QTest::newRow("name in capitals") << "Name" << "rpt1" << int(FieldChName) << "RPT1" << 0;
        QTest::newRow("name with a character the radio lacks") << "Name" << "R-1" << 0 << "" << int(kImpBadValue);
        QTest::newRow("name too long") << "Name" << "ABCDEFGHI" << 0 << "" << int(kImpBadValue);
        // Tone and DCS cells give the field's stored code, not the cell text; for example, "023"
        // gives "70" and "023r" gives "582".
        QTest::newRow("encode tone") << "rToneFreq" << "67.0" << int(FieldEncode) << "1" << 0;
        QTest::newRow("decode tone off") << "cToneFreq" << "off" << int(FieldDecode) << "0" << 0;
        QTest::newRow("not a tone") << "cToneFreq" << "66" << 0 << "" << int(kImpBadTone);
        QTest::newRow("dcs normal") << "DtcsCode" << "023" << int(FieldEncode) << "70" << 0;
        QTest::newRow("dcs reversed") << "RxDtcsCode" << "023r" << int(FieldDecode) << "582" << 0;
        QTest::newRow("not dcs") << "DtcsCode" << "029" << 0 << "" << int(kImpBadDcs);
        // "Mode" and "Bandwidth" both set FieldWN, with "FM" giving 2 and "20" giving 1.
        QTest::newRow("mode") << "Mode" << "FM" << int(FieldWN) << "2" << 0;
        QTest::newRow("bad mode") << "Mode" << "AM" << 0 << "" << int(kImpBadMode);
        QTest::newRow("skip") << "SKIP" << "s" << int(FieldScanSkip) << "1" << 0;
        // An empty skip cell clears the flag rather than being refused.
        QTest::newRow("no skip") << "Skip" << "" << int(FieldScanSkip) << "0" << 0;
        QTest::newRow("power") << "Power" << "high" << int(FieldTxPower) << "1" << 0;
        QTest::newRow("watts name no level alone") << "Power" << "5W" << 0 << "" << int(kImpBadValue);
        QTest::newRow("bandwidth word") << "Bandwidth" << "20" << int(FieldWN) << "1" << 0;
        QTest::newRow("busy lock word") << "busylock" << "Tone" << int(FieldBcLockout) << "2" << 0;
        QTest::newRow("flag yes") << "Compander" << "yes" << int(FieldCompander) << "1" << 0;
        QTest::newRow("number past its range") << "Call" << "99" << 0 << "" << int(kImpBadValue);
        // An empty cell in this column is refused as a bad value, not as an unknown column.
        QTest::newRow("an extra column needs a value") << "Whisper" << "" << 0 << "" << int(kImpBadValue);
        QTest::newRow("id code") << "IdCode" << "1234" << int(FieldIdCode) << "1234" << 0;
        QTest::newRow("id code letters") << "IdCode" << "12A" << 0 << "" << int(kImpBadValue);
        // Location is a known column but sets no single field, so it gets its own refusal id.
        QTest::newRow("location sets no field") << "Location" << "3" << 0 << "" << int(kCellNotSettable);
        QTest::newRow("unknown") << "Colour" << "red" << 0 << "" << int(kCellUnknownColumn);
    }
    void cells()
    {
        QFETCH(QString, column);
        QFETCH(QString, cell);
        QFETCH(int, field);
        CellField f;
        Message why;
        // The return value must agree with whether the row expects a field.
        QCOMPARE(ChannelFieldOfCell(column, cell, f, why), field != 0);
        QTEST(why.id, "why");
        // The field and value are checked only on success, since a refused cell leaves them
        // unspecified.
        if (field) {
            QCOMPARE(f.fieldId, field);
            QTEST(f.value, "value");
        }
    }
};

QTEST_GUILESS_MAIN(TestCellField)
#include "test_cellfield.moc"
