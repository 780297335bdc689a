/*
 * Drives Startup against a scratch program folder and checks how it settles language, port
 * settings and first-run state from language/mysetup.ini and a locale string, and what it writes
 * back. Each test seeds the settings file bytes, runs Startup on an AppState with the program
 * folder, the locale and a third field that allows writing, then checks the state and reads the
 * file again. Later tests cover a settings folder that cannot be written, a start that may write
 * nothing, an installed layout where each user gets their own settings, and the dialogs that save
 * a language or port choice.
 */
#include "state/appstate.h"
#include "state/ini.h"
#include "shell/startup.h"
#include "support/testenv.h"

#include "state/settingsfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lx;

namespace {

// Path of the settings file under the test folder, the one each test seeds and then inspects.
QString setupPath(const test::TestAppDir &app)
{
    return app.file(QStringLiteral("language/mysetup.ini"));
}

// Reads one key of the [language] section back from disk, so a test sees what was written rather
// than what the state holds.
QString setupValue(const test::TestAppDir &app, const char *key)
{
    return IniDoc::load(setupPath(app)).value(QStringLiteral("language"), QString::fromLatin1(key));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void languageOfLocale_data();
    void languageOfLocale();
    void firstRunThenSecondRun();
    void settingsFallBack_data();
    void settingsFallBack();
    void startsFromDefaults();
    void unwritableSettingsDoNotStopStartup_data();
    void unwritableSettingsDoNotStopStartup();
    void commandLineWritesNothing();
    void installedCopyKeepsSettingsPerUser();
    void languageDialog();
    void portDialogKeepsOtherSettings();
};

// Locale strings and the language number each must map to: only the mainland Chinese locale gives
// 2, with or without a code set and with either separator; the other Chinese regions, English and
// the C locale all give 1.
void TestStartup::languageOfLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("zh_CN") << "zh_CN" << 2;
    QTest::newRow("with code set") << "zh_CN.UTF-8" << 2;
    QTest::newRow("with dash") << "zh-CN" << 2;
    QTest::newRow("Taiwan") << "zh_TW" << 1;
    QTest::newRow("Hong Kong") << "zh_HK" << 1;
    QTest::newRow("en_US") << "en_US" << 1;
    QTest::newRow("C") << "C" << 1;
}

void TestStartup::languageOfLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, language);
    // Checks defaultLanguageFor on its own; settingsFallBack shows the same mapping taking effect
    // inside Startup when no valid stored language applies.
    QCOMPARE(defaultLanguageFor(locale), language);
}

void TestStartup::firstRunThenSecondRun()
{
    test::TestAppDir app;
    // CRLF line endings and IsFirstRun=1 make this a first start; comPort and Handshaking are
    // present so the test can show that the rewrite keeps them.
    QVERIFY(test::writeBytes(setupPath(app), "[language]\r\nIsFirstRun=1\r\ncomPort=3\r\nHandshaking=2\r\n"));

    AppState first;
    // With the third field true Startup may write; on a first run it takes the language from the
    // zh_CN locale, here 2.
    QVERIFY(Startup(first, {app.appDir(), QStringLiteral("zh_CN"), true}).settingsSaved.ok);
    QVERIFY(first.firstRun);
    QCOMPARE(first.language.number, 2);
    // After a start, applied equals number, so nothing is pending for the main window;
    // languageDialog shows the two diverging.
    QCOMPARE(first.language.applied, 2);
    // The texts must come from the file of the chosen language, compared by id against a direct
    // read of chinese.ini.
    QCOMPARE(first.langText(12000), langTextFromFile(app.appDir() + QStringLiteral("/language/chinese.ini"), 12000));
    // A first run clears the flag and stores the locale's language, so the next start counts as a
    // later run.
    QCOMPARE(setupValue(app, "IsFirstRun"), QStringLiteral("0"));
    QCOMPARE(setupValue(app, "CurrentLanguage"), QStringLiteral("2"));
    QCOMPARE(setupValue(app, "comPort"), QStringLiteral("3"));
    QCOMPARE(setupValue(app, "Handshaking"), QStringLiteral("2"));

    // The user switched to English; the next start on the same system follows that.
    QVERIFY(iniWrite(setupPath(app), QStringLiteral("language"), QStringLiteral("CurrentLanguage"), QStringLiteral("1")));
    // Second start with the same zh_CN locale: the flag is now 0, so the stored 1 wins over the
    // locale and english.ini is loaded.
    AppState second;
    QVERIFY(Startup(second, {app.appDir(), QStringLiteral("zh_CN"), true}).settingsSaved.ok);
    QVERIFY(!second.firstRun);
    QCOMPARE(second.language.number, 1);
    QCOMPARE(second.language.fileName, QStringLiteral("english.ini"));
    QCOMPARE(second.langText(12000), langTextFromFile(app.appDir() + QStringLiteral("/language/english.ini"), 12000));
    QCOMPARE(second.port.comPort, 3);
    QCOMPARE(second.port.handshaking, 2);
    // A later run writes the stored choice back unchanged.
    QCOMPARE(setupValue(app, "CurrentLanguage"), QStringLiteral("1"));
}

