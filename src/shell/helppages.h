#pragma once
// Which page of the user manual explains which window or dialog. One row per
// window, by its object name, with the help topic number it answers to (0 when
// it has none): a window added later gets its page with one row here.

#include <QString>
#include <QStringView>

#include <span>

namespace lx {

struct HelpPage {
    const char *window;  // object name of the window or dialog
    int topic;           // its help topic number, 0 for none
    const char *page;    // file of the manual, with an anchor where the page has several windows
};
std::span<const HelpPage> helpPages();

// The manual's first page: its contents.
inline constexpr char kHelpContents[] = "index.html";
// The page of a window by object name; empty when it has none.
QString helpPageOfWindow(const QString &objectName);
// The page of a help topic number (a window's, or one of its controls'); empty
// when no page answers to it.
QString helpPageOfTopic(int topic);
// The folder of the manual in a language ("en" for English, "zh" for Chinese).
QString manualLanguageFolder(int languageNumber);

} // namespace lx
