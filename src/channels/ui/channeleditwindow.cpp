/*
 * Edits one channel (a memory row or the VFO slot) field by field. Each text box, list and check
 * box commits its value through CommitChannelField and then reloads the channel from the record,
 * so the window only ever shows what was stored. The shared cursor keeps the window on the table's
 * current row and moves the table when a channel is picked here; record notifications reload the
 * shown channel. load() runs with acceptingInput_ off so that filling the controls commits
 * nothing, and committing_ stops focus changes during a commit from committing again. Text boxes
 * commit on Enter, or on losing focus when modified; lists commit on activation, or on losing
 * focus when their index moved.
 */
#include "channels/ui/channeleditwindow.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/channelcursor.h"

#include "model/conversions.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "state/recordnotifier.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/textinput.h"
#include "shell/ui/uiservices.h"
#include "shell/ui/helpviewer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace lx {

namespace {

// The field each list and each check box edits.
constexpr std::array<int, 10> kComboField = {FieldDecode, FieldEncode,  FieldTxPower,
                                             FieldOptSignal, FieldPttId, FieldWN,
                                             FieldBcLockout, FieldReverseTalkAround, FieldCall,
                                             FieldSignalRelation};
// Indexed by check box: kCheckField[j] is the field committed for box j, and kCheckMember[j] is
// the Channel member load() reads for it, so the two orders must match.
constexpr std::array<int, 7> kCheckField = {FieldScanSkip, FieldVoiceEncrypt, FieldTxInhibit, FieldTalkaround,
                                            FieldScrambler, FieldWhisper, FieldCompander};
constexpr std::array<Int Channel::*, 7> kCheckMember = {&Channel::ScanSkip, &Channel::VoiceEncrypt, &Channel::TxInhibit,
                                                       &Channel::Talkaround, &Channel::Scrambler, &Channel::Whisper,
                                                       &Channel::Compander};
// Positions in optionLists_, shared by kComboField, the stored array in load() and the caption ids
// 15005 + k. All of them must keep this one order.
constexpr int kDecode = 0, kEncode = 1, kPower = 2, kSignal = 3, kPttId = 4, kSpacing = 5, kBusy = 6, kReverse = 7,
              kCall = 8, kRelation = 9;
constexpr int kNoTone = txt::kOff15030;
// One box per name character. A committed name always has this many characters, with blanks
// filling the empty boxes.
constexpr int kNameBoxes = 8;
constexpr int kIdCodeWidth = 6;
// A band whose text equals this exactly is offered only the first spacing entry.
const QString kNarrowBand = QStringLiteral("245 - 246 MHz");

// Shows `items` unless the list already holds exactly them, so a reload does
// not rebuild lists that did not change.
void setItems(QComboBox *c, const QStringList &items)
{
    // Dropped before the comparison, so an entry added for the last channel's stored value neither
    // spoils the match nor lingers in the list.
    dropStoredEntry(c);
    bool same = c->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = c->itemText(i) == items[i];
    if (same)
        return;
    c->clear();
    c->addItems(items);
}

// A single space is what loadEmpty puts into item 0 of each list, so choosing it commits nothing.
bool isBlankEntry(const QString &t) { return t.isEmpty() || t == QLatin1String(" "); }

// The transmit box takes a signed offset in offset mode, a frequency otherwise.
InputKind txKind(bool offset) { return offset ? InputKind::SignedFrequency : InputKind::Frequency; }

} // namespace

// Numeric text is rewritten as its frequency's padded text with three decimals. Anything else
// passes through unchanged, so the write-back sees it and judges it.
QString frequencyPattern(const QString &text)
{
    if (!isNumeric(text))
        return text;
    return numericFrequency(text)->paddedText(3);
}

