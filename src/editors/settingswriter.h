#pragma once
// The one way the editor windows change the settings of the working
// configuration (function, DTMF, FM, message and test-data settings). Each call
// applies the rules of that setting, writes the record and, when the record
// changed, announces it once through the state's notifier; the windows redraw
// from the notifier, never from their own handlers. A refused value (a setting
// or position the window does not offer) leaves everything as it was.

#include "editors/dtmfrules.h"
#include "state/testdata.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lx {

struct AppState;

class SettingsWriter {
public:
    // `settleChannelSettings` moves the function settings that name a channel
    // onto channels that exist after an FM channel was emptied or filled (the
    // record rules of the channel write-back, which this floor cannot include).
    explicit SettingsWriter(AppState &state, std::function<void(Configuration &)> settleChannelSettings = {});

    // A function setting (optfeat::SettingId) chosen as a position of its fixed
    // list, or 0/1 for a check box.
    bool chooseFunctionEntry(int settingId, int position);
    // The priority, current or FM channel list: a channel number it offers (0 is
    // the priority list's "off").
    bool chooseFunctionChannel(int settingId, int channel);
    // One character (box 0..11) of the power-on text; a null or blank
    // character empties the box. The other characters stay as stored.
    bool setPowerOnChar(int box, QChar c);

    bool chooseDtmfEntry(DtmfList which, int position);
    bool setDtmfSidetone(bool on);
    bool setDtmfCode(DtmfNamedCode which, const QString &boxText);
    // Auto-dial memory 1..16.
    bool setAutoDialCode(int memory, const QString &boxText);

    // FM channel 1..20 from a typed entry; what its cell shows now, or nothing
    // when the channel does not exist.
    std::optional<QString> setFmChannel(int channel, const QString &typed);

    // Message line 1..4.
    bool setMessageLine(int line, const QString &text);

    bool setTestData(const TestDataRec &block);

    // The model and band the configuration is built for (the band state, the
    // record's model information and the radio information's band). The band
    // is one of the band list's texts, or the one already set.
    bool chooseModel(const QString &model, const QString &bandText);

private:
    // Runs `change` on the record; announces it when the record differs afterwards.
    template <class Change>
    void write(Change &&change);

    AppState &state_;
    std::function<void(Configuration &)> settleChannelSettings_;
};

} // namespace lx
