// Channels as CSV: every Duplex, tone mode and CrossMode both ways, our own
// export read back without loss, the report of changed and refused rows, and
// input that is not a channel list at all.

#include "channels/writeback.h"
#include "exchange/channelcsv.h"
#include "exchange/csv.h"
#include "model/conversions.h"
#include "shell/startup.h"
#include "state/newconfig.h"
#include "support/testenv.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QtTest>

using namespace lx;
using namespace lx::exchange;
using namespace lx::test;

namespace {

// Band 48 (400-470 MHz) with a new configuration.
void freshState(const TestAppDir &dir, AppState &s)
{
    // Every test starts here, so frequencies such as 435.1 MHz lie inside the band and 145.8 or
    // 480 MHz lie outside it. NewConfiguration runs after the band is set, and only then do the
    // tests add or change channels.
    dir.init(s);
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
}

// Each row goes through csvLine just as the header does, so quoting and line ends match what the
// importer reads back. With no rows, the result is the header line alone.
QByteArray csvOf(const QStringList &header, const QList<QStringList> &rows)
{
    QByteArray b = csvLine(header);
    for (const QStringList &r : rows)
        b += csvLine(r);
    return b;
}

// The exported row of a channel as column -> cell.
QHash<QString, QString> exportedRow(const AppState &s, int channel)
{
    // Parses the export again rather than reading the channel itself, so the cells are the ones a
    // user would see in the file. A failed parse or a missing channel gives an empty hash, whose
    // value() lookups return empty strings, so comparisons fail cleanly instead of crashing.
    CsvTable t;
    Message why;
    if (!parseCsv(ExportChannelsCsv(s), t, why))
        return {};
    const QStringList header = t.records.first();
    for (int i = 1; i < t.records.size(); ++i) {
        // Rows are matched on their first cell, the Location column, holding the channel number as
        // written. value(c) gives an empty cell where a row is shorter than the header.
        if (t.records[i].first() != QString::number(channel))
            continue;
        QHash<QString, QString> row;
        for (int c = 0; c < header.size(); ++c)
            row.insert(header[c], t.records[i].value(c));
        return row;
    }
    return {};
}

// FindChannel gives an index into d.Ch or a negative number. The pointer stays valid only while d
// is not changed.
const Channel *channel(const Configuration &d, int no)
{
    const int i = FindChannel(d, no);
    return i < 0 ? nullptr : &d.Ch[i];
}

// Every field the radio keeps, compared as the data file's modified-check does.
bool sameChannel(const Channel &a, const Channel &b, QString &why)
{
    // Both transmit texts are built with the same default BandState, so they can differ only when
    // the channels differ. `why` is set for the first mismatch only.
    const BandState band;
    const auto tx = [&](const Channel &c) {
        return TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, band);
    };
    if (a.RxFre.text() != b.RxFre.text() || tx(a) != tx(b) || a.OffsetDir != b.OffsetDir) {
        why = QStringLiteral("frequency %1/%2 vs %3/%4").arg(a.RxFre.text(), tx(a), b.RxFre.text(), tx(b));
        return false;
    }
    if (a.ChName.text() != b.ChName.text() || a.IdCode.text() != b.IdCode.text()) {
        why = QStringLiteral("name or ID code");
        return false;
    }
    for (const ChannelIntField &f : kChInts) {
        // These two integer fields are left out of the comparison. Every other entry of kChInts
        // must match exactly.
        if (f.field == &Channel::IdCodeMaxLen || f.field == &Channel::ChSpareA)
            continue;
        if (a.*(f.field) != b.*(f.field)) {
            why = QStringLiteral("field at offset %1: %2 vs %3").arg(f.offset).arg(a.*(f.field)).arg(b.*(f.field));
            return false;
        }
    }
    return true;
}

// Ids are kept in note order, so a QCOMPARE against a list also checks that order.
QList<int> noteIds(const ImportRow &r)
{
    QList<int> ids;
    for (const Message &m : r.notes)
        ids.append(m.id);
    return ids;
}

} // namespace

// The single TestAppDir is shared by every test function. Each test builds its own AppState
// through freshState, so no state carries over between rows or tests.
class TestChannelCsv : public QObject {
    Q_OBJECT

    TestAppDir dir_;

private slots:
    void everyDuplexAndToneBothWays_data();
    void everyDuplexAndToneBothWays();
    void exportThenImportLosesNothing();
    void reportOfChangedAndRefusedRows();
    void locationsFromZeroAndWatts();
    void badInput_data();
    void badInput();
    void realWorldShapes_data();
    void realWorldShapes();
    void refusedRowsTakeNoChannel_data();
    void refusedRowsTakeNoChannel();
    void formulaCellsNeutralisedBothWays();
    void powerWordsInTheReportLanguage();
    void planningChangesNothing();
    void writtenLinesReadBack_data();
    void writtenLinesReadBack();
    void rulesOfTheWindows_data();
    void rulesOfTheWindows();
    void idCodeColumnLeftOutKeepsTheChannels();
};

