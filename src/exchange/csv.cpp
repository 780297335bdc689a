/*
 * Reads a CSV file into a table of records and writes single CSV lines. Reading first checks the
 * size, then settles the encoding: UTF-16 when the file starts with its byte order mark, otherwise
 * UTF-8, then GB18030, then Windows-1252. It then picks the separator from the first line and
 * walks the characters once, tracking whether it is inside quotes. Fields are collected into
 * records, and each record keeps the line it began on. Limits on bytes, field length, field count
 * and record count stop the walk with a message. Writing joins fields with commas and ends with
 * CRLF, quoting any field a reader could misread.
 */
#include "exchange/csv.h"

#include <QStringDecoder>

namespace lx::exchange {

namespace {

// Strict decoding: false when `bytes` are not valid in `codec`.
bool decodeStrict(const char *codec, QByteArrayView bytes, QString &text)
{
    // The byte order mark was taken off by hand: a second one is text.
    QStringDecoder dec(codec, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // A codec this Qt cannot provide counts as a failed decode, so the caller moves on to its next
    // encoding.
    if (!dec.isValid())
        return false;
    text = dec.decode(bytes);
    return !dec.hasError();
}

// The text of the file and the encoding it was read in; false when it is no text.
bool decodeText(const QByteArray &input, QString &text, CsvEncoding &encoding)
{
    QByteArrayView bytes(input);
    // Only a UTF-16 byte order mark selects UTF-16, and the two mark bytes are cut off before
    // decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding = bytes.startsWith("\xFF\xFE") ? CsvEncoding::Utf16LE : CsvEncoding::Utf16BE;
        QStringDecoder dec(encoding == CsvEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = dec.decode(bytes.sliced(2));
        // An odd byte at the end, a lone surrogate or NUL: not UTF-16 text.
        return bytes.size() % 2 == 0 && !dec.hasError() && !text.contains(QChar(0))
               && QString::fromUtf8(text.toUtf8()) == text;
    }
    // Without a UTF-16 mark, any NUL byte means the input is not text.
    if (bytes.contains('\0'))
        return false;
    // The UTF-8 mark is removed once here, so neither the GB18030 nor the Windows-1252 attempt
    // sees it either.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    encoding = CsvEncoding::Utf8;
    if (decodeStrict("UTF-8", bytes, text))
        return true;
    // Windows-1252 has to come last because that path always returns true; plain ASCII passes the
    // UTF-8 attempt first.
    encoding = CsvEncoding::Gb18030;
    if (decodeStrict("GB18030", bytes, text))
        return true;
    // Five bytes have no character in Windows-1252: they keep their Latin-1
    // meaning (C1 controls) instead of failing the file.
    encoding = CsvEncoding::Windows1252;
    QStringDecoder western("windows-1252", QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // When the Windows-1252 codec is unavailable, the bytes are read as Latin-1.
    text = western.isValid() ? western.decode(bytes) : QString::fromLatin1(bytes);
    return true;
}

// The separator the header line uses most, outside quotes: comma on a tie.
QChar separatorOf(const QString &text)
{
    // Separators inside quotes are not counted, and the count stops at the first line end outside
    // quotes.
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    // Examples: two commas and two semicolons give a comma; one comma, three semicolons and three
    // tabs give a semicolon, because a semicolon wins a tie with a tab; a tab must beat both
    // others strictly.
    if (semicolons > commas && semicolons >= tabs)
        return QLatin1Char(';');
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

} // namespace

// An empty string is returned only for a value outside the enum.
QString encodingName(CsvEncoding e)
{
    switch (e) {
    case CsvEncoding::Utf8: return QStringLiteral("UTF-8");
    case CsvEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case CsvEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case CsvEncoding::Gb18030: return QStringLiteral("GB18030");
    case CsvEncoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return {};
}

bool parseCsv(const QByteArray &input, CsvTable &out, Message &why, const CsvLimits &limits)
{
    // `out` stays empty until the final move, so every false return leaves no table.
    out = {};
    if (input.size() > limits.maxBytes) {
        // The limit is reported in KiB, rounded down.
        why = {kCsvTooLarge, {QString::number(limits.maxBytes / 1024)}};
        return false;
    }
    QString text;
    CsvEncoding encoding = CsvEncoding::Utf8;
    if (!decodeText(input, text, encoding)) {
        why = {kCsvNotText, {}};
        return false;
    }
    const QChar separator = separatorOf(text);

    CsvTable t;
    t.encoding = encoding;
    t.separator = separator;
    QStringList record;
    QString field;
    bool quoted = false;        // inside a quoted field
    bool fieldStarted = false;  // the record has content
    // `line` counts physical lines, `recordLine` is where the current record began (used in
    // messages and in `t.lines`), and `quoteLine` is where the last quote opened.
    int line = 1, recordLine = 1, quoteLine = 1;
    const auto endField = [&]() -> bool {
        if (field.size() > limits.maxFieldChars) {
            why = {kCsvFieldTooLong, {QString::number(recordLine), QString::number(limits.maxFieldChars)}};
            return false;
        }
        record.append(field);
        field.clear();
        // The field is appended before the check, so a record may hold exactly `maxFields` fields
        // and one more fails.
        if (record.size() > limits.maxFields) {
            why = {kCsvTooManyFields, {QString::number(recordLine), QString::number(limits.maxFields)}};
            return false;
        }
        return true;
    };
    const auto endRecord = [&]() -> bool {
        // A blank line adds no record, but a line holding only a separator gives a record of two
        // empty fields.
        if (!fieldStarted && record.isEmpty() && field.isEmpty())
            return true;  // a blank line
        if (!endField())
            return false;
        t.records.append(record);
        t.lines.append(recordLine);
        record.clear();
        fieldStarted = false;
        if (t.records.size() > limits.maxRecords) {
            // The message reports one fewer than `maxRecords`.
            why = {kCsvTooManyRecords, {QString::number(limits.maxRecords - 1)}};
            return false;
        }
        return true;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // This is set only while the record is still empty, so a record spanning several lines
        // keeps the line it started on.
        if (!fieldStarted && record.isEmpty() && field.isEmpty())
            recordLine = line;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes becomes one literal quote, and the second one is
                // skipped.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    // After the closing quote the field stays open: for example, "ab"c followed by
                    // a separator gives the field abc.
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes stay in the field. Only \n advances the count, so CRLF
                // counts once and a lone CR not at all.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
                if (field.size() > limits.maxFieldChars) {
                    why = {kCsvFieldTooLong, {QString::number(recordLine), QString::number(limits.maxFieldChars)}};
                    out = {};
                    return false;
                }
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field; in the middle of an unquoted
        // field it is kept as text.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == separator) {
            fieldStarted = true;
            if (!endField())
                return false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CRLF is taken as one line end, and a lone CR also ends a record.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (!endRecord()) {
                out = {};
                return false;
            }
            ++line;
        } else {
            field += c;
            fieldStarted = true;
            if (field.size() > limits.maxFieldChars) {
                why = {kCsvFieldTooLong, {QString::number(recordLine), QString::number(limits.maxFieldChars)}};
                return false;
            }
        }
    }
    // Text that ends inside quotes fails, naming the line where the quote opened.
    if (quoted) {
        why = {kCsvOpenQuote, {QString::number(quoteLine)}};
        return false;
    }
    // This flushes the last record when the text does not end with a line break.
    if (!endRecord()) {
        out = {};
        return false;
    }
    // Text that is empty, or made only of blank lines, is refused.
    if (t.records.isEmpty()) {
        why = {kCsvEmpty, {}};
        return false;
    }
    out = std::move(t);
    return true;
}

QByteArray csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields) {
        // A semicolon or tab unquoted could make a reader take it for the separator.
        const bool needs = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"'))
                           || f.contains(QLatin1Char(';')) || f.contains(QLatin1Char('\t'))
                           || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))
                           || (!f.isEmpty() && (f.front().isSpace() || f.back().isSpace()))
                           // unquoted at the start of a file, a reader takes it for the byte order mark
                           || f.startsWith(QChar(0xFEFF));
        // Quotes are doubled inside the field, which is the form `parseCsv` reads back as one
        // quote.
        if (needs) {
            QString q = f;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            quoted.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            quoted.append(f);
        }
    }
    // The separator is a comma whatever `parseCsv` detected on reading, and the line is UTF-8 with
    // no byte order mark.
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

} // namespace lx::exchange
