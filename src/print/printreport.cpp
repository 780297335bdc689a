#include "print/printreport.h"

#include "model/conversions.h"
#include "state/appstate.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace lx::print {

// ---- metrics ---------------------------------------------------------------

double FixedMetrics::width(const QString &text, double pointSize, bool bold) const
{
    double w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x2E80 ? 1.0 : (bold ? 0.6 : 0.55);
    return w * pointSize;
}

// ---- fixed texts -------------------------------------------------------------

bool PrintSelection::any() const
{
    for (int i = 0; i < kPrintItems; ++i)
        if (i != ItemChannelFormOnly && item[std::size_t(i)])
            return true;
    return false;
}

QString printText(PrintText which, int language)
{
    const bool zh = language == 2;
    switch (which) {
    case PrintText::Caption: return zh ? QStringLiteral("打印列表") : QStringLiteral("Print List");
    case PrintText::NothingSelected:
        return zh ? QStringLiteral("请选择打印项目。") : QStringLiteral("Please select printing items.");
    case PrintText::SelectAll: return zh ? QStringLiteral("选择所有(&A)") : QStringLiteral("Select &All");
    case PrintText::ClearAll: return zh ? QStringLiteral("清除所有(&C)") : QStringLiteral("&Clear All");
    case PrintText::Set: return zh ? QStringLiteral("设置(&S)") : QStringLiteral("&Set");
    case PrintText::ReportTitle:
        return zh ? QStringLiteral("LX_904P 对讲机编程信息") : QStringLiteral("LX_904P Radio Programming Information");
    case PrintText::FileNameLabel: return zh ? QStringLiteral("文件名") : QStringLiteral("File Name");
    }
    return {};
}

QString itemText(int item, int language)
{
    static const char16_t *const en[kPrintItems] = {
        u"Channel Information", u"Function Setup", u"Radio Channel", u"DTMF",
        u"Only Print Channel Form", u"Embedded Message", u"Local Message"};
    static const char16_t *const zh[kPrintItems] = {
        u"信道信息", u"整机功能设定", u"收音机信道", u"DTMF", u"只打印信道表格数据", u"嵌入信息", u"本机信息"};
    if (item < 0 || item >= kPrintItems)
        return {};
    return QString::fromUtf16(language == 2 ? zh[item] : en[item]);
}

// ---- tone list ---------------------------------------------------------------

ToneList readToneList(const QString &path)
{
    ToneList t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        t.error = f.errorString();
        return t;
    }
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        t.error = f.errorString();
        return t;
    }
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
    in.filePath = s.doc.filePath;
    in.language = s.language.number;
    in.printedAt = printedAt;
    in.toneLines = toneLines;
    // The language file is read on every lookup; a report asks for the same
    // few dozen ids thousands of times.
    auto cache = std::make_shared<QHash<int, QString>>();
    const QString file = s.paths.languageFile(s.language.fileName);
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
    if (v < 0 || v >= int(ids.size()))
        return {};
    return in.text(*(ids.begin() + v));
}

QString channelToneText(const ReportInput &in, int code)
{
    return code == 0 ? in.text(15030) : toneListText(in.toneLines, code);
}
QString channelPowerText(const ReportInput &in, int v) { return pick(in, v, {15046, 15044}); }
QString channelPttIdText(const ReportInput &in, int v) { return pick(in, v, {15030, 15037, 15038, 15039}); }
QString channelBusyLockText(const ReportInput &in, int v) { return pick(in, v, {15030, 15031, 15032}); }
QString channelSpacingText(const ReportInput &in, int v) { return pick(in, v, {15040, 15041, 15042}); }
QString channelSignalText(const ReportInput &in, int v) { return pick(in, v, {15030, 15043}); }
QString channelReverseText(const ReportInput &in, int v) { return pick(in, v, {15034, 15035}); }
QString channelRelationText(const ReportInput &in, int v) { return pick(in, v, {15050, 15051}); }

// ---- layout ----------------------------------------------------------------------

