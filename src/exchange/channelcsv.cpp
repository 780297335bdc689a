/*
 * Moves memory channels between the working configuration and CSV text in a generic channel-list
 * layout plus this radio's own columns. Export walks the used channels in channel-number order and
 * writes one row each. Import is planned before it is applied. PlanChannelImport parses the file,
 * resolves surplus cells and gathers whole-file facts (lowest Location, watt values). It then
 * gives each row a channel, reads the row with readRow and commits it field by field through the
 * ChannelWriter onto a scratch copy of the state, comparing what was stored with what was asked.
 * ApplyChannelImport copies the plan's result into the state, ImportReportText renders the plan,
 * and ChannelFieldOfCell turns a single cell into one field commit.
 */
#include "exchange/channelcsv.h"
#include "exchange/csv.h"
#include "model/inputtext.h"
#include "model/conversions.h"
#include "model/frequency.h"
#include "model/textids.h"
#include "state/appstate.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace lx::exchange {

namespace {

// Column names of the generic layout; RowReader matches them against the header after trimming,
// case-insensitively.
const QString kLocation = QStringLiteral("Location");
const QString kName = QStringLiteral("Name");
const QString kFrequency = QStringLiteral("Frequency");
const QString kDuplex = QStringLiteral("Duplex");
const QString kOffset = QStringLiteral("Offset");
const QString kTone = QStringLiteral("Tone");
const QString kRTone = QStringLiteral("rToneFreq");
const QString kCTone = QStringLiteral("cToneFreq");
const QString kDtcs = QStringLiteral("DtcsCode");
const QString kPolarity = QStringLiteral("DtcsPolarity");
const QString kRxDtcs = QStringLiteral("RxDtcsCode");
const QString kCross = QStringLiteral("CrossMode");
const QString kMode = QStringLiteral("Mode");
const QString kTStep = QStringLiteral("TStep");
const QString kSkip = QStringLiteral("Skip");
const QString kPower = QStringLiteral("Power");
// TxFreq and IdCode are this radio's own columns, written after the generic ones.
const QString kTxFreq = QStringLiteral("TxFreq");
const QString kIdCode = QStringLiteral("IdCode");

// Channels above this, up to kVfoChannel, are left out of export and lie outside the import range.
constexpr int kLastMemoryChannel = kVfoChannel - 1;

// A channel field this radio has and the generic layout lacks: its column,
// its field id, and the words a cell may hold (index = stored value). Without
// words the cell holds the number.
struct ExtraField {
    // Header name of the column; the list order of these names is also the order of the extra
    // columns in an export.
    const char *column;
    int fieldId;
    // The channel member that the export and compareStored read.
    Int Channel::*member;
    QStringList words;
    // Inclusive range for a number typed in place of a word; valueOf checks it.
    int lo, hi;
};

const QStringList kFlagWords = {QStringLiteral("Off"), QStringLiteral("On")};

const QList<ExtraField> &extraFields()
{
    // List order fixes the column order in extraChannelColumns and in export rows, and the order
    // in which readRow checks the cells. Call and SignalRelation have no words, so they are read
    // and written as numbers, Call from 0 to kDtmfCodes.
    static const QList<ExtraField> f = {
        {"Bandwidth", FieldWN, &Channel::W_N, {QStringLiteral("12.5"), QStringLiteral("20"), QStringLiteral("25")}, 0, 2},
        {"BusyLock", FieldBcLockout, &Channel::BCLockout,
         {QStringLiteral("Off"), QStringLiteral("Carrier"), QStringLiteral("Tone")}, 0, 2},
        {"PttId", FieldPttId, &Channel::PTTID,
         {QStringLiteral("Off"), QStringLiteral("BOT"), QStringLiteral("EOT"), QStringLiteral("Both")}, 0, 3},
        {"Signal", FieldOptSignal, &Channel::OptSignal, {QStringLiteral("Off"), QStringLiteral("DTMF")}, 0, 1},
        {"ScrambleTalkaround", FieldReverseTalkAround, &Channel::Reverse_TalkAround,
         {QStringLiteral("Scrambler"), QStringLiteral("Talkaround")}, 0, 1},
        {"Call", FieldCall, &Channel::Call, {}, 0, kDtmfCodes},
        {"VoiceEncrypt", FieldVoiceEncrypt, &Channel::VoiceEncrypt, kFlagWords, 0, 1},
        {"Talkaround", FieldTalkaround, &Channel::Talkaround, kFlagWords, 0, 1},
        {"Scrambler", FieldScrambler, &Channel::Scrambler, kFlagWords, 0, 1},
        {"Whisper", FieldWhisper, &Channel::Whisper, kFlagWords, 0, 1},
        {"Compander", FieldCompander, &Channel::Compander, kFlagWords, 0, 1},
        {"SignalRelation", FieldSignalRelation, &Channel::SignalRelation, {}, 0, 1},
    };
    return f;
}

QString wordOf(const QStringList &words, int v)
{
    // A stored value outside the words, or a field without words, is written as its number:
    // Bandwidth with W_N 5 gives "5".
    return v >= 0 && v < words.size() ? words.at(v) : QString::number(v);
}

// A cell's value: a word of the list (any case), or its number in range.
std::optional<int> valueOf(const QString &cell, const QStringList &words, int lo, int hi)
{
    // Words are tried before numbers. For Bandwidth, "20" matches the word at index 1 and gives 1.
    // "2" matches no word and passes as the number 2, since it lies in 0..2, while "3" gives
    // nothing.
    const QString t = cell.trimmed();
    for (int i = 0; i < words.size(); ++i)
        if (t.compare(words.at(i), Qt::CaseInsensitive) == 0)
            return i;
    // The lists are compared by value, so only fields using kFlagWords itself accept the yes/no
    // spellings.
    if (words == kFlagWords) {
        for (const char *yes : {"yes", "true", "y"})
            if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                return 1;
        for (const char *no : {"no", "false", "n"})
            if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                return 0;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && n >= lo && n <= hi)
        return n;
    return std::nullopt;
}

// The generic layout's six decimals.
QString mhz6(qint64 units)
{
    // Appends one zero to the shown text; used for the Frequency, Offset and TxFreq cells.
    return Frequency::fromUnits(units).text() + QLatin1Char('0');
}

// The form the write-back path takes: three integer digits.
QString mhzPattern3(qint64 units)
{
    // Commits and ChannelFieldOfCell hand frequencies to the writer in this form.
    return Frequency::fromUnits(units).paddedText(3);
}

// The shown text as it stands, for the report's messages.
QString mhzShown(qint64 units)
{
    return Frequency::fromUnits(units).text();
}

// A free-text cell a spreadsheet would run as a formula gets a leading "'";
// so does one that already starts with "'"s before such a character, so that
// taking one "'" off on import always gives back the text as it was.
const QRegularExpression &formulaStart()
{
    // Matches optional quotes followed by =, +, -, @, a tab or a carriage return. "=A1" exports as
    // "'=A1", and "'=A1" as "''=A1". "'abc" does not match, so it stays as it is in both
    // directions.
    static const QRegularExpression re(QStringLiteral("^'*[=+\\-@\t\r]"));
    return re;
}

QString neutralised(const QString &text)
{
    return formulaStart().match(text).hasMatch() ? QLatin1Char('\'') + text : text;
}

QString unneutralised(const QString &cell)
{
    // Only a cell that starts with a quote and still matches loses one quote, so "'abc" keeps its
    // quote on import.
    return cell.startsWith(QLatin1Char('\'')) && formulaStart().match(cell).hasMatch() ? cell.mid(1) : cell;
}

// A number written with a decimal comma, as spreadsheets in much of the
// world save it, with the dot the rest of the reader expects.
QString decimalDot(const QString &cell)
{
    QString t = cell.trimmed();
    // Only a single comma with no dot counts as decimal: "145,5" becomes "145.5". "1,234.5" and
    // "1,2,3" stay as they are and later fail as numbers.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// MHz with a dot or a decimal comma, not negative; nothing for anything else.
std::optional<qint64> unitsOf(const QString &cell)
{
    // Accepts up to four integer digits with an optional fraction, or a bare fraction such as
    // ".5", each with an optional plus sign. A minus sign, an exponent or five integer digits give
    // nothing. The parse is told to allow a sign because the plus has already passed the regex.
    static const QRegularExpression re(QStringLiteral(R"(^\+?\d{1,4}(\.\d*)?$|^\+?\.\d+$)"));
    const QString t = decimalDot(cell);
    if (!re.match(t).hasMatch())
        return std::nullopt;
    const auto f = Frequency::parse(t, Frequency::Sign::Allowed);
    return f ? std::optional<qint64>(f->units()) : std::nullopt;
}

// Units of a frequency the conversions show; 0 for none.
qint64 shownUnits(const QString &shown)
{
    // A text that does not parse counts as 0.
    const auto f = Frequency::parse(shown);
    return f ? f->units() : 0;
}

qint64 storedUnits(const QString &storedText, const BandState &band)
{
    const QString shown = FreqToText(storedText, band);
    // -1 marks an entry without a frequency. Export, isFree and commitRow test for it, unlike the
    // 0 that shownUnits gives.
    return shown.isEmpty() ? -1 : shownUnits(shown);
}

enum ToneKind { NoTone, Ctcss, Dcs };

ToneKind kindOf(int code)
{
    // Codes 1..50 are CTCSS and 51 up to kToneCodeCount - 1 are DCS; 0 or any other value is no
    // tone.
    return code >= 1 && code <= 50 ? Ctcss : code >= 51 && code < kToneCodeCount ? Dcs : NoTone;
}

QString dcsDigits(int code)
{
    // N codes count from 51 and R codes from 563, written as three octal digits. Code 70 gives 19,
    // written "023", and so does 582.
    return OctPad(code >= 563 ? code - 563 : code - 51, 3);
}

QChar dcsPolarity(int code)
{
    return code >= 563 ? QLatin1Char('R') : QLatin1Char('N');
}

// Takes the first tone in ctcssTones within 0.05 of the cell and returns its index plus one. The
// list's first tone is therefore code 1, in line with the 1..50 range of kindOf.
std::optional<int> ctcssCode(const QString &cell)
{
    bool ok = false;
    const double hz = decimalDot(cell).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QStringList &tones = ctcssTones();
    for (int i = 0; i < tones.size(); ++i)
        if (std::fabs(tones.at(i).toDouble() - hz) < 0.05)
            return i + 1;
    return std::nullopt;
}

std::optional<int> dcsCode(const QString &cell, QChar polarity)
{
    // One to three octal digits give a value of 0..511, so N codes land in 51..562 and never reach
    // the R codes from 563. For example, "023" with R gives 563 + 19 = 582.
    static const QRegularExpression re(QStringLiteral("^[0-7]{1,3}$"));
    const QString t = cell.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    const int v = t.toInt(nullptr, 8);
    return (polarity == QLatin1Char('R') ? 563 : 51) + v;
}

QString toneShown(int code)
{
    // Shows "Off" for a code without a tone.
    return ToneText(code, QStringLiteral("Off"));
}

// Records every prompt the writer raises as a message: its id, or kImpMessage with its text. It
// answers Yes to yes/no questions and Ok otherwise, so commits never wait for the user and the
// prompts end up in the row's notes.
struct Collector final : UserPrompt {
    QList<Message> said;
    Answer ask(const Prompt &p) override
    {
        said.append(p.id ? Message{p.id, {}} : Message{kImpMessage, {p.text}});
        switch (p.buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        default: return Answer::Ok;
        }
    }
};

// What one row asks for, before the write-back rules.
struct Wanted {
    int channel = 0;
    qint64 rx = 0, tx = 0;
    bool shiftGiven = false;  // Duplex + or -: the offset belongs to the receive frequency
    // What the Name cell held, and the part of it the radio can show.
    QString nameAsked, name;
    // Tone codes in the numbering of kindOf, 0 for none.
    int encode = 0, decode = 0;
    // Holds power, skip, inhibit and every extra field, so commitRow and compareStored find each
    // one; a missing id reads as 0.
    QHash<int, int> numbers;  // field id -> value
    std::optional<QString> idCode;  // nothing: the channel keeps its own
};

// Holds references to the header and the cells, which must outlive it. Each lookup scans the
// header for the first name that matches after trimming, case-insensitively. A missing column, or
// a row too short to reach it, gives an empty string.
class RowReader {
public:
    RowReader(const QStringList &header, const QStringList &cells) : header_(header), cells_(cells) {}
    bool has(const QString &col) const { return index(col) >= 0; }
    QString operator[](const QString &col) const
    {
        const int i = index(col);
        return i >= 0 && i < cells_.size() ? cells_.at(i).trimmed() : QString();
    }
    // A free-text cell: the "'" an export put before a formula taken off.
    QString text(const QString &col) const { return unneutralised((*this)[col]); }

private:
    int index(const QString &col) const
    {
        for (int i = 0; i < header_.size(); ++i)
            if (header_.at(i).trimmed().compare(col, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    const QStringList &header_;
    const QStringList &cells_;
};

Message bad(const QString &column, const QString &value)
{
    return {kImpBadValue, {column, value}};
}

std::optional<double> wattsOf(const QString &cell)
{
    // Digits with an optional fraction, optional spaces and an optional W in either case. "5W",
    // "0.5 w" and, through decimalDot, "4,5W" all pass; a bare word or a minus sign gives nothing.
    static const QRegularExpression re(QStringLiteral(R"(^(\d+(?:\.\d+)?)\s*[wW]?$)"));
    const auto m = re.match(decimalDot(cell));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}

// Reads what a row asks for. False, with the reasons in `why`, when the row
// cannot be taken.
bool readRow(const RowReader &r, const BandState &band, const std::set<double> &watts, Wanted &w,
             QList<Message> &why, QList<Message> &notes)
{
    // A row with no frequency is refused before any other check.
    const QString freq = r[kFrequency];
    if (freq.isEmpty()) {
        why.append(Message{kImpNoFrequency, {}});
        return false;
    }
    const auto rx = unitsOf(freq);
    if (!rx) {
        why.append({kImpBadFrequency, {kFrequency, freq}});
        return false;
    }
    w.rx = *rx;

    // The transmit frequency.
    const QString duplex = r[kDuplex].toLower();
    const QString offsetCell = r[kOffset];
    // An empty Offset counts as zero; a bad one matters only when Duplex uses it.
    std::optional<qint64> offset = offsetCell.isEmpty() ? std::optional<qint64>(0) : unitsOf(offsetCell);
    w.tx = w.rx;
    int inhibit = 0;
    if (duplex == QLatin1String("+") || duplex == QLatin1String("-") || duplex == QLatin1String("split")) {
        if (!offset) {
            why.append({kImpBadFrequency, {kOffset, offsetCell}});
            return false;
        }
        // Receive 145.000 with Duplex - and Offset 0.600 gives 144.400. With split, the Offset
        // cell is the transmit frequency itself.
        w.tx = duplex == QLatin1String("+") ? w.rx + *offset : duplex == QLatin1String("-") ? w.rx - *offset : *offset;
        w.shiftGiven = duplex != QLatin1String("split");
    } else if (duplex == QLatin1String("off")) {
        // Off marks the channel transmit-inhibited and keeps transmit equal to receive, unless
        // TxFreq gives a frequency.
        inhibit = 1;
        // Our own export keeps the transmit frequency of an inhibited channel.
        if (const QString t = r[kTxFreq]; !t.isEmpty()) {
            const auto tx = unitsOf(t);
            if (!tx) {
                why.append({kImpBadFrequency, {kTxFreq, t}});
                return false;
            }
            w.tx = *tx;
        }
    } else if (!duplex.isEmpty()) {
        why.append(bad(kDuplex, r[kDuplex]));
        return false;
    }
    const qint64 low = Frequency::fromMhz(band.BandLow).units(), high = Frequency::fromMhz(band.BandHigh).units();
    const QString bandText = QStringLiteral("%1 - %2 MHz").arg(plainNumber(band.BandLow), plainNumber(band.BandHigh));
    // An out-of-band frequency only adds a reason here. Reading goes on, and the final check on
    // why refuses the row, so later reasons can be listed too.
    if (w.rx < low || w.rx > high)
        why.append({kImpOutOfBand, {mhzShown(w.rx), bandText}});
    // A transmit frequency equal to receive is checked only once.
    if (w.tx != w.rx && (w.tx < low || w.tx > high))
        why.append({kImpOutOfBand, {mhzShown(w.tx), bandText}});

    // Name: what the radio can show of it.
    w.nameAsked = r.text(kName);
    // Characters that inputChar turns to null are dropped, and the rest are kept up to eight. Any
    // difference from the cell becomes a note rather than a refusal.
    for (const QChar c : w.nameAsked)
        if (const QChar k = inputChar(InputKind::Name, c); !k.isNull() && w.name.size() < 8)
            w.name += k;
    if (w.name != w.nameAsked)
        notes.append({kImpNameFiltered, {w.nameAsked, w.name}});

    // Tones.
    const QString polarity = r.has(kPolarity) && !r[kPolarity].isEmpty() ? r[kPolarity].toUpper() : QStringLiteral("NN");
    static const QRegularExpression polRe(QStringLiteral("^[NR]{2}$"));
    if (!polRe.match(polarity).hasMatch()) {
        why.append(bad(kPolarity, r[kPolarity]));
        return false;
    }
    const auto ctcss = [&](const QString &col) -> std::optional<int> {
        const auto c = ctcssCode(r[col]);
        if (!c)
            why.append({kImpBadTone, {col, r[col]}});
        return c;
    };
    const auto dcs = [&](const QString &col, QChar pol) -> std::optional<int> {
        // Receive DCS falls back to DtcsCode only when the file has no RxDtcsCode column, not when
        // that cell is empty.
        const QString cell = col == kRxDtcs && !r.has(kRxDtcs) ? r[kDtcs] : r[col];
        const auto c = dcsCode(cell, pol);
        if (!c)
            why.append({kImpBadDcs, {col, cell}});
        return c;
    };
    const QString tone = r[kTone];
    // Both start at 0, so an empty Tone means no tones, and each mode below sets only its own
    // sides.
    std::optional<int> enc = 0, dec = 0;
    if (tone.isEmpty()) {
    } else if (tone.compare(QLatin1String("Tone"), Qt::CaseInsensitive) == 0) {
        // Tone sets the encode only, from rToneFreq; decode stays 0.
        enc = ctcss(kRTone);
    } else if (tone.compare(QLatin1String("TSQL"), Qt::CaseInsensitive) == 0) {
        // TSQL uses one cToneFreq value for both sides.
        enc = dec = ctcss(kCTone);
    } else if (tone.compare(QLatin1String("DTCS"), Qt::CaseInsensitive) == 0) {
        enc = dcs(kDtcs, polarity.at(0));
        // The receive side is read only when the transmit side parsed, so a bad DtcsCode is
        // reported once.
        dec = enc ? dcs(kDtcs, polarity.at(1)) : std::nullopt;
    } else if (tone.compare(QLatin1String("Cross"), Qt::CaseInsensitive) == 0) {
        const QStringList parts = r[kCross].split(QStringLiteral("->"));
        const auto side = [](const QString &p) { return p.trimmed().toLower(); };
        // "DTCS->Tone" is accepted, and so is "->Tone" with an empty transmit side. "->" and
        // "Tone->DCS" are refused.
        const bool known = parts.size() == 2
                           && std::all_of(parts.begin(), parts.end(), [&](const QString &p) {
                                  const QString s = side(p);
                                  return s.isEmpty() || s == QLatin1String("tone") || s == QLatin1String("dtcs");
                              })
                           && !(side(parts[0]).isEmpty() && side(parts[1]).isEmpty());
        if (!known) {
            why.append(bad(kCross, r[kCross]));
            return false;
        }
        const QString txSide = side(parts[0]), rxSide = side(parts[1]);
        if (txSide == QLatin1String("tone"))
            enc = ctcss(kRTone);
        else if (txSide == QLatin1String("dtcs"))
            enc = dcs(kDtcs, polarity.at(0));
        if (rxSide == QLatin1String("tone"))
            dec = ctcss(kCTone);
        else if (rxSide == QLatin1String("dtcs"))
            dec = dcs(kRxDtcs, polarity.at(1));
    } else {
        why.append(bad(kTone, tone));
        return false;
    }
    // A failed tone ends the row here; the lambdas have already added the reason.
    if (!enc || !dec)
        return false;
    w.encode = *enc;
    w.decode = *dec;

    // Spacing: our own column wins over the generic mode.
    const QString mode = r[kMode];
    int spacing = 0;
    // NFM or nothing gives spacing 0, and FM gives 2; a Bandwidth cell read later overrides this.
    if (mode.isEmpty() || mode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0)
        spacing = 0;
    else if (mode.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0)
        spacing = 2;
    else {
        why.append({kImpBadMode, {mode}});
        return false;
    }
    w.numbers[FieldWN] = spacing;

    const QString skip = r[kSkip];
    if (skip.isEmpty())
        w.numbers[FieldScanSkip] = 0;
    else if (skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        w.numbers[FieldScanSkip] = 1;
    else {
        // An unknown Skip value is noted and treated as no skip, rather than refusing the row.
        w.numbers[FieldScanSkip] = 0;
        notes.append({kImpIgnored, {kSkip, skip}});
    }

    const QString power = r[kPower];
    if (power.isEmpty() || power.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0)
        w.numbers[FieldTxPower] = 0;
    else if (power.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0)
        w.numbers[FieldTxPower] = 1;
    else if (const auto watt = wattsOf(power)) {
        // The higher half of the watt values the file uses is High; no watts is Low.
        const auto at = std::distance(watts.begin(), watts.find(*watt));
        w.numbers[FieldTxPower] = *watt > 0 && at >= qsizetype(watts.size()) / 2 ? 1 : 0;
    } else {
        why.append(bad(kPower, power));
        return false;
    }

    w.numbers[FieldTxInhibit] = inhibit;
    for (const ExtraField &f : extraFields()) {
        const QString col = QString::fromLatin1(f.column);
        const QString cell = r[col];
        if (cell.isEmpty()) {
            // An empty extra cell stores 0, except Bandwidth, which keeps the spacing Mode gave.
            if (f.fieldId != FieldWN)
                w.numbers[f.fieldId] = 0;
            continue;
        }
        const auto v = valueOf(cell, f.words, f.lo, f.hi);
        if (!v) {
            why.append(bad(col, cell));
            return false;
        }
        w.numbers[f.fieldId] = *v;
    }

    // A file without the column, or an empty cell, says nothing about the ID
    // code: the channel keeps the one it has (a new channel's "000").
    const QString idCode = r.text(kIdCode);
    // Up to six digits; an empty cell passes and leaves idCode unset.
    static const QRegularExpression idRe(QStringLiteral("^[0-9]{0,6}$"));
    if (!idRe.match(idCode).hasMatch()) {
        why.append(bad(kIdCode, idCode));
        return false;
    }
    if (!idCode.isEmpty())
        w.idCode = idCode;
    // False when out-of-band reasons were gathered, even though every field was read.
    return why.isEmpty();
}

// The field commits of one row, in an order in which the write-back's
// coupling rules leave every value as asked where they allow it: transmit
// after receive, the tone the other is copied from last, busy lock after the
// tones and the signalling it depends on.
Status commitRow(AppState &s, Collector &said, ChannelWriter &writer, const Wanted &w)
{
    // Each commit goes through the writer, with its prompts collected in said; the first failing
    // Status stops the row.
    const auto put = [&](int field, const QString &v) { return writer.commit(s, &said, w.channel, field, v); };
    Status st = put(FieldRxFre, mhzPattern3(w.rx));
    if (st) {
        // Simplex stays simplex when the raster moves the receive frequency,
        // and a repeater keeps its shift: transmit moves with receive, as in
        // the channel editor.
        QString tx = mhzPattern3(w.tx);
        // Say receive 145.013 is asked with Duplex - 0.600 and the stored receive becomes
        // 145.0125. Transmit is then committed as 144.4125, so the shift stays 0.600. A simplex
        // row commits the stored receive text as transmit.
        if (const int i = FindChannel(s.WorkData, w.channel); i >= 0 && (w.tx == w.rx || w.shiftGiven)) {
            const qint64 rx = storedUnits(s.WorkData.Ch[i].RxFre.text(), s.band);
            if (w.tx == w.rx)
                tx = FreqToText(s.WorkData.Ch[i].RxFre.text(), s.band);
            else if (rx >= 0 && rx != w.rx)
                tx = mhzPattern3(rx + (w.tx - w.rx));
        }
        st = put(FieldTxFre, tx);
        // An offset the raster took down to nothing leaves a direction behind;
        // the channel is simplex, and says so, as its export will.
        if (const int i = FindChannel(s.WorkData, w.channel); st && i >= 0 && s.WorkData.Ch[i].OffsetDir != 0) {
            const Channel &e = s.WorkData.Ch[i];
            const QString rx = FreqToText(e.RxFre.text(), s.band);
            if (TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, false, s.band) == rx)
                st = put(FieldTxFre, rx);
        }
    }
    if (st)
        st = put(FieldChName, w.name);
    if (st) {
        // With no transmit tone, the decode goes in first and the zero encode last; otherwise the
        // encode goes first and the decode last.
        if (w.encode == 0) {
            st = put(FieldDecode, QString::number(w.decode));
            if (st)
                st = put(FieldEncode, QString::number(w.encode));
        } else {
            st = put(FieldEncode, QString::number(w.encode));
            if (st)
                st = put(FieldDecode, QString::number(w.decode));
        }
    }
    static const int order[] = {FieldTxPower, FieldScanSkip, FieldOptSignal, FieldWN, FieldPttId,
                                FieldReverseTalkAround, FieldCall, FieldVoiceEncrypt, FieldTxInhibit,
                                FieldTalkaround, FieldScrambler, FieldWhisper, FieldCompander,
                                FieldSignalRelation, FieldBcLockout};
    // The loop stops at the first failing commit and leaves the remaining fields uncommitted;
    // PlanChannelImport then restores the configuration.
    for (int f : order) {
        if (!st)
            break;
        st = put(f, QString::number(w.numbers.value(f)));
    }
    // The ID code is committed only when the row gave one.
    if (st && w.idCode)
        st = put(FieldIdCode, *w.idCode);
    return st;
}

// The words the windows use for the two power levels.
constexpr int kTextHigh = txt::kHigh;
constexpr int kTextLow = txt::kLow;

int powerWordId(int level)
{
    // Gives a text id, not a text: any nonzero level maps to High.
    return level ? kTextHigh : kTextLow;
}

// How the stored channel differs from what the row asked.
void compareStored(const AppState &s, const Wanted &w, QList<Message> &notes)
{
    const Configuration &d = s.WorkData;
    const int i = FindChannel(d, w.channel);
    // A channel the scratch configuration does not hold gives no notes.
    if (i < 0)
        return;
    const Channel &e = d.Ch[i];
    const qint64 rx = storedUnits(e.RxFre.text(), s.band);
    // The stored transmit frequency, read through the channel's transmit column text.
    const qint64 tx = shownUnits(TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, false, s.band));
    if (rx != w.rx)
        notes.append({kImpRxMoved, {mhzShown(w.rx), mhzShown(rx)}});
    // Where transmit would be if the asked shift were kept on the stored receive frequency.
    const qint64 followed = rx + (w.tx - w.rx);
    // For a simplex row, a note appears only when the stored channel is not simplex. Otherwise a
    // stored transmit that differs from the one asked counts as a followed shift when receive
    // moved and a +/- shift was given. In every other case it counts as a move.
    if (w.tx == w.rx ? tx != rx : tx != w.tx) {
        if (w.tx != w.rx && w.shiftGiven && rx != w.rx && tx == followed)
            notes.append({kImpTxFollowed, {mhzShown(w.tx), mhzShown(tx), mhzShown(std::abs(w.tx - w.rx))}});
        else
            notes.append({kImpTxMoved, {mhzShown(w.tx), mhzShown(tx)}});
    }
    if (e.CTCSS_DCS_Encode != w.encode)
        notes.append({kImpStoredAs, {QStringLiteral("TX tone"), toneShown(w.encode), toneShown(e.CTCSS_DCS_Encode)}});
    if (e.CTCSS_DCS_Decode != w.decode)
        notes.append({kImpStoredAs, {QStringLiteral("RX tone"), toneShown(w.decode), toneShown(e.CTCSS_DCS_Decode)}});
    for (const ExtraField &f : extraFields()) {
        const int want = w.numbers.value(f.fieldId);
        if (e.*(f.member) != want)
            notes.append({kImpStoredAs, {QString::fromLatin1(f.column), wordOf(f.words, want), wordOf(f.words, e.*(f.member))}});
    }
    // Power is reported with the text ids of the two level words as its arguments.
    if (e.TXPower != w.numbers.value(FieldTxPower))
        notes.append({kImpStoredAs,
                      {kPower, QString::number(powerWordId(w.numbers.value(FieldTxPower))), QString::number(powerWordId(e.TXPower))},
                      {1, 2}});
    // Skip and inhibit compare raw numbers. Inhibit is reported under Duplex, the column it was
    // read from.
    const std::tuple<int, Int Channel::*, QString> others[] = {{FieldScanSkip, &Channel::ScanSkip, kSkip},
                                                              {FieldTxInhibit, &Channel::TxInhibit, kDuplex}};
    for (const auto &[field, member, column] : others)
        if (e.*member != w.numbers.value(field))
            notes.append({kImpStoredAs, {column, QString::number(w.numbers.value(field)), QString::number(e.*member)}});
    // Names are compared after readRow's filter, so only changes the writer made show here.
    if (e.ChName.text() != w.name)
        notes.append({kImpStoredAs, {kName, w.name, e.ChName.text()}});
}

} // namespace

const QStringList &standardChannelColumns()
{
    // The generic layout's twenty-one columns. Export rows fill the first sixteen and leave
    // Comment and the four after it empty.
    static const QStringList c = QStringLiteral("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                                                "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                                                "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE")
                                     .split(QLatin1Char(','));
    return c;
}

const QStringList &extraChannelColumns()
{
    // TxFreq comes first, then the extra fields in list order, then IdCode; export rows append
    // their values in the same order.
    static const QStringList c = [] {
        QStringList l{kTxFreq};
        for (const ExtraField &f : extraFields())
            l.append(QString::fromLatin1(f.column));
        l.append(kIdCode);
        return l;
    }();
    return c;
}

QByteArray ExportChannelsCsv(const AppState &s)
{
    const Configuration &d = s.WorkData;
    QMap<int, int> byNumber;
    // Only used entries numbered 1..kLastMemoryChannel go out. They are keyed by number so rows
    // come out in channel order, and two entries with one number leave only the later one.
    for (int i = 0; i < usedChannelCount(d); ++i)
        if (d.Ch[i].ChNo >= 1 && d.Ch[i].ChNo <= kLastMemoryChannel)
            byNumber.insert(d.Ch[i].ChNo, i);

    QByteArray out = csvLine(standardChannelColumns() + extraChannelColumns());
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        const Channel &e = d.Ch[it.value()];
        const qint64 rx = storedUnits(e.RxFre.text(), s.band);
        if (rx < 0)
            continue;  // an entry without a frequency is no channel
        const qint64 tx = shownUnits(TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, false, s.band));
        // An inhibited channel writes Duplex off with offset zero and keeps its transmit frequency
        // in TxFreq, which readRow reads back for off. Otherwise the sign of transmit minus
        // receive picks + or -, and equal frequencies leave Duplex empty.
        QString duplex, offset = mhz6(0);
        if (e.TxInhibit) {
            duplex = QStringLiteral("off");
        } else if (tx > rx) {
            duplex = QStringLiteral("+");
            offset = mhz6(tx - rx);
        } else if (tx < rx) {
            duplex = QStringLiteral("-");
            offset = mhz6(rx - tx);
        }

        const int E = e.CTCSS_DCS_Encode, D = e.CTCSS_DCS_Decode;
        // Columns a tone mode does not use still get these fillers.
        QString tone, rTone = QStringLiteral("88.5"), cTone = QStringLiteral("88.5"), dtcs = QStringLiteral("023"),
                      rxDtcs = QStringLiteral("023"), cross = QStringLiteral("Tone->Tone");
        QString pol = QStringLiteral("NN");
        const ToneKind ke = kindOf(E), kd = kindOf(D);
        // Encode CTCSS with no decode gives Tone, and one CTCSS code both ways gives TSQL. DCS
        // both ways with equal digits gives DTCS, even when the polarities differ. Anything else
        // is Cross: encode none with decode CTCSS gives "->Tone", which readRow accepts.
        if (ke == NoTone && kd == NoTone) {
        } else if (ke == Ctcss && kd == NoTone) {
            tone = kTone;
            rTone = toneShown(E);
        } else if (ke == Ctcss && E == D) {
            tone = QStringLiteral("TSQL");
            rTone = cTone = toneShown(E);
        } else if (ke == Dcs && kd == Dcs && dcsDigits(E) == dcsDigits(D)) {
            tone = QStringLiteral("DTCS");
            dtcs = rxDtcs = dcsDigits(E);
            pol = QString(dcsPolarity(E)) + dcsPolarity(D);
        } else {
            tone = QStringLiteral("Cross");
            const auto sideName = [](ToneKind k) {
                return k == Ctcss ? QStringLiteral("Tone") : k == Dcs ? QStringLiteral("DTCS") : QString();
            };
            cross = sideName(ke) + QStringLiteral("->") + sideName(kd);
            if (ke == Ctcss)
                rTone = toneShown(E);
            if (ke == Dcs)
                dtcs = dcsDigits(E);
            if (kd == Ctcss)
                cTone = toneShown(D);
            if (kd == Dcs)
                rxDtcs = dcsDigits(D);
            // Polarity letters come only from DCS sides; a CTCSS or empty side writes N.
            pol = QString(ke == Dcs ? dcsPolarity(E) : QLatin1Char('N')) + (kd == Dcs ? dcsPolarity(D) : QLatin1Char('N'));
        }

        // Mode writes NFM only for W_N 0. A W_N of 1 therefore exports as FM, which reads back as
        // 2 unless the Bandwidth column, here "20", overrides it. TStep is written, but readRow
        // does not read it.
        QStringList row = {QString::number(e.ChNo),
                           neutralised(e.ChName.text()),
                           mhz6(rx),
                           duplex,
                           offset,
                           tone,
                           rTone,
                           cTone,
                           dtcs,
                           pol,
                           rxDtcs,
                           cross,
                           e.W_N == 0 ? QStringLiteral("NFM") : QStringLiteral("FM"),
                           e.RxStep625 ? QStringLiteral("6.25") : QStringLiteral("5.00"),
                           e.ScanSkip ? QStringLiteral("S") : QString(),
                           e.TXPower ? QStringLiteral("High") : QStringLiteral("Low"),
                           {}, {}, {}, {}, {}};
        row.append(mhz6(tx));
        for (const ExtraField &f : extraFields())
            row.append(wordOf(f.words, e.*(f.member)));
        // The ID code is free text and gets the formula guard, as the name does.
        row.append(neutralised(e.IdCode.text()));
        out += csvLine(row);
    }
    return out;
}

int ImportPlan::count(ImportRow::Kind k) const
{
    return int(std::count_if(rows.begin(), rows.end(), [k](const ImportRow &r) { return r.kind == k; }));
}

QStringList settableChannelColumns()
{
    // The columns ChannelFieldOfCell accepts, listed in its refusal message.
    QStringList c = {kFrequency, kTxFreq, kName, kRTone, kCTone, kDtcs, kRxDtcs, kMode, kSkip, kPower};
    for (const ExtraField &f : extraFields())
        c.append(QString::fromLatin1(f.column));
    c.append(kIdCode);
    return c;
}

// Turns one cell into one field commit, or returns false with the reason in why. It is stricter
// than readRow: a name that would lose characters is refused rather than filtered, and watts are
// refused.
bool ChannelFieldOfCell(const QString &column, const QString &cell, CellField &field, Message &why)
{
    const auto named = [&](const QString &c) { return column.trimmed().compare(c, Qt::CaseInsensitive) == 0; };
    const QString col = column.trimmed();
    const QString t = cell.trimmed();
    const auto put = [&](int id, const QString &v) {
        field = {id, v};
        return true;
    };
    const auto refuse = [&](const Message &m) {
        why = m;
        return false;
    };
    if (named(kFrequency) || named(kTxFreq)) {
        const auto units = unitsOf(t);
        if (!units)
            return refuse({kImpBadFrequency, {col, t}});
        // Both frequency columns give a frequency commit; TxFreq sets transmit directly.
        return put(named(kFrequency) ? FieldRxFre : FieldTxFre, mhzPattern3(*units));
    }
    if (named(kName)) {
        const QString asked = unneutralised(t);
        QString name;
        for (const QChar c : asked)
            if (const QChar k = inputChar(InputKind::Name, c); !k.isNull())
                name += k;
        // Capitals for small letters, as the radio shows them; nothing dropped.
        if (name.compare(asked, Qt::CaseInsensitive) != 0 || name.size() > 8)
            return refuse(bad(col, t));
        return put(FieldChName, name);
    }
    // Empty or Off sets a tone column to code 0.
    const bool off = t.isEmpty() || t.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0;
    if (named(kRTone) || named(kCTone)) {
        // rToneFreq sets the encode and cToneFreq the decode, each on its own.
        const int id = named(kRTone) ? FieldEncode : FieldDecode;
        if (off)
            return put(id, QStringLiteral("0"));
        const auto code = ctcssCode(t);
        return code ? put(id, QString::number(*code)) : refuse({kImpBadTone, {col, t}});
    }
    if (named(kDtcs) || named(kRxDtcs)) {
        const int id = named(kDtcs) ? FieldEncode : FieldDecode;
        if (off)
            return put(id, QStringLiteral("0"));
        // The polarity may follow the code as DtcsPolarity writes it: N or R.
        QChar pol = QLatin1Char('N');
        QString digits = t.toUpper();
        // "023R" gives polarity R and digits 023, so 563 + 19 = 582; plain "023" gives 70.
        if (digits.endsWith(QLatin1Char('N')) || digits.endsWith(QLatin1Char('R'))) {
            pol = digits.back();
            digits.chop(1);
        }
        const auto code = dcsCode(digits, pol);
        return code ? put(id, QString::number(*code)) : refuse({kImpBadDcs, {col, t}});
    }
    if (named(kMode)) {
        if (t.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0)
            return put(FieldWN, QStringLiteral("0"));
        if (t.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0)
            return put(FieldWN, QStringLiteral("2"));
        return refuse({kImpBadMode, {t}});
    }
    if (named(kSkip)) {
        if (t.isEmpty())
            return put(FieldScanSkip, QStringLiteral("0"));
        if (t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
            return put(FieldScanSkip, QStringLiteral("1"));
        return refuse(bad(col, t));
    }
    if (named(kPower)) {
        // Watts name a level only against the other rows of a file.
        if (t.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0)
            return put(FieldTxPower, QStringLiteral("0"));
        if (t.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0)
            return put(FieldTxPower, QStringLiteral("1"));
        return refuse(bad(col, t));
    }
    for (const ExtraField &f : extraFields()) {
        if (!named(QString::fromLatin1(f.column)))
            continue;
        // An empty cell is refused for the extra fields.
        const auto v = t.isEmpty() ? std::optional<int>() : valueOf(t, f.words, f.lo, f.hi);
        return v ? put(f.fieldId, QString::number(*v)) : refuse(bad(col, t));
    }
    if (named(kIdCode)) {
        static const QRegularExpression idRe(QStringLiteral("^[0-9]{0,6}$"));
        const QString code = unneutralised(t);
        return idRe.match(code).hasMatch() ? put(FieldIdCode, code) : refuse(bad(col, t));
    }
    // A column of either layout with no rule here, such as Duplex or Location, is reported as not
    // settable; any other name is unknown. Both messages list the settable columns.
    const QStringList all = standardChannelColumns() + extraChannelColumns();
    const bool known = std::any_of(all.begin(), all.end(), [&](const QString &c) { return named(c); });
    return refuse({known ? kCellNotSettable : kCellUnknownColumn,
                   {col, settableChannelColumns().join(QStringLiteral(", "))}});
}

ImportPlan PlanChannelImport(const QByteArray &csv, const AppState &s, ChannelWriter &writer,
                             const ImportOptions &options)
{
    ImportPlan plan;
    // The result starts as the current configuration, so a plan that stops early leaves it
    // unchanged.
    plan.result = s.WorkData;
    CsvTable table;
    // A file that does not parse leaves readable false, with the error in fileError.
    if (!parseCsv(csv, table, plan.fileError))
        return plan;
    const QStringList header = table.records.first();
    const auto hasColumn = [&](const QString &c) {
        return std::any_of(header.begin(), header.end(),
                           [&](const QString &h) { return h.trimmed().compare(c, Qt::CaseInsensitive) == 0; });
    };
    // Without Location and Frequency in the header, the file counts as unreadable.
    if (!hasColumn(kLocation) || !hasColumn(kFrequency)) {
        plan.fileError = {kImpNoHeader, {}};
        return plan;
    }
    plan.readable = true;
    if (table.encoding != CsvEncoding::Utf8)
        plan.fileNotes.append({kImpEncoding, {encodingName(table.encoding)}});

    // The rows that hold something, with the cells beyond the header resolved:
    // empty ones carry nothing, and unquoted commas in a free-text last column
    // belong to it.
    struct Row {
        int line = 0;
        QStringList cells;
        QList<Message> notes;
        bool tooMany = false;
    };
    QList<Row> rows;
    // Surplus cells can be folded into the last column only when it is named Comment.
    const bool lastIsComment = header.last().trimmed().compare(QLatin1String("Comment"), Qt::CaseInsensitive) == 0;
    for (int i = 1; i < table.records.size(); ++i) {
        Row row{table.lines[i], table.records[i], {}, false};
        QStringList &cells = row.cells;
        // All-empty rows are dropped before numbering, so they get no report line and no channel.
        if (std::all_of(cells.begin(), cells.end(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue;
        if (cells.size() > header.size()) {
            const QStringList surplus = cells.mid(header.size());
            if (std::all_of(surplus.begin(), surplus.end(), [](const QString &c) { return c.trimmed().isEmpty(); })) {
                cells.resize(header.size());
            } else if (lastIsComment) {
                // With three surplus cells, they join the Comment cell using the file's separator,
                // and the note gives the count 3.
                row.notes.append({kImpCommentJoined, {header.last().trimmed(), QString::number(surplus.size())}});
                cells[header.size() - 1] = cells.mid(header.size() - 1).join(table.separator);
                cells.resize(header.size());
            } else {
                row.notes.append({kImpTooManyFields, {QString::number(cells.size()), QString::number(header.size())}});
                // Such a row is refused whole later on.
                row.tooMany = true;
            }
        }
        rows.append(row);
    }

    // Whole-file facts first: the numbering, the channels the rows name, and the watt values.
    int lowest = std::numeric_limits<int>::max();
    std::set<double> watts;
    for (const Row &row : rows) {
        const RowReader r(header, row.cells);
        bool ok = false;
        // Locations that do not parse are left out of the lowest value; only positive watts enter
        // the set.
        const int loc = r[kLocation].toInt(&ok);
        if (ok)
            lowest = std::min(lowest, loc);
        if (const auto w = wattsOf(r[kPower]); w && *w > 0)
            watts.insert(*w);
    }
    const Numbering numbering = options.numbering;
    // Counting from zero adds 1 to each Location. Automatic does so when the lowest Location is 0,
    // so a file numbered 0, 1, 2 fills channels 1, 2, 3.
    const int shift = numbering == Numbering::FromZero || (numbering == Numbering::Automatic && lowest == 0) ? 1 : 0;
    plan.countedFromZero = shift == 1;
    if (shift)
        plan.fileNotes.append(Message{kImpShifted, {}});
    if (shift && numbering == Numbering::Automatic)
        plan.fileNotes.append(Message{kImpOfferAsNumbered, {}});
    if (numbering == Numbering::AsNumbered)
        plan.fileNotes.append(Message{kImpAsNumbered, {}});
    if (numbering == Numbering::Renumber)
        plan.fileNotes.append(Message{kImpRenumbered, {}});
    if (!watts.empty()) {
        // Pairs of watts and the text id of the level they are stored as.
        Message m{kImpWatts, {}};
        int at = 0;
        // Uses the same half rule as readRow: with 1 W and 5 W, 1 W is listed as Low and 5 W as
        // High.
        for (double w : watts)
            m.args << plainNumber(w) << QString::number(powerWordId(at++ >= int(watts.size()) / 2));
        plan.fileNotes.append(m);
    }

    // Each row's channel, or why it has none.
    QList<int> channels;
    QList<Message> locationWhy;
    std::set<int> named;  // the channels rows name by Location
    int ordinal = 0;
    for (const Row &row : rows) {
        const QString cell = RowReader(header, row.cells)[kLocation];
        int ch = 0;
        Message why;
        bool ok = false;
        // Renumber numbers every kept row by its position, including rows refused later, and
        // ignores the Location cell.
        if (numbering == Numbering::Renumber) {
            ch = ++ordinal;
            if (ch > kLastMemoryChannel)
                why = {kImpNoFreeChannel, {QString::number(kLastMemoryChannel)}};
        } else if (cell.isEmpty()) {
            ch = -1;  // the next free channel, below
        } else if (const int loc = cell.toInt(&ok); !ok) {
            why = {kImpBadLocation, {cell}};
        } else {
            ch = loc + shift;
            if (ch < 1 || ch > kLastMemoryChannel) {
                // The range is given in the file's own numbering: 0..kLastMemoryChannel - 1 when
                // shifted.
                why = {kImpLocationRange, {cell, QString::number(1 - shift), QString::number(kLastMemoryChannel - shift)}};
                plan.outsideRange = true;
            } else {
                named.insert(ch);
            }
        }
        // Channel 0 stands for a row refused for its Location.
        channels.append(why.id ? 0 : ch);
        locationWhy.append(why);
    }
    if (plan.outsideRange)
        plan.fileNotes.append({kImpOfferRenumber, {QString::number(kLastMemoryChannel)}});

    // A row without a Location takes the next channel that neither the base
    // configuration nor another row uses, once the row is known to go in: a
    // refused row leaves its channel to the next one.
    int nextFree = 1, filled = 0;
    // A channel is free when no row names it and the base configuration has either no entry for it
    // or one without a frequency. Channels filled by earlier rows are passed over through
    // nextFree.
    const auto isFree = [&](int ch) {
        const int i = FindChannel(s.WorkData, ch);
        return !named.count(ch) && (i < 0 || storedUnits(s.WorkData.Ch[i].RxFre.text(), s.band) < 0);
    };
    // Rows are committed to a copy; the state passed in is never changed.
    AppState scratch = s;
    scratch.prefs.UseOffset = false;  // the transmit column carries a frequency
    QHash<int, int> seen;             // channel -> line that took it
    for (int k = 0; k < rows.size(); ++k) {
        const Row &source = rows[k];
        ImportRow row;
        row.line = source.line;
        // -1 (no Location) shows as 0 until a channel is found.
        row.channel = std::max(channels[k], 0);
        if (source.tooMany || locationWhy[k].id) {
            row.kind = ImportRow::Refused;
            row.notes = source.tooMany ? source.notes : QList<Message>{locationWhy[k]};
            plan.rows.append(row);
            continue;
        }
        Wanted w;
        QList<Message> why, notes = source.notes;
        // The band comes from the scratch state, which all the commits share.
        const bool ok = readRow(RowReader(header, source.cells), scratch.band, watts, w, why, notes);
        const bool fills = channels[k] == -1;
        if (ok && fills) {
            // The search runs only for rows that read cleanly, so a refused row does not use up a
            // channel.
            while (nextFree <= kLastMemoryChannel && !isFree(nextFree))
                ++nextFree;
            if (nextFree > kLastMemoryChannel)
                why.append({kImpNoFreeChannel, {QString::number(kLastMemoryChannel)}});
            else
                row.channel = nextFree;
        }
        w.channel = row.channel;
        // seen holds only channels of committed rows. Of two rows naming one channel, the first
        // goes in and the second is refused with the first one's line.
        if (ok && why.isEmpty() && seen.contains(w.channel))
            why.append({kImpDuplicate, {QString::number(w.channel), QString::number(seen.value(w.channel))}});
        if (!why.isEmpty()) {
            row.kind = ImportRow::Refused;
            // A refused filling row reports channel 0, and nextFree stays put for the next row.
            row.channel = fills ? 0 : row.channel;
            row.notes = why;
            plan.rows.append(row);
            continue;
        }
        // Kept so that a failed commit can restore the scratch configuration.
        const Configuration before = scratch.WorkData;
        Collector said;
        const Status st = commitRow(scratch, said, writer, w);
        if (!st) {
            scratch.WorkData = before;  // a row goes in whole or not at all
            row.kind = ImportRow::Refused;
            row.channel = fills ? 0 : row.channel;
            row.notes.append({kImpWriteBack, {st.error}});
            plan.rows.append(row);
            continue;
        }
        if (fills) {
            ++nextFree;
            ++filled;
            // The filled note goes after the notes carried from row cleanup, ahead of those from
            // readRow and the writer.
            notes.insert(source.notes.size(), Message{kImpFilled, {}});
        }
        seen.insert(w.channel, row.line);
        // The writer's prompts follow readRow's notes, and the differences compareStored finds
        // come after them.
        notes += said.said;
        compareStored(scratch, w, notes);
        row.notes = notes;
        // Any note at all, even a filtered name, makes the row Changed rather than Taken.
        row.kind = notes.isEmpty() ? ImportRow::Taken : ImportRow::Changed;
        plan.rows.append(row);
    }
    if (filled) {
        // Before the offer to renumber, which closes the notes.
        const Message note{kImpFilledNote, {QString::number(filled)}};
        // The renumber offer was appended last, so the note goes just before it.
        if (plan.outsideRange)
            plan.fileNotes.insert(plan.fileNotes.size() - 1, note);
        else
            plan.fileNotes.append(note);
    }
    plan.result = scratch.WorkData;
    return plan;
}

void ApplyChannelImport(AppState &s, const ImportPlan &plan)
{
    // Nothing is applied when the file was unreadable or anyTaken does not hold; otherwise the
    // whole result replaces the working configuration at once.
    if (plan.readable && plan.anyTaken())
        s.WorkData = plan.result;
}

QString ImportReportText(const ImportPlan &plan, const TextLookup &text)
{
    // An unreadable file gives only its error line.
    if (!plan.readable)
        return render(plan.fileError, text) + QLatin1Char('\n');
    QStringList lines;
    // The summary gives the number of rows reported, then the counts of Taken, Changed and
    // Refused.
    lines.append(render({kImpSummary,
                         {QString::number(plan.rows.size()), QString::number(plan.count(ImportRow::Taken)),
                          QString::number(plan.count(ImportRow::Changed)), QString::number(plan.count(ImportRow::Refused))}},
                        text));
    for (const Message &m : plan.fileNotes) {
        if (m.id != kImpWatts) {
            lines.append(render(m, text));
            continue;
        }
        QStringList mapping;
        // The watts note carries pairs of a value and a level text id; each pair renders as one
        // item, and the items join into one line.
        for (int i = 0; i + 1 < m.args.size(); i += 2)
            mapping.append(render({kImpWattLevel, {m.args[i], m.args[i + 1]}, {1}}, text));
        lines.append(render({kImpWatts, {mapping.join(QStringLiteral(", "))}}, text));
    }
    for (const ImportRow &r : plan.rows) {
        QStringList notes;
        for (const Message &m : r.notes)
            notes.append(render(m, text));
        const QString line = QString::number(r.line), ch = QString::number(r.channel);
        switch (r.kind) {
        case ImportRow::Taken: lines.append(render({kImpTaken, {line, ch}}, text)); break;
        case ImportRow::Changed:
            lines.append(render({kImpChanged, {line, ch, notes.join(QStringLiteral("; "))}}, text));
            break;
        // A refused line gives the file line and the reasons joined by semicolons, without a
        // channel.
        case ImportRow::Refused:
            lines.append(render({kImpRefused, {line, notes.join(QStringLiteral("; "))}}, text));
            break;
        }
    }
    // Each line, the last included, ends with a newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace lx::exchange
