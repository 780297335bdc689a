/*
 * Converts the configuration record to and from the fixed-size data file bytes, and moves it
 * between the working copy (WorkData) and the file copy (FileData) of AppState. Loading reads up
 * to kDataFileSize bytes and checks the version mark and the version table. It may then start
 * another program version, or decode the bytes into FileData and copy them to WorkData with
 * FileToWork. Saving first checks the record as it would be written, then copies WorkData into
 * FileData and overwrites only the record's bytes of the file; if the write fails, FileData is
 * restored. IsModified compares the two copies field by field, and LoadInitialFile seeds both from
 * the band's initial file.
 */
#include "state/datafile.h"
#include "model/textids.h"
#include "state/fileio.h"
#include "state/testdata.h"
#include "state/appstate.h"
#include "state/recordinvariants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace lx {

namespace {

// Little-endian writer and reader over a fixed buffer.
struct Out {
    QByteArray b;
    // The low byte is written first. A negative value keeps its two's-complement bits through
    // quint16: -2 becomes 0xFFFE and is written as FE FF.
    void i16(Int v)
    {
        b.append(char(quint16(v) & 0xFF));
        b.append(char(quint16(v) >> 8));
    }
    void u8(Byte v) { b.append(char(v)); }
    template <std::size_t N>
    void text(const FixedText<N> &t) { b.append(t.raw()); }
};

// Checks no bounds itself; it relies on recordFromBytes having refused any buffer shorter than
// kDataFileSize, which is exactly what the full layout consumes.
struct In {
    const QByteArray &b;
    int pos = 0;
    Int i16()
    {
        // Each byte is cast to quint8 first so that a char with its high bit set cannot
        // sign-extend into the upper byte. For example, bytes 34 12 give 0x1234.
        const quint16 v = quint16(quint8(b[pos])) | quint16(quint8(b[pos + 1]) << 8);
        pos += 2;
        return Int(v);
    }
    Byte u8() { return Byte(b[pos++]); }
    template <std::size_t N>
    void text(FixedText<N> &t)
    {
        // Copies exactly N raw bytes into the text's storage, with no terminator and no trimming.
        std::memcpy(t.b.data(), b.constData() + pos, N);
        pos += int(N);
    }
};

// The layout is number, empty flag, receive frequency, offset direction and offset frequency, then
// the kChInts integers in table order. The name and ID code are inserted where the table reaches
// offset 72. In debug builds, the Q_ASSERT checks that each integer lands at its table offset from
// the channel's start.
void writeChannel(Out &o, const Channel &c)
{
    const int start = int(o.b.size());
    o.i16(c.ChNo);
    o.i16(c.ChEmpty);
    o.text(c.RxFre);
    o.u8(c.OffsetDir);
    o.text(c.OffsetFre);
    for (const auto &f : kChInts) {
        if (f.offset == 72) {  // the two texts sit between ScanSkip and IdCodeMaxLen
            o.text(c.ChName);
            o.text(c.IdCode);
        }
        Q_ASSERT(int(o.b.size()) - start == f.offset);
        o.i16(c.*(f.field));
    }
}

// Mirrors writeChannel step for step, so any change to one order must be made in the other.
void readChannel(In &in, Channel &c)
{
    c.ChNo = in.i16();
    c.ChEmpty = in.i16();
    in.text(c.RxFre);
    c.OffsetDir = in.u8();
    in.text(c.OffsetFre);
    for (const auto &f : kChInts) {
        if (f.offset == 72) {
            in.text(c.ChName);
            in.text(c.IdCode);
        }
        c.*(f.field) = in.i16();
    }
}

void writeCode(Out &o, const DtmfCode &c)
{
    o.i16(c.CodeLen);
    o.text(c.Digits);
}

void readCode(In &in, DtmfCode &c)
{
    c.CodeLen = in.i16();
    in.text(c.Digits);
}

// ChSpareA and IdCodeMaxLen are skipped, so a difference in only those fields does not count as a
// change. Texts are compared by trimmedBytes, not raw bytes.
bool sameChannel(const Channel &a, const Channel &b)
{
    if (a.RxFre != b.RxFre || a.OffsetFre != b.OffsetFre || a.OffsetDir != b.OffsetDir
        || a.ChName.trimmedBytes() != b.ChName.trimmedBytes() || a.IdCode.trimmedBytes() != b.IdCode.trimmedBytes())
        return false;
    for (const auto &f : kChInts) {
        if (f.field == &Channel::ChSpareA || f.field == &Channel::IdCodeMaxLen)
            continue;
        if (a.*(f.field) != b.*(f.field))
            return false;
    }
    return true;
}

bool sameCode(const DtmfCode &a, const DtmfCode &b)
{
    return a.CodeLen == b.CodeLen && a.Digits.trimmedBytes() == b.Digits.trimmedBytes();
}

// Without a QCoreApplication instance the executable path cannot be asked, so the fixed name is
// used instead.
QString programFileName()
{
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("lx904p");
}

} // namespace

