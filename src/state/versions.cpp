/*
 * Loads the version table from an INI file and answers version questions from it.
 * "FirmVersionCount" gives how many "Firm<i>" values to read, and each value splits into a program
 * version and the data version after it. Lookups scan the entries in file order, and programFor
 * gives the first match. Also holds helpers that test a version's "V" plus digits form, format it
 * for display and check whether it can name a folder.
 */
#include "state/versions.h"
#include "model/conversions.h"
#include "model/fixedtext.h"
#include "state/ini.h"

namespace lx {

VersionTable VersionTable::load(const QString &path)
{
    VersionTable t;
    t.path = path;
    const IniDoc doc = IniDoc::load(path, &t.readable);
    bool ok = false;
    const int n = doc.value(QStringLiteral("Version"), QStringLiteral("FirmVersionCount")).toInt(&ok);
    // A count that is not a number, or is zero or negative, gives an empty table, with readable
    // set only by the load itself.
    if (!ok || n <= 0)
        return t;
    // The count is capped at 10000 entries.
    for (int i = 0; i < n && i < 10000; ++i) {
        // Values are read into a 1024-character buffer.
        const QString v = doc.value(QStringLiteral("Firm"), QStringLiteral("Firm%1").arg(i)).left(1023).trimmed();
        // "V100V105" gives program "V100" and data "V105"; a shorter value gives shorter or empty
        // fields.
        t.entries.push_back({v.left(4), v.mid(4, 4)});
    }
    return t;
}

bool VersionTable::isSupportedVersion(const QString &program, const QString &other) const
{
    for (const auto &e : entries)
        if (e.program == program && e.data == other)
            return true;
    return false;
}

QString VersionTable::programFor(const QString &other) const
{
    for (const auto &e : entries)
        if (e.data == other)
            return e.program;
    return {};
}

bool IsVersionText(const QString &v)
{
    const QString t = TrimFixed(v);
    // "V100" passes: four characters, a leading 'V', then "100" numeric.
    return t.size() == 4 && t.at(0) == u'V' && isNumeric(t.mid(1));
}

QString ShownVersion(const QString &v)
{
    // "V100" becomes "V1" + "." + "00", giving "V1.00".
    return v.left(2) + QLatin1Char('.') + v.right(2);
}

bool IsPlainFolderName(const QString &name)
{
    // A folder name may hold no separator, no colon and no control character.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    // ".." is refused anywhere in the name, as in "a..b", not only as the whole name.
    return !name.contains(QLatin1String(".."));
}

} // namespace lx
