/*
 * Turns a Configuration into a YAML text and reads such a text back, section by section: model,
 * channels, FM radio channels, function settings, DTMF settings, DTMF codes, embedded message and
 * test frequencies. Tables of Field entries pair each key with a writer and a reader, so toYaml
 * and fromYaml walk the same lists. A value the windows can show is written in their terms, and
 * any other value is tagged !stored and written as the record's own bytes or number. For each
 * channel, checkChannel replays the values through the ChannelWriter on a copy of the state; the
 * export uses its verdict to choose the stored form, and the import uses it to refuse values the
 * windows would not keep. The import notes every problem with its line and column instead of
 * stopping, runs the rule checks only while no problem has been noted, and yields a configuration
 * only when the list stays empty.
 */
#include "exchange/configyaml.h"
#include "model/band.h"
#include "model/conversions.h"
#include "model/dtmflists.h"
#include "model/frequency.h"
#include "model/functionsettingslists.h"
#include "rules/channelrules.h"
#include "rules/recordrules.h"
#include "rules/settingsrules.h"
#include "state/appstate.h"
#include "state/lang.h"
#include "state/newconfig.h"
#include "state/recordinvariants.h"
#include "state/versions.h"

#include <yaml-cpp/yaml.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace lx::exchange {

namespace {

const std::string kStoredTag = "!stored";
// A text longer than this (4 MiB) is refused by fromYaml before it reaches the parser, and that
// problem is the only one reported.
constexpr qsizetype kMaxText = 4 * 1024 * 1024;

// Section keys: fixed, like the column names of a CSV table.
const QString kModelSection = QStringLiteral("model");
// Serves both as the model section's field key and, through valueOf, as the way to find the node
// that a data version problem is marked on.
const QString kDataVersionKey = QStringLiteral("Data Version");
const QString kChannelSection = QStringLiteral("channels");
const QString kFmSection = QStringLiteral("fm radio channels");
const QString kFunctionSection = QStringLiteral("function settings");
const QString kDtmfSection = QStringLiteral("dtmf");
const QString kDtmfCodeSection = QStringLiteral("dtmf codes");
const QString kMessageSection = QStringLiteral("embedded message");
const QString kTestSection = QStringLiteral("test frequencies");
// Key of the VFO channel in the channels section; fromYaml matches it without regard to case, and
// every other channel key must be a number.
const QString kVfo = QStringLiteral("VFO");
// Written for an FM channel that is flagged empty and holds no digits; on read, in any case, it
// sets the channel empty again.
const QString kUnused = QStringLiteral("unused");

// The digits a frequency field holds when it holds nothing else, or -1.
template <std::size_t N>
qint64 canonicalUnits(const FixedText<N> &f)
{
    // Any byte outside 0-9 makes the field no frequency, a padding blank or NUL included:
    // "04385000" gives 4385000, while "0438500 " gives -1 and the caller then writes the bytes as
    // they are.
    const QByteArray raw = f.raw();
    qint64 v = 0;
    for (char ch : raw) {
        if (ch < '0' || ch > '9')
            return -1;
        v = v * 10 + (ch - '0');
    }
    return v;
}

// Writes a value as N digits with leading zeros: 4385000 in an 8-wide field becomes "04385000".
// rightJustified does not cut a longer number, so the callers first keep the value below 10 to the
// N, or below 10000000 for the 7-digit offset.
template <std::size_t N>
FixedText<N> digitsField(qint64 units)
{
    FixedText<N> f;
    f.set(QByteArray::number(units).rightJustified(qsizetype(N), '0'));
    return f;
}

// How a text field fills the characters after its text: with blanks (as the
// windows write), a NUL then blanks (as the radio's memory gives it), or NULs
// (a field nothing has written). Readers see the same text in all three; the
// text names the form with a tag so that the bytes come back as they were.
enum class Pad { Blanks, Nul, Zeros };
// YAML tags for the Nul and Zeros forms; the Blanks form is written untagged, and on read any
// other tag, or none, counts as Blanks.
const std::string kNulTag = "!nul", kZerosTag = "!zeros";

// Builds the field bytes of a text in one of the three forms. paddedForm compares them with a
// field to recover its form, and the readers use them to rebuild the field.
template <std::size_t N>
FixedText<N> padded(const QByteArray &text, Pad pad)
{
    FixedText<N> f;
    if (pad == Pad::Zeros) {
        // Zeros form: all N bytes set to NUL, then the text copied over the start; a text longer
        // than N is cut at N bytes.
        f.fill('\0');
        std::memcpy(f.b.data(), text.constData(), std::min<std::size_t>(N, std::size_t(text.size())));
    } else if (pad == Pad::Nul) {
        f.setWithNul(text);
    } else {
        f.set(text);
    }
    return f;
}

// Accepts printable ASCII only, from blank to tilde. An empty text passes, which lets a field
// holding nothing but padding be written as an empty string.
bool printable(const QByteArray &t)
{
    return std::all_of(t.begin(), t.end(), [](char ch) { return ch >= 0x20 && ch <= 0x7e; });
}

// The text and the form of a field that holds printable ASCII in one of the three forms.
template <std::size_t N>
std::optional<std::pair<QByteArray, Pad>> paddedForm(const FixedText<N> &f)
{
    // The forms are tried in this order, and the first that rebuilds exactly the field's bytes
    // wins. A text that fills every byte is rebuilt alike by all three forms, so it is written
    // untagged. Bytes that no form rebuilds give nothing, and the callers fall back to stored
    // bytes.
    const QByteArray t = f.trimmedBytes();
    if (!printable(t))
        return std::nullopt;
    for (Pad p : {Pad::Blanks, Pad::Nul, Pad::Zeros})
        if (padded<N>(t, p) == f)
            return std::pair(t, p);
    return std::nullopt;
}

// Direction 1 is written with a minus sign and any other direction with a plus. The shift field
// calls this only for directions 1 and 2, the same mapping its reader applies.
QString shiftText(qint64 units, int dir)
{
    return (dir == 1 ? QStringLiteral("-") : QStringLiteral("+")) + Frequency::fromUnits(units).shortText();
}

using Names = QList<QPair<QString, int>>;  // name, stored value

// English texts: the keys and names of the text are the same for every reader.
struct English {
    // The language file's path; when it is empty, every text comes from the English fallback.
    QString file;
    // Looks the id up in the language file and uses the fallback when the file or the text is
    // missing. A fallback of "?" becomes "#id", such as "#1234", so keys without an English text
    // of their own still differ from one another and keep matching on read.
    QString operator()(int id, const char *fallback) const
    {
        const QString t = file.isEmpty() ? QString() : langTextFromFile(file, id);
        if (!t.isEmpty())
            return t;
        // Without the language file the text still tells its names apart.
        return qstrcmp(fallback, "?") == 0 ? QStringLiteral("#%1").arg(id) : QString::fromLatin1(fallback);
    }
    // Stored values are list positions, not language ids: {{15046, "Low"}, {15044, "High"}} gives
    // Low = 0 and High = 1.
    Names names(std::initializer_list<std::pair<int, const char *>> list) const
    {
        Names n;
        int v = 0;
        for (const auto &[id, fb] : list)
            n.append({(*this)(id, fb), v++});
        return n;
    }
};

// Numbers the names from `first` up in list order; "Off" followed by seconds(1, 16) gives Off = 0,
// 1s = 1, up to 16s = 16.
Names plainNames(const QStringList &l, int first = 0)
{
    Names n;
    for (const QString &s : l)
        n.append({s, first++});
    return n;
}

// Both ends are included: seconds(1, 3) gives "1s", "2s", "3s".
QStringList seconds(int from, int to)
{
    QStringList e;
    for (int n = from; n <= to; ++n)
        e << QStringLiteral("%1s").arg(n);
    return e;
}

std::string utf8(const QString &s) { return s.toStdString(); }

// ---- writing ----

struct Out {
    // Each value method writes exactly one YAML value, so it must follow a key() or sit inside a
    // sequence the caller has opened.
    YAML::Emitter e;
    void key(const QString &k) { e << YAML::Key << utf8(k) << YAML::Value; }
    // Double quotes keep leading and trailing blanks and an empty string, which a plain YAML
    // scalar would lose or read as null.
    void text(const QString &t) { e << YAML::DoubleQuoted << utf8(t); }
    void plain(const QString &t) { e << utf8(t); }
    void number(int v) { e << v; }
    // LocalTag("stored") is emitted as the !stored tag that In::stored compares with kStoredTag.
    void storedInt(int v) { e << YAML::LocalTag("stored") << v; }
    // Each byte becomes the character of the same code (Latin-1), so In::storedBytes, which
    // refuses characters above 0xff, gets the same bytes back. With the EscapeNonAscii charset
    // that toYaml sets, bytes above 0x7e appear as escapes.
    void storedBytes(const QByteArray &b)
    {
        e << YAML::LocalTag("stored") << YAML::DoubleQuoted << utf8(QString::fromLatin1(b));
    }
    // Writes a flow pair [number, "bytes"]. The shift, DTMF code and FM readers read it back, and
    // each of them wants exactly two items.
    void storedPair(int n, const QByteArray &b)
    {
        e << YAML::LocalTag("stored") << YAML::Flow << YAML::BeginSeq << n << YAML::DoubleQuoted
          << utf8(QString::fromLatin1(b)) << YAML::EndSeq;
    }
    // Writes the name of the first entry whose stored value matches. A value that no entry names
    // is written as !stored: TX power 2, with Low = 0 and High = 1, becomes !stored 2.
    void choice(const Names &names, int v)
    {
        for (const auto &[name, value] : names)
            if (value == v) {
                plain(name);
                return;
            }
        storedInt(v);
    }
    template <std::size_t N>
    void frequency(const FixedText<N> &f)
    {
        // Handles three cases. A field of digits only is written in MHz. A field holding nothing
        // but padding is written as an empty quoted text tagged with its form. Anything else, such
        // as digits mixed with blanks, goes out as stored bytes.
        const qint64 u = canonicalUnits(f);
        const auto form = paddedForm(f);
        if (u >= 0)
            plain(Frequency::fromUnits(u).text());
        else if (form && form->first.isEmpty())
            paddedText(*form);  // no frequency
        else
            storedBytes(f.raw());
    }
    void paddedText(const std::pair<QByteArray, Pad> &form)
    {
        // The tag precedes the quoted text, so In::pad finds it on the same scalar when the field
        // is read back.
        if (form.second == Pad::Nul)
            e << YAML::LocalTag("nul");
        else if (form.second == Pad::Zeros)
            e << YAML::LocalTag("zeros");
        text(QString::fromLatin1(form.first));
    }
    template <std::size_t N>
    void fixedText(const FixedText<N> &f)
    {
        if (const auto form = paddedForm(f))
            paddedText(*form);
        else
            storedBytes(f.raw());
    }
};

// ---- reading ----

struct In {
    // The caller's list: every reader appends here and carries on, so one pass reports every
    // problem in the text.
    QList<YamlProblem> &problems;

