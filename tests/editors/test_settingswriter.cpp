// The settings writer without a window: each setting's rules applied, refused
// values leaving the record and the notifier untouched, and one announcement
// per change (none when the record already held the value).

#include "editors/functionsettingsrules.h"
#include "editors/settingswriter.h"
#include "model/band.h"
#include "state/appstate.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace lx;
using namespace lx::optfeat;

namespace {

// Channels 3, 9 and 5 (5 skipped by scan); FM channels 1 and 4 in use.
Configuration record()
{
    // The starting values are chosen so that every accepted write below changes something: current
    // channel 3, FM channel 1 and sub-choice 1. FM channels 1 and 4 hold frequencies.
    Configuration d = zeroRecord();
    for (const int c : {3, 9, -5}) {
        Channel e = newChannelEntry(qAbs(c), QByteArray("43510000"));
        e.ScanSkip = c < 0 ? 1 : 0;
        d.Ch[d.ChCount++] = e;
    }
    for (int i = 0; i < kFmChannels; ++i)
        d.RadioFre[i].FmEmpty = i == 0 || i == 3 ? 0 : 1;
    d.RadioFre[0].FmFre.set("08750000");
    d.RadioFre[3].FmFre.set("10800000");
    d.opt().CurCh = 3;
    d.opt().CurFmCh = 1;
    d.opt().ChDispSub = 1;
    return d;
}

// One writer call under test: name becomes the row tag, and op runs the call and returns whether
// it succeeded.
struct Write {
    const char *name;
    std::function<bool(SettingsWriter &)> op;
    // holds is the record state that op must produce; it must be false before the write.
    std::function<bool(const Configuration &)> holds;  // empty for the refused ones
};

// The list is a function-local static built once; rows carry only an index, so the data rows and
// the list stay aligned.
const QList<Write> &accepted()
{
    static const QList<Write> cases{
        {"step", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdFreStep, 3); },
         [](const Configuration &d) { return d.opt().FreStep == 3; }},
        {"pf1 last entry stores 4", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdPf1Long, 3); },
         [](const Configuration &d) { return d.opt().Pf1Long == 4; }},
        {"channel display forces channel work mode",
         [](SettingsWriter &w) { return w.chooseFunctionEntry(IdChDispMode, 1); },
         [](const Configuration &d) { return d.opt().ChDispMode == 1 && d.opt().RadioWorkMode == 1 && d.opt().ChDispSub == 1; }},
        {"other display clears the sub-choice", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdChDispMode, 2); },
         [](const Configuration &d) { return d.opt().ChDispMode == 2 && d.opt().ChDispSub == 0; }},
        {"check box", [](SettingsWriter &w) { return w.chooseFunctionEntry(settingIdOfCheck(7), 1); },
         [](const Configuration &d) { return d.opt().AlarmKey == 1; }},
        {"current channel offered", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdCurCh, 9); },
         [](const Configuration &d) { return d.opt().CurCh == 9; }},
        {"current channel skipped by scan", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdCurCh, 5); },
         [](const Configuration &d) { return d.opt().CurCh == 5; }},
        {"priority channel", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdPriorityCh, 9); },
         [](const Configuration &d) { return d.opt().PriorityCh == 9; }},
        {"fm channel", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdCurFmCh, 4); },
         [](const Configuration &d) { return d.opt().CurFmCh == 4; }},
        {"power-on character", [](SettingsWriter &w) { return w.setPowerOnChar(2, QLatin1Char('x')); },
         [](const Configuration &d) { return d.opt().PowerOnText.raw() == QByteArray("  x         "); }},
        {"dtmf rate", [](SettingsWriter &w) { return w.chooseDtmfEntry(DtmfList::Rate, 2); },
         [](const Configuration &d) { return d.dtmf().DtmfRate == dtmfTimingValue(DtmfTiming::Rate, 2); }},
        {"dtmf group code #", [](SettingsWriter &w) { return w.chooseDtmfEntry(DtmfList::GroupCode, 6); },
         [](const Configuration &d) { return d.dtmf().GroupCode == 6; }},
        {"dtmf d key 16 s", [](SettingsWriter &w) { return w.chooseDtmfEntry(DtmfList::DKey, 16); },
         [](const Configuration &d) { return d.dtmf().DKey == 16; }},
        {"sidetone", [](SettingsWriter &w) { return w.setDtmfSidetone(true); },
         [](const Configuration &d) { return d.dtmf().Sidetone == 1; }},
        {"stun code trimmed", [](SettingsWriter &w) { return w.setDtmfCode(DtmfNamedCode::Stun, QStringLiteral("12AB  ")); },
         [](const Configuration &d) { return d.dtmf().StunCode.CodeLen == 4 && dtmfCodeText(d.dtmf().StunCode) == QLatin1String("12AB"); }},
        {"auto-dial 16", [](SettingsWriter &w) { return w.setAutoDialCode(16, QStringLiteral("#*9")); },
         [](const Configuration &d) { return d.dtmf().Code[15].CodeLen == 3; }},
        {"fm entry snapped", [](SettingsWriter &w) { return w.setFmChannel(2, QStringLiteral("87.52")) == QLatin1String("87.50000"); },
         [](const Configuration &d) { return d.RadioFre[1].FmEmpty == 0 && d.RadioFre[1].FmFre.text() == QLatin1String("08750000"); }},
        {"fm entry emptied", [](SettingsWriter &w) { return w.setFmChannel(4, QString()) == QString(); },
         [](const Configuration &d) { return d.RadioFre[3].FmEmpty == 1; }},
        {"message line filtered", [](SettingsWriter &w) { return w.setMessageLine(4, QStringLiteral("Hi\tthere")); },
         [](const Configuration &d) { return d.msg().MsgLine[3].text() == QLatin1String("Hithere"); }},
    };
    return cases;
}

