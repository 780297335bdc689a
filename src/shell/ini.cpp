/*
 * Edits INI text as a list of lines, so comments, blank lines and key order survive a rewrite.
 * Section and key names are matched without regard to case, and when a name repeats the first
 * match wins. iniRead and iniWrite load the whole file on every call; iniWrite then writes it back
 * through writeFileAtomically.
 */
#include "shell/ini.h"
#include "model/fileio.h"

#include <QFile>

namespace lx {

namespace {

// "[ Main ]" gives "Main"; "[]" gives an empty name.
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

// Only a semicolon or hash after leading spaces counts, and such a line is never taken for a key
// even when it holds '='.
bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

} // namespace

IniDoc::IniDoc(const QByteArray &utf8Text)
{
    QString text = QString::fromUtf8(utf8Text);
    // The byte order mark is removed so the first header still matches; the last empty piece is
    // dropped so a save does not add one more blank line on each round trip.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines_ = text.split(QLatin1Char('\n'));
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

// A missing or unreadable file gives an empty document, so iniWrite starts that file afresh.
IniDoc IniDoc::load(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return IniDoc(f.readAll());
}

int IniDoc::findSection(const QString &section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (isHeader(lines_[i]) && headerName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniDoc::findKey(int sectionLine, const QString &key) const
{
    // Keys are searched only up to the next header; lines before the first header are never found.
    for (int i = sectionLine + 1; i < lines_.size() && !isHeader(lines_[i]); ++i) {
        if (isComment(lines_[i]))
            continue;
        // eq > 0 skips a line that starts with '=', as it names no key.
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
    // The value is everything after the first '=', so later '=' signs stay in it. One pair of
    // matching quotes is stripped: "a b" in quotes gives a b, while a single quote alone stays.
    QString v = lines_[k].mid(lines_[k].indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                          || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

void IniDoc::setValue(const QString &section, const QString &key, const QString &value)
{
    QString v = value;
    // Line breaks become spaces so the value stays on its one line.
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + v;
    int s = findSection(section);
    if (s < 0) {
        // A missing section is added at the very end together with its key, with no blank line
        // before it.
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        lines_[k] = line;
        return;
    }
    int end = s + 1;
    while (end < lines_.size() && !isHeader(lines_[end]))
        ++end;
    // Example: [A], x=1, a blank line, [B]. end stops at [B] (3), steps back over the blank to 2,
    // and the new key goes right after x=1.
    while (end > s + 1 && lines_[end - 1].trimmed().isEmpty())
        --end;  // before the blank lines that separate sections
    lines_.insert(end, line);
}

QByteArray IniDoc::toUtf8() const
{
    QByteArray out;
    for (const QString &l : lines_)
        out += l.toUtf8() + "\r\n";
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
    // Keys come in file order, and a repeated key is listed each time it appears.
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
    IniDoc doc = IniDoc::load(path);
    doc.setValue(section, key, value);
    return writeFileAtomically(path, doc.toUtf8()).ok;
}

} // namespace lx
