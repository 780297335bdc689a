/*
 * Checks where AppPaths puts each file in three layouts, told apart by the folders around the
 * program folder: portable, an installation with share/lx904p beside bin, and an unpacked build
 * tree. InstalledTree builds the installation in a scratch folder and points the XDG variables
 * into it; tests then remove parts of it, add the portable marker or change the environment, and
 * compare each path accessor with its expected folder. One table of accessors drives three layout
 * tests by row name. Other tests cover the XDG fallbacks, a named folder, a user's copy of a
 * language file and the first start's copy of the shipped settings.
 */
#include "state/appdir.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace lx;

namespace {

// <root>/usr/bin beside <root>/usr/share/lx904p, and the user's folders under
// <root>/home, named through the XDG variables as a desktop session names them.
struct InstalledTree {
    // Owns the whole scratch tree, which is removed when the struct is destroyed; declared first,
    // so it exists before the constructor body creates folders in it.
    QTemporaryDir root;
    QString bin() const { return root.filePath(QStringLiteral("usr/bin")); }
    QString shared() const { return root.filePath(QStringLiteral("usr/share/lx904p")); }
    // config and data are the lx904p folders under the XDG homes set by the constructor; they are
    // not created here.
    QString config() const { return root.filePath(QStringLiteral("home/config/lx904p")); }
    QString data() const { return root.filePath(QStringLiteral("home/data/lx904p")); }

    // Creates bin and share/lx904p/language, so appPathsForProgramDir sees an installation, then
    // sets both XDG variables for the struct's lifetime.
    InstalledTree()
    {
        QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
        QDir(root.path()).mkpath(QStringLiteral("usr/share/lx904p/language"));
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("home/data")).toLocal8Bit());
    }
    // The variables are unset, not restored to any earlier values.
    ~InstalledTree()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
};

// Every file under a folder with its bytes, to show that nothing changed there.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // Keyed by full path and including hidden files, so any file added, removed or changed under
    // the folder makes two snapshots differ.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(f, test::readBytes(f));
    }
    return files;
}

} // namespace

class TestAppDir : public QObject {
    Q_OBJECT
private slots:
    void portableKeepsEveryFileInPlace_data();
    void portableKeepsEveryFileInPlace();
    void installedLayout_data();
    void installedLayout();
    void layoutIsToldByFoldersNotByWritePermission();
    void unpackedCopyWritesToUsersFolders_data();
    void unpackedCopyWritesToUsersFolders();
    void portableOnlyOnPurpose();
    void userFoldersFollowTheXdgRules_data();
    void userFoldersFollowTheXdgRules();
    void namedFolderIsAlwaysPortable();
    void usersFileWinsOverShippedOne();
    void firstStartCopiesShippedSettings();
};

using PathOf = QString (*)(const AppPaths &);

// One row per path accessor with its portable path under /inst; installedLayout and
// unpackedCopyWritesToUsersFolders reuse these rows and pick their expected folders by row name.
void TestAppDir::portableKeepsEveryFileInPlace_data()
{
    // The accessor travels as void*, a type the column can hold; the captureless lambdas convert
    // to PathOf and are cast back when fetched.
    QTest::addColumn<void *>("pathOf");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, PathOf f, const char *rel) {
        QTest::newRow(name) << reinterpret_cast<void *>(f) << QString::fromLatin1(rel);
    };
    // Version.ini and mysetup.ini sit under the program folder's parent, /inst; every other file
    // is under /inst/bin itself.
    row("Version.ini", [](const AppPaths &p) { return p.versionIni(); }, "/inst/Version.ini");
    row("mysetup.ini", [](const AppPaths &p) { return p.mysetupIni(); }, "/inst/language/mysetup.ini");
    row("language file", [](const AppPaths &p) { return p.languageFile(QStringLiteral("chinese.ini")); },
        "/inst/bin/language/chinese.ini");
    row("tone list", [](const AppPaths &p) { return p.toneList(); }, "/inst/bin/CTCSS_DCS.ini");
    row("picture", [](const AppPaths &p) { return p.picture(QStringLiteral("BK_1.jpg")); }, "/inst/bin/PIC/BK_1.jpg");
    row("Init file", [](const AppPaths &p) { return p.initFile(QStringLiteral("LX904P"), 48); },
        "/inst/bin/Init/LX904P_48.dat");
    row("Setting.ini", [](const AppPaths &p) { return p.settingFile(); }, "/inst/bin/Setting.ini");
    row("Habit.ini", [](const AppPaths &p) { return p.habitFile(); }, "/inst/bin/Habit.ini");
    row("TestData.ini", [](const AppPaths &p) { return p.testDataMarker(); }, "/inst/bin/TestData.ini");
    row("WriteRom.log", [](const AppPaths &p) { return p.writeLog(); }, "/inst/bin/WriteRom.log");
    row("backups", [](const AppPaths &p) { return p.backupsDir(); }, "/inst/bin/backups");
    row("manual", [](const AppPaths &p) { return p.manualDir(); }, "/inst/bin/manual");
}

