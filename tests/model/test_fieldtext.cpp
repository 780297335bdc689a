// The field texts: every field of the record reaches them, under a label a user
// can read, with list values as the windows name them.

#include "model/fieldtext.h"
#include "state/lang.h"
#include "state/newconfig.h"
#include "support/testenv.h"

#include <QRegularExpression>
#include <QtTest>

using namespace lx;
using namespace lx::fieldtext;

namespace {

// Gathers every field text in a fixed order so that two records can be compared as whole lists.
// The model, FM, function, DTMF, message and test-frequency groups come first, then one channel
// group for each used channel.
QList<Shown> allFields(const Configuration &d, const BandState &band, const Lookup &text)
{
    QList<Shown> all = modelFields(d, text) + fmFields(d, band, text) + functionFields(d, text) +
                       dtmfFields(d.dtmf(), text) + messageFields(d.msg(), text) + testFrequencyFields(d, text);
    for (int i = 0; i < usedChannelCount(d); ++i)
        all += channelFields(d, d.Ch[std::size_t(i)], band, text);
    return all;
}

QStringList values(const QList<Shown> &fields)
{
    // Label and value are joined, so a change in either one makes two lists differ.
    QStringList v;
    for (const Shown &f : fields)
        v << f.label + QStringLiteral(": ") + f.value;
    return v;
}

// The first field of that label: channel 1 comes before the other channels.
Shown fieldOf(const QList<Shown> &fields, const QString &label)
{
    for (const Shown &f : fields)
        if (f.label == label)
            return f;
    // A missing label yields a "(no field)" value, so the compare in valuesAsTheWindowsShowThem
    // fails with that label and a readable value.
    return {label, QStringLiteral("(no field)")};
}

} // namespace

class TestFieldText : public QObject {
    Q_OBJECT

    test::TestAppDir dir_;
    // state_ holds the band and record built in initTestCase; base_ is that record, copied before
    // any test changes it.
    AppState state_;
    Configuration base_;

    Lookup language(const char *file) const
    {
        const QString path = dir_.appDir() + QStringLiteral("/language/") + QLatin1String(file);
        // The lookup captures the file path and reads the text for an id from the file on each
        // call.
        return [path](int id) { return langTextFromFile(path, id); };
    }

private slots:
    void initTestCase()
    {
        // The app directory is set up first; base_ then takes the record that NewConfiguration
        // leaves in state_.WorkData for band 48.
        dir_.init(state_);
        SetBandFromIndex(state_.band, 48);
        NewConfiguration(state_);
        base_ = state_.WorkData;
    }

    // A change of any stored number shows in the texts, so diff never calls
    // two different files the same.
    void everyFieldReachesTheTexts()
    {
        const Lookup en = language("english.ini");
        const QStringList before = values(allFields(base_, state_.band, en));
        const auto changes = [&](const Configuration &d, const QString &what) {
            QVERIFY2(values(allFields(d, state_.band, en)) != before, qPrintable(what));
        };
        for (const ChannelIntField &f : kChInts) {
            Configuration d = base_;
            // Adding 300 to each channel integer field through its member pointer must change some
            // text; the failure message names the field by its offset.
            d.Ch[0].*f.field = Int(d.Ch[0].*f.field + 300);
            changes(d, QStringLiteral("channel offset %1").arg(f.offset));
        }
        for (std::size_t i = 0; i < kOptFeatLeadingInts.size(); ++i) {
            Configuration d = base_;
            d.opt().*kOptFeatLeadingInts[i] = Int(d.opt().*kOptFeatLeadingInts[i] + 300);
            changes(d, QStringLiteral("function setting %1").arg(i));
        }
        // These two function settings are not in kOptFeatLeadingInts, so each is set to 7
        // separately.
        for (Int FunctionSettings::*f : {&FunctionSettings::ChDispSub, &FunctionSettings::AlarmKey}) {
            Configuration d = base_;
            d.opt().*f = 7;
            changes(d, QStringLiteral("function setting after the text"));
        }
        for (std::size_t i = 0; i < kDtmfInts.size(); ++i) {
            Configuration d = base_;
            d.dtmf().*kDtmfInts[i] = Int(d.dtmf().*kDtmfInts[i] + 300);
            changes(d, QStringLiteral("DTMF setting %1").arg(i));
        }
        Configuration d = base_;
        // The offset, the last auto-dial code (index 15), the last test frequency (index 10) and
        // the band index each get one hand-made change. d is reset to base_ in between, so each
        // change is judged alone.
        d.Ch[0].OffsetDir = 1;
        d.Ch[0].OffsetFre.set("0500000");
        changes(d, QStringLiteral("offset"));
        d = base_;
        d.dtmf().Code[15].CodeLen = 1;
        d.dtmf().Code[15].Digits.set("7");
        changes(d, QStringLiteral("last auto-dial code"));
        d = base_;
        d.TestFre[10].TestTxFre.set("1");
        changes(d, QStringLiteral("last test frequency"));
        d = base_;
        d.ModelInfo.BandIdx = 49;
        changes(d, QStringLiteral("band"));
    }