ChannelEditWindow::ChannelEditWindow(MainWindow &main, ChannelCursor &cursor, QWidget *parent)
    : QWidget(parent), main_(main), cursor_(cursor)
{
    setObjectName(QLatin1String(win::ChannelEdit));
    build();
    applyCaptions();
    // The offset preference can change while the window is open; the label, the input kind and the
    // shown value then follow it.
    connect(&main_, &MainWindow::useOffsetChanged, this, &ChannelEditWindow::showTransmitAs);

    // Opened beside the table, the window follows its current row; opened on
    // its own it starts at channel 1 and the channel list steps through them.
    connect(&cursor_, &ChannelCursor::moved, this, [this](int ch) {
        // Rows below 1 are ignored, so the window keeps its channel.
        if (ch > 0)
            showChannel(ch);
    });
    const RecordNotifier &notifier = main_.state().notifier();
    // Changes to other channels are ignored; only a change to the shown channel reloads it.
    connect(&notifier, &RecordNotifier::channelChanged, this, [this](int ch) {
        if (ch == channel_)
            showChannel(channel_);
    });
    // A renumbering, a replaced configuration or other settings (the DTMF
    // calls a channel offers): the shown channel loads again.
    for (auto signal : {&RecordNotifier::channelsRenumbered, &RecordNotifier::documentReplaced,
                        &RecordNotifier::settingsChanged})
        connect(&notifier, signal, this, [this] { showChannel(channel_); });
    // Starts on the table's row when a table is open, and otherwise on channel 1.
    showChannel(cursor_.channel() > 0 ? cursor_.channel() : 1);
}