namespace {

constexpr double kBody = 10;       // body font, points
constexpr double kTitle = 25;
constexpr double kSection = 12;

struct Row {
    QString label;
    QString value;
    bool heading = false;   // a sub-heading across the row
};

class Builder {
public:
    Builder(const ReportInput &in, const PageSize &size, const TextMetrics &m) : in_(in), m_(m)
    {
        report_.size = size;
    }

    Report take() { return std::move(report_); }

    void channels(bool tableOnly);
    void rows(int item, const QList<Row> &rows);
    void fm();

private:
    double W() const { return report_.size.width; }
    double H() const { return report_.size.height; }
    double lh(double pt) const { return m_.lineHeight(pt); }
    Page &page() { return report_.pages.last(); }
    // Starts a page with the header and footer; returns the top of the body.
    double newPage();
    double bodyBottom() const { return H() - 0.03 * H() - lh(kBody) - lh(kBody) * 0.5; }
    double sectionTitle(int item, double y);
    void text(double x, double y, const QString &t, double pt, bool bold = false, Align a = Align::Left,
              double maxWidth = 0)
    {
        page().texts.append(TextItem{x, y, t, pt, bold, a, maxWidth});
    }
    void line(double x1, double y1, double x2, double y2, double w = 0.5)
    {
        page().lines.append(LineItem{x1, y1, x2, y2, w});
    }
    QList<const ChInfo *> sortedChannels() const;
    QString channelNo(const ChInfo &c) const
    {
        return c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QString::number(c.ChNo);
    }
    QString rx(const ChInfo &c) const { return FreqToText(c.RxFre.text(), in_.band); }
    QString tx(const ChInfo &c) const
    {
        if (c.RxFre.text().isEmpty() || c.RxFre.text() == QLatin1String("FFFFFFFF"))
            return {};
        return TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, in_.band);
    }
    QString yesNo(int v) const { return in_.text(v == 1 ? 14018 : 14017); }
    void channelBlock(const ChInfo &c, double y, double h);

    const ReportInput &in_;
    const TextMetrics &m_;
    Report report_;
};

double Builder::newPage()
{
    report_.pages.append(Page{});
    const int number = int(report_.pages.size());
    double y = 0.02 * H();
    text(W() / 2, y, printText(PrintText::ReportTitle, in_.language), kTitle, true, Align::Center);
    y += lh(kTitle);
    const QLocale loc;
    text(0.75 * W(), y,
         loc.toString(in_.printedAt.date(), QLocale::ShortFormat) + QStringLiteral("    ") +
             loc.toString(in_.printedAt.time(), QLocale::ShortFormat),
         kBody, true);
    y += lh(kBody);
    const QString labels[3] = {in_.text(13001), in_.text(13002), printText(PrintText::FileNameLabel, in_.language)};
    const QString values[3] = {ModelDisplayName(in_.band.modelName), in_.band.BandText, in_.filePath};
    for (int i = 0; i < 3; ++i) {
        text(0.08 * W(), y, labels[i], kBody, true);
        text(0.25 * W(), y, values[i], kBody, true, Align::Left, 0.75 * W());
        y += lh(kBody);
    }
    y += lh(kBody) * 0.4;
    line(0, y, W(), y, 1.0);
    text(W() / 2, H() - 0.03 * H() - lh(kBody), QStringLiteral("- %1 -").arg(number), kBody, false, Align::Center);
    return y + lh(kBody) * 0.6;
}

double Builder::sectionTitle(int item, double y)
{
    text(0, y, itemText(item, in_.language), kSection, true);
    return y + lh(kSection) * 1.3;
}

QList<const ChInfo *> Builder::sortedChannels() const
{
    QList<const ChInfo *> list;
    const int n = std::clamp<int>(in_.data.ChCount, 0, int(in_.data.Ch.size()));
    for (int i = 0; i < n; ++i)
        list.append(&in_.data.Ch[std::size_t(i)]);
    std::stable_sort(list.begin(), list.end(), [](const ChInfo *a, const ChInfo *b) { return a->ChNo < b->ChNo; });
    return list;
}

