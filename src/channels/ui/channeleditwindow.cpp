#include "channels/ui/channeleditwindow.h"
#include "channels/ui/channeltablewindow.h"

#include "model/conversions.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/textinput.h"
#include "shell/ui/uiservices.h"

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
constexpr std::array<int, 7> kCheckField = {FieldScanSkip, FieldVoiceEncrypt, FieldTxInhibit, FieldTalkaround,
                                            FieldScrambler, FieldWhisper, FieldCompander};
constexpr std::array<Int Channel::*, 7> kCheckMember = {&Channel::ScanSkip, &Channel::VoiceEncrypt, &Channel::TxInhibit,
                                                       &Channel::Talkaround, &Channel::Scrambler, &Channel::Whisper,
                                                       &Channel::Compander};
constexpr int kDecode = 0, kEncode = 1, kPower = 2, kSignal = 3, kPttId = 4, kSpacing = 5, kBusy = 6, kReverse = 7,
              kCall = 8, kRelation = 9;
constexpr int kNoTone = 15030;
constexpr int kNameBoxes = 8;
constexpr int kIdCodeWidth = 6;
const QString kNarrowBand = QStringLiteral("245 - 246 MHz");

// Shows `items` unless the list already holds exactly them, so a reload does
// not rebuild lists that did not change.
void setItems(QComboBox *c, const QStringList &items)
{
    dropStoredEntry(c);
    bool same = c->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = c->itemText(i) == items[i];
    if (same)
        return;
    c->clear();
    c->addItems(items);
}

bool isBlankEntry(const QString &t) { return t.isEmpty() || t == QLatin1String(" "); }

// The transmit box takes a signed offset in offset mode, a frequency otherwise.
InputKind txKind(bool offset) { return offset ? InputKind::SignedFrequency : InputKind::Frequency; }

} // namespace

int busyLockChoiceCount(const Channel &ch)
{
    const Int tone = ch.Scrambler != 0 ? ch.CTCSS_DCS_Encode : ch.CTCSS_DCS_Decode;
    return tone != 0 ? 3 : 2;
}

void fitBusyLockToChoices(Channel &ch)
{
    const int n = busyLockChoiceCount(ch);
    if (n == 2 && ch.BCLockout == 2)
        ch.BCLockout = 1;
    if (ch.BCLockout < 0 || ch.BCLockout >= n)
        ch.BCLockout = 0;
}

QString frequencyPattern(const QString &text)
{
    if (!isNumeric(text))
        return text;
    return numericFrequency(text)->paddedText(3);
}

ChannelEditWindow::ChannelEditWindow(MainWindow &main, QWidget *parent) : QWidget(parent), main_(main)
{
    setObjectName(kChannelEditWindow);
    build();
    applyCaptions();
    connect(&main_, &MainWindow::useOffsetChanged, this, &ChannelEditWindow::ReShowEditTxFre);

    // Opened beside the table, the window follows its current row; opened on
    // its own it starts at channel 1 and the channel list steps through them.
    MainChannelViews views(main_);
    const ChannelTableView *table = views.table();
    showChannel(table ? table->currentChannel() : 1);
}

