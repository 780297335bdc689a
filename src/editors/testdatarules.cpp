/*
 * Turns the text of a calibration box into the byte it stands for and the text it shows, and
 * decides where a test-data file may be saved and under which name. The save helpers only look at
 * paths and never write a file.
 */
#include "editors/testdatarules.h"
#include "state/testdata.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace lx {

int testDataBoxValue(const QString &text)
{
    bool ok = false;
    // The C locale reads a dot as the decimal point whatever the user's locale. "12.7" gives 12,
    // because int() cuts toward zero after the clamp.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return 0;
    if (v < 0)
        return 0;
    if (v > 255)
        return 255;
    return int(v);
}

QString testDataBoxText(const QString &text)
{
    return QString::number(testDataBoxValue(text));
}

bool tedSaveTargetSafe(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return true;
    if (!fi.isFile())
        return false;
    return fi.suffix().compare(QLatin1String("ted"), Qt::CaseInsensitive) == 0 || fi.size() <= 16;
}

QString tedSavePath(const QString &chosen)
{
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".ted");
}

QString tedSaveProposal(const QString &datPath)
{
    const QString ted = TedPathFor(datPath);
    return ted.isEmpty() ? datPath : ted;
}

} // namespace lx
