#pragma once
// Private-profile (INI) files: sections and keys match without regard to case,
// a value runs to the end of its line with surrounding blanks removed, and a
// write changes only its own line (or adds one) and keeps every other line byte
// for byte.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lx {

class IniDoc {
public:
    IniDoc() = default;
    // UTF-8 text. Text that is not valid UTF-8 (a file saved in a legacy code
    // page) is taken byte for byte as Latin-1 and written back the same way, so
    // a write never alters the bytes of the lines it does not change.
    explicit IniDoc(const QByteArray &text);

    // Reads a file; a missing or unreadable file gives an empty document.
    static IniDoc load(const QString &path, bool *ok = nullptr);

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    // False (and nothing changed) for a section or key that cannot be written as
    // one line: empty, or holding a line break, "]" in a section, "=" in a key.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // The document in the encoding, line ends and byte-order mark it was read
    // with; an unchanged document gives back exactly the bytes it was made from.
    QByteArray toBytes() const;
    QByteArray toUtf8() const { return toBytes(); }
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    int findSection(const QString &section) const;  // line index of the header, or -1
    int findKey(int sectionLine, const QString &key) const;
    void insertLine(qsizetype at, const QString &text);
    QStringList lines_;          // without the line feed, with a carriage return where the file has one
    bool latin1_ = false;
    bool bom_ = false;
    bool crlf_ = true;           // line end of added lines
    bool finalNewline_ = true;   // whether the last line ends with a line feed
};

// One-shot helpers over a file, as the settings files use them.
QString iniRead(const QString &path, const QString &section, const QString &key, const QString &def = {});
// Writes safely (temporary file, then rename); false when the file cannot be
// written, or when it exists but cannot be read (rewriting it would lose its
// other lines).
bool iniWrite(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace lx
