// The printed report as a page description: sections and their order, page
// breaks, headers and footers, and the texts printed for the record's values.

#include "model/conversions.h"
#include "print/pagesetup.h"
#include "print/printreport.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QFile>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace lx;
using namespace lx::print;

namespace {

// Printable size of the default page set-up, used as the A4 page in every build.
const PageSize kA4 = printableSize(PageSetup{});
// A page tall enough that only the per-page limits break the channel pages.
const PageSize kTall{kA4.width, 3000};

// A minimal channel with a zero offset, so its transmit frequency prints the same as its receive
// frequency.
Channel channel(int no, const char *rx = "43510000")
{
    Channel c;
    c.ChNo = Int(no);
    c.RxFre.set(rx);
    c.OffsetFre.set("0000000");
    c.IdCode.set("000");
    return c;
}

// Fills the first count slots with channels numbered 1 to count.
void setChannels(Configuration &d, int count)
{
    d.ChCount = Int(count);
    for (int i = 0; i < count; ++i)
        d.Ch[std::size_t(i)] = channel(i + 1 == 129 ? 129 : i + 1);
}

// A page's texts in the order the page lists them.
QStringList pageTexts(const Page &p)
{
    QStringList t;
    for (const TextItem &i : p.texts)
        t << i.text;
    return t;
}

// The section title of a page: the first 12-point bold text.
QString sectionOf(const Page &p)
{
    // Returns an empty string when the page has no such title.
    for (const TextItem &i : p.texts)
        if (i.bold && qFuzzyCompare(i.pointSize, 12.0))
            return i.text;
    return {};
}

// Only the listed items are selected; every other item stays off.
PrintSelection select(std::initializer_list<int> items)
{
    PrintSelection s;
    for (int i : items)
        s.item[std::size_t(i)] = true;
    return s;
}

} // namespace