void TestAppDir::portableKeepsEveryFileInPlace()
{
    QFETCH(void *, pathOf);
    QFETCH(QString, expected);
    // Built directly from a folder, AppPaths must report no installation and give the portable
    // paths.
    const AppPaths p(QStringLiteral("/inst/bin"));
    QVERIFY(!p.installed());
    QCOMPARE(reinterpret_cast<PathOf>(pathOf)(p), expected);
}

void TestAppDir::installedLayout_data()
{
    // Same rows; the expected column goes unused there, and the row name alone picks the folder.
    portableKeepsEveryFileInPlace_data();
}

void TestAppDir::installedLayout()
{
    QFETCH(void *, pathOf);
    InstalledTree t;
    const AppPaths p = appPathsForProgramDir(t.bin());
    QVERIFY(p.installed());
    const QString path = reinterpret_cast<PathOf>(pathOf)(p);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Settings in the user's config folder, what the program writes in the user's
    // data folder, shipped data (with no user's copy) from share/lx904p.
    QString folder = t.shared();
    // Settings files go to the config folder, the write log and backups to the data folder,
    // everything else to share/lx904p; backups thus must start with <root>/home/data/lx904p/.
    if (tag == QLatin1String("mysetup.ini") || tag == QLatin1String("Setting.ini")
        || tag == QLatin1String("Habit.ini") || tag == QLatin1String("TestData.ini"))
        folder = t.config();
    else if (tag == QLatin1String("WriteRom.log") || tag == QLatin1String("backups"))
        folder = t.data();
    QVERIFY2(path.startsWith(folder + QLatin1Char('/')), qPrintable(path));
    // No path may fall inside usr/bin.
    QVERIFY2(!path.contains(QLatin1String("/usr/bin")), qPrintable(path));
}

// The tree stays writable throughout, so the result depends only on whether share/lx904p sits
// beside a folder named bin.
void TestAppDir::layoutIsToldByFoldersNotByWritePermission()
{
    InstalledTree t;
    // Writable and laid out as an installation: installed.
    QVERIFY(appPathsForProgramDir(t.bin()).installed());
    // Without share/lx904p beside it, a bin folder is no installation, as the
    // build tree is not.
    QVERIFY(QDir(t.shared()).removeRecursively());
    // With share/lx904p gone, the same bin is no longer an installation.
    QVERIFY(!appPathsForProgramDir(t.bin()).installed());
    // share/lx904p beside a folder that is not bin/ is no installation either.
    QDir(t.root.path()).mkpath(QStringLiteral("usr/share/lx904p"));
    QDir(t.root.path()).mkpath(QStringLiteral("usr/tools"));
    // Recreating share/lx904p does not make usr/tools an installation, since that folder is not
    // bin.
    QVERIFY(!appPathsForProgramDir(t.root.filePath(QStringLiteral("usr/tools"))).installed());
}

void TestAppDir::unpackedCopyWritesToUsersFolders_data()
{
    portableKeepsEveryFileInPlace_data();
}

// The build tree (build/bin, Version.ini in build/): removing or rebuilding it
// must not take the user's backups, write log or settings with it.
void TestAppDir::unpackedCopyWritesToUsersFolders()
{
    // With share/lx904p removed the folder is neither installed nor portable, yet written files
    // still leave the program tree.
    QFETCH(void *, pathOf);
    QFETCH(QString, expected);
    InstalledTree t;
    QVERIFY(QDir(t.shared()).removeRecursively());
    const AppPaths p = appPathsForProgramDir(t.bin());
    QVERIFY(!p.installed());
    QVERIFY(!p.portable());
    const QString path = reinterpret_cast<PathOf>(pathOf)(p);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Written files keep only their file name, so backups becomes <root>/home/data/lx904p/backups;
    // shipped data keeps its portable path with /inst replaced, so Version.ini is
    // <root>/usr/Version.ini.
    if (tag == QLatin1String("mysetup.ini") || tag == QLatin1String("Setting.ini") || tag == QLatin1String("Habit.ini")
        || tag == QLatin1String("TestData.ini"))
        QCOMPARE(path, t.config() + QLatin1Char('/') + QFileInfo(expected).fileName());
    else if (tag == QLatin1String("WriteRom.log") || tag == QLatin1String("backups"))
        QCOMPARE(path, t.data() + QLatin1Char('/') + QFileInfo(expected).fileName());
    else  // shipped data stays where the build put it
        QCOMPARE(path, QString(expected).replace(QStringLiteral("/inst"), t.root.filePath(QStringLiteral("usr"))));
}