// Every slot of Ch is written, not only the first ChCount, so the output size never depends on the
// channel count. The final Q_ASSERT checks that the total is kDataFileSize.
QByteArray recordToBytes(const Configuration &d)
{
    Out o;
    o.b.reserve(kDataFileSize);
    o.text(d.Version);
    o.i16(d.ChCount);
    for (const Channel &c : d.Ch)
        writeChannel(o, c);
    for (const FmChannel &f : d.RadioFre) {
        o.i16(f.FmEmpty);
        o.text(f.FmFre);
    }
    for (const TestFrequency &t : d.TestFre) {
        o.text(t.TestRxFre);
        o.text(t.TestTxFre);
    }
    o.text(d.ModelInfo.ModelName);
    o.i16(d.ModelInfo.BandIdx);
    const FunctionSettings &of = d.FunData.OptFeat;
    for (auto f : kOptFeatLeadingInts)
        o.i16(of.*f);
    o.text(of.PowerOnText);
    o.i16(of.ChDispSub);
    o.i16(of.AlarmKey);
    const DtmfSettings &dt = d.FunData.Dtmf;
    for (auto f : kDtmfInts)
        o.i16(dt.*f);
    // The codes go in the order allDtmfCodes gives, which readCode and IsModified also use.
    for (const DtmfCode *c : allDtmfCodes(dt))
        writeCode(o, *c);
    for (const auto &line : d.FunData.EmbMsg.MsgLine)
        o.text(line);
    Q_ASSERT(o.b.size() == kDataFileSize);
    return o.b;
}

// Decodes into a local record and assigns `out` only at the end, so `out` is untouched on every
// failure. Bytes beyond kDataFileSize are ignored.
bool recordFromBytes(const QByteArray &bytes, Configuration &out, QString *why)
{
    if (bytes.size() < kDataFileSize) {
        if (why)
            *why = QStringLiteral("the file holds %1 bytes; a data file holds %2").arg(bytes.size()).arg(kDataFileSize);
        return false;
    }
    Configuration d;
    In in{bytes};
    in.text(d.Version);
    d.ChCount = in.i16();
    // A count outside 0..kMaxChannels is refused before any channel is read. Within range, all
    // slots are still read.
    if (d.ChCount < 0 || d.ChCount > kMaxChannels) {
        if (why)
            *why = QStringLiteral("the file names %1 channels; at most %2 are possible").arg(d.ChCount).arg(kMaxChannels);
        return false;
    }
    for (Channel &c : d.Ch)
        readChannel(in, c);
    for (FmChannel &f : d.RadioFre) {
        f.FmEmpty = in.i16();
        in.text(f.FmFre);
    }
    for (TestFrequency &t : d.TestFre) {
        in.text(t.TestRxFre);
        in.text(t.TestTxFre);
    }
    in.text(d.ModelInfo.ModelName);
    d.ModelInfo.BandIdx = in.i16();
    FunctionSettings &of = d.FunData.OptFeat;
    for (auto f : kOptFeatLeadingInts)
        of.*f = in.i16();
    in.text(of.PowerOnText);
    of.ChDispSub = in.i16();
    of.AlarmKey = in.i16();
    DtmfSettings &dt = d.FunData.Dtmf;
    for (auto f : kDtmfInts)
        dt.*f = in.i16();
    for (DtmfCode *c : allDtmfCodes(dt))
        readCode(in, *c);
    for (auto &line : d.FunData.EmbMsg.MsgLine)
        in.text(line);
    out = d;
    return true;
}