// Each row seeds a settings file, or none, and gives the values Startup must end with. Bad values
// fall back one key at a time, to port 1, handshaking 0 and the locale's language. Port 16 and
// handshaking 3 are accepted; port 0, 17 and -2, handshaking 4 and -1 and language 3 are not.
void TestStartup::settingsFallBack_data()
{
    QTest::addColumn<QByteArray>("setup");  // null: no file
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("handshaking");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("firstRun");

    QTest::newRow("no file, English system") << QByteArray() << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("no file, Chinese system") << QByteArray() << "zh_CN" << 1 << 0 << 2 << false;
    QTest::newRow("all values") << QByteArray("[language]\nIsFirstRun=0\ncomPort=16\nHandshaking=3\nCurrentLanguage=2\n")
                                << "en_US" << 16 << 3 << 2 << false;
    QTest::newRow("not numbers") << QByteArray("[language]\ncomPort=COM3\nHandshaking=RTS\nCurrentLanguage=en\n")
                                 << "zh_CN" << 1 << 0 << 2 << false;
    QTest::newRow("empty values") << QByteArray("[language]\ncomPort=\nHandshaking=\nCurrentLanguage=\n")
                                  << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("port 0") << QByteArray("[language]\ncomPort=0\n") << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("port 17") << QByteArray("[language]\ncomPort=17\n") << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("port -2") << QByteArray("[language]\ncomPort=-2\n") << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("handshaking 4") << QByteArray("[language]\nHandshaking=4\n") << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("handshaking -1") << QByteArray("[language]\nHandshaking=-1\n") << "en_US" << 1 << 0 << 1 << false;
    QTest::newRow("language 3 keeps the system's")
        << QByteArray("[language]\nCurrentLanguage=3\n") << "zh_CN" << 1 << 0 << 2 << false;
    // A first run uses the locale even when a valid language is stored: zh_CN gives 2 although the
    // file says 1.
    QTest::newRow("first run ignores the stored language")
        << QByteArray("[language]\nIsFirstRun=1\nCurrentLanguage=1\n") << "zh_CN" << 1 << 0 << 2 << true;
    // IsFirstRun is read as a boolean, so True counts as set, while an unreadable word like maybe
    // counts as not set and the stored 2 beats the en_US locale.
    QTest::newRow("first run written as text")
        << QByteArray("[language]\nIsFirstRun=True\nCurrentLanguage=2\n") << "en_US" << 1 << 0 << 1 << true;
    QTest::newRow("unreadable first-run flag counts as a later run")
        << QByteArray("[language]\nIsFirstRun=maybe\nCurrentLanguage=2\n") << "en_US" << 1 << 0 << 2 << false;
    // Section and key names match regardless of case: COMPORT=5 under [LANGUAGE] is read as port
    // 5.
    QTest::newRow("names in other case") << QByteArray("[LANGUAGE]\nCOMPORT=5\ncurrentlanguage=2\n")
                                         << "en_US" << 5 << 0 << 2 << false;
}