void ChannelEditWindow::build()
{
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
    label1_ = makeLabel(QStringLiteral("Label1"));
    combo1_ = makeCombo(QStringLiteral("Combo1"));
    QStringList channels;
    for (int ch = 1; ch < kVfoChannel; ++ch)
        channels << QString::number(ch);
    channels << QStringLiteral("VFO");
    combo1_->addItems(channels);
    connect(combo1_, &QComboBox::activated, this, &ChannelEditWindow::userPicksChannel);

    for (int i = 0; i < 4; ++i)
        label2_[i] = makeLabel(arrayName("Label2", i));
    text1_ = makeText(QStringLiteral("Text1"), 9, InputKind::Frequency);
    text2_ = makeText(QStringLiteral("Text2"), 9, txKind(main_.state().prefs.UseOffset));
    for (int i = 0; i < kNameBoxes; ++i) {
        text3_[i] = makeText(arrayName("Text3", i), 1, InputKind::Name);
        text3_[i]->setAlignment(Qt::AlignCenter);
        text3_[i]->setFixedWidth(twips(360));
    }
    for (int k = 0; k < 10; ++k) {
        label3_[k] = makeLabel(arrayName("Label3", k));
        combo2_[k] = makeCombo(arrayName("Combo2", k));
        connect(combo2_[k], &QComboBox::activated, this, [this, k] {
            if (wandToSave_)
                commitCombo(k);
        });
    }
    // Each tone list has its own entries: either may need a stored entry the
    // other must not show.
    combo2_[kDecode]->addItems(chtable::toneList(QString()));
    combo2_[kEncode]->addItems(chtable::toneList(QString()));
    text4_ = makeText(QStringLiteral("Text4"), kIdCodeWidth, InputKind::Digits);
    for (int j = 0; j < 7; ++j) {
        check1_[j] = new QCheckBox(this);
        check1_[j]->setObjectName(arrayName("Check1", j));
        check1_[j]->installEventFilter(this);
        connect(check1_[j], &QCheckBox::clicked, this, [this, j](bool on) { commitCheck(j, on); });
    }
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    connect(close_, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    help_ = new QPushButton(this);
    help_->setObjectName(QStringLiteral("CommandHelp"));
    help_->hide();  // the tool offers no help

    // Labels sit right-aligned before their controls.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(twips(100));
    int row = 0;
    grid->addWidget(label1_, row, 0);
    grid->addWidget(combo1_, row++, 1);
    grid->addWidget(label2_[0], row, 0);
    grid->addWidget(text1_, row, 1);
    grid->addWidget(label2_[1], row, 2);
    grid->addWidget(text2_, row++, 3);
    auto *names = new QHBoxLayout;
    names->setSpacing(0);
    for (QLineEdit *t : text3_)
        names->addWidget(t);
    names->addStretch();
    grid->addWidget(label2_[2], row, 0);
    grid->addLayout(names, row++, 1, 1, 3);
    for (int k = 0; k < 10; k += 2) {
        grid->addWidget(label3_[k], row, 0);
        grid->addWidget(combo2_[k], row, 1);
        grid->addWidget(label3_[k + 1], row, 2);
        grid->addWidget(combo2_[k + 1], row++, 3);
    }
    grid->addWidget(label2_[3], row, 0);
    grid->addWidget(text4_, row++, 1);
    auto *checks = new QGridLayout;
    for (int j = 0; j < 7; ++j)
        checks->addWidget(check1_[j], j / 4, j % 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(help_);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(checks);
    top->addStretch();
    top->addLayout(buttons);

    order_ = {combo1_, text1_, text2_};
    for (QLineEdit *t : text3_)
        order_ << t;
    for (QComboBox *c : combo2_)
        order_ << c;
    order_ << text4_;
    for (QCheckBox *c : check1_)
        order_ << c;
    order_ << close_;
    for (int i = 1; i < order_.size(); ++i)
        setTabOrder(order_[i - 1], order_[i]);
}

QString ChannelEditWindow::text(int id)
{
    auto it = texts_.find(id);
    if (it == texts_.end())
        it = texts_.insert(id, main_.state().LangText(id));
    return *it;
}

void ChannelEditWindow::applyCaptions()
{
    const bool offset = main_.state().prefs.UseOffset;
    setWindowTitle(text(15000));
    label1_->setText(text(15001));
    label2_[0]->setText(text(15002));
    label2_[1]->setText(text(offset ? 15100 : 15003));
    label2_[2]->setText(text(15004));
    label2_[3]->setText(text(15021));
    for (int k = 0; k < 9; ++k)
        label3_[k]->setText(text(15005 + k));
    label3_[9]->setText(text(15022));
    for (int j = 0; j < 7; ++j)
        check1_[j]->setText(text(15014 + j));
    SetCommonCaptions(this, main_.state(), CommonButtons::CloseHelp);
}

void ChannelEditWindow::Change_Language()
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
    setItems(combo2_[kPower], ids({15046, 15044}));
    setItems(combo2_[kSignal], ids({15030, 15043}));
    setItems(combo2_[kPttId], ids({15030, 15037, 15038, 15039}));
    setItems(combo2_[kSpacing], s.band.BandText == kNarrowBand ? ids({15040}) : ids({15040, 15041, 15042}));
    setItems(combo2_[kReverse], ids({15034, 15035}));
    setItems(combo2_[kRelation], ids({15050, 15051}));
    // Auto-dial memories: the DTMF codes that hold digits, by number. Rebuilt
    // on every load, so codes edited meanwhile show at once.
    QStringList calls{text(14013)};
    for (int k = 1; k <= kDtmfCodes; ++k)
        if (s.WorkData.dtmf().Code[k - 1].CodeLen > 0)
            calls << QString::number(k);
    setItems(combo2_[kCall], calls);
    for (int k : {kDecode, kEncode}) {
        dropStoredEntry(combo2_[k]);
        combo2_[k]->setItemText(0, text(kNoTone));
    }
}

void ChannelEditWindow::showChannel(int ch)
{
    load(std::clamp(ch, 1, int(kVfoChannel)));
}

void ChannelEditWindow::load(int ch)
{
    QScopedValueRollback<bool> quiet(wandToSave_, false);
    AppState &s = main_.state();
    channel_ = ch;
    combo1_->setCurrentIndex(ch - 1);
    fillLists();

    const int idx = FindChannel(s.WorkData, ch);
    if (idx < 0) {
        loadEmpty();
        return;
    }
    Channel &e = s.WorkData.Ch[idx];
    const bool memory = ch < kVfoChannel;

    text1_->setText(FreqToText(e.RxFre.text(), s.band));
    text2_->setEnabled(true);
    text2_->setText(TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, s.prefs.UseOffset, s.band));
    const QString name = memory ? e.ChName.text() : QString();
    for (int i = 0; i < kNameBoxes; ++i) {
        text3_[i]->setEnabled(memory);
        text3_[i]->setText(name.mid(i, 1));
    }

    fitBusyLockToChoices(e);
    QStringList busy{text(15030), text(15031)};
    if (busyLockChoiceCount(e) == 3)
        busy << text(15032);
    setItems(combo2_[kBusy], busy);

    // A stored value the list cannot show is shown as an entry of its own.
    int call = 0;
    if (e.Call != 0)
        call = combo2_[kCall]->findText(QString::number(e.Call));
    const std::array<int, 10> stored = {e.CTCSS_DCS_Decode, e.CTCSS_DCS_Encode, e.TXPower, e.OptSignal, e.PTTID,
                                        e.W_N, e.BCLockout, e.Reverse_TalkAround, e.Call, e.SignalRelation};
    for (int k = 0; k < 10; ++k) {
        combo2_[k]->setEnabled(true);
        shownIndex_[k] = selectOrShowStored(combo2_[k], k == kCall ? call : stored[k], stored[k], s);
    }

    for (int j = 0; j < 7; ++j) {
        check1_[j]->setChecked(e.*kCheckMember[j] != 0);
        check1_[j]->setEnabled(true);
    }
    check1_[0]->setEnabled(memory);
    check1_[1]->setEnabled(s.featureFlags[2] != 0);
    const bool talkaround = e.Reverse_TalkAround != 0;
    check1_[3]->setEnabled(talkaround);
    check1_[4]->setEnabled(!talkaround);

    text4_->setEnabled(true);
    // The limit stops typing; it never cuts a longer code the channel already
    // holds (read from a radio, say), which Enter would otherwise store cut.
    const QString idCode = e.IdCode.text();
    const int idLimit = e.IdCodeMaxLen > 0 && e.IdCodeMaxLen < kIdCodeWidth ? e.IdCodeMaxLen : kIdCodeWidth;
    text4_->setMaxLength(std::max(idLimit, int(idCode.size())));
    text4_->setText(idCode);
}

