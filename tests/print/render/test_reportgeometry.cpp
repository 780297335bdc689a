// The report laid out with the fonts it is printed in, on the shared page
// set-up: over both languages, both papers, a new configuration and a full one
// whose every field holds its widest text, each text box lies inside the
// printable area, no two boxes overlap, each box is as wide as its lines, and
// no character of a value is lost.

#include "model/conversions.h"
#include "model/functionsettingslists.h"
#include "print/pagesetup.h"
#include "print/printreport.h"
#include "print/render/render.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::print;

namespace {

// Tolerance in page units for comparing floating-point positions and widths.
constexpr double kEps = 0.01;

// Drops all whitespace, so a value wrapped over lines compares equal to its source wherever blanks
// were split or dropped at the breaks.
QString noBlanks(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// The widest of `count` texts, by index.
template <typename TextOf>
int widest(int from, int count, const TextOf &textOf, const TextMetrics &m)
{
    // Measures at 10 points, not bold. Only a strictly wider text replaces the best, so ties keep
    // the lower index, and a count of zero returns from.
    int best = from;
    for (int i = from; i < from + count; ++i)
        if (m.width(textOf(i), 10, false) > m.width(textOf(best), 10, false))
            best = i;
    return best;
}

QString repeated(char c, int n) { return QString(n, QLatin1Char(c)); }

} // namespace

class TestReportGeometry : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    // One tone text per code, built in init and shared by fill and reportInputFrom.
    QStringList toneLines;

