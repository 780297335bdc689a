/*
 * Applies each user edit of the function, DTMF, FM, message, model and test-data settings to the
 * shared application state. Input is checked first, and a refused edit returns false or nullopt.
 * Most edits go through write, which snapshots the working record, applies the change and emits
 * settingsChanged only when the record differs; chooseModel and setTestData compare and emit on
 * their own. Rule helpers decide the stored values, and an optional callback re-settles channel
 * settings after an FM change.
 */
#include "editors/settingswriter.h"
#include "editors/fmrules.h"
#include "editors/functionsettingsrules.h"
#include "editors/msgrules.h"
#include "rules/settingsrules.h"
#include "model/band.h"
#include "state/appstate.h"

namespace lx {

using namespace optfeat;

namespace {

bool isLatin1(const QString &text)
{
    // Any UTF-16 code unit above 0xFF means the text cannot be stored as Latin-1 bytes.
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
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
    // A change that leaves the record equal emits nothing, so redundant edits do not signal.
    if (!(state_.WorkData == before))
        emit state_.notifier().settingsChanged();
}

bool SettingsWriter::chooseFunctionEntry(int settingId, int position)
{
    // Works on a copy so a refused choice leaves the working record untouched.
    FunctionSettings probe = state_.WorkData.opt();
    if (!chooseFixedEntry(probe, settingId, position))
        return false;
    write([&](Configuration &d) { d.opt() = probe; });
    return true;
}

bool SettingsWriter::chooseFunctionChannel(int settingId, int channel)
{
    if (!channelEntryOffered(state_.WorkData, settingId, channel))
        return false;
    write([&](Configuration &c) { c.opt().*fieldOf(settingId) = Int(channel); });
    return true;
}

bool SettingsWriter::setPowerOnChar(int box, QChar c)
{
    // A null character or a space clears the box.
    const bool blank = c.isNull() || c == QLatin1Char(' ');
    if (box < 0 || box >= kPowerOnBoxes || (!blank && !acceptsPowerOnChar(c)))
        return false;
    write([&](Configuration &d) {
        // Rebuilds all twelve boxes from the stored text, replaces one and writes the whole text
        // back.
        QStringList boxes = powerOnBoxes(d.opt());
        boxes[box] = blank ? QString() : QString(c);
        d.opt().PowerOnText.set(powerOnTextFromBoxes(boxes));
    });
    return true;
}

bool SettingsWriter::chooseDtmfEntry(DtmfList which, int position)
{
    DtmfSettings probe = state_.WorkData.dtmf();
    if (!lx::chooseDtmfEntry(probe, which, position))
        return false;
    write([&](Configuration &c) { c.dtmf() = probe; });
    return true;
}

bool SettingsWriter::setDtmfSidetone(bool on)
{
    write([&](Configuration &c) { c.dtmf().Sidetone = on ? 1 : 0; });
    return true;
}

bool SettingsWriter::setDtmfCode(DtmfNamedCode which, const QString &boxText)
{
    // Checked first because storeDtmfCode converts the text to Latin-1.
    if (!isLatin1(boxText))
        return false;
    write([&](Configuration &c) { storeDtmfCode(namedCode(c.dtmf(), which), boxText); });
    return true;
}

bool SettingsWriter::setAutoDialCode(int memory, const QString &boxText)
{
    if (memory < 1 || memory > kDtmfCodes || !isLatin1(boxText))
        return false;
    // Memory numbers are 1-based: memory 1 is Code[0].
    write([&](Configuration &c) { storeDtmfCode(c.dtmf().Code[std::size_t(memory - 1)], boxText); });
    return true;
}

std::optional<QString> SettingsWriter::setFmChannel(int channel, const QString &typed)
{
    if (channel < 1 || channel > kFmChannels)
        return std::nullopt;
    QString shown;
    write([&](Configuration &d) {
        // Channel 1 is index 0. Settling inside the same write lets one notification cover both
        // the FM channel and the channel settings that follow it.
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
    // A band text is accepted when it is the current one or one of BandListTexts.
    if (bandText != state_.band.BandText && !BandListTexts().contains(bandText))
        return false;
    // Nothing changed, so this succeeds without a signal.
    if (model == state_.band.modelName && bandText == state_.band.BandText)
        return true;
    state_.band.modelName = model;
    if (bandText != state_.band.BandText)
        SetBandText(state_.band, bandText);
    Configuration &d = state_.WorkData;
    d.ModelInfo.ModelName.set(model);
    d.ModelInfo.BandIdx = Int(state_.band.index());
    // The radio info carries the same band index as the record.
    state_.radioInfo.InfoBandIdx = d.ModelInfo.BandIdx;
    emit state_.notifier().settingsChanged();
    return true;
}

bool SettingsWriter::setTestData(const TestDataRec &block)
{
    // Equal data succeeds without a signal.
    if (state_.factory.working == block)
        return true;
    state_.factory.working = block;
    emit state_.notifier().settingsChanged();
    return true;
}

} // namespace lx