    // Turns yaml-cpp's 0-based mark into a 1-based line and column. A node without a mark gives 0
    // and 0, which yamlProblemText shows without a position.
    void problem(const YAML::Node &n, const Message &m)
    {
        const YAML::Mark mark = n.Mark();
        problems.append({mark.is_null() ? 0 : mark.line + 1, mark.is_null() ? 0 : mark.column + 1, m});
    }
    static bool stored(const YAML::Node &n) { return n.Tag() == kStoredTag; }
    // Any tag other than the two pad tags, no tag included, means the Blanks form.
    static Pad pad(const YAML::Node &n)
    {
        return n.Tag() == kNulTag ? Pad::Nul : n.Tag() == kZerosTag ? Pad::Zeros : Pad::Blanks;
    }
    static QString scalar(const YAML::Node &n) { return QString::fromStdString(n.Scalar()); }
    // Sequences, maps and a key given with no value at all (a null node) fail here and are noted
    // as needing one value.
    bool isScalar(const YAML::Node &n, const QString &what)
    {
        if (n.IsScalar())
            return true;
        problem(n, {kYamlBadValue, {QString(), what, QStringLiteral("one value")}});
        return false;
    }
    // The default range is that of a signed 16-bit value. The text is trimmed and read in base 10,
    // so " 12 " gives 12, while "1.5" or "0x10" is refused with the range named in the message.
    std::optional<int> storedInt(const YAML::Node &n, const QString &what, int lo = -32768, int hi = 32767)
    {
        if (!isScalar(n, what))
            return std::nullopt;
        bool ok = false;
        const int v = scalar(n).trimmed().toInt(&ok);
        if (!ok || v < lo || v > hi) {
            problem(n, {kYamlBadStored, {scalar(n), what, QString::number(lo), QString::number(hi)}});
            return std::nullopt;
        }
        return v;
    }
    // The exact bytes of a field of `width` characters.
    std::optional<QByteArray> storedBytes(const YAML::Node &n, const QString &what, int width)
    {
        if (!isScalar(n, what))
            return std::nullopt;
        const QString s = scalar(n);
        QByteArray b;
        for (QChar ch : s) {
            if (ch.unicode() > 0xff) {
                b.clear();
                break;
            }
            b.append(char(ch.unicode()));
        }
        if (b.size() != width || s.size() != width) {
            problem(n, {kYamlBadBytes, {s, what, QString::number(width)}});
            return std::nullopt;
        }
        return b;
    }
    // Whether the value was given as the windows show it (true) or as stored (false).
    std::optional<bool> choice(const YAML::Node &n, const QString &what, const Names &names, Int &out)
    {
        // A !stored value is taken as a number in the default range, without any check against the
        // names.
        if (stored(n)) {
            const auto v = storedInt(n, what);
            if (v)
                out = Int(*v);
            return v ? std::optional<bool>(false) : std::nullopt;
        }
        if (!isScalar(n, what))
            return std::nullopt;
        // A plain value is trimmed and matched without regard to case, so "high" finds High.
        const QString s = scalar(n).trimmed();
        for (const auto &[name, value] : names)
            if (name.compare(s, Qt::CaseInsensitive) == 0) {
                out = Int(value);
                return true;
            }
        QStringList all;
        for (const auto &nv : names)
            all << nv.first;
        // A refusal lists the accepted names, cut to the first 20 and followed by "..." for long
        // lists such as the tones.
        if (all.size() > 20)
            all = all.mid(0, 20) << QStringLiteral("...");
        problem(n, {kYamlBadValue, {s, what, all.join(QStringLiteral(", "))}});
        return std::nullopt;
    }
    // Hidden fields have no names. The plain number counts as stored (false), so the rules never
    // judge it and getFields never marks it.
    std::optional<bool> plainInt(const YAML::Node &n, const QString &what, Int &out)
    {
        const auto v = storedInt(n, what);
        if (v)
            out = Int(*v);
        return v ? std::optional<bool>(false) : std::nullopt;
    }
    // The common start of the text fields: a `!stored` value is taken as its
    // bytes (false: as stored), a value that is no scalar is a problem
    // (nothing); otherwise the field reads the scalar itself (no early result).
    template <std::size_t N>
    std::optional<std::optional<bool>> storedOrNotScalar(const YAML::Node &n, const QString &what, FixedText<N> &out)
    {
        if (stored(n)) {
            const auto b = storedBytes(n, what, int(N));
            if (b)
                out.set(*b);
            return b ? std::optional<bool>(false) : std::optional<bool>();
        }
        if (!isScalar(n, what))
            return std::optional<bool>();
        return std::nullopt;
    }
    template <std::size_t N>
    std::optional<bool> frequency(const YAML::Node &n, const QString &what, FixedText<N> &out)
    {
        if (const auto early = storedOrNotScalar(n, what, out))
            return *early;
        // An empty text means no frequency: the field gets the padding its tag names and no
        // digits.
        if (scalar(n).trimmed().isEmpty()) {
            out = padded<N>(QByteArray(), pad(n));  // no frequency
            return true;
        }
        const auto f = Frequency::parse(scalar(n));
        // limit is 10 to the N, the first value that no longer fits in N digits; with N = 8 it is
        // 100000000.
        qint64 limit = 1;
        for (std::size_t i = 0; i < N; ++i)
            limit *= 10;
        if (!f || f->units() >= limit) {
            problem(n, {kYamlBadValue, {scalar(n), what, QStringLiteral("MHz, 438.50000")}});
            return std::nullopt;
        }
        out = digitsField<N>(f->units());
        return true;
    }
    template <std::size_t N>
    std::optional<bool> fixedText(const YAML::Node &n, const QString &what, FixedText<N> &out)
    {
        if (const auto early = storedOrNotScalar(n, what, out))
            return *early;
        const QString s = scalar(n);
        // The text must fit in N characters and be printable ASCII. Both faults are reported with
        // the same too-large message, which names the width.
        bool ok = s.size() <= qsizetype(N);
        for (QChar ch : s)
            ok = ok && ch.unicode() >= 0x20 && ch.unicode() <= 0x7e;
        if (!ok) {
            problem(n, {kYamlTooLarge, {s, what, QString::number(N)}});
            return std::nullopt;
        }
        // toLatin1 is exact here, since every character was just checked to be ASCII.
        out = padded<N>(s.toLatin1(), pad(n));
        return true;
    }
};

// A field of a record of type R: its key, how it is written and read. `get`
// tells whether the value came in the windows' terms (checked by the rules) or
// as stored; nothing when it was refused (the problem is noted).
template <class R>
struct Field {
    // Compared with the keys in the text without regard to case; written as it stands.
    QString key;
    int channelField = 0;  // the write-back's field id, for channel fields
    // Writes the value in the windows' terms where it can and falls back to stored form on its
    // own.
    std::function<void(Out &, const R &)> put;
    std::function<std::optional<bool>(In &, const YAML::Node &, R &)> get;
    // Only the channel fields set this. toYaml calls it only for channels, when checkChannel
    // reports that the windows would not keep the value.
    std::function<void(Out &, const R &)> putStored;  // the record's value as it stands
};

// The lambdas capture `names` and `key` by value, so the returned Field stays valid after the list
// it was built from is gone.
template <class R>
Field<R> choiceField(const QString &key, Int R::*m, const Names &names, int fieldId = 0)
{
    return {key, fieldId, [=](Out &o, const R &r) { o.choice(names, r.*m); },
            [=](In &in, const YAML::Node &n, R &r) { return in.choice(n, key, names, r.*m); },
            [=](Out &o, const R &r) { o.storedInt(r.*m); }};
}

// Hidden values are plain numbers both ways, with no tag and field id 0. The rules never judge
// them, and the export never swaps them for the stored form.
template <class R>
Field<R> hiddenField(const QString &key, Int R::*m)
{
    return {key, 0, [=](Out &o, const R &r) { o.number(r.*m); },
            [=](In &in, const YAML::Node &n, R &r) { return in.plainInt(n, key, r.*m); },
            [=](Out &o, const R &r) { o.number(r.*m); }};
}

// The stored writer outputs the field's exact bytes, whatever the windows would make of them.
template <class R, std::size_t N>
Field<R> textField(const QString &key, FixedText<N> R::*m, int fieldId = 0)
{
    return {key, fieldId, [=](Out &o, const R &r) { o.fixedText(r.*m); },
            [=](In &in, const YAML::Node &n, R &r) { return in.fixedText(n, key, r.*m); },
            [=](Out &o, const R &r) { o.storedBytes((r.*m).raw()); }};
}

template <class R, std::size_t N>
Field<R> frequencyField(const QString &key, FixedText<N> R::*m, int fieldId = 0)
{
    return {key, fieldId, [=](Out &o, const R &r) { o.frequency(r.*m); },
            [=](In &in, const YAML::Node &n, R &r) { return in.frequency(n, key, r.*m); },
            [=](Out &o, const R &r) { o.storedBytes((r.*m).raw()); }};
}

// Every tone code from 0 to kToneCodeCount - 1 gets its ToneText name, so choice() writes any
// in-range tone by name.
Names toneNames()
{
    Names n;
    for (int code = 0; code < kToneCodeCount; ++code)
        n.append({ToneText(code, QStringLiteral("Off")), code});
    return n;
}

QList<Field<Channel>> channelFieldList(const English &t)
{
    using C = Channel;
    // Built on the first call and shared by every later one.
    static const Names tones = toneNames();
    const Names noYes = t.names({{14017, "No"}, {14018, "Yes"}});
    // Auto-dial memory: Off is 0, followed by codes 1 to kDtmfCodes under their own numbers.
    Names call{{t(14013, "Off"), 0}};
    for (int i = 1; i <= kDtmfCodes; ++i)
        call.append({QString::number(i), i});
    const QString shiftKey = t(15100, "TX Offset");
    const auto storedShift = [](Out &o, const C &c) { o.storedPair(c.OffsetDir, c.OffsetFre.raw()); };
    // Written forms: "0" for no shift and a zero offset. "0 (f)" for no shift with offset digits
    // left in the field, so those digits survive. "-f" or "+f" for direction 1 or 2 with a nonzero
    // offset. Any other mix, such as a shift with a zero offset or non-digit bytes, goes out as
    // the stored pair [direction, 7 bytes].
    Field<C> shift{shiftKey, FieldTxFre,
                   [storedShift](Out &o, const C &c) {
                       const qint64 u = canonicalUnits(c.OffsetFre);
                       if (u == 0 && c.OffsetDir == 0)
                           o.plain(QStringLiteral("0"));
                       else if (u > 0 && c.OffsetDir == 0)
                           o.plain(QStringLiteral("0 (%1)").arg(Frequency::fromUnits(u).text()));
                       else if (u > 0 && (c.OffsetDir == 1 || c.OffsetDir == 2))
                           o.plain(shiftText(u, c.OffsetDir));
                       else
                           storedShift(o, c);
                   },
                   [shiftKey](In &in, const YAML::Node &n, C &c) -> std::optional<bool> {
                       if (In::stored(n)) {
                           // The stored form must be a two-item sequence: a direction from 0 to
                           // 255 and exactly 7 bytes.
                           if (!n.IsSequence() || n.size() != 2) {
                               in.problem(n, {kYamlBadValue, {QString(), shiftKey, QStringLiteral("!stored [2, \"0760000\"]")}});
                               return std::nullopt;
                           }
                           const auto dir = in.storedInt(n[0], shiftKey, 0, 255);
                           const auto bytes = in.storedBytes(n[1], shiftKey, 7);
                           if (!dir || !bytes)
                               return std::nullopt;
                           c.OffsetDir = Byte(*dir);
                           c.OffsetFre.set(*bytes);
                           return false;
                       }
                       if (!in.isScalar(n, shiftKey))
                           return std::nullopt;
                       QString s = In::scalar(n).trimmed();
                       // Matches the "0 (f)" form the writer uses to keep offset digits when there
                       // is no shift; it reads back as direction 0 with those digits.
                       static const QRegularExpression kept(QStringLiteral("^0 *\\(([0-9.]+)\\)$"));
                       if (const auto m = kept.match(s); m.hasMatch()) {
                           const auto f = Frequency::parse(m.captured(1));
                           // The offset has 7 digits, so its value must stay below 10000000.
                           if (!f || f->units() >= 10000000) {
                               in.problem(n, {kYamlBadValue, {In::scalar(n), shiftKey, QStringLiteral("+7.6, -5, 0")}});
                               return std::nullopt;
                           }
                           c.OffsetDir = 0;
                           c.OffsetFre = digitsField<7>(f->units());
                           return true;
                       }
                       // A leading minus gives direction 1 and a plus gives direction 2, the
                       // reverse of shiftText; no sign leaves 0.
                       int dir = 0;
                       if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-'))) {
                           dir = s.startsWith(QLatin1Char('-')) ? 1 : 2;
                           s = s.mid(1);
                       }
                       const auto f = Frequency::parse(s);
                       // A nonzero offset needs a sign. A zero offset with a sign, such as "+0",
                       // is taken as no shift, with direction 0.
                       if (!f || f->units() >= 10000000 || (f->units() != 0 && dir == 0)) {
                           in.problem(n, {kYamlBadValue, {In::scalar(n), shiftKey, QStringLiteral("+7.6, -5, 0")}});
                           return std::nullopt;
                       }
                       c.OffsetDir = Byte(f->units() == 0 ? 0 : dir);
                       c.OffsetFre = digitsField<7>(f->units());
                       return true;
                   },
                   storedShift};
    // This is the order in which the keys are written for each channel; on read they are accepted
    // in any order.
    return {
        frequencyField(t(15002, "RX Frequency"), &C::RxFre, FieldRxFre),
        shift,
        textField(t(15004, "Channel Name"), &C::ChName, FieldChName),
        choiceField(t(15005, "CTCSS/DCS Decode"), &C::CTCSS_DCS_Decode, tones, FieldDecode),
        choiceField(t(15006, "CTCSS/DCS Encode"), &C::CTCSS_DCS_Encode, tones, FieldEncode),
        choiceField(t(15007, "TX Power"), &C::TXPower, t.names({{15046, "Low"}, {15044, "High"}}), FieldTxPower),
        choiceField(t(15008, "Optional Signalling"), &C::OptSignal, t.names({{15030, "Off"}, {15043, "DTMF"}}),
                    FieldOptSignal),
        choiceField(t(15009, "PTT ID"), &C::PTTID,
                    t.names({{15030, "Off"}, {15037, "Begin (BOT)"}, {15038, "End (EOT)"}, {15039, "Begin and End"}}),
                    FieldPttId),
        choiceField(t(15010, "Channel Spacing"), &C::W_N,
                    t.names({{15040, "12.5 kHz"}, {15041, "20 kHz"}, {15042, "25 kHz"}}), FieldWN),
        choiceField(t(15011, "Busy Channel Lockout"), &C::BCLockout,
                    t.names({{15030, "Off"}, {15031, "Carrier"}, {15032, "CTCSS/DCS"}}), FieldBcLockout),
        choiceField(t(15012, "Scrambler/Talkaround"), &C::Reverse_TalkAround,
                    t.names({{15034, "Scrambler"}, {15035, "Talkaround"}}), FieldReverseTalkAround),
        choiceField(t(15013, "Auto-Dial Memory"), &C::Call, call, FieldCall),
        choiceField(t(15022, "Signalling Relation"), &C::SignalRelation, t.names({{15050, "And"}, {15051, "Or"}}),
                    FieldSignalRelation),
        textField(t(15021, "ID Code"), &C::IdCode, FieldIdCode),
        choiceField(t(15014, "Scan Skip"), &C::ScanSkip, noYes, FieldScanSkip),
        choiceField(t(15015, "Voice Encryption"), &C::VoiceEncrypt, noYes, FieldVoiceEncrypt),
        choiceField(t(15016, "TX Inhibit"), &C::TxInhibit, noYes, FieldTxInhibit),
        choiceField(t(15017, "Talkaround"), &C::Talkaround, noYes, FieldTalkaround),
        choiceField(t(15018, "Scrambler"), &C::Scrambler, noYes, FieldScrambler),
        choiceField(t(15019, "Whisper"), &C::Whisper, noYes, FieldWhisper),
        choiceField(t(15020, "Compander"), &C::Compander, noYes, FieldCompander),
        hiddenField(t(28601, "RX Step 6.25 kHz"), &C::RxStep625),
        hiddenField(t(28602, "Offset Step 6.25 kHz"), &C::OffsetStep625),
        hiddenField(t(28604, "ID Code Length Limit"), &C::IdCodeMaxLen),
        hiddenField(t(28603, "Reserved"), &C::ChSpareA),
        hiddenField(QStringLiteral("Empty"), &C::ChEmpty),
    };
}