// Stamps the current band's model name and index into WorkData first, so FileData matches what a
// save writes. The factory block is copied only while factory mode is on.
void WorkToFile(AppState &s)
{
    s.WorkData.ModelInfo.ModelName.set(s.band.modelName);
    s.WorkData.ModelInfo.BandIdx = Int(s.band.index());
    if (s.factory.on)
        s.factory.saved = s.factory.working;
    s.FileData = s.WorkData;
}

// The inverse of WorkToFile. It also rebuilds the band from the stored index and mirrors the model
// and band into radioInfo.
void FileToWork(AppState &s)
{
    if (s.factory.on)
        s.factory.working = s.factory.saved;
    s.WorkData = s.FileData;
    s.band.modelName = s.WorkData.ModelInfo.ModelName.text();
    SetBandFromIndex(s.band, s.WorkData.ModelInfo.BandIdx);
    s.radioInfo.InfoModel = s.band.modelName;
    s.radioInfo.InfoBandIdx = s.WorkData.ModelInfo.BandIdx;
}

bool IsModified(const AppState &s)
{
    const Configuration &w = s.WorkData, &f = s.FileData;
    if (w.ChCount != f.ChCount)
        return true;
    // The clamp keeps a bad count from indexing past the Ch array.
    const int n = std::clamp<int>(f.ChCount, 0, kMaxChannels);
    for (int i = 0; i < n; ++i) {
        const Channel &fc = f.Ch[i];
        // Channels are matched by number, trying the same slot first. For example, file slots [1,
        // 5] and work slots [5, 1] match through FindChannel, so a reorder alone reports no
        // change.
        int wi = w.Ch[i].ChNo == fc.ChNo ? i : FindChannel(w, fc.ChNo);
        if (wi < 0 || !sameChannel(w.Ch[wi], fc))
            return true;
    }
    if (w.ModelInfo != f.ModelInfo)
        return true;
    for (int j = 0; j < kMsgLines; ++j)
        if (w.msg().MsgLine[j].trimmedBytes() != f.msg().MsgLine[j].trimmedBytes())
            return true;
    for (int i = 0; i < kFmChannels; ++i)
        if (w.RadioFre[i].FmEmpty != f.RadioFre[i].FmEmpty
            || w.RadioFre[i].FmFre.trimmedBytes() != f.RadioFre[i].FmFre.trimmedBytes())
            return true;
    for (auto fld : kOptFeatLeadingInts)
        if (w.opt().*fld != f.opt().*fld)
            return true;
    if (w.opt().ChDispSub != f.opt().ChDispSub || w.opt().AlarmKey != f.opt().AlarmKey
        || w.opt().PowerOnText.trimmedBytes() != f.opt().PowerOnText.trimmedBytes())
        return true;
    for (int i = 0; i < kTestFreqs; ++i)
        if (w.TestFre[i].TestRxFre.trimmedBytes() != f.TestFre[i].TestRxFre.trimmedBytes()
            || w.TestFre[i].TestTxFre.trimmedBytes() != f.TestFre[i].TestTxFre.trimmedBytes())
            return true;
    for (auto fld : kDtmfInts)
        if (w.dtmf().*fld != f.dtmf().*fld)
            return true;
    const auto wc = allDtmfCodes(w.dtmf()), fc = allDtmfCodes(f.dtmf());
    // Both lists come from allDtmfCodes, so they have the same length.
    for (std::size_t i = 0; i < wc.size(); ++i)
        if (!sameCode(*wc[i], *fc[i]))
            return true;
    // The factory block counts as a change only while factory mode is on.
    if (s.factory.on && s.factory.working != s.factory.saved)
        return true;
    return false;
}

bool defaultLauncher(const QString &program)
{
    return QProcess::startDetached(program, QStringList());
}

