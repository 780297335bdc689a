/*
 * Turns a snapshot of the application state into a laid-out report: pages of positioned text boxes
 * and ruled lines, in points, with no drawing done here. reportInputFrom copies the configuration,
 * band, radio information and file name into a ReportInput and attaches a cached language-text
 * lookup. buildReport then runs a Builder over the selected sections in a fixed order. The Builder
 * lays out the header once and starts every section on a new page carrying that header, a rule and
 * a page number, breaking tables and blocks across pages. Widths come from a TextMetrics through
 * Fitter, which caches measurements and wraps text; squeeze shares a width among columns.
 */
#include "print/printreport.h"

#include "model/conversions.h"
#include "model/functionsettingslists.h"
#include "model/radiotext.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "state/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace lx::print {

// ---- metrics ---------------------------------------------------------------

double FixedMetrics::width(const QString &text, double pointSize, bool bold) const
{
    // A rough estimate without a font. Each UTF-16 unit from U+2E80 up counts one em and any other
    // 0.55 em (0.6 bold), times the point size. For example, "VFO" at 10 pt is 3 × 0.55 × 10 =
    // 16.5 pt, and two CJK characters are 20 pt.
    double w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x2E80 ? 1.0 : (bold ? 0.6 : 0.55);
    return w * pointSize;
}

// ---- fixed texts -------------------------------------------------------------

bool PrintSelection::any() const
{
    // ItemChannelFormOnly only chooses the table form of the channel section, so on its own it
    // does not count as a selection.
    for (int i = 0; i < kPrintItems; ++i)
        if (i != ItemChannelFormOnly && item[std::size_t(i)])
            return true;
    return false;
}