QList<Field<Configuration>> modelFieldList(const English &t)
{
    using D = Configuration;
    // Only band indexes that IsKnownBand accepts get a name; any other index is written and read
    // as !stored.
    Names bands;
    for (int i = 0; i < 256; ++i)
        if (IsKnownBand(i))
            bands.append({BandTextOf(i), i});
    const QString bandKey = t(13002, "Frequency Band");
    // The model name and band have no stored writer; they are not channel fields, so toYaml never
    // asks for one.
    return {
        {t(13001, "Model"), 0, [](Out &o, const D &d) { o.fixedText(d.ModelInfo.ModelName); },
         [k = t(13001, "Model")](In &in, const YAML::Node &n, D &d) { return in.fixedText(n, k, d.ModelInfo.ModelName); }, {}},
        {bandKey, 0, [bands](Out &o, const D &d) { o.choice(bands, d.ModelInfo.BandIdx); },
         [bands, bandKey](In &in, const YAML::Node &n, D &d) { return in.choice(n, bandKey, bands, d.ModelInfo.BandIdx); }, {}},
        textField(kDataVersionKey, &D::Version),
    };
}

QList<Field<Configuration>> functionFieldList(const English &t)
{
    using namespace optfeat;
    using D = Configuration;
    // Combo settings come first, in combo order, then the check boxes, the power-on text and the
    // reserved flag. A setting whose id maps to no FunctionSettings field is left out.
    QList<Field<D>> out;
    const QString off = t(14013, "Off");
    for (int combo = 0; combo < kComboCount; ++combo) {
        const int id = settingIdOfCombo(combo);
        Int FunctionSettings::*m = fieldOf(id);
        if (!m)
            continue;
        // This one combo gets a key of its own instead of its label text.
        const QString key = combo == comboOfSettingId(IdChDispSub) ? t(28606, "Channel Display Shows")
                                                                   : t(labelTextId(combo), "?");
        if (isChannelList(combo)) {
            // The channels the list offers follow the configuration being read.
            const auto offered = [combo](const D &d) {
                // The offered channels depend on the combo: priority, current or FM channel
                // choices, each worked out from the configuration passed in.
                return combo == IdPriorityCh ? priorityChoices(d)
                       : combo == IdCurCh    ? currentChannelChoices(d)
                                             : fmChannelChoices(d);
            };
            // The priority channel also offers Off as 0. The names are rebuilt on every call from
            // the configuration being written or filled.
            const auto names = [=](const D &d) {
                Names n;
                if (combo == IdPriorityCh)
                    n.append({off, 0});
                for (int ch : offered(d))
                    n.append({QString::number(ch), ch});
                return n;
            };
            out.append({key, 0, [=](Out &o, const D &d) { o.choice(names(d), d.opt().*m); },
                        [=](In &in, const YAML::Node &n, D &d) { return in.choice(n, key, names(d), d.opt().*m); }, {}});
            continue;
        }
        Names names;
        const QList<EntryText> entries = fixedEntries(combo);
        // An entry is named by its language text when it has an id, otherwise by its literal; its
        // stored value is the one valueForPosition gives for that position.
        for (int pos = 0; pos < entries.size(); ++pos)
            names.append({entries[pos].langId ? t(entries[pos].langId, "?") : entries[pos].literal, valueForPosition(id, pos)});
        out.append({key, 0, [=](Out &o, const D &d) { o.choice(names, d.opt().*m); },
                    [=](In &in, const YAML::Node &n, D &d) { return in.choice(n, key, names, d.opt().*m); }, {}});
    }
    // Check boxes read Off = 0 and On = 1.
    const Names onOff = t.names({{16046, "Off"}, {16047, "On"}});
    for (int j = 0; j < kCheckCount; ++j) {
        const int id = settingIdOfCheck(j);
        Int FunctionSettings::*m = fieldOf(id);
        if (!m)
            continue;
        const QString key = t(checkCaptionId(j), "?");
        out.append({key, 0, [=](Out &o, const D &d) { o.choice(onOff, d.opt().*m); },
                    [=](In &in, const YAML::Node &n, D &d) { return in.choice(n, key, onOff, d.opt().*m); }, {}});
    }
    const QString textKey = t(16039, "Power-On Text");
    out.append({textKey, 0, [](Out &o, const D &d) { o.fixedText(d.opt().PowerOnText); },
                [textKey](In &in, const YAML::Node &n, D &d) { return in.fixedText(n, textKey, d.opt().PowerOnText); }, {}});
    const QString spareKey = t(28603, "Reserved");
    // The reserved flag is a plain number both ways, like the hidden channel fields.
    out.append({spareKey, 0, [](Out &o, const D &d) { o.number(d.opt().SpareFlag); },
                [spareKey](In &in, const YAML::Node &n, D &d) { return in.plainInt(n, spareKey, d.opt().SpareFlag); }, {}});
    return out;
}

