#pragma once
// The channel edit window: every field of one channel at once. Each change is
// committed at once through the channel write-back, whose announcements on the
// record notifier redraw the channel table and this window, so the window
// never holds channel data of its own.

#include "channels/writeback.h"
#include "model/record.h"
#include "shell/ui/editorwindow.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lx {

class ChannelCursor;
class MainWindow;

// "000.00000": at least three integer digits and five decimals; a text that is
// not a number passes unchanged.
QString frequencyPattern(const QString &text);

class ChannelEditWindow : public QWidget, public EditorInput {
    Q_OBJECT
public:
    // Shows the cursor's channel, or channel 1 while no table is open.
    ChannelEditWindow(MainWindow &main, ChannelCursor &cursor, QWidget *parent = nullptr);

    // Selects that channel (1..129) and reloads every control from the record.
    void showChannel(int ch);
    // Commits the control that has the focus, as when the focus leaves it.
    void commitPendingInput() override;

    int channel() const { return channel_; }
    // False while the window writes its own controls: selections and clicks
    // made meanwhile are not edits.
    bool acceptsUserInput() const { return acceptingInput_; }

    // Re-applies every caption and list text of the current language.
    void retranslate();
    // Switches the transmit box between frequency and signed offset, from the
    // texts shown; nothing is committed.
    void showTransmitAs(bool offset);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    enum class Box { None, Rx, Tx, Name, IdCode };

    void build();
    void applyCaptions();
    void fillLists();
    void load(int ch);
    void loadEmpty();
    void userPicksChannel(int index);
    QString text(int id);
    Box boxOf(QObject *obj) const;
    int comboIndexOf(QObject *obj) const;
    bool acceptKey(Box box, QLineEdit *edit, QChar c);
    void commitBox(Box box);
    void commitCombo(int k);
    void commitCheck(int j, bool on);
    void commit(int fieldId, const FieldValue &value);
    // Enter moves on as Tab does, over the controls that can take the focus.
    void focusNextAfter(QWidget *from);

    MainWindow &main_;
    ChannelCursor &cursor_;
    int channel_ = 1;
    bool acceptingInput_ = true;
    bool committing_ = false;
    QHash<int, QString> texts_;  // language texts of this window, read once

    QComboBox *channelPicker_ = nullptr;
    QLabel *channelLabel_ = nullptr;
    QLineEdit *rxFrequencyBox_ = nullptr;
    QLineEdit *txFrequencyBox_ = nullptr;
    std::array<QLineEdit *, 8> nameCharBoxes_{};
    QLineEdit *idCodeBox_ = nullptr;
    std::array<QLabel *, 4> fieldLabels_{};
    std::array<QLabel *, 10> optionLabels_{};
    std::array<QComboBox *, 10> optionLists_{};
    std::array<int, 10> shownIndex_{};  // what each list showed when loaded
    std::array<QCheckBox *, 7> optionChecks_{};
    QPushButton *close_ = nullptr;
    QPushButton *help_ = nullptr;
    QList<QWidget *> order_;  // tab order
};

} // namespace lx