void TestStartup::settingsFallBack()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, locale);
    QFETCH(int, port);
    QFETCH(int, handshaking);
    QFETCH(int, language);
    QFETCH(bool, firstRun);

    test::TestAppDir app;
    // Only a null array means no file; the empty-values row is not null, so it still writes a file
    // with blank values.
    if (!setup.isNull())
        QVERIFY(test::writeBytes(setupPath(app), setup));
    AppState s;
    // Every row must save successfully, including those without a file, so Startup creates the
    // settings file when it is missing.
    QVERIFY(Startup(s, {app.appDir(), locale, true}).settingsSaved.ok);
    QCOMPARE(s.port.comPort, port);
    QCOMPARE(s.port.handshaking, handshaking);
    QCOMPARE(s.language.number, language);
    // The language file follows the number: 2 selects chinese.ini, any other number in these rows
    // english.ini.
    QCOMPARE(s.language.fileName, language == 2 ? QStringLiteral("chinese.ini") : QStringLiteral("english.ini"));
    QCOMPARE(s.firstRun, firstRun);

    // What start-up writes back.
    QCOMPARE(setupValue(app, "comPort"), QString::number(port));
    // The resolved values, not the rejected ones, are written back: the port 17 row leaves
    // comPort=1 and CurrentLanguage=1 in the file.
    QCOMPARE(setupValue(app, "CurrentLanguage"), QString::number(language));
    // IsFirstRun is checked only after a first run, where it must become 0.
    if (firstRun)
        QCOMPARE(setupValue(app, "IsFirstRun"), QStringLiteral("0"));
}

// Checks that Startup resets the whole state, not only what the settings file touches, and loads
// Setting.ini and Habit.ini from the program folder as raw bytes.
void TestStartup::startsFromDefaults()
{
    test::TestAppDir app;
    QVERIFY(test::writeBytes(app.appDir() + QStringLiteral("/Setting.ini"), QByteArray("\x00\x00\x00\x01", 4)));
    QVERIFY(test::writeBytes(app.appDir() + QStringLiteral("/Habit.ini"), QByteArray("\xFF\xFF\x00\x00\x00\x00\x00\x00\xFF\xFF", 10)));
    // The device name is padded with spaces, which Startup must trim.
    QVERIFY(test::writeBytes(setupPath(app), "[language]\ncomDevice= /dev/ttyUSB0 \n"));

    AppState s;  // left over from an earlier run of the same object
    // Startup must replace each of these stale values: band text and lower limit, password and an
    // empty channel list.
    s.band.BandText = QStringLiteral("400 - 470 MHz");
    s.band.BandLow = 400;
    s.ProgramPassword = QStringLiteral("1234");
    s.WorkData.ChCount = 0;

    // The report is ignored here; only the resulting state is checked.
    Startup(s, {app.appDir(), QStringLiteral("en_US"), true});
    QCOMPARE(s.paths.appDir, app.appDir());
    QCOMPARE(s.band.modelName, QStringLiteral("LX904P"));
    QCOMPARE(s.band.BandText, QStringLiteral("245 - 246 MHz"));
    // The band limits must agree with the band text, 245 and 246.
    QCOMPARE(s.band.BandLow, 245.0);
    QCOMPARE(s.band.BandHigh, 246.0);
    QVERIFY(s.ProgramPassword.isEmpty());
    QCOMPARE(s.port.comDevice, QStringLiteral("/dev/ttyUSB0"));
    // The version data must be loaded, so V100 counts as supported against V100.
    QVERIFY(s.versions.isSupportedVersion(QStringLiteral("V100"), QStringLiteral("V100")));
    // A new configuration of the start-up band.
    QCOMPARE(int(s.WorkData.ChCount), 2);
    // The new configuration's first channel gets a receive frequency inside the band, held as the
    // text 24550000.
    QCOMPARE(s.WorkData.Ch[0].RxFre.text(), QStringLiteral("24550000"));
    // A start leaves an untitled document named new.dat, with factory mode off.
    QCOMPARE(s.doc.filePath, QStringLiteral("new.dat"));
    QVERIFY(s.doc.untitled);
    QVERIFY(!s.factory.on);
    // "Setting.ini" and "Habit.ini".
    QCOMPARE(s.featureFlags, (std::array<Byte, 4>{0, 0, 0, 1}));
    // These preference flags come from the Habit.ini bytes written above, so the expected pattern
    // ties the test to that byte layout.
    QVERIFY(s.prefs.PasteNoAsk);
    QVERIFY(!s.prefs.PasteInserts && !s.prefs.DeleteNoAsk && !s.prefs.DeleteRemoves);
    QVERIFY(s.prefs.UseOffset);
}

