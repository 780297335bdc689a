/*
 * Runs the channel table's commands on several selected rows. Selected grid rows become 1-based
 * channel numbers, ascending and without repeats. Each command that changes the record first
 * commits any value still being typed. It then runs one core function through runOnTable, which
 * builds the channel context, reports the channels that refused, and notes the change. The three
 * menu entries are added once to the main window's channel menu and are enabled only while the
 * table is open.
 */
#include "channels/ui/multieditui.h"
#include "channels/multiedit.h"
#include "channels/ui/channelconfirmdialog.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/fillfrequenciesdialog.h"
#include "channels/ui/setforselecteddialog.h"
#include "model/conversions.h"
#include "model/textids.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"
#include "state/appstate.h"

#include <QAction>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QMenu>
#include <QShortcut>

#include <set>

namespace lx {

namespace {

// Null when the table window is not open, because qobject_cast gives null for a null or foreign
// object.
ChannelTableWindow *openTable(MainWindow &main)
{
    return qobject_cast<ChannelTableWindow *>(main.childByName(QLatin1String(win::ChannelTable)));
}

// A value still being typed belongs to the record before a command reads it.
void settle(ChannelTableWindow &table)
{
    table.commitPendingInput();
    table.setEditingDisabled();
}

// Shows which channels refused, once per command.
void report(MainWindow &main, const MultiEditResult &r)
{
    // Nothing is shown when every channel accepted the command.
    if (r.refused.isEmpty())
        return;
    const AppState &s = main.state();
    // The first line gives the counts of changed and refused channels, and one line per refusal
    // follows.
    QStringList lines{s.langText(kMultiSummary).arg(r.changed.size()).arg(r.refused.size())};
    for (const ChannelRefusal &x : r.refused)
        lines.append(RefusalText(s, x));
    tellText(&main.ui().prompt(), lines.join(QLatin1Char('\n')), Icon::Warning);
}

template <typename Run>
void runOnTable(ChannelTableWindow &table, MainWindow &main, Run run)
{
    settle(table);
    ChannelContext cx{main.state(), &main.ui().prompt()};
    const MultiEditResult r = run(cx);  // the windows redraw on the record notifier
    report(main, r);
    // This is called after every command run through here, whether or not any channel changed.
    main.noteChange();
}

} // namespace

QList<int> selectedChannels(const ChannelTableWindow &table)
{
    const QTableWidget *grid = table.gridWidget();
    // The selection model returns one index per selected cell, so a fully selected row appears 11
    // times. The set keeps each row once and in ascending order. Row 0 becomes channel 1, and row
    // 128 becomes 129, the VFO.
    std::set<int> rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedIndexes())
        rows.insert(i.row() + 1);
    // With no selection the current row is used. A currentRow() of -1 means no current cell and
    // gives an empty list.
    if (rows.empty() && grid->currentRow() >= 0)
        rows.insert(grid->currentRow() + 1);
    return QList<int>(rows.begin(), rows.end());
}

