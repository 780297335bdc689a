// Commands on several channels at once: a field set on a selection with the
// channels that refuse it left whole, sorting by frequency, filling
// frequencies, block cut/copy/paste/delete in both preference styles, the
// channel list syntax, and what the record notifier is told.

#include "channelfixture.h"
#include "channels/multiedit.h"
#include "model/conversions.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lx;
using namespace lx::test;

namespace {

// Entries out of order on purpose; channel k receives on 400.k MHz.
const QString kChannels = QStringLiteral("9,1,129,5,3,2,127,128");

// Parses a channel list from a data row and aborts the run on a syntax error, so a bad row cannot
// pass with an empty list.
QList<int> channelsOf(const QString &list)
{
    QList<int> v;
    QString why;
    if (!ParseChannelList(list, v, why))
        qFatal("bad list %s", qPrintable(list));
    return v;
}

// Formats refusals as "channel:id" pairs joined by spaces, such as "1:29807 2:29807". An id of 0
// means the refusal carries its own text.
QString refusedText(const MultiEditResult &r)
{
    QStringList out;
    for (const ChannelRefusal &x : r.refused)
        out << QStringLiteral("%1:%2").arg(x.channel).arg(x.id);
    return out.join(QLatin1Char(' '));
}

QString joined(const QList<int> &v)
{
    QStringList out;
    for (int x : v)
        out << QString::number(x);
    return out.join(QLatin1Char(','));
}

// Returns "-" for a channel that does not exist, otherwise its stored receive bytes trimmed.
// Channel 5 from init() gives "40050000".
QString rxOf(const Configuration &d, int ch)
{
    const int i = FindChannel(d, ch);
    return i < 0 ? QStringLiteral("-") : QString::fromLatin1(d.Ch[i].RxFre.trimmedBytes());
}

} // namespace

class TestMultiEdit : public QObject {
    Q_OBJECT

    TestAppDir dir_;
    AppState s_;

private slots:
    // Clears ChBlock and ClipboardFull so that no block copied by an earlier test carries into the
    // next.
    void init()
    {
        initState(dir_, s_);
        putChannels(s_.WorkData, parseNumbers(kChannels));
        s_.WorkData.opt().CurCh = 128;
        s_.WorkData.opt().PriorityCh = 0;
        s_.ChBlock.clear();
        s_.ClipboardFull = false;
    }