void TestAppDir::portableOnlyOnPurpose()
{
    InstalledTree t;
    QVERIFY(QDir(t.shared()).removeRecursively());
    // Without the marker, a bare bin folder is not portable.
    QVERIFY(!appPathsForProgramDir(t.bin()).portable());
    // An empty file named kPortableMarker in the program folder is enough to make it portable.
    QVERIFY(test::writeBytes(t.bin() + QLatin1Char('/') + QLatin1String(kPortableMarker), {}));
    const AppPaths p = appPathsForProgramDir(t.bin());
    QVERIFY(p.portable());
    QCOMPARE(p.backupsDir(), t.bin() + QStringLiteral("/backups"));
    // A portable copy keeps mysetup.ini under the parent of bin, as in the portable table.
    QCOMPARE(p.mysetupIni(), t.root.filePath(QStringLiteral("usr/language/mysetup.ini")));
    // The marker wins over an installation's layout too.
    QDir(t.root.path()).mkpath(QStringLiteral("usr/share/lx904p"));
    // With share/lx904p back, the marker still wins: portable and not installed.
    QVERIFY(appPathsForProgramDir(t.bin()).portable());
    QVERIFY(!appPathsForProgramDir(t.bin()).installed());
}

// Pairs of HOME and XDG_CONFIG_HOME with the config folder each must give. XDG_CONFIG_HOME counts
// only when absolute, and HOME only when set, non-empty and absolute; otherwise the home from the
// password database is used.
void TestAppDir::userFoldersFollowTheXdgRules_data()
{
    QTest::addColumn<QByteArray>("home");  // "-": unset
    QTest::addColumn<QByteArray>("xdgConfig");
    QTest::addColumn<QString>("expected");  // "~" the password database's home folder
    QTest::newRow("HOME") << QByteArray("/home/ann") << QByteArray("-") << QStringLiteral("/home/ann/.config");
    QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/home/ann") << QByteArray("/srv/conf")
                                     << QStringLiteral("/srv/conf");
    QTest::newRow("relative XDG_CONFIG_HOME ignored") << QByteArray("/home/ann") << QByteArray("conf")
                                                      << QStringLiteral("/home/ann/.config");
    QTest::newRow("HOME unset") << QByteArray("-") << QByteArray("-") << QStringLiteral("~/.config");
    QTest::newRow("HOME empty") << QByteArray("") << QByteArray("") << QStringLiteral("~/.config");
    QTest::newRow("HOME relative, XDG relative") << QByteArray("home") << QByteArray(".cfg")
                                                 << QStringLiteral("~/.config");
}

void TestAppDir::userFoldersFollowTheXdgRules()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, xdgConfig);
    QFETCH(QString, expected);
    // The account's home replaces ~ in the expected path; cleanPath drops any trailing slash so
    // the comparison is exact.
    const passwd *pw = ::getpwuid(::geteuid());
    QVERIFY(pw && pw->pw_dir);
    expected.replace(QLatin1Char('~'), QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir)));
    // HOME is saved and put back before any check, so a failing comparison cannot leave it changed
    // for later tests.
    const QByteArray oldHome = qgetenv("HOME");
    const auto set = [](const char *name, const QByteArray &v) {
        if (v == "-")
            qunsetenv(name);
        else
            qputenv(name, v);
    };
    set("HOME", home);
    set("XDG_CONFIG_HOME", xdgConfig);
    set("XDG_DATA_HOME", xdgConfig == "-" || xdgConfig.isEmpty() ? xdgConfig : xdgConfig + "/../data");
    // XDG_DATA_HOME was set alongside: unset, empty or the config value plus /../data; both homes
    // and the paths are captured before the environment is reset.
    const QString config = userConfigHome(), data = userDataHome();
    const AppPaths p = appPathsForProgramDir(QStringLiteral("/opt/lx/bin"));
    qputenv("HOME", oldHome);
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(config, expected);
    // Setting.ini for this program folder must sit in lx904p under the config home found above.
    QCOMPARE(p.settingFile(), expected + QStringLiteral("/lx904p/Setting.ini"));
    // Only when the XDG value is not absolute is the data home predictable here: .local/share
    // beside .config, so /home/ann/.config gives /home/ann/.local/share.
    if (!xdgConfig.startsWith('/'))
        QCOMPARE(data, QFileInfo(expected).path() + QStringLiteral("/.local/share"));
    // Guards the empty-HOME row: an empty home taken as it is would put backups under
    // /.local/share.
    QVERIFY2(!p.backupsDir().startsWith(QStringLiteral("/.")), qPrintable(p.backupsDir()));
}

