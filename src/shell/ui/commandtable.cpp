/*
 * Keeps the main window's menus, toolbar and navigation tree as static tables, and turns a
 * CommandContext into enabled and visible flags keyed by object name. windowOf maps the commands
 * that open a child window to that window's name. commandStates uses this map to enable each such
 * menu item only when its window can be made. It then applies the fixed rules for the radio
 * commands, printing, DTMF and test data. The arrays are static, so the returned spans stay valid
 * for the whole run.
 */
#include "shell/ui/commandtable.h"
#include "model/textids.h"

#include <iterator>

namespace lx {

std::span<const MenuRow> menuRows()
{
    // Row order is menu order: a level-0 row opens a menu, and the level-1 rows after it fill that
    // menu until the next level-0 row. Separators carry kSeparator and an empty caption. The three
    // tiling rows carry id 0, so they keep their English captions, while the other rows take the
    // text for their id.
    static const MenuRow rows[] = {
        {0, "mnuFile", txt::kFile, "文件(&F)", Command::None},
        {1, "mnuFileNew", txt::kNew, "新建(&N)", Command::New},
        {1, "mnuFileOpen", txt::kOpen, "打开(&O)...", Command::Open},
        {1, "mnuFileSave", txt::kSave, "保存(&S)", Command::Save},
        {1, "mnuFileSaveAs", txt::kSaveAs, "另存为(&A)...", Command::SaveAs},
        {1, "mnuFileBar0", kSeparator, "", Command::None},
        {1, "mnuFileImportChannels", txt::kImportChannels, "导入信道(&I)...", Command::ImportChannels},
        {1, "mnuFileExportChannels", txt::kExportChannels, "导出信道(&T)...", Command::ExportChannels},
        {1, "mnuFileBackups", txt::kBackups, "备份(&B)...", Command::Backups},
        {1, "mnuFileBarExchange", kSeparator, "", Command::None},
        {1, "mnuFilePrint", txt::kPrint, "打印(&P)...", Command::Print},
        {1, "mnuFileBar1", kSeparator, "", Command::None},
        {1, "mnuFileExit", txt::kExit, "退出(&X)", Command::Exit},
        {0, "mnuModel", txt::kModel, "机型(&M)", Command::None},
        {1, "mnuModelInfo", txt::kModelInformation10101, "机型信息(&M)", Command::ModelInfo},
        {0, "MnuCHEdit", txt::kChannelEdit, "信道编辑(&C)", Command::None},
        {1, "MnuCHCut", txt::kCut, "剪切(&T)", Command::ChCut},
        {1, "MnuCHCopy", txt::kCopy, "复制(&C)", Command::ChCopy},
        {1, "MnuCHPaste", txt::kPaste, "粘帖(&P)", Command::ChPaste},
        {1, "MnuCHInsert", txt::kInsert, "插入(&I)", Command::ChInsert},
        {1, "MnuCHDelete", txt::kDelete, "删除(&D)", Command::ChDelete},
        {1, "MnuCHMoveUp", txt::kMoveUp, "上移(&U)", Command::ChMoveUp},
        {1, "MnuCHMoveDown", txt::kMoveDown, "下移(&N)", Command::ChMoveDown},
        {0, "mnuEdit", txt::kEdit, "编辑(&E)", Command::None},
        {1, "mnuChannelInfo", txt::kChannelInformation, "信道信息(&C)", Command::ChannelInfo},
        {1, "mnuOptFeature", txt::kFunctionSettings, "整机信息(&O)", Command::OptFeature},
        {1, "MnuRadioFre", txt::kFMRadio, "收音机频率(&R)", Command::RadioFre},
        {1, "MnuDTMF", txt::kDTMF, "&DTMF", Command::Dtmf},
        {1, "MnuTestFre", txt::kTestFrequencies, "测试频率(&T)", Command::TestFre},
        {1, "mnuTestData", txt::kTestData, "测试数据", Command::TestData},
        {1, "mnuEmbeddedMsg", txt::kEmbeddedMessage, "嵌入信息(&E)", Command::EmbeddedMsg},
        {1, "MnuLocalInfo", txt::kRadioInformation, "对讲机信息(&I)", Command::LocalInfo},
        {0, "mnuProgram", txt::kProgram, "编程(&P)", Command::None},
        {1, "mnuReadFromRadio", txt::kReadFromRadio, "从对讲机读取数据(&R)", Command::Read},
        {1, "mnuWriteToRadio", txt::kWriteToRadio, "向对讲机写入数据(&W)", Command::Write},
        {1, "mnuWriteSeveral", txt::kWriteToSeveralRadios, "批量写入多台对讲机(&S)...", Command::MultiWrite},
        {1, "MnuProPassWord", txt::kPassword, "密码(&P)", Command::Password},
        {0, "mnuSet", txt::kSettings, "设置(&S)", Command::None},
        {1, "mnuComm", txt::kCommunicationPort, "通信端口(&C)", Command::Comm},
        {1, "mnuLanguage", txt::kLanguage, "语言设置(&L)", Command::Language},
        {1, "MnuInit", txt::kInitialise, "初始化设置(&I)", Command::Init},
        {1, "MnuCHHabits", txt::kEditingPreferences, "习惯设置(&H)", Command::Habits},
        {0, "mnuView", txt::kView, "视图(&V)", Command::None},
        {1, "mnuTreeView", txt::kTreeView, "树视图(&R)", Command::TreeView},
        {1, "mnuViewToolbar", txt::kToolbar, "工具栏(&T)", Command::ViewToolbar},
        {1, "mnuViewStatusBar", txt::kStatusBar, "状态栏(&B)", Command::ViewStatusBar},
        {0, "mnuWindow", txt::kWindow, "窗口(&W)", Command::None},
        {1, "mnuWindowCascade", txt::kCascade, "层叠(&C)", Command::Cascade},
        {1, "mnuWindowTileHorizontal", 0, "Tile Windows &Horizontally", Command::TileH},
        {1, "mnuWindowTileVertical", 0, "Tile Windows &Vertically", Command::TileV},
        {1, "mnuWindowArrangeIcons", 0, "&Arrange Icons", Command::Arrange},
        {1, "mnuCloseAll", txt::kCloseAll, "全部关闭(&W)", Command::CloseAll},
        {0, "mnuHelp", txt::kHelp10700, "帮助(&H)", Command::None},
        {1, "mnuHelpTopic", txt::kHelpTopics, "帮助主题(&H)", Command::HelpTopic},
        {1, "mnuHelpAbout", txt::kAbout, "关于(&A)", Command::About},
    };
    return rows;
}

namespace {
// Counted from 1 with the separators included, NewFile is position 1, CHCut is 11, CHMoveDown is
// 18 and About is 20. So kFirstChannelButton..kLastChannelButton covers the seven channel buttons
// together with the separators among and after them.
const ToolRow kToolbar[] = {
    {"NewFile", txt::kNew11000}, {"OpenFile", txt::kOpen11001}, {"SaveFile", txt::kSave11002}, {nullptr, 0},
    {"Print", txt::kPrint11003},   {nullptr, 0},        {"ReadRadio", txt::kReadFromRadio11004}, {"CommSet", txt::kCommunicationPort11005},
    {"WriteRadio", txt::kWriteToRadio11006}, {nullptr, 0},     {"CHCut", txt::kCutChannel},    {"CHCopy", txt::kCopyChannel},
    {"CHPaste", txt::kPasteChannel}, {nullptr, 0},        {"CHInsert", txt::kInsertChannel}, {"CHDelete", txt::kDeleteChannel},
    {"CHMoveUp", txt::kMoveChannelUp}, {"CHMoveDown", txt::kMoveChannelDown}, {nullptr, 0},     {"About", txt::kAbout11007},
};
// Tree nodes are listed in display order; the keys are not consecutive (there is no N5, and test
// data is N11), so they cannot serve as indexes.
const TreeRow kTree[] = {{"N1", txt::kChannelInformation12001}, {"N2", txt::kFunctionSettings12002}, {"N3", txt::kFMRadio12003}, {"N4", txt::kDTMF12004},
                         {"N11", txt::kTestData12013}, {"N6", txt::kEmbeddedMessage12006}, {"N7", txt::kRadioInformation12007}};
} // namespace

std::span<const ToolRow> toolbarRows() { return kToolbar; }
std::span<const TreeRow> treeRows() { return kTree; }

// Eight commands map to a window name. Every other command, New and Read among them, gets null,
// and commandStates then sets no window rule for its entry.
const char *windowOf(Command cmd)
{
    switch (cmd) {
    case Command::ChannelInfo: return win::ChannelTable;
    case Command::OptFeature: return win::OptFeatures;
    case Command::RadioFre: return win::Radio;
    case Command::Dtmf: return win::Dtmf;
    case Command::TestData: return win::TestData;
    case Command::EmbeddedMsg: return win::EmbMsg;
    case Command::ModelInfo: return win::ModelInfo;
    case Command::Print: return win::PrintList;
    default: return nullptr;
    }
}

CommandStates commandStates(const CommandContext &c)
{
    CommandStates st;
    // Testing c.hasWindow first makes an unset callback mean that no window can be made, instead
    // of calling an empty std::function, which would throw std::bad_function_call.
    const auto has = [&c](const char *w) { return c.hasWindow && c.hasWindow(w); };
    // A window without a factory keeps its entries disabled.
    for (const MenuRow &r : menuRows())
        if (const char *w = windowOf(r.cmd))
            st.actionEnabled.insert(QLatin1String(r.name), has(w));
    // Until the radio commands are attached, their entries stay disabled.
    st.actionEnabled.insert(QStringLiteral("mnuReadFromRadio"), c.radioLink);
    st.actionEnabled.insert(QStringLiteral("mnuWriteToRadio"), c.radioLink);
    st.actionEnabled.insert(QStringLiteral("mnuWriteSeveral"), c.radioLink);
    // LocalInfo has no windowOf entry, so the loop above leaves MnuLocalInfo out and it is set
    // only here; it needs both the radio link and FrmRadioInfo.
    st.actionEnabled.insert(QStringLiteral("MnuLocalInfo"), c.radioLink && has(win::RadioInfo));
    st.buttonEnabled.insert(QStringLiteral("ReadRadio"), c.radioLink);
    st.buttonEnabled.insert(QStringLiteral("WriteRadio"), c.radioLink);
    // The Print button follows the same window rule as the mnuFilePrint item; only ReadRadio,
    // WriteRadio and Print get a buttonEnabled entry.
    st.buttonEnabled.insert(QStringLiteral("Print"), has(win::PrintList));
    // mnuTestData also gets an enabled flag from the loop through FrmTestData, so in factory mode
    // it is usable only when that window can be made.
    st.actionVisible.insert(QStringLiteral("MnuDTMF"), c.dtmfFeature);
    st.actionVisible.insert(QStringLiteral("mnuTestData"), c.factoryMode);
    return st;
}

} // namespace lx
