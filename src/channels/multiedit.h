#pragma once
// Commands on several channels at once: one field set on all of them, the
// used channels sorted by receive frequency, frequencies filled in steps, and
// cut, copy, paste and delete of a block. Every value goes through the same
// write-back as a single edit; a channel that cannot take it is named with the
// reason and left exactly as it was, the others change. Each command tells the
// record notifier once what it changed.

#include "channels/listops.h"
#include "model/textids.h"

#include <QList>
#include <QStringList>

namespace lx {

struct MultiEditResult {
    QList<int> changed;               // channels whose entry changed, ascending
    QList<ChannelRefusal> refused;    // left as they were
    bool renumbered = false;          // entries moved to other channel numbers
    bool anyChange() const { return renumbered || !changed.isEmpty(); }
};

// Text ids of the refusals and the report ("Channel %1: %2" is kMultiReportLine).
constexpr int kMultiOutOfBand = txt::kMHzIsOutsideThe29801;    // "%1 MHz is outside the band %2 - %3 MHz."
constexpr int kMultiNoVfo = txt::kVFOSlotIsNeither;        // the VFO slot is not cut or deleted
constexpr int kMultiPastEnd = txt::kItWouldLandPast;      // a copied channel would land past channel 128
constexpr int kMultiBlockIntoVfo = txt::kSeveralChannelsCannotBe; // several channels pasted at the VFO slot
constexpr int kMultiBadStart = txt::kIsNotAFrequency29805;     // start or step is not a frequency
constexpr int kMultiSummary = txt::kChannelsChangedLeftAs;      // "%1 channels changed, %2 left as they were."
constexpr int kMultiBandRefused = txt::kFrequencyLiesOutsideThe;  // the band clamp would have moved the receive frequency
constexpr int kMultiTxBandRefused = txt::kTransmitFrequencyMHzIs;  // ... or the transmit frequency

// "1-20,25,VFO" (blanks allowed, any case) as ascending channel numbers
// 1..129 without repeats; nothing with the reason for a bad list.
bool ParseChannelList(const QString &text, QList<int> &channels, QString &why);
// The shortest such text for a set of channels.
QString ChannelListText(const QList<int> &channels);

// The channels 1..129 whose entries differ between two records: what a
// command changed, counted once however many steps it took.
QList<int> ChangedChannels(const Configuration &before, const Configuration &after);

// Sets one field (ids 1..21, as CommitChannelField takes them) on every
// channel of `channels` that is in use. A row without a channel is passed over
// unless the field is the receive frequency, which creates it as a single edit
// does. A value the write-back refuses or has to correct (a frequency it would
// clamp to the band) is a refusal.
MultiEditResult SetFieldForChannels(ChannelContext &cx, const QList<int> &channels, int fieldId,
                                    const FieldValue &value);

// The used channels 1..128 take the numbers they occupy in order of receive
// frequency (equal frequencies keep their order); empty rows stay empty, the
// VFO slot stays. The priority and current channel follow their channel.
MultiEditResult SortChannelsByFrequency(ChannelContext &cx);

// The k-th channel of `channels` (ascending) receives on start + k * step
// (MHz texts), each through the receive-frequency edit with the channel's
// offset kept, so a simplex channel stays simplex. A frequency outside the
// band is refused for its row.
MultiEditResult FillFrequencies(ChannelContext &cx, const QList<int> &channels, const QString &start,
                                const QString &step);

// The block clipboard: the rows from the first to the last selected one, an
// empty row (or one not selected inside the block) kept as a gap. It is also
// the one-channel clipboard when it holds one row.
void CopyChannels(AppState &s, const QList<int> &channels);
// Removes the selected channels 1..128 in the style the preferences choose
// (asking once unless told not to): cleared in place, or removed with the
// channels below moving up to close the gaps.
MultiEditResult DeleteChannels(ChannelContext &cx, ChannelConfirm *confirm, const QList<int> &channels);
MultiEditResult CutChannels(ChannelContext &cx, ChannelConfirm *confirm, const QList<int> &channels);
// Pastes the block from `row` on (asking once unless told not to): over the
// rows there, or into as many rows made free by moving the channels below
// down. Gaps of the block empty their row. An insert that would push a
// channel past 128 pastes nothing and names each such channel.
MultiEditResult PasteChannels(ChannelContext &cx, ChannelConfirm *confirm, int row);
// Cut and paste as one step, as the window's cut and paste make it: the
// selected channels land from `target` on (over the rows there, or inserted,
// as the preferences choose). All or nothing: when a channel would be lost or
// not fit, the record stays as it was. A block moved onto itself changes
// nothing.
MultiEditResult MoveChannels(ChannelContext &cx, ChannelConfirm *confirm, const QList<int> &channels, int target);

} // namespace lx