    // Labels come from the language files, never the record's field names.
    void labelsAreWords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("en") << "english.ini";
        QTest::newRow("zh") << "chinese.ini";
    }
    void labelsAreWords()
    {
        QFETCH(QString, file);
        const QList<Shown> all = allFields(base_, state_.band, language(file.toLatin1().constData()));
        // A lowercase letter followed by an uppercase one, an underscore or a question mark marks
        // a label that looks like an identifier. "kHz" is removed first because "kH" would match.
        static const QRegularExpression identifier(QStringLiteral("[a-z][A-Z]|_|\\?"));
        for (const Shown &f : all)
            QVERIFY2(!identifier.match(QString(f.label).remove(QLatin1String("kHz"))).hasMatch(), qPrintable(f.label));
    }

    // Stored codes read as the windows show them, with the code in brackets
    // where the window shows a different number.
    void valuesAsTheWindowsShowThem_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("labelId");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("unlisted");
        const QString wide = QStringLiteral("400 - 470 MHz"), narrow = QStringLiteral("245 - 246 MHz");
        // A listed code shows the window's value with the code in brackets, as in Tot 2 shown as
        // "60 (2)". "(stored)" with unlisted true means the window has no entry for that code, as
        // with 25 kHz spacing on the 245 - 246 MHz band.
        QTest::newRow("time-out timer") << wide << "Tot" << 2 << 16020 << "60 (2)" << false;
        QTest::newRow("time-out timer off") << wide << "Tot" << 0 << 16020 << "Off" << false;
        QTest::newRow("beep volume") << wide << "BeepVolume" << 0 << 16012 << "1 (0)" << false;
        QTest::newRow("beep volume beyond") << wide << "BeepVolume" << 9 << 16012 << "9 (stored)" << true;
        QTest::newRow("vox delay") << wide << "VoxDelay" << 2 << 16026 << "1.5 (2)" << false;
        QTest::newRow("squelch as stored") << wide << "SqlLevel" << 7 << 16002 << "7" << false;
        QTest::newRow("PF1 value 3") << wide << "Pf1Long" << 3 << 16027 << "3 (stored)" << true;
        QTest::newRow("PF1 value 4") << wide << "Pf1Long" << 4 << 16027 << "FM Radio" << false;
        QTest::newRow("tx power high") << wide << "TXPower" << 1 << 15007 << "High" << false;
        QTest::newRow("tx power low") << wide << "TXPower" << 0 << 15007 << "Low" << false;
        QTest::newRow("spacing 25") << wide << "W_N" << 2 << 15010 << "25 kHz" << false;
        QTest::newRow("spacing 25 on the narrow band") << narrow << "W_N" << 2 << 15010 << "2 (stored)" << true;
        QTest::newRow("auto-dial code with no digits") << wide << "Call" << 10 << 15013 << "10 (stored)" << true;
        QTest::newRow("busy lock on a tone without one") << wide << "BCLockout" << 2 << 15011 << "2 (stored)" << true;
        QTest::newRow("dtmf speed") << wide << "DtmfRate" << 2 << 18005 << "100 (2)" << false;
        QTest::newRow("dtmf speed beyond") << wide << "DtmfRate" << 0 << 18005 << "0 (stored)" << true;
        QTest::newRow("d key") << wide << "DKey" << 3 << 18009 << "3s" << false;
    }
    void valuesAsTheWindowsShowThem()
    {
        QFETCH(QString, band);
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, labelId);
        QFETCH(QString, shown);
        QFETCH(bool, unlisted);
        BandState b;
        SetBandText(b, band);
        Configuration d = base_;
        // The map points into d, so writing through it changes the copied record, not base_.
        const std::map<QString, Int *> fields = {
            {"Tot", &d.opt().Tot},          {"BeepVolume", &d.opt().BeepVolume}, {"VoxDelay", &d.opt().VoxDelay},
            {"SqlLevel", &d.opt().SqlLevel}, {"Pf1Long", &d.opt().Pf1Long},      {"TXPower", &d.Ch[0].TXPower},
            {"W_N", &d.Ch[0].W_N},           {"Call", &d.Ch[0].Call},            {"BCLockout", &d.Ch[0].BCLockout},
            {"DtmfRate", &d.dtmf().DtmfRate}, {"DKey", &d.dtmf().DKey},
        };
        // This guards the at() call below against a field name missing from the map.
        QVERIFY(fields.count(field));
        *fields.at(field) = Int(stored);
        const Lookup en = language("english.ini");
        const QList<Shown> all = allFields(d, b, en);
        // The label is looked up by its language id; fieldOf takes the first match, which for
        // channel fields is channel 1.
        const QString label = en(labelId);
        const Shown f = fieldOf(all, label);
        QCOMPARE(f.value, shown);
        QCOMPARE(f.unlisted, unlisted);
    }
};

QTEST_GUILESS_MAIN(TestFieldText)
#include "test_fieldtext.moc"