void TestChannelCsv::everyDuplexAndToneBothWays_data()
{
    // Each entry is "Column=value". The text before the first '=' becomes a header and the rest
    // becomes the cell, so "Duplex=" gives an empty Duplex cell.
    QTest::addColumn<QStringList>("cells");     // Column=value given to the import
    QTest::addColumn<QStringList>("exported");  // where the export writes it differently
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("encode");
    QTest::addColumn<int>("decode");
    QTest::addColumn<int>("inhibit");

    // Duplex: 435.1 MHz receive.
    QTest::newRow("simplex") << QStringList{"Duplex=", "Offset=0.000000"} << QStringList{} << "435.10000" << 0 << 0 << 0;
    // 435.1 + 5 gives 440.1. The transmit text is compared with five decimals.
    QTest::newRow("plus") << QStringList{"Duplex=+", "Offset=5.000000"} << QStringList{} << "440.10000" << 0 << 0 << 0;
    // 435.1 - 5 gives 430.1.
    QTest::newRow("minus") << QStringList{"Duplex=-", "Offset=5.000000"} << QStringList{} << "430.10000" << 0 << 0 << 0;
    // For split, Offset holds the transmit frequency itself. The export writes it as a shift
    // instead: 445.5 - 435.1 = 10.4 upward.
    QTest::newRow("split") << QStringList{"Duplex=split", "Offset=445.500000"}
                           << QStringList{"Duplex=+", "Offset=10.400000"} << "445.50000" << 0 << 0 << 0;
    // Duplex off keeps transmit equal to receive and sets TxInhibit to 1.
    QTest::newRow("off") << QStringList{"Duplex=off", "Offset=0.000000"} << QStringList{} << "435.10000" << 0 << 0 << 1;

    // Tone modes; 88.5 Hz is tone code 9, 100.0 Hz code 13; D023 is code 51 + 19,
    // D754 code 51 + 492; inverted ("R") codes are 512 higher.
    QTest::newRow("Tone") << QStringList{"Tone=Tone", "rToneFreq=88.5"} << QStringList{} << "435.10000" << 9 << 0 << 0;
    QTest::newRow("TSQL") << QStringList{"Tone=TSQL", "cToneFreq=100.0"} << QStringList{} << "435.10000" << 13 << 13 << 0;
    // 023 is 51 + 19 = 70 in both directions for normal polarity.
    QTest::newRow("DTCS NN") << QStringList{"Tone=DTCS", "DtcsCode=023", "DtcsPolarity=NN"} << QStringList{}
                             << "435.10000" << 70 << 70 << 0;
    // Polarity RN inverts only the transmit side, so encode is 70 + 512 = 582 and decode stays 70.
    QTest::newRow("DTCS RN") << QStringList{"Tone=DTCS", "DtcsCode=023", "DtcsPolarity=RN"} << QStringList{}
                             << "435.10000" << 582 << 70 << 0;
    QTest::newRow("Tone->Tone") << QStringList{"Tone=Cross", "CrossMode=Tone->Tone", "rToneFreq=88.5", "cToneFreq=100.0"}
                                << QStringList{} << "435.10000" << 9 << 13 << 0;
    // The receive code 754 with an inverted receive polarity gives 51 + 492 + 512 = 1055. The
    // encode tone 88.5 gives 9.
    QTest::newRow("Tone->DTCS") << QStringList{"Tone=Cross", "CrossMode=Tone->DTCS", "rToneFreq=88.5", "RxDtcsCode=754",
                                               "DtcsPolarity=NR"}
                                << QStringList{} << "435.10000" << 9 << 1055 << 0;
    QTest::newRow("DTCS->Tone") << QStringList{"Tone=Cross", "CrossMode=DTCS->Tone", "DtcsCode=023", "DtcsPolarity=RN",
                                               "cToneFreq=100.0"}
                                << QStringList{} << "435.10000" << 582 << 13 << 0;
    // With NN, the receive code 754 stays uninverted: 51 + 492 = 543.
    QTest::newRow("DTCS->DTCS") << QStringList{"Tone=Cross", "CrossMode=DTCS->DTCS", "DtcsCode=023", "RxDtcsCode=754",
                                               "DtcsPolarity=NN"}
                                << QStringList{} << "435.10000" << 70 << 543 << 0;
    // A cross mode with nothing before the arrow leaves encode at 0. DTCS-> below leaves decode at
    // 0.
    QTest::newRow("->Tone") << QStringList{"Tone=Cross", "CrossMode=->Tone", "cToneFreq=100.0"} << QStringList{}
                            << "435.10000" << 0 << 13 << 0;
    QTest::newRow("->DTCS") << QStringList{"Tone=Cross", "CrossMode=->DTCS", "RxDtcsCode=754", "DtcsPolarity=NR"}
                            << QStringList{} << "435.10000" << 0 << 1055 << 0;
    QTest::newRow("DTCS->") << QStringList{"Tone=Cross", "CrossMode=DTCS->", "DtcsCode=023", "DtcsPolarity=NN"}
                            << QStringList{} << "435.10000" << 70 << 0 << 0;
}

void TestChannelCsv::everyDuplexAndToneBothWays()
{
    QFETCH(QStringList, cells);
    QFETCH(QStringList, exported);
    QFETCH(QString, tx);
    QFETCH(int, encode);
    QFETCH(int, decode);
    QFETCH(int, inhibit);

    AppState s;
    freshState(dir_, s);
    // Channel 7 at 435.1 MHz is the same for every row. Only the columns from "cells" are appended
    // to it.
    QStringList header{"Location", "Frequency"}, row{"7", "435.100000"};
    for (const QString &c : cells) {
        header << c.section(QLatin1Char('='), 0, 0);
        row << c.section(QLatin1Char('='), 1);
    }
    // A row fully understood must be Taken with no notes at all. The apply step below then writes
    // the plan into s.WorkData.
    const ImportPlan plan = PlanChannelImport(csvOf(header, {row}), s, WriteBackRules());
    QVERIFY(plan.readable);
    QCOMPARE(plan.rows.size(), 1);
    QCOMPARE(noteIds(plan.rows[0]), QList<int>{});
    QCOMPARE(plan.rows[0].kind, ImportRow::Taken);
    ApplyChannelImport(s, plan);

    const Channel *c = channel(s.WorkData, 7);
    QVERIFY(c);
    // The stored receive frequency is checked through FreqToText, which gives five decimals.
    QCOMPARE(FreqToText(c->RxFre.text(), s.band), QStringLiteral("435.10000"));
    QCOMPARE(TxColumnText(c->RxFre.text(), c->OffsetFre.text(), c->OffsetDir, false, s.band), tx);
    QCOMPARE(int(c->CTCSS_DCS_Encode), encode);
    QCOMPARE(int(c->CTCSS_DCS_Decode), decode);
    QCOMPARE(int(c->TxInhibit), inhibit);

    // And back: the export writes the same cells (or the canonical form).
    const QHash<QString, QString> out = exportedRow(s, 7);
    QCOMPARE(out.value("Frequency"), QStringLiteral("435.100000"));
    // Expected cells start from the imported ones. insert() replaces a key, so entries in
    // "exported" override them for the columns the export writes in canonical form, such as split
    // becoming +.
    QHash<QString, QString> want;
    for (const QString &c : cells)
        want.insert(c.section(QLatin1Char('='), 0, 0), c.section(QLatin1Char('='), 1));
    for (const QString &c : exported)
        want.insert(c.section(QLatin1Char('='), 0, 0), c.section(QLatin1Char('='), 1));
    // Key and value are compared joined, so a failure message names the column as well as the two
    // values.
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        QCOMPARE(it.key() + QLatin1Char('=') + out.value(it.key()), it.key() + QLatin1Char('=') + it.value());
}