void ChannelEditWindow::build()
{
    // Every control gets this window as its event filter. That is where Enter, typing into the
    // name boxes and commits on focus loss are handled.
    auto makeCombo = [this](const QString &name) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setMaxVisibleItems(16);
        c->installEventFilter(this);
        wheelNeverChooses(c);
        return c;
    };
    auto makeText = [this](const QString &name, int maxLen, InputKind kind) {
        auto *t = new QLineEdit(this);
        t->setObjectName(name);
        t->setMaxLength(maxLen);
        makeToolTextBox(t);
        setInputKind(t, kind);
        t->installEventFilter(this);
        return t;
    };
    auto makeLabel = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    // Created in tab order.
    channelLabel_ = makeLabel(QStringLiteral("Label1"));
    channelPicker_ = makeCombo(QStringLiteral("Combo1"));
    QStringList channels;
    // Picker index i is channel i + 1: the numbers below kVfoChannel come first, then "VFO", so
    // the last index is the VFO slot.
    for (int ch = 1; ch < kVfoChannel; ++ch)
        channels << QString::number(ch);
    channels << QStringLiteral("VFO");
    channelPicker_->addItems(channels);
    connect(channelPicker_, &QComboBox::activated, this, &ChannelEditWindow::userPicksChannel);

    for (int i = 0; i < 4; ++i)
        fieldLabels_[i] = makeLabel(arrayName("Label2", i));
    rxFrequencyBox_ = makeText(QStringLiteral("Text1"), 9, InputKind::Frequency);
    // The transmit box takes a signed offset or a frequency, as the offset preference says at
    // build time; showTransmitAs switches it later.
    txFrequencyBox_ = makeText(QStringLiteral("Text2"), 9, txKind(main_.state().prefs.UseOffset));
    for (int i = 0; i < kNameBoxes; ++i) {
        nameCharBoxes_[i] = makeText(arrayName("Text3", i), 1, InputKind::Name);
        nameCharBoxes_[i]->setAlignment(Qt::AlignCenter);
        nameCharBoxes_[i]->setFixedWidth(twips(360));
    }
    for (int k = 0; k < 10; ++k) {
        optionLabels_[k] = makeLabel(arrayName("Label3", k));
        optionLists_[k] = makeCombo(arrayName("Combo2", k));
        // activated comes only from a user's choice; the flag still blocks commits while a load is
        // filling the lists.
        connect(optionLists_[k], &QComboBox::activated, this, [this, k] {
            if (acceptingInput_)
                commitCombo(k);
        });
    }
    // Each tone list has its own entries: either may need a stored entry the
    // other must not show.
    optionLists_[kDecode]->addItems(chtable::toneList(QString()));
    optionLists_[kEncode]->addItems(chtable::toneList(QString()));
    idCodeBox_ = makeText(QStringLiteral("Text4"), kIdCodeWidth, InputKind::Digits);
    for (int j = 0; j < 7; ++j) {
        optionChecks_[j] = new QCheckBox(this);
        optionChecks_[j]->setObjectName(arrayName("Check1", j));
        optionChecks_[j]->installEventFilter(this);
        // clicked fires only on a user's click, but commitCheck still checks acceptingInput_.
        connect(optionChecks_[j], &QCheckBox::clicked, this, [this, j](bool on) { commitCheck(j, on); });
    }
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    // Inside an MDI area the sub-window is closed, so its frame goes along with the window.
    connect(close_, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    help_ = new QPushButton(this);
    help_->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(help_, main_.state());

    // Labels sit right-aligned before their controls.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(twips(100));
    int row = 0;
    grid->addWidget(channelLabel_, row, 0);
    grid->addWidget(channelPicker_, row++, 1);
    grid->addWidget(fieldLabels_[0], row, 0);
    grid->addWidget(rxFrequencyBox_, row, 1);
    grid->addWidget(fieldLabels_[1], row, 2);
    grid->addWidget(txFrequencyBox_, row++, 3);
    auto *names = new QHBoxLayout;
    names->setSpacing(0);
    for (QLineEdit *t : nameCharBoxes_)
        names->addWidget(t);
    names->addStretch();
    grid->addWidget(fieldLabels_[2], row, 0);
    grid->addLayout(names, row++, 1, 1, 3);
    // Two lists per grid row, k on the left and k + 1 on the right: five rows for the ten lists.
    for (int k = 0; k < 10; k += 2) {
        grid->addWidget(optionLabels_[k], row, 0);
        grid->addWidget(optionLists_[k], row, 1);
        grid->addWidget(optionLabels_[k + 1], row, 2);
        grid->addWidget(optionLists_[k + 1], row++, 3);
    }
    grid->addWidget(fieldLabels_[3], row, 0);
    grid->addWidget(idCodeBox_, row++, 1);
    auto *checks = new QGridLayout;
    for (int j = 0; j < 7; ++j)
        checks->addWidget(optionChecks_[j], j / 4, j % 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(help_);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(checks);
    top->addStretch();
    top->addLayout(buttons);

    // Each label names its control for a screen reader (and Alt+its letter).
    channelLabel_->setBuddy(channelPicker_);
    fieldLabels_[0]->setBuddy(rxFrequencyBox_);
    fieldLabels_[1]->setBuddy(txFrequencyBox_);
    fieldLabels_[2]->setBuddy(nameCharBoxes_[0]);
    fieldLabels_[3]->setBuddy(idCodeBox_);
    for (int k = 0; k < 10; ++k)
        optionLabels_[k]->setBuddy(optionLists_[k]);

    // order_ is both the tab order and the ring that focusNextAfter walks. Help is not in it, so
    // Enter on Close wraps back to the channel picker.
    order_ = {channelPicker_, rxFrequencyBox_, txFrequencyBox_};
    for (QLineEdit *t : nameCharBoxes_)
        order_ << t;
    for (QComboBox *c : optionLists_)
        order_ << c;
    order_ << idCodeBox_;
    for (QCheckBox *c : optionChecks_)
        order_ << c;
    order_ << close_;
    for (int i = 1; i < order_.size(); ++i)
        setTabOrder(order_[i - 1], order_[i]);
}

// Caches each caption by id until retranslate clears the cache, so reloads do not fetch the same
// text again.
QString ChannelEditWindow::text(int id)
{
    auto it = texts_.find(id);
    if (it == texts_.end())
        it = texts_.insert(id, main_.state().langText(id));
    return *it;
}

void ChannelEditWindow::applyCaptions()
{
    const bool offset = main_.state().prefs.UseOffset;
    setWindowTitle(text(txt::kChannelEdit15000));
    channelLabel_->setText(text(txt::kChannel));
    fieldLabels_[0]->setText(text(txt::kRXFrequency));
    // One label serves both forms, the offset or the transmit frequency, as the preference
    // chooses.
    fieldLabels_[1]->setText(text(offset ? txt::kTXOffset15100 : txt::kTXFrequency));
    fieldLabels_[2]->setText(text(txt::kChannelName));
    nameCharacterBoxes(nameCharBoxes_.data(), kNameBoxes, fieldLabels_[2]->text(), main_.state());
    fieldLabels_[3]->setText(text(txt::kIDCode));
    // Caption ids 15005..15013 go to the first nine lists in kDecode..kCall order; the relation
    // list takes its own text.
    for (int k = 0; k < 9; ++k)
        optionLabels_[k]->setText(text(15005 + k));
    optionLabels_[9]->setText(text(txt::kSignallingRelation));
    for (int j = 0; j < 7; ++j)
        optionChecks_[j]->setText(text(15014 + j));
    SetCommonCaptions(this, main_.state(), CommonButtons::CloseHelp);
}

// The cache is emptied before relabeling, and the reload then rebuilds the lists in the new
// language as well.
void ChannelEditWindow::retranslate()
{
    texts_.clear();
    applyCaptions();
    showChannel(channel_);
}

void ChannelEditWindow::fillLists()
{
    const AppState &s = main_.state();
    auto ids = [this](std::initializer_list<int> list) {
        QStringList l;
        for (int id : list)
            l << text(id);
        return l;
    };
    setItems(optionLists_[kPower], ids({txt::kLow15046, txt::kHigh15044}));
    setItems(optionLists_[kSignal], ids({txt::kOff15030, txt::kDTMF15043}));
    setItems(optionLists_[kPttId], ids({txt::kOff15030, txt::kBeginBOT, txt::kEndEOT, txt::kBeginAndEnd}));
    // Under the narrow band the list holds one entry; a channel storing a later spacing is then
    // shown through its stored entry.
    setItems(optionLists_[kSpacing], s.band.BandText == kNarrowBand ? ids({txt::kText125KHz15040}) : ids({txt::kText125KHz15040, txt::kText20KHz15041, txt::kText25KHz15042}));
    setItems(optionLists_[kReverse], ids({txt::kScrambler15034, txt::kTalkaround15035}));
    setItems(optionLists_[kRelation], ids({txt::kAnd, txt::kOr}));
    // Auto-dial memories: the DTMF codes that hold digits, by number. Rebuilt
    // on every load, so codes edited meanwhile show at once.
    QStringList calls{text(txt::kOff)};
    // Only codes with CodeLen above zero are listed, so numbers can skip. If codes 1 and 3 hold
    // digits, the list is Off, 1, 3, and the index is not the code number.
    for (int k = 1; k <= kDtmfCodes; ++k)
        if (s.WorkData.dtmf().Code[k - 1].CodeLen > 0)
            calls << QString::number(k);
    setItems(optionLists_[kCall], calls);
    // The tone lists keep their items; only item 0 gets its caption back, replacing the blank that
    // loadEmpty put there.
    for (int k : {kDecode, kEncode}) {
        dropStoredEntry(optionLists_[k]);
        optionLists_[k]->setItemText(0, text(kNoTone));
    }
}

void ChannelEditWindow::showChannel(int ch)
{
    // Any number is clamped, so 0 shows channel 1 and anything past the VFO slot shows the VFO
    // slot.
    load(std::clamp(ch, 1, int(kVfoChannel)));
}

void ChannelEditWindow::load(int ch)
{
    // acceptingInput_ stays false for the whole load and is restored on every return, including
    // the early one for an empty channel.
    QScopedValueRollback<bool> quiet(acceptingInput_, false);
    const AppState &s = main_.state();
    channel_ = ch;
    channelPicker_->setCurrentIndex(ch - 1);
    fillLists();

    // A negative index means the channel has no entry, and the window shows the empty form.
    const int idx = FindChannel(s.WorkData, ch);
    if (idx < 0) {
        loadEmpty();
        return;
    }
    // Showing a channel never changes it: a stored value its list cannot
    // offer is shown as the stored entry.
    const Channel &e = s.WorkData.Ch[idx];
    // The VFO slot has no name, and its scan-skip box is disabled.
    const bool memory = ch < kVfoChannel;

    rxFrequencyBox_->setText(FreqToText(e.RxFre.text(), s.band));
    txFrequencyBox_->setEnabled(true);
    // The same text the table column gives, as an offset or a frequency by preference.
    txFrequencyBox_->setText(TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, s.prefs.UseOffset, s.band));
    const QString name = memory ? e.ChName.text() : QString();
    for (int i = 0; i < kNameBoxes; ++i) {
        nameCharBoxes_[i]->setEnabled(memory);
        nameCharBoxes_[i]->setText(name.mid(i, 1));
    }

    QStringList busy{text(txt::kOff15030), text(txt::kCarrier)};
    // The third busy-lock choice appears only when busyLockChoiceCount allows three for this
    // channel.
    if (busyLockChoiceCount(e) == 3)
        busy << text(txt::kCTCSSDCS);
    setItems(optionLists_[kBusy], busy);

    // A stored value the list cannot show is shown as an entry of its own.
    int call = 0;
    // Call stores a code number, not a list index. findText turns it into its position, and gives
    // -1 when that code is no longer listed.
    if (e.Call != 0)
        call = optionLists_[kCall]->findText(QString::number(e.Call));
    const std::array<int, 10> stored = {e.CTCSS_DCS_Decode, e.CTCSS_DCS_Encode, e.TXPower, e.OptSignal, e.PTTID,
                                        e.W_N, e.BCLockout, e.Reverse_TalkAround, e.Call, e.SignalRelation};
    for (int k = 0; k < 10; ++k) {
        optionLists_[k]->setEnabled(true);
        // shownIndex_ keeps the loaded position, so focus loss commits a list only when the user
        // moved it away from that position.
        shownIndex_[k] = selectOrShowStored(optionLists_[k], k == kCall ? call : stored[k], stored[k], s);
    }

    for (int j = 0; j < 7; ++j) {
        optionChecks_[j]->setChecked(e.*kCheckMember[j] != 0);
        optionChecks_[j]->setEnabled(true);
    }
    // Scan skip is for memory channels only, and voice encrypt only when feature flag 2 is
    // non-zero. A non-zero Reverse_TalkAround enables Talkaround and disables Scrambler; zero does
    // the opposite.
    optionChecks_[0]->setEnabled(memory);
    optionChecks_[1]->setEnabled(s.featureFlags[2] != 0);
    const bool talkaround = e.Reverse_TalkAround != 0;
    optionChecks_[3]->setEnabled(talkaround);
    optionChecks_[4]->setEnabled(!talkaround);

    idCodeBox_->setEnabled(true);
    // The limit stops typing; it never cuts a longer code the channel already
    // holds (read from a radio, say), which Enter would otherwise store cut.
    const QString idCode = e.IdCode.text();
    // With IdCodeMaxLen 4 typing stops at 4 characters; with 0, or with 6 or more, it stops at 6.
    // A stored 7-character code raises the limit to 7 so it is shown whole.
    const int idLimit = e.IdCodeMaxLen > 0 && e.IdCodeMaxLen < kIdCodeWidth ? e.IdCodeMaxLen : kIdCodeWidth;
    idCodeBox_->setMaxLength(std::max(idLimit, int(idCode.size())));
    idCodeBox_->setText(idCode);
}