// One field type serves the four DTMF codes of the settings and, through the PttIdBot slot, the
// auto-dial codes.
Field<DtmfSettings> codeField(const QString &key, DtmfCode DtmfSettings::*m)
{
    // Up to 16 DTMF symbols; an empty code matches as well.
    static const QRegularExpression digits(QStringLiteral("^[0-9A-D*#]{0,16}$"));
    return {key, 0,
            [m](Out &o, const DtmfSettings &d) {
                const DtmfCode &c = d.*m;
                const auto form = paddedForm(c.Digits);
                // A code is written as text only when its digits are DTMF symbols in a known
                // padding form and CodeLen equals their count. "123" with CodeLen 3 is written as
                // "123"; CodeLen 4 over the same digits goes out as the stored pair [4, and the 16
                // bytes].
                if (form && digits.match(QString::fromLatin1(form->first)).hasMatch() && c.CodeLen == form->first.size())
                    o.paddedText(*form);
                else
                    o.storedPair(c.CodeLen, c.Digits.raw());
            },
            [key, m](In &in, const YAML::Node &n, DtmfSettings &d) -> std::optional<bool> {
                DtmfCode &c = d.*m;
                if (In::stored(n)) {
                    // The stored form has two items: a length in the default range and exactly 16
                    // bytes. The two are taken without any check against each other.
                    if (!n.IsSequence() || n.size() != 2) {
                        in.problem(n, {kYamlBadValue, {QString(), key, QStringLiteral("!stored [3, \"123             \"]")}});
                        return std::nullopt;
                    }
                    const auto len = in.storedInt(n[0], key);
                    const auto bytes = in.storedBytes(n[1], key, 16);
                    if (!len || !bytes)
                        return std::nullopt;
                    c.CodeLen = Int(*len);
                    c.Digits.set(*bytes);
                    return false;
                }
                if (!in.isScalar(n, key))
                    return std::nullopt;
                // The text is trimmed and uppercased, so "a1" reads as A1. CodeLen becomes the
                // text's length: "123" gives 3 and, untagged, "123" followed by 13 blanks.
                const QString s = In::scalar(n).trimmed().toUpper();
                if (!digits.match(s).hasMatch()) {
                    in.problem(n, {kYamlBadValue, {In::scalar(n), key, QStringLiteral("0-9, A-D, *, # (16 at most)")}});
                    return std::nullopt;
                }
                c.CodeLen = Int(s.size());
                c.Digits = padded<16>(s.toLatin1(), In::pad(n));
                return true;
            },
            {}};
}