    // Every field of the record, the radio information and the file path at
    // its widest text; channel names of the widest letters.
    void fill(AppState &s, const TextMetrics &m)
    {
        Configuration &d = s.WorkData;
        // Starts at code 1, so code 0 is never chosen as the widest tone.
        const int widestTone = widest(1, kToneCodeCount - 1, [&](int c) { return toneListText(toneLines, c); }, m);
        // Picks the position, within the given list of language ids, whose text is widest in the
        // current language. The position, not the id, is stored in the channel field.
        auto widestOf = [&](std::initializer_list<int> ids) {
            const QList<int> l(ids);
            return widest(0, int(l.size()), [&](int i) { return s.langText(l[i]); }, m);
        };
        d.ChCount = 129;
        for (int i = 0; i < 129; ++i) {
            Channel &c = d.Ch[std::size_t(i)];
            c = Channel();
            c.ChNo = Int(i + 1);
            c.RxFre.set("46987500");
            c.OffsetDir = 2;
            c.OffsetFre.set("0500000");
            // Names alternate between the two widest letters. The final check counts these
            // eight-letter names, 129 in all.
            c.ChName.set(i % 2 ? "MMMMMMMM" : "WWWWWWWW");
            c.CTCSS_DCS_Decode = Int(widestTone);
            c.CTCSS_DCS_Encode = Int(widestTone);
            c.TXPower = Int(widestOf({15046, 15044}));
            c.PTTID = Int(widestOf({15030, 15037, 15038, 15039}));
            c.BCLockout = Int(widestOf({15030, 15031, 15032}));
            c.W_N = Int(widestOf({15040, 15041, 15042}));
            c.OptSignal = Int(widestOf({15030, 15043}));
            c.Reverse_TalkAround = Int(widestOf({15034, 15035}));
            c.SignalRelation = Int(widestOf({15050, 15051}));
            c.Call = 32767;
            c.IdCode.set("888888");
            const int yes = widestOf({14017, 14018});
            // Pointer-to-member loop setting every yes/no field to whichever of the two texts is
            // wider.
            for (Int Channel::*f : {&Channel::ScanSkip, &Channel::VoiceEncrypt, &Channel::TxInhibit, &Channel::Talkaround,
                                   &Channel::Scrambler, &Channel::Whisper, &Channel::Compander})
                c.*f = Int(yes);
        }
        FunctionSettings &o = d.opt();
        // For each option combo, measures its fixed entries, each a language text or a literal,
        // and stores the widest. valueForPosition turns the position into the value the field
        // holds.
        for (int combo = 0; combo < optfeat::kComboCount; ++combo) {
            const QList<optfeat::EntryText> e = optfeat::fixedEntries(combo);
            const int id = optfeat::settingIdOfCombo(combo);
            // Combos with no fixed entries or no field are skipped.
            if (e.isEmpty() || !optfeat::fieldOf(id))
                continue;
            const int pos = widest(0, int(e.size()), [&](int i) {
                return e[i].langId ? s.langText(e[i].langId) : e[i].literal;
            }, m);
            o.*optfeat::fieldOf(id) = Int(optfeat::valueForPosition(id, pos));
        }
        o.ChDispMode = 1;
        o.CurCh = 128;
        o.CurFmCh = 20;
        o.PowerOnText.set("WWWWWWWWWWWW");
        DtmfSettings &t = d.dtmf();
        t.CallAlert = 2;
        // Every DTMF code is given 16 digits, the longest the test fills.
        auto longest = [](DtmfCode &c) {
            c.CodeLen = 16;
            c.Digits.set("DDDDDDDDDDDDDDDD");
        };
        for (DtmfCode *c : {&t.PttIdBot, &t.PttIdEot, &t.StunCode, &t.KillCode})
            longest(*c);
        for (DtmfCode &c : t.Code)
            longest(c);
        for (auto &line : d.msg().MsgLine)
            line.set(QByteArray(16, 'W'));
        for (FmChannel &f : d.RadioFre) {
            f.FmEmpty = 0;
            f.FmFre.set("10800000");
        }
        // Radio information is filled to its field lengths with 'W'. fromRadio is set, so the
        // report treats it as read from a radio.
        RadioInfoData &r = s.radioInfo;
        r.SalesArea = QStringLiteral("WWWW");
        for (auto *f : {&r.SerialNo, &r.FactoryDate, &r.RepairDate, &r.DealerCode, &r.StockInDate, &r.SaleDate,
                        &r.HandledBy})
            f->set(QByteArray(16, 'W'));
        r.RepairReason.set(QByteArray(96, 'W'));
        r.BatchNo.set("WWWWWWW1");
        r.CustomerCode.set(QByteArray(4, 'W'));
        r.VersionText = QStringLiteral("V9.99WWWWW");
        r.fromRadio = true;
        // A path with twelve repeated folders is too long for its box. The layout must shorten it,
        // and the check below still requires the file name at its end.
        s.doc.filePath = QStringLiteral("/srv/") + QStringLiteral("a deeply nested dealer folder/").repeated(12) +
                         QStringLiteral("WWWW site.dat");
        s.doc.untitled = false;
    }

private slots:
    void init()
    {
        // Fresh application folder for each row; cleanup drops it.
        dir = std::make_unique<lx::test::TestAppDir>();
        toneLines.clear();
        for (int code = 0; code < kToneCodeCount; ++code)
            toneLines << ToneText(code, QStringLiteral("Off"));
    }
    void cleanup() { dir.reset(); }