void ChannelEditWindow::loadEmpty()
{
    // Only the receive frequency and the channel choice stay usable: typing a
    // receive frequency creates the channel.
    rxFrequencyBox_->setText(QString());
    txFrequencyBox_->setText(QString());
    txFrequencyBox_->setEnabled(false);
    for (QLineEdit *t : nameCharBoxes_) {
        t->setText(QString());
        t->setEnabled(false);
    }
    // Back to the two entries that load() uses when the third choice is not allowed.
    setItems(optionLists_[kBusy], {text(txt::kOff15030), text(txt::kCarrier)});
    for (int k = 0; k < 10; ++k) {
        QComboBox *c = optionLists_[k];
        dropStoredEntry(c);
        // Item 0 becomes a blank so the disabled lists show nothing. fillLists restores the item
        // on the next load, and isBlankEntry keeps it from committing.
        c->setItemText(0, QStringLiteral(" "));
        c->setCurrentIndex(0);
        c->setEnabled(false);
        shownIndex_[k] = 0;
    }
    for (QCheckBox *c : optionChecks_) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    idCodeBox_->setText(QString());
    idCodeBox_->setEnabled(false);
}

void ChannelEditWindow::userPicksChannel(int index)
{
    // Index to channel: index 0 is channel 1, and the last index is the VFO slot.
    const int ch = index + 1;
    // The table follows, so a table editor still open on another row can
    // never commit into the channel shown here.
    cursor_.pick(ch);
    showChannel(ch);
}