void TestChannelCsv::exportThenImportLosesNothing()
{
    // Every memory channel, with values drawn from each field's whole range.
    AppState full;
    freshState(dir_, full);
    ScriptedPrompt quiet;
    // The fixed seed makes every run draw the same channels, so a failure can be repeated.
    QRandomGenerator g(14);
    // The same writer applies each field through commit, the path the editor uses. Every value
    // stored below has therefore passed the same rules the import applies.
    ChannelWriter &w = WriteBackRules();
    // Every auto-dial memory names a DTMF code that holds digits.
    for (DtmfCode &code : full.WorkData.dtmf().Code) {
        // All codes get three digits, so any Call value drawn below names a code with digits.
        code.CodeLen = 3;
        code.Digits.set("123");
    }
    for (int ch = 1; ch <= 128; ++ch) {
        // Frequencies are in units of 10 Hz. The value 625 is one 6.25 kHz step, and
        // bounded(11200) gives 0..11199 steps, so rx runs from 40000000 (400.00000 MHz) to
        // 46999375.
        const qint64 rx = 40000000 + g.bounded(7000000 / 625) * 625;  // 400..470 MHz on 6.25 kHz
        const auto put = [&](int f, const QString &v) { QVERIFY(w.commit(full, &quiet, ch, f, v)); };
        // Dividing by 100000 gives MHz, so 40000625 becomes "400.00625".
        put(FieldRxFre, fixed5(double(rx) / 100000.0));
        const int shift = g.bounded(3);
        // A shift of 0 is simplex, 1 is up and 2 is down, by up to 999999 units (about 10 MHz).
        // The clamp keeps the transmit frequency inside the 400..470 MHz band.
        const qint64 tx = shift == 0 ? rx : std::clamp<qint64>(rx + (shift == 1 ? 1 : -1) * g.bounded(1000000), 40000000, 47000000);
        put(FieldTxFre, fixed5(double(tx) / 100000.0));
        // The full name is five characters, for example "C007X". left() with 0..8 therefore gives
        // names from empty to the whole five characters.
        put(FieldChName, QStringLiteral("C%1X").arg(ch, 3, 10, QLatin1Char('0')).left(g.bounded(9)));
        put(FieldEncode, QString::number(g.bounded(kToneCodeCount)));
        put(FieldDecode, QString::number(g.bounded(kToneCodeCount)));
        put(FieldTxPower, QString::number(g.bounded(2)));
        put(FieldScanSkip, QString::number(g.bounded(2)));
        put(FieldOptSignal, QString::number(g.bounded(2)));
        put(FieldWN, QString::number(g.bounded(3)));
        put(FieldPttId, QString::number(g.bounded(4)));
        // A lock on the tone only where the channel has the tone it listens for.
        const int lock = g.bounded(3);
        // The number of lock choices depends on the tones already committed above. A lock value
        // beyond that count must be refused by commit, not stored.
        if (lock < busyLockChoiceCount(*channel(full.WorkData, ch)))
            put(FieldBcLockout, QString::number(lock));
        else
            QVERIFY(!w.commit(full, &quiet, ch, FieldBcLockout, QString::number(lock)));
        put(FieldReverseTalkAround, QString::number(g.bounded(2)));
        // Call values 0..16 are drawn, and every DTMF code was given digits above, so each
        // auto-dial choice is accepted.
        put(FieldCall, QString::number(g.bounded(17)));
        put(FieldVoiceEncrypt, QString::number(g.bounded(2)));
        put(FieldTxInhibit, QString::number(g.bounded(2)));
        put(FieldTalkaround, QString::number(g.bounded(2)));
        put(FieldScrambler, QString::number(g.bounded(2)));
        put(FieldWhisper, QString::number(g.bounded(2)));
        put(FieldCompander, QString::number(g.bounded(2)));
        // A six-digit zero-padded number is cut to 3..6 digits, for example "004521" to "004".
        // Two-digit ID codes would be refused, as rulesOfTheWindows shows.
        put(FieldIdCode, QStringLiteral("%1").arg(g.bounded(1000000), 6, 10, QLatin1Char('0')).left(3 + g.bounded(4)));
        put(FieldSignalRelation, QString::number(g.bounded(2)));
    }
    const QByteArray csv = ExportChannelsCsv(full);
    // There is one newline per line, so 129 means a header plus exactly 128 channel rows.
    QCOMPARE(csv.count('\n'), 129);  // the header and 128 channels, not the VFO

    // Into a new configuration, and into the same one.
    for (bool intoSame : {false, true}) {
        AppState target;
        if (intoSame) {
            // Copying the whole state means the import overwrites each channel with the value it
            // already holds.
            target = full;
        } else {
            freshState(dir_, target);
            // Only the DTMF codes are copied into the fresh configuration, so rows with an
            // auto-dial memory are not refused for an empty code.
            target.WorkData.dtmf() = full.WorkData.dtmf();
        }
        const ImportPlan plan = PlanChannelImport(csv, target, w);
        QVERIFY(plan.readable);
        // Taken counts only rows accepted without change, so every exported row must read back
        // exactly as written.
        QCOMPARE(plan.count(ImportRow::Taken), 128);
        ApplyChannelImport(target, plan);
        for (int ch = 1; ch <= 128; ++ch) {
            const Channel *a = channel(full.WorkData, ch), *b = channel(target.WorkData, ch);
            QVERIFY(a && b);
            QString why;
            QVERIFY2(sameChannel(*a, *b, why), qPrintable(QStringLiteral("channel %1: %2").arg(ch).arg(why)));
        }
        // Only importing into the same state must leave the whole configuration equal. A fresh
        // target differs in settings that are not channels.
        if (intoSame)
            QVERIFY(target.WorkData == full.WorkData);
        // Exporting again must give the identical bytes, so the export is a fixed point of import.
        QCOMPARE(ExportChannelsCsv(target), csv);
    }
}

void TestChannelCsv::reportOfChangedAndRefusedRows()
{
    AppState s;
    freshState(dir_, s);
    const Configuration before = s.WorkData;
    const QByteArray csv = readBytes(QStringLiteral(LX_TEST_DATA_DIR "/channels_with_mistakes.csv"));
    QVERIFY(!csv.isEmpty());
    const ImportPlan plan = PlanChannelImport(csv, s, WriteBackRules());
    QVERIFY(plan.readable);
    // Planning works on a copy held in the plan, so the working data must be unchanged before
    // ApplyChannelImport.
    QVERIFY(s.WorkData == before);

    struct Want {
        int line;
        ImportRow::Kind kind;
        QList<int> notes;
    };
    const QList<Want> want = {
        {2, ImportRow::Taken, {}},
        {3, ImportRow::Changed, {kImpNameFiltered}},
        {4, ImportRow::Changed, {kImpRxMoved}},
        {5, ImportRow::Refused, {kImpOutOfBand}},
        {6, ImportRow::Refused, {kImpLocationRange}},
        {7, ImportRow::Refused, {kImpBadTone}},
        {8, ImportRow::Refused, {kImpBadValue}},
        {9, ImportRow::Refused, {kImpDuplicate}},
        {10, ImportRow::Refused, {kImpBadMode}},
        {11, ImportRow::Refused, {kImpTooManyFields}},
        {12, ImportRow::Refused, {kImpBadDcs}},
        {13, ImportRow::Changed, {kImpNameFiltered}},
        {14, ImportRow::Refused, {kImpNoFrequency}},
    };
    QCOMPARE(plan.rows.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(plan.rows[i].line, want[i].line);
        QCOMPARE(plan.rows[i].kind, want[i].kind);
        QCOMPARE(noteIds(plan.rows[i]), want[i].notes);
    }

    // The rows taken are in the plan; a refused row changed nothing.
    const Channel *named = channel(plan.result, 2);
    QVERIFY(named);
    QCOMPARE(named->ChName.text(), QStringLiteral("RPTNORTH"));
    // The row that was taken with a moved receive frequency lands on channel 3 at 435.10000.
    QCOMPARE(FreqToText(channel(plan.result, 3)->RxFre.text(), s.band), QStringLiteral("435.10000"));
    QVERIFY(!channel(plan.result, 4));

    // The report says it in the user's language.
    const QString en = ImportReportText(plan, [&](int id) { return s.langText(id); });
    QVERIFY2(en.startsWith(QStringLiteral("Rows read: 13. Taken as they stand: 1, taken with changes: 3, refused: 9.")),
             qPrintable(en));
    QVERIFY2(en.contains(QStringLiteral("Row 5: refused: 480.00000 MHz is outside the band 400 - 470 MHz")), qPrintable(en));
    // The plan is not planned again. Only the text lookup now answers in the second language, so
    // the same plan gives a Chinese report.
    ChooseLanguage(s, 2);
    const QString zh = ImportReportText(plan, [&](int id) { return s.langText(id); });
    QVERIFY2(zh.contains(QStringLiteral("第 5 行：被拒绝")), qPrintable(zh));
}

