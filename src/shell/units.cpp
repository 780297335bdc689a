/*
 * Reads a units list from CSV and proves every unit against a base configuration before the list
 * is handed out. loadUnits reads the file under a size limit and passes the bytes to parseUnits.
 * parseUnits checks the header and turns each row into a Unit made of a channel list, channel
 * fields and message lines. It then runs applyUnit for that row alone on a fresh copy of the base.
 * applyUnit is also the step that puts a unit onto a working configuration: channel fields go
 * through the many-channel edit, message lines through the settings writer, and the record check
 * comes last.
 */
#include "shell/units.h"
#include "channels/multiedit.h"
#include "editors/msgrules.h"
#include "editors/settingswriter.h"
#include "exchange/channelcsv.h"
#include "exchange/csv.h"
#include "state/fileio.h"
#include "state/recordinvariants.h"

#include <QRegularExpression>
#include <QSet>

namespace lx {

namespace {

// The largest units file loadUnits reads: 4 * 1024 * 1024 = 4194304 bytes, passed to readFile as
// its limit.
constexpr qint64 kMaxUnitsFile = 4 * 1024 * 1024;

// Adapts the state's language texts for exchange::render. The lambda holds a reference to s, so it
// is only used while s lives, as each call here renders at once.
exchange::TextLookup lookup(const AppState &s)
{
    return [&s](int id) { return s.langText(id); };
}

QString at(int line, int column, const QString &header)
{
    return header.isEmpty() ? QStringLiteral("line %1, column %2").arg(line).arg(column)
                            : QStringLiteral("line %1, column %2 (%3)").arg(line).arg(column).arg(header);
}

// "Message Line 1" .. "Message Line 4", any case and spacing; 0 for another name.
int messageLineOf(const QString &header)
{
    static const QRegularExpression re(QStringLiteral("^\\s*message\\s*line\\s*([1-4])\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(header);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Only a is trimmed and b is compared as given; case is ignored, so " unit " matches "Unit".
bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Exact, case-sensitive compare in file order; -1 when no unit has the name.
int UnitsList::indexOf(const QString &name) const
{
    for (int i = 0; i < units.size(); ++i)
        if (units[i].name == name)
            return i;
    return -1;
}

// Works on s in place: fields first, then message lines, then the whole record. The first failure
// returns false, and s keeps whatever was applied before it.
bool applyUnit(AppState &s, const Unit &u, QString &why)
{
    QList<int> channels = u.channels;
    // No Channels cell: the fields go to channels 1 through kMaxChannels - 1.
    if (channels.isEmpty())
        for (int ch = 1; ch < kMaxChannels; ++ch)
            channels << ch;
    ChannelContext cx{s, nullptr};
    for (const UnitChannelValue &f : u.fields) {
        const MultiEditResult r = SetFieldForChannels(cx, channels, f.fieldId, FieldValue(f.value));
        // Only the first refused channel is reported, at the place of the cell that set the field.
        if (!r.refused.isEmpty()) {
            why = QStringLiteral("%1: unit %2: %3").arg(at(u.line, f.column, f.header), u.name,
                                                         RefusalText(s, r.refused.first()));
            return false;
        }
    }
    SettingsWriter writer(s);
    for (const UnitMessageLine &m : u.messageLines) {
        writer.setMessageLine(m.line, m.text);
        // The line keeps what its box would show; a text it cannot hold as
        // given (too long, characters a line does not take) is refused here
        // rather than stored changed.
        const QString stored = msgLineText(s.WorkData.msg().MsgLine[std::size_t(m.line - 1)]);
        // Each message line is checked right after it is written, so the error names that line's
        // own column.
        const QString broken = CheckFunctions(s.WorkData);
        if (stored != m.text || !broken.isEmpty()) {
            // A text longer than kMsgLineLen characters cannot come back equal to what was given,
            // so it is refused here.
            why = QStringLiteral("%1: unit %2: \"%3\" would be stored as \"%4\" (a line holds %5 characters of ASCII)")
                      .arg(at(u.line, m.column, QStringLiteral("Message Line %1").arg(m.line)), u.name, m.text,
                           stored)
                      .arg(kMsgLineLen);
            return false;
        }
    }
    // The record invariants for the band come last, so values that pass one by one but together
    // break a rule still refuse the unit.
    if (const QString broken = CheckRecord(s.WorkData, s.band); !broken.isEmpty()) {
        why = QStringLiteral("line %1: unit %2: the configuration would break a rule: %3").arg(u.line).arg(u.name, broken);
        return false;
    }
    return true;
}

bool parseUnits(const QByteArray &csv, const AppState &base, UnitsList &out, QString &why)
{
    // out is cleared first, so on any failure the caller sees an empty list. The result is built
    // in list and copied out only at the end.
    out = {};
    UnitsList list;
    exchange::CsvTable t;
    exchange::Message bad;
    if (!exchange::parseCsv(csv, t, bad)) {
        why = exchange::render(bad, lookup(base));
        return false;
    }
    if (t.records.isEmpty()) {
        why = QStringLiteral("the file is empty (the first line names the columns: Unit, then fields)");
        return false;
    }
    const QStringList header = t.records.first();
    const int headerLine = t.lines.first();
    const QStringList fields = exchange::settableChannelColumns();
    int unitCol = -1, channelsCol = -1;
    QSet<QString> seen;
    for (int c = 0; c < header.size(); ++c) {
        const QString h = header[c].trimmed();
        const QString key = h.toLower().simplified();
        if (h.isEmpty()) {
            why = QStringLiteral("%1: a column without a name").arg(at(headerLine, c + 1, {}));
            return false;
        }
        if (seen.contains(key)) {
            why = QStringLiteral("%1: the column is named twice").arg(at(headerLine, c + 1, h));
            return false;
        }
        seen.insert(key);
        // Each header must be Unit, Channels, a message line or a settable field; anything else
        // refuses the file and lists the allowed fields.
        if (sameName(h, QStringLiteral("Unit")))
            unitCol = c;
        else if (sameName(h, QStringLiteral("Channels")))
            channelsCol = c;
        else if (messageLineOf(h) == 0
                 && std::none_of(fields.cbegin(), fields.cend(), [&](const QString &k) { return sameName(h, k); })) {
            why = QStringLiteral("%1: not a column of a units list (Unit, Channels, Message Line 1..4, or a field "
                                 "that set takes: %2)")
                      .arg(at(headerLine, c + 1, h), fields.join(QStringLiteral(", ")));
            return false;
        }
    }
    // Channels may be missing, but Unit may not, because every row needs a name.
    if (unitCol < 0) {
        why = QStringLiteral("line %1: no Unit column").arg(headerLine);
        return false;
    }

    for (int r = 1; r < t.records.size(); ++r) {
        const QStringList &rec = t.records[r];
        const int line = t.lines[r];
        // A shorter row passes, and its missing cells leave those values unchanged. A longer row
        // is refused at its first extra column, for example column 4 under a three-column header.
        if (rec.size() > header.size()) {
            why = QStringLiteral("%1: more cells than the header names").arg(at(line, int(header.size()) + 1, {}));
            return false;
        }
        Unit u;
        u.line = line;
        u.name = rec.value(unitCol).trimmed();
        if (u.name.isEmpty()) {
            why = QStringLiteral("%1: the unit has no name").arg(at(line, unitCol + 1, header[unitCol].trimmed()));
            return false;
        }
        // Names are compared exactly after trimming, so "R1" and "r1" are two different units.
        if (const int earlier = list.indexOf(u.name); earlier >= 0) {
            why = QStringLiteral("%1: unit %2 is already on line %3")
                      .arg(at(line, unitCol + 1, header[unitCol].trimmed()), u.name)
                      .arg(list.units[earlier].line);
            return false;
        }
        for (int c = 0; c < rec.size(); ++c) {
            const QString h = header[c].trimmed();
            const QString cell = rec[c];
            if (c == unitCol)
                continue;
            // An empty cell leaves that value as the configuration has it.
            if (cell.trimmed().isEmpty())
                continue;
            if (c == channelsCol) {
                QString bad;
                if (!ParseChannelList(cell, u.channels, bad)) {
                    why = QStringLiteral("%1: \"%2\" is not a channel or range of 1..128 and VFO")
                              .arg(at(line, c + 1, h), bad);
                    return false;
                }
                continue;
            }
            // Message line cells are kept as written, untrimmed; applyUnit checks them against
            // what the line stores.
            if (const int m = messageLineOf(h)) {
                u.messageLines << UnitMessageLine{c + 1, m, cell};
                continue;
            }
            exchange::CellField f;
            exchange::Message refused;
            // Any other column is a settable field; the cell is converted here or refused with the
            // exchange message.
            if (!exchange::ChannelFieldOfCell(h, cell, f, refused)) {
                why = QStringLiteral("%1: %2").arg(at(line, c + 1, h), exchange::render(refused, lookup(base)));
                return false;
            }
            u.fields << UnitChannelValue{c + 1, h, f.fieldId, f.value};
        }
        // Each unit tried on its own copy: a value it cannot take refuses the file.
        AppState trial(base);
        // On failure, why already holds the line, column and reason from applyUnit.
        if (!applyUnit(trial, u, why))
            return false;
        list.units << u;
    }
    // A header with no rows below it is refused.
    if (list.units.isEmpty()) {
        why = QStringLiteral("line %1: no units below the header").arg(headerLine);
        return false;
    }
    out = list;
    return true;
}

bool loadUnits(const QString &path, const AppState &base, UnitsList &out, QString &why)
{
    QByteArray bytes;
    // Read errors pass through as readFile words them; only parse errors get the path put in
    // front.
    if (const Status st = readFile(path, bytes, kMaxUnitsFile); !st) {
        why = st.error;
        return false;
    }
    if (!parseUnits(bytes, base, out, why)) {
        why = path + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

} // namespace lx
