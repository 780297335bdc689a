// The command-line tool's start-up and its labelled dump.

#include "cli/cli.h"
#include "cli/dump.h"
#include "exchange/diff.h"
#include "state/lang.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

using namespace lx;

namespace {

// Renders the record through cli::dumpRecord into a string and splits it on newlines, so each
// check can look for one whole line with contains or indexOf rather than for a substring anywhere
// in the text.
QStringList dumpLines(const AppState &s)
{
    QString text;
    QTextStream out(&text);
    cli::dumpRecord(s, out);
    // QTextStream buffers its writes, so without this flush the string could still be empty or cut
    // short when it is split.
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
    void fileTextIsEscaped();
    void diffAndDumpAgree();
    void messagesSpeakOfOptions_data();
    void messagesSpeakOfOptions();
    void startupWritesNoSettings();
};

// Each row pairs the language code handed to initState with the file in the application folder
// whose texts the printed labels must match.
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
    // The expected labels are read straight from the language file, not through AppState, so a
    // label that AppState looked up wrongly cannot match itself.
    const auto text = [&](int id) { return langTextFromFile(langFile, id); };

    const QStringList lines = dumpLines(s);
    // Top-level fields are printed with no indent as "label: value".
    QVERIFY(lines.contains(text(13001) + QStringLiteral(": LX-904P")));
    QVERIFY(lines.contains(text(12001) + QStringLiteral(": 2")));
    // Fields under a heading are indented by two spaces.
    QVERIFY(lines.contains(QStringLiteral("  ") + text(16002) + QStringLiteral(": 0")));
    // A channel heading is its label, the channel number and a colon, with nothing after it on the
    // line.
    const qsizetype channel1 = lines.indexOf(text(14001) + QStringLiteral(" 1:"));
    QVERIFY(channel1 >= 0);
    // The first channel field must be the very line after the heading, which pins the order inside
    // the channel block and not just its presence; the value is printed with five decimals.
    QCOMPARE(lines.value(channel1 + 1), QStringLiteral("  ") + text(15002) + QStringLiteral(": 245.50000"));
    // This field's value is itself a language text (id 15046), so a value chosen from a list is
    // printed as its label rather than as a number.
    QVERIFY(lines.contains(QStringLiteral("  ") + text(15007) + QStringLiteral(": ") + text(15046)));
}

void TestCliDump::missingTextFallsBackToFieldName()
{
    test::TestAppDir app;
    // The English file keeps only id 16001 and an empty 16002; the ids that are missing and the
    // empty one fall back to the field's own name, while 16001 keeps its text.
    QVERIFY(test::writeBytes(app.appDir() + QStringLiteral("/language/english.ini"), "[Option]\n16001=Step\n16002=\n"));
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    const QStringList lines = dumpLines(s);
    QVERIFY(lines.contains(QStringLiteral("Model: LX-904P")));
    QVERIFY(lines.contains(QStringLiteral("  Step: 5K")));
    QVERIFY(lines.contains(QStringLiteral("  SqlLevel: 0")));
    // An empty string value is printed as a pair of quotes, so the line still shows a value.
    QVERIFY(lines.contains(QStringLiteral("  PttIdBot: \"\"")));
}

void TestCliDump::valuesInTheUnitsTheLabelsName()
{
    test::TestAppDir app;
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    // Stored codes are set directly; the dump must turn each one into the value its label names
    // and keep the code in parentheses.
    FunctionSettings &o = s.WorkData.opt();
    o.Tot = 8;
    o.ScanPause = 1;
    o.VoxDelay = 2;
    o.SqlLevel = 7;
    s.WorkData.dtmf().DtmfRate = 2;
    s.WorkData.dtmf().FirstDigitDelay = 6;
    const auto line = [&](int id, const QString &value) {
        return QStringLiteral("  ") + s.langText(id) + QStringLiteral(": ") + value;
    };
    const QStringList lines = dumpLines(s);
    // Code 8 prints as 240 followed by "(8)".
    QVERIFY(lines.contains(line(16020, QStringLiteral("240 (8)"))));   // TOT in seconds, the code after it
    // Scan pause code 1 prints as language text 16074 followed by "(1)".
    QVERIFY(lines.contains(line(16021, s.langText(16074) + QStringLiteral(" (1)"))));  // scan pause entry
    // A derived value can have a fraction: code 2 gives 1.5.
    QVERIFY(lines.contains(line(16026, QStringLiteral("1.5 (2)"))));   // VOX delay in seconds
    // A setting with no unit is printed as stored, with no code in parentheses.
    QVERIFY(lines.contains(line(16002, QStringLiteral("7"))));         // a plain setting as stored
    // Code 2 gives 100, and on the next line code 6 gives 300.
    QVERIFY(lines.contains(line(18005, QStringLiteral("100 (2)"))));   // DTMF rate in ms
    QVERIFY(lines.contains(line(18007, QStringLiteral("300 (6)"))));
}

// A name or message from a file cannot drive the terminal it is dumped on.
void TestCliDump::fileTextIsEscaped()
{
    test::TestAppDir app;
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    // The channel name holds ESC followed by a screen-clear sequence, and the message line holds
    // BEL.
    s.WorkData.Ch[0].ChName.set("A\x1b[2J");
    s.WorkData.msg().MsgLine[0].set("B\a");
    const QStringList lines = dumpLines(s);
    // Each control byte becomes a literal backslash escape inside the quotes: ESC as \x1b and BEL
    // as \x07.
    QVERIFY(lines.contains(QStringLiteral("  ") + s.langText(15004) + QStringLiteral(": \"A\\x1b[2J\"")));
    QVERIFY(lines.contains(QStringLiteral("  ") + s.langText(20000) + QStringLiteral(" 1: \"B\\x07\"")));
    // Every line is checked, not just the two above, so no raw ESC or BEL reaches the output
    // anywhere.
    for (const QString &l : lines)
        QVERIFY(!l.contains(QChar(0x1b)) && !l.contains(QChar(0x07)));
}

