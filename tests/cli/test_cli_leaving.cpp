// Every way lx904p-cli writes a data file, an image or a radio refuses a
// record the program or the radio cannot use: exit 1, the field named on
// stderr, and no output file.

#include "codec/image_codec.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;
using namespace lx::test;

class TestCliLeaving : public QObject {
    Q_OBJECT

    TestAppDir app_;
    QTemporaryDir tmp_;
    QString path(const QString &name) const { return tmp_.filePath(name); }

    // Band 48, channels 1 and 5 as `new` and the channel table make them;
    // then, written straight as bytes, the VFO renumbered 9 (so there is none)
    // and a priority channel that names channel 12, which does not exist.
    QString dangling()
    {
        const QString p = path(QStringLiteral("dangling.dat"));
        if (QFile::exists(p))
            return p;
        AppState s;
        app_.init(s);
        SetBandFromIndex(s.band, 48);
        NewConfiguration(s);
        Configuration d = recordAsWritten(s);
        d.Ch[std::size_t(d.ChCount++)] = newChannelEntry(5, "44000000");
        d.Ch[std::size_t(FindChannel(d, kVfoChannel))].ChNo = 9;
        d.opt().PriorityCh = 12;
        writeBytes(p, recordToBytes(d));
        return p;
    }

private slots:
    void refusedWithNothingWritten_data();
    void refusedWithNothingWritten();
    void yamlDataVersion_data();
    void yamlDataVersion();
    void writeToRadioRefusedBeforeThePort();
    void decodeCarriesWhatTheRadioHolds();
};

void TestCliLeaving::refusedWithNothingWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("set") << QStringLiteral("set");
    QTest::newRow("import csv") << QStringLiteral("import csv");
    QTest::newRow("import yaml --into") << QStringLiteral("import yaml");
    QTest::newRow("encode") << QStringLiteral("encode");
}

void TestCliLeaving::refusedWithNothingWritten()
{
    QFETCH(QString, command);
    const QString in = dangling();
    QCOMPARE(runCli(app_.appDir(), {"dump", in}).code, 0);  // it loads: only writing it is refused
    const QString out = path(QString(command).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".out"));
    QStringList args;
    if (command == QLatin1String("set")) {
        args = {"set", in, "-o", out, "--channels", "1", "Name=ONE"};
    } else if (command == QLatin1String("import csv")) {
        const QString csv = path(QStringLiteral("one.csv"));
        QVERIFY(writeBytes(csv, "Location,Name,Frequency\n1,ONE,438.5\n"));
        args = {"import", csv, "--into", in, "-o", out};
    } else if (command == QLatin1String("import yaml")) {
        const QString yaml = path(QStringLiteral("one.yaml"));
        QVERIFY(writeBytes(yaml, "embedded message:\n  1: \"HELLO\"\n"));
        args = {"import", yaml, "--into", in, "-o", out};
    } else {
        args = {"encode", in, "-o", out};
    }
    const CliRun r = runCli(app_.appDir(), args);
    QVERIFY2(r.code == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
    // The YAML door names the setting it would carry into a file first.
    QVERIFY2(r.err.contains(QLatin1String("VFO: the configuration has no VFO channel"))
                 || (command == QLatin1String("import yaml") && r.err.contains(QLatin1String("Priority Channel 12 names no memory channel"))),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

void TestCliLeaving::yamlDataVersion_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("code");
    QTest::newRow("ABCD") << QByteArray("\"ABCD\"") << 1;
    QTest::newRow("V200") << QByteArray("\"V200\"") << 1;
    QTest::newRow("v100") << QByteArray("\"v100\"") << 1;
    QTest::newRow("empty") << QByteArray("\"\"") << 1;
    QTest::newRow("V100") << QByteArray("V100") << 0;
}

void TestCliLeaving::yamlDataVersion()
{
    QFETCH(QByteArray, version);
    QFETCH(int, code);
    const QString yaml = path(QStringLiteral("version.yaml")), out = path(QStringLiteral("version.dat"));
    QFile::remove(out);
    QVERIFY(writeBytes(yaml, "model:\n  Frequency Band: 400 - 470 MHz\n  Data Version: " + version + "\n"));
    const CliRun r = runCli(app_.appDir(), {"import", yaml, "-o", out});
    QVERIFY2(r.code == code, qPrintable(r.err));
    if (code != 0) {
        QVERIFY(!QFile::exists(out));
        QVERIFY2(r.err.contains(QLatin1String("line 3, column 17")) || r.err.contains(QLatin1String("Line 3, column 17")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QLatin1String("is not a data version this program writes")), qPrintable(r.err));
        return;
    }
    // What import writes, the program reads.
    const CliRun dump = runCli(app_.appDir(), {"dump", out});
    QVERIFY2(dump.code == 0, qPrintable(dump.err));
}

void TestCliLeaving::writeToRadioRefusedBeforeThePort()
{
    const CliRun r = runCli(app_.appDir(), {"write", "--port", path(QStringLiteral("no-such-port")), dangling(), "--yes"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("VFO: the configuration has no VFO channel")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("was not written")), qPrintable(r.err));
}

void TestCliLeaving::decodeCarriesWhatTheRadioHolds()
{
    // A radio's image always holds the VFO; a priority channel that names a
    // channel the radio does not hold is kept as the radio gave it, so a read
    // is never lost for it.
    AppState s;
    app_.init(s);
    Configuration d;
    QVERIFY(recordFromBytes(readBytes(dangling()), d));
    SetBandFromIndex(s.band, 48);
    const codec::Image image = codec::encode(d, s.band);
    const QString bin = path(QStringLiteral("dangling.bin")), out = path(QStringLiteral("decoded.dat"));
    QVERIFY(writeBytes(bin, QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()))));
    const CliRun r = runCli(app_.appDir(), {"decode", bin, "-o", out});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    Configuration back;
    QVERIFY(recordFromBytes(readBytes(out), back));
    QVERIFY(FindChannel(back, kVfoChannel) >= 0);
}

QTEST_GUILESS_MAIN(TestCliLeaving)
#include "test_cli_leaving.moc"
