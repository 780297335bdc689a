/*
 * Decides what the function-settings channel lists show and store, which channel-dependent
 * controls are enabled, and how the power-on text maps to twelve one-character boxes. The channel
 * lists come from the record through currentChannelChoices, fmChannelChoices and priorityChoices.
 * settleChannels writes the shown values back, and powerOnBoxes and powerOnTextFromBoxes convert
 * the power-on text in both directions.
 */
#include "editors/functionsettingsrules.h"
#include "model/record.h"

#include <algorithm>

namespace lx::optfeat {

std::optional<int> shownChannel(const QList<int> &offered, int wanted)
{
    if (offered.isEmpty())
        return std::nullopt;
    // E.g. offered {3, 5, 9} with wanted 7 shows, and so stores, 3.
    return offered.contains(wanted) ? wanted : offered.first();
}

int shownPriority(const QList<int> &offered, int wanted)
{
    return wanted > 0 && offered.contains(wanted) ? wanted : 0;
}

void settleChannels(Configuration &d)
{
    FunctionSettings &o = d.opt();
    o.PriorityCh = Int(shownPriority(priorityChoices(d), o.PriorityCh));
    // An empty channel list keeps CurCh as it is but turns the radio work mode off.
    if (const auto ch = shownChannel(currentChannelChoices(d), o.CurCh))
        o.CurCh = Int(*ch);
    else
        o.RadioWorkMode = 0;
    if (const auto fm = shownChannel(fmChannelChoices(d), o.CurFmCh))
        o.CurFmCh = Int(*fm);
    else
        o.FmWorkMode = 0;
}

ChannelControls channelControlsOnOpen(const Configuration &d)
{
    ChannelControls c;
    const bool channels = !currentChannelChoices(d).isEmpty();
    const bool fm = !fmChannelChoices(d).isEmpty();
    c.curCh = channels;
    c.workMode = channels && d.opt().ChDispMode != 1;
    c.fmCh = fm;
    c.fmWorkMode = fm;
    return c;
}

ChannelControls channelControlsAfterChange(const Configuration &d, const ChannelControls &before)
{
    ChannelControls c;
    const bool channels = !currentChannelChoices(d).isEmpty();
    const int fm = int(fmChannelChoices(d).size());
    // The work mode opens up with the channel list, whatever the display mode.
    c.curCh = channels;
    c.workMode = channels;
    c.fmCh = fm == 0 ? false : fm > 1 ? true : before.fmCh;
    c.fmWorkMode = fm > 0;
    return c;
}

bool workModeUsable(const Configuration &d)
{
    return d.opt().ChDispMode != 1 && !currentChannelChoices(d).isEmpty();
}

QStringList powerOnBoxes(const FunctionSettings &o)
{
    // Padding with blanks means short text yields trailing empty boxes; longer text is not cut,
    // only its first twelve characters are read.
    const QString t = QString::fromLatin1(o.PowerOnText.trimmedBytes()).leftJustified(kPowerOnBoxes, QLatin1Char(' '));
    QStringList boxes;
    for (int i = 0; i < kPowerOnBoxes; ++i)
        boxes << (t[i] == QLatin1Char(' ') ? QString() : QString(t[i]));
    return boxes;
}

QByteArray powerOnTextFromBoxes(const QStringList &boxes)
{
    QByteArray t(kPowerOnBoxes, ' ');
    // Boxes missing from the list stay blank.
    for (int i = 0; i < kPowerOnBoxes && i < boxes.size(); ++i)
        if (!boxes[i].isEmpty())
            t[i] = boxes[i].at(0).toLatin1();
    return t;
}

} // namespace lx::optfeat