void ChannelEditWindow::showTransmitAs(bool offset)
{
    // The box shows what the record gives in the new form, as the table does;
    // a text converted from the box itself could differ from the record.
    fieldLabels_[1]->setText(text(offset ? txt::kTXOffset15100 : txt::kTXFrequency));
    setInputKind(txFrequencyBox_, txKind(offset));
    showChannel(channel_);
}

// ---- commits ---------------------------------------------------------------

void ChannelEditWindow::commit(int fieldId, const FieldValue &value)
{
    {
        // committing_ is set only while the write-back runs, so a focus loss caused by a prompt it
        // shows cannot commit the same box a second time.
        QScopedValueRollback<bool> busy(committing_, true);
        // The write-back gets the application state and the prompt service, through which it can
        // ask or report.
        ChannelContext cx{main_.state(), &main_.ui().prompt()};
        CommitChannelField(cx, channel_, fieldId, value);
    }
    // A refused or corrected value shows its stored result at once.
    showChannel(channel_);
}

void ChannelEditWindow::commitBox(Box box)
{
    switch (box) {
    case Box::Rx:
        // On an empty row this is the only enabled field, and committing it is how the window
        // creates the channel.
        commit(FieldRxFre, frequencyPattern(rxFrequencyBox_->text()));
        break;
    case Box::Tx:
        // The box is disabled on an empty channel, so nothing is written there.
        if (txFrequencyBox_->isEnabled())
            commit(FieldTxFre, txFrequencyBox_->text());
        break;
    case Box::Name: {
        if (!nameCharBoxes_[0]->isEnabled())
            break;
        QString name;
        for (QLineEdit *t : nameCharBoxes_)
            name += t->text().isEmpty() ? QStringLiteral(" ") : t->text().left(1);
        commit(FieldChName, name);
        break;
    }
    case Box::IdCode: {
        if (!idCodeBox_->isEnabled())
            break;
        QString code = idCodeBox_->text();
        // A code shorter than three characters is replaced by "000", both in the box and in what
        // is committed: typing "12" commits "000".
        if (code.size() < 3) {
            code = QStringLiteral("000");
            idCodeBox_->setText(code);
        }
        commit(FieldIdCode, code);
        break;
    }
    case Box::None:
        break;
    }
}

