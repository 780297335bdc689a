/*
 * Holds the table of windows and manual pages and finds a page in it by window object name or by
 * help topic number, scanning rows in table order.
 */
#include "shell/helppages.h"

namespace lx {

std::span<const HelpPage> helpPages()
{
    // Built once as a function-local static; the returned span points into it for the life of the
    // program. Rows with topic 0 can be found only by window name.
    static const HelpPage rows[] = {
        {"frmMain", 0, "main-window.html"},
        {"frmCommChInfo", 0, "channel-table.html"},
        {"FrmCHInfoEdit", 0, "channel-editor.html"},
        {"FrmMsgConfirm", 0, "channel-table.html#paste-delete"},
        {"FrmSetForSelected", 0, "channel-table.html#many"},
        {"FrmFillFrequencies", 0, "channel-table.html#many"},
        {"FrmOptFeatures", 3200, "function-settings.html"},
        {"FrmDTMF", 0, "dtmf.html"},
        {"FrmRadio", 0, "fm-radio.html"},
        {"FrmEmbMsg", 0, "message.html"},
        {"FrmRadioInfo", 3600, "model-and-radio.html#radio-information"},
        {"FrmModelInfo", 0, "model-and-radio.html#model"},
        {"FrmTestData", 0, "model-and-radio.html#test-data"},
        {"FrmPrintList", 0, "printing.html"},
        {"FrmSetComm", 0, "serial-ports.html"},
        {"FrmProgress", 0, "reading-writing.html"},
        {"FrmPassWord", 0, "reading-writing.html#password"},
        {"FrmSetLanguage", 0, "settings.html#language"},
        {"FrmHabits", 0, "settings.html#preferences"},
        {"FrmImportReport", 0, "exchange.html#report"},
        {"frmAbout", 0, "main-window.html"},
        {"FrmMultiWrite", 0, "many-radios.html#window"},
        {"FrmBackups", 0, "backups.html"},
        {"frmHelp", 0, kHelpContents},
    };
    return rows;
}

QString helpPageOfWindow(const QString &objectName)
{
    for (const HelpPage &p : helpPages())
        if (objectName == QLatin1String(p.window))
            return QString::fromLatin1(p.page);
    return {};
}

QString helpPageOfTopic(int topic)
{
    // The function settings' controls carry the numbers after their window's.
    if (topic > 3200 && topic <= 3215)
        topic = 3200;
    for (const HelpPage &p : helpPages())
        if (p.topic != 0 && p.topic == topic)
            return QString::fromLatin1(p.page);
    return {};
}

QString manualLanguageFolder(int languageNumber)
{
    // Only language number 2 gives "zh"; every other number, unknown ones included, gets the
    // English manual.
    return languageNumber == 2 ? QStringLiteral("zh") : QStringLiteral("en");
}

} // namespace lx