// Two ways to block the settings: a plain file named language where the folder must go, or a
// settings file too large to be read.
void TestStartup::unwritableSettingsDoNotStopStartup_data()
{
    QTest::addColumn<bool>("unreadableFile");
    QTest::newRow("folder cannot be made") << false;
    QTest::newRow("file cannot be read") << true;
}

void TestStartup::unwritableSettingsDoNotStopStartup()
{
    QFETCH(bool, unreadableFile);
    test::TestAppDir app;
    // blocker is the path in the way: the settings file itself, or the name the language folder
    // would take.
    const QString blocker = unreadableFile ? setupPath(app) : app.file(QStringLiteral("language"));
    qint64 size = 12;
    if (unreadableFile) {
        size = 17 * 1024 * 1024;  // far too large for a settings file
        QFile f(blocker);
        // resize extends the empty file to the full size without writing any content.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
    } else {
        // Removes any folder already at that name so that a plain file can take its place and the
        // folder cannot be created.
        QVERIFY(QDir(blocker).removeRecursively());
        QVERIFY(test::writeBytes(blocker, "not a folder"));
    }

    AppState s;
    // Startup must still finish, reporting the failure in settingsSaved instead of stopping.
    const StartupReport r = Startup(s, {app.appDir(), QStringLiteral("zh_CN"), true});
    QVERIFY(!r.settingsSaved.ok);
    QVERIFY(!r.settingsSaved.error.isEmpty());
    // With nothing read, the state comes from the locale and the defaults: zh_CN gives language 2,
    // port 1 and a two-channel configuration.
    QCOMPARE(s.language.number, 2);
    QCOMPARE(s.port.comPort, 1);
    QCOMPARE(int(s.WorkData.ChCount), 2);
    // The blocker must survive untouched, still a file and still the same size, so Startup neither
    // deletes nor rewrites it.
    QVERIFY(QFileInfo(blocker).isFile());
    QCOMPARE(QFileInfo(blocker).size(), size);
}

// With the third field false, Startup reads the settings but must not create or change any file.
void TestStartup::commandLineWritesNothing()
{
    test::TestAppDir app;
    const QByteArray setup("[language]\r\nIsFirstRun=1\r\ncomPort=3\r\n");
    QVERIFY(test::writeBytes(setupPath(app), setup));
    AppState s;
    // Reading still works: the locale gives language 2, the file gives port 3, and the report is
    // ok.
    QVERIFY(Startup(s, {app.appDir(), QStringLiteral("zh_CN"), false}).settingsSaved.ok);
    QCOMPARE(s.language.number, 2);
    QCOMPARE(s.port.comPort, 3);
    // Byte for byte: IsFirstRun stays 1 and the CRLF endings stay, so nothing was rewritten.
    QCOMPARE(test::readBytes(setupPath(app)), setup);
    QVERIFY(!QFile::exists(app.appDir() + QStringLiteral("/Setting.ini")));
    QVERIFY(!QFile::exists(app.appDir() + QStringLiteral("/Habit.ini")));

    QVERIFY(QFile::remove(setupPath(app)));
    // The same state object is started again without a settings file; this start must not create
    // one.
    Startup(s, {app.appDir(), QStringLiteral("en_US"), false});
    QVERIFY(!QFile::exists(setupPath(app)));
}

