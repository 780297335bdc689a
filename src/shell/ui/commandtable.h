#pragma once
// What the main window's menus, toolbar and navigation tree offer, as data:
// every command with its menu row, toolbar button and tree node, the window
// each one opens, and the rule that enables or shows it. The frame builds its
// widgets from these tables and applies the rule; the table itself is tested
// without a window.

#include <QHash>
#include <QString>

#include <functional>
#include <span>

namespace lx {

// Names of the child windows and dialogs the menus and the tree open (their
// object names, by which they are registered and found).
namespace win {
inline constexpr char ChannelTable[] = "frmCommChInfo";
inline constexpr char ChannelEdit[] = "FrmCHInfoEdit";
inline constexpr char OptFeatures[] = "FrmOptFeatures";
inline constexpr char Radio[] = "FrmRadio";
inline constexpr char Dtmf[] = "FrmDTMF";
inline constexpr char EmbMsg[] = "FrmEmbMsg";
inline constexpr char RadioInfo[] = "FrmRadioInfo";
inline constexpr char TestData[] = "FrmTestData";
inline constexpr char ModelInfo[] = "FrmModelInfo";   // modal
inline constexpr char PrintList[] = "FrmPrintList";   // modal
} // namespace win

enum class Command {
    None, New, Open, Save, SaveAs, Print, Exit, ModelInfo, ImportChannels, ExportChannels, Backups,
    ChCut, ChCopy, ChPaste, ChInsert, ChDelete, ChMoveUp, ChMoveDown,
    ChannelInfo, OptFeature, RadioFre, Dtmf, TestFre, TestData, EmbeddedMsg, LocalInfo,
    Read, Write, MultiWrite, Password, Comm, Language, Init, Habits,
    TreeView, ViewToolbar, ViewStatusBar,
    Cascade, TileH, TileV, Arrange, CloseAll, HelpTopic, About,
};

// One row of the menu table: level 0 opens a menu, level 1 is an item of it.
// An id of 0 keeps the fixed caption; kSeparator marks a separator.
constexpr int kSeparator = -1;
struct MenuRow {
    int level;
    const char *name;
    int id;
    const char *caption;  // the layout's default caption
    Command cmd;
};
std::span<const MenuRow> menuRows();

// The toolbar by position; a row without a key is a separator.
struct ToolRow {
    const char *key;
    int tooltip;
};
std::span<const ToolRow> toolbarRows();
// The channel buttons, positions 11 to 19, follow the channel table.
constexpr int kFirstChannelButton = 11;
constexpr int kLastChannelButton = 19;

// The navigation tree's nodes.
struct TreeRow {
    const char *key;
    int id;
};
std::span<const TreeRow> treeRows();

// The window a menu entry or tree node opens; null for the other commands.
const char *windowOf(Command cmd);

// What the rule of the enabled and shown commands looks at.
struct CommandContext {
    std::function<bool(const char *window)> hasWindow;  // the window can be made
    bool radioLink = false;                              // the radio commands are attached
    bool dtmfFeature = false;
    bool factoryMode = false;
};
// By object name: menu actions enabled and shown, toolbar buttons enabled.
struct CommandStates {
    QHash<QString, bool> actionEnabled;
    QHash<QString, bool> actionVisible;
    QHash<QString, bool> buttonEnabled;
};
CommandStates commandStates(const CommandContext &c);

} // namespace lx
