// The command-line tool's start-up and its labelled dump.

#include "cli/cli.h"
#include "cli/dump.h"
#include "state/lang.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

using namespace lx;

namespace {

QStringList dumpLines(const AppState &s)
{
    QString text;
    QTextStream out(&text);
    cli::dumpRecord(s, out);
    out.flush();
    return text.split(QLatin1Char('\n'));
}

} // namespace

class TestCliDump : public QObject {
    Q_OBJECT
private slots:
    void labelsFollowTheLanguage_data();
    void labelsFollowTheLanguage();
    void missingTextFallsBackToFieldName();
    void valuesInTheUnitsTheLabelsName();
    void startupWritesNoSettings();
};

void TestCliDump::labelsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("file");
    QTest::newRow("en") << "en" << "english.ini";
    QTest::newRow("zh") << "zh" << "chinese.ini";
}

void TestCliDump::labelsFollowTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, file);
    test::TestAppDir app;
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), lang);
    const QString langFile = app.appDir() + QStringLiteral("/language/") + file;
    const auto text = [&](int id) { return langTextFromFile(langFile, id); };

    const QStringList lines = dumpLines(s);
    QVERIFY(lines.contains(text(13001) + QStringLiteral(": LX-904P")));
    QVERIFY(lines.contains(text(12001) + QStringLiteral(": 2")));
    QVERIFY(lines.contains(QStringLiteral("  ") + text(16002) + QStringLiteral(": 0")));
    const QString channel1 = text(14001) + QStringLiteral(" 1: ") + text(15002) + QStringLiteral(" 245.50000, ");
    QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(channel1); }),
             qPrintable(channel1));
}

void TestCliDump::missingTextFallsBackToFieldName()
{
    test::TestAppDir app;
    QVERIFY(test::writeBytes(app.appDir() + QStringLiteral("/language/english.ini"), "[Option]\n16001=Step\n16002=\n"));
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    const QStringList lines = dumpLines(s);
    QVERIFY(lines.contains(QStringLiteral("Model: LX-904P")));
    QVERIFY(lines.contains(QStringLiteral("  Step: 0")));
    QVERIFY(lines.contains(QStringLiteral("  SqlLevel: 0")));
    QVERIFY(lines.contains(QStringLiteral("  PttIdBot: \"\" length 0")));
}

void TestCliDump::valuesInTheUnitsTheLabelsName()
{
    test::TestAppDir app;
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    OptFeatData &o = s.WorkData.opt();
    o.Tot = 8;
    o.ScanPause = 1;
    o.VoxDelay = 2;
    o.SqlLevel = 7;
    s.WorkData.dtmf().DtmfRate = 2;
    s.WorkData.dtmf().FirstDigitDelay = 6;
    const auto line = [&](int id, const QString &value) {
        return QStringLiteral("  ") + s.LangText(id) + QStringLiteral(": ") + value;
    };
    const QStringList lines = dumpLines(s);
    QVERIFY(lines.contains(line(16020, QStringLiteral("240"))));   // TOT in seconds
    QVERIFY(lines.contains(line(16021, s.LangText(16074))));      // scan pause entry
    QVERIFY(lines.contains(line(16026, QStringLiteral("1.5"))));   // VOX delay in seconds
    QVERIFY(lines.contains(line(16002, QStringLiteral("7"))));     // a plain setting as stored
    QVERIFY(lines.contains(line(18005, QStringLiteral("100"))));   // DTMF rate in ms
    QVERIFY(lines.contains(line(18007, QStringLiteral("300"))));
}

void TestCliDump::startupWritesNoSettings()
{
    test::TestAppDir app;
    const QString setup = app.file(QStringLiteral("language/mysetup.ini"));
    AppState s;
    cli::initState(s, AppPaths(app.appDir()));
    QVERIFY(!QFile::exists(setup));

    const QByteArray stored("[language]\r\nIsFirstRun=0\r\nCurrentLanguage=2\r\ncomPort=4\r\n");
    QVERIFY(test::writeBytes(setup, stored));
    cli::initState(s, AppPaths(app.appDir()));
    QCOMPARE(s.language.number, 1);  // never the desktop program's stored language
    QCOMPARE(s.port.comPort, 4);
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("zh"));
    QCOMPARE(s.language.number, 2);
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    QCOMPARE(s.language.number, 1);
    QCOMPARE(s.language.applied, 1);
    QCOMPARE(test::readBytes(setup), stored);
    QVERIFY(!QFile::exists(app.appDir() + QStringLiteral("/Setting.ini")));
}

QTEST_GUILESS_MAIN(TestCliDump)
#include "test_cli_dump.moc"
