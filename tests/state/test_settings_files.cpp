/*
 * Tests two small binary settings files kept in the application folder: a four-byte file of
 * feature flags and a ten-byte habits file of five two-byte fields. The cases cover loading
 * missing, short and longer files, byte-exact saves read back through a load, a save by one
 * instance that keeps flags another instance already wrote, and a habits write into a folder that
 * does not exist. Each test points `paths.appDir` at its own QTemporaryDir, so the settingFile()
 * and habitFile() paths land there.
 */
#include "state/appstate.h"
#include "state/settingsfiles.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lx;

namespace {

using Flags = std::array<Byte, 4>;
using Habits = std::array<bool, 5>;

// Returns the fields in file order: bytes 0–1 hold PasteNoAsk, 2–3 PasteInserts, 4–5 DeleteNoAsk,
// 6–7 DeleteRemoves and 8–9 UseOffset, as the rows of loadHabits_data show.
Habits habitsOf(const Preferences &p)
{
    return {p.PasteNoAsk, p.PasteInserts, p.DeleteNoAsk, p.DeleteRemoves, p.UseOffset};
}

} // namespace

// Registering the metatypes lets these std::array types serve as QTest data columns.
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(Habits)

class TestSettingsFiles : public QObject {
    Q_OBJECT
private slots:
    void loadFeatureFlags_data();
    void loadFeatureFlags();
    void saveFeatureFlags();
    void secondInstanceKeepsLearnedFlags();
    void loadHabits_data();
    void loadHabits();
    void saveHabits_data();
    void saveHabits();
    void failedHabitWriteKeepsValues();
};

// A missing, empty or short file gives all flags off. A longer file gives its first four bytes,
// and any non-zero byte reads as 1, so 0xFF and 0x02 both give 1.
void TestSettingsFiles::loadFeatureFlags_data()
{
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<Flags>("flags");
    QTest::newRow("missing") << QByteArray() << Flags{0, 0, 0, 0};
    QTest::newRow("empty") << QByteArray("") << Flags{0, 0, 0, 0};
    QTest::newRow("short") << QByteArray("\x01\x01\x01", 3) << Flags{0, 0, 0, 0};
    QTest::newRow("flag 3 (DTMF)") << QByteArray("\x00\x00\x00\x01", 4) << Flags{0, 0, 0, 1};
    QTest::newRow("flags 0 and 2") << QByteArray("\x01\x00\x01\x00", 4) << Flags{1, 0, 1, 0};
    QTest::newRow("longer file, first four bytes") << QByteArray("\x00\x01\x00\x00\x01", 5) << Flags{0, 1, 0, 0};
    QTest::newRow("any non-zero byte is set") << QByteArray("\xFF\x02\x00\x00", 4) << Flags{1, 1, 0, 0};
}

void TestSettingsFiles::loadFeatureFlags()
{
    QFETCH(QByteArray, file);
    QFETCH(Flags, flags);
    QTemporaryDir dir;
    AppState s;
    s.paths.appDir = dir.path();
    // With every flag preset to 1, a load that left any flag as it was would show in the
    // comparison.
    s.featureFlags = {1, 1, 1, 1};  // from an earlier read; a load replaces them all
    // A null QByteArray means no file is written, while an empty but non-null one writes a
    // zero-byte file.
    if (!file.isNull())
        QVERIFY(test::writeBytes(s.paths.settingFile(), file));
    LoadFeatureFlags(s);
    QCOMPARE(s.featureFlags, flags);
}

void TestSettingsFiles::saveFeatureFlags()
{
    QTemporaryDir dir;
    AppState s;
    s.paths.appDir = dir.path();
    // The existing eight-byte file must be replaced by exactly four bytes.
    QVERIFY(test::writeBytes(s.paths.settingFile(), QByteArray(8, '\x00')));
    s.featureFlags = {1, 0, 1, 1};
    QVERIFY(SaveFeatureFlags(s));
    QCOMPARE(test::readBytes(s.paths.settingFile()), QByteArray("\x01\x00\x01\x01", 4));
    // Clearing the flags first makes the following comparison depend on what the file holds.
    s.featureFlags = {};
    LoadFeatureFlags(s);
    QCOMPARE(s.featureFlags, (Flags{1, 0, 1, 1}));
}

// Instance A learns the DTMF feature and exits; instance B, started before A
// learned it, exits later: the flag must survive B's save.
void TestSettingsFiles::secondInstanceKeepsLearnedFlags()
{
    QTemporaryDir dir;
    AppState a, b;
    a.paths.appDir = b.paths.appDir = dir.path();
    LoadFeatureFlags(a);
    LoadFeatureFlags(b);
    a.featureFlags[3] = 1;
    b.featureFlags[0] = 1;
    QVERIFY(SaveFeatureFlags(a));
    // B never set flag 3, yet the file ends as 01 00 00 01, so B's save keeps the flag A already
    // wrote while adding its own flag 0.
    QVERIFY(SaveFeatureFlags(b));
    QCOMPARE(test::readBytes(b.paths.settingFile()), QByteArray("\x01\x00\x00\x01", 4));
}