void ChannelEditWindow::commitCombo(int k)
{
    QComboBox *c = optionLists_[k];
    const int idx = c->currentIndex();
    // Commits nothing when no item is selected, when the blank item of an empty channel is chosen,
    // or when the stored entry is chosen.
    if (idx < 0 || isBlankEntry(c->currentText()) || isStoredEntry(c, idx))
        return;  // the stored entry stands for what the record already holds
    // For every list but calls, the index itself is the stored value.
    int value = idx;
    if (k == kCall)
        value = idx == 0 ? 0 : c->currentText().toInt();
    commit(kComboField[k], value);
}

void ChannelEditWindow::commitCheck(int j, bool on)
{
    if (!acceptingInput_)
        return;
    commit(kCheckField[j], on ? 1 : 0);
}

void ChannelEditWindow::commitPendingInput()
{
    // Only the focused control can hold uncommitted input. A text box commits when modified, a
    // list when it moved from its loaded index.
    QWidget *f = focusWidget();
    if (!f || committing_)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(f); edit && edit->isModified())
        commitBox(boxOf(f));
    else if (const int k = comboIndexOf(f); k >= 0 && optionLists_[k]->currentIndex() != shownIndex_[k])
        commitCombo(k);
}

// ---- keys and focus --------------------------------------------------------

