// The FM channel rules without a window: raster, range, stored form and commit.

#include "model/conversions.h"
#include "editors/fmrules.h"

#include <QtTest>

using namespace lx;

// Each slot ending in _data feeds the slot of the same name, one row at a time.
class TestFmRules : public QObject {
    Q_OBJECT
private slots:
    void stepRadio_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        // The raster is 0.05. 87.52 is nearer 87.50, and 87.53 is nearer 87.55; 107.99 snaps up to
        // the top value 108.00.
        QTest::newRow("87.52 down") << 87.52 << 87.50;
        QTest::newRow("87.53 up") << 87.53 << 87.55;
        QTest::newRow("107.99 up") << 107.99 << 108.00;
        QTest::newRow("on raster") << 90.05 << 90.05;
        // The input is first rounded to two decimals and then snapped. So 87.524 becomes 87.52 and
        // snaps down, while 87.526 becomes 87.53 and snaps up, although the two differ by only
        // 0.002.
        QTest::newRow("87.524 rounds to 87.52 first") << 87.524 << 87.50;
        QTest::newRow("87.526 rounds to 87.53 first") << 87.526 << 87.55;
    }
    void stepRadio()
    {
        QFETCH(double, in);
        QFETCH(double, out);
        // QCOMPARE on doubles uses a fuzzy comparison, so the binary representation of 87.55 does
        // not make the row fail.
        QCOMPARE(snapToFmRaster(in), out);
    }

    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("stored");
        // The normal form has three integer digits and five decimals, snapped and clamped to
        // 76–108. The stored form drops the point: "087.50000" becomes "08750000".
        QTest::newRow("87.52") << "87.52" << "087.50000" << "08750000";
        QTest::newRow("below range") << "50" << "076.00000" << "07600000";
        QTest::newRow("above range") << "120" << "108.00000" << "10800000";
        QTest::newRow("upper limit") << "108" << "108.00000" << "10800000";
        // Text that does not parse as a number, such as a lone point or two points, becomes the
        // lower bound 76. Empty text stays empty in both forms.
        QTest::newRow("lone point") << "." << "076.00000" << "07600000";
        QTest::newRow("two points") << "9.0.1" << "076.00000" << "07600000";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("108.00 from the cell") << "108.00" << "108.00000" << "10800000";
        // 99.97 is nearer 99.95 than 100.00, so it snaps down.
        QTest::newRow("raster inside") << "99.97" << "099.95000" << "09995000";
    }
    void check()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normal);
        QFETCH(QString, stored);
        QCOMPARE(normalizeFmEntry(typed), normal);
        QCOMPARE(fmStoredText(normal), stored);
    }

    void saveData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // fmStoredText only removes a point when there is one, so "0875" passes through unchanged.
        // A non-number comes back as "76" without padding.
        QTest::newRow("no point unchanged") << "0875" << "0875";
        QTest::newRow("not a number") << "x" << "76";
        QTest::newRow("empty") << "" << "";
    }
    void saveData()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(fmStoredText(text), stored);
    }

    void commit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("empty");
        QTest::addColumn<QByteArray>("fre");
        // The returned cell text has no leading zero ("87.50000"), whereas the stored frequency
        // keeps it ("08750000"). Clearing sets FmEmpty to 1 and the frequency to eight blanks.
        QTest::newRow("87.52") << "87.52" << "87.50000" << 0 << QByteArray("08750000");
        QTest::newRow("108") << "108" << "108.00000" << 0 << QByteArray("10800000");
        QTest::newRow("cleared") << "" << "" << 1 << QByteArray(8, ' ');
    }
    void commit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(int, empty);
        QFETCH(QByteArray, fre);
        Configuration d{};
        // FmEmpty starts as the opposite of the expected value (1 − empty), so every row proves
        // that the flag is written.
        d.RadioFre[3].FmEmpty = Int(1 - empty);
        d.RadioFre[3].FmFre.set("09050000");
        // The whole record is copied before the commit so the other channels and settings can be
        // compared afterwards.
        const Configuration before = d;
        QCOMPARE(commitFmEntry(d, 3, typed), cell);
        QCOMPARE(int(d.RadioFre[3].FmEmpty), empty);
        QCOMPARE(d.RadioFre[3].FmFre.raw(), fre);
        // Nothing else moves.
        d.RadioFre[3] = before.RadioFre[3];
        QVERIFY(d == before);
    }

    void commitOutOfRangeIndexChangesNothing()
    {
        Configuration d{};
        const Configuration before = d;
        // Channel indexes 20 and -1 are outside the table; the return value is ignored and only
        // the unchanged record is checked.
        commitFmEntry(d, 20, QStringLiteral("90"));
        commitFmEntry(d, -1, QStringLiteral("90"));
        QVERIFY(d == before);
    }

    void cellText_data()
    {
        QTest::addColumn<int>("empty");
        QTest::addColumn<QByteArray>("fre");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("edit");
        // The cell shows the stored digits with a point after the third and the leading zero
        // dropped. In both rows the edit text is the first six characters of the cell text
        // ("87.500", "108.00").
        QTest::newRow("in use") << 0 << QByteArray("08750000") << "87.50000" << "87.500";
        QTest::newRow("108") << 0 << QByteArray("10800000") << "108.00000" << "108.00";
        QTest::newRow("marked empty") << 1 << QByteArray("08750000") << "" << "";
        // FFFFFFFF counts as no frequency even though FmEmpty is 0, so both texts are empty.
        QTest::newRow("no frequency") << 0 << QByteArray("FFFFFFFF") << "" << "";
    }
    void cellText()
    {
        QFETCH(int, empty);
        QFETCH(QByteArray, fre);
        QFETCH(QString, cell);
        QFETCH(QString, edit);
        FmChannel fm;
        fm.FmEmpty = Int(empty);
        fm.FmFre.set(fre);
        // A default BandState is passed; these rows expect the same texts with it.
        BandState band;
        QCOMPARE(fmCellText(fm, band), cell);
        QCOMPARE(fmEditText(cell), edit);
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object.
QTEST_APPLESS_MAIN(TestFmRules)
#include "test_fmrules.moc"
