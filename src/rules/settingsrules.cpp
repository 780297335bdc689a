/*
 * Applies the rules for values entering the settings part of a record. A choice from a fixed list,
 * a check box or a DTMF list is checked against what the list offers before it is stored. Typed
 * DTMF codes, FM frequencies and message lines are filtered and normalised into their stored form.
 * A few predicates say which channel, data version or band is acceptable. Some functions build on
 * others: chooseFixedEntry hands the display-mode list to chooseDisplayMode, filterDtmfCode uses
 * dtmfCodeChar, normalizeFmEntry uses snapToFmRaster, and storeMsgLine uses filterMsgLine.
 */
#include "rules/settingsrules.h"
#include "model/band.h"
#include "model/conversions.h"
#include "state/versions.h"

#include <cmath>

namespace lx {

namespace optfeat {

namespace {

// The check-box settings occupy a contiguous id range of kCheckCount ids starting at IdFirstCheck.
bool isCheckSetting(int id) { return id >= IdFirstCheck && id < IdFirstCheck + kCheckCount; }

// The value a fixed list stores after showing `value`.
int settled(int id, int value)
{
    // The value is mapped to its list position, given the list's size, and back to that position's
    // stored value.
    return valueForPosition(id, positionForValue(id, value, int(fixedEntries(comboOfSettingId(id)).size())));
}

} // namespace

void chooseDisplayMode(FunctionSettings &o, int position)
{
    o.ChDispMode = Int(position);
    // Entry 1 forces RadioWorkMode to 1 and re-settles the existing sub-choice. Every other entry
    // clears the sub-choice to 0.
    if (position == 1) {
        o.RadioWorkMode = 1;
        o.ChDispSub = Int(settled(IdChDispSub, o.ChDispSub));
    } else {
        o.ChDispSub = 0;
    }
}

bool chooseFixedEntry(FunctionSettings &o, int settingId, int position)
{
    Int FunctionSettings::*field = fieldOf(settingId);
    // A null member pointer means the id names no stored setting.
    if (!field || position < 0)
        return false;
    if (isCheckSetting(settingId)) {
        // A check box offers only positions 0 and 1.
        if (position > 1)
            return false;
        o.*field = Int(position);
        return true;
    }
    const int combo = comboOfSettingId(settingId);
    // Channel lists are refused here because their entries depend on the record's channels rather
    // than on a fixed table.
    if (combo < 0 || combo >= kComboCount || isChannelList(combo) || position >= int(fixedEntries(combo).size()))
        return false;
    // The display mode goes through chooseDisplayMode so that the work mode and sub-choice follow
    // it. Every other list stores the value belonging to the chosen position.
    if (settingId == IdChDispMode)
        chooseDisplayMode(o, position);
    else
        o.*field = Int(valueForPosition(settingId, position));
    return true;
}

bool channelEntryOffered(const Configuration &d, int settingId, int channel)
{
    switch (settingId) {
    // Only the priority list accepts 0, as off. The current-channel and FM lists accept only what
    // their choice lists built from `d` contain. Any other setting id offers nothing.
    case IdPriorityCh: return channel == 0 || priorityChoices(d).contains(channel);
    case IdCurCh: return currentChannelChoices(d).contains(channel);
    case IdCurFmCh: return fmChannelChoices(d).contains(channel);
    default: return false;
    }
}

bool acceptsPowerOnChar(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII digits and letters pass. A letter such as 'é' is refused even though it is a
    // letter.
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

} // namespace optfeat

int dtmfListSize(DtmfList which)
{
    switch (which) {
    // The four timing lists take their sizes from their timing tables. The rest are fixed counts.
    // The final return 0 is reached only for a value outside the enum.
    case DtmfList::Rate: return int(dtmfTimingEntries(DtmfTiming::Rate).size());
    case DtmfList::FirstDigitTime: return int(dtmfTimingEntries(DtmfTiming::FirstDigitTime).size());
    case DtmfList::FirstDigitDelay: return int(dtmfTimingEntries(DtmfTiming::FirstDigitDelay).size());
    case DtmfList::StarHashTime: return int(dtmfTimingEntries(DtmfTiming::StarHashTime).size());
    case DtmfList::DKey: return 17;  // off, 1..16 s
    case DtmfList::Signal: return 2;
    case DtmfList::CallAlert: return 3;
    case DtmfList::AutoAnswer: return 3;
    case DtmfList::Separator: return int(dtmfSeparatorEntries().size());
    case DtmfList::GroupCode: return 7;  // off, A..D, *, #
    case DtmfList::AutoResetTime: return 16;  // off, 1..15 s
    }
    return 0;
}

bool chooseDtmfEntry(DtmfSettings &d, DtmfList which, int position)
{
    // The range check uses dtmfListSize, so a position is valid exactly when that list shows it.
    if (position < 0 || position >= dtmfListSize(which))
        return false;
    const Int index = Int(position);
    switch (which) {
    // The timing lists store the table value at the position. Every other list stores the position
    // itself as the index.
    case DtmfList::Rate: d.DtmfRate = dtmfTimingValue(DtmfTiming::Rate, position); break;
    case DtmfList::FirstDigitTime: d.FirstDigitTime = dtmfTimingValue(DtmfTiming::FirstDigitTime, position); break;
    case DtmfList::FirstDigitDelay: d.FirstDigitDelay = dtmfTimingValue(DtmfTiming::FirstDigitDelay, position); break;
    case DtmfList::StarHashTime: d.StarHashTime = dtmfTimingValue(DtmfTiming::StarHashTime, position); break;
    case DtmfList::DKey: d.DKey = index; break;
    case DtmfList::Signal: d.DtmfSignal = index; break;
    case DtmfList::CallAlert: d.CallAlert = index; break;
    case DtmfList::AutoAnswer: d.AutoAnswer = index; break;
    case DtmfList::Separator: d.SepCode = index; break;
    case DtmfList::GroupCode: d.GroupCode = index; break;
    case DtmfList::AutoResetTime: d.AutoResetTime = index; break;
    }
    return true;
}


DtmfCode &namedCode(DtmfSettings &d, DtmfNamedCode which)
{
    switch (which) {
    case DtmfNamedCode::PttIdBot: return d.PttIdBot;
    case DtmfNamedCode::PttIdEot: return d.PttIdEot;
    case DtmfNamedCode::Stun: return d.StunCode;
    // Kill breaks to the final return, so it, and any value outside the enum, yields KillCode.
    case DtmfNamedCode::Kill: break;
    }
    return d.KillCode;
}

const DtmfCode &namedCode(const DtmfSettings &d, DtmfNamedCode which)
{
    // The const overload reuses the non-const one; nothing is modified, and the result is handed
    // back as a const reference.
    return namedCode(const_cast<DtmfSettings &>(d), which);
}

int listIndexOrFirst(int value, int count)
{
    if (count <= 0)
        return -1;
    // For example, value 5 with count 3 gives 0, value 2 gives 2, and count 0 gives -1.
    return value >= 0 && value < count ? value : 0;
}

QChar dtmfCodeChar(QChar typed)
{
    const char16_t c = typed.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#')
        return typed;
    // For example, 'b' gives 'B', while 'e' and 'E' give a null QChar.
    if ((c >= u'a' && c <= u'd') || (c >= u'A' && c <= u'D'))
        return typed.toUpper();
    return {};
}

QString filterDtmfCode(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const QChar k = dtmfCodeChar(c);
        // Refused characters do not count towards the length. Characters beyond kDtmfCodeMaxLen
        // are dropped one by one rather than the whole text being refused.
        if (!k.isNull() && out.size() < kDtmfCodeMaxLen)
            out.append(k);
    }
    return out;
}

void storeDtmfCode(DtmfCode &code, const QString &boxText)
{
    const QByteArray t = TrimFixed(boxText.toLatin1()).left(kDtmfCodeMaxLen);
    // CodeLen is taken from the trimmed and cut bytes, so it always matches the digits stored.
    code.CodeLen = Int(t.size());
    code.Digits.set(t);
}

QList<int> usedAutoDialNumbers(const DtmfSettings &d)
{
    QList<int> n;
    // Auto-dial numbers are 1-based while Code is 0-based. A code counts as used when its CodeLen
    // is above 0.
    for (int k = 1; k <= kDtmfCodes; ++k)
        if (d.Code[k - 1].CodeLen > 0)
            n << k;
    return n;
}


double snapToFmRaster(double value)
{
    // nearbyint rounds halves to even in the default rounding mode.
    auto n = static_cast<long long>(std::nearbyint(value * 100.0));
    // Adding 5 before the second modulo keeps the remainder in 0..4 even for a negative n.
    const long long r = ((n % 5) + 5) % 5;
    n -= r;
    // Remainders 3 and 4 round up, and 1 and 2 round down. For example, 87.53 gives n = 8753 and r
    // = 3, so 8755, which is 87.55; 87.52 gives 8750, which is 87.50.
    if (r > 2)
        n += 5;
    return double(n) / 100.0;
}

QString normalizeFmEntry(const QString &text)
{
    if (text.isEmpty())
        return {};
    // A text that is not a number becomes 76. Clamped values skip snapping because both limits
    // already lie on the raster.
    double v = isNumeric(text) ? numberOf(text) : kFmLowMHz;
    if (v < kFmLowMHz)
        v = kFmLowMHz;
    else if (v > kFmHighMHz)
        v = kFmHighMHz;
    else
        v = snapToFmRaster(v);
    // The nine-character format zero-pads the integer part to three digits, so 87.5 gives
    // "087.50000".
    return QString::asprintf("%09.5f", v);
}

QString fmStoredText(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Note that this fallback is "76" without decimals, unlike the eight-digit form a normalised
    // text gives.
    if (!isNumeric(text))
        return QStringLiteral("76");
    QString t = text;
    // Every '.' is removed; the text is not parsed, so it is expected to be normalised already.
    return t.remove(QLatin1Char('.'));
}

bool fmFrequencyKept(Frequency f)
{
    // All checks are in 10 Hz units. For example, 8750000 is kept, while 8752000 is off the
    // 5000-unit raster.
    return f.units() >= kFmLowUnits && f.units() <= kFmHighUnits && f.units() % kFmRasterUnits == 0;
}

QString filterMsgLine(const QString &text)
{
    // Characters 128..255 are bytes the line already held (the box lets no new
    // one above 126 in): they are kept as they were. Control characters go.
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() <= 0xFF && out.size() < kMsgLineLen)
            out.append(c);
    return out;
}

void storeMsgLine(FixedText<16> &line, const QString &text)
{
    // toLatin1 loses nothing here, because the filter left only characters up to 0xFF.
    const QByteArray s = filterMsgLine(text).toLatin1();
    if (s.size() < kMsgLineLen)
        line.setWithNul(s);
    else
        line.set(s);
}

bool isWrittenDataVersion(const QByteArray &version)
{
    // The versions are compared byte for byte with the program's own version in Latin-1.
    return version == kProgramVersion.toLatin1();
}

bool isOfferedBand(int bandIndex)
{
    return IsKnownBand(bandIndex);
}

} // namespace lx