ChannelEditWindow::Box ChannelEditWindow::boxOf(QObject *obj) const
{
    if (obj == rxFrequencyBox_)
        return Box::Rx;
    if (obj == txFrequencyBox_)
        return Box::Tx;
    if (obj == idCodeBox_)
        return Box::IdCode;
    for (QLineEdit *t : nameCharBoxes_)
        if (obj == t)
            return Box::Name;
    return Box::None;
}

int ChannelEditWindow::comboIndexOf(QObject *obj) const
{
    for (int k = 0; k < 10; ++k)
        if (obj == optionLists_[k])
            return k;
    return -1;
}

// The character filter of each text box; true when the key was handled here.
bool ChannelEditWindow::acceptKey(Box box, QLineEdit *edit, QChar c)
{
    // Only the name boxes filter here, and only printable characters. The other boxes rely on
    // their input kind, and control characters such as backspace go to the box.
    if (box != Box::Name || c.unicode() < 32 || c.unicode() == 127)
        return false;  // the box's input kind filters (textinput.h); control keys do their work
    const QChar up = inputChar(InputKind::Name, c);
    // A null result means the character cannot go into a name, so the key is swallowed.
    if (up.isNull())
        return true;
    // One character per box: the name is typed across the boxes. The last box
    // keeps the focus, so typing on never reaches the lists after it.
    edit->setText(QString(up));
    // setText clears the modified flag. It is set again so that Enter or focus loss commits the
    // name.
    edit->setModified(true);
    if (edit != nameCharBoxes_[kNameBoxes - 1])
        focusNextAfter(edit);
    else
        edit->selectAll();
    return true;
}

void ChannelEditWindow::focusNextAfter(QWidget *from)
{
    // Walks order_ as a ring from the widget after `from`, skipping disabled or hidden controls. A
    // widget outside order_ moves the focus nowhere.
    const int at = order_.indexOf(from);
    if (at < 0)
        return;
    for (int i = 1; i < order_.size(); ++i) {
        QWidget *w = order_[(at + i) % order_.size()];
        if (w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool ChannelEditWindow::eventFilter(QObject *obj, QEvent *ev)
{
    const Box box = boxOf(obj);
    auto *edit = qobject_cast<QLineEdit *>(obj);
    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(ev);
        // Enter commits a text box and then always moves on, also from a list or a check box. The
        // key is consumed either way.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (box != Box::None)
                commitBox(box);
            focusNextAfter(qobject_cast<QWidget *>(obj));
            return true;
        }
        // Shortcuts and keys without text go to the control untouched.
        if (box == Box::None || k->text().isEmpty()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            break;
        for (QChar c : k->text())
            if (acceptKey(box, edit, c))
                return true;
        break;
    }
    case QEvent::FocusIn:
        // Entering an empty, enabled transmit box copies the receive box's text and marks it
        // modified, so leaving without typing commits that text.
        if (box == Box::Tx && txFrequencyBox_->text().isEmpty() && txFrequencyBox_->isEnabled()) {
            txFrequencyBox_->setText(rxFrequencyBox_->text());
            txFrequencyBox_->setModified(true);
        }
        if (edit && !edit->text().isEmpty())
            edit->selectAll();
        break;
    case QEvent::FocusOut: {
        // No commit while one is running, or when focus went to a popup such as a list's
        // drop-down; a commit there would come before the choice is made.
        if (committing_ || static_cast<QFocusEvent *>(ev)->reason() == Qt::PopupFocusReason)
            break;
        if (box != Box::None) {
            if (edit->isModified())
                commitBox(box);
        } else if (const int k = comboIndexOf(obj); k >= 0 && optionLists_[k]->currentIndex() != shownIndex_[k]) {
            commitCombo(k);
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(obj, ev);
}

void ChannelEditWindow::closeEvent(QCloseEvent *ev)
{
    // The focused control's unsaved input is committed before the window goes; the close itself is
    // always accepted.
    commitPendingInput();
    ev->accept();
}

} // namespace lx