void TestAppDir::namedFolderIsAlwaysPortable()
{
    InstalledTree t;
    // A folder passed in is used as given: even the installed tree's bin is not treated as an
    // installation, and Setting.ini stays inside it.
    const AppPaths p = resolveAppPaths(t.bin());
    QVERIFY(!p.installed());
    QCOMPARE(p.settingFile(), t.bin() + QStringLiteral("/Setting.ini"));
    // The LX904P_APP_DIR variable names the folder in the same way when no argument is passed.
    qputenv("LX904P_APP_DIR", t.bin().toLocal8Bit());
    const AppPaths e = resolveAppPaths();
    qunsetenv("LX904P_APP_DIR");
    QVERIFY(!e.installed());
    QCOMPARE(e.appDir, t.bin());
}

void TestAppDir::usersFileWinsOverShippedOne()
{
    // languageFile prefers a copy in the data folder's language folder and otherwise returns the
    // shipped file; langText reads through it.
    InstalledTree t;
    const AppPaths p = appPathsForProgramDir(t.bin());
    const QString shipped = t.shared() + QStringLiteral("/language/english.ini");
    QVERIFY(test::writeBytes(shipped, "[Main]\n12000=Shipped\n"));
    AppState s;
    s.paths = p;
    // Before any user copy exists, the text comes from the shipped file.
    QCOMPARE(s.langText(12000), QStringLiteral("Shipped"));
    QVERIFY(QDir().mkpath(t.data() + QStringLiteral("/language")));
    QVERIFY(test::writeBytes(t.data() + QStringLiteral("/language/english.ini"), "[Main]\n12000=Mine\n"));
    QCOMPARE(p.languageFile(QStringLiteral("english.ini")), t.data() + QStringLiteral("/language/english.ini"));
    QCOMPARE(s.langText(12000), QStringLiteral("Mine"));
    // Only english.ini has a user copy, so chinese.ini still resolves to share.
    QCOMPARE(p.languageFile(QStringLiteral("chinese.ini")), t.shared() + QStringLiteral("/language/chinese.ini"));
}

void TestAppDir::firstStartCopiesShippedSettings()
{
    // prepareUserFolders copies the shipped mysetup.ini into the config folder once and creates
    // the data folder, without touching usr.
    InstalledTree t;
    const QByteArray shipped("[language]\nIsFirstRun=1\ncomPort=3\n");
    QVERIFY(test::writeBytes(t.shared() + QStringLiteral("/language/mysetup.ini"), shipped));
    // Snapshot of the installation before preparing, compared after the second call.
    const auto before = snapshot(t.root.filePath(QStringLiteral("usr")));
    const AppPaths p = appPathsForProgramDir(t.bin());

    QVERIFY(prepareUserFolders(p).ok);
    QCOMPARE(test::readBytes(p.mysetupIni()), shipped);
    QVERIFY(QFileInfo(t.data()).isDir());

    // The user's copy is theirs from then on: a later start leaves it alone.
    QVERIFY(test::writeBytes(p.mysetupIni(), "[language]\nCurrentLanguage=2\n"));
    // The second call finds the user's copy and keeps it, so the shipped IsFirstRun=1 does not
    // come back.
    QVERIFY(prepareUserFolders(p).ok);
    QCOMPARE(test::readBytes(p.mysetupIni()), QByteArray("[language]\nCurrentLanguage=2\n"));
    QCOMPARE(snapshot(t.root.filePath(QStringLiteral("usr"))), before);

    // A portable copy has nothing to prepare and creates nothing.
    QTemporaryDir portable;
    // For a portable AppPaths on an empty folder, preparing succeeds and leaves the folder empty.
    QVERIFY(prepareUserFolders(AppPaths(portable.path())).ok);
    QVERIFY(QDir(portable.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestAppDir)
#include "test_appdir.moc"