QString printText(PrintText which, int language)
{
    // Language number 2 gets the Chinese texts built in here, and any other number the English
    // ones; none of these texts come from the language file.
    const bool zh = language == 2;
    switch (which) {
    case PrintText::Caption: return zh ? QStringLiteral("打印列表") : QStringLiteral("Print List");
    case PrintText::NothingSelected:
        return zh ? QStringLiteral("请选择打印项目。") : QStringLiteral("Please select printing items.");
    case PrintText::SelectAll: return zh ? QStringLiteral("选择所有(&A)") : QStringLiteral("Select &All");
    case PrintText::ClearAll: return zh ? QStringLiteral("清除所有(&C)") : QStringLiteral("&Clear All");
    case PrintText::Set: return zh ? QStringLiteral("设置(&S)") : QStringLiteral("&Set");
    case PrintText::ReportTitle:
        return zh ? QStringLiteral("LX-904P 对讲机编程信息") : QStringLiteral("LX-904P Radio Programming Information");
    case PrintText::FileNameLabel: return zh ? QStringLiteral("文件名") : QStringLiteral("File Name");
    case PrintText::InfoNotFromRadio:
        return zh ? QStringLiteral("未从对讲机读取：以下是新建配置的默认值，不是对讲机中的信息。")
                  : QStringLiteral("Not read from a radio: these are the defaults of a new configuration, "
                                   "not the radio's own information.");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString itemText(int item, int language)
{
    // The names of the windows and the tree, so a part reads the same on
    // screen, in the print list and on paper.
    static const char16_t *const en[kPrintItems] = {
        u"Channel Information", u"Function Settings", u"FM Radio", u"DTMF",
        u"Only Print Channel Form", u"Embedded Message", u"Radio Information"};
    // Both arrays are indexed by item number, so their order must match each other and the Item
    // constants.
    static const char16_t *const zh[kPrintItems] = {
        u"信道信息", u"整机信息", u"收音机频率", u"DTMF", u"只打印信道表格数据", u"嵌入信息", u"对讲机信息"};
    if (item < 0 || item >= kPrintItems)
        return {};
    return QString::fromUtf16(language == 2 ? zh[item] : en[item]);
}

bool itemOffered(const AppState &s, int item)
{
    if (item < 0 || item >= kPrintItems)
        return false;
    // DTMF is offered only when dtmfFeature() says so; every other item in range always is.
    return item != ItemDtmf || s.dtmfFeature();
}

QString reportDateTime(const QDateTime &t, int language)
{
    // Chinese uses a year-month-day pattern, and English uses day, abbreviated month and year from
    // the UK locale. Both use 24-hour time after four spaces, whatever the system locale.
    if (language == 2) {
        const QLocale zh(QLocale::Chinese, QLocale::China);
        return zh.toString(t.date(), QStringLiteral("yyyy年M月d日")) + QStringLiteral("    ") +
               zh.toString(t.time(), QStringLiteral("HH:mm"));
    }
    const QLocale en(QLocale::English, QLocale::UnitedKingdom);
    return en.toString(t.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral("    ") +
           en.toString(t.time(), QStringLiteral("HH:mm"));
}

// ---- tone list ---------------------------------------------------------------

ToneList readToneList(const QString &path)
{
    ToneList t;
    // A few hundred short lines; anything far larger is no tone list.
    QByteArray all;
    // readFile gets a 1 MiB ceiling. On failure the list has no lines, ok stays false and error
    // holds the reason.
    if (const Status st = readFile(path, all, 1024 * 1024); !st) {
        t.error = st.error;
        return t;
    }
    // Line k of the file is the text of tone code k, so lines are kept in file order, empty ones
    // included. One CR before each LF is dropped, so CRLF and LF files read the same.
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        t.lines.append(QString::fromUtf8(line));
    }
    t.ok = true;
    return t;
}

QString toneListText(const QStringList &lines, int code)
{
    if (code < 1 || code >= lines.size())
        return {};
    QString s = lines.at(code);
    // Everything from the first NUL on and any trailing spaces are cut; for example "abc  "
    // followed by NUL and more gives "abc".
    const qsizetype nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

QStringList loadToneList(const AppState &s, UserPrompt *up)
{
    ToneList t = readToneList(s.paths.toneList());
    // An unreadable list is reported to the user, but the report still proceeds with no lines, so
    // every nonzero tone code prints empty.
    if (!t.ok)
        tellText(up, t.error, Icon::Critical);
    return t.lines;
}

ReportInput reportInputFrom(const AppState &s, const QStringList &toneLines, const QDateTime &printedAt)
{
    ReportInput in;
    in.data = s.WorkData;
    in.band = s.band;
    in.radioInfo = s.radioInfo;
    // The report is kept as the record of a file: name it in full. An
    // untitled configuration has no file to name.
    in.filePath = s.doc.untitled ? s.doc.filePath
                                 : QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(s.doc.filePath).absoluteFilePath()));
    in.language = s.language.number;
    in.printedAt = printedAt;
    in.toneLines = toneLines;
    // The language file is read on every lookup; a report asks for the same
    // few dozen ids thousands of times.
    auto cache = std::make_shared<QHash<int, QString>>();
    const QString file = s.paths.languageFile(s.language.fileName);
    // The cache sits behind a shared_ptr captured by value, so it lives as long as any copy of the
    // lookup, and copies of the ReportInput share it. Empty results are cached too, so a missing
    // id is read from the file only once.
    in.text = [cache, file](int id) {
        auto it = cache->constFind(id);
        if (it != cache->constEnd())
            return *it;
        const QString t = langTextFromFile(file, id);
        cache->insert(id, t);
        return t;
    };
    return in;
}

// ---- channel value texts -------------------------------------------------------

static QString pick(const ReportInput &in, int v, std::initializer_list<int> ids)
{
    // v indexes the id list. For example, channelPowerText with v 1 gives the kHigh15044 text,
    // while v 2 or -1 gives an empty text.
    if (v < 0 || v >= int(ids.size()))
        return {};
    return in.text(*(ids.begin() + v));
}

QString channelToneText(const ReportInput &in, int code)
{
    // 0 prints the Off text; any other code is looked up in the tone list.
    return code == 0 ? in.text(txt::kOff15030) : toneListText(in.toneLines, code);
}
QString channelPowerText(const ReportInput &in, int v) { return pick(in, v, {txt::kLow15046, txt::kHigh15044}); }
QString channelPttIdText(const ReportInput &in, int v) { return pick(in, v, {txt::kOff15030, txt::kBeginBOT, txt::kEndEOT, txt::kBeginAndEnd}); }
QString channelBusyLockText(const ReportInput &in, int v) { return pick(in, v, {txt::kOff15030, txt::kCarrier, txt::kCTCSSDCS}); }
QString channelSpacingText(const ReportInput &in, int v) { return pick(in, v, {txt::kText125KHz15040, txt::kText20KHz15041, txt::kText25KHz15042}); }
QString channelSignalText(const ReportInput &in, int v) { return pick(in, v, {txt::kOff15030, txt::kDTMF15043}); }
QString channelReverseText(const ReportInput &in, int v) { return pick(in, v, {txt::kScrambler15034, txt::kTalkaround15035}); }
QString channelRelationText(const ReportInput &in, int v) { return pick(in, v, {txt::kAnd, txt::kOr}); }

// ---- text fitting ----------------------------------------------------------------

namespace {

// All sizes here are in points; body text is 10 pt, the report title 25 pt before any shrinking,
// and section titles 12 pt.
constexpr double kBody = 10;       // body font, points
constexpr double kTitle = 25;
constexpr double kSection = 12;
constexpr double kCellPad = 3;     // left and right inside a table cell
constexpr double kGap = 8;         // between a label and its value
constexpr double kColumnGap = 14;  // between two columns of labelled values

struct Font {
    double pt = kBody;
    bool bold = false;
};

// Where a line may end: after each returned position (UAX #14 rules, so at
// blanks and between CJK characters).
QList<qsizetype> lineBreaks(const QString &text)
{
    // toNextBoundary returns -1 when done, which ends the loop. The end of the text is appended if
    // missing, so the list is never empty: an empty text gives {0}.
    QList<qsizetype> at;
    QTextBoundaryFinder f(QTextBoundaryFinder::Line, text);
    for (qsizetype p = f.toNextBoundary(); p > 0; p = f.toNextBoundary())
        at.append(p);
    if (at.isEmpty() || at.last() != text.size())
        at.append(text.size());
    return at;
}

QList<qsizetype> graphemeBreaks(const QString &text)
{
    // Unlike lineBreaks, nothing is appended, so an empty text gives an empty list.
    QList<qsizetype> at;
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = f.toNextBoundary(); p > 0; p = f.toNextBoundary())
        at.append(p);
    return at;
}

QString chopBlanks(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

class Fitter {
public:
    // Keeps a reference to the metrics, which must outlive the Fitter.
    explicit Fitter(const TextMetrics &m) : m_(m) {}

    // Reports repeat a few short texts thousands of times: measure each once.
    double width(const QString &t, Font f) const
    {
        if (t.isEmpty())
            return 0;
        // One cache per font. The key is the size in hundredths of a point times two, plus the
        // bold bit: 10 pt bold → 1000 × 2 + 1 = 2001, and 12 pt regular → 2400.
        QHash<QString, double> &known = cache_[qint64(std::lround(f.pt * 100)) * 2 + (f.bold ? 1 : 0)];
        auto it = known.constFind(t);
        if (it == known.constEnd())
            it = known.insert(t, m_.width(t, f.pt, f.bold));
        return *it;
    }
    double lineHeight(double pt) const { return m_.lineHeight(pt); }

    double widest(const QStringList &lines, Font f) const
    {
        double w = 0;
        for (const QString &l : lines)
            w = std::max(w, width(l, f));
        return w;
    }

    // The widest piece a text cannot be broken inside (a word).
    double widestWord(const QString &text, Font f) const
    {
        double w = 0;
        qsizetype from = 0;
        for (qsizetype to : lineBreaks(text)) {
            // Trailing blanks never show at a line end, so they are left out; for example "Scan
            // Skip" gives the wider of "Scan" and "Skip".
            w = std::max(w, width(chopBlanks(text.mid(from, to - from)), f));
            from = to;
        }
        return w;
    }

    // Serves as the narrowest a column may become, since below it even a single grapheme would
    // overflow.
    double widestCharacter(const QString &text, Font f) const
    {
        double w = 0;
        qsizetype from = 0;
        for (qsizetype to : graphemeBreaks(text)) {
            w = std::max(w, width(text.mid(from, to - from), f));
            from = to;
        }
        return w;
    }

    // The text in lines no wider than `maxWidth`: broken between words where
    // it can be, inside a word only where the word alone is too wide. No
    // character is dropped except the blanks at a break.
    QStringList wrap(const QString &text, double maxWidth, Font f) const
    {
        // A one-line text that fits is returned unchanged, blanks included.
        if (!text.contains(QLatin1Char('\n')) && width(text, f) <= maxWidth)
            return {text};
        QStringList lines;
        for (const QString &para : text.split(QLatin1Char('\n'))) {
            const QList<qsizetype> breaks = lineBreaks(para);
            qsizetype start = 0;
            qsizetype fit = -1;   // the last break that still fits on the line
            // In fit it keeps the last break whose piece from start still fits. When a piece
            // overflows, the line ends at fit and the same break is tried again on the next line.
            for (qsizetype i = 0; i < breaks.size();) {
                const qsizetype to = breaks.at(i);
                if (width(chopBlanks(para.mid(start, to - start)), f) <= maxWidth) {
                    fit = to;
                    ++i;
                    continue;
                }
                if (fit > start) {
                    lines << chopBlanks(para.mid(start, fit - start));
                    start = fit;
                    fit = -1;
                    continue;   // the same break, measured on a fresh line
                }
                // A word wider than the line: as many characters as fit.
                const QString word = para.mid(start, to - start);
                // The first grapheme is always taken, even when it alone is too wide, so start
                // always moves forward. For example, "ABCDEFGH" in 20 pt at 10 pt regular (5.5 pt
                // each) becomes "ABC", "DEF", "GH".
                qsizetype take = 0;
                for (qsizetype g : graphemeBreaks(word)) {
                    if (take > 0 && width(word.left(g), f) > maxWidth)
                        break;
                    take = g;
                }
                if (take >= word.size()) {   // only blanks overflowed
                    fit = to;
                    ++i;
                    continue;
                }
                lines << word.left(take);
                start += take;
                fit = -1;
            }
            // The rest of the paragraph, or an empty line when nothing has been produced yet.
            if (start < para.size() || lines.isEmpty())
                lines << chopBlanks(para.mid(start));
        }
        return lines;
    }

private:
    const TextMetrics &m_;
    // mutable so the const width() can fill the cache.
    mutable QHash<qint64, QHash<QString, double>> cache_;
};

// Widths that fill `total`: each wants `want` and gives way down to `floor`,
// the widest first, so that they all end up no wider than a common cap.
// Returns false when even the floors do not fit (they are then kept).
bool squeeze(QList<double> &want, const QList<double> &floor, double total)
{
    // Each floor is counted only up to its want, because no width is ever raised above what it
    // asks for.
    double sum = 0, floors = 0;
    for (qsizetype i = 0; i < want.size(); ++i) {
        sum += want.at(i);
        floors += std::min(floor.at(i), want.at(i));
    }
    if (sum <= total)
        return true;
    auto capped = [&](double cap) {
        double s = 0;
        for (qsizetype i = 0; i < want.size(); ++i)
            s += std::max(std::min(floor.at(i), want.at(i)), std::min(want.at(i), cap));
        return s;
    };
    if (floors > total) {
        for (qsizetype i = 0; i < want.size(); ++i)
            want[i] = std::min(floor.at(i), want.at(i));
        return false;
    }
    // capped(cap) grows with cap, so halving [0, widest want] 60 times finds the largest fitting
    // cap, and lo only ever takes fitting values. For example, with wants {100, 40, 30}, floors
    // all 20 and total 130, cap 60 gives 60 + 40 + 30 = 130, so only the widest gives way.
    double lo = 0, hi = *std::max_element(want.begin(), want.end());
    for (int k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        (capped(mid) > total ? hi : lo) = mid;
    }
    for (qsizetype i = 0; i < want.size(); ++i)
        want[i] = std::max(std::min(floor.at(i), want.at(i)), std::min(want.at(i), lo));
    return true;
}

// The file path on one line of `maxWidth`: whole when it fits, else with the
// middle of its folder part given up for "…" so that the file name stays.
QStringList fitPath(const Fitter &fit, const QString &path, double maxWidth, Font f)
{
    if (fit.width(path, f) <= maxWidth)
        return {path};
    // The position just after the last separator of either kind; with no separator the folder part
    // is empty and only the name counts.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString folder = path.left(cut), name = path.mid(cut);
    const QString dots = QStringLiteral("…");
    // Keep as much of both ends of the folder part as fits.
    qsizetype lo = 0, hi = folder.size();
    // A binary search on n, the number of folder characters kept: (n+1)/2 from the front and n/2
    // from the back. With n = 6, "C:\radio\configs\a.dat" becomes "C:\…gs\a.dat".
    while (lo < hi) {
        const qsizetype n = (lo + hi + 1) / 2;
        if (fit.width(folder.left((n + 1) / 2) + dots + folder.right(n / 2) + name, f) <= maxWidth)
            lo = n;
        else
            hi = n - 1;
    }
    const QString t = folder.left((lo + 1) / 2) + dots + folder.right(lo / 2) + name;
    // lo may be 0, which leaves only "…" and the name.
    if (fit.width(t, f) <= maxWidth)
        return {t};
    // Not even the file name fits: the whole path, over several lines.
    return fit.wrap(path, maxWidth, f);
}

struct Row {
    QString label;
    QString value;
    bool heading = false;   // a sub-heading across the row
};

class Builder {
public:
    // The header is laid out here, before any page exists, so newPage can copy it.
    Builder(const ReportInput &in, const PageSize &size, const TextMetrics &m) : in_(in), fit_(m)
    {
        report_.size = size;
        layoutHeader();
    }

    // Moves the report out; call it once, after the last section.
    Report take() { return std::move(report_); }

    void channels(bool tableOnly);
    void rows(int item, const QList<Row> &rows, const QString &note = {});
    void fm();

private:
    double W() const { return report_.size.width; }
    double H() const { return report_.size.height; }
    double lh(double pt = kBody) const { return fit_.lineHeight(pt); }
    // The page being filled. It is valid only after newPage, which every section calls before
    // placing anything.
    Page &page() { return report_.pages.last(); }
    void layoutHeader();
    // Starts a page with the header and footer; returns the top of the body.
    double newPage();
    double sectionTitle(int item, double y);

    // A box of `w` at (x, y) holding `lines`; returns its height. Empty texts
    // make no box.
    double box(double x, double y, double w, const QString &text, const QStringList &lines, Font f,
               Align a = Align::Left)
    {
        if (text.isEmpty())
            return 0;
        const double h = lines.size() * lh(f.pt);
        page().texts.append(TextItem{x, y, w, h, text, lines, f.pt, f.bold, a});
        return h;
    }
    // The text wrapped to `w`.
    double wrapped(double x, double y, double w, const QString &text, Font f, Align a = Align::Left)
    {
        return box(x, y, w, text, fit_.wrap(text, w, f), f, a);
    }
    void line(double x1, double y1, double x2, double y2, double w = 0.5)
    {
        page().lines.append(LineItem{x1, y1, x2, y2, w});
    }
    QList<const Channel *> sortedChannels() const;
    QString channelNo(const Channel &c) const
    {
        return c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QString::number(c.ChNo);
    }
    QString rx(const Channel &c) const { return FreqToText(c.RxFre.text(), in_.band); }
    QString tx(const Channel &c) const
    {
        // An empty receive frequency or the text "FFFFFFFF" gives no transmit frequency.
        if (c.RxFre.text().isEmpty() || c.RxFre.text() == QLatin1String("FFFFFFFF"))
            return {};
        return TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, in_.band);
    }
    // Only 1 prints Yes; 0 and any other value print No.
    QString yesNo(int v) const { return in_.text(v == 1 ? txt::kYes : txt::kNo); }
    QList<Row> blockFields(const Channel &c) const;
    void table(const QList<const Channel *> &chans);
    void blocks(const QList<const Channel *> &chans);

    // A reference, so the ReportInput given to buildReport must outlive the Builder.
    const ReportInput &in_;
    Fitter fit_;
    Report report_;
    QList<TextItem> header_;   // the same on every page
    LineItem rule_;
    double bodyTop_ = 0;
    double footerY_ = 0;
};

void Builder::layoutHeader()
{
    auto add = [&](double x, double y, double w, const QString &text, const QStringList &lines, Font f,
                   Align a = Align::Left) {
        header_.append(TextItem{x, y, w, lines.size() * lh(f.pt), text, lines, f.pt, f.bold, a});
        return lines.size() * lh(f.pt);
    };
    // The header starts 2% of the height down.
    double y = 0.02 * H();
    // The title at its size when it fits the width, else as large as fits.
    const QString title = printText(PrintText::ReportTitle, in_.language);
    Font tf{kTitle, true};
    if (const double w = fit_.width(title, tf); w > W()) {
        // Scales the size by the width ratio, rounded down to 0.1 pt, then steps down 0.1 pt until
        // the title fits or the size reaches 1 pt. For example, a title 600 pt wide at 25 pt on a
        // 538.6 pt line gives floor(224.4) / 10 = 22.4 pt.
        tf.pt = std::floor(kTitle * W() / w * 10) / 10;
        while (tf.pt > 1 && fit_.width(title, tf) > W())
            tf.pt -= 0.1;
    }
    const double tw = std::min(W(), fit_.width(title, tf));
    // Centred within its own width; the wrap matters only when even the smallest size overflows.
    y += add((W() - tw) / 2, y, tw, title, fit_.wrap(title, W(), tf), tf, Align::Center);

    // The date and time start at three quarters of the width, or as far
    // right as lets them end on the page.
    const Font bf{kBody, true};
    const QString when = reportDateTime(in_.printedAt, in_.language);
    const double ww = std::min(W(), fit_.width(when, bf));
    // x = min(0.75 W, W − ww), never below 0. On a 538.6 pt line a 150 pt date starts at 388.6 and
    // ends at the right edge, while a 100 pt date starts at 403.95.
    y += add(std::max(0.0, std::min(0.75 * W(), W() - ww)), y, ww, when, fit_.wrap(when, W(), bf), bf);

    const QString labels[3] = {in_.text(txt::kModel13001), in_.text(txt::kFrequencyBand), printText(PrintText::FileNameLabel, in_.language)};
    const QString values[3] = {ModelDisplayName(in_.band.modelName), in_.band.BandText, in_.filePath};
    const double labelX = 0.08 * W();
    double labelW = 0;
    for (const QString &l : labels)
        labelW = std::max(labelW, fit_.width(l, bf));
    // Labels take at most 30% of the width and wrap beyond it.
    labelW = std::min(labelW, 0.3 * W());
    // Values start at a quarter of the width, or just after the labels and a gap, whichever is
    // further right.
    const double valueX = std::max(0.25 * W(), labelX + labelW + kGap);
    const double valueW = W() - valueX;
    for (int i = 0; i < 3; ++i) {
        // The file path, at index 2, is shortened in the middle to keep it on one line rather than
        // wrapped.
        const QStringList lv = i == 2 ? fitPath(fit_, values[i], valueW, bf) : fit_.wrap(values[i], valueW, bf);
        const QStringList ll = fit_.wrap(labels[i], labelW, bf);
        double h = add(labelX, y, labelW, labels[i], ll, bf);
        // An empty value adds no box, so the row is as tall as its label.
        if (!values[i].isEmpty())
            h = std::max(h, add(valueX, y, valueW, values[i], lv, bf));
        y += h;
    }
    // The rule sits 0.3 line below the header and the body 0.4 line below the rule; the footer
    // sits one line above a bottom band of 3% of the height.
    y += lh() * 0.3;
    rule_ = LineItem{0, y, W(), y, 1.0};
    bodyTop_ = y + lh() * 0.4;
    footerY_ = H() - 0.03 * H() - lh();
}

double Builder::newPage()
{
    report_.pages.append(Page{});
    // Each page repeats the header items and the rule. The page number is the count of pages so
    // far, centred, for example "- 3 -".
    page().texts = header_;
    page().lines.append(rule_);
    const QString foot = QStringLiteral("- %1 -").arg(report_.pages.size());
    const double fw = fit_.width(foot, Font{});
    box((W() - fw) / 2, footerY_, fw, foot, {foot}, Font{}, Align::Center);
    return bodyTop_;
}

double Builder::sectionTitle(int item, double y)
{
    // The title is 12 pt bold across the full width, followed by 0.4 of its line height.
    y += wrapped(0, y, W(), itemText(item, in_.language), Font{kSection, true});
    return y + lh(kSection) * 0.4;
}

QList<const Channel *> Builder::sortedChannels() const
{
    QList<const Channel *> list;
    // Clamped to the array size so a bad ChCount cannot read past Ch; the pointers point into
    // in_.data.
    const int n = std::clamp<int>(in_.data.ChCount, 0, int(in_.data.Ch.size()));
    for (int i = 0; i < n; ++i)
        list.append(&in_.data.Ch[std::size_t(i)]);
    // stable_sort keeps record order among equal channel numbers; the VFO's 129 sorts after every
    // lower number.
    std::stable_sort(list.begin(), list.end(), [](const Channel *a, const Channel *b) { return a->ChNo < b->ChNo; });
    return list;
}

void Builder::channels(bool tableOnly)
{
    const QList<const Channel *> chans = sortedChannels();
    if (tableOnly)
        table(chans);
    else
        blocks(chans);
}

void Builder::table(const QList<const Channel *> &chans)
{
    constexpr int cols = 10;
    const Font body, head{kBody, true};
    QStringList heads;
    // Ten consecutive language ids give the ten headings in column order, and the cells below
    // follow the same order.
    for (int id = 14001; id <= 14010; ++id)
        heads.append(in_.text(id));
    QList<QStringList> cells;
    for (const Channel *c : chans)
        cells.append({channelNo(*c), rx(*c), tx(*c), c->ChName.text(), channelToneText(in_, c->CTCSS_DCS_Decode),
                      channelToneText(in_, c->CTCSS_DCS_Encode), channelPowerText(in_, c->TXPower),
                      yesNo(c->ScanSkip), channelSignalText(in_, c->OptSignal), channelSpacingText(in_, c->W_N)});

    // Every column as wide as its widest value on any page and the longest
    // word of its heading; what is left lets headings stand on one line, then
    // is shared out. A page too narrow for that wraps the widest columns.
    QList<double> inner(cols), full(cols);
    for (int c = 0; c < cols; ++c) {
        double values = 0;
        for (const QStringList &row : cells)
            values = std::max(values, fit_.width(row[c], body));
        // inner is the narrowest a column can be without breaking a value or a heading word; full
        // also keeps the heading on one line.
        inner[c] = std::max(values, fit_.widestWord(heads[c], head));
        full[c] = std::max(inner[c], fit_.width(heads[c], head));
    }
    // Both paddings of every column come off first: 10 × 2 × 3 = 60 pt.
    const double room = W() - cols * 2 * kCellPad;
    if (std::accumulate(inner.begin(), inner.end(), 0.0) > room) {
        QList<double> floor(cols);
        for (int c = 0; c < cols; ++c) {
            // When the columns do not fit, values may wrap too, but no column goes below its
            // widest single grapheme.
            floor[c] = fit_.widestCharacter(heads[c], head);
            for (const QStringList &row : cells)
                floor[c] = std::max(floor[c], fit_.widestCharacter(row[c], body));
        }
        squeeze(inner, floor, room);
    }
    double spare = room - std::accumulate(inner.begin(), inner.end(), 0.0);
    if (spare > 0) {
        QList<int> order(cols);
        std::iota(order.begin(), order.end(), 0);
        // Columns whose headings need the least extra width are unwrapped first, each only if its
        // whole need fits, and the rest is shared equally. With spare 30 and needs 5, 12 and 20,
        // the 5 and 12 are granted, the 20 is not, and the remaining 13 adds 1.3 to each of the
        // ten columns.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return full[a] - inner[a] < full[b] - inner[b]; });
        for (int c : order) {
            const double need = full[c] - inner[c];
            if (need > 0 && need <= spare) {
                inner[c] += need;
                spare -= need;
            }
        }
        for (double &w : inner)
            w += spare / cols;
    }
    // xs holds the left edge of each column and, last, the table's right edge.
    double xs[cols + 1] = {0};
    for (int c = 0; c < cols; ++c)
        xs[c + 1] = xs[c] + inner[c] + 2 * kCellPad;

    auto wrapRow = [&](const QStringList &texts, Font f, QList<QStringList> &lines) {
        lines.clear();
        qsizetype n = 1;
        for (int c = 0; c < cols; ++c) {
            lines.append(fit_.wrap(texts.value(c), inner[c], f));
            n = std::max(n, lines.last().size());
        }
        // At least one line, plus 1 pt.
        return n * lh() + 1;
    };
    auto drawRow = [&](double top, double rowH, const QStringList &texts, const QList<QStringList> &lines, Font f) {
        for (int c = 0; c < cols; ++c) {
            const double h = lines[c].size() * lh();
            // Each cell is centred vertically in its row.
            box(xs[c] + kCellPad, top + (rowH - h) / 2, inner[c], texts.value(c), lines[c], f, Align::Center);
        }
    };

    QList<QStringList> headLines;
    const double headH = wrapRow(heads, head, headLines);
    qsizetype next = 0;
    // The do-while always makes at least one page, so a record with no channels still prints the
    // title and headings.
    do {
        double y = sectionTitle(ItemChannels, newPage());
        const double top = y;
        drawRow(y, headH, heads, headLines, head);
        y += headH;
        QList<double> rules{top, y};
        int onPage = 0;
        QList<QStringList> lines;
        // A row that would reach past half a line above the footer starts the next page. The first
        // row on a page is always placed, so the loop cannot stall; kTableChannelsPerPage also
        // caps the rows per page.
        while (next < cells.size() && onPage < kTableChannelsPerPage) {
            const double rowH = wrapRow(cells[next], body, lines);
            if (onPage > 0 && y + rowH > footerY_ - lh() * 0.5)
                break;
            drawRow(y, rowH, cells[next], lines, body);
            y += rowH;
            rules.append(y);
            ++next;
            ++onPage;
        }
        // The top line, the line under the headings and the bottom line are 0.8 pt, and the lines
        // between rows are 0.3 pt.
        for (qsizetype k = 0; k < rules.size(); ++k)
            line(0, rules[k], xs[cols], rules[k], k <= 1 || k == rules.size() - 1 ? 0.8 : 0.3);
        for (double x : xs)
            line(x, top, x, y, 0.3);
    } while (next < cells.size());
}

QList<Row> Builder::blockFields(const Channel &c) const
{
    // There are 21 fields. blocks() splits them into three columns of seven in this order, so
    // moving a field here can move it to another column.
    return {
        {in_.text(txt::kRXFrequency), rx(c)},
        {in_.text(txt::kTXFrequency), tx(c)},
        {in_.text(txt::kChannelName), c.ChName.text()},
        {in_.text(txt::kCTCSSDCSDecode), channelToneText(in_, c.CTCSS_DCS_Decode)},
        {in_.text(txt::kCTCSSDCSEncode), channelToneText(in_, c.CTCSS_DCS_Encode)},
        {in_.text(txt::kTXPower), channelPowerText(in_, c.TXPower)},
        {in_.text(txt::kOptionalSignalling), channelSignalText(in_, c.OptSignal)},
        {in_.text(txt::kPTTID), channelPttIdText(in_, c.PTTID)},
        {in_.text(txt::kChannelSpacing), channelSpacingText(in_, c.W_N)},
        {in_.text(txt::kBusyChannelLockout), channelBusyLockText(in_, c.BCLockout)},
        {in_.text(txt::kScramblerTalkaround), channelReverseText(in_, c.Reverse_TalkAround)},
        {in_.text(txt::kAutoDialMemory), QString::number(c.Call)},
        {in_.text(txt::kSignallingRelation), channelRelationText(in_, c.SignalRelation)},
        {in_.text(txt::kIDCode), c.IdCode.text()},
        {in_.text(txt::kScanSkip15014), yesNo(c.ScanSkip)},
        {in_.text(txt::kVoiceEncryption), yesNo(c.VoiceEncrypt)},
        {in_.text(txt::kTXInhibit), yesNo(c.TxInhibit)},
        {in_.text(txt::kTalkaround), yesNo(c.Talkaround)},
        {in_.text(txt::kScrambler), yesNo(c.Scrambler)},
        {in_.text(txt::kWhisper), yesNo(c.Whisper)},
        {in_.text(txt::kCompander), yesNo(c.Compander)},
    };
}

void Builder::blocks(const QList<const Channel *> &chans)
{
    constexpr int cols = 3;
    const Font body, titleFont{kBody, true};
    QList<QList<Row>> fields;
    for (const Channel *c : chans)
        fields.append(blockFields(*c));
    // Every block has the first block's field count. With no channels, count and perCol are 0 and
    // only the section title prints.
    const int count = fields.isEmpty() ? 0 : int(fields.first().size());
    // Ceiling division: 21 fields in 3 columns gives 7 per column, with field i in column i / 7.
    const int perCol = (count + cols - 1) / cols;

    // Three columns of label and value, the same on every block: each part as
    // wide as its widest text. A page too narrow wraps the labels first, at
    // blanks, then whatever is widest.
    QList<double> want(2 * cols, 0), words(2 * cols, 0), chars(2 * cols, 0);
    for (const QList<Row> &f : fields) {
        for (int i = 0; i < count; ++i) {
            // want, words and chars hold two entries per column: the label part at 2c and the
            // value part at 2c + 1.
            const int part = 2 * (i / perCol);
            for (int k = 0; k < 2; ++k) {
                const QString &t = k == 0 ? f[i].label : f[i].value;
                want[part + k] = std::max(want[part + k], fit_.width(t, body));
                if (k == 0 && &f == &fields.first())   // the labels are the same in every block
                    words[part] = std::max(words[part], fit_.widestWord(t, body));
            }
        }
    }
    // The width left after a gap inside each column and a gap between columns: W − 3 × 8 − 2 × 14
    // = W − 52 pt.
    const double room = W() - cols * kGap - (cols - 1) * kColumnGap;
    QList<double> floor = want;
    // The first try lets only labels shrink, down to their longest word, while values keep their
    // full width; if that fails, both may shrink to their widest grapheme.
    for (int c = 0; c < cols; ++c)
        floor[2 * c] = words[2 * c];
    if (!squeeze(want, floor, room)) {
        for (const QList<Row> &f : fields)
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 2; ++k)
                    chars[2 * (i / perCol) + k] =
                        std::max(chars[2 * (i / perCol) + k], fit_.widestCharacter(k ? f[i].value : f[i].label, body));
        squeeze(want, chars, room);
    }
    // Columns of equal width where every column fits one; else packed, with
    // what is left between them.
    const double third = (W() - (cols - 1) * kColumnGap) / cols;
    bool even = true;
    for (int c = 0; c < cols; ++c)
        even = even && want[2 * c] + kGap + want[2 * c + 1] <= third;
    double xs[cols] = {0};
    if (even) {
        for (int c = 0; c < cols; ++c) {
            xs[c] = c * (third + kColumnGap);
            want[2 * c + 1] = third - want[2 * c] - kGap;
        }
    } else {
        const double used = std::accumulate(want.begin(), want.end(), 0.0);
        // Otherwise the packed columns spread the leftover width over the two gaps between them.
        const double colGap = kColumnGap + std::max(0.0, room - used) / (cols - 1);
        for (int c = 1; c < cols; ++c)
            xs[c] = xs[c - 1] + want[2 * (c - 1)] + kGap + want[2 * (c - 1) + 1] + colGap;
    }

    qsizetype next = 0;
    do {
        double y = sectionTitle(ItemChannels, newPage());
        int onPage = 0;
        while (next < fields.size() && onPage < kBlockChannelsPerPage) {
            const QList<Row> &f = fields[next];
            // The rows' heights first: a block moves to the next page whole.
            QList<QList<QStringList>> lines(count);
            // Each row is as tall as the tallest of its three cells, at least one line.
            QList<double> rowH(perCol, lh());
            for (int i = 0; i < count; ++i) {
                const int c = i / perCol;
                lines[i] = {fit_.wrap(f[i].label, want[2 * c], body), fit_.wrap(f[i].value, want[2 * c + 1], body)};
                rowH[i % perCol] = std::max(rowH[i % perCol],
                                            std::max(lines[i][0].size(), lines[i][1].size()) * lh());
            }
            // The title takes 1.2 lines, then the rows with 1 pt after each, then 0.6 line. Seven
            // one-line rows at a 12 pt line height make 14.4 + 84 + 7 + 7.2 = 112.6 pt.
            const double blockH =
                lh() * 1.2 + std::accumulate(rowH.begin(), rowH.end(), 0.0) + perCol * 1.0 + lh() * 0.6;
            // A block that does not fit goes whole to the next page, except the first block on a
            // page.
            if (onPage > 0 && y + blockH > footerY_ - lh() * 0.5)
                break;
            // fields was built from chans in the same order, so index next names the same channel
            // in both.
            const Channel &c = *chans[next];
            const QString title = in_.text(txt::kChannel) + QLatin1Char(' ') + channelNo(c);
            wrapped(0, y, W(), title, titleFont);
            double ry = y + lh() * 1.2;
            for (int r = 0; r < perCol; ++r) {
                for (int col = 0; col < cols; ++col) {
                    const int i = col * perCol + r;
                    // Field i = col × perCol + r. With fewer fields than three full columns, the
                    // last cells stay empty; for example, 20 fields leave column 2, row 6 blank.
                    if (i >= count)
                        continue;
                    box(xs[col], ry, want[2 * col], f[i].label, lines[i][0], body);
                    box(xs[col] + want[2 * col] + kGap, ry, want[2 * col + 1], f[i].value, lines[i][1], body);
                }
                ry += rowH[r] + 1.0;
            }
            y += blockH;
            // A thin separator 0.3 line above the bottom of the block.
            line(0, y - lh() * 0.3, W(), y - lh() * 0.3, 0.3);
            ++next;
            ++onPage;
        }
    } while (next < fields.size());
}

