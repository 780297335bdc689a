// Verify after write and backups, against the simulated radio: a read-back
// that finds the block a faulty radio stored wrongly, and the backup every
// good read keeps.

#include "linkrig.h"

#include "codec/image_codec.h"
#include "link/backup.h"
#include "link/commands.h"
#include "link/verify.h"
#include "state/appdir.h"
#include "state/datafile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

#include <thread>
#include <vector>

using namespace lx;
using namespace lx::link;
using namespace lx::test;

namespace {

// The number (from 1, as the simulator counts block frames) of the frame that
// writes `address` in a write of a fresh radio.
int writeFrameOf(int address)
{
    CommandRig rig;
    int frames = 0, found = 0;
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        if (frame.size() >= 3 && (frame[0] == 'W' || frame[0] == 'R')) {
            ++frames;
            const int a = (Byte(frame[1]) << 8) | Byte(frame[2]);
            if (frame[0] == 'W' && a == address && !found)
                found = frames;
        }
        return out;
    };
    rig.commands.writeToRadio();
    rig.clock.runUntilIdle();
    return found;
}

// A state with its own application folder and the image a fresh radio holds.
struct BackupFixture {
    TestAppDir dir;
    AppState s;
    std::array<Byte, kRomSize> image {};
    const QDateTime when {QDate(2026, 12, 13), QTime(2, 35, 12)};
    BackupFixture()
    {
        dir.init(s);
        image = codec::encode(s.WorkData, s.band);
    }
    QString folder() const { return backupsFolder(s); }
    QByteArray raw() const { return QByteArray(reinterpret_cast<const char *>(image.data()), kRomSize); }
};

} // namespace

