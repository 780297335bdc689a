#pragma once
// Language tables: every text the user sees is looked up by numeric id in the
// current language file.

#include <QString>

namespace lx {

struct Language {
    int number = 1;                                    // 1 English, 2 Chinese
    QString fileName = QStringLiteral("english.ini");
    int applied = 1;                                   // the language the main window last applied
};

QString languageFileName(int number);
// The section an id belongs to.
QString langSection(int id);
// The text of `id` in `file`; empty when the file, section or key is missing.
QString langTextFromFile(const QString &file, int id);
// Path of the current language file under an application folder.
QString languageFilePath(const QString &appDir, const Language &lang);

} // namespace lx
