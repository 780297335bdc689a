#include "shell/lang.h"
#include "shell/ini.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <utility>

namespace lx {

QString languageFileName(int number)
{
    return number == 2 ? QStringLiteral("chinese.ini") : QStringLiteral("english.ini");
}

QString langSection(int id)
{
    static const std::array<std::pair<int, const char *>, 19> table = {{
        {8999, "OTHER"},   {9999, "Msg"},    {10999, "Menu"},        {11999, "ToolBar"},
        {12999, "Main"},   {13999, "Model"}, {14999, "ChannelInfo"}, {15999, "ChannelEdit"},
        {16999, "Option"}, {17999, "Radio"}, {18999, "DTMF"},        {19999, "TestFre"},
        {20999, "EMG"},    {21999, "Local"}, {22999, "Port"},        {23999, "Lang"},
        {24999, "About"},  {25999, "CHEdit"}, {2147483647, "Others"},
    }};
    for (const auto &[upper, name] : table)
        if (id <= upper)
            return QString::fromLatin1(name);
    return QStringLiteral("Others");
}

QString languageFilePath(const QString &appDir, const Language &lang)
{
    return QDir(appDir).filePath(QStringLiteral("language/") + lang.fileName);
}

namespace {
// The file is parsed again only when it changes on disk, so a language file
// edited while the program runs is still seen on the next lookup.
struct CachedDoc {
    QDateTime modified;
    qint64 size = -1;
    IniDoc doc;
};
} // namespace

QString langTextFromFile(const QString &file, int id)
{
    static QHash<QString, CachedDoc> cache;
    const QFileInfo fi(file);
    if (!fi.exists())
        return {};
    CachedDoc &c = cache[file];
    if (c.size != fi.size() || c.modified != fi.lastModified()) {
        c.doc = IniDoc::load(file);
        c.size = fi.size();
        c.modified = fi.lastModified();
    }
    // A 255-character buffer: at most 254 characters of the value survive, and
    // blanks at both ends are lost.
    QString v = c.doc.value(langSection(id), QString::number(id)).left(254);
    int b = 0, e = v.size();
    while (b < e && v.at(b) == u' ')
        ++b;
    while (e > b && v.at(e - 1) == u' ')
        --e;
    return v.mid(b, e - b);
}

} // namespace lx