void Builder::rows(int item, const QList<Row> &rows, const QString &note)
{
    const Font body, bold{kBody, true};
    // Labels start 8% of the width in, and sub-headings 4%.
    const double x0 = 0.08 * W(), hx = 0.04 * W();
    // The label column as wide as the widest label, up to 45% of the room;
    // longer labels wrap. The values take the rest and wrap when longer.
    double labelW = 0, words = 0;
    for (const Row &r : rows) {
        if (!r.heading) {
            labelW = std::max(labelW, fit_.width(r.label, body));
            words = std::max(words, fit_.widestWord(r.label, body));
        }
    }
    // The label column never narrows below its longest word and is otherwise capped at 45% of the
    // room. On a 538.6 pt line that cap is 0.45 × (538.6 − 43.1 − 8) ≈ 219.4 pt.
    labelW = std::min(labelW, std::max(words, 0.45 * (W() - x0 - kGap)));
    // Values start 1.5 gaps, 12 pt, after the label column.
    const double valueX = x0 + labelW + 1.5 * kGap;
    const double valueW = W() - valueX;
    const double bottom = footerY_ - lh() * 0.5;
    double y = sectionTitle(item, newPage());
    // The note, when given, goes in bold under the section title.
    if (!note.isEmpty())
        y += wrapped(0, y, W(), note, bold) + lh() * 0.4;
    for (const Row &r : rows) {
        if (r.heading) {
            const QStringList hl = fit_.wrap(r.label, W() - hx, bold);
            const double h = hl.size() * lh() + lh() * 0.5;
            // A sub-heading needs room for itself and one more line, so it never ends a page
            // alone. Otherwise the section continues on a new page, with its title repeated.
            if (y + h + lh() > bottom)
                y = sectionTitle(item, newPage());
            box(hx, y + lh() * 0.3, W() - hx, r.label, hl, bold);
            y += h;
            continue;
        }
        const QStringList ll = fit_.wrap(r.label, labelW, body), vl = fit_.wrap(r.value, valueW, body);
        const double h = std::max(ll.size(), vl.size()) * lh() + lh() * 0.25;
        // A row moves whole to the next page when it would reach past half a line above the
        // footer.
        if (y + h > bottom)
            y = sectionTitle(item, newPage());
        box(x0, y, labelW, r.label, ll, body);
        box(valueX, y, valueW, r.value, vl, body);
        y += h;
    }
}

