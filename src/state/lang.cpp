#include "state/lang.h"
#include "model/textids.h"
#include "state/fileio.h"
#include "state/ini.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <chrono>
#include <mutex>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace lx {

QString languageFileName(int number)
{
    return number == 2 ? QStringLiteral("chinese.ini") : QStringLiteral("english.ini");
}

QString langSection(int id)
{
    static const std::array<std::pair<int, const char *>, 18> table = {{
        {8999, "OTHER"},   {9999, "Msg"},    {10999, "Menu"},        {11999, "ToolBar"},
        {12999, "Main"},   {13999, "Model"}, {14999, "ChannelInfo"}, {15999, "ChannelEdit"},
        {16999, "Option"}, {17999, "Radio"}, {18999, "DTMF"},        {19999, "TestFre"},
        {20999, "EMG"},    {21999, "Local"}, {22999, "Port"},        {23999, "Lang"},
        {24999, "About"},  {25999, "CHEdit"},
    }};
    for (const auto &[upper, name] : table)
        if (id <= upper)
            return QString::fromLatin1(name);
    return QStringLiteral("Others");
}

namespace {

// What tells a changed file from the one parsed: a rewrite through a temporary
// file gets a new inode, one in place a new size or time stamp.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;  // nanoseconds since the epoch
    qint64 changed = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &file)
{
    FileStamp st;
#ifdef Q_OS_UNIX
    struct stat sb;
    if (::stat(QFile::encodeName(file).constData(), &sb) != 0 || !S_ISREG(sb.st_mode))
        return st;
    st.exists = true;
    st.size = sb.st_size;
    st.modified = qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    st.changed = qint64(sb.st_ctim.tv_sec) * 1000000000 + sb.st_ctim.tv_nsec;
    st.inode = sb.st_ino;
#else
    const QFileInfo fi(file);
    if (!fi.isFile())
        return st;
    st.exists = true;
    st.size = fi.size();
    st.modified = fi.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
    st.changed = fi.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch() * 1000000;
#endif
    return st;
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// File systems keep time stamps in coarse ticks (milliseconds, even seconds),
// so two writes close together can leave the same stamp. A file read within
// this margin of its last change is compared by its bytes until it has been
// seen unchanged past the margin.
constexpr qint64 kStampMarginNs = 2'000'000'000;

struct CachedFile {
    FileStamp stamp;
    QByteArray bytes;           // kept while the stamp alone cannot be trusted
    bool trusted = false;
    IniDoc doc;
    QHash<int, QString> texts;  // the ids looked up so far
};

// The language files of this process; a handful at most.
QHash<QString, CachedFile> &cache()
{
    static QHash<QString, CachedFile> files;
    return files;
}

std::mutex cacheLock;

// As IniDoc::load reads: a file too large to be a language file reads as empty.
QByteArray readAll(const QString &file)
{
    QByteArray bytes;
    if (!readFile(file, bytes, 16 * 1024 * 1024).ok)
        bytes.clear();
    return bytes;
}

// The parsed file as it is now; an unreadable or missing file gives an empty one.
CachedFile &current(const QString &file)
{
    const FileStamp now = stampOf(file);
    const qint64 seenAt = nowNs();
    auto it = cache().find(file);
    if (it != cache().end() && it->stamp == now) {
        if (it->trusted || !now.exists)
            return *it;
        const QByteArray bytes = readAll(file);
        if (bytes == it->bytes) {
            if (seenAt - now.modified > kStampMarginNs && seenAt - now.changed > kStampMarginNs) {
                it->trusted = true;
                it->bytes.clear();
            }
            return *it;
        }
    }
    CachedFile c;
    c.stamp = now;
    if (now.exists) {
        const QByteArray bytes = readAll(file);
        c.doc = IniDoc(bytes);
        c.trusted = seenAt - now.modified > kStampMarginNs && seenAt - now.changed > kStampMarginNs;
        if (!c.trusted)
            c.bytes = bytes;
    }
    return *cache().insert(file, std::move(c));
}

} // namespace

QString langTextFromFile(const QString &file, int id)
{
    // The texts were made for a 255-character buffer: at most 254 characters of
    // a value survive, and blanks at both ends are lost.
    QString v;
    {
        const std::lock_guard<std::mutex> hold(cacheLock);
        CachedFile &c = current(file);
        auto t = c.texts.constFind(id);
        if (t == c.texts.constEnd())
            t = c.texts.insert(id, c.doc.value(langSection(id), QString::number(id)).left(254));
        v = *t;
    }
    qsizetype b = 0, e = v.size();
    while (b < e && v.at(b) == u' ')
        ++b;
    while (e > b && v.at(e - 1) == u' ')
        --e;
    return v.mid(b, e - b);
}

int commonCaptionId(QStringView controlName)
{
    static const std::array<std::pair<const char16_t *, int>, 4> table = {{
        {u"CommandOK", txt::kOK}, {u"CommandCancel", txt::kCancel}, {u"CommandClose", txt::kClose}, {u"CommandHelp", txt::kHelp},
    }};
    for (const auto &[name, id] : table)
        if (controlName == QStringView(name))
            return id;
    return 0;
}

} // namespace lx