// Kind 1 selects the data-file wording and any other value the radio wording. The three lines are
// joined with CRLF.
QString VersionMismatchText(const AppState &s, const QString &program, const QString &other, int kind)
{
    return s.langText(txt::kThisVersionIsNot) + QStringLiteral("\r\n") + s.langText(kind == 1 ? txt::kDataFileVersion : txt::kRadioVersion) + QLatin1Char(' ')
        + ShownVersion(other) + QStringLiteral("\r\n") + s.langText(txt::kProgramVersion) + QLatin1Char(' ') + ShownVersion(program);
}

// When the language text is empty, the English fallback still takes the same two arguments: the
// file name and the folder.
QString VersionTableProblem(const AppState &s)
{
    const VersionTable &t = s.versions;
    if (t.readable && !t.entries.isEmpty())
        return {};
    const QFileInfo f(t.path);
    const int id = t.readable ? kMsgVersionTableEmpty : kMsgVersionTableMissing;
    QString text = s.langText(id);
    if (text.isEmpty())  // the language files may be missing from the same folder
        text = t.readable ? QStringLiteral("%1 in the folder %2 lists no program versions, so no radio or data file "
                                           "version can be checked.")
                          : QStringLiteral("%1 was not found in the folder %2 (or cannot be read), so no radio or "
                                           "data file version can be checked.");
    // "/.." (the parent of the root folder) is shown as the folder it is.
    const QString canonical = QFileInfo(f.absolutePath()).canonicalFilePath();
    // canonicalFilePath resolves links and "..", but it is empty for a folder that does not exist,
    // so cleanPath is used in that case.
    return text.arg(f.fileName(), canonical.isEmpty() ? QDir::cleanPath(f.absolutePath()) : canonical);
}

bool StartOtherVersion(const AppState &s, const QString &other, UserPrompt *up, const Launcher &launch)
{
    const QString folder = s.versions.programFor(other);
    // The table is a file anyone can edit: only a plain folder name beside this
    // program's folder may be started, never a path that leads elsewhere.
    if (folder.isEmpty() || !IsPlainFolderName(folder)) {
        tell(up, kMsgNoOtherVersion);
        return false;
    }
    // The program started has this program's own file name, inside the named folder of the install
    // directory.
    const QString program = s.paths.inInstall(folder + QLatin1Char('/') + programFileName());
    if (!launch(program)) {
        // The prompt's detail is the program path that could not be started.
        Prompt p{kMsgNoOtherVersion, {}, Buttons::Ok, Icon::None, {}, program};
        if (up)
            up->ask(p);
        return false;
    }
    return true;
}