// What diff says a file holds is what dump prints for it, under the same label.
void TestCliDump::diffAndDumpAgree()
{
    test::TestAppDir app;
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    // Copies the untouched configuration as the left side of the diff before any field is changed.
    const Configuration a = s.WorkData;
    FunctionSettings &o = s.WorkData.opt();
    // The changes span the option, DTMF and channel parts; the channel name carries ESC, so diff
    // must escape a value the same way dump does.
    o.Tot = 2;
    o.BeepVolume = 3;
    o.PriorityCh = 99;
    s.WorkData.dtmf().DtmfRate = 4;
    s.WorkData.dtmf().AutoAnswer = 1;
    Channel &c = s.WorkData.Ch[0];
    c.TXPower = 1;
    c.W_N = 2;
    c.RxStep625 = 1;
    c.ChName.set("X\x1b");
    const QStringList lines = dumpLines(s);
    const auto text = [&](int id) { return s.langText(id); };
    // Diff is given the same text lookup as the dump, so both build their labels from the same
    // language texts.
    const QList<exchange::DiffLine> diff = exchange::DiffConfigurations(a, s.WorkData, text);
    QVERIFY(!diff.isEmpty());
    // Channel labels in the diff start with the channel text, " 1 " and then the field label.
    const QString ch1 = s.langText(14001) + QStringLiteral(" 1 ");
    for (const exchange::DiffLine &d : diff) {
        // "CH 1 Label", "Section: Label": dump prints the label under its heading.
        QString label = d.label.startsWith(ch1) ? d.label.mid(ch1.size()) : d.label.section(QStringLiteral(": "), -1);
        // Each new value in the diff must appear as an indented dump line under the same label; on
        // failure the message names the diff line.
        QVERIFY2(lines.contains(QStringLiteral("  ") + label + QStringLiteral(": ") + d.b), qPrintable(d.label + QStringLiteral(": ") + d.b));
    }
}

// Messages the windows word by their buttons and menus reach the command line
// as options and commands.
void TestCliDump::messagesSpeakOfOptions_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("id");
    // Rows are named like "en 9003", one for each message id in each language.
    for (const char *lang : {"en", "zh"})
        for (int id : {9003, 9004, 9005, 9012, 9014, 9030})
            QTest::addRow("%s %d", lang, id) << QString::fromLatin1(lang) << id;
}

void TestCliDump::messagesSpeakOfOptions()
{
    QFETCH(QString, lang);
    QFETCH(int, id);
    test::TestAppDir app;
    AppState s;
    cli::initState(s, AppPaths(app.appDir()), lang);
    // The prompt text is built for the command line from a question with OK and Cancel buttons.
    const QString t = cli::CliPrompt(s, false).textOf(Prompt{id, {}, Buttons::OkCancel, Icon::Question});
    // It must not be empty and must differ from the plain language text, so the command line words
    // the message its own way.
    QVERIFY2(!t.isEmpty() && t != s.langText(id), qPrintable(t));
    // Words that point at buttons or menus, in English and Chinese, must not appear.
    for (const char *window : {"click", "Click", " > ", "单击", "“设置", "“机型"})
        QVERIFY2(!t.contains(QString::fromUtf8(window)), qPrintable(t));
    // The text must name an option (a "--" token) or a command of the tool instead.
    QVERIFY2(t.contains(QLatin1String("--")) || t.contains(QLatin1String("lx904p-cli ")), qPrintable(t));
}

void TestCliDump::startupWritesNoSettings()
{
    test::TestAppDir app;
    const QString setup = app.file(QStringLiteral("language/mysetup.ini"));
    AppState s;
    // With no mysetup.ini present, start-up must not create one.
    cli::initState(s, AppPaths(app.appDir()));
    QVERIFY(!QFile::exists(setup));

    // Stored settings with CRLF line ends, language 2 and port 4.
    const QByteArray stored("[language]\r\nIsFirstRun=0\r\nCurrentLanguage=2\r\ncomPort=4\r\n");
    QVERIFY(test::writeBytes(setup, stored));
    cli::initState(s, AppPaths(app.appDir()));
    // The port is taken from the stored file but the language is not: without a code it is 1.
    QCOMPARE(s.language.number, 1);  // never the desktop program's stored language
    QCOMPARE(s.port.comPort, 4);
    // An explicit code chooses the language, and a later "en" switches it back, applied as well as
    // chosen.
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("zh"));
    QCOMPARE(s.language.number, 2);
    cli::initState(s, AppPaths(app.appDir()), QStringLiteral("en"));
    QCOMPARE(s.language.number, 1);
    QCOMPARE(s.language.applied, 1);
    // Three start-ups leave the stored file byte for byte as written, CRLFs included.
    QCOMPARE(test::readBytes(setup), stored);
    QVERIFY(!QFile::exists(app.appDir() + QStringLiteral("/Setting.ini")));
}

QTEST_GUILESS_MAIN(TestCliDump)
#include "test_cli_dump.moc"