QList<Field<DtmfSettings>> dtmfFieldList(const English &t)
{
    using T = DtmfSettings;
    // Timing names are the milliseconds as text. Each is stored as its millisecond value divided
    // by kDtmfTimeUnitMs, using integer division.
    const auto timing = [&](DtmfTiming which) {
        Names n;
        for (int ms : dtmfTimingEntries(which))
            n.append({QString::number(ms), ms / kDtmfTimeUnitMs});
        return n;
    };
    // The Off text shared by the group code and the auto reset time.
    const QString off = t(18043, "Off");
    // Plain name lists use their positions as values. The group code reads Off = 0, then A = 1
    // through # = 6; the auto reset time reads Off = 0, then 1s to 15s as 1 to 15.
    QList<Field<T>> out = {
        choiceField(t(18005, "DTMF Speed (ms)"), &T::DtmfRate, timing(DtmfTiming::Rate)),
        choiceField(t(18006, "First Digit Time (ms)"), &T::FirstDigitTime, timing(DtmfTiming::FirstDigitTime)),
        choiceField(t(18007, "First Digit Delay (ms)"), &T::FirstDigitDelay, timing(DtmfTiming::FirstDigitDelay)),
        choiceField(t(18008, "* and # Tone (ms)"), &T::StarHashTime, timing(DtmfTiming::StarHashTime)),
        choiceField(t(18009, "D Key"), &T::DKey, plainNames(QStringList{t(18040, "Off")} + seconds(1, 16))),
        choiceField(t(18030, "DTMF Sidetone"), &T::Sidetone, t.names({{16046, "Off"}, {16047, "On"}})),
        codeField(t(18016, "PTT ID Begin (BOT)"), &T::PttIdBot),
        codeField(t(18017, "PTT ID End (EOT)"), &T::PttIdEot),
        choiceField(t(18010, "DTMF Signalling"), &T::DtmfSignal, t.names({{18041, "Standard"}, {18042, "Fixed 3-Digit ID"}})),
        choiceField(t(18011, "Call Alert/Auto Answer"), &T::CallAlert,
                    t.names({{18043, "Off"}, {18044, "Call Alert"}, {18045, "Auto Answer"}})),
        choiceField(t(18013, "Separator Code"), &T::SepCode, plainNames(dtmfSeparatorEntries())),
        choiceField(t(18014, "Group Code"), &T::GroupCode, plainNames({off, "A", "B", "C", "D", "*", "#"})),
        choiceField(t(18015, "Auto Reset Time"), &T::AutoResetTime, plainNames(QStringList{off} + seconds(1, 15))),
        codeField(t(18018, "Remote Stun"), &T::StunCode),
        codeField(t(18019, "Remote Kill"), &T::KillCode),
        choiceField(t(18012, "Auto Answer"), &T::AutoAnswer,
                    t.names({{18046, "Tone"}, {18047, "ID Code"}, {18048, "Tone and ID Code"}})),
    };
    return out;
}


template <class R>
void putFields(Out &o, const QList<Field<R>> &fields, const R &r)
{
    // Every field is written in list order with its put; the stored writers are used only for
    // channels.
    o.e << YAML::BeginMap;
    for (const Field<R> &f : fields) {
        o.key(f.key);
        f.put(o, r);
    }
    o.e << YAML::EndMap;
}

// Reads a map of fields; returns the marks of the fields given in the windows'
// terms, by channel field id. `present` gets the channel field ids given in
// any form.
template <class R>
QHash<int, YAML::Node> getFields(In &in, const YAML::Node &map, const QList<Field<R>> &fields, R &r,
                                 QSet<int> *present = nullptr)
{
    QHash<int, YAML::Node> given;
    // A section that is no map counts as one problem and leaves every field of r as it was.
    if (!map.IsMap()) {
        in.problem(map, {kYamlNeedMap, {}});
        return given;
    }
    QSet<QString> seen;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Keys are trimmed and matched without regard to case. A second key naming the same field
        // in any spelling, such as "Model" and "MODEL", is noted and its value ignored.
        const QString key = In::scalar(it->first).trimmed();
        const auto f = std::find_if(fields.begin(), fields.end(),
                                    [&](const Field<R> &x) { return x.key.compare(key, Qt::CaseInsensitive) == 0; });
        if (f == fields.end()) {
            in.problem(it->first, {kYamlUnknownKey, {key}});
            continue;
        }
        if (seen.contains(f->key)) {
            in.problem(it->first, {kYamlTwice, {key}});
            continue;
        }
        seen.insert(f->key);
        if (present && f->channelField)
            present->insert(f->channelField);
        // A field the text leaves out keeps r's value. A refused value does too, since each reader
        // writes only when it succeeds.
        const auto how = f->get(in, it->second, r);
        // Only channel fields given in the windows' terms (true) are marked; stored values are not
        // judged by the rules later.
        if (how && *how && f->channelField)
            given.insert(f->channelField, it->second);
    }
    return given;
}

// The value of `key` (compared as the fields compare keys) in a map; a null
// node when the map does not hold it.
YAML::Node valueOf(const YAML::Node &map, const QString &key)
{
    if (!map.IsMap())
        return YAML::Node();
    // Only the first matching key counts here; getFields notes any later duplicate as a problem.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (In::scalar(it->first).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return it->second;
    return YAML::Node();
}

// Answers every prompt the writer raises: Yes to yes/no questions and Ok to anything else, so the
// writer runs without a person.
struct SilentPrompt final : UserPrompt {
    Answer ask(const Prompt &p) override
    {
        return p.buttons == Buttons::YesNo || p.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
};

// Turns a stored frequency text into MHz text, or an empty text when TrimFixed's result is not a
// number.
QString mhz(const QString &stored)
{
    bool ok = false;
    const qint64 u = TrimFixed(stored).toLongLong(&ok);
    return ok ? Frequency::fromUnits(u).text() : QString();
}

struct RulesCheck {
    QHash<int, QString> notKept;  // field id -> the rules' reason; empty: they store something else
    Channel stored;               // the channel as the rules store it
};

// The fields of the channel at `index` that the write-back would not store as
// they stand when a user typed them into the channel's window one by one.
// `withSteps`: a frequency counts as kept only with the raster flag the rules
// give it (the export writes it in MHz only then, and the import lets a
// frequency in MHz take the rules' flag).
RulesCheck checkChannel(const AppState &base, const Configuration &d, int index, ChannelWriter &writer, bool withSteps)
{
    const Channel &c = d.Ch[std::size_t(index)];
    // The check works on copies; the caller's state and configuration are never changed.
    AppState s = base;
    s.WorkData = d;
    // The channel is taken out and the later ones are moved down a slot, so the commits below
    // start from a list without it. With 5 channels and index 1, slots 1 to 3 take the entries
    // from 2 to 4, ChCount becomes 4 and slot 4 is cleared.
    for (int i = index; i + 1 < usedChannelCount(d); ++i)
        s.WorkData.Ch[std::size_t(i)] = s.WorkData.Ch[std::size_t(i + 1)];
    s.WorkData.ChCount = Int(usedChannelCount(d) - 1);
    s.WorkData.Ch[std::size_t(s.WorkData.ChCount)] = Channel{};
    // The rules work with the band of the configuration being checked, not with the band the
    // program has open.
    SetBandFromIndex(s.band, d.ModelInfo.BandIdx);
    // The commits run with the UseOffset preference off, whatever the user set.
    s.prefs.UseOffset = false;
    SilentPrompt quiet;
    QHash<int, QString> refused;
    // Each field goes in as the text a person would type; a refusal keeps the writer's reason
    // under the field id.
    const auto put = [&](int field, const QString &v) {
        if (const Status st = writer.commit(s, &quiet, c.ChNo, field, v); !st)
            refused.insert(field, st.error);
    };
    // The RX frequency goes in first; the channel is looked up only after it, so the fields no
    // window edits can be copied in.
    put(FieldRxFre, mhz(c.RxFre.text()));
    if (const int i = FindChannel(s.WorkData, c.ChNo); i >= 0) {
        // Fields no window edits on this channel are what the channel holds.
        Channel &e = s.WorkData.Ch[std::size_t(i)];
        e.IdCodeMaxLen = c.IdCodeMaxLen;
        if (c.ChNo == kVfoChannel) {
            e.ChName = c.ChName;
            e.ScanSkip = c.ScanSkip;
        }
    }
    // The TX text comes from TxColumnText, built from the RX frequency, the offset digits and the
    // direction for the band.
    put(FieldTxFre, TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, s.band));
    const bool vfo = c.ChNo == kVfoChannel;
    // The VFO's name is not committed; it was copied in above.
    if (!vfo)
        put(FieldChName, c.ChName.text());
    // The tone the other is copied from goes last.
    if (c.CTCSS_DCS_Encode == 0) {
        put(FieldDecode, QString::number(c.CTCSS_DCS_Decode));
        put(FieldEncode, QString::number(c.CTCSS_DCS_Encode));
    } else {
        put(FieldEncode, QString::number(c.CTCSS_DCS_Encode));
        put(FieldDecode, QString::number(c.CTCSS_DCS_Decode));
    }
    // The choice fields are committed as plain numbers in this order, and the same table drives
    // the comparison below.
    static const std::pair<int, Int Channel::*> ints[] = {
        {FieldTxPower, &Channel::TXPower},         {FieldScanSkip, &Channel::ScanSkip},
        {FieldOptSignal, &Channel::OptSignal},     {FieldWN, &Channel::W_N},
        {FieldPttId, &Channel::PTTID},             {FieldReverseTalkAround, &Channel::Reverse_TalkAround},
        {FieldCall, &Channel::Call},               {FieldVoiceEncrypt, &Channel::VoiceEncrypt},
        {FieldTxInhibit, &Channel::TxInhibit},     {FieldTalkaround, &Channel::Talkaround},
        {FieldScrambler, &Channel::Scrambler},     {FieldWhisper, &Channel::Whisper},
        {FieldCompander, &Channel::Compander},     {FieldSignalRelation, &Channel::SignalRelation},
        {FieldBcLockout, &Channel::BCLockout}};
    for (const auto &[field, m] : ints)
        if (!vfo || field != FieldScanSkip)
            put(field, QString::number(c.*m));
    put(FieldIdCode, c.IdCode.text());