    void channelLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("shortest");
        // "VFO" parses to 129, and ranges expand: "1-3" gives 1, 2 and 3.
        QTest::newRow("range, single, vfo") << "1-3,25,VFO" << true << "1,2,3,25,129" << "1-3,25,VFO";
        // Blanks and case are ignored, and repeats are merged: 5 appears twice but is listed once
        // in 3,4,5,129.
        QTest::newRow("blanks, case, repeats") << " 5 , 3-5 ,vfo" << true << "3,4,5,129" << "3-5,VFO";
        // The range runs through 129, but the shortest text writes it as "127-128,VFO".
        QTest::newRow("range to the vfo") << "127-vfo" << true << "127,128,129" << "127-128,VFO";
        QTest::newRow("zero") << "0-3" << false << "" << "";
        QTest::newRow("past the vfo") << "128-130" << false << "" << "";
        QTest::newRow("backwards") << "5-3" << false << "" << "";
        QTest::newRow("empty item") << "1,,2" << false << "" << "";
        QTest::newRow("word") << "all" << false << "" << "";
    }
    // A list that fails to parse must come with a reason in why.
    void channelLists()
    {
        QFETCH(QString, text);
        QList<int> v;
        QString why;
        QTEST(ParseChannelList(text, v, why), "ok");
        QFETCH(bool, ok);
        if (!ok) {
            QVERIFY(!why.isEmpty());
            return;
        }
        QTEST(joined(v), "channels");
        QTEST(ChannelListText(v), "shortest");
    }

    void setField_data()
    {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("changed");
        // A refusal with id 0 carries the reason text returned by the write-back.
        QTest::addColumn<QString>("refused");  // channel:text id (0: the write-back's reason)

        // Row 4 has no channel in init()'s list, so a power setting passes over it rather than
        // creating it.
        QTest::newRow("power on all, empty rows passed over")
            << "1-5,VFO" << int(FieldTxPower) << "1" << "1,2,3,5,129" << "";
        QTest::newRow("a name the VFO slot cannot take")
            << "1,129" << int(FieldChName) << "ABC" << "1" << "129:0";
        QTest::newRow("scan skip refused by the VFO slot")
            << "3,129" << int(FieldScanSkip) << "1" << "3" << "129:0";
        QTest::newRow("a value outside the list is refused everywhere")
            << "1-3" << int(FieldWN) << "7" << "" << "1:0 2:0 3:0";
        QTest::newRow("a frequency the band would clamp is refused")
            << "1,2" << int(FieldRxFre) << "500" << "" << "1:29807 2:29807";
        // Unlike power, a receive frequency creates channel 4.
        QTest::newRow("a frequency creates the missing channel as one edit does")
            << "4" << int(FieldRxFre) << "435.5" << "4" << "";
        QTest::newRow("the value already stored changes nothing")
            << "1-3" << int(FieldTxPower) << "0" << "" << "";
        QTest::newRow("busy lock on the tone only where there is a decode tone")
            << "1,2" << int(FieldBcLockout) << "2" << "2" << "1:0";
    }
    void setField()
    {
        QFETCH(QString, channels);
        QFETCH(int, field);
        QFETCH(QString, value);
        // Only channel 2 gets a decode tone, so the busy-lock row can see it accepted on 2 and
        // refused on 1.
        s_.WorkData.Ch[FindChannel(s_.WorkData, 2)].CTCSS_DCS_Decode = 3;
        const Configuration before = s_.WorkData;
        // No prompt may be shown: a warning must come back as a refusal instead.
        ScriptedPrompt outer;
        ChannelContext cx{s_, &outer};
        QSignalSpy one(&s_.notifier(), &RecordNotifier::channelChanged);
        QSignalSpy all(&s_.notifier(), &RecordNotifier::channelsRenumbered);

        const MultiEditResult r = SetFieldForChannels(cx, channelsOf(channels), field, FieldValue(value));

        QTEST(joined(r.changed), "changed");
        QTEST(refusedText(r), "refused");
        QVERIFY(outer.asked.isEmpty());  // warnings become refusals, not boxes
        QVERIFY(!r.renumbered);
        QCOMPARE(all.count(), 0);
        QList<int> told;
        // Collects the channel number from each channelChanged signal. The list must equal
        // r.changed, in the same order, with no renumber signal.
        for (const QList<QVariant> &args : one)
            told << args.first().toInt();
        QCOMPARE(told, r.changed);
        // Every channel not reported as changed is exactly as it was.
        for (int ch = 1; ch <= kVfoChannel; ++ch) {
            if (r.changed.contains(ch))
                continue;
            const int a = FindChannel(before, ch), b = FindChannel(s_.WorkData, ch);
            QCOMPARE(a < 0, b < 0);
            if (a >= 0)
                QVERIFY2(before.Ch[a] == s_.WorkData.Ch[b], qPrintable(QString::number(ch)));
        }
        if (field == FieldBcLockout && !r.changed.isEmpty()) {
            // The same rule as a single edit: a busy lock on the tone needs a decode tone.
            QCOMPARE(s_.WorkData.Ch[FindChannel(s_.WorkData, 2)].BCLockout, Int(2));
            QCOMPARE(s_.WorkData.Ch[FindChannel(s_.WorkData, 1)].BCLockout, Int(0));
            QVERIFY2(r.refused.first().text.contains(QLatin1String("decode tone")), qPrintable(r.refused.first().text));
        }
    }

    void setFieldMatchesSingleEdits()
    {
        // The decode tone's coupling (the encode follows when both were off)
        // is the single edit's, channel by channel.
        AppState single = s_;
        ChannelContext one{single, nullptr};
        for (int ch : {1, 2, 3, 129})
            QVERIFY(CommitChannelField(one, ch, FieldDecode, FieldValue(12)));
        ChannelContext cx{s_, nullptr};
        SetFieldForChannels(cx, channelsOf(QStringLiteral("1-3,vfo")), FieldDecode, FieldValue(12));
        QVERIFY(s_.WorkData == single.WorkData);
    }

    void sortByFrequency_data()
    {
        QTest::addColumn<QString>("channels");     // number:tag, the tag sets the frequency
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("priority");         // before -> after
        QTest::addColumn<int>("priorityAfter");
        QTest::addColumn<bool>("renumbered");
        QTest::newRow("gaps stay, vfo stays")
            << "7:3,2:9,129:1,4:5" << "2:3 4:5 7:9 129:1" << 7 << 2 << true;
        QTest::newRow("already in order") << "1:1,3:2,9:8" << "1:1 3:2 9:8" << 3 << 3 << false;
        // The sorted tags 2, 4, 4 fill slots 1, 3 and 5. Old channel 1 takes slot 3, ahead of old
        // 5 with the same tag, so priority 1 becomes 3.
        QTest::newRow("equal frequencies keep their order")
            << "5:4,1:4,3:2" << "1:2 3:4 5:4" << 1 << 3 << true;
    }
    void sortByFrequency()
    {
        QFETCH(QString, channels);
        QFETCH(int, priority);
        Configuration &d = s_.WorkData;
        // Rebuilds the entry array directly from the tags, in the order listed rather than by
        // number.
        d.ChCount = 0;
        for (const QString &p : channels.split(QLatin1Char(','))) {
            const QStringList nt = p.split(QLatin1Char(':'));
            d.Ch[d.ChCount++] = taggedChannel(nt[0].toInt(), nt[1].toInt());
        }
        d.opt().PriorityCh = Int(priority);
        d.opt().CurCh = Int(priority);
        ChannelContext cx{s_, nullptr};
        QSignalSpy all(&s_.notifier(), &RecordNotifier::channelsRenumbered);

        const MultiEditResult r = SortChannelsByFrequency(cx);

        QTEST(layout(d), "layout");
        QTEST(r.renumbered, "renumbered");
        // The renumber signal fires exactly once when the order changed, and never when it was
        // already sorted.
        QCOMPARE(all.count(), r.renumbered ? 1 : 0);
        QTEST(int(d.opt().PriorityCh), "priorityAfter");
        QTEST(int(d.opt().CurCh), "priorityAfter");
    }

    void fill_data()
    {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("rx");        // stored receive texts of channels 1..5
        QTest::addColumn<QString>("refused");
        // 430 plus 0.025 per row gives 430, 430.025, 430.05 and 430.075. The empty row 4 becomes a
        // channel, and row 5 is not in the list.
        QTest::newRow("steps, an empty row made a channel")
            << "1-4" << "430" << "0.025" << "43000000 43002500 43005000 43007500 40050000" << "";
        // 469.9, 470.0 and 470.1: the third goes past the band, so row 4 stays missing while rows
        // 2 and 3 are written.
        QTest::newRow("past the band: that row is left")
            << "2-4" << "469.9" << "0.1" << "40010000 46990000 47000000 - 40050000" << "4:29801";
        QTest::newRow("downwards") << "3,5" << "401" << "-0.5" << "40010000 40020000 40100000 - 40050000" << "";
        // A start that is not a number refuses the whole command under channel 0 and writes
        // nothing.
        QTest::newRow("not a number") << "1" << "abc" << "1" << "40010000 40020000 40030000 - 40050000" << "0:29805";
    }
    void fill()
    {
        QFETCH(QString, channels);
        QFETCH(QString, start);
        QFETCH(QString, step);
        ChannelContext cx{s_, nullptr};
        const MultiEditResult r = FillFrequencies(cx, channelsOf(channels), start, step);
        QStringList rx;
        for (int ch = 1; ch <= 5; ++ch)
            rx << rxOf(s_.WorkData, ch);
        QTEST(rx.join(QLatin1Char(' ')), "rx");
        QTEST(refusedText(r), "refused");
        QVERIFY(!s_.prefs.UseOffset);  // the preference is the user's, untouched
    }

    void fillKeepsTheShift()
    {
        // A repeater channel keeps its shift, a simplex one stays simplex.
        ChannelContext cx{s_, nullptr};
        // Giving channel 1 a transmit frequency of 405.1 against its receive frequency of 400.1
        // makes it a +5 repeater channel.
        QVERIFY(CommitChannelField(cx, 1, FieldTxFre, FieldValue(QStringLiteral("405.1"))));
        FillFrequencies(cx, {1, 2}, QStringLiteral("440"), QStringLiteral("1"));
        const Configuration &d = s_.WorkData;
        const Channel &a = d.Ch[FindChannel(d, 1)], &b = d.Ch[FindChannel(d, 2)];
        // After filling from 440 in steps of 1, channel 1 receives on 440 and its shift gives 445.
        // Channel 2 receives on 441 and stays simplex at 441.
        QCOMPARE(TxColumnText(a.RxFre.text(), a.OffsetFre.text(), a.OffsetDir, false, s_.band), QStringLiteral("445.00000"));
        QCOMPARE(TxColumnText(b.RxFre.text(), b.OffsetFre.text(), b.OffsetDir, false, s_.band), QStringLiteral("441.00000"));
    }

    // Where the receive frequency fits but the shift takes the transmit
    // frequency out of the band, the refusal names the transmit frequency.
    void fillNamesTheTransmitFrequency()
    {
        ChannelContext cx{s_, nullptr};
        // With UseOffset on, "+5" is stored as a shift. The preference is turned off again before
        // the fill so that the fill cannot depend on it.
        s_.prefs.UseOffset = true;
        for (int ch : {1, 2})
            QVERIFY(CommitChannelField(cx, ch, FieldTxFre, FieldValue(QStringLiteral("+5"))));
        s_.prefs.UseOffset = false;
        const Configuration before = s_.WorkData;

        const MultiEditResult r = FillFrequencies(cx, {1, 2}, QStringLiteral("469.90"), QStringLiteral("0.05"));

        QCOMPARE(refusedText(r), QStringLiteral("1:%1 2:%1").arg(kMultiTxBandRefused));
        // 469.90 + 5 = 474.90, which lies outside 400–470, so the message names the transmit
        // frequency and the band limits. Channel 2 gives 469.95 + 5 = 474.95.
        QCOMPARE(RefusalText(s_, r.refused[0]), s_.langText(kMultiReportLine).arg(
                     QStringLiteral("1"), s_.langText(kMultiTxBandRefused).arg(QStringLiteral("474.90000"), QStringLiteral("400"), QStringLiteral("470"))));
        QVERIFY2(RefusalText(s_, r.refused[1]).contains(QLatin1String("474.95000")), qPrintable(RefusalText(s_, r.refused[1])));
        QVERIFY(s_.WorkData == before);
        // A receive frequency the band would clamp is named the same way.
        const MultiEditResult rx = SetFieldForChannels(cx, {1}, FieldRxFre, FieldValue(QStringLiteral("480")));
        QCOMPARE(refusedText(rx), QStringLiteral("1:%1").arg(kMultiBandRefused));
        QVERIFY2(RefusalText(s_, rx.refused[0]).contains(QLatin1String("480.00000")), qPrintable(RefusalText(s_, rx.refused[0])));
    }

    void blockCommands_data()
    {
        // Only these four preferences are set, in this order. UseOffset keeps init()'s value.
        QTest::addColumn<QString>("prefs");    // PasteNoAsk PasteInserts DeleteNoAsk DeleteRemoves
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("asked");

        const QString start = QStringLiteral("1:1 2:2 3:3 5:5 9:9 127:127 128:128 129:129");
        QTest::newRow("delete clears") << "0010" << "" << "delete 2-3,9"
                                       << "1:1 5:5 127:127 128:128 129:129" << "" << "";
        // Removing 2, 3 and 9 closes the gaps: 5→3, 127→124 and 128→125. The whole block is
        // confirmed with one question.
        QTest::newRow("delete removes and closes the gaps, asked once")
            << "0000" << "Y" << "delete 2-3,9" << "1:1 3:5 124:127 125:128 129:129" << "" << "D";
        // Channel 128 is cleared, and the VFO slot is refused rather than deleted.
        QTest::newRow("the vfo slot is not deleted")
            << "0010" << "" << "delete 128-vfo" << "1:1 2:2 3:3 5:5 9:9 127:127 129:129" << "129:29802" << "";
        // Row 4 is empty inside the range 2–5, so the paste leaves row 12 as a gap: 2→10, 3→11 and
        // 5→13.
        QTest::newRow("copy a block with a gap, paste over")
            << "1000" << "" << "copy 2-5; paste 10"
            << "1:1 2:2 3:3 5:5 9:9 10:2 11:3 13:5 127:127 128:128 129:129" << "" << "";
        // Copying 1 and 3 makes a block of three rows with 2 as a gap. Pasting at 4 fills 4 and 6
        // and empties 5, which held channel 5.
        QTest::newRow("unselected rows inside the block are gaps that empty their row")
            << "1000" << "" << "copy 1,3; paste 4"
            << "1:1 2:2 3:3 4:1 6:3 9:9 127:127 128:128 129:129" << "" << "";
        // Clearing 127 and 128 makes room at the end. The two-row insert then shifts 3→5, 5→7 and
        // 9→11 after one question.
        QTest::newRow("paste inserts, asked once")
            << "0010" << "Y" << "delete 127-128; copy 1-2; paste 3"
            << "1:1 2:2 3:1 4:2 5:3 7:5 11:9 129:129" << "" << "P";
        QTest::newRow("paste inserting that would push channels off the end pastes nothing")
            << "1100" << "" << "copy 1-2; paste 3" << start << "127:29830 128:29830" << "";
        // Once 127 is cleared, only 128 would be pushed past the end, so only 128 is named and
        // nothing is pasted.
        QTest::newRow("only channels that would really go count")
            << "1110" << "" << "delete 127; copy 1-2; paste 3" << "1:1 2:2 3:3 5:5 9:9 128:128 129:129"
            << "128:29830" << "";
        // Pasting at 127 leaves room for just two rows: 1 and 2 land on 127 and 128, and 3 is
        // refused.
        QTest::newRow("a block past channel 128 is cut short")
            << "1000" << "" << "copy 1-3; paste 127"
            << "1:1 2:2 3:3 5:5 9:9 127:1 128:2 129:129" << "3:29803" << "";
        QTest::newRow("a block is not pasted into the vfo slot")
            << "1000" << "" << "copy 1-2; paste 129" << start << "129:29804" << "";
        QTest::newRow("one channel into the vfo slot")
            << "1000" << "" << "copy 5; paste 129" << "1:1 2:2 3:3 5:5 9:9 127:127 128:128 129:5" << "" << "";
        // The cut empties 1 to 3 without asking, and the paste at 20 rebuilds them as 20 to 22.
        QTest::newRow("cut a block and paste it elsewhere")
            << "1010" << "" << "cut 1-3; paste 20"
            << "5:5 9:9 20:1 21:2 22:3 127:127 128:128 129:129" << "" << "";
    }
    // Refusals from every op are collected, so a refusal in an earlier op still counts.
    void blockCommands()
    {
        QFETCH(QString, prefs);
        QFETCH(QString, answers);
        QFETCH(QString, ops);
        s_.prefs.PasteNoAsk = prefs[0] == QLatin1Char('1');
        s_.prefs.PasteInserts = prefs[1] == QLatin1Char('1');
        s_.prefs.DeleteNoAsk = prefs[2] == QLatin1Char('1');
        s_.prefs.DeleteRemoves = prefs[3] == QLatin1Char('1');
        ScriptedConfirm confirm(answers);
        ChannelContext cx{s_, nullptr};
        MultiEditResult last;
        QList<ChannelRefusal> refused;
        for (const QString &op : ops.split(QLatin1Char(';'))) {
            const QStringList w = op.simplified().split(QLatin1Char(' '));
            if (w[0] == QLatin1String("copy"))
                CopyChannels(s_, channelsOf(w[1]));
            else if (w[0] == QLatin1String("cut"))
                refused += CutChannels(cx, &confirm, channelsOf(w[1])).refused;
            else if (w[0] == QLatin1String("delete"))
                refused += DeleteChannels(cx, &confirm, channelsOf(w[1])).refused;
            else
                refused += PasteChannels(cx, &confirm, w[1].toInt()).refused;
        }
        QTEST(layout(s_.WorkData), "layout");
        MultiEditResult all;
        all.refused = refused;
        QTEST(refusedText(all), "refused");
        QTEST(confirm.asked, "asked");
        const int vfo = FindChannel(s_.WorkData, kVfoChannel);
        QVERIFY(vfo >= 0);
        QCOMPARE(s_.WorkData.Ch[vfo].ChName.raw(), QByteArray(8, ' '));
    }

    void move_data()
    {
        QTest::addColumn<bool>("inserts");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("named");       // the priority and current channel before
        QTest::addColumn<int>("priorityAfter");

        const QString start = QStringLiteral("1:1 2:2 3:3 5:5 9:9 127:127 128:128 129:129");
        QTest::newRow("onto itself changes nothing") << false << "5" << 5 << start << "" << 5 << 5;
        QTest::newRow("onto itself with insert changes nothing") << true << "5" << 5 << start << "" << 5 << 5;
        // Moving a single channel over other rows behaves like a cut and paste. The priority,
        // which was on the moved channel 5, ends at 0.
        QTest::newRow("over other rows, as cut and paste") << false << "5" << 20
                                                          << "1:1 2:2 3:3 9:9 20:5 127:127 128:128 129:129" << "" << 5 << 0;
        QTest::newRow("a channel not moved keeps its settings")
            << false << "1-2" << 20 << "3:3 5:5 9:9 20:1 21:2 127:127 128:128 129:129" << "" << 9 << 9;
        QTest::newRow("with insert on a full end: nothing moves, each channel named")
            << true << "1-2" << 10 << start << "127:29830 128:29830" << 5 << 5;
        // Channels 1 to 3 at 127 would need a row past 128, so nothing moves and channel 3 is
        // named.
        QTest::newRow("a block that does not fit: nothing moves")
            << false << "1-3" << 127 << start << "3:29803" << 1 << 1;
        // Taking 128 out first frees the end, so the insert at 2 fits: 2→3, 3→4, 5→6, 9→10 and
        // 127→128.
        QTest::newRow("with insert, room made by the move itself")
            << true << "128" << 2 << "1:1 2:128 3:2 4:3 6:5 10:9 128:127 129:129" << "" << 9 << 0;
    }
    // The no-ask preferences let no confirmation object be passed. The current channel must exist
    // afterwards, and r.changed must match the real difference from the snapshot.
    void move()
    {
        QFETCH(bool, inserts);
        QFETCH(QString, channels);
        QFETCH(int, target);
        QFETCH(int, named);
        Configuration &d = s_.WorkData;
        s_.prefs.PasteNoAsk = s_.prefs.DeleteNoAsk = true;
        s_.prefs.PasteInserts = inserts;
        d.opt().PriorityCh = d.opt().CurCh = Int(named);
        const Configuration before = d;
        ChannelContext cx{s_, nullptr};
        QSignalSpy one(&s_.notifier(), &RecordNotifier::channelChanged);
        QSignalSpy all(&s_.notifier(), &RecordNotifier::channelsRenumbered);

        const MultiEditResult r = MoveChannels(cx, nullptr, channelsOf(channels), target);

        QTEST(layout(d), "layout");
        QTEST(refusedText(r), "refused");
        QTEST(int(d.opt().PriorityCh), "priorityAfter");
        QVERIFY(ChannelExists(d, d.opt().CurCh));
        if (r.changed.isEmpty())
            QCOMPARE(int(d.opt().CurCh), named);
        QCOMPARE(r.changed, ChangedChannels(before, d));
        if (r.changed.isEmpty()) {
            QVERIFY(d == before);
            QCOMPARE(one.count() + all.count(), 0);
        } else {
            // A move that changed anything reports one renumber signal once it is complete.
            QCOMPARE(all.count(), 1);  // once, when whole
        }
        QVERIFY(!s_.ClipboardFull);  // a move is no copy
    }

    // Deleting with removal must send a single renumber signal and no per-channel signals.
    void renumberingTellsOnce()
    {
        s_.prefs.DeleteNoAsk = s_.prefs.DeleteRemoves = true;
        ChannelContext cx{s_, nullptr};
        QSignalSpy one(&s_.notifier(), &RecordNotifier::channelChanged);
        QSignalSpy all(&s_.notifier(), &RecordNotifier::channelsRenumbered);
        DeleteChannels(cx, nullptr, {2, 3});
        QCOMPARE(all.count(), 1);
        QCOMPARE(one.count(), 0);
    }

    // A single-channel copy made after a block copy replaces the block, so the paste at 20 holds
    // only channel 9.
    void oneChannelCopyReplacesTheBlock()
    {
        CopyChannels(s_, {1, 2, 3});
        CopyChannel(s_, 9);
        s_.prefs.PasteNoAsk = true;
        ChannelContext cx{s_, nullptr};
        PasteChannels(cx, nullptr, 20);
        QCOMPARE(layout(s_.WorkData), QStringLiteral("1:1 2:2 3:3 5:5 9:9 20:9 127:127 128:128 129:129"));
    }

    void refusalsReadInTheLanguage()
    {
        // The refusal's fields are the channel, the text id, the arguments for that text, and its
        // own text. The arguments appear in the message, with the band limits written as "400 -
        // 470".
        const QString en = RefusalText(s_, {4, kMultiOutOfBand, {QStringLiteral("470.10000"), QStringLiteral("400"), QStringLiteral("470")}, {}});
        QVERIFY2(en.contains(QLatin1String("4")) && en.contains(QLatin1String("470.10000"))
                     && en.contains(QLatin1String("400 - 470")), qPrintable(en));
        // With id 0, the refusal's own text is used, and channel 129 is written as "VFO".
        QCOMPARE(RefusalText(s_, {kVfoChannel, 0, {}, QStringLiteral("why")}), s_.langText(kMultiReportLine).arg(QStringLiteral("VFO"), QStringLiteral("why")));
    }
};

QTEST_GUILESS_MAIN(TestMultiEdit)
#include "test_multiedit.moc"
