#pragma once
// Private-profile (INI) files: sections and keys match without regard to case,
// a value runs to the end of its line with surrounding blanks removed, and a
// write changes only its own line (or adds one) and keeps every other line.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lx {

class IniDoc {
public:
    IniDoc() = default;
    explicit IniDoc(const QByteArray &utf8Text);

    // Reads a file; a missing or unreadable file gives an empty document.
    static IniDoc load(const QString &path, bool *ok = nullptr);

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    QByteArray toUtf8() const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    int findSection(const QString &section) const;  // line index of the header, or -1
    int findKey(int sectionLine, const QString &key) const;
    QStringList lines_;
};

// One-shot helpers over a file, as the settings files use them.
QString iniRead(const QString &path, const QString &section, const QString &key, const QString &def = {});
// Writes safely (temporary file, then rename); false when the file cannot be written.
bool iniWrite(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace lx
