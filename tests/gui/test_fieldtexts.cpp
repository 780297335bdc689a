// The field texts the command line prints are what the windows show: every
// labelled list, box and check of the channel edit, function settings and
// DTMF windows, over records that take each list through all its entries.

#include "app/allwindows.h"
#include "channels/channelfixture.h"
#include "gui/guifixture.h"
#include "model/dtmflists.h"
#include "model/fieldtext.h"
#include "model/functionsettingslists.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest>

using namespace lx;
using namespace lx::test;

namespace {

using fieldtext::Shown;

// The text a control shows: a list's entry, a box's text, or the boxes of a
// row joined (the name and power-on text are one box per character).
QString controlText(QLayoutItem *item)
{
    if (!item)
        return {};
    if (auto *c = qobject_cast<QComboBox *>(item->widget()))
        return c->currentText();
    if (auto *e = qobject_cast<QLineEdit *>(item->widget()))
        return e->text();
    if (QLayout *l = item->layout()) {
        QString t;
        for (int i = 0; i < l->count(); ++i)
            if (auto *e = qobject_cast<QLineEdit *>(l->itemAt(i)->widget()))
                t += e->text();
        return t;
    }
    return {};
}

// A list entry that stands for another number carries the stored one in
// brackets; text from the file is quoted.
bool sameValue(const QString &shownByWindow, const Shown &printed)
{
    if (printed.fromFile)
        return printed.value == QLatin1Char('"') + shownByWindow + QLatin1Char('"');
    return printed.value == shownByWindow || printed.value.startsWith(shownByWindow + QStringLiteral(" ("));
}

const Shown *byLabel(const QList<Shown> &fields, const QString &label)
{
    for (const Shown &f : fields)
        if (f.label == label)
            return &f;
    return nullptr;
}

// Every visible label of the window's grids names a printed field whose value
// is what the control beside it shows; every visible check box likewise. A
// label that is a bare number stands under `numbered` (the DTMF codes' tab).
// How a window shows a value its list lacks is the window's own matter.
void compareWindow(QWidget *w, const QList<Shown> &fields, const QString &onText, const QStringList &skipLabels,
                   const QString &numbered, const QString &variant)
{
    QVERIFY(w);
    for (QGridLayout *g : w->findChildren<QGridLayout *>()) {
        for (int i = 0; i < g->count(); ++i) {
            auto *label = qobject_cast<QLabel *>(g->itemAt(i)->widget());
            if (!label || label->isHidden() || skipLabels.contains(label->text()))
                continue;
            int row, col, rs, cs;
            g->getItemPosition(i, &row, &col, &rs, &cs);
            const QString shown = controlText(g->itemAtPosition(row, col + 1));
            bool number = false;
            label->text().toInt(&number);
            const QString name = number ? numbered + QLatin1Char(' ') + label->text() : label->text();
            const Shown *f = byLabel(fields, name);
            QVERIFY2(f, qPrintable(variant + QStringLiteral(": nothing printed for ") + name));
            if (f->unlisted)
                continue;
            QVERIFY2(sameValue(shown, *f),
                     qPrintable(QStringLiteral("%1: %2: window \"%3\", printed \"%4\"")
                                    .arg(variant, label->text(), shown, f->value)));
        }
    }
    for (QCheckBox *c : w->findChildren<QCheckBox *>()) {
        if (c->isHidden())
            continue;
        const Shown *f = byLabel(fields, c->text());
        QVERIFY2(f, qPrintable(variant + QStringLiteral(": nothing printed for ") + c->text()));
        if (f->unlisted)
            continue;
        QVERIFY2(c->isChecked() == (f->value == onText),
                 qPrintable(QStringLiteral("%1: %2: printed \"%3\"").arg(variant, c->text(), f->value)));
    }
}

} // namespace

class TestFieldTexts : public QObject {
    Q_OBJECT

    MainWindowFixture fx;

    QWidget *reopen(const char *name)
    {
        fx.main->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
        return fx.main->OpenChild(QLatin1String(name));
    }
    fieldtext::Lookup text() const
    {
        return [this](int id) { return fx.state.langText(id); };
    }

private slots:
    void initTestCase() { isolateUserSettings(); }
    void init()
    {
        fx.start();
        registerAllWindows(fx.makeMain());
        fx.main->load();
        fx.main->show();
        QVERIFY(QTest::qWaitForWindowActive(fx.main.get()));
        fx.ui.prompts.fallback = Answer::Ok;
    }
    void cleanup() { fx.stop(); }