// A refused write must return false; holds stays empty because nothing may change.
const QList<Write> &refused()
{
    static const QList<Write> cases{
        {"signal relation stores nothing", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdSignalRelation, 1); }, {}},
        {"fm check stores nothing", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdFmCheck, 1); }, {}},
        {"step beyond the list", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdFreStep, 9); }, {}},
        {"negative position", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdFreStep, -1); }, {}},
        {"check box 2", [](SettingsWriter &w) { return w.chooseFunctionEntry(settingIdOfCheck(0), 2); }, {}},
        {"channel list by position", [](SettingsWriter &w) { return w.chooseFunctionEntry(IdCurCh, 1); }, {}},
        {"unknown setting", [](SettingsWriter &w) { return w.chooseFunctionEntry(99, 0); }, {}},
        {"missing channel", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdCurCh, 4); }, {}},
        {"priority on a skipped channel", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdPriorityCh, 5); }, {}},
        {"empty fm channel", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdCurFmCh, 2); }, {}},
        {"channel into a fixed list", [](SettingsWriter &w) { return w.chooseFunctionChannel(IdFreStep, 3); }, {}},
        {"power-on box 12", [](SettingsWriter &w) { return w.setPowerOnChar(12, QLatin1Char('a')); }, {}},
        {"power-on punctuation", [](SettingsWriter &w) { return w.setPowerOnChar(0, QLatin1Char('-')); }, {}},
        {"dtmf d key beyond", [](SettingsWriter &w) { return w.chooseDtmfEntry(DtmfList::DKey, 17); }, {}},
        {"dtmf signal beyond", [](SettingsWriter &w) { return w.chooseDtmfEntry(DtmfList::Signal, 2); }, {}},
        {"dtmf rate negative", [](SettingsWriter &w) { return w.chooseDtmfEntry(DtmfList::Rate, -1); }, {}},
        {"code beyond one byte", [](SettingsWriter &w) { return w.setDtmfCode(DtmfNamedCode::Kill, QStringLiteral("1\u20ac")); }, {}},
        {"auto-dial 0", [](SettingsWriter &w) { return w.setAutoDialCode(0, QStringLiteral("1")); }, {}},
        {"auto-dial 17", [](SettingsWriter &w) { return w.setAutoDialCode(17, QStringLiteral("1")); }, {}},
        {"fm channel 0", [](SettingsWriter &w) { return w.setFmChannel(0, QStringLiteral("90")).has_value(); }, {}},
        {"fm channel 21", [](SettingsWriter &w) { return w.setFmChannel(21, QStringLiteral("90")).has_value(); }, {}},
        {"message line 0", [](SettingsWriter &w) { return w.setMessageLine(0, QStringLiteral("x")); }, {}},
        {"message line 5", [](SettingsWriter &w) { return w.setMessageLine(5, QStringLiteral("x")); }, {}},
    };
    return cases;
}

} // namespace

