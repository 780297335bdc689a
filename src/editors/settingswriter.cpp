#include "editors/settingswriter.h"
#include "editors/fmrules.h"
#include "editors/functionsettingsrules.h"
#include "editors/msgrules.h"
#include "model/band.h"
#include "state/appstate.h"

namespace lx {

using namespace optfeat;

namespace {

bool isCheckSetting(int id) { return id >= IdFirstCheck && id < IdFirstCheck + kCheckCount; }

bool isLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

int dtmfListSize(DtmfList which)
{
    switch (which) {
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

} // namespace

SettingsWriter::SettingsWriter(AppState &state, std::function<void(Configuration &)> settleChannelSettings)
    : state_(state), settleChannelSettings_(std::move(settleChannelSettings))
{
}

template <class Change>
void SettingsWriter::write(Change &&change)
{
    const Configuration before = state_.WorkData;
    change(state_.WorkData);
    if (!(state_.WorkData == before))
        emit state_.notifier().settingsChanged();
}

bool SettingsWriter::chooseFunctionEntry(int settingId, int position)
{
    Int FunctionSettings::*field = fieldOf(settingId);
    if (!field || position < 0)
        return false;
    if (isCheckSetting(settingId)) {
        if (position > 1)
            return false;
        write([&](Configuration &d) { d.opt().*field = Int(position); });
        return true;
    }
    const int combo = comboOfSettingId(settingId);
    if (combo < 0 || combo >= kComboCount || isChannelList(combo) || position >= int(fixedEntries(combo).size()))
        return false;
    write([&](Configuration &d) {
        FunctionSettings &o = d.opt();
        if (settingId == IdChDispMode)
            chooseDisplayMode(o, position);
        else
            o.*field = Int(valueForPosition(settingId, position));
    });
    return true;
}

bool SettingsWriter::chooseFunctionChannel(int settingId, int channel)
{
    const Configuration &d = state_.WorkData;
    bool offered = false;
    switch (settingId) {
    case IdPriorityCh: offered = channel == 0 || priorityChoices(d).contains(channel); break;
    case IdCurCh: offered = currentChannelChoices(d).contains(channel); break;
    case IdCurFmCh: offered = fmChannelChoices(d).contains(channel); break;
    default: break;
    }
    if (!offered)
        return false;
    write([&](Configuration &c) { c.opt().*fieldOf(settingId) = Int(channel); });
    return true;
}

bool SettingsWriter::setPowerOnChar(int box, QChar c)
{
    const bool blank = c.isNull() || c == QLatin1Char(' ');
    if (box < 0 || box >= kPowerOnBoxes || (!blank && !acceptsPowerOnChar(c)))
        return false;
    write([&](Configuration &d) {
        QStringList boxes = powerOnBoxes(d.opt());
        boxes[box] = blank ? QString() : QString(c);
        d.opt().PowerOnText.set(powerOnTextFromBoxes(boxes));
    });
    return true;
}

bool SettingsWriter::chooseDtmfEntry(DtmfList which, int position)
{
    if (position < 0 || position >= dtmfListSize(which))
        return false;
    write([&](Configuration &c) {
        DtmfSettings &d = c.dtmf();
        const Int index = Int(position);
        switch (which) {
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
    });
    return true;
}

bool SettingsWriter::setDtmfSidetone(bool on)
{
    write([&](Configuration &c) { c.dtmf().Sidetone = on ? 1 : 0; });
    return true;
}

bool SettingsWriter::setDtmfCode(DtmfNamedCode which, const QString &boxText)
{
    if (!isLatin1(boxText))
        return false;
    write([&](Configuration &c) { storeDtmfCode(namedCode(c.dtmf(), which), boxText); });
    return true;
}

bool SettingsWriter::setAutoDialCode(int memory, const QString &boxText)
{
    if (memory < 1 || memory > kDtmfCodes || !isLatin1(boxText))
        return false;
    write([&](Configuration &c) { storeDtmfCode(c.dtmf().Code[std::size_t(memory - 1)], boxText); });
    return true;
}

std::optional<QString> SettingsWriter::setFmChannel(int channel, const QString &typed)
{
    if (channel < 1 || channel > kFmChannels)
        return std::nullopt;
    QString shown;
    write([&](Configuration &d) {
        shown = commitFmEntry(d, channel - 1, typed);
        if (settleChannelSettings_)
            settleChannelSettings_(d);
    });
    return shown;
}

bool SettingsWriter::setMessageLine(int line, const QString &text)
{
    if (line < 1 || line > kMsgLines)
        return false;
    write([&](Configuration &d) { storeMsgLine(d.msg().MsgLine[std::size_t(line - 1)], text); });
    return true;
}

bool SettingsWriter::chooseModel(const QString &model, const QString &bandText)
{
    if (bandText != state_.band.BandText && !BandListTexts().contains(bandText))
        return false;
    if (model == state_.band.modelName && bandText == state_.band.BandText)
        return true;
    state_.band.modelName = model;
    if (bandText != state_.band.BandText)
        SetBandText(state_.band, bandText);
    Configuration &d = state_.WorkData;
    d.ModelInfo.ModelName.set(model);
    d.ModelInfo.BandIdx = Int(state_.band.index());
    state_.radioInfo.InfoBandIdx = d.ModelInfo.BandIdx;
    emit state_.notifier().settingsChanged();
    return true;
}

bool SettingsWriter::setTestData(const TestDataRec &block)
{
    if (state_.factory.working == block)
        return true;
    state_.factory.working = block;
    emit state_.notifier().settingsChanged();
    return true;
}

} // namespace lx
