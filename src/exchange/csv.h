#pragma once
// Comma-separated text as spreadsheets and other radio tools write it: fields
// in double quotes may hold commas, quotes ("" inside) and line breaks. Text
// is UTF-8, or UTF-16 after its byte order mark; a file that is not valid
// UTF-8 was saved in a Windows code page: GB18030 when it is valid in it (a
// Chinese PC), else Windows-1252. Cells are separated by commas, or by
// semicolons or tabs when the header line uses those (spreadsheets where the
// comma is the decimal mark). The limits keep a hostile file from taking the
// memory.

#include "exchange/message.h"
#include "model/textids.h"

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

enum class CsvEncoding { Utf8, Utf16LE, Utf16BE, Gb18030, Windows1252 };

// The encoding's usual name ("GB18030", "Windows-1252").
QString encodingName(CsvEncoding e);

struct CsvTable {
    QList<QStringList> records;  // blank lines skipped
    QList<int> lines;            // the line each record starts on, from 1
    CsvEncoding encoding = CsvEncoding::Utf8;
    QChar separator = QLatin1Char(',');
};

// Splits `bytes` into records. On failure `why` says what is wrong with the
// file (an id of the language files with its values) and `out` is empty.
bool parseCsv(const QByteArray &bytes, CsvTable &out, Message &why, const CsvLimits &limits = {});

// One record as a line, fields quoted where needed, ended by CR LF.
QByteArray csvLine(const QStringList &fields);

// Text ids of the reasons.
constexpr int kCsvEmpty = txt::kFileIsEmpty;
constexpr int kCsvNotText = txt::kFileIsNotA;
constexpr int kCsvTooManyRecords = txt::kFileHasMoreThan;
constexpr int kCsvOpenQuote = txt::kDoubleQuoteOpenedOn;
constexpr int kCsvTooLarge = txt::kFileIsLargerThan;
constexpr int kCsvTooManyFields = txt::kLineHasMoreThan;
constexpr int kCsvFieldTooLong = txt::kFieldOnLineIs;

} // namespace lx::exchange