void TestStartup::installedCopyKeepsSettingsPerUser()
{
    // <tmp>/usr/bin with the shipped data in <tmp>/usr/share/lx904p; two users
    // with their own XDG folders.
    QTemporaryDir root;
    // Builds an installed layout from the source data, usr/bin beside usr/share/lx904p, with
    // mysetup.ini placed among the shipped language files.
    const QString usr = root.filePath(QStringLiteral("usr"));
    QVERIFY(QDir().mkpath(usr + QStringLiteral("/bin")));
    QVERIFY(test::copyTree(QStringLiteral(LX_SOURCE_DATA_DIR "/language"), usr + QStringLiteral("/share/lx904p/language")));
    QVERIFY(QFile::copy(QStringLiteral(LX_SOURCE_DATA_DIR "/mysetup.ini"), usr + QStringLiteral("/share/lx904p/language/mysetup.ini")));
    QVERIFY(QFile::copy(QStringLiteral(LX_SOURCE_DATA_DIR "/Version.ini"), usr + QStringLiteral("/share/lx904p/Version.ini")));
    // Records every shipped file's bytes before any start, for the comparison at the end.
    QDirIterator files(usr, QDir::Files, QDirIterator::Subdirectories);
    QMap<QString, QByteArray> shipped;
    while (files.hasNext()) {
        const QString f = files.next();
        shipped.insert(f, test::readBytes(f));
    }

    // Each user is simulated by pointing the XDG variables at their home before the program folder
    // is resolved, since the resolved paths follow them; afterwards they are unset, not restored.
    const auto startAs = [&](const char *user, const QString &locale, AppState &s) {
        const QString home = root.filePath(QLatin1String(user));
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
        const StartupReport r = Startup(s, {appPathsForProgramDir(usr + QStringLiteral("/bin")), locale, true});
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        return r;
    };
    AppState ann, bob;
    QVERIFY(startAs("ann", QStringLiteral("zh_CN"), ann).settingsSaved.ok);
    QVERIFY(startAs("bob", QStringLiteral("en_US"), bob).settingsSaved.ok);
    // Detected as installed because share/lx904p sits beside bin.
    QVERIFY(ann.paths.installed());
    // The shipped file says first run: each user starts in the language of
    // their locale, with texts from the shipped language files.
    QCOMPARE(ann.language.number, 2);
    QCOMPARE(bob.language.number, 1);
    // Texts come from the shipped chinese.ini; the isEmpty check keeps the comparison from passing
    // on two empty strings.
    QCOMPARE(ann.langText(12000), langTextFromFile(usr + QStringLiteral("/share/lx904p/language/chinese.ini"), 12000));
    QVERIFY(!ann.langText(12000).isEmpty());
    // Each user's settings go to lx904p under the config home taken from XDG_CONFIG_HOME.
    const QString annSetup = root.filePath(QStringLiteral("ann/.config/lx904p/mysetup.ini"));
    QCOMPARE(ann.paths.mysetupIni(), annSetup);
    QCOMPARE(IniDoc::load(annSetup).value(QStringLiteral("language"), QStringLiteral("IsFirstRun")), QStringLiteral("0"));
    QCOMPARE(IniDoc::load(annSetup).value(QStringLiteral("language"), QStringLiteral("CurrentLanguage")), QStringLiteral("2"));
    QCOMPARE(IniDoc::load(root.filePath(QStringLiteral("bob/.config/lx904p/mysetup.ini")))
                 .value(QStringLiteral("language"), QStringLiteral("CurrentLanguage")),
             QStringLiteral("1"));
    // SaveFeatureFlags runs after the XDG variables were unset, yet Setting.ini lands in ann's
    // config folder, so the save follows the paths stored in her state; bob's folder gets none.
    QVERIFY(SaveFeatureFlags(ann));
    QVERIFY(QFile::exists(root.filePath(QStringLiteral("ann/.config/lx904p/Setting.ini"))));
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("bob/.config/lx904p/Setting.ini"))));

    // Nothing was written under the installation.
    QDirIterator after(usr, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // This walk also lists hidden files, so a dot-file created under usr would show up as a
    // difference.
    QMap<QString, QByteArray> now;
    while (after.hasNext()) {
        const QString f = after.next();
        now.insert(f, test::readBytes(f));
    }
    QCOMPARE(now, shipped);
}