    // The result is read back from the copy. With no channel there, got is an empty channel and
    // every field below counts as not kept.
    const int i = FindChannel(s.WorkData, c.ChNo);
    const Channel got = i >= 0 ? s.WorkData.Ch[std::size_t(i)] : Channel{};
    // A refusal reason already noted is kept; otherwise a difference, or a missing channel, is
    // noted with an empty reason.
    const auto differs = [&](int field, bool d) {
        if ((d || i < 0) && !refused.contains(field))
            refused.insert(field, QString());
    };
    // With steps on, the RX frequency counts as kept only when the raster flag also matches.
    differs(FieldRxFre, got.RxFre != c.RxFre || (withSteps && got.RxStep625 != c.RxStep625));
    // Without a shift the offset's digits are no value a window shows: the
    // text keeps them beside the "0".
    differs(FieldTxFre, got.OffsetDir != c.OffsetDir
                            || (c.OffsetDir != 0 && (got.OffsetFre != c.OffsetFre
                                                     || (withSteps && got.OffsetStep625 != c.OffsetStep625))));
    // A text reads the same whatever fills the field after it.
    differs(FieldChName, got.ChName.text() != c.ChName.text() || !paddedForm(c.ChName));
    differs(FieldDecode, got.CTCSS_DCS_Decode != c.CTCSS_DCS_Decode);
    differs(FieldEncode, got.CTCSS_DCS_Encode != c.CTCSS_DCS_Encode);
    for (const auto &[field, m] : ints)
        differs(field, got.*m != c.*m);
    differs(FieldIdCode, got.IdCode.text() != c.IdCode.text() || !paddedForm(c.IdCode));
    return {refused, got};
}

// The VFO's number is written as "VFO"; every other channel is written as its number.
QString channelKey(int no) { return no == kVfoChannel ? kVfo : QString::number(no); }

} // namespace

bool isYamlName(const QString &path)
{
    // Case is ignored, so "x.YML" counts.
    return path.endsWith(QLatin1String(".yaml"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".yml"), Qt::CaseInsensitive);
}

QByteArray toYaml(const Configuration &d, const AppState &s, ChannelWriter &writer)
{
    // Keys and names use language file 1, the same file fromYaml uses, so an exported text reads
    // back with the same keys.
    const English t{s.paths.languageFile(languageFileName(1))};
    const QList<Field<Channel>> chFields = channelFieldList(t);
    Out o;
    // Non-ASCII characters, stored bytes above 0x7e among them, are written as escapes, so the
    // text stays ASCII.
    o.e.SetOutputCharset(YAML::EscapeNonAscii);
    o.e << YAML::Comment("LX-904P configuration (lx904p). A value tagged !stored is the record's own value,\n"
                         "kept as it stands because no window shows it: edit it only if you know the record.");
    o.e << YAML::BeginMap;

    o.e << YAML::Newline << YAML::Comment("Model and frequency band");
    o.key(kModelSection);
    putFields(o, modelFieldList(t), d);

    o.e << YAML::Newline << YAML::Comment("Channels by number (VFO is the VFO channel), as the channel edit window shows them");
    o.key(kChannelSection);
    o.e << YAML::BeginMap;
    // Each used channel is checked with steps on and keyed by its number; the text lists the
    // channels in record order.
    for (int i = 0; i < usedChannelCount(d); ++i) {
        const Channel &c = d.Ch[std::size_t(i)];
        const QHash<int, QString> notKept = checkChannel(s, d, i, writer, true).notKept;
        o.e << YAML::Key << utf8(channelKey(c.ChNo)) << YAML::Value << YAML::BeginMap;
        for (const Field<Channel> &f : chFields) {
            o.key(f.key);
            // The windows would not keep it as it stands: the record's value.
            if (f.channelField && notKept.contains(f.channelField)) {
                f.putStored(o, c);
                continue;
            }
            f.put(o, c);
        }
        o.e << YAML::EndMap;
    }
    o.e << YAML::EndMap;

    o.e << YAML::Newline << YAML::Comment("FM radio channels 1 to 20");
    o.key(kFmSection);
    o.e << YAML::BeginMap;
    // FM channels are keyed 1 to kFmChannels. An empty channel with no digits is written as
    // unused, tagged when its padding is not blanks. A channel in use whose digits-only frequency
    // the FM window keeps is written in MHz. Any other mix goes out as the stored pair [flag, 8
    // bytes].
    for (int i = 0; i < kFmChannels; ++i) {
        const FmChannel &f = d.RadioFre[std::size_t(i)];
        o.e << YAML::Key << i + 1 << YAML::Value;
        const auto form = paddedForm(f.FmFre);
        if (f.FmEmpty == 1 && form && form->first.isEmpty()) {
            if (form->second != Pad::Blanks)
                o.e << YAML::LocalTag(form->second == Pad::Nul ? "nul" : "zeros");
            o.plain(kUnused);
        }
        else if (f.FmEmpty == 0 && canonicalUnits(f.FmFre) >= 0
                 && fmFrequencyKept(Frequency::fromUnits(canonicalUnits(f.FmFre))))
            o.frequency(f.FmFre);
        else
            o.storedPair(f.FmEmpty, f.FmFre.raw());
    }
    o.e << YAML::EndMap;

    o.e << YAML::Newline << YAML::Comment("Function settings, as the function settings window names them");
    o.key(kFunctionSection);
    putFields(o, functionFieldList(t), d);

    o.e << YAML::Newline << YAML::Comment("DTMF settings");
    o.key(kDtmfSection);
    putFields(o, dtmfFieldList(t), d.dtmf());
    o.e << YAML::Newline << YAML::Comment("The DTMF codes 1 to 16 of the auto-dial memory");
    o.key(kDtmfCodeSection);
    o.e << YAML::BeginMap;
    for (int i = 0; i < kDtmfCodes; ++i) {
        o.e << YAML::Key << i + 1 << YAML::Value;
        // One field type for every code: the list's entry is a DtmfSettings-less code.
        DtmfSettings one;
        one.PttIdBot = d.dtmf().Code[std::size_t(i)];
        // Only put is used, so the field's key plays no part.
        codeField(QString(), &DtmfSettings::PttIdBot).put(o, one);
    }
    o.e << YAML::EndMap;

    o.e << YAML::Newline << YAML::Comment("Embedded message, four lines of 16 characters");
    o.key(kMessageSection);
    o.e << YAML::BeginMap;
    for (int j = 0; j < kMsgLines; ++j) {
        o.e << YAML::Key << j + 1 << YAML::Value;
        o.fixedText(d.msg().MsgLine[std::size_t(j)]);
    }
    o.e << YAML::EndMap;

    o.e << YAML::Newline << YAML::Comment("Factory test frequencies: 0 is the single one, 1 to 10 the pairs");
    o.key(kTestSection);
    o.e << YAML::BeginMap;
    // Test frequencies are keyed from 0, unlike the other lists, and each is written as the flow
    // pair [RX, TX].
    for (int i = 0; i < kTestFreqs; ++i) {
        o.e << YAML::Key << i << YAML::Value << YAML::Flow << YAML::BeginSeq;
        o.frequency(d.TestFre[std::size_t(i)].TestRxFre);
        o.frequency(d.TestFre[std::size_t(i)].TestTxFre);
        o.e << YAML::EndSeq;
    }
    o.e << YAML::EndMap;

    o.e << YAML::EndMap;
    // The emitter's buffer is copied out and a final newline is added.
    QByteArray out(o.e.c_str(), qsizetype(o.e.size()));
    out.append('\n');
    return out;
}

