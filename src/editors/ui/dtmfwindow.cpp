/*
 * Builds the DTMF window from two tables that put each pick list and named-code box on the encode
 * or decode page, with the auto-dial boxes on a third page. The user's choices go through the
 * SettingsWriter while ownWrite_ is set, so the settingsChanged that the write announces does not
 * redraw the window under the user. Other record changes and a replaced document reach showRecord
 * through followRecord. showRecord blocks each control's signals, so showing a value never stores
 * it. Auto-dial edits also rebuild the channel edit window's auto-dial list when that window is
 * open.
 */
#include "editors/ui/dtmfwindow.h"
#include "editors/dtmfrules.h"
#include "editors/ui/registersmalleditors.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textinput.h"
#include "shell/ui/helpviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lx {

namespace {

enum class Page { Encode, Decode, Outside };

// Every list of the window: the setting it chooses, its object name, its
// label's object name and caption, and the page it stands on.
struct ListControl {
    DtmfList setting;
    const char *object;
    const char *label;
    int index;
    int captionId;
    Page page;
};
// fillTimingLists and showRecord reach lists_ by positions 0..3 together with kTimings, so the
// first four DtmfList values must be the four timings in kTimings order.
constexpr ListControl kListControls[kDtmfListCount] = {
    {DtmfList::Rate, "Combo1", "Label1", 0, txt::kDTMFSpeedMs, Page::Encode},
    {DtmfList::FirstDigitTime, "Combo1", "Label1", 1, txt::kFirstDigitTimeMs, Page::Encode},
    {DtmfList::FirstDigitDelay, "Combo1", "Label1", 2, txt::kFirstDigitDelayMs, Page::Encode},
    {DtmfList::StarHashTime, "Combo1", "Label1", 3, txt::kAndToneMs, Page::Encode},
    {DtmfList::DKey, "Combo1", "Label1", 4, txt::kDKey, Page::Encode},
    {DtmfList::Signal, "Combo2", "Label2", 0, txt::kDTMFSignalling, Page::Decode},
    {DtmfList::CallAlert, "Combo2", "Label2", 1, txt::kCallAlertAutoAnswer, Page::Decode},
    // Stands outside the tabs and is never shown.
    {DtmfList::AutoAnswer, "Combo2", "Label2", 2, txt::kAutoAnswer, Page::Outside},
    {DtmfList::Separator, "Combo2", "Label2", 3, txt::kSeparatorCode, Page::Decode},
    {DtmfList::GroupCode, "Combo2", "Label2", 4, txt::kGroupCode, Page::Decode},
    {DtmfList::AutoResetTime, "Combo2", "Label2", 5, txt::kAutoResetTime, Page::Decode},
};

// The boxes of the named codes: Text1(i) with Label3(i).
struct CodeControl {
    DtmfNamedCode code;
    int index;
    int captionId;
    Page page;
};
constexpr CodeControl kCodeControls[kDtmfNamedCodeCount] = {
    {DtmfNamedCode::PttIdBot, 0, txt::kPTTIDBeginBOT, Page::Encode},
    {DtmfNamedCode::PttIdEot, 1, txt::kPTTIDEndEOT, Page::Encode},
    {DtmfNamedCode::Stun, 2, txt::kRemoteStun, Page::Decode},
    {DtmfNamedCode::Kill, 3, txt::kRemoteKill, Page::Decode},
};

// Same order as the first four rows of kListControls and the timing array in showRecord.
constexpr std::array<DtmfTiming, 4> kTimings{DtmfTiming::Rate, DtmfTiming::FirstDigitTime,
                                             DtmfTiming::FirstDigitDelay, DtmfTiming::StarHashTime};

QLineEdit *newCodeBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    makeToolTextBox(e);
    // Only what the user adds is filtered: a stored code shows as it is.
    setInputKind(e, InputKind::Dtmf);
    e->setMaxLength(kDtmfCodeMaxLen);
    smalleditors::enterMovesFocus(e);
    return e;
}

QComboBox *newPickList(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    wheelNeverChooses(c);
    smalleditors::enterMovesFocus(c);
    return c;
}

QLabel *newLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Replaces a list's entries, keeping its position, without it counting as a change.
void setEntries(QComboBox *c, const QStringList &entries)
{
    const QSignalBlocker block(c);
    // The stored entry goes before the position is read and the entries are replaced.
    dropStoredEntry(c);
    const int at = c->currentIndex();
    c->clear();
    c->addItems(entries);
    // A list at position 5 that gets 3 new entries ends with nothing chosen (-1).
    c->setCurrentIndex(at < entries.size() ? at : -1);
}

} // namespace