void TestChannelCsv::locationsFromZeroAndWatts()
{
    AppState s;
    freshState(dir_, s);
    // A file that holds Location 0 is taken as counting from zero, so rows 0, 1 and 2 land on
    // channels 1, 2 and 3. The watt values 5.0, 1.0 and 0.5 lead to the power note.
    const QByteArray csv = csvOf({"Location", "Frequency", "Power"},
                                 {{"0", "435.1", "5.0W"}, {"1", "435.2", "1.0W"}, {"2", "435.3", "0.5W"}});
    const ImportPlan plan = PlanChannelImport(csv, s, WriteBackRules());
    QCOMPARE(plan.count(ImportRow::Taken), 3);
    QCOMPARE(plan.fileNotes.size(), 3);
    // The file notes come in a fixed order: the shift, the offer to keep the numbers, then the
    // watts.
    QCOMPARE(plan.fileNotes[0].id, kImpShifted);
    QCOMPARE(plan.fileNotes[1].id, kImpOfferAsNumbered);
    QCOMPARE(plan.fileNotes[2].id, kImpWatts);
    // Moved up by one; of three watt values the upper two are High.
    QCOMPARE(int(channel(plan.result, 1)->TXPower), 1);
    QCOMPARE(int(channel(plan.result, 2)->TXPower), 1);
    QCOMPARE(int(channel(plan.result, 3)->TXPower), 0);
    // Channel 3 holds the row whose Location was 2, which confirms the shift of one.
    QCOMPARE(FreqToText(channel(plan.result, 3)->RxFre.text(), s.band), QStringLiteral("435.30000"));
}

void TestChannelCsv::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fileError");  // 0: the file is read
    QTest::addColumn<int>("rowNote");    // the note of its one row

    // The header has three columns, and the last, Frequency, is not a free-text column.
    const QByteArray head = "Location,Name,Frequency\r\n";
    // Bytes holding control characters and NULs must be rejected as not text before any CSV
    // parsing.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << int(kCsvNotText) << 0;
    // The little-endian mark is followed by five bytes, an odd count, so the last character is
    // incomplete.
    QTest::newRow("UTF-16 cut in a character") << QByteArray("\xFF\xFEL\0o\0c", 7) << int(kCsvNotText) << 0;
    // The big-endian mark is followed by the characters L, NUL and c. A NUL character counts as
    // not text even though the decoding itself succeeds.
    QTest::newRow("UTF-16 holding NUL") << QByteArray("\xFE\xFF\0L\0\0\0c", 8) << int(kCsvNotText) << 0;
    // The text parses as CSV, but no line names known channel columns, so the error is the missing
    // header.
    QTest::newRow("not a channel list") << QByteArray("hello world\nthis is prose, not a table\n") << int(kImpNoHeader) << 0;
    QTest::newRow("empty") << QByteArray() << int(kCsvEmpty) << 0;
    // The quote opened in the Name cell never closes, so the rest of the file would be swallowed
    // into one cell. The parser reports this instead.
    QTest::newRow("quote never closed") << head + "1,\"NAME,435.1\r\n2,B,435.2\r\n" << int(kCsvOpenQuote) << 0;
    QByteArray many = head;
    // Locations cycle through 1..128, so each row is valid on its own. Only the number of records
    // trips the file-level limit.
    for (int i = 0; i < 10000; ++i)
        many += QByteArray::number(i % 128 + 1) + ",A,435.1\r\n";
    QTest::newRow("10000 rows") << many << int(kCsvTooManyRecords) << 0;
    // "1,A,435.1,x" followed by 196 commas gives 200 fields. This is refused per row, not per
    // file.
    QTest::newRow("200 columns") << head + "1,A,435.1,x" + QByteArray(196, ',') + "\r\n" << 0 << int(kImpTooManyFields);
    // "435,1" splits into two cells. Because Frequency is not free text, the fourth field cannot
    // be absorbed, unlike the Comment case in realWorldShapes.
    QTest::newRow("a comma too many, last column not free text") << head + "1,A,435,1\r\n" << 0
                                                                  << int(kImpTooManyFields);
    // Doubled quotes inside a quoted cell give one cell holding the text He said "Hi", ok. The
    // name rule then changes it, and the row notes that.
    QTest::newRow("quotes and commas in a name") << head + "1,\"He said \"\"Hi\"\", ok\",435.1\r\n" << 0
                                                 << int(kImpNameFiltered);
    // One line of a million commas is refused as a whole file for too many fields.
    QTest::newRow("a million commas") << head + QByteArray(1000000, ',') << int(kCsvTooManyFields) << 0;
}

void TestChannelCsv::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fileError);
    QFETCH(int, rowNote);
    AppState s;
    freshState(dir_, s);
    const ImportPlan plan = PlanChannelImport(bytes, s, WriteBackRules());
    // A file error and a readable plan exclude each other. Row checks run only for readable input.
    QCOMPARE(plan.readable, fileError == 0);
    if (fileError) {
        QCOMPARE(plan.fileError.id, fileError);
        // An unreadable file leaves the plan's result equal to the working data.
        QVERIFY(plan.result == s.WorkData);
        // The report is the reason, in words.
        const QString text = ImportReportText(plan, [&](int id) { return s.langText(id); });
        // A leading '[' is taken by these tests as a report line that is not a text of the
        // language file. realWorldShapes checks for the same sign.
        QVERIFY2(!text.startsWith(QLatin1Char('[')), qPrintable(text));
        return;
    }
    QCOMPARE(plan.rows.size(), 1);
    QCOMPARE(noteIds(plan.rows[0]), QList<int>{rowNote});
}

namespace {

QByteArray gb18030(const QString &text)
{
    // The encoder turns the test strings into GB18030 bytes, so the importer has to detect that
    // encoding itself.
    QStringEncoder enc("GB18030");
    return enc(text);
}

QByteArray utf16(const QString &text, bool littleEndian)
{
    // The byte order mark comes first, then each UTF-16 code unit as two bytes in the chosen
    // order. A character outside the BMP is iterated as two QChars, so it is written as its
    // surrogate pair.
    QByteArray b = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        b.append(littleEndian ? lo : hi);
        b.append(littleEndian ? hi : lo);
    }
    return b;
}

