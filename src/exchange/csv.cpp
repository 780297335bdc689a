#include "exchange/csv.h"

#include <QStringDecoder>

namespace lx::exchange {

namespace {

// The first line (from 1) that is not valid UTF-8, or 0.
int firstBadUtf8Line(const QByteArray &bytes)
{
    int line = 1;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = dec.decode(QByteArrayView(bytes).sliced(start, end - start));
        Q_UNUSED(ignored);
        if (dec.hasError())
            return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

} // namespace

bool parseCsv(const QByteArray &input, CsvTable &out, Message &why, const CsvLimits &limits)
{
    out = {};
    if (input.size() > limits.maxBytes) {
        why = {kCsvTooLarge, {QString::number(limits.maxBytes / 1024)}};
        return false;
    }
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        why = {kCsvUtf16, {}};
        return false;
    }
    if (bytes.contains('\0')) {
        why = {kCsvNotText, {}};
        return false;
    }
    if (const int bad = firstBadUtf8Line(bytes)) {
        why = {kCsvNotUtf8, {QString::number(bad)}};
        return false;
    }
    const QString text = QString::fromUtf8(bytes);

    CsvTable t;
    QStringList record;
    QString field;
    bool quoted = false;        // inside a quoted field
    bool fieldStarted = false;  // the record has content
    int line = 1, recordLine = 1, quoteLine = 1;
    const auto endField = [&]() -> bool {
        if (field.size() > limits.maxFieldChars) {
            why = {kCsvFieldTooLong, {QString::number(recordLine), QString::number(limits.maxFieldChars)}};
            return false;
        }
        record.append(field);
        field.clear();
        if (record.size() > limits.maxFields) {
            why = {kCsvTooManyFields, {QString::number(recordLine), QString::number(limits.maxFields)}};
            return false;
        }
        return true;
    };
    const auto endRecord = [&]() -> bool {
        if (!fieldStarted && record.isEmpty() && field.isEmpty())
            return true;  // a blank line
        if (!endField())
            return false;
        t.records.append(record);
        t.lines.append(recordLine);
        record.clear();
        fieldStarted = false;
        if (t.records.size() > limits.maxRecords) {
            why = {kCsvTooManyRecords, {QString::number(limits.maxRecords - 1)}};
            return false;
        }
        return true;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!fieldStarted && record.isEmpty() && field.isEmpty())
            recordLine = line;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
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
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            fieldStarted = true;
            if (!endField())
                return false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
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
    if (quoted) {
        why = {kCsvOpenQuote, {QString::number(quoteLine)}};
        return false;
    }
    if (!endRecord()) {
        out = {};
        return false;
    }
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
        const bool needs = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"'))
                           || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))
                           || (!f.isEmpty() && (f.front().isSpace() || f.back().isSpace()))
                           // unquoted at the start of a file, a reader takes it for the byte order mark
                           || f.startsWith(QChar(0xFEFF));
        if (needs) {
            QString q = f;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            quoted.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            quoted.append(f);
        }
    }
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

} // namespace lx::exchange
