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
#include <QTest>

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
    rig.commands.WriteToRadio();
    rig.clock.runUntilIdle();
    return found;
}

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
        QVERIFY(rig.commands.WriteToRadio());
        rig.clock.runUntilIdle();
        QCOMPARE(rig.ended, (QList<QPair<int, bool>>{{kTransferWrite, true}}));
        const FreFileData work = rig.s.WorkData;

        QVERIFY(rig.commands.ReadBack());
        rig.clock.runUntilIdle();
        QCOMPARE(rig.ended.last(), (QPair<int, bool>{kTransferRead, true}));
        // No read confirmation, no read completion message, windows left open,
        // configuration untouched.
        QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgConfirmWrite, kMsgNoAnswer + kTransferWrite}));
        QCOMPARE(rig.ui.childrenClosed, 0);
        QCOMPARE(rig.ui.readsShown, 0);
        QVERIFY(rig.s.WorkData == work);

        const QList<int> blocks = DifferingBlocks(rig.commands.writtenImage(), rig.s.RomImage);
        const auto text = [&](int id) { return rig.s.LangText(id); };
        if (!fault) {
            QCOMPARE(blocks, QList<int>{});
            QCOMPARE(VerifyText(blocks, text), rig.s.LangText(kMsgVerifyEqual));
            return;
        }
        QCOMPARE(blocks, QList<int>{channel3});
        QCOMPARE(BlockName(channel3, text), QStringLiteral("CH 3"));
        QVERIFY2(VerifyText(blocks, text).endsWith(QStringLiteral("64 (CH 3)")), qPrintable(VerifyText(blocks, text)));
    }

    void everyReadKeepsABackup()
    {
        CommandRig rig;
        // A radio whose channel 1 is named, so the kept configuration can be told apart.
        AppState other;
        rig.dir.init(other);
        other.WorkData.Ch[0].ChName.set("KEPT1");
        other.RomImage.fill(0xFF);
        EncodeImage(other);
        std::copy(other.RomImage.begin(), other.RomImage.end(), rig.radio.image.begin());

        QStringList kept;
        for (int round = 0; round < 2; ++round) {
            rig.prompt.answers = {Answer::Ok};
            QVERIFY(rig.commands.ReadFromRadio());
            rig.clock.runUntilIdle();
            QCOMPARE(rig.ended.last(), (QPair<int, bool>{kTransferRead, true}));
            const Backup &b = rig.commands.lastBackup();
            QVERIFY2(b.status, qPrintable(b.status.error));
            QCOMPARE(QFileInfo(b.datPath).absolutePath(), QDir(backupsFolder(rig.s)).absolutePath());
            QVERIFY(QFileInfo(b.datPath).fileName().contains(QLatin1String("_LX904P")));
            QCOMPARE(readBytes(b.binPath), QByteArray(reinterpret_cast<const char *>(rig.s.RomImage.data()), kRomSize));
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

    void backupNames()
    {
        const QDateTime when(QDate(2026, 12, 13), QTime(2, 35, 12));
        QCOMPARE(BackupBaseName(QStringLiteral("LX904P"), {}, when), QStringLiteral("20261213-023512_LX904P"));
        QCOMPARE(BackupBaseName(QStringLiteral("LX904P"), QStringLiteral(" SN/12 34\x01"), when),
                 QStringLiteral("20261213-023512_LX904P_SN1234"));
    }
};

QTEST_GUILESS_MAIN(TestVerifyBackup)
#include "test_verify_backup.moc"