DtmfWindow::DtmfWindow(MainWindow &main, QWidget *parent)
    : QWidget(parent), main_(main), state_(main.state()), writer_(state_)
{
    setObjectName(QLatin1String(win::Dtmf));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    smalleditors::enterMovesFocus(tabs_->tabBar());
    auto *encode = new QWidget;
    auto *decode = new QWidget;
    auto *dial = new QWidget;
    tabs_->addTab(encode, QString());
    tabs_->addTab(decode, QString());
    tabs_->addTab(dial, QString());
    // Outside controls become children of the window itself rather than of a tab page, and are
    // hidden below.
    auto pageWidget = [&](Page p) -> QWidget * {
        return p == Page::Encode ? encode : p == Page::Decode ? decode : static_cast<QWidget *>(this);
    };

    for (const ListControl &l : kListControls) {
        QWidget *page = pageWidget(l.page);
        QComboBox *c = newPickList(page, arrayName(l.object, l.index));
        lists_[std::size_t(l.setting)] = c;
        listLabels_[std::size_t(l.setting)] = newLabel(page, arrayName(l.label, l.index));
        // showRecord and setEntries block this signal, so only a choice made by the user reaches
        // storeList.
        connect(c, &QComboBox::currentIndexChanged, this, [this, which = l.setting](int i) { storeList(which, i); });
        if (l.page == Page::Outside) {
            c->hide();
            listLabels_[std::size_t(l.setting)]->hide();
        }
    }

    sidetone_ = new QCheckBox(encode);
    sidetone_->setObjectName(QStringLiteral("Check1"));
    smalleditors::enterMovesFocus(sidetone_);
    connect(sidetone_, &QCheckBox::toggled, this, [this](bool on) {
        // ownWrite_ is true only for the duration of the write, so followRecord ignores the
        // settingsChanged this write announces.
        const QScopedValueRollback<bool> own(ownWrite_, true);
        writer_.setDtmfSidetone(on);
    });

    for (const CodeControl &k : kCodeControls) {
        QWidget *page = pageWidget(k.page);
        codeBoxes_[std::size_t(k.code)] = newCodeBox(page, arrayName("Text1", k.index));
        codeLabels_[std::size_t(k.code)] = newLabel(page, arrayName("Label3", k.index));
        // textChanged also fires for setText, which is why showRecord blocks a box before setting
        // its text.
        connect(codeBox(k.code), &QLineEdit::textChanged, this, [this, which = k.code] { storeNamedCode(which); });
    }
    for (int i = 0; i < kDtmfCodes; ++i) {
        autoDialBoxes_[i] = newCodeBox(dial, arrayName("Text2", i));
        autoDialLabels_[i] = newLabel(dial, arrayName("Label4", i));
        // The box index i is memory i + 1 in storeAutoDial.
        connect(autoDialBoxes_[i], &QLineEdit::textChanged, this, [this, i] { storeAutoDial(i); });
    }

    // Each page lists its pick lists, then (encode) the sidetone, then its code boxes.
    auto *encodeGrid = new QGridLayout(encode);
    auto *decodeGrid = new QGridLayout(decode);
    int encodeRow = 0;
    int decodeRow = 0;
    // Outside controls get no grid row, so the hidden auto-answer list leaves no gap.
    auto place = [&](Page p, QLabel *label, QWidget *control) {
        if (p == Page::Outside)
            return;
        QGridLayout *g = p == Page::Encode ? encodeGrid : decodeGrid;
        int &row = p == Page::Encode ? encodeRow : decodeRow;
        g->addWidget(label, row, 0);
        g->addWidget(control, row++, 1);
        label->setBuddy(control);  // the label names its control for a screen reader
    };
    for (const ListControl &l : kListControls)
        place(l.page, listLabels_[std::size_t(l.setting)], list(l.setting));
    // The sidetone box takes column 1 only, below the encode lists and above the named-code boxes.
    encodeGrid->addWidget(sidetone_, encodeRow++, 1);
    for (const CodeControl &k : kCodeControls)
        place(k.page, codeLabels_[std::size_t(k.code)], codeBox(k.code));
    // The stretch row after the last control keeps the rows packed at the top of the page.
    encodeGrid->setRowStretch(encodeRow, 1);
    decodeGrid->setRowStretch(decodeRow, 1);

    auto *dialGrid = new QGridLayout(dial);
    for (int i = 0; i < kDtmfCodes; ++i) {
        // Box i goes to row i % 8 and column pair i / 8. Box 10 (memory 11) sits in row 2, columns
        // 2 and 3.
        dialGrid->addWidget(autoDialLabels_[i], i % 8, (i / 8) * 2);
        dialGrid->addWidget(autoDialBoxes_[i], i % 8, (i / 8) * 2 + 1);
    }
    for (auto *g : {encodeGrid, decodeGrid, dialGrid})
        g->setHorizontalSpacing(twips(100));

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, [this] { smalleditors::closeChild(this); });
    help_ = new QPushButton(this);
    help_->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(help_, state_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // The timing lists and then the text lists are filled before showRecord chooses positions in
    // them. The notifier is connected only after this first showing.
    fillTimingLists();
    retranslate();
    showRecord();

    connect(&state_.notifier(), &RecordNotifier::settingsChanged, this, &DtmfWindow::followRecord);
    connect(&state_.notifier(), &RecordNotifier::documentReplaced, this, &DtmfWindow::followRecord);
}