void Builder::fm()
{
    const Font body, bold{kBody, true};
    double y = sectionTitle(ItemFm, newPage());
    y += wrapped(0, y, W(), in_.text(txt::kFMRadioChannels), bold) + lh() * 0.5;
    QList<QStringList> cells;
    // One row per preset, numbered from 1; a preset with FmEmpty set prints an empty frequency.
    for (std::size_t i = 0; i < in_.data.RadioFre.size(); ++i) {
        const FmChannel &f = in_.data.RadioFre[i];
        cells.append({QString::number(i + 1), f.FmEmpty != 0 ? QString() : FreqToText(f.FmFre.text(), in_.band)});
    }
    const QStringList heads = {in_.text(txt::kChannel17001), in_.text(txt::kFrequencyMHz)};
    const double x0 = 0.08 * W();
    // Each column as wide as its heading and values, at least a sixth of the
    // page; wider headings wrap rather than leave the page.
    QList<double> inner(2);
    for (int c = 0; c < 2; ++c) {
        // At least a sixth of the width, then widened to fit the heading and all values.
        inner[c] = std::max(fit_.width(heads[c], bold), W() / 6);
        for (const QStringList &row : cells)
            inner[c] = std::max(inner[c], fit_.width(row[c], body));
    }
    // The number column may shrink to its heading's longest word or the width of "20", the widest
    // number. The frequency column never goes below its widest value, because its cells are drawn
    // on one line without wrapping.
    QList<double> floor = {std::max(fit_.widestWord(heads[0], bold), fit_.width(QStringLiteral("20"), body)),
                           fit_.widestWord(heads[1], bold)};
    for (const QStringList &row : cells)
        floor[1] = std::max(floor[1], fit_.width(row[1], body));
    // The room is the width left after the indent and both paddings of the two columns.
    squeeze(inner, floor, W() - x0 - 4 * kCellPad);
    const double xs[3] = {x0, x0 + inner[0] + 2 * kCellPad, x0 + inner[0] + inner[1] + 4 * kCellPad};
    const double bottom = footerY_ - lh() * 0.5;

    qsizetype next = 0;
    bool first = true;
    do {
        // The first page was started above, along with the sub-heading; later pages get a new page
        // and title but no sub-heading.
        if (!first)
            y = sectionTitle(ItemFm, newPage());
        first = false;
        const double top = y;
        QList<QStringList> hl = {fit_.wrap(heads[0], inner[0], bold), fit_.wrap(heads[1], inner[1], bold)};
        const double headH = std::max(hl[0].size(), hl[1].size()) * lh() + 2;
        for (int c = 0; c < 2; ++c)
            box(xs[c] + kCellPad, y + 1, inner[c], heads[c], hl[c], bold, Align::Center);
        y += headH;
        QList<double> rules{top, y};
        const double rowH = lh() + 2;
        // Rows have a fixed height of one line plus 2 pt, and the first row on a page is always
        // placed.
        for (int onPage = 0; next < cells.size() && (onPage == 0 || y + rowH <= bottom); ++next, ++onPage) {
            for (int c = 0; c < 2; ++c)
                box(xs[c] + kCellPad, y + 1, inner[c], cells[next][c], {cells[next][c]}, body, Align::Center);
            y += rowH;
            rules.append(y);
        }
        for (qsizetype k = 0; k < rules.size(); ++k)
            line(xs[0], rules[k], xs[2], rules[k], k <= 1 || k == rules.size() - 1 ? 0.8 : 0.3);
        for (double x : xs)
            line(x, top, x, y, 0.3);
    } while (next < cells.size());
}

