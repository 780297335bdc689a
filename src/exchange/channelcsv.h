#pragma once
// The channel list as CSV in the generic column layout other radio tools read
// and write, plus columns for this radio's own channel fields so that an
// export read back by this tool loses nothing.
//
// Import is planned on a copy of the configuration: every row goes through the
// channel write-back rules (ChannelWriter), and the plan reports each row as
// taken, changed (how) or refused (why). Nothing reaches the configuration
// until the caller applies the plan, after the user has seen the report.

#include "exchange/message.h"
#include "model/record.h"
#include "model/textids.h"
#include "state/channelwriter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace lx {
struct AppState;
}

namespace lx::exchange {

// The columns, in the order an export writes them.
const QStringList &standardChannelColumns();
const QStringList &extraChannelColumns();

// Every memory channel (not the VFO) in channel-number order, header first.
QByteArray ExportChannelsCsv(const AppState &s);

struct ImportRow {
    enum Kind { Taken, Changed, Refused };
    int line = 0;      // of the file, from 1
    int channel = 0;   // 0 when the row names none
    Kind kind = Taken;
    QList<Message> notes;  // how it changed, or why it was refused
};

// How a row's Location becomes a channel number.
enum class Numbering {
    Automatic,   // from 0 when a row has Location 0, else as numbered
    FromZero,    // Location 0 is channel 1
    AsNumbered,  // Location 1 is channel 1
    Renumber,    // the Location column is not read: rows are channels 1, 2... in file order
};

struct ImportOptions {
    Numbering numbering = Numbering::Automatic;
};

struct ImportPlan {
    bool readable = false;  // false: the file as a whole was refused (`fileError`)
    Message fileError;
    QList<Message> fileNotes;  // about the whole file (encoding, numbering, watts)
    QList<ImportRow> rows;
    Configuration result;        // the configuration with every row taken
    // What the user may choose instead of the numbering used.
    bool countedFromZero = false;  // the rows were moved up by one
    bool outsideRange = false;     // a Location was outside the channels: renumbering would take it

    int count(ImportRow::Kind k) const;
    bool anyTaken() const { return count(ImportRow::Taken) + count(ImportRow::Changed) > 0; }
};

// Plans the import of `csv` into the channels of `s` (by Location); `s`
// itself is not changed.
ImportPlan PlanChannelImport(const QByteArray &csv, const AppState &s, ChannelWriter &writer,
                             const ImportOptions &options = {});

// Puts the planned configuration in place of the working one.
void ApplyChannelImport(AppState &s, const ImportPlan &plan);

// One column of the table and a cell's text as the channel field it sets and
// the value the write-back takes, read as an import reads that cell. False,
// with the reason, for an unknown column, one that sets no single field
// (Location, Duplex, Tone...), or a cell the column cannot hold.
struct CellField {
    int fieldId = 0;
    QString value;
};
bool ChannelFieldOfCell(const QString &column, const QString &cell, CellField &field, Message &why);
// The columns ChannelFieldOfCell takes.
QStringList settableChannelColumns();

// The report, one line per row, in the language of `text`.
QString ImportReportText(const ImportPlan &plan, const TextLookup &text);

// Text ids of the report.
constexpr int kImpSummary = txt::kRowsReadTakenAs;
constexpr int kImpTaken = txt::kRowChannelTaken;
constexpr int kImpChanged = txt::kRowChannelTakenWith;
constexpr int kImpRefused = txt::kRowRefused;
constexpr int kImpShifted = txt::kFileCountsLocationsFrom;
constexpr int kImpWatts = txt::kPowerInWatts;
constexpr int kImpNameFiltered = txt::kNameStoredAsLetters;
constexpr int kImpRxMoved = txt::kReceiveFrequencyMHzStored;
constexpr int kImpTxMoved = txt::kTransmitFrequencyMHzStored;
constexpr int kImpStoredAs = txt::kStoredAs;
constexpr int kImpIgnored = txt::kIgnored;
constexpr int kImpMessage = txt::kText26016;
constexpr int kImpBadLocation = txt::kLocationIsNotA;
constexpr int kImpLocationRange = txt::kLocationIsOutside;
constexpr int kImpDuplicate = txt::kChannelWasAlreadyTaken;
constexpr int kImpNoFrequency = txt::kNoFrequency;
constexpr int kImpBadFrequency = txt::kIsNotAFrequency;
constexpr int kImpOutOfBand = txt::kMHzIsOutsideThe;
constexpr int kImpBadValue = txt::kIsNotAValue;
constexpr int kImpBadTone = txt::kIsNotACTCSS;
constexpr int kImpBadDcs = txt::kIsNotADCS;
constexpr int kImpBadMode = txt::kModeThisRadioSends;
constexpr int kImpTooManyFields = txt::kRowHasFieldsBut;
constexpr int kImpWriteBack = txt::kChannelRulesRefusedIt;
constexpr int kImpNoHeader = txt::kFirstLineIsNot;
constexpr int kImpEncoding = txt::kFileIsNotUTF;
constexpr int kImpCommentJoined = txt::kColumnHeldUnquotedCommas;
constexpr int kImpTxFollowed = txt::kTransmitFrequencyMHzStored28202;
constexpr int kImpFilled = txt::kNoLocationStoredIn;
constexpr int kImpNoFreeChannel = txt::kNoFreeChannelIs;
constexpr int kImpRenumbered = txt::kLocationColumnWasNot;
constexpr int kImpAsNumbered = txt::kLocationsAreTakenAs;
constexpr int kImpOfferRenumber = txt::kSomeLocationsAreOutside;
constexpr int kImpOfferAsNumbered = txt::kIfTheFileCounts;
constexpr int kImpFilledNote = txt::kRowsWithoutALocation;
constexpr int kImpWattLevel = txt::kW;
constexpr int kCellUnknownColumn = 29820;
constexpr int kCellNotSettable = 29821;

} // namespace lx::exchange