void DtmfWindow::followRecord()
{
    // While this window writes, its controls already show what the user entered, so the
    // announcement of that write is not redrawn.
    if (!ownWrite_)
        showRecord();
}

void DtmfWindow::fillTimingLists()
{
    // Timing entries are milliseconds written as plain numbers.
    for (int k = 0; k < int(kTimings.size()); ++k) {
        QStringList e;
        for (int ms : dtmfTimingEntries(kTimings[k]))
            e << QString::number(ms);
        setEntries(lists_[std::size_t(k)], e);
    }
    setEntries(list(DtmfList::Separator), dtmfSeparatorEntries());
}

void DtmfWindow::retranslate()
{
    const AppState &s = state_;
    setWindowTitle(s.langText(txt::kDTMFSettings));
    // The three tab captions are the language texts 18002, 18003 and 18004, in tab order.
    for (int t = 0; t < 3; ++t)
        tabs_->setTabText(t, s.langText(18002 + t));
    for (const ListControl &l : kListControls)
        listLabels_[std::size_t(l.setting)]->setText(s.langText(l.captionId));
    for (const CodeControl &k : kCodeControls)
        codeLabels_[std::size_t(k.code)]->setText(s.langText(k.captionId));
    for (int i = 0; i < kDtmfCodes; ++i) {
        autoDialLabels_[i]->setText(QString::number(i + 1));
        autoDialLabels_[i]->setBuddy(autoDialBoxes_[i]);
        // Read out with its page's name: "Auto-Dial Memory 3", not "3".
        autoDialBoxes_[i]->setAccessibleName(s.langText(txt::kAutoDialMemory18004) + QLatin1Char(' ') + QString::number(i + 1));
    }
    sidetone_->setText(s.langText(txt::kDTMFSidetone));

    const auto seconds = [](int from, int to) {
        QStringList e;
        for (int n = from; n <= to; ++n)
            e << QStringLiteral("%1s").arg(n);
        return e;
    };
    // The stored value is the position: a DKey of 3 shows "3s", and 0 shows the "off" text.
    setEntries(list(DtmfList::DKey), QStringList{s.langText(txt::kOff18040)} + seconds(1, 16));
    setEntries(list(DtmfList::Signal), {s.langText(txt::kStandard), s.langText(txt::kFixed3DigitID)});
    setEntries(list(DtmfList::CallAlert), {s.langText(txt::kOff18043), s.langText(txt::kCallAlert), s.langText(txt::kAutoAnswer18045)});
    setEntries(list(DtmfList::AutoAnswer), {s.langText(txt::kTone), s.langText(txt::kIDCode18047), s.langText(txt::kToneAndIDCode)});
    setEntries(list(DtmfList::GroupCode), QStringList{s.langText(txt::kOff18043)} + QStringList{"A", "B", "C", "D", "*", "#"});
    setEntries(list(DtmfList::AutoResetTime), QStringList{s.langText(txt::kOff18043)} + seconds(1, 15));
    SetCommonCaptions(this, s, CommonButtons::CloseHelp);
}