void selectChannels(ChannelTableWindow &table, const QList<int> &channels)
{
    QTableWidget *grid = table.gridWidget();
    // An empty list leaves both the current row and the selection unchanged.
    if (channels.isEmpty())
        return;
    // The current row is moved first. The selection set afterwards with ClearAndSelect replaces
    // whatever selection the move left.
    table.setCurrentChannel(channels.first());
    QItemSelection sel;
    for (int ch : channels)
        sel.select(grid->model()->index(ch - 1, 0), grid->model()->index(ch - 1, grid->columnCount() - 1));
    grid->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void installSelectionCommands(ChannelTableWindow &table)
{
    // A text box keeps Ctrl+A for its own text.
    auto *all = new QShortcut(QKeySequence::SelectAll, &table, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut is a child of the table, so it is destroyed with the table and the captured
    // reference does not outlive it.
    QObject::connect(all, &QShortcut::activated, &table, [&table] { table.gridWidget()->selectAll(); });
}

void addSelectionMenuEntries(MainWindow &main)
{
    auto *menu = main.findChild<QMenu *>(QStringLiteral("MnuCHEdit"));
    // Returns when the menu is missing or the entries are already there, so repeated calls add
    // nothing.
    if (!menu || menu->findChild<QAction *>(QStringLiteral("MnuCHSetSelected")))
        return;
    struct Entry {
        const char *name;
        int text;
        void (*run)(ChannelTableWindow &, MainWindow &);
    };
    static const Entry entries[] = {{"MnuCHSetSelected", kTextSetForSelected, &setForSelected},
                                    {"MnuCHSortFrequency", kTextSortByFrequency, &sortByFrequency},
                                    {"MnuCHFillFrequencies", kTextFill, &fillFrequencies}};
    QList<QAction *> actions;
    menu->addSeparator();
    for (const Entry &e : entries) {
        auto *a = new QAction(menu);
        a->setObjectName(QLatin1String(e.name));
        // The table is looked up on each trigger, so a triggered entry does nothing while the
        // table is closed.
        QObject::connect(a, &QAction::triggered, &main, [&main, run = e.run] {
            if (ChannelTableWindow *t = openTable(main))
                run(*t, main);
        });
        menu->addAction(a);
        actions.append(a);
    }
    // Captions in the language of the moment, usable while the table is open.
    const auto update = [&main, actions] {
        const bool open = openTable(main) != nullptr;
        for (int i = 0; i < actions.size(); ++i) {
            actions[i]->setText(main.state().langText(entries[i].text));
            actions[i]->setEnabled(open);
        }
    };
    QObject::connect(menu, &QMenu::aboutToShow, &main, update);
    // These captions give the entries text before the menu first opens; the enabled state is set
    // only when it is about to show.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(main.state().langText(entries[i].text));
}

bool runBlockCommand(ChannelTableWindow &table, MainWindow &main, int code)
{
    const QList<int> rows = selectedChannels(table);
    const auto cmd = ChannelCommand(code);
    const bool block = rows.size() > 1;
    // Paste counts as a block command only when the stored block ChBlock holds more than one
    // channel. Cut, copy and delete count only with more than one selected row. Examples: copy
    // with 3 rows returns true; cut with 1 row returns false; paste with a one-channel block
    // returns false even with 5 rows selected; codes 4, 6 and 7 always return false.
    if (cmd == ChannelCommand::Paste ? main.state().ChBlock.size() <= 1
                                     : !block || (cmd != ChannelCommand::Cut && cmd != ChannelCommand::Copy
                                                  && cmd != ChannelCommand::Delete))
        return false;
    // Paste goes to the current channel, which is read before the command runs.
    const int row = table.currentChannel();
    if (cmd == ChannelCommand::Copy) {
        // Copy changes no channel, so it skips the confirm dialog, the report and noteChange.
        settle(table);
        CopyChannels(main.state(), rows);
        return true;
    }
    ChannelConfirmDialog confirm(main.state(), main.ui(), &table);
    runOnTable(table, main, [&](ChannelContext &cx) {
        switch (cmd) {
        case ChannelCommand::Cut: return CutChannels(cx, &confirm, rows);
        case ChannelCommand::Delete: return DeleteChannels(cx, &confirm, rows);
        // Only paste reaches this default, because copy returned earlier and cut and delete have
        // their own cases.
        default: return PasteChannels(cx, &confirm, row);
        }
    });
    return true;
}

QList<SetForSelectedDialog::Column> tableColumns(const ChannelTableWindow &table, const AppState &s)
{
    // The transmit column's caption follows the UseOffset preference. This column and the name
    // take free text, so their lists are empty.
    QList<SetForSelectedDialog::Column> c = {
        {s.langText(s.prefs.UseOffset ? txt::kTXOffset : txt::kTXFreq), FieldTxFre, {}},
        {s.langText(txt::kName), FieldChName, {}},
    };
    // Columns 4 to 9 take their caption from text id 14001+col (col 4 gives 14005) and take the
    // value list the table shows for that column.
    for (int col = 4; col <= 9; ++col)
        c.append({s.langText(14001 + col), col, table.columnList(col)});
    c.append({s.langText(txt::kBusyChannelLockout), FieldBcLockout, {s.langText(txt::kOff15030), s.langText(txt::kCarrier), s.langText(txt::kCTCSSDCS)}});
    return c;
}

void setForSelected(ChannelTableWindow &table, MainWindow &main)
{
    settle(table);
    const QList<int> rows = selectedChannels(table);
    SetForSelectedDialog dlg(main.state(), tableColumns(table, main.state()), int(rows.size()), &table);
    // On cancel no command runs, but the typed value was already committed by settle above.
    if (main.ui().execDialog(dlg) != QDialog::Accepted)
        return;
    const int field = dlg.fieldId();
    const FieldValue value = dlg.value();
    runOnTable(table, main, [&](ChannelContext &cx) { return SetFieldForChannels(cx, rows, field, value); });
}

void sortByFrequency(ChannelTableWindow &table, MainWindow &main)
{
    runOnTable(table, main, [](ChannelContext &cx) { return SortChannelsByFrequency(cx); });
}

void fillFrequencies(ChannelTableWindow &table, MainWindow &main)
{
    settle(table);
    const QList<int> rows = selectedChannels(table);
    const AppState &s = main.state();
    // The first selected channel's frequency, or the band's start, to begin from.
    QString start = plainNumber(s.band.BandLow);
    // rows.value(0) is 0 when the list is empty. The band's low edge stays the start unless that
    // channel is both found and present in WorkData.
    if (const int i = FindChannel(s.WorkData, rows.value(0)); i >= 0 && ChannelExists(s.WorkData, rows.value(0)))
        start = FreqToText(s.WorkData.Ch[i].RxFre.text(), s.band);
    FillFrequenciesDialog dlg(s, int(rows.size()), start, &table);
    if (main.ui().execDialog(dlg) != QDialog::Accepted)
        return;
    // Both texts are read before the command runs and are passed on as typed, apart from trimming.
    const QString from = dlg.start(), step = dlg.step();
    runOnTable(table, main, [&](ChannelContext &cx) { return FillFrequencies(cx, rows, from, step); });
}

} // namespace lx
