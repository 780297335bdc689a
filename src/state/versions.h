#pragma once
// The program-version table of "Version.ini": which data or radio version each
// program version handles.

#include <QString>
#include <QVector>

namespace lx {

inline const QString kProgramVersion = QStringLiteral("V100");

struct VersionPair {
    QString program;  // first 4 characters
    QString data;     // last 4 characters
};

struct VersionTable {
    QVector<VersionPair> entries;
    // The file the table came from, and whether it could be read at all: a
    // table that is missing or lists nothing fails every version check, and the
    // user must learn which file to put back where, not the versions compared.
    QString path;
    bool readable = false;

    static VersionTable load(const QString &versionIniPath);
    bool isSupportedVersion(const QString &program, const QString &other) const;
    // The program version that handles `other`, or empty.
    QString programFor(const QString &other) const;
};

bool IsVersionText(const QString &v);
// "V100" -> "V1.00"
QString ShownVersion(const QString &v);
// A program version may name a folder only when it is a plain folder name.
bool IsPlainFolderName(const QString &name);

} // namespace lx
