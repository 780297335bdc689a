#pragma once
// Model names and frequency bands.

#include <QString>
#include <QStringList>

namespace lx {

inline const QString kModelStored = QStringLiteral("LX904P");
inline const QString kModelShown = QStringLiteral("LX-904P");

// The current model and band, held beside the record for the life of the process.
struct BandState {
    QString modelName = kModelStored;
    QString BandText = QStringLiteral("245 - 246 MHz");
    double BandLow = 245;
    double BandHigh = 246;
    // A band index that the table does not know (from a radio or a file). BandText
    // is then empty, the limits stay as they were, and the index is kept so that
    // saving or writing does not silently turn it into band 0.
    int unknownIndex = -1;

    // The index written to files and images.
    int index() const;
};

QString BandTextOf(int index);        // empty for an index not in the table
int BandIndex(const QString &text);   // 0 for a text not in the table
bool IsKnownBand(int index);
// The 16 band texts in the order the band lists show them.
QStringList BandListTexts();

// Parses BandLow/BandHigh from BandText; an unparseable text keeps the limits.
void ApplyBand(BandState &b);
// Sets the band from a stored index (file, image); see BandState::unknownIndex.
void SetBandFromIndex(BandState &b, int index);
// Sets the band from one of the table's texts.
void SetBandText(BandState &b, const QString &text);

QString ModelDisplayName(const QString &name);
QString ModelStoredName(const QString &name);

} // namespace lx
