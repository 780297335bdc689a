#include "state/appstate.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/undohistory.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;
using lx::test::TestAppDir;

namespace {

QByteArray stateNamed(int n)
{
    return QByteArray(kDataFileSize + kTestDataSize, char(n));
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT
private slots:
    // Steps go back and forward in order; a new action drops the redo steps;
    // an unchanged state is no step.
    void stepsInOrder()
    {
        UndoHistory h;
        h.reset(stateNamed(0));
        QVERIFY(!h.canUndo() && !h.canRedo());
        QVERIFY(!h.record(stateNamed(0)));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(h.record(stateNamed(i)));
        QCOMPARE(h.undoCount(), 3);
        QCOMPARE(h.undo(), stateNamed(2));
        QCOMPARE(h.undo(), stateNamed(1));
        QCOMPARE(h.redo(), stateNamed(2));
        QCOMPARE(h.redoCount(), 1);
        QVERIFY(!h.record(stateNamed(2)));   // the restored state itself is no new step
        QCOMPARE(h.redoCount(), 1);
        QVERIFY(h.record(stateNamed(9)));
        QVERIFY(!h.canRedo());
        QCOMPARE(h.undo(), stateNamed(2));
        QCOMPARE(h.undo(), stateNamed(1));
        QCOMPARE(h.undo(), stateNamed(0));
        QVERIFY(!h.canUndo());
        QCOMPARE(h.undo(), stateNamed(0));
        h.reset(stateNamed(5));
        QVERIFY(!h.canUndo() && !h.canRedo());
    }

    // The history keeps at most its depth of steps, and the records it holds
    // stay far below their raw size.
    void boundedDepthAndMemory()
    {
        UndoHistory h(10);
        h.reset(stateNamed(0));
        for (int i = 1; i <= 50; ++i)
            h.record(stateNamed(i));
        QCOMPARE(h.undoCount(), 10);
        for (int i = 49; i >= 40; --i)
            QCOMPARE(h.undo(), stateNamed(i));
        QVERIFY(!h.canUndo());

        TestAppDir dir;
        AppState s;
        dir.init(s);
        NewConfiguration(s, false);
        UndoHistory big;
        big.reset(SnapshotOf(s));
        for (int i = 1; i <= UndoHistory::kDefaultDepth + 20; ++i) {
            s.WorkData.Ch[0].ChName.set(QByteArray::number(i));
            big.record(SnapshotOf(s));
        }
        QCOMPARE(big.undoCount(), UndoHistory::kDefaultDepth);
        QVERIFY2(big.storedBytes() < qsizetype(UndoHistory::kDefaultDepth) * kDataFileSize / 4,
                 qPrintable(QString::number(big.storedBytes())));
    }

    // A snapshot gives back the record byte for byte, the factory test data,
    // and the band of a record that names another one.
    void snapshotRestoresExactly()
    {
        TestAppDir dir;
        AppState s;
        dir.init(s);
        NewConfiguration(s, false);
        const QByteArray before = SnapshotOf(s);
        const QByteArray recordBefore = recordToBytes(s.WorkData);
        const int bandBefore = s.band.index();

        s.WorkData.ChCount = 1;
        s.WorkData.Ch[0].ChName.set("CHANGED");
        s.WorkData.opt().SqlLevel = 7;
        s.WorkData.msg().MsgLine[0].set("HELLO");
        s.factory.working[3] = 0x5A;
        s.WorkData.ModelInfo.BandIdx = Int(bandBefore == 1 ? 2 : 1);
        SetBandFromIndex(s.band, s.WorkData.ModelInfo.BandIdx);
        QVERIFY(SnapshotOf(s) != before);

        QVERIFY(RestoreSnapshot(s, before));
        QCOMPARE(recordToBytes(s.WorkData), recordBefore);
        QCOMPARE(s.factory.working[3], Byte(0));
        QCOMPARE(s.band.index(), bandBefore);
        QCOMPARE(SnapshotOf(s), before);

        // Bytes that are no snapshot change nothing.
        s.WorkData.opt().SqlLevel = 3;
        const QByteArray now = SnapshotOf(s);
        QVERIFY(!RestoreSnapshot(s, before.left(100)));
        QCOMPARE(SnapshotOf(s), now);
    }
};

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "test_undohistory.moc"
