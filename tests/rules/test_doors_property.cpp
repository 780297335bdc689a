// Every door into the record, driven by seeded random changes: the settings
// writer, the channel write-back, CSV rows, YAML texts and `set` options.
// After each change the record passes the whole-record check that guards
// every exit, or the door refused and nothing changed (no output file).

#include "channels/writeback.h"
#include "editors/settingswriter.h"
#include "exchange/channelcsv.h"
#include "exchange/configyaml.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/recordinvariants.h"
#include "support/testenv.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;
using namespace lx::test;

namespace {

// Returns a uniformly chosen element of l, which must not be empty: bounded(n) gives an index from
// 0 to n-1, so a list of three yields index 0, 1 or 2.
template <class T>
const T &oneOf(QRandomGenerator &g, const QList<T> &l)
{
    return l.at(g.bounded(int(l.size())));
}

// Values a person or a file may give, good ones and bad ones.
const QStringList kFrequencies = {"435.00000", "438.5",     "470",    "400",  "399.99", "470.00625", "136.5",
                                  "445.00625", "0",         "",       "-5",   "abc",    "999.99999", "87.52",
                                  "200",       "441.12345", "430.0125"};
// Mixes empty and short names, a terminal escape sequence, digit strings of one to seven
// characters, negative and large numbers and tone-like codes, so one pool feeds text, code and
// number fields alike.
const QStringList kTexts = {"", "A", "CALL1", "REPEATER9", "x\x1b[2J", "12", "000", "123456", "1234567", "ABC DEF",
                            "5", "0", "1", "2", "3", "16", "17", "-1", "50", "563", "1074", "1075", "88.5", "D023N"};

// Band 48: channels 1 to 6 and 10 with frequencies and a tone or two, the
// VFO, channel 3 the priority channel and channel 5 the current one.
void startState(const TestAppDir &dir, AppState &s)
{
    dir.init(s);
    // The band index is set before NewConfiguration so that the fresh record is built for band 48.
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
    // Frequencies go in through the same write-back rules an edit uses, with no prompt; channel 1
    // gets 435.0 + 1 * 0.5 = "435.50000" and channel 10 gets "440.00000".
    ChannelWriter &w = WriteBackRules();
    for (int no : {1, 2, 3, 4, 5, 6, 10})
        w.commit(s, nullptr, no, FieldRxFre, QStringLiteral("%1").arg(435.0 + no * 0.5, 0, 'f', 5));
    w.commit(s, nullptr, 2, FieldDecode, QStringLiteral("9"));
    // Priority and current channel name channels 3 and 5, both written above, so the start state
    // passes the check that each test makes first.
    s.WorkData.opt().PriorityCh = 3;
    s.WorkData.opt().CurCh = 5;
    s.WorkData.opt().RadioWorkMode = 1;
    // The code length 3 matches the three digits set on the next line.
    s.WorkData.dtmf().Code[0].CodeLen = 3;
    s.WorkData.dtmf().Code[0].Digits.set("123");
}

// Empty when the record may leave the program and its settings name
// channels that exist inside the band: no door makes it otherwise.
QString leaving(const AppState &s)
{
    // Each check returns an empty string when it finds nothing, so the sum is empty only when both
    // are; references are checked on recordAsWritten(s), not on s.WorkData directly.
    return CheckWorkDataLeaving(s) + CheckRecordReferences(recordAsWritten(s));
}

} // namespace

// Each slot drives one door from the same start state; dir_ is shared by all slots and tmp_ holds
// the data files that setOptions writes.
class TestDoorsProperty : public QObject {
    Q_OBJECT

    TestAppDir dir_;
    // QTemporaryDir removes its directory and files when the test object is destroyed.
    QTemporaryDir tmp_;

private slots:
    void settingsWriter();
    void channelWriteBack();
    void csvRows();
    void yamlTexts();
    void setOptions();
};

