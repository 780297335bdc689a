/*
 * Tests the language texts: langSection maps a numeric text id to its section by ranges of a
 * thousand, langTextFromFile reads one id's text from a language file, and AppState::langText
 * answers from the file ChooseLanguage selected. commonCaptionId maps four standard button names
 * to their message ids. Missing files, folders, sections and keys all yield empty text rather than
 * an error.
 */
#include "state/appstate.h"
#include "state/lang.h"
#include "shell/startup.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lx;

class TestLang : public QObject {
    Q_OBJECT
private slots:
    void sectionOfId_data();
    void sectionOfId();
    void lookup_data();
    void lookup();
    void missingFileGivesEmptyText();
    void editedFileIsSeenAtOnce();
    void followsTheChosenLanguage();
    void commonCaptions_data();
    void commonCaptions();
};

void TestLang::sectionOfId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("section");
    // Both edges of every range.
    const struct {
        int low, high;
        const char *name;
    } ranges[] = {
        {9000, 9999, "Msg"},           {10000, 10999, "Menu"},   {11000, 11999, "ToolBar"},
        {12000, 12999, "Main"},        {13000, 13999, "Model"},  {14000, 14999, "ChannelInfo"},
        {15000, 15999, "ChannelEdit"}, {16000, 16999, "Option"}, {17000, 17999, "Radio"},
        {18000, 18999, "DTMF"},        {19000, 19999, "TestFre"}, {20000, 20999, "EMG"},
        {21000, 21999, "Local"},       {22000, 22999, "Port"},   {23000, 23999, "Lang"},
        {24000, 24999, "About"},       {25000, 25999, "CHEdit"},
    };
    for (const auto &r : ranges) {
        QTest::addRow("%d", r.low) << r.low << QString::fromLatin1(r.name);
        QTest::addRow("%d", r.high) << r.high << QString::fromLatin1(r.name);
    }
    // Ids below 9000 give "OTHER" and ids from 26000 up give "Others"; the two spellings differ.
    QTest::newRow("8999") << 8999 << "OTHER";
    QTest::newRow("0") << 0 << "OTHER";
    QTest::newRow("negative") << -5 << "OTHER";
    QTest::newRow("26000") << 26000 << "Others";
    QTest::newRow("largest") << std::numeric_limits<int>::max() << "Others";
}

void TestLang::sectionOfId()
{
    QFETCH(int, id);
    QFETCH(QString, section);
    QCOMPARE(langSection(id), section);
}

void TestLang::lookup_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    // Values with two blanks on both sides and a quoted value with blanks inside.
    const QByteArray msg = "[Msg]\n9017=OK\n9018=\n9006=  Save  \n9007=\"  quoted  \"\n";
    QTest::newRow("present") << msg << 9017 << "OK";
    QTest::newRow("empty value") << msg << 9018 << "";
    QTest::newRow("missing key") << msg << 9019 << "";
    QTest::newRow("two spaces either side") << msg << 9006 << "Save";
    // Unlike IniDoc, blanks inside the quotes are trimmed as well.
    QTest::newRow("blanks inside quotes are lost too") << msg << 9007 << "quoted";
    QTest::newRow("missing section") << msg << 10001 << "";
    // Id 9017 lives in Msg, so finding it under [Menu] does not count.
    QTest::newRow("id in the wrong section") << QByteArray("[Menu]\n9017=OK\n") << 9017 << "";
    QTest::newRow("section name in other case") << QByteArray("[msg]\n9017=OK\n") << 9017 << "OK";
    // Values are cut to 254 characters: 260 'a' give 254, and with 253 'a' then "bc" the 'b' is
    // character 254 and the 'c' is dropped.
    QTest::newRow("long value keeps 254 characters")
        << QByteArray("[Msg]\n9002=" + QByteArray(260, 'a') + "\n") << 9002 << QString(254, u'a');
    QTest::newRow("254th character is the last")
        << QByteArray("[Msg]\n9002=" + QByteArray(253, 'a') + "bc\n") << 9002 << QString(253, u'a') + u'b';
}

void TestLang::lookup()
{
    QFETCH(QByteArray, file);
    QFETCH(int, id);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("english.ini"));
    QVERIFY(test::writeBytes(path, file));
    QCOMPARE(langTextFromFile(path, id), expected);
}

void TestLang::missingFileGivesEmptyText()
{
    QTemporaryDir dir;
    QCOMPARE(langTextFromFile(dir.filePath(QStringLiteral("none.ini")), 9017), QString());
    // A folder at the path gives empty text just as a missing file does.
    QCOMPARE(langTextFromFile(dir.path(), 9017), QString());  // a folder, not a file
}

void TestLang::editedFileIsSeenAtOnce()
{
    // Same size, same second: a lookup must not answer from an older reading.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("english.ini"));
    QVERIFY(test::writeBytes(path, "[Msg]\n9017=AA\n"));
    QCOMPARE(langTextFromFile(path, 9017), QStringLiteral("AA"));
    QVERIFY(test::writeBytes(path, "[Msg]\n9017=BB\n"));
    QCOMPARE(langTextFromFile(path, 9017), QStringLiteral("BB"));
}

void TestLang::followsTheChosenLanguage()
{
    test::TestAppDir app;
    AppState s;
    // appDir points the state at the test folder whose language subfolder holds the files written
    // below.
    s.paths.appDir = app.appDir();
    QVERIFY(test::writeBytes(app.appDir() + QStringLiteral("/language/english.ini"), "[Main]\n12000=Title\n"));
    QVERIFY(test::writeBytes(app.appDir() + QStringLiteral("/language/chinese.ini"), "[Main]\n12000=标题\n"));
    // Number 2 selects chinese.ini and 1 english.ini; number 3 is refused and leaves language 1
    // and its texts in place.
    QVERIFY(ChooseLanguage(s, 2));
    QCOMPARE(s.language.fileName, QStringLiteral("chinese.ini"));
    QCOMPARE(s.langText(12000), QStringLiteral("标题"));
    QVERIFY(ChooseLanguage(s, 1));
    QCOMPARE(s.langText(12000), QStringLiteral("Title"));
    QVERIFY(!ChooseLanguage(s, 3));
    QCOMPARE(s.language.number, 1);
    QCOMPARE(s.langText(12000), QStringLiteral("Title"));
}

void TestLang::commonCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("id");
    QTest::newRow("OK") << "CommandOK" << 9017;
    QTest::newRow("Cancel") << "CommandCancel" << 9018;
    QTest::newRow("Close") << "CommandClose" << 9023;
    QTest::newRow("Help") << "CommandHelp" << 9025;
    // Only the four exact names map to ids; any other name, a change of case or an empty name
    // gives 0.
    QTest::newRow("other button") << "CommandCHInfoEdit" << 0;
    QTest::newRow("name differs in case") << "commandok" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestLang::commonCaptions()
{
    QFETCH(QString, control);
    QFETCH(int, id);
    QCOMPARE(commonCaptionId(control), id);
}

QTEST_GUILESS_MAIN(TestLang)
#include "test_lang.moc"
