#include "state/lang.h"
#include "state/ini.h"

#include <QDir>

#include <array>
#include <utility>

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

QString languageFilePath(const QString &appDir, const Language &lang)
{
    return QDir(appDir).filePath(QStringLiteral("language/") + lang.fileName);
}

QString langTextFromFile(const QString &file, int id)
{
    // The texts were made for a 255-character buffer: at most 254 characters of
    // a value survive, and blanks at both ends are lost.
    const QString v = IniDoc::load(file).value(langSection(id), QString::number(id)).left(254);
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
        {u"CommandOK", 9017}, {u"CommandCancel", 9018}, {u"CommandClose", 9023}, {u"CommandHelp", 9025},
    }};
    for (const auto &[name, id] : table)
        if (controlName == QStringView(name))
            return id;
    return 0;
}

} // namespace lx