void Builder::channels(bool tableOnly)
{
    const QList<const ChInfo *> chans = sortedChannels();
    const int perPage = tableOnly ? kTableChannelsPerPage : kBlockChannelsPerPage;
    // A selected section always shows, even without channels.
    const int pages = std::max(1, int((chans.size() + perPage - 1) / perPage));
    for (int p = 0; p < pages; ++p) {
        double y = sectionTitle(ItemChannels, newPage());
        const double avail = bodyBottom() - y;
        const auto first = p * perPage;
        const auto last = std::min<qsizetype>(chans.size(), first + perPage);
        if (tableOnly) {
            static const int widths[10] = {740, 1300, 1300, 900, 1200, 1200, 1000, 1000, 1000, 1100};
            double total = 0;
            for (int w : widths)
                total += w;
            const double rowH = std::min(lh(kBody) * 1.25, avail / (perPage + 1));
            const double pt = std::min(kBody, rowH / 1.2);
            double xs[11] = {0};
            for (int c = 0; c < 10; ++c)
                xs[c + 1] = xs[c] + widths[c] * W() / total;
            auto rowTexts = [&](double top, const QStringList &cells, bool bold) {
                for (int c = 0; c < 10; ++c)
                    text((xs[c] + xs[c + 1]) / 2, top + (rowH - lh(pt)) / 2, cells.value(c), pt, bold,
                         Align::Center, xs[c + 1] - xs[c] - 2);
            };
            QStringList head;
            for (int id = 14001; id <= 14010; ++id)
                head.append(in_.text(id));
            rowTexts(y, head, true);
            const double top = y;
            for (auto i = first; i < last; ++i) {
                const ChInfo &c = *chans.at(i);
                y += rowH;
                rowTexts(y, {channelNo(c), rx(c), tx(c), c.ChName.text(), channelToneText(in_, c.CTCSS_DCS_Decode),
                             channelToneText(in_, c.CTCSS_DCS_Encode), channelPowerText(in_, c.TXPower),
                             yesNo(c.ScanSkip), channelSignalText(in_, c.OptSignal), channelSpacingText(in_, c.W_N)},
                         false);
            }
            y += rowH;
            const int rowsDrawn = int(last - first) + 1;
            for (int k = 0; k <= rowsDrawn; ++k)
                line(0, top + k * rowH, W(), top + k * rowH, k == 0 || k == 1 || k == rowsDrawn ? 0.8 : 0.3);
            for (double x : xs)
                line(x, top, x, y, 0.3);
        } else {
            const double blockH = avail / perPage;
            for (auto i = first; i < last; ++i)
                channelBlock(*chans.at(i), y + (i - first) * blockH, blockH);
        }
    }
}