// Nine bytes are too short, so every habit reads false. A field reads true when its pair holds 01
// 00, not only FF FF.
void TestSettingsFiles::loadHabits_data()
{
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<Habits>("habits");
    const Habits none{false, false, false, false, false};
    QTest::newRow("missing") << QByteArray() << none;
    QTest::newRow("short") << QByteArray(9, '\xFF') << none;
    QTest::newRow("first only") << QByteArray("\xFF\xFF\0\0\0\0\0\0\0\0", 10) << Habits{true, false, false, false, false};
    QTest::newRow("last only") << QByteArray("\0\0\0\0\0\0\0\0\xFF\xFF", 10) << Habits{false, false, false, false, true};
    QTest::newRow("delete pair") << QByteArray("\0\0\0\0\xFF\xFF\xFF\xFF\0\0", 10) << Habits{false, false, true, true, false};
    QTest::newRow("all") << QByteArray(10, '\xFF') << Habits{true, true, true, true, true};
    QTest::newRow("other non-zero value is true") << QByteArray("\0\0\x01\0\0\0\0\0\0\0", 10)
                                                  << Habits{false, true, false, false, false};
}

void TestSettingsFiles::loadHabits()
{
    QFETCH(QByteArray, file);
    QFETCH(Habits, habits);
    QTemporaryDir dir;
    AppState s;
    s.paths.appDir = dir.path();
    // Every habit is preset true and the clipboard marked full, so a missing or short file must
    // reset all five habits. In every row the load leaves the clipboard empty.
    s.prefs = {true, true, true, true, true};
    s.ChClipboard.ChNo = 5;
    s.ClipboardFull = true;
    if (!file.isNull())
        QVERIFY(test::writeBytes(s.paths.habitFile(), file));
    LoadHabits(s);
    QCOMPARE(habitsOf(s.prefs), habits);
    QVERIFY(!s.ClipboardFull);
}

// A true habit is written as FF FF and a false one as 00 00.
void TestSettingsFiles::saveHabits_data()
{
    QTest::addColumn<Habits>("habits");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("first only") << Habits{true, false, false, false, false} << QByteArray("\xFF\xFF\0\0\0\0\0\0\0\0", 10);
    QTest::newRow("last only") << Habits{false, false, false, false, true} << QByteArray("\0\0\0\0\0\0\0\0\xFF\xFF", 10);
    QTest::newRow("paste pair") << Habits{true, true, false, false, false} << QByteArray("\xFF\xFF\xFF\xFF\0\0\0\0\0\0", 10);
    QTest::newRow("none") << Habits{false, false, false, false, false} << QByteArray(10, '\0');
}

void TestSettingsFiles::saveHabits()
{
    QFETCH(Habits, habits);
    QFETCH(QByteArray, bytes);
    // The save runs both without a file and over a 14-byte file; both must end with exactly the
    // ten expected bytes.
    for (const bool existing : {false, true}) {
        QTemporaryDir dir;
        AppState s;
        s.paths.appDir = dir.path();
        if (existing)  // a longer file is replaced whole
            QVERIFY(test::writeBytes(s.paths.habitFile(), QByteArray(14, '\x55')));
        s.prefs = {habits[0], habits[1], habits[2], habits[3], habits[4]};
        QVERIFY(SaveHabits(s));
        QCOMPARE(test::readBytes(s.paths.habitFile()), bytes);
        // Inverting every habit before the load means each value must come back from the file.
        s.prefs = {!habits[0], !habits[1], !habits[2], !habits[3], !habits[4]};
        LoadHabits(s);
        QCOMPARE(habitsOf(s.prefs), habits);
    }
}

void TestSettingsFiles::failedHabitWriteKeepsValues()
{
    QTemporaryDir dir;
    AppState s;
    // The folder does not exist, so the habits file cannot be written.
    s.paths.appDir = dir.filePath(QStringLiteral("no/such/folder"));
    s.prefs.UseOffset = true;
    QVERIFY(!SaveHabits(s));
    // A failed write must leave the preferences in memory as they were and create no file.
    QVERIFY(s.prefs.UseOffset);
    QVERIFY(!QFile::exists(s.paths.habitFile()));
}

QTEST_GUILESS_MAIN(TestSettingsFiles)
#include "test_settings_files.moc"
