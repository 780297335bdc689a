#include "editors/ui/dtmfwindow.h"
#include "editors/dtmfrules.h"
#include "editors/ui/registersmalleditors.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lx {

namespace {

// Language ids of the labels of Combo1(0..4) and Combo2(0..5), and of Text1(0..3).
constexpr std::array<int, 5> kCombo1Labels{18005, 18006, 18007, 18008, 18009};
constexpr std::array<int, 6> kCombo2Labels{18010, 18011, 18012, 18013, 18014, 18015};
constexpr std::array<int, 4> kText1Labels{18016, 18017, 18018, 18019};

QLineEdit *codeBox(QWidget *parent, const QString &name)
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

QComboBox *pickList(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    wheelNeverChooses(c);
    smalleditors::enterMovesFocus(c);
    return c;
}

QLabel *label(QWidget *parent, const QString &name)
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
    dropStoredEntry(c);
    const int at = c->currentIndex();
    c->clear();
    c->addItems(entries);
    c->setCurrentIndex(at < entries.size() ? at : -1);
}

DtmfCode &text1Code(DtmfSettings &d, int k)
{
    switch (k) {
    case 0: return d.PttIdBot;
    case 1: return d.PttIdEot;
    case 2: return d.StunCode;
    default: return d.KillCode;
    }
}

} // namespace

DtmfWindow::DtmfWindow(MainWindow &main, QWidget *parent)
    : QWidget(parent), main_(main), state_(main.state())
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

    for (int k = 0; k < 5; ++k) {
        combo1_[k] = pickList(encode, arrayName("Combo1", k));
        label1_[k] = label(encode, arrayName("Label1", k));
        connect(combo1_[k], &QComboBox::currentIndexChanged, this, [this, k](int i) { storeCombo1(k, i); });
    }
    for (int k = 0; k < 6; ++k) {
        // Combo2(2) stands outside the tabs and is never shown.
        QWidget *page = k == 2 ? static_cast<QWidget *>(this) : decode;
        combo2_[k] = pickList(page, arrayName("Combo2", k));
        label2_[k] = label(page, arrayName("Label2", k));
        connect(combo2_[k], &QComboBox::currentIndexChanged, this, [this, k](int i) { storeCombo2(k, i); });
    }
    combo2_[2]->hide();
    label2_[2]->hide();

    check1_ = new QCheckBox(encode);
    check1_->setObjectName(QStringLiteral("Check1"));
    smalleditors::enterMovesFocus(check1_);
    connect(check1_, &QCheckBox::toggled, this,
            [this](bool on) { state_.WorkData.dtmf().Sidetone = on ? 1 : 0; });

    for (int k = 0; k < 4; ++k) {
        QWidget *page = k < 2 ? encode : decode;
        text1_[k] = codeBox(page, arrayName("Text1", k));
        label3_[k] = label(page, arrayName("Label3", k));
        connect(text1_[k], &QLineEdit::textChanged, this, [this, k] { storeText1(k); });
    }
    for (int i = 0; i < kDtmfCodes; ++i) {
        text2_[i] = codeBox(dial, arrayName("Text2", i));
        label4_[i] = label(dial, arrayName("Label4", i));
        connect(text2_[i], &QLineEdit::textChanged, this, [this, i] { storeText2(i); });
    }

    auto *g1 = new QGridLayout(encode);
    for (int k = 0; k < 5; ++k) {
        g1->addWidget(label1_[k], k, 0);
        g1->addWidget(combo1_[k], k, 1);
    }
    g1->addWidget(check1_, 5, 1);
    for (int k = 0; k < 2; ++k) {
        g1->addWidget(label3_[k], 6 + k, 0);
        g1->addWidget(text1_[k], 6 + k, 1);
    }
    g1->setRowStretch(8, 1);

    auto *g2 = new QGridLayout(decode);
    int row = 0;
    for (int k : {0, 1, 3, 4, 5}) {
        g2->addWidget(label2_[k], row, 0);
        g2->addWidget(combo2_[k], row++, 1);
    }
    for (int k = 2; k < 4; ++k) {
        g2->addWidget(label3_[k], row, 0);
        g2->addWidget(text1_[k], row++, 1);
    }
    g2->setRowStretch(row, 1);

    auto *g3 = new QGridLayout(dial);
    for (int i = 0; i < kDtmfCodes; ++i) {
        g3->addWidget(label4_[i], i % 8, (i / 8) * 2);
        g3->addWidget(text2_[i], i % 8, (i / 8) * 2 + 1);
    }
    for (auto *g : {g1, g2, g3})
        g->setHorizontalSpacing(twips(100));

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, [this] { smalleditors::closeChild(this); });
    help_ = new QPushButton(this);
    help_->setObjectName(QStringLiteral("CommandHelp"));
    help_->hide();   // no help file names this window
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    buildLists();
    Change_Language();
    showData();
}

void DtmfWindow::buildLists()
{
    for (int k = 0; k < 4; ++k) {
        QStringList e;
        for (int ms : dtmfTimingEntries(DtmfTiming(k)))
            e << QString::number(ms);
        setEntries(combo1_[k], e);
    }
    setEntries(combo2_[3], dtmfSeparatorEntries());
}