// ---- setting texts ------------------------------------------------------------------

QString listText(const ReportInput &in, int v, std::initializer_list<int> ids) { return pick(in, v, ids); }

QString fixedList(int v, const QStringList &entries)
{
    // An out-of-range value prints empty rather than some other entry.
    return v >= 0 && v < entries.size() ? entries.at(v) : QString();
}

// Lists whose first entry is a text and whose others are the numbers 1..n.
QString offOrNumber(const ReportInput &in, int v, int n, int offId, int factor = 1, const QString &suffix = {})
{
    // 0 prints the off text, and 1..n print v × factor with the suffix, for example DKey 5 → "5s";
    // any other value prints empty.
    if (v == 0)
        return in.text(offId);
    if (v < 0 || v > n)
        return {};
    return QString::number(v * factor) + suffix;
}

// Only 1 prints On.
QString onOff(const ReportInput &in, int v) { return in.text(v == 1 ? txt::kOn : txt::kOff16046); }

// A function setting as the window's list shows it: the text of the entry
// that stands for the stored value, empty for a value no entry stands for.
QString settingText(const ReportInput &in, int combo)
{
    using namespace optfeat;
    const int id = settingIdOfCombo(combo);
    const QList<EntryText> entries = fixedEntries(combo);
    // The stored value is read through the field pointer of the combo's setting and mapped to a
    // list position. A value no entry stands for gives -1 and an empty text.
    const int pos = positionOfValue(id, in.data.opt().*fieldOf(id), int(entries.size()));
    if (pos < 0)
        return {};
    const EntryText &e = entries.at(pos);
    // An entry has either a language id or a literal text.
    return e.langId ? in.text(e.langId) : e.literal;
}