// AcceptLanguageChoice saves and records the new number but leaves applied alone, so the main
// window can tell a change is pending by comparing the two.
void TestStartup::languageDialog()
{
    test::TestAppDir app;
    AppState s;
    Startup(s, {app.appDir(), QStringLiteral("en_US"), true});
    QCOMPARE(s.language.applied, 1);

    // A new choice: the main window sees the applied number differ.
    QVERIFY(AcceptLanguageChoice(s, 2).ok);
    QCOMPARE(s.language.number, 2);
    QCOMPARE(s.language.fileName, QStringLiteral("chinese.ini"));
    QCOMPARE(s.language.applied, 1);
    QCOMPARE(setupValue(app, "CurrentLanguage"), QStringLiteral("2"));

    // The main window applied it; choosing the same language again changes nothing.
    s.language.applied = 2;
    // Repeating the current language still reports ok and leaves both fields as they are.
    QVERIFY(AcceptLanguageChoice(s, 2).ok);
    QCOMPARE(s.language.applied, 2);
    QCOMPARE(s.language.number, 2);

    // Switching back while 2 is applied: number becomes 1, applied stays 2 and the file is
    // rewritten.
    QVERIFY(AcceptLanguageChoice(s, 1).ok);
    QCOMPARE(s.language.number, 1);
    QCOMPARE(s.language.applied, 2);
    QCOMPARE(setupValue(app, "CurrentLanguage"), QStringLiteral("1"));

    // The next start uses the saved choice.
    AppState next;
    // The saved 1 wins over the zh_CN locale on the next start.
    Startup(next, {app.appDir(), QStringLiteral("zh_CN"), true});
    QCOMPARE(next.language.number, 1);
}

// SavePortSettings must rewrite only its own keys: the [factory] entry survives, and port,
// handshaking and device come back on the next start.
void TestStartup::portDialogKeepsOtherSettings()
{
    test::TestAppDir app;
    QVERIFY(test::writeBytes(setupPath(app), "[factory]\r\nFactoryKeySha256=ab\r\n[language]\r\ncomPort=1\r\nCurrentLanguage=2\r\n"));
    AppState s;
    Startup(s, {app.appDir(), QStringLiteral("en_US"), true});
    // The fields go in the order comPort, handshaking, comDevice, as the checks on the next start
    // show.
    s.port = {5, 2, QStringLiteral("/dev/ttyUSB0")};
    QVERIFY(SavePortSettings(s).ok);
    QCOMPARE(iniRead(setupPath(app), QStringLiteral("factory"), QStringLiteral("FactoryKeySha256")), QStringLiteral("ab"));

    AppState next;
    Startup(next, {app.appDir(), QStringLiteral("en_US"), true});
    QCOMPARE(next.port.comPort, 5);
    QCOMPARE(next.port.handshaking, 2);
    QCOMPARE(next.port.comDevice, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(next.language.number, 2);

    // Going back to a numbered port forgets the device.
    next.port.comDevice.clear();
    // Saving with an empty device must drop it from the file, so the next start reads no device.
    QVERIFY(SavePortSettings(next).ok);
    AppState third;
    Startup(third, {app.appDir(), QStringLiteral("en_US"), true});
    QVERIFY(third.port.comDevice.isEmpty());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