void ChannelEditWindow::loadEmpty()
{
    // Only the receive frequency and the channel choice stay usable: typing a
    // receive frequency creates the channel.
    text1_->setText(QString());
    text2_->setText(QString());
    text2_->setEnabled(false);
    for (QLineEdit *t : text3_) {
        t->setText(QString());
        t->setEnabled(false);
    }
    setItems(combo2_[kBusy], {text(15030), text(15031)});
    for (int k = 0; k < 10; ++k) {
        QComboBox *c = combo2_[k];
        dropStoredEntry(c);
        c->setItemText(0, QStringLiteral(" "));
        c->setCurrentIndex(0);
        c->setEnabled(false);
        shownIndex_[k] = 0;
    }
    for (QCheckBox *c : check1_) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    text4_->setText(QString());
    text4_->setEnabled(false);
}

void ChannelEditWindow::userPicksChannel(int index)
{
    const int ch = index + 1;
    // The table follows, so a table editor still open on another row can
    // never commit into the channel shown here.
    MainChannelViews views(main_);
    if (ChannelTableView *table = views.table(); table && table->currentChannel() != ch)
        table->setCurrentChannel(ch);
    showChannel(ch);
}

void ChannelEditWindow::ReShowEditTxFre(bool offset)
{
    // The box shows what the record gives in the new form, as the table does;
    // a text converted from the box itself could differ from the record.
    label2_[1]->setText(text(offset ? 15100 : 15003));
    setInputKind(text2_, txKind(offset));
    showChannel(channel_);
}

// ---- commits ---------------------------------------------------------------