QString rowShape(const ImportRow &r)
{
    // The shape is "channel kind ids", for example "84 C 28201". In the data below, refused rows
    // appear with channel 0.
    QString t = QString::number(r.channel) + QLatin1Char(' ')
                + (r.kind == ImportRow::Taken ? QLatin1Char('T') : r.kind == ImportRow::Changed ? QLatin1Char('C') : QLatin1Char('R'));
    for (const Message &m : r.notes)
        t += QLatin1Char(' ') + QString::number(m.id);
    return t;
}

// "rx", "tx", "name", "power", "encode" of a channel of the plan.
QString fieldOf(const ImportPlan &plan, const BandState &band, int ch, const QString &field)
{
    // A missing channel reads "(none)", so a check can assert that no row landed there.
    const int i = FindChannel(plan.result, ch);
    if (i < 0)
        return QStringLiteral("(none)");
    const Channel &c = plan.result.Ch[i];
    if (field == QLatin1String("rx"))
        return FreqToText(c.RxFre.text(), band);
    if (field == QLatin1String("tx"))
        return TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, band);
    if (field == QLatin1String("name"))
        return c.ChName.text();
    if (field == QLatin1String("power"))
        return QString::number(c.TXPower);
    if (field == QLatin1String("encode"))
        return QString::number(c.CTCSS_DCS_Encode);
    return QStringLiteral("(unknown field)");
}

} // namespace

void TestChannelCsv::realWorldShapes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("numbering");
    QTest::addColumn<QList<int>>("fileNotes");
    QTest::addColumn<QString>("encoding");   // named by the report; empty: UTF-8, not named
    QTest::addColumn<QStringList>("rows");   // "CHANNEL T|C|R NOTE-IDS..."
    QTest::addColumn<QStringList>("checks"); // "CHANNEL FIELD VALUE"
    // Most rows use automatic numbering. The rows that pass another Numbering show how that option
    // changes where rows land.
    const int automatic = int(Numbering::Automatic);

    // Rows carry more trailing empty cells than the header has columns. These rows are still
    // Taken, and Location 0 shifts them to channels 1 and 2. 438.5 - 7.6 gives a transmit of
    // 430.9.
    QTest::newRow("one empty field too many on every row")
        << QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,"
                      "TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n"
                      "0,CALLING,446.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,,\n"
                      "1,RPT,438.500000,-,7.600000,Tone,88.5,88.5,023,NN,FM,5.00,,,,,,,,\n")
        << automatic << QList<int>{kImpShifted, kImpOfferAsNumbered} << QString() << QStringList{"1 T", "2 T"}
        << QStringList{"1 name CALLING", "2 tx 430.90000"};
    // The extra comma falls in Comment, the last column and free text, so the row is kept with a
    // change note instead of being refused. 438.975 - 7.6 = 431.375.
    QTest::newRow("unquoted comma in the last column, Comment")
        << QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,TStep,Comment\r\n"
                      "84,SR3JA,438.975000,-,7.600000,Tone,110.9,110.9,FM,12.5,Jarocin, ul. Kosciuszki 43\r\n")
        << automatic << QList<int>{} << QString() << QStringList{"84 C 28201"} << QStringList{"84 tx 431.37500"};
    // The second name keeps only the 7 after the name rule. It shares its note id with the other
    // rows whose names lose characters, and the file note names GB18030 as its first argument.
    QTest::newRow("GB18030 comment and name")
        << QByteArray("Location,Name,Frequency,Comment\r\n1,HOME,435.1,") + gb18030(QStringLiteral("你好商店"))
               + "\r\n2," + gb18030(QStringLiteral("中继台")) + "7,435.2,\r\n"
        << automatic << QList<int>{kImpEncoding} << "GB18030" << QStringList{"1 T", "2 C 26010"}
        << QStringList{"2 name 7"};
    // The byte 0xE9 is not valid UTF-8 here, so the file is read as Windows-1252. "Café" is stored
    // as "CAF".
    QTest::newRow("Windows-1252")
        << QByteArray("Location,Name,Frequency\r\n1,Caf\xE9,435.1\r\n") << automatic << QList<int>{kImpEncoding}
        << "Windows-1252" << QStringList{"1 C 26010"} << QStringList{"1 name CAF"};
    QTest::newRow("UTF-16LE") << utf16(QStringLiteral("Location,Name,Frequency\r\n1,Café,435.1\r\n"), true) << automatic
                              << QList<int>{kImpEncoding} << "UTF-16LE" << QStringList{"1 C 26010"}
                              << QStringList{"1 name CAF"};
    // The big-endian file with LF line ends keeps the plain name B and its Location 3 unchanged.
    QTest::newRow("UTF-16BE") << utf16(QStringLiteral("Location,Name,Frequency\n3,B,435.1\n"), false) << automatic
                              << QList<int>{kImpEncoding} << "UTF-16BE" << QStringList{"3 T"} << QStringList{"3 name B"};
    // 439.887 is not a stored frequency, so the receive frequency moves to 439.885. The shift is
    // applied to the moved value: 439.885 - 9 = 430.885 and 439.885 + 0.6 = 440.485.
    QTest::newRow("repeater shift kept on the raster")
        << QByteArray("Location,Name,Frequency,Duplex,Offset\n74,TIBET,439.887,-,9\n75,UP,439.887,+,0.6\n") << automatic
        << QList<int>{} << QString() << QStringList{"74 C 26011 28202", "75 C 26011 28202"}
        << QStringList{"74 rx 439.88500", "74 tx 430.88500", "75 rx 439.88500", "75 tx 440.48500"};
    // Channel 1 is claimed by row C even though C comes later. The empty Locations therefore take
    // 2, 3 and 4 in file order. " D " has its Location of a space treated as empty and its name
    // trimmed to D.
    QTest::newRow("empty Location fills the free channels")
        << QByteArray("Location,Name,Frequency\n,A,435.1\n,B,435.2\n1,C,435.3\n , D ,435.4\n") << automatic
        << QList<int>{kImpFilledNote} << QString() << QStringList{"2 C 28203", "3 C 28203", "1 T", "4 C 28203"}
        << QStringList{"2 name A", "3 name B", "1 name C", "4 name D"};
    // Tone modes are matched without regard to case: 88.5 Hz gives code 9 and 100.0 Hz gives code
    // 13.
    QTest::newRow("tone mode in lower case")
        << QByteArray("Location,Frequency,Tone,rToneFreq,cToneFreq\n1,435.1,tone,88.5,\n2,435.2,tsql,,100.0\n")
        << automatic << QList<int>{} << QString() << QStringList{"1 T", "2 T"}
        << QStringList{"1 encode 9", "2 encode 13"};
    // Quoted cells may use a decimal comma: "438,975" reads as 438.975, "7,6" as a 7.6 MHz shift
    // and "88,5" as code 9.
    QTest::newRow("decimal comma in quoted cells")
        << QByteArray("Location,Frequency,Duplex,Offset,Tone,rToneFreq\n1,\"438,975\",-,\"7,6\",Tone,\"88,5\"\n")
        << automatic << QList<int>{} << QString() << QStringList{"1 T"}
        << QStringList{"1 rx 438.97500", "1 tx 431.37500", "1 encode 9"};
    // With ';' as the separator, unquoted decimal commas are numbers. "0,5 W" is Low and 5W is
    // High, and the empty Duplex and Offset give simplex.
    QTest::newRow("semicolons and decimal commas")
        << QByteArray("Location;Name;Frequency;Duplex;Offset;Power\r\n1;A;438,975;-;7,6;0,5 W\r\n2;B;438,5;;;5W\r\n")
        << automatic << QList<int>{kImpWatts} << QString() << QStringList{"1 T", "2 T"}
        << QStringList{"1 tx 431.37500", "1 power 0", "2 rx 438.50000", "2 power 1"};
    QTest::newRow("every cell in quotes")
        << QByteArray("\"Location\",\"Name\",\"Frequency\",\"Tone\",\"rToneFreq\"\r\n\"1\",\"HOME\",\"435.100000\",\"Tone\",\"88.5\"\r\n")
        << automatic << QList<int>{} << QString() << QStringList{"1 T"} << QStringList{"1 name HOME", "1 encode 9"};
    const QByteArray far("Location,Name,Frequency\n201,A,435.1\n202,B,435.2\n210,C,435.3\n");
    // Locations 201, 202 and 210 lie beyond the channels. Automatic numbering refuses all three
    // and offers renumbering in a file note.
    QTest::newRow("numbered far above the channels") << far << automatic << QList<int>{kImpOfferRenumber} << QString()
                                                      << QStringList{"0 R 26021", "0 R 26021", "0 R 26021"} << QStringList{};
    // Renumber ignores the Locations and numbers the rows 1, 2, 3 in file order.
    QTest::newRow("renumbered in file order") << far << int(Numbering::Renumber) << QList<int>{kImpRenumbered} << QString()
                                              << QStringList{"1 T", "2 T", "3 T"}
                                              << QStringList{"1 name A", "2 name B", "3 name C"};
    const QByteArray zeroAmong("Location,Name,Frequency\n1,A,435.1\n0,Z,435.2\n2,B,435.3\n");
    // One Location 0 shifts the whole file: 1 becomes 2, 0 becomes 1 and 2 becomes 3.
    QTest::newRow("Location 0 among others, automatic")
        << zeroAmong << automatic << QList<int>{kImpShifted, kImpOfferAsNumbered} << QString()
        << QStringList{"2 T", "1 T", "3 T"} << QStringList{"2 name A", "1 name Z"};
    // AsNumbered keeps 1 and 2 as written. The 0 row has no channel and is refused, with an offer
    // to renumber.
    QTest::newRow("Location 0 among others, as numbered")
        << zeroAmong << int(Numbering::AsNumbered) << QList<int>{kImpAsNumbered, kImpOfferRenumber} << QString()
        << QStringList{"1 T", "0 R 26021", "2 T"} << QStringList{"1 name A", "2 name B"};
    // FromZero shifts by one even with no 0 in the file, so Location 1 lands on channel 2.
    QTest::newRow("counted from 0 without a 0")
        << QByteArray("Location,Name,Frequency\n1,A,435.1\n") << int(Numbering::FromZero) << QList<int>{kImpShifted}
        << QString() << QStringList{"2 T"} << QStringList{"2 name A"};
    // Here a bare 0 and "0.0 W" are Low, and 1 W is Low beside 5 W. In locationsFromZeroAndWatts,
    // with 0.5 W also present, 1 W was High.
    QTest::newRow("power 0 is Low")
        << QByteArray("Location,Frequency,Power\n1,435.1,0\n2,435.2,5W\n3,435.3,1W\n4,435.4,0.0 W\n") << automatic
        << QList<int>{kImpWatts} << QString() << QStringList{"1 T", "2 T", "3 T", "4 T"}
        << QStringList{"1 power 0", "2 power 1", "3 power 0", "4 power 0"};
}