// Three seeds of 400 random steps, each picking one of eight kinds of writer call with good and
// bad arguments.
void TestDoorsProperty::settingsWriter()
{
    for (quint32 seed : {1u, 2u, 3u}) {
        AppState s;
        startState(dir_, s);
        // The start must already pass, so a later fault belongs to a writer step.
        QCOMPARE(leaving(s), QString());
        // The writer is given a callback that runs RecheckChannelDependents on the configuration
        // it is passed.
        SettingsWriter writer(s, [](Configuration &d) { RecheckChannelDependents(d); });
        // A fixed seed replays the same steps, so the seed and step in a failure message reproduce
        // it.
        QRandomGenerator g(seed);
        for (int step = 0; step < 400; ++step) {
            // The record is copied before each change so that a refused call can be compared
            // against it.
            const Configuration before = s.WorkData;
            bool taken = false;
            QString what;
            // bounded(8) gives 0 to 7: cases 0 to 6 and the default for 7.
            switch (g.bounded(8)) {
            case 0: {
                // Ranges start at -2 so that negative ids and positions reach the writer and must
                // be refused.
                const int id = g.bounded(-2, 50), pos = g.bounded(-2, 12);
                what = QStringLiteral("function %1 at %2").arg(id).arg(pos);
                taken = writer.chooseFunctionEntry(id, pos);
                break;
            }
            case 1: {
                // The value 5 is mixed with the named channel-list ids to test an id outside them.
                const int id = oneOf(g, QList<int>{optfeat::IdPriorityCh, optfeat::IdCurCh, optfeat::IdCurFmCh, 5});
                // bounded(-1, 131) gives -1 to 130, reaching past both ends of the channel numbers
                // used here.
                const int ch = g.bounded(-1, 131);
                what = QStringLiteral("channel list %1: %2").arg(id).arg(ch);
                taken = writer.chooseFunctionChannel(id, ch);
                break;
            }
            case 2: {
                // A random index below kDtmfListCount is cast to the list enum.
                const auto which = DtmfList(g.bounded(kDtmfListCount));
                const int pos = g.bounded(-2, 20);
                what = QStringLiteral("DTMF list %1 at %2").arg(int(which)).arg(pos);
                taken = writer.chooseDtmfEntry(which, pos);
                break;
            }
            case 3: {
                const QString t = oneOf(g, kTexts);
                what = QStringLiteral("DTMF code \"%1\"").arg(t);
                // Half the time an auto-dial slot from 0 to 17 is written, otherwise a named code.
                taken = g.bounded(2) ? writer.setAutoDialCode(g.bounded(0, 18), t)
                                     : writer.setDtmfCode(DtmfNamedCode(g.bounded(kDtmfNamedCodeCount)), t);
                break;
            }
            case 4: {
                const QString t = oneOf(g, kFrequencies);
                const int ch = g.bounded(0, 22);
                what = QStringLiteral("FM %1: \"%2\"").arg(ch).arg(t);
                // setFmChannel reports success through an optional, so has_value() counts as
                // taken.
                taken = writer.setFmChannel(ch, t).has_value();
                // The FM window's range and raster hold whatever was typed.
                for (const FmChannel &fm : s.WorkData.RadioFre)
                    if (fm.FmEmpty == 0)
                        QVERIFY2(fmFrequencyKept(Frequency::fromUnits(fm.FmFre.text().toLongLong())), qPrintable(what));
                break;
            }
            case 5: {
                const QString t = oneOf(g, kTexts);
                what = QStringLiteral("message \"%1\"").arg(t);
                taken = writer.setMessageLine(g.bounded(0, 6), t);
                break;
            }
            case 6: {
                // Code points 0 to 129 cover control characters, printable ASCII and a few beyond
                // 127.
                const QChar c = QChar(char16_t(g.bounded(0, 130)));
                what = QStringLiteral("power-on %1").arg(c.unicode());
                // Positions run from -1 to 12.
                taken = writer.setPowerOnChar(g.bounded(-1, 13), c);
                break;
            }
            default: {
                // A band text outside BandListTexts() is added to the choices so the writer also
                // meets one it must refuse.
                const QString band = oneOf(g, BandListTexts() + QStringList{"100 - 200 MHz"});
                what = QStringLiteral("model band %1").arg(band);
                taken = writer.chooseModel(QStringLiteral("LX904P"), band);
                // The new configuration follows only an accepted change to a band different from
                // the one in the snapshot.
                if (taken && band != BandTextOf(before.ModelInfo.BandIdx))
                    NewConfiguration(s);  // the model window starts a new configuration of the band
                break;
            }
            }
            // Only refusals must leave the record equal to the snapshot; accepted calls may change
            // it.
            if (!taken)
                QVERIFY2(s.WorkData == before, qPrintable(QStringLiteral("seed %1 step %2: refused %3 changed the record")
                                                              .arg(seed).arg(step).arg(what)));
            // The whole-record check runs after every step, taken or refused.
            const QString fault = leaving(s);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1 step %2, %3: %4").arg(seed).arg(step).arg(what, fault)));
        }
    }
}

