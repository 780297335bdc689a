// The test-data window's rules without a window: the box values and the files
// a test-data block may be saved over.

#include "editors/testdatarules.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lx;

class TestTestDataRules : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a typed string with the value it must yield and the text the box must then
    // show. The rows expect values above 255 to clamp to 255, even when the number is too long for
    // any integer. Empty, negative or non-numeric text gives 0, and a fraction is cut, so "12.9"
    // gives 12.
    void boxRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above range") << "300" << 255 << "255";
        QTest::newRow("upper limit") << "255" << 255 << "255";
        QTest::newRow("leading zeros") << "007" << 7 << "7";
        QTest::newRow("zero") << "0" << 0 << "0";
        QTest::newRow("empty") << "" << 0 << "0";
        QTest::newRow("negative") << "-5" << 0 << "0";
        QTest::newRow("not a number") << "1a" << 0 << "0";
        QTest::newRow("fraction cut") << "12.9" << 12 << "12";
        QTest::newRow("huge") << "99999999999999999999" << 255 << "255";
    }
    // The value rule and the text rule are checked on the same typed string, so a change to one
    // must keep the other in step.
    void boxRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QCOMPARE(testDataBoxValue(typed), value);
        QCOMPARE(testDataBoxText(typed), shown);
    }

    // The rows expect a missing file to be safe to save over. An existing .ted file is safe at any
    // size and in any letter case. Any other existing file is safe only up to 16 bytes, so 16
    // passes while 17 and 10731 fail.
    void saveTarget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("existingSize");  // -1: no such file
        QTest::addColumn<bool>("safe");
        QTest::newRow("new file") << "a.ted" << -1 << true;
        QTest::newRow("new file of another kind") << "a.dat" << -1 << true;
        QTest::newRow("existing test-data file") << "a.ted" << 16 << true;
        QTest::newRow("long file named .ted") << "b.TED" << 40 << true;
        QTest::newRow("existing data file") << "a.dat" << 10731 << false;
        QTest::newRow("small other file") << "c.bin" << 16 << true;
        QTest::newRow("larger other file") << "c.bin" << 17 << false;
    }
    // The file is written into a fresh temporary folder as existingSize 'x' bytes, so only the
    // name and size can decide the answer. A size of -1 writes no file at all.
    void saveTarget()
    {
        QFETCH(QString, name);
        QFETCH(int, existingSize);
        QFETCH(bool, safe);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (existingSize >= 0)
            QVERIFY(lx::test::writeBytes(path, QByteArray(existingSize, 'x')));
        QCOMPARE(tedSaveTargetSafe(path), safe);
    }

    // An existing folder must be refused, although no file of that name exists there.
    void folderIsNoTarget()
    {
        QTemporaryDir dir;
        QVERIFY(!tedSaveTargetSafe(dir.path()));
    }

    // The rows expect ".dat" to be replaced by ".ted" with any folder kept. A three-character name
    // is expected back unchanged.
    void proposal_data()
    {
        QTest::addColumn<QString>("dat");
        QTest::addColumn<QString>("ted");
        QTest::newRow("data file") << "/x/y/radio.dat" << "/x/y/radio.ted";
        QTest::newRow("untitled") << "new.dat" << "new.ted";
        QTest::newRow("too short to carry an extension") << "abc" << "abc";
    }
    void proposal()
    {
        QFETCH(QString, dat);
        QFETCH(QString, ted);
        QCOMPARE(tedSaveProposal(dat), ted);
    }
};

QTEST_GUILESS_MAIN(TestTestDataRules)
#include "test_testdatarules.moc"