    void boxesFitThePage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("full");
        // Eight rows: two languages, two papers, and a new or full configuration.
        for (int language : {1, 2})
            for (Paper paper : {Paper::A4, Paper::Letter})
                for (bool full : {false, true})
                    QTest::addRow("%s %s %s", language == 2 ? "Chinese" : "English", qPrintable(paperName(paper)),
                                  full ? "129 widest channels" : "new file")
                        << language << int(paper) << full;
    }
    void boxesFitThePage()
    {
        QFETCH(int, language);
        QFETCH(int, paper);
        QFETCH(bool, full);
        AppState s;
        dir->init(s);
        if (language == 2)
            s.language = Language{2, QStringLiteral("chinese.ini"), 2};

        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buf);
        const PageSetup setup{Paper(paper)};
        // The PDF writer gets the shared layout. Its printable size must then agree within one
        // unit with the set-up's, so the report is built for the area the device really offers.
        pdf.setPageLayout(pageLayout(setup));
        const PageSize size = printableSize(pdf);
        // The device's area is the shared set-up's.
        QVERIFY(qAbs(size.width - printableSize(setup).width) < 1);
        QVERIFY(qAbs(size.height - printableSize(setup).height) < 1);
        // Metrics come from the PDF device, so widths are those of the fonts the report is printed
        // in.
        const QtTextMetrics m(&pdf);
        if (full)
            fill(s, m);
        // A fixed timestamp keeps the header text the same on every run.
        const ReportInput in = reportInputFrom(s, toneLines, QDateTime(QDate(2026, 12, 13), QTime(23, 59)));

        // Each configuration is laid out twice, as the channel form and as channel blocks, with
        // every other item selected.
        for (bool formOnly : {true, false}) {
            PrintSelection sel;
            sel.item.fill(true);
            sel.item[ItemChannelFormOnly] = formOnly;
            const Report r = buildReport(in, sel, size, m);
            QVERIFY(!r.pages.isEmpty());
            int names = 0;
            for (qsizetype p = 0; p < r.pages.size(); ++p) {
                QList<TextItem> t = r.pages.at(p).texts;
                for (const TextItem &b : t) {
                    const QString where = QStringLiteral("page %1, \"%2\"").arg(p + 1).arg(b.text);
                    QVERIFY2(b.x >= -kEps && b.y >= -kEps && b.right() <= size.width + kEps &&
                                 b.bottom() <= size.height + kEps,
                             qPrintable(where + QStringLiteral(" leaves the page")));
                    // A box's height must hold all its lines: lines × line height at its size,
                    // within kEps.
                    QVERIFY2(!b.lines.isEmpty() && b.h >= b.lines.size() * m.lineHeight(b.pointSize) - kEps,
                             qPrintable(where + QStringLiteral(" is shorter than its lines")));
                    for (const QString &l : b.lines)
                        QVERIFY2(m.width(l, b.pointSize, b.bold) <= b.w + kEps,
                                 qPrintable(where + QStringLiteral(" is narrower than \"%1\"").arg(l)));
                    // Only the file path may be shortened; nothing else loses a character.
                    if (b.text != in.filePath)
                        QVERIFY2(noBlanks(b.lines.join(QString())) == noBlanks(b.text),
                                 qPrintable(where + QStringLiteral(" printed as ") + b.lines.join(u'|')));
                    else
                        QVERIFY2(b.lines.last().endsWith(QStringLiteral("WWWW site.dat")) || !full, qPrintable(where));
                    // The body is 10 points; only the title and section titles differ.
                    if (b.pointSize != 10.0)
                        QVERIFY2(b.bold && (b.pointSize == 12.0 || (b.pointSize > 20 && b.pointSize <= 25)),
                                 qPrintable(where));
                    // Counts boxes that print a channel name whole on a single line.
                    if (b.lines == QStringList{b.text} && b.text.contains(QRegularExpression(QStringLiteral("^(W|M){8}$"))))
                        ++names;
                }
                // Sorting a copy by top edge lets the inner loop stop at the first box starting
                // below box i's bottom. Only the boxes before that share rows with it, and they
                // must sit side by side. Example: i spans y 10 to 20, and j at y 15 is checked
                // horizontally.
                std::sort(t.begin(), t.end(), [](const TextItem &a, const TextItem &b) { return a.y < b.y; });
                for (qsizetype i = 0; i < t.size(); ++i) {
                    for (qsizetype j = i + 1; j < t.size() && t[j].y < t[i].bottom() - kEps; ++j) {
                        // Two boxes are apart when one starts at or beyond the other's right edge.
                        const bool apart = t[j].x >= t[i].right() - kEps || t[i].x >= t[j].right() - kEps;
                        QVERIFY2(apart, qPrintable(QStringLiteral("page %1: \"%2\" overlaps \"%3\"")
                                                       .arg(p + 1)
                                                       .arg(t[i].text, t[j].text)));
                    }
                }
            }
            // Every channel name printed whole, on one line.
            if (full)
                QCOMPARE(names, 129);
        }
    }
};

QTEST_MAIN(TestReportGeometry)
#include "test_reportgeometry.moc"