class TestPrintReport : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;
    QString toneFile;

    // The tone file is re-read on every call, so toneTexts sees the file it has just rewritten.
    // The timestamp is fixed so header texts can be compared.
    ReportInput input() const
    {
        ReportInput in = reportInputFrom(state, readToneList(toneFile).lines, QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
        return in;
    }
    Report build(const ReportInput &in, const PrintSelection &sel, const PageSize &size = kA4) const
    {
        // FixedMetrics makes the layout independent of the fonts installed on the machine.
        return buildReport(in, sel, size, FixedMetrics());
    }

private slots:
    void init()
    {
        // Each test starts from a fresh folder and state, with a tone list of the tool's own
        // texts.
        dir = std::make_unique<lx::test::TestAppDir>();
        state = AppState();
        dir->init(state);
        // The shipped list: the tool's own tone texts, one per line.
        toneFile = dir->file(QStringLiteral("bin/CTCSS_DCS.ini"));
        QByteArray text;
        for (int code = 0; code < kToneCodeCount; ++code)
            text += ToneText(code, QStringLiteral("Off")).toUtf8() + "\r\n";
        QVERIFY(lx::test::writeBytes(toneFile, text));
    }
    void cleanup() { dir.reset(); }

    void channelPages_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("formOnly");
        QTest::addColumn<bool>("tall");
        QTest::addColumn<int>("pages");
        // The counts mark each limit. 57 channels fill one form page and the 58th starts a second.
        // Five blocks fit a page and a sixth starts a second, so 129 blocks take 26 pages (129 / 5
        // rounded up).
        QTest::newRow("58 in the form") << 58 << true << true << 2;
        QTest::newRow("57 in the form") << 57 << true << true << 1;
        QTest::newRow("129 in the form") << 129 << true << true << 3;
        QTest::newRow("6 as blocks") << 6 << false << true << 2;
        QTest::newRow("5 as blocks") << 5 << false << true << 1;
        QTest::newRow("129 as blocks") << 129 << false << true << 26;
        // With no channels the section still gets its one page.
        QTest::newRow("none still shows the section") << 0 << false << true << 1;
        // On A4 at the body size the page holds fewer rows than the limit,
        // and five blocks.
        QTest::newRow("58 in the form, A4") << 58 << true << false << 2;
        QTest::newRow("129 in the form, A4") << 129 << true << false << 3;
        QTest::newRow("129 as blocks, A4") << 129 << false << false << 26;
    }
    void channelPages()
    {
        QFETCH(int, channels);
        QFETCH(bool, formOnly);
        QFETCH(bool, tall);
        QFETCH(int, pages);
        setChannels(state.WorkData, channels);
        const Report r = build(input(), formOnly ? select({ItemChannels, ItemChannelFormOnly}) : select({ItemChannels}),
                               tall ? kTall : kA4);
        QCOMPARE(r.pages.size(), pages);
        // Every channel is printed exactly once across the pages (its receive
        // and transmit frequencies are the same here), each page but the last
        // as full as the others.
        int printed = 0;
        QList<int> perPage;
        for (const Page &p : r.pages) {
            // Each channel shows 435.10000 twice, for receive and transmit, so half the count is
            // the channels on that page.
            perPage << int(pageTexts(p).count(QStringLiteral("435.10000"))) / 2;
            printed += 2 * perPage.last();
        }
        QCOMPARE(printed, 2 * channels);
        // Every page between the first and the last must hold as many as the first; only the last
        // may hold fewer.
        for (qsizetype i = 1; i + 1 < perPage.size(); ++i)
            QCOMPARE(perPage.at(i), perPage.first());
        QVERIFY(perPage.first() <= (formOnly ? kTableChannelsPerPage : kBlockChannelsPerPage));
    }

    void formOnlyNeedsChannels()
    {
        // The form choice alone selects nothing.
        QVERIFY(!select({ItemChannelFormOnly}).any());
        QVERIFY(select({ItemLocalInfo}).any());
        // A selection of only the form choice builds no pages at all.
        QVERIFY(build(input(), select({ItemChannelFormOnly})).pages.isEmpty());
    }

    void sectionOrderHeaderAndFooter()
    {
        setChannels(state.WorkData, 7);
        // A relative path prints in full.
        state.doc.filePath = QStringLiteral("radios/site 4.dat");
        state.doc.untitled = false;
        const Report r = build(input(), select({ItemLocalInfo, ItemEmbMsg, ItemDtmf, ItemFm, ItemFunctions, ItemChannels}));
        // Seven channels as blocks need two pages. The sections then follow in this fixed order,
        // whatever order the selection was written in.
        const QStringList expected = {"Channel Information", "Channel Information", "Function Settings",
                                      "FM Radio",            "DTMF",                "Embedded Message",
                                      "Radio Information"};
        QCOMPARE(r.pages.size(), expected.size());
        for (int i = 0; i < r.pages.size(); ++i) {
            const Page &p = r.pages.at(i);
            QCOMPARE(sectionOf(p), expected.at(i));
            const QStringList t = pageTexts(p);
            QVERIFY(t.contains(QStringLiteral("LX-904P Radio Programming Information")));
            QVERIFY(t.contains(QStringLiteral("- %1 -").arg(i + 1)));
            QVERIFY(t.contains(QStringLiteral("LX-904P")));
            QVERIFY(t.contains(state.band.BandText));
            QVERIFY(t.contains(QStringLiteral("File Name")));
            // The relative path is printed made absolute against the current folder.
            QVERIFY(t.contains(QDir::current().absoluteFilePath(QStringLiteral("radios/site 4.dat"))));
            QVERIFY(t.contains(QStringLiteral("9 Mar 2024    14:05")));  // date, four blanks, time
            // The title is centred at the top, at 25 points or as large as
            // fits the width; the page number at the foot.
            const TextItem &title = p.texts.first();
            QCOMPARE(title.align, Align::Center);
            QVERIFY(title.pointSize <= 25.0 && title.pointSize > 20.0);
            QVERIFY(title.x >= 0 && title.right() <= kA4.width);
            QVERIFY(title.bold);
            // Finds the footer by its page-number text, to check it sits in the bottom tenth of
            // the page and is not bold.
            const auto foot = std::find_if(p.texts.begin(), p.texts.end(), [&](const TextItem &x) {
                return x.text == QStringLiteral("- %1 -").arg(i + 1);
            });
            QVERIFY(foot->y > 0.9 * kA4.height);
            QVERIFY(!foot->bold);
        }
    }

    void chineseFixedTexts()
    {
        // Language 2 with the Chinese file; every fixed text below must come out in Chinese.
        state.language = Language{2, QStringLiteral("chinese.ini"), 2};
        const Report r = build(input(), select({ItemFm}));
        QCOMPARE(r.pages.size(), 1);
        // The date in the report's language, whatever the system's.
        QVERIFY(pageTexts(r.pages.first()).contains(QStringLiteral("2024年3月9日    14:05")));
        QVERIFY(pageTexts(r.pages.first()).contains(QStringLiteral("频率")));
        QVERIFY(pageTexts(r.pages.first()).contains(QStringLiteral("LX-904P 对讲机编程信息")));
        QVERIFY(pageTexts(r.pages.first()).contains(QStringLiteral("文件名")));
        QCOMPARE(sectionOf(r.pages.first()), QStringLiteral("收音机频率"));
    }

    void channelsInNumberOrder()
    {
        Configuration &d = state.WorkData;
        d.ChCount = 3;
        // Channels are stored out of number order. The form must print 1, then 5, then 129, with
        // the text VFO on the page.
        d.Ch[0] = channel(5, "43520000");
        d.Ch[1] = channel(129, "43530000");
        d.Ch[2] = channel(1, "43510000");
        const Report r = build(input(), select({ItemChannels, ItemChannelFormOnly}));
        QCOMPARE(r.pages.size(), 1);
        const QStringList t = pageTexts(r.pages.first());
        const auto i1 = t.indexOf(QStringLiteral("435.10000"));
        const auto i5 = t.indexOf(QStringLiteral("435.20000"));
        const auto iv = t.indexOf(QStringLiteral("435.30000"));
        QVERIFY(i1 >= 0 && i5 > i1 && iv > i5);
        QVERIFY(t.contains(QStringLiteral("VFO")));
        // Every text id from 14001 to 14010 must appear in the current language.
        for (int id = 14001; id <= 14010; ++id)
            QVERIFY2(t.contains(state.langText(id)), qPrintable(state.langText(id)));
    }

    void channelBlockValues()
    {
        Channel c = channel(12, "43510000");
        // Offset direction 2 adds the offset to the receive frequency, so transmit prints as
        // 435.10000 + 0.60000 = 435.70000.
        c.OffsetDir = 2;
        c.OffsetFre.set("0060000");
        c.ChName.set("AB12");
        c.CTCSS_DCS_Decode = 70;   // D023N
        c.CTCSS_DCS_Encode = 50;   // 254.1
        c.BCLockout = 2;
        c.PTTID = 3;
        c.W_N = 1;
        c.Reverse_TalkAround = 1;
        c.SignalRelation = 1;
        c.Call = 7;
        c.Whisper = 1;
        c.IdCode.set("4711");
        state.WorkData.ChCount = 1;
        state.WorkData.Ch[0] = c;
        const Report r = build(input(), select({ItemChannels}));
        const QStringList t = pageTexts(r.pages.first());
        for (const char *v : {"Channel 12", "435.10000", "435.70000", "AB12", "D023N", "254.1", "CTCSS/DCS",
                              "Begin and End", "20 kHz", "Talkaround", "Or", "7", "4711", "Yes"})
            QVERIFY2(t.contains(QString::fromUtf8(v)), v);
        // Every text id from 15002 to 15022 must appear on the block page.
        for (int id = 15002; id <= 15022; ++id)
            QVERIFY2(t.contains(state.langText(id)), qPrintable(state.langText(id)));
    }

    void channelValueTexts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("textId");  // 0: empty text
        // field indexes the function table below: 0 power, 1 PTT ID, 2 busy lock, 3 spacing, 4
        // signal, 5 reverse, 6 relation. Values past each list, such as power 2, PTT ID 4 or
        // spacing -1, give an empty text.
        QTest::newRow("power 0") << 0 << 0 << 15046;
        QTest::newRow("power 1") << 0 << 1 << 15044;
        QTest::newRow("power 2") << 0 << 2 << 0;
        QTest::newRow("pttid 0") << 1 << 0 << 15030;
        QTest::newRow("pttid 2") << 1 << 2 << 15038;
        QTest::newRow("pttid 4") << 1 << 4 << 0;
        QTest::newRow("busy 1") << 2 << 1 << 15031;
        QTest::newRow("busy 3") << 2 << 3 << 0;
        QTest::newRow("spacing 2") << 3 << 2 << 15042;
        QTest::newRow("spacing -1") << 3 << -1 << 0;
        QTest::newRow("signal 1") << 4 << 1 << 15043;
        QTest::newRow("reverse 0") << 5 << 0 << 15034;
        QTest::newRow("relation 0") << 6 << 0 << 15050;
        QTest::newRow("relation 2") << 6 << 2 << 0;
    }
    void channelValueTexts()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(int, textId);
        using Fn = QString (*)(const ReportInput &, int);
        // This order must match the field numbers used in the data rows.
        const Fn fns[] = {channelPowerText, channelPttIdText, channelBusyLockText, channelSpacingText,
                          channelSignalText, channelReverseText, channelRelationText};
        const ReportInput in = input();
        QCOMPARE(fns[field](in, value), textId ? state.langText(textId) : QString());
    }

    void toneTexts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Code 0 gives the language's "Off", and code n gives line n of the file, so the first
        // line is never used as a tone. Codes outside the file give an empty text.
        QTest::newRow("no tone is the language text") << QByteArray("x\n67.0\n") << 0 << "Off";
        QTest::newRow("line n") << QByteArray("x\n67.0\n69.3\n") << 2 << "69.3";
        // The explicit length of 14 keeps the embedded NUL and the bytes after it in the array.
        QTest::newRow("cut at NUL, trailing blanks") << QByteArray("x\n67.0  \0junk\n", 14) << 1 << "67.0";
        QTest::newRow("trailing blanks") << QByteArray("x\nD023N   \r\n") << 1 << "D023N";
        QTest::newRow("empty line") << QByteArray("x\n\n69.3\n") << 1 << "";
        QTest::newRow("beyond the file") << QByteArray("x\n67.0\n") << 7 << "";
        QTest::newRow("negative code") << QByteArray("x\n67.0\n") << -3 << "";
    }
    void toneTexts()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, code);
        QFETCH(QString, text);
        QVERIFY(lx::test::writeBytes(toneFile, file));
        QCOMPARE(channelToneText(input(), code), text);
    }

    void missingToneListIsReported()
    {
        // With the file gone, loadToneList asks the prompt once with readToneList's error and
        // returns no lines.
        QFile::remove(toneFile);
        const ToneList t = readToneList(toneFile);
        QVERIFY(!t.ok);
        QVERIFY(!t.error.isEmpty());
        lx::test::ScriptedPrompt prompt;
        const QStringList lines = loadToneList(state, &prompt);
        QVERIFY(lines.isEmpty());
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.asked.first().text, t.error);
        // The report still prints, with empty tone texts.
        state.WorkData.ChCount = 1;
        state.WorkData.Ch[0] = channel(1);
        state.WorkData.Ch[0].CTCSS_DCS_Decode = 70;
        ReportInput in = input();
        in.toneLines = lines;
        // Decode code 70 prints D023N in channelBlockValues; with no tone lines it prints nothing.
        QVERIFY(!pageTexts(build(in, select({ItemChannels})).pages.first()).contains(QStringLiteral("D023N")));
    }

    // The user may put their own tone list in place: a pipe nobody writes or a
    // folder there is refused at once instead of hanging the print.
    void toneListThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void toneListThatIsNoFileIsRefused()
    {
        QFETCH(QString, kind);
        QFile::remove(toneFile);
        // mkfifo makes a named pipe at the tone file's path; the other row puts a folder there.
        if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(toneFile).constData(), 0600) == 0);
        else
            QVERIFY(QDir().mkdir(toneFile));
        const ToneList t = readToneList(toneFile);
        QVERIFY(!t.ok);
        // The error must begin with the path, so the user can see which file was refused.
        QVERIFY2(t.error.startsWith(toneFile), qPrintable(t.error));
        QVERIFY(t.lines.isEmpty());
    }

    void settingSections()
    {
        Configuration &d = state.WorkData;
        // These values are expected to print as 12.5K, 120 and 1.5 on the function page.
        d.opt().FreStep = 3;
        d.opt().Tot = 4;
        d.opt().VoxDelay = 2;
        d.opt().PowerOnText.set("HELLO");
        d.dtmf().DtmfRate = 2;
        d.dtmf().StunCode.CodeLen = 4;
        // Only the first CodeLen digits print, and E and F print as * and #, so "12EF99" with
        // length 4 becomes "12*#".
        d.dtmf().StunCode.Digits.set("12EF99");
        d.dtmf().Code[15].CodeLen = 2;
        d.dtmf().Code[15].Digits.set("A5");
        d.msg().MsgLine[2].setWithNul(QByteArray("LINE THREE"));
        d.RadioFre[3].FmEmpty = 0;
        d.RadioFre[3].FmFre.set("09050000");
        // An FM channel marked empty is left out of the FM page, so 100.00000 must not appear.
        d.RadioFre[4].FmEmpty = 1;
        d.RadioFre[4].FmFre.set("10000000");
        state.radioInfo.SerialNo.setWithNul(QByteArray("SN-0042"));
        const Report r = build(input(), select({ItemFunctions, ItemFm, ItemDtmf, ItemEmbMsg, ItemLocalInfo}));
        // Five selected sections give five pages, in the fixed order: functions, FM, DTMF,
        // message, radio information.
        QCOMPARE(r.pages.size(), 5);
        const QStringList fun = pageTexts(r.pages.at(0)), fm = pageTexts(r.pages.at(1)),
                          dtmf = pageTexts(r.pages.at(2)), msg = pageTexts(r.pages.at(3)),
                          info = pageTexts(r.pages.at(4));
        QVERIFY(fun.contains(QStringLiteral("12.5K")));
        QVERIFY(fun.contains(QStringLiteral("120")));
        QVERIFY(fun.contains(QStringLiteral("1.5")));
        QVERIFY(fun.contains(QStringLiteral("HELLO")));
        QVERIFY(fun.contains(state.langText(16001)));
        QVERIFY(fm.contains(QStringLiteral("90.50000")));
        QVERIFY(!fm.contains(QStringLiteral("100.00000")));
        for (int id = 17000; id <= 17002; ++id)
            QVERIFY(fm.contains(state.langText(id)));
        // A DTMF rate of 2 is expected to print as 100.
        QVERIFY(dtmf.contains(QStringLiteral("100")));
        QVERIFY(dtmf.contains(QStringLiteral("12*#")));
        QVERIFY(dtmf.contains(QStringLiteral("A5")));
        QVERIFY(dtmf.contains(state.langText(18018)));
        QVERIFY(msg.contains(QStringLiteral("LINE THREE")));
        QVERIFY(info.contains(QStringLiteral("SN-0042")));
        QVERIFY(info.contains(state.langText(21007)));
    }

    void radioInfoMarkedUnlessReadFromARadio()
    {
        // The mark appears only while fromRadio is false.
        const QString mark = printText(PrintText::InfoNotFromRadio, 1);
        QVERIFY(pageTexts(build(input(), select({ItemLocalInfo})).pages.first()).contains(mark));
        state.radioInfo.fromRadio = true;
        QVERIFY(!pageTexts(build(input(), select({ItemLocalInfo})).pages.first()).contains(mark));
    }

    void dtmfOfferedWithTheFeature()
    {
        // Only flag 3 decides whether DTMF is offered; the other items are offered with it off.
        state.featureFlags.fill(1);
        state.featureFlags[3] = 0;
        QVERIFY(!itemOffered(state, ItemDtmf));
        for (int i : {ItemChannels, ItemChannelFormOnly, ItemFunctions, ItemFm, ItemEmbMsg, ItemLocalInfo})
            QVERIFY(itemOffered(state, i));
        state.featureFlags[3] = 1;
        QVERIFY(itemOffered(state, ItemDtmf));
    }

    void overlongCodePrintsNoDigits()
    {
        // Lengths above 16 are sent to the radio as an empty code.
        DtmfSettings &d = state.WorkData.dtmf();
        // A length of 20 prints no digits, while a length of exactly 16 prints all sixteen.
        d.KillCode.CodeLen = 20;
        d.KillCode.Digits.set("1234567890123456");
        d.Code[0].CodeLen = 16;
        d.Code[0].Digits.set("6543210987654321");
        const QStringList dtmf = pageTexts(build(input(), select({ItemDtmf})).pages.first());
        QVERIFY(dtmf.contains(QStringLiteral("6543210987654321")));
        QVERIFY(!dtmf.contains(QStringLiteral("1234567890123456")));
    }
};

QTEST_GUILESS_MAIN(TestPrintReport)
#include "test_printreport.moc"
