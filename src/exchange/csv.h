#pragma once
// Comma-separated text as spreadsheets and other radio tools write it: fields
// in double quotes may hold commas, quotes ("" inside) and line breaks. Input
// is UTF-8 (a byte-order mark is skipped); everything else is refused with a
// reason, and the limits keep a hostile file from taking the memory.

#include "exchange/message.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace lx::exchange {

struct CsvLimits {
    qint64 maxBytes = 4 * 1024 * 1024;
    int maxRecords = 2001;     // header included: 2000 rows
    int maxFields = 256;       // in one record
    int maxFieldChars = 1024;
};

struct CsvTable {
    QList<QStringList> records;  // blank lines skipped
    QList<int> lines;            // the line each record starts on, from 1
};

// Splits `bytes` into records. On failure `why` says what is wrong with the
// file (an id of the language files with its values) and `out` is empty.
bool parseCsv(const QByteArray &bytes, CsvTable &out, Message &why, const CsvLimits &limits = {});

// One record as a line, fields quoted where needed, ended by CR LF.
QByteArray csvLine(const QStringList &fields);

// Text ids of the reasons.
constexpr int kCsvEmpty = 26040;
constexpr int kCsvNotText = 26041;
constexpr int kCsvUtf16 = 26042;
constexpr int kCsvNotUtf8 = 26043;
constexpr int kCsvTooManyRecords = 26045;
constexpr int kCsvOpenQuote = 26046;
constexpr int kCsvTooLarge = 26047;
constexpr int kCsvTooManyFields = 26048;
constexpr int kCsvFieldTooLong = 26049;

} // namespace lx::exchange
