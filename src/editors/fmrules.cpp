/*
 * Turns an FM channel into the text its grid cell shows, and commits a typed entry back to the
 * record, reporting what the cell shows afterwards.
 */
#include "editors/fmrules.h"
#include "model/conversions.h"

#include <cmath>

namespace lx {

QString fmCellText(const FmChannel &fm, const BandState &band, UserPrompt *up)
{
    if (fm.FmEmpty != 0)
        return {};
    return FreqToText(fm.FmFre.text(), band, up);
}

QString fmEditText(const QString &cellText)
{
    return cellText.left(kFmEditMaxLen);
}

QString commitFmEntry(Configuration &d, int index, const QString &typed)
{
    const QString t = normalizeFmEntry(typed);
    if (index < 0 || index >= kFmChannels)
        return {};
    FmChannel &fm = d.RadioFre[std::size_t(index)];
    fm.FmEmpty = t.isEmpty() ? 1 : 0;
    fm.FmFre.set(fmStoredText(t));
    const auto f = numericFrequency(t);
    // An entry that numericFrequency cannot read leaves the cell blank.
    return f ? f->text() : QString();
}

} // namespace lx