// Three seeds of 600 single-field commits through CommitChannelField with a ScriptedPrompt.
void TestDoorsProperty::channelWriteBack()
{
    for (quint32 seed : {11u, 12u, 13u}) {
        AppState s;
        startState(dir_, s);
        QRandomGenerator g(seed);
        ScriptedPrompt prompt;
        ChannelContext cx{s, &prompt};
        for (int step = 0; step < 600; ++step) {
            const Configuration before = s.WorkData;
            // Three times in four the channel is 1 to 11; otherwise one of 0, 128, 129 or 130.
            const int channel = g.bounded(4) ? g.bounded(1, 12) : oneOf(g, QList<int>{0, 128, 129, 130});
            const int field = g.bounded(0, 23);
            // Frequency fields draw from the frequency pool, all other fields from the text pool.
            const QString value = field == FieldRxFre || field == FieldTxFre ? oneOf(g, kFrequencies) : oneOf(g, kTexts);
            const Status st = CommitChannelField(cx, channel, field, FieldValue(value));
            const QString what = QStringLiteral("seed %1 step %2: channel %3 field %4 \"%5\"").arg(seed).arg(step).arg(channel).arg(field).arg(value);
            // A Status with ok false must leave the record as it was.
            if (!st.ok)
                QVERIFY2(s.WorkData == before, qPrintable(what + QStringLiteral(" refused, yet the record changed")));
            const QString fault = leaving(s);
            QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
        }
    }
}

// Sixty rounds per seed, each a CSV of one to seven random rows planned and then applied to the
// same state.
void TestDoorsProperty::csvRows()
{
    const QStringList columns = {"Location", "Name", "Frequency", "Duplex", "Offset", "Power", "rToneFreq", "Mode", "Skip", "IdCode"};
    for (quint32 seed : {21u, 22u, 23u}) {
        AppState s;
        startState(dir_, s);
        QRandomGenerator g(seed);
        for (int round = 0; round < 60; ++round) {
            QByteArray csv = columns.join(QLatin1Char(',')).toUtf8() + "\n";
            const int rows = g.bounded(1, 8);
            for (int r = 0; r < rows; ++r) {
                QStringList cells;
                // One row in four has an empty location; the rest take 0 to 130.
                cells << (g.bounded(4) ? QString::number(g.bounded(0, 131)) : QString());
                // Commas are removed so that no cell splits into two columns; the name is cut to
                // eight characters.
                cells << oneOf(g, kTexts).left(8).remove(QLatin1Char(','));
                cells << oneOf(g, kFrequencies);
                cells << oneOf(g, QStringList{"", "+", "-", "split", "off"});
                cells << oneOf(g, QStringList{"0", "5", "0.6", "-7.6", "abc", ""});
                cells << oneOf(g, QStringList{"High", "Low", "5.0W", "", "x"});
                cells << oneOf(g, QStringList{"88.5", "0", "", "300"});
                cells << oneOf(g, QStringList{"FM", "NFM", "AM", ""});
                cells << oneOf(g, QStringList{"", "S", "P"});
                cells << QString(oneOf(g, kTexts)).remove(QLatin1Char(','));
                for (QString &c : cells)
                    c.remove(QLatin1Char('\x1b'));
                csv += cells.join(QLatin1Char(',')).toUtf8() + "\n";
            }
            const exchange::ImportPlan plan = exchange::PlanChannelImport(csv, s, WriteBackRules());
            const Configuration before = s.WorkData;
            // A plan that cannot be read or takes no row is not applied, and the round moves on.
            if (!plan.readable || !plan.anyTaken()) {
                QVERIFY(s.WorkData == before);
                continue;
            }
            // Only a readable plan that takes at least one row is applied.
            exchange::ApplyChannelImport(s, plan);
            const QString fault = leaving(s);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1 round %2: %3\n%4").arg(seed).arg(round).arg(fault, QString::fromUtf8(csv))));
        }
    }
}