QList<Row> functionRows(const ReportInput &in)
{
    using namespace optfeat;
    const FunctionSettings &o = in.data.opt();
    // list gives a combo's label and current entry; check gives a check box's caption and On/Off;
    // channel gives a number only when it is positive.
    auto list = [&](int combo) { return Row{in.text(labelTextId(combo)), settingText(in, combo)}; };
    auto check = [&](int box) { return Row{in.text(checkCaptionId(box)), onOff(in, o.*fieldOf(settingIdOfCheck(box)))}; };
    auto channel = [&](int combo, int v) { return Row{in.text(labelTextId(combo)), v > 0 ? QString::number(v) : QString()}; };
    // In the window's order: its left column, then its right one.
    QList<Row> r;
    for (int combo : {1, 0, 9, 11, 6, 8})
        r.append(list(combo));
    Row disp = list(IdChDispMode);
    // ChDispMode 1 adds its sub-setting in parentheses, as in "X (Y)", when the sub-setting has a
    // text.
    if (o.ChDispMode == 1) {
        const QString sub = settingText(in, comboOfSettingId(IdChDispSub));
        if (!sub.isEmpty())
            disp.value += QStringLiteral(" (") + sub + QLatin1Char(')');
    }
    r.append(disp);
    r.append(list(IdRadioWorkMode));
    r.append(list(IdFmWorkMode));
    r.append(channel(IdCurCh, o.CurCh));
    r.append(channel(IdCurFmCh, o.CurFmCh));
    for (int combo : {comboOfSettingId(IdFmEnable), 5, 4, 10, 19, 21, 22, 23, 24, 25})
        r.append(list(combo));
    r.append(check(0));
    for (int combo : {16, 20, int(IdPowerOnDisp)})
        r.append(list(combo));
    r.append({in.text(txt::kPowerOnText), o.PowerOnText.text()});
    r.append(check(7));
    r.append(check(4));
    return r;
}