    void windowsAndPrintedTextsAgree_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 1;
        QTest::newRow("zh") << 2;
    }

    // Variant k puts every list at entry k (wrapping), so each entry of each
    // list is shown once at least.
    void windowsAndPrintedTextsAgree()
    {
        QFETCH(int, language);
        ChooseLanguage(fx.state, language);
        AppState &s = fx.state;
        SetBandText(s.band, QStringLiteral("400 - 470 MHz"));
        s.WorkData.ModelInfo.BandIdx = Int(s.band.index());
        s.prefs = Preferences{};
        putChannels(s.WorkData, {1, 2, kVfoChannel});
        for (int k = 0; k < 61; ++k) {
            const QString variant = QStringLiteral("variant %1").arg(k);
            Configuration &d = s.WorkData;
            FunctionSettings &o = d.opt();
            for (int i = 0; i < optfeat::kComboCount; ++i) {
                const int id = optfeat::settingIdOfCombo(i);
                const int n = int(optfeat::fixedEntries(i).size());
                if (!optfeat::isChannelList(i) && optfeat::fieldOf(id) && n > 0)
                    o.*optfeat::fieldOf(id) = Int(optfeat::valueForPosition(id, k % n));
            }
            for (int j = 0; j < optfeat::kCheckCount; ++j)
                if (auto f = optfeat::fieldOf(optfeat::settingIdOfCheck(j)))
                    o.*f = Int((k + j) % 2);
            o.PowerOnText.set(QByteArray("HI").append(QByteArray::number(k)));

            DtmfSettings &t = d.dtmf();
            const std::array<Int *, 4> timing{&t.DtmfRate, &t.FirstDigitTime, &t.FirstDigitDelay, &t.StarHashTime};
            for (int w = 0; w < 4; ++w) {
                const QList<int> ms = dtmfTimingEntries(DtmfTiming(w));
                *timing[std::size_t(w)] = Int(ms[k % ms.size()] / kDtmfTimeUnitMs);
            }
            t.DKey = Int(k % 17);
            t.Sidetone = Int(k % 2);
            t.DtmfSignal = Int(k % 2);
            t.CallAlert = Int(k % 3);
            t.AutoAnswer = Int(k % 3);
            t.SepCode = Int(k % 16);
            t.GroupCode = Int(k % 7);
            t.AutoResetTime = Int(k % 16);
            t.PttIdBot.CodeLen = Int(k % 5);
            t.PttIdBot.Digits.set("12345");
            t.Code[std::size_t(k % kDtmfCodes)].CodeLen = 2;
            t.Code[std::size_t(k % kDtmfCodes)].Digits.set("9#");

            Channel &c = d.Ch[0];
            c.CTCSS_DCS_Decode = Int((k * 37) % 1075);
            c.CTCSS_DCS_Encode = Int((k * 53) % 1075);
            c.TXPower = Int(k % 2);
            c.OptSignal = Int(k % 2);
            c.PTTID = Int(k % 4);
            c.W_N = Int(k % 3);
            c.BCLockout = Int(k % (c.CTCSS_DCS_Decode ? 3 : 2));
            c.Reverse_TalkAround = Int(k % 2);
            c.SignalRelation = Int(k % 2);
            c.Call = Int(k % 3 == 0 ? 0 : k % kDtmfCodes + 1);
            const std::array<Int Channel::*, 7> checks{&Channel::ScanSkip, &Channel::VoiceEncrypt, &Channel::TxInhibit,
                                                      &Channel::Talkaround, &Channel::Scrambler, &Channel::Whisper,
                                                      &Channel::Compander};
            for (std::size_t j = 0; j < checks.size(); ++j)
                c.*checks[j] = Int((k + int(j)) % 2);
            c.Scrambler = 0;  // the busy lock's third entry follows the decode tone then
            c.ChName.set(QByteArray("N").append(QByteArray::number(k)));
            c.IdCode.set(QByteArray::number(100 + k));

            compareWindow(reopen(win::OptFeatures), fieldtext::functionFields(d, text()), s.langText(16047), {}, {},
                          variant + QStringLiteral(" function settings"));
            compareWindow(reopen(win::Dtmf), fieldtext::dtmfFields(t, text()), s.langText(16047), {}, s.langText(18004),
                          variant + QStringLiteral(" DTMF"));
            QWidget *edit = reopen(win::ChannelEdit);
            QVERIFY(edit);
            // The window shows channel 1; the channel list itself is no field.
            compareWindow(edit, fieldtext::channelFields(d, d.Ch[0], s.band, text()), s.langText(14018),
                          {s.langText(15001)}, {}, variant + QStringLiteral(" channel edit"));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestFieldTexts)
#include "test_fieldtexts.moc"