void DtmfWindow::Change_Language()
{
    const AppState &s = state_;
    setWindowTitle(s.LangText(18000));
    for (int t = 0; t < 3; ++t)
        tabs_->setTabText(t, s.LangText(18002 + t));
    for (int k = 0; k < 5; ++k)
        label1_[k]->setText(s.LangText(kCombo1Labels[k]));
    for (int k = 0; k < 6; ++k)
        label2_[k]->setText(s.LangText(kCombo2Labels[k]));
    for (int k = 0; k < 4; ++k)
        label3_[k]->setText(s.LangText(kText1Labels[k]));
    for (int i = 0; i < kDtmfCodes; ++i)
        label4_[i]->setText(QString::number(i + 1));
    check1_->setText(s.LangText(18030));

    const auto seconds = [](int from, int to) {
        QStringList e;
        for (int n = from; n <= to; ++n)
            e << QStringLiteral("%1s").arg(n);
        return e;
    };
    setEntries(combo1_[4], QStringList{s.LangText(18040)} + seconds(1, 16));
    setEntries(combo2_[0], {s.LangText(18041), s.LangText(18042)});
    setEntries(combo2_[1], {s.LangText(18043), s.LangText(18044), s.LangText(18045)});
    setEntries(combo2_[2], {s.LangText(18046), s.LangText(18047), s.LangText(18048)});
    setEntries(combo2_[4], QStringList{s.LangText(18043)} + QStringList{"A", "B", "C", "D", "*", "#"});
    setEntries(combo2_[5], QStringList{s.LangText(18043)} + seconds(1, 15));
    SetCommonCaptions(this, s, CommonButtons::CloseHelp);
}

void DtmfWindow::showData()
{
    // Showing stores nothing: only the user's choices and typing reach the
    // record (a value a list cannot show is shown as an entry of its own).
    const DtmfSettings &d = state_.WorkData.dtmf();

    const std::array<Int, 4> timing{d.DtmfRate, d.FirstDigitTime, d.FirstDigitDelay, d.StarHashTime};
    for (int k = 0; k < 5; ++k) {
        const QSignalBlocker block(combo1_[k]);
        if (k < 4) {
            // The timing lists show milliseconds; so does their stored entry.
            const int ms = timing[k] * kDtmfTimeUnitMs;
            selectOrShowStored(combo1_[k], dtmfTimingEntries(DtmfTiming(k)).indexOf(ms), ms, state_);
        } else {
            selectOrShowStored(combo1_[k], d.DKey, d.DKey, state_);
        }
    }
    const std::array<Int, 6> lists{d.DtmfSignal, d.CallAlert, d.AutoAnswer, d.SepCode, d.GroupCode, d.AutoResetTime};
    for (int k = 0; k < 6; ++k) {
        const QSignalBlocker block(combo2_[k]);
        selectOrShowStored(combo2_[k], lists[k], lists[k], state_);
    }
    combo2_[2]->setEnabled(combo2_[1]->currentIndex() == 2);
    {
        const QSignalBlocker block(check1_);
        check1_->setChecked(d.Sidetone == 1);
    }
    DtmfSettings copy = d;
    for (int k = 0; k < 4; ++k) {
        const QSignalBlocker block(text1_[k]);
        text1_[k]->setText(dtmfCodeText(text1Code(copy, k)));
    }
    for (int i = 0; i < kDtmfCodes; ++i) {
        const QSignalBlocker block(text2_[i]);
        text2_[i]->setText(dtmfCodeText(d.Code[i]));
    }
}

void DtmfWindow::storeCombo1(int k, int index)
{
    if (index < 0 || keepStored(combo1_[k], index))
        return;
    DtmfSettings &d = state_.WorkData.dtmf();
    switch (k) {
    case 0: d.DtmfRate = dtmfTimingValue(DtmfTiming::Rate, index); break;
    case 1: d.FirstDigitTime = dtmfTimingValue(DtmfTiming::FirstDigitTime, index); break;
    case 2: d.FirstDigitDelay = dtmfTimingValue(DtmfTiming::FirstDigitDelay, index); break;
    case 3: d.StarHashTime = dtmfTimingValue(DtmfTiming::StarHashTime, index); break;
    default: d.DKey = Int(index); break;
    }
}

void DtmfWindow::storeCombo2(int k, int index)
{
    if (index < 0 || keepStored(combo2_[k], index))
        return;
    DtmfSettings &d = state_.WorkData.dtmf();
    switch (k) {
    case 0: d.DtmfSignal = Int(index); break;
    case 1:
        d.CallAlert = Int(index);
        combo2_[2]->setEnabled(index == 2);
        break;
    case 2: d.AutoAnswer = Int(index); break;
    case 3: d.SepCode = Int(index); break;
    case 4: d.GroupCode = Int(index); break;
    default: d.AutoResetTime = Int(index); break;
    }
}

bool DtmfWindow::keepStored(QComboBox *c, int index)
{
    if (isStoredEntry(c, index))
        return true;  // the stored entry stands for what the record already holds
    // Any other entry replaces the value the stored entry stood for.
    const QSignalBlocker block(c);
    dropStoredEntry(c);
    return false;
}

void DtmfWindow::storeText1(int k)
{
    const QString t = text1_[k]->text();
    storeDtmfCode(text1Code(state_.WorkData.dtmf(), k), t);
}

void DtmfWindow::storeText2(int i)
{
    const QString t = text2_[i]->text();
    storeDtmfCode(state_.WorkData.dtmf().Code[i], t);
    refreshChannelEditCalls();
}

void DtmfWindow::refreshChannelEditCalls()
{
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
    const int code = stored.isValid() ? stored.toInt() : calls->currentIndex() > 0 ? calls->currentText().toInt() : 0;
    dropStoredEntry(calls);
    calls->clear();
    calls->addItem(state_.LangText(14013));
    for (int k : usedAutoDialNumbers(state_.WorkData.dtmf()))
        calls->addItem(QString::number(k));
    selectOrShowStored(calls, code == 0 ? 0 : calls->findText(QString::number(code)), code, state_);
}

} // namespace lx