QString codeText(const DtmfCode &c)
{
    // A length the radio cannot hold sends no digits at all, so none print.
    const int n = c.CodeLen >= 0 && c.CodeLen <= 16 ? c.CodeLen : 0;
    // CodeLen 3 with the digits "12345" passes "123" to DtmfText, while CodeLen 20 or -1 passes
    // nothing.
    return DtmfText(c.Digits.text().left(n));
}

QList<Row> dtmfRows(const ReportInput &in)
{
    const DtmfSettings &d = in.data.dtmf();
    auto L = [&](int id) { return in.text(id); };
    // Prints value × 50 only for the values a field allows; for example DtmfRate 4 → "200", and
    // FirstDigitTime 5 → empty.
    auto ms = [](int v, std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), v) != allowed.end() ? QString::number(v * 50) : QString();
    };
    QList<Row> r;
    // Rows whose third member is true are sub-headings.
    r.append({L(txt::kEncode18002), {}, true});
    r.append({L(txt::kDTMFSpeedMs), ms(d.DtmfRate, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})});
    r.append({L(txt::kFirstDigitTimeMs), ms(d.FirstDigitTime, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20})});
    r.append({L(txt::kFirstDigitDelayMs), ms(d.FirstDigitDelay, {6, 8, 10, 12, 14, 16, 18, 20})});
    r.append({L(txt::kAndToneMs), ms(d.StarHashTime, {0, 2, 10, 20})});
    r.append({L(txt::kDKey), offOrNumber(in, d.DKey, 16, txt::kOff18040, 1, QStringLiteral("s"))});
    r.append({L(txt::kDTMFSidetone), onOff(in, d.Sidetone)});
    r.append({L(txt::kPTTIDBeginBOT), codeText(d.PttIdBot)});
    r.append({L(txt::kPTTIDEndEOT), codeText(d.PttIdEot)});
    r.append({L(txt::kDecode18003), {}, true});
    r.append({L(txt::kDTMFSignalling), listText(in, d.DtmfSignal, {txt::kStandard, txt::kFixed3DigitID})});
    r.append({L(txt::kCallAlertAutoAnswer), listText(in, d.CallAlert, {txt::kOff18043, txt::kCallAlert, txt::kAutoAnswer18045})});
    // The auto-answer row appears only when CallAlert is 2, its third choice.
    if (d.CallAlert == 2)
        r.append({L(txt::kAutoAnswer), listText(in, d.AutoAnswer, {txt::kTone, txt::kIDCode18047, txt::kToneAndIDCode})});
    r.append({L(txt::kSeparatorCode), fixedList(d.SepCode, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D",
                                              "*", "#"})});
    // GroupCode 0 prints the off text, and 1..6 print A, B, C, D, * and #; the empty first entry
    // is never reached.
    r.append({L(txt::kGroupCode), d.GroupCode == 0 ? L(txt::kOff18043) : fixedList(d.GroupCode, {"", "A", "B", "C", "D", "*", "#"})});
    r.append({L(txt::kAutoResetTime), offOrNumber(in, d.AutoResetTime, 15, txt::kOff18043, 1, QStringLiteral("s"))});
    r.append({L(txt::kRemoteStun), codeText(d.StunCode)});
    r.append({L(txt::kRemoteKill), codeText(d.KillCode)});
    r.append({L(txt::kAutoDialMemory18004), {}, true});
    // The 16 list codes are numbered 1..16.
    for (std::size_t i = 0; i < d.Code.size(); ++i)
        r.append({QString::number(i + 1), codeText(d.Code[i])});
    return r;
}