class TestSettingsWriter : public QObject {
    Q_OBJECT
private slots:
    void acceptedWrites_data()
    {
        QTest::addColumn<int>("index");
        // One row per case, tagged with the case's name.
        for (int i = 0; i < accepted().size(); ++i)
            QTest::newRow(accepted()[i].name) << i;
    }

    void acceptedWrites()
    {
        QFETCH(int, index);
        const Write &c = accepted()[index];
        // Each row gets a fresh state, so writes from earlier rows cannot leak in.
        AppState state;
        state.WorkData = record();
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        SettingsWriter writer(state);
        // The expected state must be absent before the write, otherwise the count of one
        // announcement would prove nothing.
        QVERIFY(!c.holds(state.WorkData));
        QVERIFY(c.op(writer));
        QVERIFY(c.holds(state.WorkData));
        QCOMPARE(spy.count(), 1);
        // The same value again changes nothing and is not announced.
        QVERIFY(c.op(writer));
        QCOMPARE(spy.count(), 1);
    }

    void refusedWrites_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < refused().size(); ++i)
            QTest::newRow(refused()[i].name) << i;
    }

    void refusedWrites()
    {
        QFETCH(int, index);
        AppState state;
        state.WorkData = record();
        // The record is copied before the write so the whole of it can be compared afterwards.
        const Configuration before = state.WorkData;
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        SettingsWriter writer(state);
        // A refusal must return false, leave the record equal to the copy and announce nothing.
        QVERIFY(!refused()[index].op(writer));
        QVERIFY(state.WorkData == before);
        QCOMPARE(spy.count(), 0);
    }

    // Emptying an FM channel moves the settings that named it within the same
    // write: one announcement for both.
    void fmChangeSettlesChannelSettingsInOneWrite()
    {
        AppState state;
        state.WorkData = record();
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        int settled = 0;
        // The second argument is called with the record during the write. Here it moves CurFmCh to
        // the first FM channel still offered when its slot has become empty.
        SettingsWriter writer(state, [&settled](Configuration &d) {
            ++settled;
            if (d.RadioFre[std::size_t(d.opt().CurFmCh - 1)].FmEmpty != 0)
                d.opt().CurFmCh = Int(fmChannelChoices(d).value(0));
        });
        // Emptying FM channel 1 leaves only channel 4, so the callback moves CurFmCh to 4. It runs
        // once, and a single announcement covers both changes.
        QCOMPARE(writer.setFmChannel(1, QString()), QString());
        QCOMPARE(state.WorkData.opt().CurFmCh, Int(4));
        QCOMPARE(settled, 1);
        QCOMPARE(spy.count(), 1);
    }

    void testDataAnnouncedOnlyWhenChanged()
    {
        AppState state;
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        SettingsWriter writer(state);
        // Writing back an identical block succeeds without announcing. Changing one byte writes it
        // into the factory's working block and announces once.
        TestDataRec block = state.factory.working;
        QVERIFY(writer.setTestData(block));
        QCOMPARE(spy.count(), 0);
        block[3] = 200;
        QVERIFY(writer.setTestData(block));
        QCOMPARE(state.factory.working[3], Byte(200));
        QCOMPARE(spy.count(), 1);
    }

    void modelAndBand()
    {
        AppState state;
        // The band starts at the first list text. An unknown band text is refused and leaves the
        // band and the signal untouched.
        SetBandText(state.band, BandListTexts().at(0));
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        SettingsWriter writer(state);
        const QString band = BandListTexts().at(3);
        QVERIFY(!writer.chooseModel(QStringLiteral("LX904P"), QStringLiteral("no such band")));
        QCOMPARE(state.band.BandText, BandListTexts().at(0));
        QCOMPARE(spy.count(), 0);
        // A valid choice sets the band text and both band indexes to BandIndex of that text.
        // Repeating the same choice still succeeds but is not announced again.
        QVERIFY(writer.chooseModel(QStringLiteral("LX904P"), band));
        QCOMPARE(state.band.BandText, band);
        QCOMPARE(int(state.WorkData.ModelInfo.BandIdx), BandIndex(band));
        QCOMPARE(int(state.radioInfo.InfoBandIdx), BandIndex(band));
        QCOMPARE(spy.count(), 1);
        QVERIFY(writer.chooseModel(QStringLiteral("LX904P"), band));
        QCOMPARE(spy.count(), 1);
    }
};

// QTEST_GUILESS_MAIN creates a core application object, without GUI, for the signal and spy.
QTEST_GUILESS_MAIN(TestSettingsWriter)
#include "test_settingswriter.moc"
