// Seeded random runs of channel edits and list commands. Whatever the sequence,
// the channel list stays well formed, and a record that holds the same channels
// in another order ends up with the same channels and settings.

#include "channelfixture.h"
#include "state/recordinvariants.h"

#include <QRandomGenerator>
#include <QtTest>


using namespace lx;
using namespace lx::test;

namespace {

// The confirmation answers at random.
class RandomConfirm : public ChannelConfirm {
public:
    // A and B get equally seeded instances, so they draw the same answers in the same order as
    // long as both are asked equally often.
    explicit RandomConfirm(quint32 seed) : rng_(seed) {}
    ConfirmReply confirm(ConfirmMode) override
    {
        ConfirmReply r;
        // A value cast from 0, 1 or 2 picks the answer; about one reply in four ticks the
        // do-not-show-again box.
        r.answer = ConfirmReply::Answer(rng_.bounded(3));
        r.dontAskAgain = rng_.bounded(4) == 0;
        return r;
    }

private:
    QRandomGenerator rng_;
};

// The record's own rules, and the VFO slot: it may be created (a paste or a
// receive frequency) but never goes.
QString checkList(const Configuration &d, const BandState &band, bool hadVfo)
{
    if (QString broken = CheckRecord(d, band); !broken.isEmpty())
        return broken;
    // hadVfo holds whether the slot existed before this step, so any step that removes it fails
    // here.
    if (hadVfo && FindChannel(d, kVfoChannel) < 0)
        return QStringLiteral("the VFO slot vanished");
    return {};
}

} // namespace

class TestChannelInvariants : public QObject {
    Q_OBJECT

    TestAppDir dir_;

private slots:
    void randomSequences_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 42u, 1234u, 99991u, 0xC0FFEEu, 0xDEADBEEFu})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomSequences()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);

        AppState a;
        initState(dir_, a);
        // A random list: some memory channels and usually the VFO slot.
        QList<int> numbers;
        for (int no = 1; no < kVfoChannel; ++no)
            if (rng.bounded(3) == 0)
                numbers << no;
        // About four runs in five start with the VFO slot.
        bool hadVfo = rng.bounded(5) != 0;
        if (hadVfo)
            numbers << kVfoChannel;
        putChannels(a.WorkData, numbers);
        FunctionSettings &o = a.WorkData.opt();
        // An empty list gives work mode 0 and no current or priority channel; otherwise both are
        // drawn from the list and may name the VFO slot.
        o.RadioWorkMode = numbers.isEmpty() ? 0 : 1;
        o.CurCh = Int(numbers.isEmpty() ? 0 : numbers.at(rng.bounded(numbers.size())));
        o.PriorityCh = Int(numbers.isEmpty() ? 0 : numbers.at(rng.bounded(numbers.size())));

        // The same channels in another order.
        AppState b = a;
        // Only the used entries are shuffled, so B holds exactly A's channels in another order.
        std::shuffle(b.WorkData.Ch.begin(), b.WorkData.Ch.begin() + b.WorkData.ChCount, rng);

        ScriptedPrompt promptA, promptB;
        // Equal seeds keep the random answers the same on both sides.
        RandomConfirm confirmA(seed), confirmB(seed);
        ChannelContext cxA{a, &promptA};
        ChannelContext cxB{b, &promptB};

        const QStringList values = {"", "435.1", "435.10625", "480", "abc", "+5", "-0.6", "5",
                                    "0", "1", "2", "3", "600", "1075", "-1", "ABC", "123", "A\tB"};
        // Rows and channels near the ends of the list are where the rules differ.
        const auto pickRow = [&rng] {
            static const int edges[] = {0, 1, 2, 127, 128, 129, 130};
            // One pick in three comes from the edges; otherwise rows 0..130 are drawn uniformly,
            // so rows before the first entry and past the last one are tried too.
            return rng.bounded(3) == 0 ? edges[rng.bounded(7)] : int(rng.bounded(131));
        };
        for (int step = 0; step < 600; ++step) {
            const int kind = rng.bounded(10);
            QString what;
            if (kind < 5) {
                const int channel = pickRow();
                const int field = rng.bounded(23);
                const QString value = values.at(rng.bounded(values.size()));
                what = QStringLiteral("commit %1 field %2 '%3'").arg(channel).arg(field).arg(value);
                // The same commit goes to both states, and accepting or refusing it must not
                // depend on entry order.
                const bool okA = CommitChannelField(cxA, channel, field, value).ok;
                const bool okB = CommitChannelField(cxB, channel, field, value).ok;
                QCOMPARE(okA, okB);
            } else if (kind < 9) {
                const auto cmd = ChannelCommand(1 + rng.bounded(7));
                const int row = pickRow();
                what = QStringLiteral("command %1 on row %2").arg(int(cmd)).arg(row);
                const ChannelCommandResult ra = RunChannelCommand(cxA, &confirmA, cmd, row);
                const ChannelCommandResult rb = RunChannelCommand(cxB, &confirmB, cmd, row);
                QCOMPARE(ra.status.ok, rb.status.ok);
                QCOMPARE(ra.row, rb.row);
            } else {
                // A preference change touches neither record, so the continue skips the checks
                // below; both states get the same preferences, so later pastes and deletes follow
                // the same rules.
                Preferences p;
                p.PasteNoAsk = rng.bounded(2);
                p.PasteInserts = rng.bounded(2);
                p.DeleteNoAsk = rng.bounded(2);
                p.DeleteRemoves = rng.bounded(2);
                p.UseOffset = rng.bounded(2);
                a.prefs = b.prefs = p;
                continue;
            }
            // Only A is checked against the record rules; B is held to A through the order-free
            // comparison below.
            const QString broken = checkList(a.WorkData, a.band, hadVfo);
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(what, broken)));
            // Refreshed after every checked step: once the VFO slot exists, it must survive every
            // later step.
            hadVfo = FindChannel(a.WorkData, kVfoChannel) >= 0;
            QVERIFY2(canonical(a.WorkData) == canonical(b.WorkData),
                     qPrintable(QStringLiteral("step %1, %2: order made a difference").arg(step).arg(what)));
            QVERIFY(a.WorkData.FunData == b.WorkData.FunData);
            QCOMPARE(a.ClipboardFull, b.ClipboardFull);
            QVERIFY(a.ChClipboard == b.ChClipboard);
            // Both prompts must have shown the same messages in the same order.
            QCOMPARE(promptA.ids(), promptB.ids());
        }
    }
};

QTEST_GUILESS_MAIN(TestChannelInvariants)
#include "test_channel_invariants.moc"
