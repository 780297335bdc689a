#pragma once
// How the channel table, the channel edit window and the function-settings
// window find each other through the main window, so that each can be built,
// opened and tested on its own.

#include "channels/writeback.h"

#include <QString>

namespace lx {

class MainWindow;

inline const QString kChannelTableWindow = QStringLiteral("frmCommChInfo");
inline const QString kChannelEditWindow = QStringLiteral("FrmCHInfoEdit");
inline const QString kOptFeaturesWindow = QStringLiteral("FrmOptFeatures");

// Implemented by the channel table window.
class ChannelTableView {
public:
    virtual ~ChannelTableView() = default;
    virtual int currentChannel() const = 0;      // the table's current row: 1..128, 129 the VFO
    virtual void setCurrentChannel(int ch) = 0;  // moves the current row (and scrolls to it)
    virtual void redrawChannel(int ch) = 0;      // one row from WorkData
    virtual void redrawAll() = 0;                // every row from WorkData
};

// Implemented by the channel edit window.
class ChannelEditView {
public:
    virtual ~ChannelEditView() = default;
    virtual void showChannel(int ch) = 0;  // reload every control from that channel
};

// Implemented by the function-settings window: rebuilds its channel lists and
// fixes the settings that name a channel.
class ChannelDependentsView {
public:
    virtual ~ChannelDependentsView() = default;
    virtual void ReshowByCh() = 0;
};

// The redraws of the channel operations, sent to whichever of those windows
// are open in the main window.
class MainChannelViews final : public ChannelViews {
public:
    explicit MainChannelViews(MainWindow &main) : main_(main) {}
    void channelCommitted(int channel) override;
    void refreshChannel(int channel) override;
    void refreshAllChannels() override;

    ChannelTableView *table() const;
    ChannelEditView *editor() const;
    ChannelDependentsView *dependents() const;

private:
    MainWindow &main_;
};

// A context for one channel operation started from a window: the main
// window's prompt, the redraws above, and the function-settings window's
// ReshowByCh while that window is open.
ChannelContext channelContext(MainWindow &main, MainChannelViews &views);

} // namespace lx