// The start record is written to YAML once, then each round edits a fresh copy of that text and
// reads it back, with or without the start record as base.
void TestDoorsProperty::yamlTexts()
{
    // Replacement values for a line's value, and whole lines a hand may add.
    const QStringList values = {"0", "5", "9", "129", "200", "87.52", "87.5", "75.95", "\"ABCD\"", "\"V100\"", "\"\"",
                                "!stored 9", "!stored 300", "136 - 174 MHz", "430 - 470 MHz", "Off", "On", "438.50000",
                                "520.00000", "{}", "unused", "\"HELLO\""};
    // Inserted lines include a separator, a VFO, a channel key with a frequency and settings that
    // name channels.
    const QList<QByteArray> lines = {"---", "  VFO: {}", "  9:", "    RX Frequency: 436.00000", "  2: 999.99999",
                                     "  Priority Channel: 4", "  Current Channel: 9"};
    for (quint32 seed : {31u, 32u, 33u}) {
        AppState s;
        startState(dir_, s);
        const Configuration base = s.WorkData;
        const QByteArray text = exchange::toYaml(base, s, WriteBackRules());
        QRandomGenerator g(seed);
        int taken = 0;
        for (int round = 0; round < 150; ++round) {
            QList<QByteArray> l = text.split('\n');
            // Each round makes one to three edits, each replacing a value, removing a line or
            // inserting a line.
            const int edits = g.bounded(1, 4);
            for (int e = 0; e < edits; ++e) {
                const int at = g.bounded(int(l.size()));
                switch (g.bounded(3)) {
                case 0: {
                    // Only the first ": " counts, and a line starting with it or without it is
                    // left unchanged.
                    const int colon = int(l[at].indexOf(": "));
                    if (colon > 0)
                        l[at] = l[at].left(colon + 2) + oneOf(g, values).toUtf8();
                    break;
                }
                case 1: l.removeAt(at); break;
                default: l.insert(at, oneOf(g, lines)); break;
                }
            }
            const QByteArray edited = l.join('\n');
            // Two rounds in three pass the start record as base; the rest pass nullptr.
            const bool withBase = g.bounded(3) != 0;
            const exchange::YamlImport r = exchange::fromYaml(edited, withBase ? &base : nullptr, s, WriteBackRules());
            if (!r.ok()) {
                // A failed import must return an empty default Configuration.
                QVERIFY(r.config == Configuration{});
                continue;
            }
            ++taken;
            // A `!stored` frequency outside the band is carried as stored; references are the door's.
            const QString fault = CheckRecordLeaving(r.config) + CheckChannelReferences(r.config);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1 round %2: %3\n%4").arg(seed).arg(round).arg(fault, QString::fromUtf8(edited))));
            for (const FmChannel &fm : r.config.RadioFre)
                if (fm.FmEmpty == 0 && fm.FmFre.trimmedBytes().size() == 8)
                    QVERIFY2(fmFrequencyKept(Frequency::fromUnits(fm.FmFre.text().toLongLong())), qPrintable(QString::fromUtf8(edited)));
        }
        QVERIFY(taken > 10);  // the edits do not all break the text
    }
}

// Runs the command-line set on one saved file 36 times with random channel ranges, fields and
// actions.
void TestDoorsProperty::setOptions()
{
    AppState s;
    startState(dir_, s);
    // The input is saved once and its bytes are kept to check that no run rewrites it.
    const QString base = tmp_.filePath(QStringLiteral("base.dat"));
    QVERIFY(SaveDataFile(s, base, nullptr).ok);
    const QByteArray baseBytes = readBytes(base);
    const QStringList fields = {"Name=CALL1", "Name=x", "Frequency=438.5", "Frequency=520", "Power=High", "Power=Low",
                                "BusyLock=Tone", "BusyLock=Carrier", "Call=5", "Call=1", "IdCode=12", "IdCode=1234",
                                "cToneFreq=88.5", "RxDtcsCode=023R", "Skip=S", "Bandwidth=12.5", "TxFreq=431.1"};
    QRandomGenerator g(41);
    int written = 0;
    for (int round = 0; round < 36; ++round) {
        const QString out = tmp_.filePath(QStringLiteral("out%1.dat").arg(round));
        QStringList args = {"set", base, "-o", out, "--channels"};
        // Ranges include the VFO, a span the start state does not fully fill and channel 128.
        args << oneOf(g, QStringList{"1", "1-6", "3", "5", "VFO", "1-10,VFO", "7-9", "128"});
        // Zero to two field assignments, which may repeat.
        const int n = g.bounded(0, 3);
        for (int i = 0; i < n; ++i)
            args << oneOf(g, fields);
        // bounded(6) adds an action in cases 0 to 2 and none in 3 to 5.
        switch (g.bounded(6)) {
        case 0: args << "--delete"; break;
        case 1: args << "--fill" << oneOf(g, QStringList{"440", "469.9", "136"}) << "--step" << "0.05"; break;
        case 2: args << "--sort-by-frequency"; break;
        default: break;
        }
        // With no field and no action, --delete is added so that each run asks for some change.
        if (n == 0 && !args.contains(QLatin1String("--delete")) && !args.contains(QLatin1String("--fill"))
            && !args.contains(QLatin1String("--sort-by-frequency")))
            args << "--delete";
        if (g.bounded(3) == 0)
            args << "--partial";
        const CliRun r = runCli(dir_.appDir(), args);
        const QString what = QStringLiteral("round %1: %2 -> exit %3 %4").arg(round).arg(args.join(QLatin1Char(' '))).arg(r.code).arg(r.err);
        // The input must be unchanged whatever the exit code.
        QCOMPARE(readBytes(base), baseBytes);
        if (r.code != 0) {
            // A failing run must leave no output file behind.
            QVERIFY2(!QFile::exists(out), qPrintable(what));
            continue;
        }
        ++written;
        Configuration d;
        // A successful output must parse back into a record before it is checked.
        QVERIFY2(recordFromBytes(readBytes(out), d), qPrintable(what));
        const QString fault = CheckRecordLeaving(d) + CheckRecordReferences(d);
        QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
    }
    // More than five of the 36 rounds must succeed.
    QVERIFY(written > 5);
}

QTEST_GUILESS_MAIN(TestDoorsProperty)
#include "test_doors_property.moc"