void ChannelEditWindow::commit(int fieldId, const FieldValue &value)
{
    {
        QScopedValueRollback<bool> busy(committing_, true);
        MainChannelViews views(main_);
        ChannelContext cx = channelContext(main_, views);
        CommitChannelField(cx, channel_, fieldId, value);
    }
    // A refused or corrected value shows its stored result at once.
    showChannel(channel_);
}

void ChannelEditWindow::commitBox(Box box)
{
    switch (box) {
    case Box::Rx:
        commit(FieldRxFre, frequencyPattern(text1_->text()));
        break;
    case Box::Tx:
        if (text2_->isEnabled())
            commit(FieldTxFre, text2_->text());
        break;
    case Box::Name: {
        if (!text3_[0]->isEnabled())
            break;
        QString name;
        for (QLineEdit *t : text3_)
            name += t->text().isEmpty() ? QStringLiteral(" ") : t->text().left(1);
        commit(FieldChName, name);
        break;
    }
    case Box::IdCode: {
        if (!text4_->isEnabled())
            break;
        QString code = text4_->text();
        if (code.size() < 3) {
            code = QStringLiteral("000");
            text4_->setText(code);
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
    QComboBox *c = combo2_[k];
    const int idx = c->currentIndex();
    if (idx < 0 || isBlankEntry(c->currentText()) || isStoredEntry(c, idx))
        return;  // the stored entry stands for what the record already holds
    int value = idx;
    if (k == kCall)
        value = idx == 0 ? 0 : c->currentText().toInt();
    commit(kComboField[k], value);
}

void ChannelEditWindow::commitCheck(int j, bool on)
{
    if (!wandToSave_)
        return;
    commit(kCheckField[j], on ? 1 : 0);
}

void ChannelEditWindow::commitPendingInput()
{
    QWidget *f = focusWidget();
    if (!f || committing_)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(f); edit && edit->isModified())
        commitBox(boxOf(f));
    else if (const int k = comboIndexOf(f); k >= 0 && combo2_[k]->currentIndex() != shownIndex_[k])
        commitCombo(k);
}

// ---- keys and focus --------------------------------------------------------

ChannelEditWindow::Box ChannelEditWindow::boxOf(QObject *obj) const
{
    if (obj == text1_)
        return Box::Rx;
    if (obj == text2_)
        return Box::Tx;
    if (obj == text4_)
        return Box::IdCode;
    for (QLineEdit *t : text3_)
        if (obj == t)
            return Box::Name;
    return Box::None;
}

int ChannelEditWindow::comboIndexOf(QObject *obj) const
{
    for (int k = 0; k < 10; ++k)
        if (obj == combo2_[k])
            return k;
    return -1;
}

// The character filter of each text box; true when the key was handled here.
bool ChannelEditWindow::acceptKey(Box box, QLineEdit *edit, QChar c)
{
    if (box != Box::Name || c.unicode() < 32 || c.unicode() == 127)
        return false;  // the box's input kind filters (textinput.h); control keys do their work
    const QChar up = inputChar(InputKind::Name, c);
    if (up.isNull())
        return true;
    // One character per box: the name is typed across the boxes. The last box
    // keeps the focus, so typing on never reaches the lists after it.
    edit->setText(QString(up));
    edit->setModified(true);
    if (edit != text3_[kNameBoxes - 1])
        focusNextAfter(edit);
    else
        edit->selectAll();
    return true;
}

void ChannelEditWindow::focusNextAfter(QWidget *from)
{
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
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (box != Box::None)
                commitBox(box);
            focusNextAfter(qobject_cast<QWidget *>(obj));
            return true;
        }
        if (box == Box::None || k->text().isEmpty()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            break;
        for (QChar c : k->text())
            if (acceptKey(box, edit, c))
                return true;
        break;
    }
    case QEvent::FocusIn:
        if (box == Box::Tx && text2_->text().isEmpty() && text2_->isEnabled()) {
            text2_->setText(text1_->text());
            text2_->setModified(true);
        }
        if (edit && !edit->text().isEmpty())
            edit->selectAll();
        break;
    case QEvent::FocusOut: {
        if (committing_ || static_cast<QFocusEvent *>(ev)->reason() == Qt::PopupFocusReason)
            break;
        if (box != Box::None) {
            if (edit->isModified())
                commitBox(box);
        } else if (const int k = comboIndexOf(obj); k >= 0 && combo2_[k]->currentIndex() != shownIndex_[k]) {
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
    commitPendingInput();
    ev->accept();
}

} // namespace lx
