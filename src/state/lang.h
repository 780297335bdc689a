#pragma once
// Language tables: every text the user sees is looked up by numeric id in the
// current language file.

#include <QString>
#include <QStringView>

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
// A file is parsed once and kept while its size and time stamps stay the same,
// so an edited file is seen at the next lookup.
QString langTextFromFile(const QString &file, int id);

// Shared button captions: the text id for a button's object name ("CommandOK"
// 9017, "CommandCancel" 9018, "CommandClose" 9023, "CommandHelp" 9025), 0 for
// any other name. Windows apply them to their buttons by name.
int commonCaptionId(QStringView controlName);

} // namespace lx