void TestChannelCsv::realWorldShapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, numbering);
    QFETCH(QList<int>, fileNotes);
    QFETCH(QString, encoding);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, checks);

    AppState s;
    freshState(dir_, s);
    // The braced value is the import options, carrying only the numbering. The refusal report
    // becomes the failure message if the file is unreadable.
    const ImportPlan plan = PlanChannelImport(bytes, s, WriteBackRules(), {Numbering(numbering)});
    QVERIFY2(plan.readable, qPrintable(ImportReportText(plan, [&](int id) { return s.langText(id); })));
    QList<int> notes;
    for (const Message &m : plan.fileNotes)
        notes.append(m.id);
    QCOMPARE(notes, fileNotes);
    // When an encoding is named, its note is the first file note and its only argument is the
    // encoding name.
    if (!encoding.isEmpty())
        QCOMPARE(plan.fileNotes.first().args, QStringList{encoding});
    QStringList shapes;
    for (const ImportRow &r : plan.rows)
        shapes.append(rowShape(r));
    QCOMPARE(shapes, rows);
    for (const QString &c : checks) {
        const QStringList p = c.split(QLatin1Char(' '));
        // The joined "channel field value" string equals the check only when fieldOf returns the
        // expected value. A failure shows both whole lines.
        QCOMPARE(p.first() + QLatin1Char(' ') + p.at(1) + QLatin1Char(' ') + fieldOf(plan, s.band, p.first().toInt(), p.at(1)),
                 c);
    }
    // Every line of the report is a text of the language file.
    const QString report = ImportReportText(plan, [&](int id) { return s.langText(id); });
    QVERIFY2(!report.contains(QLatin1Char('[')), qPrintable(report));
}