QString FileNameOf(const QString &path)
{
    // Cuts after the last slash of either kind. With no slash, the cut is -1 and the whole path is
    // returned; "a\b/c.dat" gives "c.dat".
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Checks run in order: read, version mark, version table, supported version, decode. AppState
// changes only after all of them pass, so Failed and Declined leave it as it was.
LoadOutcome LoadDataFile(AppState &s, const QString &path, UserPrompt *up, const Launcher &launch)
{
    QByteArray bytes;
    if (const Status st = readPrefix(path, bytes, kDataFileSize); !st) {
        Prompt p{kMsgFileFailed, {}, Buttons::Ok, Icon::Critical, {}, st.error};
        if (up)
            up->ask(p);
        return LoadOutcome::Failed;
    }
    // The first four bytes are taken as the version text.
    const QString version = QString::fromLatin1(bytes.left(4));
    if (!IsVersionText(version)) {
        tell(up, kMsgBadVersionMark, Icon::Critical);
        return LoadOutcome::Failed;
    }
    if (const QString problem = VersionTableProblem(s); !problem.isEmpty()) {
        if (up)
            up->ask(Prompt{0, problem, Buttons::Ok, Icon::Critical, {}, {}});
        return LoadOutcome::Failed;
    }
    if (!s.versions.isSupportedVersion(kProgramVersion, version)) {
        Prompt p{0, VersionMismatchText(s, kProgramVersion, version, 1), Buttons::YesNo, Icon::Question, {}, {}};
        // QuitForOther is returned only when the user answers Yes and the launch succeeds; every
        // other path returns Declined.
        if (up && up->ask(p) == Answer::Yes && StartOtherVersion(s, version, up, launch))
            return LoadOutcome::QuitForOther;
        return LoadOutcome::Declined;
    }
    Configuration d;
    QString why;
    if (!recordFromBytes(bytes, d, &why)) {
        Prompt p{kMsgFileFailed, {}, Buttons::Ok, Icon::Critical, {}, why};
        if (up)
            up->ask(p);
        return LoadOutcome::Failed;
    }
    // The stored version is replaced by this program's version, so an accepted older file is saved
    // back under the current version.
    d.Version.set(kProgramVersion);
    s.FileData = d;
    // Test data must be loaded before FileToWork, which copies factory.saved into factory.working.
    if (s.factory.on)
        LoadTestData(s, path);
    FileToWork(s);
    s.doc.filePath = path;
    s.doc.untitled = false;
    return LoadOutcome::Loaded;
}

Configuration recordAsWritten(const AppState &s)
{
    Configuration d = s.WorkData;
    d.ModelInfo.ModelName.set(s.band.modelName);
    d.ModelInfo.BandIdx = Int(s.band.index());
    d.Version.set(kProgramVersion);
    return d;
}

QString CheckWorkDataLeaving(const AppState &s)
{
    return CheckRecordLeaving(recordAsWritten(s));
}

// The check runs against recordAsWritten before anything changes. FileData and factory.saved are
// then snapshotted so a failed write can restore them.
Status SaveDataFile(AppState &s, const QString &path, UserPrompt *up, WriteTarget target)
{
    // Judged before anything changes.
    if (const QString fault = CheckWorkDataLeaving(s); !fault.isEmpty()) {
        if (up)
            up->ask(Prompt{kMsgRecordNotWritten, {}, Buttons::Ok, Icon::Critical, {}, fault});
        return Status::failure(fault + QStringLiteral(" (nothing was written)"));
    }
    const Configuration before = s.FileData;
    const auto savedBlock = s.factory.saved;
    WorkToFile(s);
    s.FileData.Version.set(kProgramVersion);
    // Only the record's bytes change; a longer file keeps what lies beyond them.
    const Status st = overwritePrefix(path, recordToBytes(s.FileData), target);
    if (!st) {
        // Nothing was written, so the configuration must still count as modified.
        s.FileData = before;
        s.factory.saved = savedBlock;
        Prompt p{kMsgFileFailed, {}, Buttons::Ok, Icon::Critical, {}, st.error};
        if (up)
            up->ask(p);
        return st;
    }
    // The test data is written only after the record itself was written.
    if (s.factory.on)
        SaveTestData(s, path);
    s.doc.filePath = path;
    s.doc.untitled = false;
    return st;
}

// Returns silently when the model name is not a plain folder name or the file is missing. If
// reading or decoding fails, WorkToFile is still called, so the current configuration counts as
// unmodified.
void LoadInitialFile(AppState &s, bool keepAllChannels)
{
    // The model name comes from files and radios: it may only ever name a file
    // inside Init/.
    if (!IsPlainFolderName(s.band.modelName))
        return;
    const QString path = s.paths.initFile(s.band.modelName, s.band.index());
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    Configuration d;
    if (!readPrefix(path, bytes, kDataFileSize) || !recordFromBytes(bytes, d)) {
        WorkToFile(s);
        return;
    }
    if (!keepAllChannels) {
        // Channel 1 first, then the VFO channel, whatever order the file has them in.
        Configuration kept = d;
        // At most two channels are kept. A missing one is skipped, so the count may be 0, 1 or 2,
        // and slots past the count keep the file's contents.
        int count = 0;
        for (int want : {1, int(kVfoChannel)}) {
            const int i = FindChannel(d, want);
            if (i >= 0)
                kept.Ch[count++] = d.Ch[i];
        }
        kept.ChCount = Int(count);
        d = kept;
    }
    // These two settings are forced after every initial load, whatever the file holds.
    d.opt().Pf1Long = 1;
    d.opt().Pf1Short = 4;
    s.FileData = d;
    if (s.factory.on)
        LoadTestData(s, path);
    FileToWork(s);
}

} // namespace lx