class TestVerifyBackup : public QObject {
    Q_OBJECT
private slots:
    void verifyFindsTheBlockTheRadioChanged_data()
    {
        QTest::addColumn<bool>("fault");
        QTest::newRow("sound radio") << false;
        QTest::newRow("block of channel 3 stored wrongly") << true;
    }
    void verifyFindsTheBlockTheRadioChanged()
    {
        QFETCH(bool, fault);
        const int channel3 = img::slotBase(2);
        sim::SimOptions o;
        if (fault) {
            const int n = writeFrameOf(channel3);
            QVERIFY(n > 0);
            o.corruptWrite = {n};
        }
        CommandRig rig(o);
        QVERIFY(rig.commands.writeToRadio());
        rig.clock.runUntilIdle();
        QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::Write, true}}));
        const Configuration work = rig.s.WorkData;

        QVERIFY(rig.commands.readBack());
        rig.clock.runUntilIdle();
        QCOMPARE(rig.ended.last(), (QPair<TransferKind, bool>{TransferKind::Read, true}));
        // No read confirmation, no read completion message, windows left open,
        // configuration untouched.
        QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgConfirmWrite, kMsgNoAnswer + int(TransferKind::Write)}));
        QCOMPARE(rig.ui.childrenClosed, 0);
        QCOMPARE(rig.ui.readsShown, 0);
        QVERIFY(rig.s.WorkData == work);

        const QList<int> blocks = differingBlocks(rig.commands.writtenImage(), rig.engine.image());
        const auto text = [&](int id) { return rig.s.langText(id); };
        if (!fault) {
            QCOMPARE(blocks, QList<int>{});
            QCOMPARE(verifyText(blocks, text), rig.s.langText(kMsgVerifyEqual));
            return;
        }
        QCOMPARE(blocks, QList<int>{channel3});
        QCOMPARE(blockName(channel3, text), QStringLiteral("CH 3"));
        QVERIFY2(verifyText(blocks, text).endsWith(QStringLiteral("64 (CH 3)")), qPrintable(verifyText(blocks, text)));
    }

    void everyReadKeepsABackup()
    {
        CommandRig rig;
        // A radio whose channel 1 is named, so the kept configuration can be told apart.
        AppState other;
        rig.dir.init(other);
        other.WorkData.Ch[0].ChName.set("KEPT1");
        const codec::Image encoded = codec::encode(other.WorkData, other.band);
        std::copy(encoded.begin(), encoded.end(), rig.radio.image.begin());

        QStringList kept;
        for (int round = 0; round < 2; ++round) {
            rig.prompt.answers = {Answer::Ok};
            QVERIFY(rig.commands.readFromRadio());
            rig.clock.runUntilIdle();
            QCOMPARE(rig.ended.last(), (QPair<TransferKind, bool>{TransferKind::Read, true}));
            const Backup &b = rig.commands.lastBackup();
            QVERIFY2(b.status, qPrintable(b.status.error));
            QCOMPARE(QFileInfo(b.datPath).absolutePath(), QDir(backupsFolder(rig.s)).absolutePath());
            QVERIFY(QFileInfo(b.datPath).fileName().contains(QLatin1String("_LX904P")));
            QCOMPARE(readBytes(b.binPath), QByteArray(reinterpret_cast<const char *>(rig.engine.image().data()), kRomSize));
            AppState opened;
            rig.dir.init(opened);
            QCOMPARE(LoadDataFile(opened, b.datPath, nullptr), LoadOutcome::Loaded);
            QCOMPARE(opened.WorkData.Ch[0].ChName.text(), QStringLiteral("KEPT1"));
            kept << b.datPath << b.binPath;
        }
        // A second read within the same second gets its own name; nothing is replaced.
        QCOMPARE(QSet<QString>(kept.begin(), kept.end()).size(), 4);
        for (const QString &f : kept)
            QVERIFY(QFileInfo::exists(f));
    }

    // Names planted ahead of a backup: links to files elsewhere (dangling, so
    // a follow would create them), a link to a folder, and a plain file.
    void plantedNamesAreNeverFollowedNorReplaced()
    {
        BackupFixture f;
        QVERIFY(QDir().mkpath(f.folder()));
        QTemporaryDir outside;
        const QString base = QDir(f.folder()).filePath(backupBaseName(QStringLiteral("LX904P"), {}, f.when));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("made.bin")), base + QStringLiteral(".bin")));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("made.dat")), base + QStringLiteral("-2.dat")));
        QVERIFY(QFile::link(outside.path(), base + QStringLiteral("-3.bin")));
        QVERIFY(writeBytes(base + QStringLiteral("-4.dat"), "someone else's"));

        const Backup b = keepBackup(f.s, f.image, f.when);
        QVERIFY2(b.status, qPrintable(b.status.error));
        QCOMPARE(b.binPath, base + QStringLiteral("-5.bin"));
        QCOMPARE(b.datPath, base + QStringLiteral("-5.dat"));
        QCOMPARE(readBytes(b.binPath), f.raw());
        QVERIFY(QDir(outside.path()).isEmpty());
        QCOMPARE(readBytes(base + QStringLiteral("-4.dat")), QByteArray("someone else's"));
        // A half pair is never left where a name was in use.
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("-2.bin")));
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("-4.bin")));
    }

    // Many readers finishing in the same second, as several processes do: each
    // keeps its own complete pair.
    void sameSecondKeepsEveryBackup()
    {
        BackupFixture f;
        constexpr int kReaders = 10;
        std::vector<Backup> kept(kReaders);
        {
            std::vector<std::thread> readers;
            for (int i = 0; i < kReaders; ++i)
                readers.emplace_back([&f, &kept, i] { kept[size_t(i)] = keepBackup(f.s, f.image, f.when); });
            for (auto &t : readers)
                t.join();
        }
        QSet<QString> names;
        for (const Backup &b : kept) {
            QVERIFY2(b.status, qPrintable(b.status.error));
            names << b.binPath << b.datPath;
            QCOMPARE(readBytes(b.binPath), f.raw());
            QCOMPARE(readBytes(b.datPath).size(), qsizetype(kDataFileSize));
        }
        QCOMPARE(names.size(), 2 * kReaders);
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2 * kReaders);
    }

    // The serial number in a name is only one this transfer read: what an
    // earlier Info transfer left behind may be another radio's.
    void serialComesOnlyFromThisTransfer()
    {
        BackupFixture f;
        f.s.radioInfo.SerialNo.set("EARLIER9");
        const Backup plain = keepBackup(f.s, f.image, f.when);
        QVERIFY2(plain.status, qPrintable(plain.status.error));
        QCOMPARE(QFileInfo(plain.binPath).fileName(), QStringLiteral("20261213-023512_LX904P.bin"));
        const Backup named = keepBackup(f.s, f.image, f.when, QStringLiteral("SN5"));
        QCOMPARE(QFileInfo(named.binPath).fileName(), QStringLiteral("20261213-023512_LX904P_SN5.bin"));
    }

    void folderOthersCanChangeIsWarned_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        QTest::newRow("private") << 0700 << false;
        QTest::newRow("everyone may write") << 0777 << true;
        QTest::newRow("everyone may write, sticky") << 01777 << false;
    }
    void folderOthersCanChangeIsWarned()
    {
        QFETCH(int, mode);
        QFETCH(bool, warned);
        BackupFixture f;
        QVERIFY(QDir().mkpath(f.folder()));
        QVERIFY(::chmod(QFile::encodeName(f.folder()).constData(), mode_t(mode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(f.s.paths.appDir).constData(), 0700) == 0);
        const Backup b = keepBackup(f.s, f.image, f.when);
        QVERIFY2(b.status, qPrintable(b.status.error));
        QCOMPARE(b.warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY2(b.warnings[0].contains(QDir(f.folder()).canonicalPath()), qPrintable(b.warnings[0]));

        // The program's folder counts as much: whoever can write there can swap the backups folder.
        QVERIFY(::chmod(QFile::encodeName(f.s.paths.appDir).constData(), 0777) == 0);
        const Backup again = keepBackup(f.s, f.image, f.when);
        QCOMPARE(again.warnings.size(), warned ? 2 : 1);
        QVERIFY(again.warnings[0].contains(QDir(f.s.paths.appDir).canonicalPath()));
        ::chmod(QFile::encodeName(f.s.paths.appDir).constData(), 0700);
    }

    void backupNames()
    {
        const QDateTime when(QDate(2026, 12, 13), QTime(2, 35, 12));
        QCOMPARE(backupBaseName(QStringLiteral("LX904P"), {}, when), QStringLiteral("20261213-023512_LX904P"));
        QCOMPARE(backupBaseName(QStringLiteral("LX904P"), QStringLiteral(" SN/12 34\x01"), when),
                 QStringLiteral("20261213-023512_LX904P_SN1234"));
    }
};

QTEST_GUILESS_MAIN(TestVerifyBackup)
#include "test_verify_backup.moc"