void Builder::channelBlock(const ChInfo &c, double y, double h)
{
    const QList<Row> fields = {
        {in_.text(15002), rx(c)},
        {in_.text(15003), tx(c)},
        {in_.text(15004), c.ChName.text()},
        {in_.text(15005), channelToneText(in_, c.CTCSS_DCS_Decode)},
        {in_.text(15006), channelToneText(in_, c.CTCSS_DCS_Encode)},
        {in_.text(15007), channelPowerText(in_, c.TXPower)},
        {in_.text(15008), channelSignalText(in_, c.OptSignal)},
        {in_.text(15009), channelPttIdText(in_, c.PTTID)},
        {in_.text(15010), channelSpacingText(in_, c.W_N)},
        {in_.text(15011), channelBusyLockText(in_, c.BCLockout)},
        {in_.text(15012), channelReverseText(in_, c.Reverse_TalkAround)},
        {in_.text(15013), QString::number(c.Call)},
        {in_.text(15022), channelRelationText(in_, c.SignalRelation)},
        {in_.text(15021), c.IdCode.text()},
        {in_.text(15014), yesNo(c.ScanSkip)},
        {in_.text(15015), yesNo(c.VoiceEncrypt)},
        {in_.text(15016), yesNo(c.TxInhibit)},
        {in_.text(15017), yesNo(c.Talkaround)},
        {in_.text(15018), yesNo(c.Scrambler)},
        {in_.text(15019), yesNo(c.Whisper)},
        {in_.text(15020), yesNo(c.Compander)},
    };
    constexpr int cols = 3;
    const int perCol = int((fields.size() + cols - 1) / cols);
    // Three columns of labelled fields fit an A4 width at 9 points.
    const double rowH = std::min(lh(kBody) * 1.25, h / (perCol + 1.5));
    const double pt = std::min(kBody - 1, rowH / 1.2);
    text(0, y, in_.text(15001) + QLatin1Char(' ') + channelNo(c), pt, true);
    // Each column is as wide as its labels plus room for a value; what is
    // left over is shared out, and a page too narrow shortens the labels.
    const double valueW = 72 * pt / 9, gap = 6;
    double labelW[cols] = {};
    for (int col = 0; col < cols; ++col)
        for (int r = 0; r < perCol && col * perCol + r < fields.size(); ++r)
            labelW[col] = std::max(labelW[col], m_.width(fields.at(col * perCol + r).label, pt, false) + gap);
    const double labels = labelW[0] + labelW[1] + labelW[2];
    const double room = W() - 8 - cols * valueW;
    double spare = (room - labels) / cols;
    if (spare < 0) {
        for (double &l : labelW)
            l *= room / labels;
        spare = 0;
    }
    double x = 8;
    for (int col = 0; col < cols; ++col) {
        const double colW = labelW[col] + valueW + spare;
        for (int r = 0; r < perCol && col * perCol + r < fields.size(); ++r) {
            const Row &f = fields.at(col * perCol + r);
            const double ry = y + (r + 1) * rowH;
            text(x, ry, f.label, pt, false, Align::Left, labelW[col] - gap);
            text(x + labelW[col], ry, f.value, pt, false, Align::Left, colW - labelW[col] - gap);
        }
        x += colW;
    }
    const double bottom = y + (perCol + 1) * rowH + rowH * 0.25;
    line(0, bottom, W(), bottom, 0.3);
}

void Builder::rows(int item, const QList<Row> &rows)
{
    double labelW = 0;
    for (const Row &r : rows)
        if (!r.heading)
            labelW = std::max(labelW, m_.width(r.label, kBody, false));
    labelW = std::min(labelW + 12, 0.5 * W());
    const double x0 = 0.08 * W();
    const double rowH = lh(kBody) * 1.3;
    double y = sectionTitle(item, newPage());
    for (const Row &r : rows) {
        if (y + rowH > bodyBottom())
            y = sectionTitle(item, newPage());
        if (r.heading) {
            text(x0 - 0.04 * W(), y + rowH * 0.2, r.label, kBody, true);
            y += rowH * 1.2;
            continue;
        }
        text(x0, y, r.label, kBody, false, Align::Left, labelW - 6);
        text(x0 + labelW, y, r.value, kBody, false, Align::Left, W() - x0 - labelW);
        y += rowH;
    }
}

void Builder::fm()
{
    double y = sectionTitle(ItemFm, newPage());
    text(0, y, in_.text(17000), kBody, true);
    y += lh(kBody) * 1.5;
    const double rowH = lh(kBody) * 1.3;
    const double x1 = 0.08 * W(), x2 = 0.25 * W(), x3 = 0.5 * W();
    text((x1 + x2) / 2, y, in_.text(17001), kBody, true, Align::Center, x2 - x1);
    text((x2 + x3) / 2, y, in_.text(17002), kBody, true, Align::Center, x3 - x2);
    const double top = y - rowH * 0.15;
    line(x1, top, x3, top);
    for (std::size_t i = 0; i < in_.data.RadioFre.size(); ++i) {
        y += rowH;
        line(x1, y - rowH * 0.15, x3, y - rowH * 0.15, 0.3);
        const RadioFreData &f = in_.data.RadioFre[i];
        text((x1 + x2) / 2, y, QString::number(i + 1), kBody, false, Align::Center);
        text((x2 + x3) / 2, y, f.FmEmpty != 0 ? QString() : FreqToText(f.FmFre.text(), in_.band), kBody, false,
             Align::Center);
    }
    y += rowH;
    line(x1, y - rowH * 0.15, x3, y - rowH * 0.15);
    for (double x : {x1, x2, x3})
        line(x, top, x, y - rowH * 0.15, 0.3);
}

