#pragma once
// The question asked before a paste or a delete: insert (remove) or overwrite
// (clear), with a box to stop asking.

#include "channels/listops.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace lx {

struct AppState;
class UiServices;

class ChannelConfirmDialog : public QDialog, public ChannelConfirm {
    Q_OBJECT
public:
    ChannelConfirmDialog(const AppState &state, UiServices &ui, QWidget *parent = nullptr);

    // Runs the dialog modally through the desktop services.
    ConfirmReply confirm(ConfirmMode mode) override;

private:
    const AppState &state_;
    UiServices &ui_;
    QLabel *questionLabel_ = nullptr;
    QCheckBox *dontAskBox_ = nullptr;
    ConfirmReply::Answer answer_ = ConfirmReply::Closed;
};

} // namespace lx