QList<Row> messageRows(const ReportInput &in)
{
    QList<Row> r;
    // A sub-heading, then the message lines numbered from 1.
    r.append({in.text(txt::kEmbeddedMessage20000), {}, true});
    for (std::size_t i = 0; i < in.data.msg().MsgLine.size(); ++i)
        r.append({QString::number(i + 1), in.data.msg().MsgLine[i].text()});
    return r;
}

QList<Row> infoRows(const ReportInput &in)
{
    // Texts from the radio are decoded as GB18030 only when the report language is 2.
    const RadioInfoData &i = in.radioInfo;
    auto L = [&](int id) { return in.text(id); };
    // The radio's texts are in the code page of the PC that programmed it.
    auto T = [&](const QByteArray &bytes) { return DecodeRadioText(bytes, in.language == 2); };
    // SalesArea is a QString, so it goes through TrimFixed and Latin-1 bytes before being decoded
    // like the fixed texts; VersionText prints as it is.
    return {
        {L(txt::kRadioInformation21000), {}, true},
        {L(txt::kModel21005), ModelDisplayName(i.InfoModel)},
        {L(txt::kBand), BandTextOf(i.InfoBandIdx)},
        {L(txt::kSalesAreaCode), T(TrimFixed(i.SalesArea).toLatin1())},
        {L(txt::kSerialNo), T(i.SerialNo.trimmedBytes())},
        {L(txt::kFactoryDate), T(i.FactoryDate.trimmedBytes())},
        {L(txt::kRepairDate), T(i.RepairDate.trimmedBytes())},
        {L(txt::kRepairReason), T(i.RepairReason.trimmedBytes())},
        {L(txt::kVersion), i.VersionText},
        {L(txt::kBatchNo), T(i.BatchNo.trimmedBytes())},
        {L(txt::kCustomerCode), T(i.CustomerCode.trimmedBytes())},
        {L(txt::kDealerInformation), {}, true},
        {L(txt::kDealerCode), T(i.DealerCode.trimmedBytes())},
        {L(txt::kStockInDate), T(i.StockInDate.trimmedBytes())},
        {L(txt::kSaleDate), T(i.SaleDate.trimmedBytes())},
        {L(txt::kHandledBy), T(i.HandledBy.trimmedBytes())},
    };
}

} // namespace

Report buildReport(const ReportInput &in, const PrintSelection &sel, const PageSize &size, const TextMetrics &metrics)
{
    // Sections always come in this order, whatever order they were selected in, and each starts on
    // its own page. With nothing selected no page is made, since the constructor lays out the
    // header without starting one.
    Builder b(in, size, metrics);
    auto on = [&](int item) { return sel.item[std::size_t(item)]; };
    if (on(ItemChannels))
        b.channels(on(ItemChannelFormOnly));
    if (on(ItemFunctions))
        b.rows(ItemFunctions, functionRows(in));
    if (on(ItemFm))
        b.fm();
    if (on(ItemDtmf))
        b.rows(ItemDtmf, dtmfRows(in));
    if (on(ItemEmbMsg))
        b.rows(ItemEmbMsg, messageRows(in));
    if (on(ItemLocalInfo))
        b.rows(ItemLocalInfo, infoRows(in),
               in.radioInfo.fromRadio ? QString() : printText(PrintText::InfoNotFromRadio, in.language));
    return b.take();
}

} // namespace lx::print