YamlImport fromYaml(const QByteArray &text, const Configuration *base, const AppState &s, ChannelWriter &writer)
{
    YamlImport r;
    In in{r.problems};
    if (text.size() > kMaxText) {
        r.problems.append({0, 0, {kYamlSyntax, {QStringLiteral("larger than 4 MiB")}}});
        return r;
    }
    YAML::Node root;
    try {
        // One configuration is one document: a second one would be read past.
        const std::vector<YAML::Node> docs = YAML::LoadAll(text.toStdString());
        // Later documents that are null or undefined are passed over; the first later document
        // with content stops the read.
        for (std::size_t k = 1; k < docs.size(); ++k) {
            if (!docs[k].IsDefined() || docs[k].IsNull())
                continue;
            const YAML::Mark mark = docs[k].Mark();
            r.problems.append({mark.is_null() ? 0 : mark.line + 1, mark.is_null() ? 0 : mark.column + 1,
                               {kYamlMoreDocuments, {}}});
            return r;
        }
        // An empty text yields no document; root then stays a default node and fails the map check
        // below.
        if (!docs.empty())
            root = docs.front();
    } catch (const YAML::Exception &e) {
        // A syntax error stops the read with the parser's message and position.
        r.problems.append({e.mark.is_null() ? 0 : e.mark.line + 1, e.mark.is_null() ? 0 : e.mark.column + 1,
                           {kYamlSyntax, {QString::fromStdString(e.msg)}}});
        return r;
    }
    // Node access below can also throw; the handler at the end reports that like a syntax error,
    // and no configuration is set.
    try {
        const English t{s.paths.languageFile(languageFileName(1))};
        if (!root.IsMap()) {
            in.problem(root, {kYamlNeedMap, {}});
            return r;
        }
        // Section keys are trimmed and lowercased, so "Channels" finds the channels section; when
        // a section is repeated, the first one is used.
        QHash<QString, YAML::Node> sections;
        static const QStringList known = {kModelSection, kChannelSection, kFmSection, kFunctionSection,
                                          kDtmfSection, kDtmfCodeSection, kMessageSection, kTestSection};
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QString key = In::scalar(it->first).trimmed().toLower();
            if (!known.contains(key))
                in.problem(it->first, {kYamlUnknownKey, {In::scalar(it->first)}});
            else if (sections.contains(key))
                in.problem(it->first, {kYamlTwice, {In::scalar(it->first)}});
            else
                sections.insert(key, it->second);
        }

        // The model and band first: a text without a base starts from a new
        // configuration of its band.
        Configuration d;
        // The model fields are read into a copy first. Without a base, the band read here decides
        // the fresh configuration built below; without a model section, the open band's index
        // stays.
        Configuration model = base ? *base : s.WorkData;
        if (!base)
            model.ModelInfo.BandIdx = Int(s.band.index());
        if (sections.contains(kModelSection)) {
            getFields(in, sections.value(kModelSection), modelFieldList(t), model);
            // A data version given in the text must be one this program writes. It is only
            // checked, since the line after overwrites it.
            const YAML::Node version = valueOf(sections.value(kModelSection), kDataVersionKey);
            if (version.IsDefined() && !version.IsNull() && !isWrittenDataVersion(model.Version.raw()))
                in.problem(version, {kYamlDataVersion, {QString::fromLatin1(model.Version.raw()), kProgramVersion}});
        }
        // The data version is the one this program writes, whatever the base held.
        model.Version.set(kProgramVersion);
        // With a base, every section starts from it; without one, from a fresh configuration of
        // the text's band, built on a copy of the state.
        if (base) {
            d = *base;
        } else {
            AppState fresh = s;
            SetBandFromIndex(fresh.band, model.ModelInfo.BandIdx);
            NewConfiguration(fresh);
            d = fresh.WorkData;
        }
        // Only the model info and the version are taken from the copy; the rest of it is dropped.
        d.ModelInfo = model.ModelInfo;
        d.Version = model.Version;

        // Channels: the section lists them all; a field left out keeps the
        // base's channel of that number, or a new channel's value.
        struct Given {
            int index;                      // of the entry
            QHash<int, YAML::Node> marks;   // fields in the windows' terms
            QSet<int> present;              // fields in any form
        };
        QList<Given> given;
        if (sections.contains(kChannelSection)) {
            const YAML::Node chs = sections.value(kChannelSection);
            if (!chs.IsMap()) {
                in.problem(chs, {kYamlNeedMap, {}});
            } else {
                const QList<Field<Channel>> fields = channelFieldList(t);
                // The VFO cannot be left out: a section without it keeps the one it had.
                const int vfoAt = FindChannel(d, kVfoChannel);
                // Saved before the list is rebuilt, so keepVfo can restore it when the section
                // leaves the VFO out.
                const Channel vfoBefore = vfoAt >= 0 ? d.Ch[std::size_t(vfoAt)] : Channel{};
                Configuration next = d;
                // Every slot is cleared because the section lists every channel: a base channel it
                // leaves out is dropped.
                next.Ch.fill(Channel{});
                int n = 0;
                QSet<int> seen;
                for (auto it = chs.begin(); it != chs.end(); ++it) {
                    const QString key = In::scalar(it->first).trimmed();
                    bool ok = false;
                    // Every key other than VFO must be an integer from 1 to kVfoChannel - 1; "0",
                    // "x" or kVfoChannel written as a number is refused.
                    int no = key.compare(kVfo, Qt::CaseInsensitive) == 0 ? kVfoChannel : key.toInt(&ok);
                    if (no != kVfoChannel && (!ok || no < 1 || no >= kVfoChannel)) {
                        in.problem(it->first, {kYamlBadChannel, {key}});
                        continue;
                    }
                    if (seen.contains(no)) {
                        in.problem(it->first, {kYamlTwice, {key}});
                        continue;
                    }
                    seen.insert(no);
                    const int at = FindChannel(d, no);
                    // Starting values come from the base's channel of the same number, or from a
                    // new channel entry; fields the entry leaves out keep them.
                    Channel c = at >= 0 ? d.Ch[std::size_t(at)] : newChannelEntry(no, QByteArray());
                    c.ChNo = Int(no);
                    QSet<int> present;
                    const auto marks = getFields(in, it->second, fields, c, &present);
                    // Channels are stored in the order the text lists them, and `given` keeps each
                    // slot index for the rules below.
                    next.Ch[std::size_t(n)] = c;
                    given.append({n, marks, present});
                    ++n;
                }
                next.ChCount = Int(n);
                d.Ch = next.Ch;
                d.ChCount = next.ChCount;
                keepVfo(d, vfoAt >= 0 ? &vfoBefore : nullptr);
            }
        }

        // A band other than the base's keeps the channels that fit it; what the
        // text takes from the base without a frequency of its own must fit.
        if (base && d.ModelInfo.BandIdx != base->ModelInfo.BandIdx && IsKnownBand(d.ModelInfo.BandIdx)) {
            // The band change runs on a probe; d itself is not changed by it.
            Configuration probe = d;
            // A channel whose RX frequency the text gave in MHz gets an empty one in the probe.
            // Only frequencies taken from the base or given as stored then decide what the new
            // band drops.
            for (const auto &[index, marks, present] : given)
                if (marks.contains(FieldRxFre))
                    probe.Ch[std::size_t(index)].RxFre.set(QByteArray());  // judged by the channel rules below
            const BandChange change = changeBandKeepingChannels(probe, d.ModelInfo.BandIdx);
            if (change.changedChannels()) {
                QStringList named;
                for (int no : change.dropped) {
                    const Channel &c = d.Ch[std::size_t(FindChannel(d, no))];
                    named << QStringLiteral("channel %1 (%2 MHz)").arg(no).arg(mhz(c.RxFre.text()));
                }
                if (change.vfoMoved) {
                    const Channel &c = d.Ch[std::size_t(FindChannel(d, kVfoChannel))];
                    named << QStringLiteral("VFO (%1 MHz)").arg(mhz(c.RxFre.text()));
                }
                // At most 12 entries are named: with 15, the first 12 are followed by "... (15 in
                // all)", because the count is taken before the list is cut.
                if (named.size() > 12)
                    named = named.mid(0, 12) << QStringLiteral("... (%1 in all)").arg(named.size());
                // The problem is marked on the band key when the text gives one, otherwise on the
                // root map.
                const YAML::Node bandNode = valueOf(sections.value(kModelSection), t(13002, "Frequency Band"));
                in.problem(bandNode.IsDefined() ? bandNode : root,
                           {kYamlBandDrops, {BandTextOf(d.ModelInfo.BandIdx), named.join(QStringLiteral(", "))}});
            }
        }

        if (sections.contains(kFmSection)) {
            const YAML::Node fm = sections.value(kFmSection);
            if (!fm.IsMap())
                in.problem(fm, {kYamlNeedMap, {}});
            // A section that is no map is noted once and its entries are skipped.
            for (auto it = fm.begin(); fm.IsMap() && it != fm.end(); ++it) {
                bool ok = false;
                const int no = In::scalar(it->first).trimmed().toInt(&ok);
                if (!ok || no < 1 || no > kFmChannels) {
                    in.problem(it->first, {kYamlBadChannel, {In::scalar(it->first)}});
                    continue;
                }
                FmChannel &f = d.RadioFre[std::size_t(no - 1)];
                const YAML::Node v = it->second;
                const QString what = QStringLiteral("FM %1").arg(no);
                // Stored form: the empty flag and the 8 frequency bytes are written only when both
                // read without a problem.
                if (In::stored(v)) {
                    if (!v.IsSequence() || v.size() != 2) {
                        in.problem(v, {kYamlBadValue, {QString(), what, QStringLiteral("!stored [0, \"09050000\"]")}});
                        continue;
                    }
                    const auto empty = in.storedInt(v[0], what);
                    const auto bytes = in.storedBytes(v[1], what, 8);
                    if (empty && bytes) {
                        f.FmEmpty = Int(*empty);
                        f.FmFre.set(*bytes);
                    }
                } else if (v.IsScalar() && In::scalar(v).trimmed().compare(kUnused, Qt::CaseInsensitive) == 0) {
                    // "unused" marks the channel empty with no digits, padded as its tag says.
                    f.FmEmpty = 1;
                    f.FmFre = padded<8>(QByteArray(), In::pad(v));
                } else if (const FmChannel was = f; in.frequency(v, what, f.FmFre)) {
                    // The FM window clamps and snaps what is typed; a text is
                    // refused rather than changed without a word.
                    const auto typed = Frequency::parse(In::scalar(v));
                    // A frequency the FM window would clamp or snap is refused, with the value the
                    // window would make of it in the message, and the channel goes back to what it
                    // held before the read.
                    if (typed && !fmFrequencyKept(*typed)) {
                        const auto window = Frequency::parse(normalizeFmEntry(typed->text()));
                        in.problem(v, {kYamlFmNotKept, {In::scalar(v).trimmed(), window ? window->text() : QString()}});
                        f = was;
                    } else {
                        // typed is empty only for an empty text, which the frequency read took as
                        // no frequency; the channel is then marked empty.
                        f.FmEmpty = typed ? 0 : 1;
                    }
                }
            }
        }

        // Read after the channels, so the channel lists in these settings offer the channels the
        // text itself lists.
        if (sections.contains(kFunctionSection))
            getFields(in, sections.value(kFunctionSection), functionFieldList(t), d);
        if (sections.contains(kDtmfSection))
            getFields(in, sections.value(kDtmfSection), dtmfFieldList(t), d.dtmf());
        if (sections.contains(kDtmfCodeSection)) {
            const YAML::Node codes = sections.value(kDtmfCodeSection);
            if (!codes.IsMap())
                in.problem(codes, {kYamlNeedMap, {}});
            for (auto it = codes.begin(); codes.IsMap() && it != codes.end(); ++it) {
                bool ok = false;
                const int no = In::scalar(it->first).trimmed().toInt(&ok);
                if (!ok || no < 1 || no > kDtmfCodes) {
                    in.problem(it->first, {kYamlBadChannel, {In::scalar(it->first)}});
                    continue;
                }
                // Each code goes through the DTMF code field in the PttIdBot slot of a scratch
                // record and is copied back only when it was read without a problem.
                DtmfSettings one;
                one.PttIdBot = d.dtmf().Code[std::size_t(no - 1)];
                if (codeField(QStringLiteral("DTMF %1").arg(no), &DtmfSettings::PttIdBot).get(in, it->second, one))
                    d.dtmf().Code[std::size_t(no - 1)] = one.PttIdBot;
            }
        }
        if (sections.contains(kMessageSection)) {
            const YAML::Node msg = sections.value(kMessageSection);
            if (!msg.IsMap())
                in.problem(msg, {kYamlNeedMap, {}});
            for (auto it = msg.begin(); msg.IsMap() && it != msg.end(); ++it) {
                bool ok = false;
                const int no = In::scalar(it->first).trimmed().toInt(&ok);
                if (!ok || no < 1 || no > kMsgLines) {
                    in.problem(it->first, {kYamlBadChannel, {In::scalar(it->first)}});
                    continue;
                }
                // A refused line keeps its value from the base or the fresh configuration.
                in.fixedText(it->second, QStringLiteral("Message %1").arg(no), d.msg().MsgLine[std::size_t(no - 1)]);
            }
        }
        if (sections.contains(kTestSection)) {
            const YAML::Node tf = sections.value(kTestSection);
            if (!tf.IsMap())
                in.problem(tf, {kYamlNeedMap, {}});
            for (auto it = tf.begin(); tf.IsMap() && it != tf.end(); ++it) {
                bool ok = false;
                const int no = In::scalar(it->first).trimmed().toInt(&ok);
                const QString what = QStringLiteral("Test %1").arg(no);
                // Test keys run from 0 to kTestFreqs - 1, and each value must be a two-item
                // sequence.
                if (!ok || no < 0 || no >= kTestFreqs) {
                    in.problem(it->first, {kYamlBadChannel, {In::scalar(it->first)}});
                } else if (!it->second.IsSequence() || it->second.size() != 2) {
                    in.problem(it->second, {kYamlBadValue, {QString(), what, QStringLiteral("[438.50000, 438.50000]")}});
                } else {
                    TestFrequency &f = d.TestFre[std::size_t(no)];
                    // RX and TX are read separately, so a problem in one still lets the other be
                    // read.
                    in.frequency(it->second[0], what, f.TestRxFre);
                    in.frequency(it->second[1], what, f.TestTxFre);
                }
            }
        }

        // The channel rules, on the values a person may have typed.
        if (r.problems.isEmpty()) {
            // The rules run only on a text with no problems so far, and only on channels with at
            // least one field given in the windows' terms; a channel given wholly in stored form
            // stays as it stands.
            for (const auto &[index, marks, present] : given) {
                if (marks.isEmpty())
                    continue;
                // A value written in the windows' terms is a change as one in a
                // window: a tone lock left without its tone drops to carrier,
                // unless the text gives the lock itself.
                if (!present.contains(FieldBcLockout))
                    settleBusyLock(d.Ch[std::size_t(index)]);
                // Steps are off here: the raster flags are not judged but taken from the rules'
                // result below.
                const RulesCheck check = checkChannel(s, d, index, writer, false);
                const QHash<int, QString> &notKept = check.notKept;
                // A frequency typed in MHz takes the raster flag the rules give it.
                Channel &c = d.Ch[std::size_t(index)];
                if (marks.contains(FieldRxFre) && !notKept.contains(FieldRxFre))
                    c.RxStep625 = check.stored.RxStep625;
                // The offset's flag is taken only when there is a shift; without one, the offset
                // digits are no value the rules act on.
                if (marks.contains(FieldTxFre) && !notKept.contains(FieldTxFre) && c.OffsetDir != 0)
                    c.OffsetStep625 = check.stored.OffsetStep625;
                // Only fields given in the windows' terms are reported. An empty reason means the
                // rules would store the value differently; otherwise the rules refused it with
                // that reason.
                for (auto it = notKept.begin(); it != notKept.end(); ++it) {
                    if (!marks.contains(it.key()))
                        continue;
                    const YAML::Node n = marks.value(it.key());
                    const QString shown = n.IsScalar() ? In::scalar(n) : QString();
                    in.problem(n, it.value().isEmpty() ? Message{kYamlNotKept, {shown}}
                                                       : Message{kYamlRefused, {shown, it.value()}});
                }
            }
        }
        // The channels the settings name must be in the text's channel list.
        if (r.problems.isEmpty()) {
            const FunctionSettings &o = d.opt();
            // A memory channel is numbered 1 to kVfoChannel - 1 and is in the list, so neither the
            // VFO nor a dropped channel counts.
            const auto memory = [&d](int no) { return no >= 1 && no < kVfoChannel && FindChannel(d, no) >= 0; };
            const YAML::Node where = sections.contains(kChannelSection) ? sections.value(kChannelSection) : root;
            // A priority channel of 0 means off and needs no channel.
            if (o.PriorityCh != 0 && !memory(o.PriorityCh))
                in.problem(where, {kYamlNoSuchChannel, {t(optfeat::labelTextId(optfeat::IdPriorityCh), "Priority Channel"),
                                                        QString::number(o.PriorityCh)}});
            // The current channel is checked when it is set or when the work mode is nonzero, so 0
            // is refused in a nonzero work mode.
            if ((o.CurCh != 0 || o.RadioWorkMode != 0) && !memory(o.CurCh))
                in.problem(where, {kYamlNoSuchChannel, {t(optfeat::labelTextId(optfeat::IdCurCh), "Current Channel"),
                                                        QString::number(o.CurCh)}});
        }
        // Whatever the text gave as stored, the record must be one that can leave the program.
        if (r.problems.isEmpty())
            if (const QString fault = CheckRecordLeaving(d); !fault.isEmpty())
                in.problem(root, {kYamlNotLeaving, {fault}});
        std::sort(r.problems.begin(), r.problems.end(), [](const YamlProblem &a, const YamlProblem &b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
        // A configuration is returned only when no problem was found; otherwise the caller gets
        // the problems alone.
        if (r.problems.isEmpty())
            r.config = d;
    } catch (const YAML::Exception &e) {
        r.problems.append({e.mark.is_null() ? 0 : e.mark.line + 1, e.mark.is_null() ? 0 : e.mark.column + 1,
                           {kYamlSyntax, {QString::fromStdString(e.msg)}}});
    }
    return r;
}

QString yamlProblemText(const YamlProblem &p, const TextLookup &text)
{
    // A problem without a position is shown as its message alone; otherwise the message is wrapped
    // in the at-position text with its line and column.
    const QString what = render(p.message, text);
    if (p.line <= 0)
        return what;
    return render({kYamlAt, {QString::number(p.line), QString::number(p.column), what}}, text);
}

} // namespace lx::exchange
