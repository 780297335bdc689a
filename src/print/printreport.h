#pragma once
// The report of a configuration: which parts to print, the texts they print and
// the layout of their pages.

#include "model/band.h"
#include "model/prompt.h"
#include "model/radioinfo.h"
#include "model/record.h"
#include "print/report.h"

#include <QDateTime>
#include <QStringList>

#include <array>
#include <functional>

namespace lx {
struct AppState;
}

namespace lx::print {

// The print dialog's check boxes, by index.
enum PrintItem {
    ItemChannels = 0,
    ItemFunctions = 1,
    ItemFm = 2,
    ItemDtmf = 3,
    ItemChannelFormOnly = 4,
    ItemEmbMsg = 5,
    ItemLocalInfo = 6,
    kPrintItems = 7
};

struct PrintSelection {
    std::array<bool, kPrintItems> item{};
    // Something to print: the "form only" box alone prints nothing.
    bool any() const;
    bool operator==(const PrintSelection &) const = default;
};

// The dialog's and the report's own texts, which come in two fixed languages
// rather than from the language files (language 2 Chinese, else English).
enum class PrintText {
    Caption, NothingSelected, SelectAll, ClearAll, Set, ReportTitle, FileNameLabel,
    InfoNotFromRadio,   // the mark on radio information that no radio supplied
};
QString printText(PrintText which, int language);
QString itemText(int item, int language);

// Whether the print window and the command-line tool offer a part at all: the
// DTMF part only on a radio with the DTMF feature, like the DTMF window.
bool itemOffered(const AppState &s, int item);

// The tone list file: the text of tone code n (n >= 1) is line n, cut at the
// first NUL and stripped of trailing blanks; a missing line gives an empty text.
struct ToneList {
    QStringList lines;
    bool ok = false;
    QString error;   // the system's reason when the file could not be read
};
ToneList readToneList(const QString &path);
QString toneListText(const QStringList &lines, int code);
// "CTCSS_DCS.ini" of the application folder; a read failure is shown through
// the prompt (the report then prints empty tone texts).
QStringList loadToneList(const AppState &s, UserPrompt *up);

// Everything the report prints, taken from the application state.
struct ReportInput {
    Configuration data;
    BandState band;
    RadioInfoData radioInfo;
    QString filePath;   // absolute, with the system's separators; as it stands for an untitled one
    int language = 1;
    QDateTime printedAt;
    std::function<QString(int)> text;   // language text by id
    QStringList toneLines;
};
ReportInput reportInputFrom(const AppState &s, const QStringList &toneLines,
                            const QDateTime &printedAt = QDateTime::currentDateTime());

// The date and time of the page header, in the report's language.
QString reportDateTime(const QDateTime &t, int language);

// Value texts of the channel fields.
QString channelToneText(const ReportInput &in, int code);
QString channelPowerText(const ReportInput &in, int v);
QString channelPttIdText(const ReportInput &in, int v);
QString channelBusyLockText(const ReportInput &in, int v);
QString channelSpacingText(const ReportInput &in, int v);
QString channelSignalText(const ReportInput &in, int v);
QString channelReverseText(const ReportInput &in, int v);
QString channelRelationText(const ReportInput &in, int v);

// At most this many channels a page; fewer where the page is too short for
// them at the body size.
constexpr int kTableChannelsPerPage = 57;
constexpr int kBlockChannelsPerPage = 5;

// Lays out the selected sections, each from a new page, in the fixed order:
// channels, function settings, FM radio, DTMF, embedded message, radio info.
// Widths come from the texts as `metrics` measures them: no text is cut, a
// text too wide for its column wraps, and only the file path of the header is
// shortened (in the middle, keeping the file name).
Report buildReport(const ReportInput &in, const PrintSelection &sel, const PageSize &size,
                   const TextMetrics &metrics);

} // namespace lx::print