void DtmfWindow::showRecord()
{
    // Showing stores nothing: only the user's choices and typing reach the
    // record (a value a list cannot show is shown as an entry of its own).
    const DtmfSettings &d = state_.WorkData.dtmf();

    // Stored timings are in units of kDtmfTimeUnitMs, and the entries are in milliseconds. A value
    // with no entry gets -1 from indexOf and is shown as a stored entry instead.
    const std::array<Int, 4> timing{d.DtmfRate, d.FirstDigitTime, d.FirstDigitDelay, d.StarHashTime};
    for (int k = 0; k < int(kTimings.size()); ++k) {
        QComboBox *c = lists_[std::size_t(k)];
        const QSignalBlocker block(c);
        // The timing lists show milliseconds; so does their stored entry.
        const int ms = timing[k] * kDtmfTimeUnitMs;
        selectOrShowStored(c, dtmfTimingEntries(kTimings[k]).indexOf(ms), ms, state_);
    }
    // These lists are chosen by position directly, so the stored number is the index shown.
    const std::pair<DtmfList, Int> indexed[] = {
        {DtmfList::DKey, d.DKey},           {DtmfList::Signal, d.DtmfSignal},       {DtmfList::CallAlert, d.CallAlert},
        {DtmfList::AutoAnswer, d.AutoAnswer}, {DtmfList::Separator, d.SepCode},     {DtmfList::GroupCode, d.GroupCode},
        {DtmfList::AutoResetTime, d.AutoResetTime},
    };
    for (const auto &[which, value] : indexed) {
        const QSignalBlocker block(list(which));
        selectOrShowStored(list(which), value, value, state_);
    }
    // The auto-answer list is usable only while call alert is at position 2, the auto-answer entry
    // of retranslate's list.
    list(DtmfList::AutoAnswer)->setEnabled(list(DtmfList::CallAlert)->currentIndex() == 2);
    {
        const QSignalBlocker block(sidetone_);
        // Only a stored 1 shows as checked; any other value shows unchecked.
        sidetone_->setChecked(d.Sidetone == 1);
    }
    // A box that already shows its code keeps its cursor.
    auto showCode = [](QLineEdit *box, const QString &text) {
        if (box->text() == text)
            return;
        const QSignalBlocker block(box);
        box->setText(text);
    };
    for (const CodeControl &k : kCodeControls)
        showCode(codeBox(k.code), dtmfCodeText(namedCode(d, k.code)));
    for (int i = 0; i < kDtmfCodes; ++i)
        showCode(autoDialBoxes_[i], dtmfCodeText(d.Code[i]));
}

void DtmfWindow::storeList(DtmfList which, int index)
{
    // An index of -1 means the list has no choice. Choosing the stored entry writes nothing,
    // because that entry already stands for the record's value.
    if (index < 0 || keepStored(list(which), index))
        return;
    const QScopedValueRollback<bool> own(ownWrite_, true);
    writer_.chooseDtmfEntry(which, index);
    // This follows the record rather than the index, so a refused choice leaves the auto-answer
    // list as it was.
    if (which == DtmfList::CallAlert)
        list(DtmfList::AutoAnswer)->setEnabled(state_.WorkData.dtmf().CallAlert == 2);
}

bool DtmfWindow::keepStored(QComboBox *c, int index)
{
    if (isStoredEntry(c, index))
        return true;  // the stored entry stands for what the record already holds
    // Any other entry replaces the value the stored entry stood for.
    const QSignalBlocker block(c);
    // Blocked, so removing the entry does not run storeList again.
    dropStoredEntry(c);
    return false;
}

void DtmfWindow::storeNamedCode(DtmfNamedCode which)
{
    const QScopedValueRollback<bool> own(ownWrite_, true);
    // The box keeps the text as typed even when the writer stores something else, because
    // followRecord skips the redraw during ownWrite_.
    writer_.setDtmfCode(which, codeBox(which)->text());
}

void DtmfWindow::storeAutoDial(int memory)
{
    const QScopedValueRollback<bool> own(ownWrite_, true);
    // The box index is 0-based, while the writer takes memories 1..16.
    writer_.setAutoDialCode(memory + 1, autoDialBoxes_[std::size_t(memory)]->text());
    // An edit can change which memories hold a code, and those memories are what the channel edit
    // list offers.
    refreshChannelEditCalls();
}

void DtmfWindow::refreshChannelEditCalls()
{
    // When the channel edit window is not open, nothing is rebuilt.
    QWidget *edit = main_.childByName(QLatin1String(win::ChannelEdit));
    if (!edit)
        return;
    auto *calls = edit->findChild<QComboBox *>(QStringLiteral("Combo2(8)"));
    if (!calls)
        return;
    // A redraw of the list, not a choice of the user: the channel keeps its
    // code, shown as a stored entry while that code holds no digits.
    const QSignalBlocker block(calls);
    const QVariant stored = storedEntryValue(calls);
    // The code comes from the stored entry if the list has one, otherwise from the chosen text
    // when an entry past "Off" is chosen, else 0. With entries Off, 2, 5 and "5" chosen, the code
    // is 5.
    const int code = stored.isValid() ? stored.toInt() : calls->currentIndex() > 0 ? calls->currentText().toInt() : 0;
    dropStoredEntry(calls);
    calls->clear();
    calls->addItem(state_.langText(txt::kOff));
    for (int k : usedAutoDialNumbers(state_.WorkData.dtmf()))
        calls->addItem(QString::number(k));
    // A code of 0 selects "Off". A code whose memory is no longer listed gets -1 from findText and
    // stays as a stored entry.
    selectOrShowStored(calls, code == 0 ? 0 : calls->findText(QString::number(code)), code, state_);
}

} // namespace lx
