/*
 * Parses INI text into a list of lines and answers every lookup by scanning those lines again, so
 * a change made by setValue is seen at once and untouched lines are written back byte for byte.
 * The constructor records the encoding, byte-order mark, line-end style and final line feed, and
 * insertLine and toBytes use these so added lines match the file. Section and key lookups return
 * the first match regardless of case, and a key search stops at the next header. iniWrite chains
 * load, setValue and an atomic write.
 */
#include "state/ini.h"
#include "state/fileio.h"

#include <QFile>
#include <QStringDecoder>

namespace lx {

namespace {

// Gives the bracketed name with blanks trimmed, e.g. "  [ Main ] " gives "Main"; an unbracketed
// line gives an empty string.
QString headerName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isHeader(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

// Only a ';' or '#' as the first non-blank character makes a comment; a ';' after a value stays
// part of that value.
bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

} // namespace

IniDoc::IniDoc(const QByteArray &text)
{
    QByteArrayView bytes(text);
    // The leading mark is cut off and remembered in bom_, so toBytes can restore it and the first
    // line never holds it.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom_ = true;
        bytes = bytes.sliced(3);
    }
    // A second byte-order mark belongs to the text and must survive a rewrite.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = utf8(bytes);
    // A single invalid sequence anywhere switches the whole document to Latin-1, where each byte
    // maps to one character and back.
    if (utf8.hasError()) {
        latin1_ = true;
        decoded = QString::fromLatin1(bytes);
    }
    // Lines keep their own carriage returns, so a file with mixed line ends is
    // written back as it was; added lines follow the file's first line end.
    lines_ = decoded.split(QLatin1Char('\n'));
    // split leaves an empty element after a final line feed, and one element for empty text;
    // dropping it makes "" give no lines and "a\n" give one.
    if (decoded.isEmpty() || decoded.endsWith(QLatin1Char('\n')))
        lines_.removeLast();
    else
        finalNewline_ = false;
    // crlf_ follows the first line only when that line has its own line end, e.g. "a=1\r\nb=2"
    // gives "a=1\r" and "b=2", crlf_ true and finalNewline_ false; one unterminated line or no
    // text gives CRLF.
    const bool firstLineEnded = lines_.size() > 1 || (lines_.size() == 1 && finalNewline_);
    crlf_ = firstLineEnded ? lines_.first().endsWith(QLatin1Char('\r')) : true;
}

IniDoc IniDoc::load(const QString &path, bool *ok)
{
    // Settings and language files are small; anything far larger is not one of them.
    QByteArray bytes;
    const bool read = readFile(path, bytes, 16 * 1024 * 1024).ok;
    if (ok)
        *ok = read;
    return read ? IniDoc(bytes) : IniDoc();
}

int IniDoc::findSection(const QString &section) const
{
    // With two headers of the same name, only the first is ever returned.
    for (int i = 0; i < lines_.size(); ++i)
        if (isHeader(lines_[i]) && headerName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniDoc::findKey(int sectionLine, const QString &key) const
{
    // The scan ends at the next header; lines without '=' are passed over, and eq > 0 also skips a
    // line starting with '='.
    for (int i = sectionLine + 1; i < lines_.size() && !isHeader(lines_[i]); ++i) {
        if (isComment(lines_[i]))
            continue;
        const int eq = lines_[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines_[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniDoc::contains(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniDoc::value(const QString &section, const QString &key, const QString &def) const
{
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    // Everything after the first '=' is the value, so it may itself hold '='; trimmed() also drops
    // the line's carriage return. E.g. name = "a b" gives a b.
    QString v = lines_[k].mid(lines_[k].indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                          || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool IniDoc::setValue(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLine = [](const QString &t) { return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')); };
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty() || breaksLine(section) || breaksLine(key)
        || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')))
        return false;
    QString v = value;
    // Line breaks become spaces so the value stays on one line; nothing is quoted.
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + v;
    int s = findSection(section);
    if (s < 0) {
        insertLine(lines_.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(lines_.size(), line);
        return true;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // The whole line is rebuilt, so old spacing around '=' and quotes are lost, but the line's
        // own carriage return is kept.
        lines_[k] = lines_[k].endsWith(QLatin1Char('\r')) ? line + QLatin1Char('\r') : line;
        return true;
    }
    int end = s + 1;
    while (end < lines_.size() && !isHeader(lines_[end]))
        ++end;
    // Example: header at 0, "a=1" at 1, a blank at 2, the next header at 3: end stops at 3, steps
    // back to 2, and the key goes in at 2.
    while (end > s + 1 && lines_[end - 1].trimmed().isEmpty())
        --end;  // before the blank lines that separate sections
    insertLine(end, line);
    return true;
}

void IniDoc::insertLine(qsizetype at, const QString &text)
{
    // Only an append can follow a last line lacking a line feed; lines_ is not empty then, since
    // such a document has at least one line.
    if (at == lines_.size() && !finalNewline_) {
        // The old last line had no line end; it gets one now.
        if (crlf_ && !lines_.last().endsWith(QLatin1Char('\r')))
            lines_.last() += QLatin1Char('\r');
        finalNewline_ = true;
    }
    lines_.insert(at, crlf_ ? text + QLatin1Char('\r') : text);
}

QByteArray IniDoc::toBytes() const
{
    QByteArray out;
    if (bom_)
        out += "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // A Latin-1 document only holds characters that came from its own bytes
        // or from values written into it; others cannot be kept and become "?".
        out += latin1_ ? lines_[i].toLatin1() : lines_[i].toUtf8();
        // The last line gets a line feed only when finalNewline_ holds, reproducing a file that
        // ended without one.
        if (i + 1 < lines_.size() || finalNewline_)
            out += '\n';
    }
    return out;
}

QStringList IniDoc::sections() const
{
    QStringList r;
    for (const QString &l : lines_)
        if (isHeader(l))
            r << headerName(l);
    return r;
}

QStringList IniDoc::keys(const QString &section) const
{
    QStringList r;
    const int s = findSection(section);
    if (s < 0)
        return r;
    for (int i = s + 1; i < lines_.size() && !isHeader(lines_[i]); ++i) {
        const int eq = lines_[i].indexOf(QLatin1Char('='));
        if (!isComment(lines_[i]) && eq > 0)
            r << lines_[i].left(eq).trimmed();
    }
    return r;
}

QString iniRead(const QString &path, const QString &section, const QString &key, const QString &def)
{
    return IniDoc::load(path).value(section, key, def);
}

bool iniWrite(const QString &path, const QString &section, const QString &key, const QString &value)
{
    bool readOk = false;
    IniDoc doc = IniDoc::load(path, &readOk);
    // A missing file starts an empty document, but an existing file that could not be read is
    // refused, since rewriting it would drop its other lines.
    if (!readOk && QFile::exists(path))
        return false;
    if (!doc.setValue(section, key, value))
        return false;
    return writeFileAtomically(path, doc.toBytes()).ok;
}

} // namespace lx