// ---- setting texts ------------------------------------------------------------------

QString listText(const ReportInput &in, int v, std::initializer_list<int> ids) { return pick(in, v, ids); }

QString fixedList(int v, const QStringList &entries)
{
    return v >= 0 && v < entries.size() ? entries.at(v) : QString();
}

// Lists whose first entry is a text and whose others are the numbers 1..n.
QString offOrNumber(const ReportInput &in, int v, int n, int offId, int factor = 1, const QString &suffix = {})
{
    if (v == 0)
        return in.text(offId);
    if (v < 0 || v > n)
        return {};
    return QString::number(v * factor) + suffix;
}

QString onOff(const ReportInput &in, int v) { return in.text(v == 1 ? 16047 : 16046); }

QList<Row> functionRows(const ReportInput &in)
{
    const OptFeatData &o = in.data.opt();
    auto L = [&](int id) { return in.text(id); };
    QList<Row> r;
    r.append({L(16002), fixedList(o.SqlLevel, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})});
    r.append({L(16001), fixedList(o.FreStep, {"5K", "6.25K", "10K", "12.5K", "15K", "20K", "25K", "30K", "50K"})});
    r.append({L(16010), listText(in, o.VoicePrompt, {16056, 16057, 16058})});
    r.append({L(16012), fixedList(o.BeepVolume, {"1", "2", "3", "4", "5"})});
    r.append({L(16007), listText(in, o.BatterySave, {16046, 16049, 16050, 16051})});
    r.append({L(16009), listText(in, o.TailElimMode, {16300, 16301, 16054, 16055})});
    QString disp = listText(in, o.ChDispMode, {16040, 16041, 16042});
    if (o.ChDispMode == 1) {
        const QString sub = listText(in, o.ChDispSub, {16200, 16201});
        if (!sub.isEmpty())
            disp += QStringLiteral(" (") + sub + QLatin1Char(')');
    }
    r.append({L(16004), disp});
    r.append({L(16014), listText(in, o.RadioWorkMode, {16062, 16063})});
    r.append({L(16015), listText(in, o.FmWorkMode, {16064, 16065})});
    r.append({L(16018), o.CurCh > 0 ? QString::number(o.CurCh) : QString()});
    r.append({L(16019), o.CurFmCh > 0 ? QString::number(o.CurFmCh) : QString()});
    r.append({L(16035), listText(in, o.FmEnable, {16046, 16047})});
    r.append({L(16006), listText(in, o.Backlight, {16046, 16047, 16048})});
    r.append({L(16005), listText(in, o.ScreenColor, {16043, 16044, 16045})});
    r.append({L(16011), listText(in, o.KeyBeep, {16046, 16047})});
    r.append({L(16020), offOrNumber(in, o.Tot, 8, 16046, 30)});
    r.append({L(16022), offOrNumber(in, o.TotPreAlert, 15, 16046)});
    r.append({L(16023), offOrNumber(in, o.TotRekey, 60, 16046)});
    r.append({L(16024), offOrNumber(in, o.TotReset, 30, 16046)});
    r.append({L(16025), offOrNumber(in, o.VoxLevel, 3, 16046)});
    r.append({L(16026),
              fixedList(o.VoxDelay, {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"})});
    r.append({L(16030), onOff(in, o.VoxTone)});
    r.append({L(16017), listText(in, o.ScrambleFre, {16069, 16070, 16071, 16072})});
    r.append({L(16021), listText(in, o.ScanPause, {16073, 16074, 16075})});
    r.append({L(16013), listText(in, o.PowerOnDisp, {16059, 16060, 16061})});
    r.append({L(16039), o.PowerOnText.text()});
    r.append({L(16037), onOff(in, o.AlarmKey)});
    r.append({L(16034), onOff(in, o.NoSigTailElim)});
    return r;
}

QString codeText(const DtmfCode &c)
{
    // A length the radio cannot hold sends no digits at all, so none print.
    const int n = c.CodeLen >= 0 && c.CodeLen <= 16 ? c.CodeLen : 0;
    return DtmfText(c.Digits.text().left(n));
}

QList<Row> dtmfRows(const ReportInput &in)
{
    const DtmfData &d = in.data.dtmf();
    auto L = [&](int id) { return in.text(id); };
    auto ms = [](int v, std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), v) != allowed.end() ? QString::number(v * 50) : QString();
    };
    QList<Row> r;
    r.append({L(18002), {}, true});
    r.append({L(18005), ms(d.DtmfRate, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})});
    r.append({L(18006), ms(d.FirstDigitTime, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20})});
    r.append({L(18007), ms(d.FirstDigitDelay, {6, 8, 10, 12, 14, 16, 18, 20})});
    r.append({L(18008), ms(d.StarHashTime, {0, 2, 10, 20})});
    r.append({L(18009), offOrNumber(in, d.DKey, 16, 18040, 1, QStringLiteral("s"))});
    r.append({L(18030), onOff(in, d.Sidetone)});
    r.append({L(18016), codeText(d.PttIdBot)});
    r.append({L(18017), codeText(d.PttIdEot)});
    r.append({L(18003), {}, true});
    r.append({L(18010), listText(in, d.DtmfSignal, {18041, 18042})});
    r.append({L(18011), listText(in, d.CallAlert, {18043, 18044, 18045})});
    if (d.CallAlert == 2)
        r.append({L(18012), listText(in, d.AutoAnswer, {18046, 18047, 18048})});
    r.append({L(18013), fixedList(d.SepCode, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D",
                                              "*", "#"})});
    r.append({L(18014), d.GroupCode == 0 ? L(18043) : fixedList(d.GroupCode, {"", "A", "B", "C", "D", "*", "#"})});
    r.append({L(18015), offOrNumber(in, d.AutoResetTime, 15, 18043, 1, QStringLiteral("s"))});
    r.append({L(18018), codeText(d.StunCode)});
    r.append({L(18019), codeText(d.KillCode)});
    r.append({L(18004), {}, true});
    for (std::size_t i = 0; i < d.Code.size(); ++i)
        r.append({QString::number(i + 1), codeText(d.Code[i])});
    return r;
}

