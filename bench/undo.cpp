// Prints what the undo history costs: the check that runs at the end of every
// user action (snapshot of the record and comparison), one recorded step, and
// the memory of a full history. Run by hand: build/bin/lx_bench_undo
#include "state/appstate.h"
#include "state/undohistory.h"

#include <QElapsedTimer>
#include <QTextStream>

int main()
{
    lx::AppState s;
    s.WorkData.Version.set("V100");
    s.WorkData.ChCount = 129;
    for (int i = 0; i < 129; ++i) {
        s.WorkData.Ch[std::size_t(i)] = lx::newChannelEntry(i < 128 ? i + 1 : 129, QByteArray::number(40000000 + i * 12500));
        s.WorkData.Ch[std::size_t(i)].ChName.set(QByteArray("CH") + QByteArray::number(i));
    }
    lx::UndoHistory h;
    h.reset(lx::SnapshotOf(s));

    constexpr int kChecks = 20000;
    QElapsedTimer t;
    t.start();
    int changed = 0;
    for (int i = 0; i < kChecks; ++i)
        changed += h.record(lx::SnapshotOf(s)) ? 1 : 0;
    const double checkUs = double(t.nsecsElapsed()) / kChecks / 1000.0;

    constexpr int kSteps = 1000;
    t.restart();
    for (int i = 0; i < kSteps; ++i) {
        s.WorkData.Ch[std::size_t(i % 128)].ChName.set(QByteArray::number(i));
        h.record(lx::SnapshotOf(s));
    }
    const double stepUs = double(t.nsecsElapsed()) / kSteps / 1000.0;
    t.restart();
    int undone = 0;
    while (h.canUndo()) {
        h.undo();
        ++undone;
    }
    const double undoUs = double(t.nsecsElapsed()) / qMax(1, undone) / 1000.0;
    for (int i = 0; i < undone; ++i)
        h.redo();

    QTextStream out(stdout);
    out << "record size:              " << lx::SnapshotOf(s).size() << " bytes\n"
        << "check, nothing changed:   " << checkUs << " us (" << changed << " false steps)\n"
        << "check that records a step: " << stepUs << " us\n"
        << "one undo:                 " << undoUs << " us\n"
        << "history of " << h.undoCount() << " steps:   " << h.storedBytes() << " bytes\n";
    return 0;
}
