/*
 * Builds the function-settings window: one list per setting (Combo1), one check box per flag
 * (Check1), a row of one-character boxes for the power-on text, and Close and Help buttons. Every
 * user change goes straight to writer_ through storeSetting or storePowerOnBox. filling_ marks the
 * window's own selections so the change signals they cause store nothing, and ownWrite_ is set
 * during the window's own writes so followSettings ignores notices arriving meanwhile. Record
 * notices drive redraws: channel changes rebuild the three channel lists, settings changes follow
 * the record, and a replaced document reshows everything.
 */
#include "editors/ui/functionsettingswindow.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/textinput.h"
#include "shell/ui/helpviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace lx {

using namespace optfeat;

namespace {

// Lists and check boxes the radio does not use: held out of view, still loaded
// and stored.
constexpr int kIdScanMode = 15;
// Check box settings are named by their Check1 index through settingIdOfCheck.
constexpr int kIdWireClone = settingIdOfCheck(1);
constexpr int kIdFactoryMode = settingIdOfCheck(2);
constexpr int kIdWhisper = settingIdOfCheck(3);
constexpr int kIdNoSigTailElim = settingIdOfCheck(4);
constexpr int kIdInitOp = settingIdOfCheck(6);
constexpr int kIdAlarmKey = settingIdOfCheck(7);
// Each id here has its list and label hidden by buildControls, but is still filled from the record
// and stored like a shown one.
constexpr int kHiddenLists[] = {IdPriorityCh, IdSignalRelation, kIdScanMode, IdPf1Long, IdPf1Short, IdPf2Key};
constexpr int kHiddenChecks[] = {kIdWireClone, kIdFactoryMode, kIdWhisper, IdFmCheck, kIdInitOp};

// The shown settings, top to bottom, in the two columns of the window, as
// Combo1 numbers; a negative number is Check1(-n - 1).
constexpr int kLeftColumn[] = {1, 0, 9, 11, 6, 8, 3, 30, 13, 14, 17, 18, 29, 5, 4, 10};
// The -1 here places Check1(0) in the right column; the other placed check boxes go below the
// power-on boxes.
constexpr int kRightColumn[] = {19, 21, 22, 23, 24, 25, -1, 16, 20, 12};

// The type is tested first, so the cast only ever sees a key event; both main Return and keypad
// Enter count.
bool isEnter(const QEvent *ev)
{
    if (ev->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(ev)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

FunctionSettingsWindow::FunctionSettingsWindow(AppState &state, QWidget *parent)
    : QWidget(parent), state_(state), writer_(state)
{
    setObjectName(QStringLiteral("FrmOptFeatures"));
    buildControls();
    layoutControls();
    retranslate();

    // Runs once the controls exist and carry their captions, so the lists already hold their fixed
    // entries when values are selected.
    showWholeRecord();

    RecordNotifier &n = state_.notifier();
    connect(&n, &RecordNotifier::channelChanged, this, [this] { rebuildChannelLists(); });
    connect(&n, &RecordNotifier::channelsRenumbered, this, &FunctionSettingsWindow::rebuildChannelLists);
    connect(&n, &RecordNotifier::settingsChanged, this, &FunctionSettingsWindow::followSettings);
    connect(&n, &RecordNotifier::documentReplaced, this, &FunctionSettingsWindow::showWholeRecord);
}

void FunctionSettingsWindow::showWholeRecord()
{
    // Opening only shows the record: a value a list cannot show appears as an
    // entry of its own, and only the user's choice of another entry stores.
    fillChannelLists();
    showRecord();
    // On opening, channelControlsOnOpen decides the enabled state of the four channel-related
    // lists from the record alone.
    showChannelControls(channelControlsOnOpen(state_.WorkData));
    check(kIdAlarmKey)->setEnabled(true);
}

void FunctionSettingsWindow::followSettings()
{
    if (ownWrite_)
        return;
    // The FM channel list follows the FM channels, which are settings too.
    const Configuration &d = state_.WorkData;
    // Compares the choices last put into the three channel lists with those the record gives now.
    // Only a difference needs rebuildChannelLists, which also re-decides which channel controls
    // are enabled; otherwise refilling just reselects the current values.
    if (shownChoices_ != std::array{priorityChoices(d), currentChannelChoices(d), fmChannelChoices(d)})
        rebuildChannelLists();
    else
        fillChannelLists();
    showRecord();
}

ChannelControls FunctionSettingsWindow::shownChannelControls() const
{
    // Reads back which channel controls are enabled now, so rebuildChannelLists can hand the state
    // before a change to channelControlsAfterChange.
    ChannelControls c;
    c.curCh = list(IdCurCh)->isEnabled();
    c.workMode = list(IdRadioWorkMode)->isEnabled();
    c.fmCh = list(IdCurFmCh)->isEnabled();
    c.fmWorkMode = list(IdFmWorkMode)->isEnabled();
    return c;
}

const FunctionSettings &FunctionSettingsWindow::opt() const { return state_.WorkData.opt(); }

void FunctionSettingsWindow::buildControls()
{
    for (int i = 0; i < kComboCount; ++i) {
        auto *c = new QComboBox(this);
        c->setObjectName(arrayName("Combo1", i));
        c->setEditable(false);
        for (const EntryText &e : fixedEntries(i))
            c->addItem(e.literal);
        // Set before the connection below exists, so clearing the selection stores nothing.
        c->setCurrentIndex(-1);  // a list starts with no selection
        c->installEventFilter(this);
        wheelNeverChooses(c);
        lists_[i] = c;
        // Any index change, whether by the user or by code, reaches this lambda; only one made
        // while filling_ is false stores, under the setting id of list i.
        connect(c, &QComboBox::currentIndexChanged, this, [this, i] {
            if (!filling_)
                storeSetting(settingIdOfCombo(i));
        });
        // A list whose label text id is 0 gets no label and keeps a null entry in listLabels_,
        // which layoutControls and retranslate check for.
        if (labelTextId(i) != 0) {
            listLabels_[i] = new QLabel(this);
            listLabels_[i]->setObjectName(arrayName("Label1", i));
            listLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            listLabels_[i]->setBuddy(c);
        }
    }
    for (int j = 0; j < kCheckCount; ++j) {
        auto *b = new QCheckBox(this);
        b->setObjectName(arrayName("Check1", j));
        b->installEventFilter(this);
        checks_[j] = b;
        connect(b, &QCheckBox::toggled, this, [this, j] {
            if (!filling_)
                storeSetting(settingIdOfCheck(j));
        });
    }
    powerOnLabel_ = new QLabel(this);
    powerOnLabel_->setObjectName(QStringLiteral("Label2"));
    powerOnLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < kPowerOnBoxes; ++i) {
        auto *t = new QLineEdit(this);
        t->setObjectName(arrayName("Text1", i));
        makeToolTextBox(t);
        t->setMaxLength(1);
        setInputKind(t, InputKind::PowerOn);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedWidth(twips(360));
        t->installEventFilter(this);
        powerOnBoxes_[i] = t;
        if (i == 0)
            powerOnLabel_->setBuddy(t);
        // Only emptying reaches here: a typed character goes through typePowerOnChar.
        connect(t, &QLineEdit::textEdited, this, [this, i](const QString &text) { storePowerOnBox(i, text); });
    }
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    connect(close_, &QPushButton::clicked, this, &FunctionSettingsWindow::closeWindow);
    help_ = new QPushButton(this);
    help_->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(help_, state_);

    for (int id : kHiddenLists) {
        list(id)->hide();
        // The label is hidden with its list, so no caption stands beside an empty cell.
        listLabels_[std::size_t(comboOfSettingId(id))]->hide();
    }
    list(IdPf1Long)->setEnabled(false);
    list(IdPf1Short)->setEnabled(false);
    for (int id : kHiddenChecks)
        check(id)->hide();
    // Starts hidden; showDisplayModeDependents shows it only while ChDispMode is 1.
    list(IdChDispSub)->hide();
    // The window keeps room for the list that only some display modes show,
    // so showing it never squeezes the others.
    QSizePolicy keep = list(IdChDispSub)->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    list(IdChDispSub)->setSizePolicy(keep);
}

void FunctionSettingsWindow::layoutControls()
{
    auto *grid = new QGridLayout;
    // Each label stands right-aligned 100 twips left of its control.
    grid->setHorizontalSpacing(twips(100));
    // Tab follows the columns as they are read, top to bottom, left column first.
    QList<QWidget *> order;
    // Places setting n in grid column col + 1, with its label, if any, in col. A negative n is
    // check box -n - 1, placed without a label; for example, -1 puts Check1(0) in col + 1. Each
    // placed control joins the tab order in the order it is placed.
    auto place = [&](int n, int row, int col) {
        if (n < 0) {
            grid->addWidget(checks_[-n - 1], row, col + 1);
            order << checks_[-n - 1];
            return;
        }
        order << lists_[n];
        if (listLabels_[n])
            grid->addWidget(listLabels_[n], row, col);
        grid->addWidget(lists_[n], row, col + 1);
    };
    int row = 0;
    for (int n : kLeftColumn)
        place(n, row++, 0);
    row = 0;
    // The right column starts at grid column 3, so its labels sit in column 3 and its controls in
    // column 4; column 2 stays an empty gap.
    for (int n : kRightColumn)
        place(n, row++, 3);
    grid->setColumnMinimumWidth(2, twips(400));

    // The power-on text: twelve boxes in two rows of six.
    auto *chars = new QGridLayout;
    chars->setSpacing(twips(45));
    for (int i = 0; i < kPowerOnBoxes; ++i)
        chars->addWidget(powerOnBoxes_[i], i / 6, i % 6);
    // Here row is one past the right column's last entry, so the power-on label and its two rows
    // of boxes sit directly below it, followed by two check boxes.
    grid->addWidget(powerOnLabel_, row, 3);
    grid->addLayout(chars, row, 4, 2, 1);
    row += 2;
    grid->addWidget(check(kIdAlarmKey), row++, 4);
    grid->addWidget(check(kIdNoSigTailElim), row++, 4);
    for (QLineEdit *b : powerOnBoxes_)
        order << b;
    order << check(kIdAlarmKey) << check(kIdNoSigTailElim) << close_ << help_;
    // Linking every neighbouring pair makes Tab run through order from first to last.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(help_);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();
    outer->addLayout(buttons);
}

void FunctionSettingsWindow::retranslate()
{
    // The old value is saved and restored rather than cleared, so a call made during another fill
    // leaves that fill still marked.
    const bool was = filling_;
    filling_ = true;
    setWindowTitle(state_.langText(txt::kFunctionSettings16000));
    for (int i = 0; i < kComboCount; ++i) {
        if (listLabels_[i])
            listLabels_[i]->setText(state_.langText(labelTextId(i)));
        const QList<EntryText> entries = fixedEntries(i);
        // Only the fixed entries are renamed, bounded by both counts, so a list holding fewer
        // items than fixedEntries lists is never indexed past its end.
        for (int k = 0; k < entries.size() && k < lists_[i]->count(); ++k)
            lists_[i]->setItemText(k, entries[k].langId ? state_.langText(entries[k].langId) : entries[k].literal);
    }
    // Entry 0 of the priority list is the Off entry that fillChannelLists adds; it is renamed only
    // once the list has been filled.
    if (list(IdPriorityCh)->count() > 0)
        list(IdPriorityCh)->setItemText(0, state_.langText(txt::kOff));
    for (int j = 0; j < kCheckCount; ++j)
        checks_[j]->setText(state_.langText(checkCaptionId(j)));
    powerOnLabel_->setText(state_.langText(txt::kPowerOnText));
    nameCharacterBoxes(powerOnBoxes_.data(), kPowerOnBoxes, powerOnLabel_->text(), state_);
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
    filling_ = was;
}

void FunctionSettingsWindow::fillChannelLists()
{
    const bool was = filling_;
    filling_ = true;
    const Configuration &d = state_.WorkData;
    // Kept for followSettings, which compares it with the record's choices to decide between a
    // refill and a rebuild.
    shownChoices_ = {priorityChoices(d), currentChannelChoices(d), fmChannelChoices(d)};
    QComboBox *prio = list(IdPriorityCh);
    // Each list's stored entry is dropped and the list cleared before refilling. Items carry their
    // channel number as data, and Off carries 0, which is what findData and storeSetting read.
    dropStoredEntry(prio);
    prio->clear();
    prio->addItem(state_.langText(txt::kOff), 0);
    for (int ch : priorityChoices(d))
        prio->addItem(QString::number(ch), ch);
    QComboBox *cur = list(IdCurCh);
    dropStoredEntry(cur);
    cur->clear();
    for (int ch : currentChannelChoices(d))
        cur->addItem(QString::number(ch), ch);
    QComboBox *fm = list(IdCurFmCh);
    dropStoredEntry(fm);
    fm->clear();
    for (int ch : fmChannelChoices(d))
        fm->addItem(QString::number(ch), ch);
    // A channel that is not offered shows as an entry of its own.
    for (auto [c, value] : {std::pair{prio, d.opt().PriorityCh}, {cur, d.opt().CurCh}, {fm, d.opt().CurFmCh}})
        selectOrShowStored(c, c->findData(int(value)), value, state_);
    filling_ = was;
}

void FunctionSettingsWindow::showRecord()
{
    // filling_ is set plainly here rather than saved, and cleared before the last two calls;
    // showDisplayModeDependents sets and clears it itself.
    filling_ = true;
    const FunctionSettings &o = opt();
    for (int i = 0; i < kComboCount; ++i) {
        const int id = settingIdOfCombo(i);
        // Channel lists are left to fillChannelLists, and a list with no FunctionSettings field is
        // skipped.
        if (isChannelList(i) || !fieldOf(id))
            continue;
        showValue(lists_[i], id, o.*fieldOf(id));
    }
    for (int j = 0; j < kCheckCount; ++j) {
        // Check1(5) shows FmEnable instead of a field found through fieldOf. A box is ticked only
        // for a value of exactly 1, so 0 or any other number shows unticked.
        const Int value = j == 5 ? o.FmEnable : o.*fieldOf(settingIdOfCheck(j));
        checks_[j]->setChecked(value == 1);
    }
    showPowerOnBoxes();
    filling_ = false;
    showDisplayModeDependents();
    updatePowerOnBoxesEnabled();
}

void FunctionSettingsWindow::showValue(QComboBox *c, int settingId, int value)
{
    // An earlier stored entry is removed first, so positionOfValue counts only the real entries
    // against count().
    dropStoredEntry(c);
    selectOrShowStored(c, positionOfValue(settingId, value, c->count()), value, state_);
}

void FunctionSettingsWindow::showChannelControls(const ChannelControls &c)
{
    list(IdCurCh)->setEnabled(c.curCh);
    list(IdRadioWorkMode)->setEnabled(c.workMode);
    list(IdCurFmCh)->setEnabled(c.fmCh);
    list(IdFmWorkMode)->setEnabled(c.fmWorkMode);
}

void FunctionSettingsWindow::showDisplayModeDependents()
{
    filling_ = true;
    const FunctionSettings &o = opt();
    QComboBox *work = list(IdRadioWorkMode);
    QComboBox *sub = list(IdChDispSub);
    showValue(work, IdRadioWorkMode, o.RadioWorkMode);
    showValue(sub, IdChDispSub, o.ChDispSub);
    // ChDispMode 1 shows the sub-choice list and disables the work-mode list; any other mode hides
    // the sub list and enables work mode only if workModeUsable allows it.
    const bool channelDisplay = o.ChDispMode == 1;
    work->setEnabled(!channelDisplay && workModeUsable(state_.WorkData));
    sub->setVisible(channelDisplay);
    filling_ = false;
}

void FunctionSettingsWindow::showPowerOnBoxes()
{
    const QStringList t = powerOnBoxes(opt());
    for (int i = 0; i < kPowerOnBoxes; ++i)
        powerOnBoxes_[i]->setText(t[i]);
}

void FunctionSettingsWindow::updatePowerOnBoxesEnabled()
{
    // Editable only while the power-on display shows the text; the text itself
    // stays in the record either way.
    const bool on = list(IdPowerOnDisp)->currentIndex() == kPowerOnTextEntry;
    for (QLineEdit *b : powerOnBoxes_) {
        b->setEnabled(on);
        // A disabled box is filled with the window colour, so it reads as not editable.
        b->setBackgroundRole(on ? QPalette::Base : QPalette::Window);
        b->setAutoFillBackground(!on);
    }
}

void FunctionSettingsWindow::storeSetting(int id)
{
    // ownWrite_ stays true until the method returns and is then restored, so followSettings skips
    // notices raised while this write runs.
    const QScopedValueRollback<bool> own(ownWrite_, true);
    // Check box ids are the kCheckCount ids from IdFirstCheck onward; a ticked box stores 1, an
    // unticked one 0.
    if (id >= IdFirstCheck && id < IdFirstCheck + kCheckCount) {
        writer_.chooseFunctionEntry(id, check(id)->isChecked() ? 1 : 0);
        return;
    }
    const int combo = comboOfSettingId(id);
    // An id that maps to no list is ignored.
    if (combo < 0 || combo >= kComboCount)
        return;
    QComboBox *c = lists_[std::size_t(combo)];
    const int pos = c->currentIndex();
    if (pos < 0 || isStoredEntry(c, pos))
        return;  // the stored entry stands for what the record already holds
    {
        // The record no longer holds the value the stored entry stood for.
        const bool was = filling_;
        filling_ = true;
        dropStoredEntry(c);
        filling_ = was;
    }
    // A channel list stores the channel number from the item data; every other list stores the
    // entry's position, so choosing the third entry stores 2.
    if (isChannelList(combo))
        writer_.chooseFunctionChannel(id, c->itemData(pos).toInt());
    else
        writer_.chooseFunctionEntry(id, pos);
    // These two settings change what other controls show, so those are redrawn right after the
    // write.
    if (id == IdChDispMode)
        showDisplayModeDependents();
    else if (id == IdPowerOnDisp)
        updatePowerOnBoxesEnabled();
}

void FunctionSettingsWindow::storePowerOnBox(int box, const QString &text)
{
    const QScopedValueRollback<bool> own(ownWrite_, true);
    // A refused character leaves the record as it was: the box shows it again.
    if (!writer_.setPowerOnChar(box, text.isEmpty() ? QChar() : text.at(0)))
        showPowerOnBoxes();
}

void FunctionSettingsWindow::rebuildChannelLists()
{
    // The channel write-back has already moved the settings that named a
    // channel that is gone: this only redraws.
    const ChannelControls before = shownChannelControls();
    fillChannelLists();
    filling_ = true;
    const FunctionSettings &o = opt();
    // The two work-mode lists are reselected along with the channel lists, under filling_ so
    // reselecting stores nothing.
    showValue(list(IdRadioWorkMode), IdRadioWorkMode, o.RadioWorkMode);
    showValue(list(IdFmWorkMode), IdFmWorkMode, o.FmWorkMode);
    filling_ = false;
    showChannelControls(channelControlsAfterChange(state_.WorkData, before));
}

void FunctionSettingsWindow::typePowerOnChar(int box, const QString &typed)
{
    powerOnBoxes_[box]->setText(typed);
    storePowerOnBox(box, typed);
    // Focus moves to the next box unless this is the last box or the next one is hidden; then it
    // goes to the alarm-key check box. For example, a character typed in box 0 moves focus to box
    // 1.
    QWidget *next = box < kPowerOnBoxes - 1 && !powerOnBoxes_[box + 1]->isHidden() ? static_cast<QWidget *>(powerOnBoxes_[box + 1])
                                                                            : check(kIdAlarmKey);
    next->setFocus(Qt::TabFocusReason);
}

bool FunctionSettingsWindow::eventFilter(QObject *obj, QEvent *ev)
{
    for (int i = 0; i < kPowerOnBoxes; ++i) {
        if (obj != powerOnBoxes_[i])
            continue;
        if (ev->type() == QEvent::FocusIn) {
            // Queued, so the selection is made after the line edit has handled its own focus-in;
            // the event is still passed on.
            QMetaObject::invokeMethod(powerOnBoxes_[i], &QLineEdit::selectAll, Qt::QueuedConnection);
            return false;
        }
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(ev);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: focusNextChild(); return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        // Editing and moving keys go to the line edit itself; Backspace or Delete on a selected
        // character empties the box, which reaches storePowerOnBox through textEdited.
        case Qt::Key_End: return false;
        default: break;
        }
        const QString typed = k->text();
        // Keys that produce no text, such as a lone Shift, pass through.
        if (typed.isEmpty())
            return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return true;  // no clipboard or other shortcut keys in these boxes
        // One character per box: an accepted one replaces the content and
        // moves on; anything else (blank, punctuation, clipboard keys, codes
        // above 127) is dropped and the focus stays.
        if (typed.size() == 1 && acceptsPowerOnChar(typed[0]))
            typePowerOnChar(i, typed);
        // Every key with text is consumed here, so the line edit never inserts a character by
        // itself.
        return true;
    }
    // Enter in any filtered list or check box moves focus on as Tab does.
    if (isEnter(ev) && (qobject_cast<QComboBox *>(obj) || qobject_cast<QCheckBox *>(obj))) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(obj, ev);
}

void FunctionSettingsWindow::closeWindow()
{
    // Inside an MDI sub-window the frame is closed, so the frame does not stay behind empty.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace lx