void TestChannelCsv::refusedRowsTakeNoChannel_data()
{
    QTest::addColumn<int>("used");           // the base holds channels 1..used
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");   // "CHANNEL T|C|R NOTE-IDS..."
    QTest::addColumn<int>("filled");         // the count the report gives
    QTest::addColumn<QStringList>("checks"); // "CHANNEL FIELD VALUE"
    // Prefixes for the expected shapes. A row in a free channel is Changed with the filled note,
    // while out-of-band and no-free-channel refusals report channel 0.
    const QString taken = QStringLiteral(" C ") + QString::number(kImpFilled);
    const QString outside = QStringLiteral("0 R ") + QString::number(kImpOutOfBand);
    const QString full = QStringLiteral("0 R ") + QString::number(kImpNoFreeChannel);

    // The cross-band row is refused without using channel 5, so D and E take 5 and 6 and nothing
    // lands on 7.
    QTest::newRow("a cross-band row keeps no channel from the rows after it")
        << 1 << QByteArray("Location,Name,Frequency\n,A,435.1\n,B,435.2\n,C,435.3\n,SAT,145.8\n,D,435.4\n,E,435.5\n")
        << QStringList{"2" + taken, "3" + taken, "4" + taken, outside, "5" + taken, "6" + taken} << 5
        << QStringList{"4 name C", "5 name D", "6 name E", "7 name (none)"};
    // Only 126..128 are free. The three refused rows do not use them, so A, B and C fit and D
    // finds no free channel.
    QTest::newRow("refused rows leave the last free channels to good ones")
        << 125 << QByteArray("Location,Name,Frequency\n,X,145.1\n,Y,146.1\n,Z,147.1\n,A,435.1\n,B,435.2\n,C,435.3\n,D,435.4\n")
        << QStringList{outside, outside, outside, "126" + taken, "127" + taken, "128" + taken, full} << 3
        << QStringList{"126 name A", "127 name B", "128 name C"};
    // Row C holds Location 1, so the empty-Location row B skips to 2 even though it comes first.
    // Row A is refused.
    QTest::newRow("a row with a Location keeps its channel from the others")
        << 0 << QByteArray("Location,Name,Frequency\n,A,145.1\n,B,435.2\n1,C,435.3\n")
        << QStringList{outside, "2" + taken, "1 T"} << 1 << QStringList{"1 name C", "2 name B"};
}

void TestChannelCsv::refusedRowsTakeNoChannel()
{
    QFETCH(int, used);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, checks);

    AppState s;
    freshState(dir_, s);
    Configuration &d = s.WorkData;
    // The base is rebuilt with exactly `used` channels, and receive frequencies are 400 MHz plus
    // 100 kHz per channel number. Channel 1 gets 40010000, which is 400.10000 MHz.
    d.ChCount = 0;
    for (int ch = 1; ch <= used; ++ch)
        d.Ch[d.ChCount++] = newChannelEntry(ch, QByteArray::number(40000000 + ch * 10000));
    const ImportPlan plan = PlanChannelImport(bytes, s, WriteBackRules());
    QVERIFY(plan.readable);

    QStringList shapes;
    for (const ImportRow &r : plan.rows)
        shapes.append(rowShape(r));
    QTEST(shapes, "rows");
    for (const QString &c : checks) {
        const QStringList p = c.split(QLatin1Char(' '));
        QCOMPARE(p.first() + QLatin1Char(' ') + p.at(1) + QLatin1Char(' ') + fieldOf(plan, s.band, p.first().toInt(), p.at(1)),
                 c);
    }
    // The report counts the rows that went into a free channel, no more.
    const auto note = std::find_if(plan.fileNotes.begin(), plan.fileNotes.end(),
                                   [](const Message &m) { return m.id == kImpFilledNote; });
    QVERIFY(note != plan.fileNotes.end());
    QTEST(note->args.value(0).toInt(), "filled");
    int intoFree = 0;
    for (const ImportRow &r : plan.rows)
        intoFree += r.kind != ImportRow::Refused && std::any_of(r.notes.begin(), r.notes.end(), [](const Message &m) {
                        return m.id == kImpFilled;
                    });
    QTEST(intoFree, "filled");
}

void TestChannelCsv::formulaCellsNeutralisedBothWays()
{
    // Names as a radio or an old file may hold them; the radio's own rule
    // allows letters and digits only, so they reach the record as bytes.
    AppState s;
    freshState(dir_, s);
    ScriptedPrompt quiet;
    const QStringList names = {"=2*3+1", "@SUM(A)", "+1", "-5", "'=X", "''-Y", "'A", "PLAIN"};
    for (int i = 0; i < names.size(); ++i) {
        // Committing a receive frequency makes channel i+1 exist, so FindChannel on the next line
        // cannot return -1.
        QVERIFY(WriteBackRules().commit(s, &quiet, i + 1, FieldRxFre, QStringLiteral("435.10000")));
        // The name is set on the record directly, going round the name rule that commit would
        // apply.
        s.WorkData.Ch[FindChannel(s.WorkData, i + 1)].ChName.set(names[i]);
    }
    // A leading apostrophe is added when the text after any leading apostrophes starts with =, @,
    // + or -. "'A" and PLAIN stay as they are.
    const QStringList neutral = {"'=2*3+1", "'@SUM(A)", "'+1", "'-5", "''=X", "'''-Y", "'A", "PLAIN"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(exportedRow(s, i + 1).value("Name"), neutral[i]);
    // Offsets and the Duplex "-" are data, not formulas.
    QVERIFY(WriteBackRules().commit(s, &quiet, 1, FieldTxFre, QStringLiteral("430.10000")));
    QCOMPARE(exportedRow(s, 1).value("Duplex"), QStringLiteral("-"));

    // Read back, each name is the one the record held before the name rule.
    AppState target;
    freshState(dir_, target);
    const ImportPlan plan = PlanChannelImport(ExportChannelsCsv(s), target, WriteBackRules());
    QCOMPARE(plan.rows.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const ImportRow &r = plan.rows[i];
        // Non-PLAIN names start from a marker text, so a row without a name-filter note fails the
        // comparison. PLAIN must carry no such note.
        QString asked = names[i] == QLatin1String("PLAIN") ? QString() : QStringLiteral("(not filtered)");
        for (const Message &m : r.notes)
            if (m.id == kImpNameFiltered)
                asked = m.args.first();
        QCOMPARE(asked, names[i] == QLatin1String("PLAIN") ? QString() : names[i]);
    }
}

void TestChannelCsv::powerWordsInTheReportLanguage()
{
    AppState s;
    freshState(dir_, s);
    // With only 1 W and 5 W in the file, the report states which watt value became each power
    // level.
    const QByteArray csv("Location,Frequency,Power\n1,435.1,5W\n2,435.2,1W\n");
    const ImportPlan plan = PlanChannelImport(csv, s, WriteBackRules());
    QVERIFY(ImportReportText(plan, [&](int id) { return s.langText(id); }).contains(QStringLiteral("1 W = Low, 5 W = High")));
    ChooseLanguage(s, 2);
    const QString zh = ImportReportText(plan, [&](int id) { return s.langText(id); });
    QVERIFY2(zh.contains(QStringLiteral("1 W = 低, 5 W = 高")), qPrintable(zh));
}

void TestChannelCsv::planningChangesNothing()
{
    // The write-back rules touch the settings that name a channel; the plan
    // does that on its copy only.
    AppState s;
    freshState(dir_, s);
    // Priority is set to channel 1, the channel the file then marks to be skipped.
    s.WorkData.opt().PriorityCh = 1;
    const Configuration before = s.WorkData;
    const QByteArray csv = csvOf({"Location", "Frequency", "Skip"}, {{"1", "435.1", "S"}});
    const ImportPlan plan = PlanChannelImport(csv, s, WriteBackRules());
    QCOMPARE(plan.count(ImportRow::Taken), 1);
    QVERIFY(s.WorkData == before);
    // The write-back rules clear the priority on the plan's copy only. The check of s.WorkData
    // above proves the working data kept its 1.
    QCOMPARE(int(plan.result.opt().PriorityCh), 0);  // a skipped channel is no priority channel
    ApplyChannelImport(s, plan);
    // Applying copies the planned result as a whole, settings that name a channel included.
    QVERIFY(s.WorkData == plan.result);
}

void TestChannelCsv::writtenLinesReadBack_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << QStringList{QStringLiteral("1"), QStringLiteral("PMR 1")};
    QTest::newRow("comma, quote, line breaks")
        << QStringList{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("x\ny"), QStringLiteral("\r")};
    // Spaces at either end and an empty last field must survive, so the reader must not trim
    // quoted cells.
    QTest::newRow("spaces at the ends") << QStringList{QStringLiteral(" lead"), QStringLiteral("trail "), QString()};
    // First on the first line, an unquoted U+FEFF would be taken for the
    // byte order mark and dropped.
    QTest::newRow("leading U+FEFF") << QStringList{QString(QChar(0xFEFF)), QStringLiteral("b")};
}