QList<Row> messageRows(const ReportInput &in)
{
    QList<Row> r;
    r.append({in.text(20000), {}, true});
    for (std::size_t i = 0; i < in.data.msg().MsgLine.size(); ++i)
        r.append({QString::number(i + 1), in.data.msg().MsgLine[i].text()});
    return r;
}

QList<Row> infoRows(const ReportInput &in)
{
    const RadioInfoData &i = in.radioInfo;
    auto L = [&](int id) { return in.text(id); };
    return {
        {L(21000), {}, true},
        {L(21005), ModelDisplayName(i.InfoModel)},
        {L(21006), BandTextOf(i.InfoBandIdx)},
        {L(21002), TrimFixed(i.SalesArea)},
        {L(21007), i.SerialNo.text()},
        {L(21008), i.FactoryDate.text()},
        {L(21009), i.RepairDate.text()},
        {L(21011), i.RepairReason.text()},
        {L(21010), i.VersionText},
        {L(21003), i.BatchNo.text()},
        {L(21004), i.CustomerCode.text()},
        {L(21001), {}, true},
        {L(21013), i.DealerCode.text()},
        {L(21014), i.StockInDate.text()},
        {L(21015), i.SaleDate.text()},
        {L(21016), i.HandledBy.text()},
    };
}

} // namespace

Report buildReport(const ReportInput &in, const PrintSelection &sel, const PageSize &size, const TextMetrics &metrics)
{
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
        b.rows(ItemLocalInfo, infoRows(in));
    return b.take();
}

} // namespace lx::print
