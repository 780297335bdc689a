/*
 * Turns a page set-up into sizes in points (1/72 inch) and maps locales and names to a Paper.
 */
#include "print/pagesetup.h"

namespace lx::print {

namespace {
// 72 points per inch divided by 25.4 mm per inch, about 2.835, so A4's 210 × 297 mm becomes about
// 595.3 × 841.9 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
}

PageSize paperSize(Paper paper)
{
    switch (paper) {
    // 8.5 × 11 inches at 72 points per inch.
    case Paper::Letter: return {612.0, 792.0};
    // A4 leaves the switch, so the A4 size is also returned for any other value.
    case Paper::A4: break;
    }
    return {210 * kPointsPerMm, 297 * kPointsPerMm};
}

PageSize printableSize(const PageSetup &setup)
{
    const PageSize sheet = paperSize(setup.paper);
    const double m = setup.marginMm * kPointsPerMm;
    // Each margin comes off both sides: with A4 and 10 mm, the width is 595.3 − 2 × 28.35 ≈ 538.6
    // points.
    return {sheet.width - 2 * m, sheet.height - 2 * m};
}

Paper defaultPaper(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::PuertoRico:
        return Paper::Letter;
    default:
        return Paper::A4;
    }
}

std::optional<Paper> paperFromName(const QString &name)
{
    // The comparison ignores case, so paperFromName(paperName(p)) gives p back for both papers.
    if (name.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return Paper::A4;
    if (name.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return Paper::Letter;
    return std::nullopt;
}

QString paperName(Paper paper) { return paper == Paper::Letter ? QStringLiteral("letter") : QStringLiteral("a4"); }

} // namespace lx::print