void TestChannelCsv::writtenLinesReadBack()
{
    QFETCH(QStringList, fields);
    CsvTable t;
    Message why;
    // One written line must parse into exactly one record equal to the fields given.
    QVERIFY(parseCsv(csvLine(fields), t, why));
    QCOMPARE(t.records, QList<QStringList>{fields});
}


// A row may hold nothing the channel edit window would not store: a tone lock
// without its tone, an auto-dial memory on an empty DTMF code, an ID code the
// radio would pad ("12" sent as "120").
void TestChannelCsv::rulesOfTheWindows_data()
{
    QTest::addColumn<QStringList>("row");     // Location, Frequency, Tone, BusyLock, Call, IdCode, cToneFreq
    QTest::addColumn<QString>("refusal");     // a part of the reason; empty: taken
    // Rows shorter than the header leave cToneFreq empty. Only the first row sets it, so only TSQL
    // has a decode tone.
    QTest::newRow("tone lock with a decode tone") << QStringList{"1", "435.1", "TSQL", "Tone", "0", "123", "88.5"} << "";
    QTest::newRow("tone lock without a decode tone") << QStringList{"1", "435.1", "", "Tone", "0", "123"} << "decode tone";
    QTest::newRow("carrier lock without a tone") << QStringList{"1", "435.1", "", "Carrier", "0", "123"} << "";
    QTest::newRow("auto-dial on a code with digits") << QStringList{"1", "435.1", "", "Off", "2", "123"} << "";
    // DTMF code 5 has no digits in the fresh configuration, so auto-dial on it is refused with a
    // reason naming the code.
    QTest::newRow("auto-dial on an empty code") << QStringList{"1", "435.1", "", "Off", "5", "123"} << "DTMF code 5";
    // The refusal text quotes the two-digit ID code itself.
    QTest::newRow("ID code of two digits") << QStringList{"1", "435.1", "", "Off", "0", "12"} << "\"12\"";
    QTest::newRow("ID code of six digits") << QStringList{"1", "435.1", "", "Off", "0", "123456"} << "";
}

void TestChannelCsv::rulesOfTheWindows()
{
    QFETCH(QStringList, row);
    QFETCH(QString, refusal);
    AppState s;
    freshState(dir_, s);
    // Code[1] is DTMF code 2, since the array counts from 0. The row asking for Call 2 therefore
    // finds digits.
    s.WorkData.dtmf().Code[1].CodeLen = 2;  // code 2 holds digits, code 5 none
    s.WorkData.dtmf().Code[1].Digits.set("42");
    const ImportPlan plan = PlanChannelImport(csvOf({"Location", "Frequency", "Tone", "BusyLock", "Call", "IdCode", "cToneFreq"}, {row}),
                                              s, WriteBackRules());
    QCOMPARE(plan.rows.size(), 1);
    const QString report = ImportReportText(plan, [&](int id) { return s.langText(id); });
    // A taken row must hold the ID code and the Call value exactly as written in the cells.
    if (refusal.isEmpty()) {
        QVERIFY2(plan.rows[0].kind != ImportRow::Refused, qPrintable(report));
        const Channel *c = channel(plan.result, 1);
        QCOMPARE(c->IdCode.text(), row[5]);
        QCOMPARE(int(c->Call), row[4].toInt());
        return;
    }
    QCOMPARE(plan.rows[0].kind, ImportRow::Refused);
    // Rows refused by the channel rules carry a single write-back note. The reason text comes from
    // that rule.
    QCOMPARE(noteIds(plan.rows[0]), QList<int>{kImpWriteBack});
    // The report names the row and the value at fault.
    QVERIFY2(report.contains(QStringLiteral("Row 2: refused")) && report.contains(refusal), qPrintable(report));
}

// A file without the IdCode column says nothing about ID codes: a channel
// keeps its own, a new one gets the "000" of a new channel.
void TestChannelCsv::idCodeColumnLeftOutKeepsTheChannels()
{
    AppState s;
    freshState(dir_, s);
    ScriptedPrompt quiet;
    ChannelWriter &w = WriteBackRules();
    // The result is not checked, because committing may create the channel or change one that
    // already exists.
    for (int ch : {1, 3, 9})
        w.commit(s, &quiet, ch, FieldRxFre, QStringLiteral("430.00000"));  // there or made
    // Channel 1 holds "000" and channel 3 holds "4321" before the import. Each must survive it.
    QVERIFY(w.commit(s, &quiet, 1, FieldIdCode, QStringLiteral("000")));
    QVERIFY(w.commit(s, &quiet, 3, FieldIdCode, QStringLiteral("4321")));
    // An empty receive frequency removes channel 9, so the import must create it afresh.
    QVERIFY(w.commit(s, &quiet, 9, FieldRxFre, QString()));  // 9 is a new channel below
    const ImportPlan plan = PlanChannelImport(csvOf({"Location", "Frequency"}, {{"1", "435.1"}, {"3", "435.3"}, {"9", "435.9"}}),
                                              s, w);
    // No row is refused. Channels 1 and 3 keep their codes, and the newly made 9 gets "000".
    QCOMPARE(plan.count(ImportRow::Refused), 0);
    QCOMPARE(channel(plan.result, 1)->IdCode.text(), QStringLiteral("000"));
    QCOMPARE(channel(plan.result, 3)->IdCode.text(), QStringLiteral("4321"));
    QCOMPARE(channel(plan.result, 9)->IdCode.text(), QStringLiteral("000"));
    // An empty cell says as little.
    const ImportPlan empty = PlanChannelImport(csvOf({"Location", "Frequency", "IdCode"}, {{"3", "435.3", ""}}), s, w);
    QCOMPARE(channel(empty.result, 3)->IdCode.text(), QStringLiteral("4321"));
}

// The tests run without a GUI application object, and the moc file included after this supplies
// the slot table for the private slots.
QTEST_GUILESS_MAIN(TestChannelCsv)
#include "test_channelcsv.moc"
