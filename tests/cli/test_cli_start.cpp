// The start every command shares: the outputs checked against the inputs, a
// fresh state, the data file loaded, and a clear line when any of it fails.

#include "cli/cli.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "support/testenv.h"

#include <QTest>

using namespace lx;

class TestCliStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void start_data();
    void start();

private:
    test::TestAppDir app_;
    QByteArray dat_;  // a data file holding one named channel
};

void TestCliStart::initTestCase()
{
    AppState s;
    app_.init(s);
    NewConfiguration(s);
    s.WorkData.Ch[0].ChName.set("MARKED");
    dat_ = recordToBytes(s.WorkData);
}

void TestCliStart::start_data()
{
    QTest::addColumn<QString>("dat");         // the data file to load, "" for none
    QTest::addColumn<QByteArray>("bytes");    // what the data file holds; null: there is none
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("said");        // what stderr says, "" for nothing

    QByteArray noMark = dat_;
    noMark.replace(0, 4, "VXYZ");
    const QByteArray none;
    QTest::newRow("new configuration") << "" << none << QStringList{"out.dat"} << QStringList{} << 0 << "";
    QTest::newRow("data file loaded") << "in.dat" << dat_ << QStringList{"out.dat"} << QStringList{"in.csv"} << 0 << "";
    QTest::newRow("no such file") << "in.dat" << none << QStringList{"out.dat"} << QStringList{} << 1
                                  << "cannot load @in.dat: ";
    QTest::newRow("too short") << "in.dat" << dat_.left(100) << QStringList{} << QStringList{} << 1
                               << "cannot load @in.dat";
    QTest::newRow("no version mark") << "in.dat" << noMark << QStringList{} << QStringList{} << 1
                                     << "cannot load @in.dat";
    QTest::newRow("output is the data file") << "in.dat" << dat_ << QStringList{"in.dat"} << QStringList{} << 2
                                             << "@in.dat is the input file @in.dat";
    QTest::newRow("output is another input") << "in.dat" << dat_ << QStringList{"in.csv"} << QStringList{"in.csv"} << 2
                                             << "@in.csv is the input file @in.csv";
    QTest::newRow("output named twice") << "" << none << QStringList{"a.dat", "a.dat"} << QStringList{} << 2
                                        << "@a.dat is named twice";
}

void TestCliStart::start()
{
    QFETCH(QString, dat);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, inputs);
    QFETCH(int, exit);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const auto at = [&](const QString &name) { return name.isEmpty() ? name : dir.filePath(name); };
    if (!bytes.isNull())
        QVERIFY(test::writeBytes(at(dat), bytes));
    for (QString &o : outputs)
        o = at(o);
    for (QString &i : inputs)
        i = at(i);
    said.replace(QLatin1Char('@'), dir.path() + QLatin1Char('/'));

    AppState s;
    s.paths = AppPaths(app_.appDir());
    const cli::Args args;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    cli::Context c{s, args, outStream, errStream};
    QCOMPARE(cli::startRun(c, at(dat), outputs, inputs), exit);
    errStream.flush();
    if (said.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.startsWith(QStringLiteral("lx904p-cli: ") + said) && err.count(QLatin1Char('\n')) == 1,
                 qPrintable(err));
    // Only a loaded file is the configuration to work on; else it stays a new one.
    const bool loaded = exit == 0 && !dat.isEmpty();
    QCOMPARE(s.WorkData.Ch[0].ChName.text() == QLatin1String("MARKED"), loaded);
    outStream.flush();
    QCOMPARE(out, QString());
}

QTEST_GUILESS_MAIN(TestCliStart)
#include "test_cli_start.moc"
