// Seeded random event sequences on every editing window: keys, clicks, wheel
// turns, pastes, drops, input-method text and focus moves between the channel
// table and the edit window. After each event the record keeps its rules
// (state/recordinvariants.h) and every committed control shows what the record
// holds. A failure names the seed and the shortest event list found that still
// fails.
//
// LX_FUZZ_SEEDS (a count of new seeds, or a comma list) and LX_FUZZ_EVENTS
// (events per seed) run it longer: see scripts/fuzz-windows.

#include "app/allwindows.h"
#include "channels/channelfixture.h"
#include "channels/ui/channeltablewindow.h"
#include "editors/dtmfrules.h"
#include "editors/fmrules.h"
#include "editors/msgrules.h"
#include "editors/functionsettingsrules.h"
#include "editors/testdatarules.h"
#include "editors/ui/testdatadialog.h"
#include "gui/guifixture.h"
#include "model/conversions.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"
#include "state/datafile.h"
#include "state/recordinvariants.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::test;
using lx::optfeat::kPowerOnTextEntry;

namespace {

// Eight kinds of event. Switch is produced only when makeEvents is told the window under test is
// the channel table or the edit window.
enum class EvKind { Key, Text, Click, Wheel, Drop, InputMethod, CtrlKey, Switch };

// An event holds raw random numbers rather than widgets, so a list can be replayed on a fresh Run
// and cut down by shrink.
struct Ev {
    EvKind kind;
    // Taken modulo whatever exists when the event is applied: the 15 keys, the 5 control keys, the
    // current targets or the line edits.
    quint32 a = 0;  // which key, target or cell (taken modulo what there is)
    // The lowest bit picks the wheel direction. On a table, b also picks the cell: row b modulo
    // the row count, column (b >> 16) modulo the column count.
    quint32 b = 0;
    // The characters typed, dropped or committed by the input method, or put on the clipboard
    // before a control key.
    QString text;
};

const Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Up,        Qt::Key_Down,
                         Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Escape,  Qt::Key_Delete,    Qt::Key_Backspace,
                         Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageUp,  Qt::Key_PageDown,  Qt::Key_Space};
// With Ctrl held, these are the usual paste, copy, cut, select-all and undo shortcuts.
const Qt::Key kCtrlKeys[] = {Qt::Key_V, Qt::Key_C, Qt::Key_X, Qt::Key_A, Qt::Key_Z};
// Mixes digits, letters, signs, a blank and two characters beyond ASCII. apply sends the non-ASCII
// ones as text-only key events.
const QString kChars = QStringLiteral("0123456789abcdXYZ.+-*#!@ \u00e9\u4e2d?/");

// One time in three, returns a fixed sample string. Otherwise returns 1 to maxLen characters from
// kChars, since bounded(maxLen) returns 0 to maxLen - 1.
QString randomText(QRandomGenerator &rng, int maxLen)
{
    static const QStringList samples = {"435.1", "4x5.abc", "ab-c!xyz", "abcdefgh7", "120", "1X3", "ab*#9",
                                        "+5", "-0.6", "\u00e9t\u00e9", "999", "87.5", "D#*", "12345678901"};
    if (rng.bounded(3) == 0)
        return samples.at(int(rng.bounded(quint32(samples.size()))));
    QString t;
    const int n = 1 + int(rng.bounded(quint32(maxLen)));
    for (int i = 0; i < n; ++i)
        t += kChars.at(int(rng.bounded(quint32(kChars.size()))));
    return t;
}

// Everything comes from the seed: the same seed, count and withSwitch always give the same list.
QList<Ev> makeEvents(quint32 seed, int count, bool withSwitch)
{
    QRandomGenerator rng(seed);
    QList<Ev> l;
    for (int i = 0; i < count; ++i) {
        Ev e{EvKind::Key};
        // Out of 100: 25 keys, 25 texts, 18 clicks, 10 wheels, 6 drops, 5 input-method texts, 5
        // control keys and 6 switches. Without switches, those 6 become control keys too.
        const quint32 r = rng.bounded(100);
        // a and b are drawn for every kind, used or not, so the generator advances the same way
        // whatever kind is chosen.
        e.a = rng.generate();
        e.b = rng.generate();
        if (r < 25) {
            e.kind = EvKind::Key;
        } else if (r < 50) {
            e.kind = EvKind::Text;
            e.text = randomText(rng, 3);
        } else if (r < 68) {
            e.kind = EvKind::Click;
        } else if (r < 78) {
            e.kind = EvKind::Wheel;
        } else if (r < 84) {
            e.kind = EvKind::Drop;
            e.text = randomText(rng, 10);
        } else if (r < 89) {
            e.kind = EvKind::InputMethod;
            e.text = randomText(rng, 4);
        } else if (r < 94 || !withSwitch) {
            e.kind = EvKind::CtrlKey;
            e.text = randomText(rng, 10);  // the clipboard's text for a Ctrl+V
        } else {
            e.kind = EvKind::Switch;
        }
        l << e;
    }
    return l;
}

QString describe(const Ev &e)
{
    switch (e.kind) {
    // Uses the same modulo as apply, so the reported key index is the one that was pressed.
    case EvKind::Key: return QStringLiteral("key #%1").arg(e.a % std::size(kKeys));
    case EvKind::Text: return QStringLiteral("type \"%1\"").arg(e.text);
    case EvKind::Click: return QStringLiteral("click %1/%2").arg(e.a).arg(e.b);
    case EvKind::Wheel: return QStringLiteral("wheel %1 %2").arg(e.a).arg(e.b % 2 ? "down" : "up");
    case EvKind::Drop: return QStringLiteral("drop \"%1\" on %2").arg(e.text).arg(e.a);
    case EvKind::InputMethod: return QStringLiteral("input method \"%1\"").arg(e.text);
    case EvKind::CtrlKey: return QStringLiteral("ctrl #%1 (clipboard \"%2\")").arg(e.a % std::size(kCtrlKeys)).arg(e.text);
    case EvKind::Switch: return QStringLiteral("switch table/edit");
    }
    return {};
}

// A control takes part only while it is shown and enabled.
bool usable(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

// One run: a fresh main window, the window under test, the events in order.
class Run {
public:
    // Builds a fresh main window with every window registered and closes what load opened. It then
    // puts a known record in place, shows the main window and opens the window under test.
    explicit Run(const QString &window) : window_(window)
    {
        initState(dir_, state_);
        main_ = std::make_unique<MainWindow>(state_, ui_);
        registerAllWindows(*main_);
        main_->load();
        main_->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();

        // A record in the 400-470 MHz band with some channels of each kind.
        SetBandText(state_.band, QStringLiteral("400 - 470 MHz"));
        state_.prefs = Preferences{};
        // Uses a fixed seed, independent of the event seed, so every Run and every replay starts
        // from the same record. Each channel from 1 to 20 is kept with even odds, then 127, 128
        // and the VFO channel are added.
        QRandomGenerator rng(7);
        QList<int> numbers;
        for (int no = 1; no <= 20; ++no)
            if (rng.bounded(2) == 0)
                numbers << no;
        numbers << 127 << 128 << kVfoChannel;
        putChannels(state_.WorkData, numbers);
        // Every channel but the last gets the name "CH" plus its index, such as "CH0"; the last
        // gets an empty name.
        for (int i = 0; i + 1 < state_.WorkData.ChCount; ++i)
            state_.WorkData.Ch[std::size_t(i)].ChName.set(QByteArray("CH") + QByteArray::number(i));
        state_.WorkData.Ch[std::size_t(state_.WorkData.ChCount - 1)].ChName.set(QByteArray());
        FunctionSettings &o = state_.WorkData.opt();
        o.RadioWorkMode = 1;
        // The current channel is the first number picked. If none of 1 to 20 was kept, that is
        // 127.
        o.CurCh = Int(numbers.first());
        o.PriorityCh = 0;
        o.PowerOnDisp = kPowerOnTextEntry;
        o.PowerOnText.set("HELLO");
        storeDtmfCode(state_.WorkData.dtmf().Code[0], QStringLiteral("12A#"));
        storeMsgLine(state_.WorkData.msg().MsgLine[0], QStringLiteral("Hello radio"));
        commitFmEntry(state_.WorkData, 0, QStringLiteral("87.5"));

        main_->show();
        // Offscreen windows activate at once; a slow one still gets its events.
        if (!QTest::qWaitForWindowActive(main_.get()))
            qWarning("main window not active");
        // Any prompt raised by an event is answered OK, so no event waits on a dialog.
        ui_.prompts.fallback = Answer::Ok;
        openWindow();
    }

    ~Run()
    {
        // The dialog is deleted before the main window it is parented to. If it was already
        // destroyed, the QPointer is null and the delete does nothing.
        delete testData_;
        main_.reset();
    }

    // Applies one event; an empty text when the record and the windows agree.
    QString apply(const Ev &e)
    {
        // Reports a message when the window cannot be found or is hidden, instead of sending
        // events to nothing.
        QWidget *win = current();
        if (!win)
            return QStringLiteral("the window is gone");
        // Keys go to the focus widget only if it lies inside the window under test. Otherwise they
        // go to the window's first target, or to the window itself when it has none.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !win->isAncestorOf(focus))
            focus = targets(win).value(0, win);
        switch (e.kind) {
        case EvKind::Key:
            QTest::keyClick(focusTarget(focus), kKeys[e.a % std::size(kKeys)]);
            break;
        case EvKind::Text:
            for (QChar c : e.text) {
                // ASCII characters go through keyClick as real keys; any other character goes as a
                // key event that carries only text.
                if (c.unicode() < 128) {
                    QTest::keyClick(focusTarget(focus), char(c.unicode()), Qt::NoModifier);
                } else {
                    // A character no key of the test keyboard gives.
                    QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(focusTarget(focus), &k);
                }
            }
            break;
        case EvKind::Click: {
            // An open popup would take the click, so it is closed first.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            const QList<QWidget *> t = targets(win);
            if (t.isEmpty())
                break;
            QWidget *w = t.at(int(e.a % quint32(t.size())));
            // On a table viewport the click lands on a cell. For example, b = 131077 on 10 rows
            // and 4 columns gives row 7 (131077 % 10) and column 2 ((131077 >> 16) % 4).
            if (auto *view = qobject_cast<QTableWidget *>(w->parentWidget()); view && w == view->viewport()) {
                const int row = int(e.b % quint32(view->rowCount()));
                const int col = int((e.b >> 16) % quint32(view->columnCount()));
                // Scrolling the item into view first gives it an on-screen rectangle to click.
                view->scrollToItem(view->item(row, col));
                const QRect r = view->visualItemRect(view->item(row, col));
                QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
            } else if (qobject_cast<QPushButton *>(w) && w->objectName() == QLatin1String("CommandHelp")) {
                // The CommandHelp push button is never clicked.
                break;
            } else {
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            }
            break;
        }
        case EvKind::Wheel: {
            const QList<QWidget *> t = targets(win);
            if (t.isEmpty())
                break;
            QWidget *w = t.at(int(e.a % quint32(t.size())));
            const QPointF at(w->width() / 2.0, w->height() / 2.0);
            // An odd b turns the wheel down (-120); an even b turns it up (+120).
            QWheelEvent we(at, w->mapToGlobal(at), QPoint(), QPoint(0, e.b % 2 ? -120 : 120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &we);
            break;
        }
        case EvKind::Drop: {
            // Drops go only to line edits, at x = 2, near the start of the box.
            QList<QLineEdit *> edits;
            for (QWidget *w : targets(win))
                if (auto *le = qobject_cast<QLineEdit *>(w))
                    edits << le;
            if (edits.isEmpty())
                break;
            QLineEdit *le = edits.at(int(e.a % quint32(edits.size())));
            dropText(le, e.text, QPointF(2, le->height() / 2.0));
            break;
        }
        case EvKind::InputMethod: {
            QInputMethodEvent im;
            im.setCommitString(e.text);
            QApplication::sendEvent(focusTarget(focus), &im);
            break;
        }
        case EvKind::CtrlKey:
            // Before the shortcut, the clipboard (and the selection, where the platform has one)
            // holds the event's text, so a paste has something to insert.
            QGuiApplication::clipboard()->setText(e.text);
            if (QGuiApplication::clipboard()->supportsSelection())
                QGuiApplication::clipboard()->setText(e.text, QClipboard::Selection);
            QTest::keyClick(focusTarget(focus), kCtrlKeys[e.a % std::size(kCtrlKeys)], Qt::ControlModifier);
            break;
        case EvKind::Switch: {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            // Goes to the edit window when the table is current, otherwise to the table.
            const bool toEdit = current() == main_->childByName(QLatin1String(win::ChannelTable));
            QWidget *other = main_->OpenChild(QLatin1String(toEdit ? win::ChannelEdit : win::ChannelTable));
            if (other) {
                // Makes the new sub-window the active one and gives focus to one of its targets,
                // chosen by a.
                if (auto *sub = qobject_cast<QMdiSubWindow *>(other->parentWidget()))
                    main_->mdiArea()->setActiveSubWindow(sub);
                const QList<QWidget *> t = targets(other);
                if (!t.isEmpty())
                    t.at(int(e.a % quint32(t.size())))->setFocus(Qt::MouseFocusReason);
                // active_ changes only when the other window actually opened, so current() follows
                // the window that is showing.
                active_ = toEdit ? QLatin1String(win::ChannelEdit) : QLatin1String(win::ChannelTable);
            }
            break;
        }
        }
        // Lets the reactions to the event run before the record and the views are compared.
        QCoreApplication::processEvents();
        if (!current())
            openWindow();  // closed by its own button: the user opens it again
        // An empty string means the record and the windows agree.
        return check();
    }

private:
    // While a popup is open, keys go to its focus widget (or to the popup itself) rather than to
    // the window behind it.
    QWidget *focusTarget(QWidget *w) const
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return w;
    }

    // The test-data window is a dialog owned by this Run, not an MDI child. A hidden one is
    // deleted and a new one is shown.
    void openWindow()
    {
        if (window_ == QLatin1String(win::TestData)) {
            if (testData_ && !testData_->isVisible()) {
                delete testData_;
                testData_ = nullptr;
            }
            if (!testData_) {
                testData_ = new TestDataDialog(state_, ui_, main_.get());
                testData_->show();
            }
            return;
        }
        // active_ starts empty, so the first opening takes the window under test.
        if (active_.isEmpty())
            active_ = window_;
        QWidget *w = main_->OpenChild(active_);
        // When the window last switched to cannot open, the window under test is opened instead.
        if (!w && active_ != window_) {
            active_ = window_;
            w = main_->OpenChild(active_);
        }
    }

    // Returns the window that events go to, or null when it is missing or hidden.
    QWidget *current() const
    {
        if (window_ == QLatin1String(win::TestData))
            return testData_ && testData_->isVisible() ? testData_.data() : nullptr;
        QWidget *w = main_->childByName(active_.isEmpty() ? window_ : active_);
        return w && w->isVisible() ? w : nullptr;
    }

    // Collects usable line edits, combos, buttons and tab bars, plus the viewport of each usable
    // table, in findChildren order.
    static QList<QWidget *> targets(QWidget *win)
    {
        QList<QWidget *> t;
        for (QWidget *w : win->findChildren<QWidget *>()) {
            if (!usable(w))
                continue;
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
                || qobject_cast<QTabBar *>(w))
                t << w;
            else if (auto *view = qobject_cast<QTableWidget *>(w))
                t << view->viewport();
        }
        return t;
    }

    // ---- what the windows show against the record --------------------------

    QString check() const
    {
        // Checks the record's own rules first, then the table and the edit window whenever they
        // are open, then the one window under test.
        if (QString broken = CheckRecord(state_.WorkData, state_.band); !broken.isEmpty())
            return broken;
        if (QString broken = checkTable(); !broken.isEmpty())
            return broken;
        if (QString broken = checkEdit(); !broken.isEmpty())
            return broken;
        if (window_ == QLatin1String(win::Dtmf))
            return checkDtmf();
        if (window_ == QLatin1String(win::Radio))
            return checkFm();
        if (window_ == QLatin1String(win::EmbMsg))
            return checkMsg();
        if (window_ == QLatin1String(win::OptFeatures))
            return checkOpt();
        if (window_ == QLatin1String(win::TestData))
            return checkTestData();
        return {};
    }

    static QString mismatch(const QString &what, const QString &shown, const QString &stored)
    {
        return QStringLiteral("%1 shows \"%2\", the record \"%3\"").arg(what, shown, stored);
    }

    QString checkTable() const
    {
        // The table is checked only while it exists.
        auto *table = qobject_cast<ChannelTableWindow *>(main_->childByName(QLatin1String(win::ChannelTable)));
        if (!table)
            return {};
        auto *grid = table->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        auto *text1 = table->findChild<QLineEdit *>(QStringLiteral("Text1"));
        auto *text2 = table->findChild<QLineEdit *>(QStringLiteral("Text2"));
        const Configuration &d = state_.WorkData;
        const BandState &band = state_.band;
        // FindChannel gives a negative index for an unused channel number, so want stays empty and
        // that row's cells must be empty too.
        for (int row = 1; row <= chtable::kRows; ++row) {
            const int i = FindChannel(d, row);
            for (int col = 1; col <= chtable::kLastDataCol; ++col) {
                const QString shown = grid->item(row - 1, col)->text();
                // The transmit cell under its placed editor starts as the receive
                // frequency before anything is committed.
                if (col == 2 && row == table->editRow() && table->editCol() == 2 && !text1->isHidden())
                    continue;
                QString want;
                if (i >= 0) {
                    const Channel &e = d.Ch[std::size_t(i)];
                    switch (col) {
                    case 1: want = FreqToText(e.RxFre.text(), band); break;
                    case 2: want = TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, state_.prefs.UseOffset, band); break;
                    case 3: want = e.ChName.text(); break;
                    default: {
                        // Columns 4 and 5 share Combo1; columns 6 to 9 use Combo2 to Combo5, so
                        // column 8 reads Combo4.
                        const auto *cb = table->findChild<QComboBox *>(QStringLiteral("Combo%1").arg(col <= 5 ? 1 : col - 4));
                        const Int v = col == 4 ? e.CTCSS_DCS_Decode : col == 5 ? e.CTCSS_DCS_Encode : col == 6 ? e.TXPower
                                    : col == 7 ? e.ScanSkip : col == 8 ? e.OptSignal : e.W_N;
                        // A value the list cannot show reads as a stored entry.
                        const int own = cb->count() - (isStoredEntry(cb, cb->count() - 1) ? 1 : 0);
                        want = v >= 0 && v < own ? cb->itemText(v) : storedEntryText(state_, v);
                        break;
                    }
                    }
                }
                if (shown != want)
                    return mismatch(QStringLiteral("table row %1 column %2").arg(row).arg(col), shown, want);
            }
        }
        // The editor placed on the current cell must show that cell's text unless the user has
        // modified it.
        const int row = table->editRow(), col = table->editCol();
        if (row >= 1 && row <= chtable::kRows && col >= 1 && col <= chtable::kLastDataCol) {
            const QString cell = grid->item(row - 1, col)->text();
            if ((col == 1 || col == 2) && !text1->isHidden() && !text1->isModified() && text1->text() != cell)
                return mismatch(QStringLiteral("table frequency editor"), text1->text(), cell);
            if (col == 3 && !text2->isHidden() && !text2->isModified() && text2->text() != TrimFixed(cell))
                return mismatch(QStringLiteral("table name editor"), text2->text(), cell);
            if (col >= 4) {
                const auto *cb = table->findChild<QComboBox *>(QStringLiteral("Combo%1").arg(col <= 5 ? 1 : col - 4));
                // A list editor is not compared while its popup is open or while its cell is
                // empty.
                if (!cb->isHidden() && !cell.isEmpty() && cb->currentText() != cell && !cb->view()->isVisible())
                    return mismatch(QStringLiteral("table list editor in column %1").arg(col), cb->currentText(), cell);
            }
        }
        return {};
    }

    QString checkEdit() const
    {
        QWidget *edit = main_->childByName(QLatin1String(win::ChannelEdit));
        // The edit window is checked only while it is shown.
        if (!edit || !edit->isVisible())
            return {};
        auto *combo1 = edit->findChild<QComboBox *>(QStringLiteral("Combo1"));
        // Combo1's index is zero-based while channel numbers start at 1.
        const int ch = combo1->currentIndex() + 1;
        const int i = FindChannel(state_.WorkData, ch);
        const BandState &band = state_.band;
        auto box = [edit](const QString &name) { return edit->findChild<QLineEdit *>(name); };
        // A modified box is mid-edit, so it is not compared.
        auto compare = [](QLineEdit *b, const QString &want) -> QString {
            if (b->isModified() || b->text() == want)
                return {};
            return mismatch(QStringLiteral("edit window %1").arg(b->objectName()), b->text(), want);
        };
        // A channel number with no channel must show an empty receive box.
        if (i < 0)
            return compare(box(QStringLiteral("Text1")), QString());
        const Channel &e = state_.WorkData.Ch[std::size_t(i)];
        QString broken = compare(box(QStringLiteral("Text1")), FreqToText(e.RxFre.text(), band));
        if (broken.isEmpty())
            broken = compare(box(QStringLiteral("Text2")), TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir,
                                                                          state_.prefs.UseOffset, band));
        // The name is checked only for channels below the VFO, across eight one-letter boxes. For
        // example, "CH12" fills four boxes and leaves four empty.
        if (broken.isEmpty() && ch < kVfoChannel) {
            const QString name = e.ChName.text();
            for (int k = 0; k < 8 && broken.isEmpty(); ++k)
                broken = compare(box(arrayName("Text3", k)), name.mid(k, 1));
        }
        if (broken.isEmpty())
            broken = compare(box(QStringLiteral("Text4")), e.IdCode.text());
        // In the same order as Combo2(0) to Combo2(7).
        const Int values[] = {e.CTCSS_DCS_Decode, e.CTCSS_DCS_Encode, e.TXPower, e.OptSignal, e.PTTID,
                              e.W_N,              e.BCLockout,        e.Reverse_TalkAround};
        for (int k = 0; k < 8 && broken.isEmpty(); ++k) {
            const auto *c = edit->findChild<QComboBox *>(arrayName("Combo2", k));
            const int own = c->count() - (isStoredEntry(c, c->count() - 1) ? 1 : 0);
            const bool listed = values[k] >= 0 && values[k] < own;
            const QString want = listed ? c->itemText(values[k]) : storedEntryText(state_, values[k]);
            // A list is not compared while its popup is open.
            if (c->currentText() != want && !c->view()->isVisible())
                broken = mismatch(QStringLiteral("edit window list %1").arg(c->objectName()), c->currentText(), want);
        }
        return broken;
    }

    QWidget *win() const { return main_->childByName(window_); }

    QString checkDtmf() const
    {
        QWidget *w = win();
        if (!w)
            return {};
        DtmfSettings &d = state_.WorkData.dtmf();
        const DtmfCode *special[] = {&d.PttIdBot, &d.PttIdEot, &d.StunCode, &d.KillCode};
        // Text1(0) to Text1(3) hold the four special codes and the Text2 boxes hold the numbered
        // codes. Both sides are compared with blanks trimmed.
        for (int k = 0; k < 4 + kDtmfCodes; ++k) {
            const auto *b = w->findChild<QLineEdit *>(k < 4 ? arrayName("Text1", k) : arrayName("Text2", k - 4));
            const QString want = dtmfCodeText(k < 4 ? *special[k] : d.Code[std::size_t(k - 4)]);
            if (TrimFixed(b->text()) != TrimFixed(want))
                return mismatch(b->objectName(), b->text(), want);
        }
        const Int lists[] = {d.DtmfSignal, d.CallAlert, d.AutoAnswer, d.SepCode, d.GroupCode, d.AutoResetTime};
        for (int k = 0; k < 6; ++k) {
            const auto *c = w->findChild<QComboBox *>(arrayName("Combo2", k));
            // A list is compared only while its popup is closed.
            if (!c->view()->isVisible() && c->currentIndex() != listIndexOrFirst(lists[k], c->count()))
                return mismatch(c->objectName(), c->currentText(), QString::number(lists[k]));
        }
        const auto *side = w->findChild<QCheckBox *>(QStringLiteral("Check1"));
        // The box must be checked exactly when Sidetone is 1.
        if (side->isChecked() != (d.Sidetone == 1))
            return mismatch(QStringLiteral("side tone box"), QString::number(side->isChecked()), QString::number(d.Sidetone));
        return {};
    }

    QString checkFm() const
    {
        QWidget *w = win();
        if (!w)
            return {};
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        // Grid row r shows RadioFre[r - 1].
        for (int r = 1; r <= kFmChannels; ++r) {
            const QString want = fmCellText(state_.WorkData.RadioFre[std::size_t(r - 1)], state_.band);
            if (grid->item(r, 1)->text() != want)
                return mismatch(QStringLiteral("FM row %1").arg(r), grid->item(r, 1)->text(), want);
        }
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
        if (edit->isVisible() && !edit->isModified()) {
            // The row under the editor is found from the editor's geometry. Its text is compared
            // through numberOf, not character by character.
            const int r = grid->rowAt(edit->geometry().center().y());
            if (r >= 1 && numberOf(edit->text()) != numberOf(grid->item(r, 1)->text()))
                return mismatch(QStringLiteral("FM editor on row %1").arg(r), edit->text(), grid->item(r, 1)->text());
        }
        return {};
    }

    QString checkMsg() const
    {
        QWidget *w = win();
        if (!w)
            return {};
        for (int i = 0; i < kMsgLines; ++i) {
            const auto *b = w->findChild<QLineEdit *>(arrayName("Text1", i));
            // The box shows what the line holds: either what was just stored
            // from it (storing its text again gives the line's bytes; a typed
            // trailing blank is a stored byte) or the line as the reading rule
            // gives it when the window opens (trailing blanks dropped).
            const FixedText<16> &line = state_.WorkData.msg().MsgLine[std::size_t(i)];
            FixedText<16> shown;
            storeMsgLine(shown, b->text());
            if (!(shown == line) && b->text() != msgLineText(line))
                return mismatch(b->objectName(), b->text(), QString::fromLatin1(line.raw()));
        }
        return {};
    }

    QString checkOpt() const
    {
        QWidget *w = win();
        if (!w)
            return {};
        const FunctionSettings &o = state_.WorkData.opt();
        const QStringList boxes = optfeat::powerOnBoxes(o);
        // Compared with blanks trimmed on both sides.
        for (int i = 0; i < optfeat::kPowerOnBoxes; ++i) {
            const auto *b = w->findChild<QLineEdit *>(arrayName("Text1", i));
            if (b->text().trimmed() != boxes.value(i).trimmed())
                return mismatch(b->objectName(), b->text(), boxes.value(i));
        }
        for (int j = 0; j < optfeat::kCheckCount; ++j) {
            const auto *b = w->findChild<QCheckBox *>(arrayName("Check1", j));
            Int FunctionSettings::*f = optfeat::fieldOf(optfeat::settingIdOfCheck(j));
            // Only boxes that are shown and tied to a field are compared.
            if (f && b->isVisible() && b->isChecked() != (o.*f != 0))
                return mismatch(b->objectName(), QString::number(b->isChecked()), QString::number(o.*f));
        }
        return {};
    }

    QString checkTestData() const
    {
        if (!testData_)
            return {};
        for (int i = 0; i < TestDataDialog::kBoxes; ++i) {
            const auto *b = testData_->findChild<QLineEdit *>(arrayName("Text1", i));
            // A box's text must come back unchanged from testDataBoxText.
            if (b->text() != testDataBoxText(b->text()))
                return QStringLiteral("test data box %1 shows \"%2\"").arg(i).arg(b->text());
        }
        return {};
    }

    // window_ is the window under test; active_ is the table or edit window that events currently
    // go to.
    QString window_;
    QString active_;
    TestAppDir dir_;
    // Declared mutable so the const check methods can reach the record through its accessors.
    mutable AppState state_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> main_;
    // Turns null by itself if the dialog is destroyed elsewhere.
    QPointer<TestDataDialog> testData_;
};

// The step that fails first, or -1.
int failingStep(const QString &window, const QList<Ev> &events, QString *why = nullptr)
{
    // Uses a fresh Run on each call, so every replay starts from the same record and windows.
    Run run(window);
    for (int i = 0; i < events.size(); ++i) {
        const QString broken = run.apply(events.at(i));
        if (!broken.isEmpty()) {
            if (why)
                *why = broken;
            return i;
        }
    }
    return -1;
}

// Removes events (halves, then smaller chunks, then single ones) while the
// list still fails; bounded, so a slow failure still reports.
QList<Ev> shrink(const QString &window, QList<Ev> events)
{
    // At most 150 replays, each one a full Run.
    int budget = 150;
    // Chunk sizes halve each pass: a list of 40 events tries chunks of 20, 10, 5, 2 and 1.
    for (int chunk = qMax(1, int(events.size()) / 2); chunk >= 1 && budget > 0; chunk /= 2) {
        for (int at = 0; at + chunk <= events.size() && budget > 0;) {
            QList<Ev> shorter = events;
            shorter.remove(at, chunk);
            --budget;
            const int step = failingStep(window, shorter);
            // If the shorter list still fails, it is cut after its new failing step and the same
            // position is tried again. Otherwise the position moves past this chunk.
            if (step >= 0)
                events = shorter.mid(0, step + 1);
            else
                at += chunk;
        }
    }
    return events;
}

QList<quint32> seedsFromEnv(const QList<quint32> &fixed)
{
    const QByteArray env = qgetenv("LX_FUZZ_SEEDS");
    // When the variable is unset, the fixed seeds are used.
    if (env.isEmpty())
        return fixed;
    QList<quint32> seeds;
    if (env.contains(',')) {
        // A comma list gives exactly those seeds; any part that is not a number reads as 0.
        for (const QByteArray &s : env.split(','))
            seeds << s.trimmed().toUInt();
    } else {
        // A count gives n consecutive seeds from a fresh system-random base, so they differ on
        // each run. base + i wraps around past 2^32.
        const int n = env.toInt();
        const quint32 base = QRandomGenerator::system()->generate();
        for (int i = 0; i < n; ++i)
            seeds << base + quint32(i);
    }
    return seeds;
}

} // namespace

class TestWindowFuzz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateUserSettings(); }

    // Opening and closing every window, switching the language and the habits
    // back and forth, then saving, gives the file that was opened, byte for
    // byte, even with values no window can type or show.
    void untouchedConfigurationSavesTheSameBytes()
    {
        // Uses its own main window rather than a Run, so it starts from the file on disk.
        TestAppDir dir;
        AppState state;
        dir.init(state);
        FakeUi ui;
        MainWindow main(state, ui);
        registerAllWindows(main);
        main.load();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        SetBandText(state.band, QStringLiteral("400 - 470 MHz"));
        // The third channel, number 5, gets values the windows can neither type nor show.
        putChannels(state.WorkData, {1, 2, 5, 128, kVfoChannel});
        Channel &odd = state.WorkData.Ch[2];
        odd.OffsetDir = 2;
        odd.OffsetFre.set("0500000");
        odd.CTCSS_DCS_Decode = 1074;
        odd.BCLockout = 2;  // a tone lock without a tone
        DtmfSettings &dt = state.WorkData.dtmf();
        storeDtmfCode(dt.Code[2], QStringLiteral("1X3"));
        dt.PttIdBot.CodeLen = 5;
        dt.PttIdBot.Digits.set("ab*#9");
        dt.SepCode = 16;
        dt.DtmfRate = 0;
        state.WorkData.msg().MsgLine[1].setWithNul(QByteArray("Caf\xe9"));
        state.WorkData.RadioFre[3].FmEmpty = 0;
        state.WorkData.RadioFre[3].FmFre.set("08750001");
        // Function settings no list can show: a step beyond its list, PF1
        // functions other than the fixed ones, channels not offered.
        FunctionSettings &o = state.WorkData.opt();
        o.FreStep = 12;
        o.Pf1Long = 3;
        o.Pf1Short = 0;
        o.CurCh = 7;
        o.CurFmCh = 2;
        o.PriorityCh = 9;
        o.VoxTone = 2;
        o.ChDispMode = 0;
        o.ChDispSub = 1;
        const QString path = dir.file(QStringLiteral("site.dat"));
        // Saved first, so the test opens a file whose bytes are known.
        QVERIFY(SaveDataFile(state, path, &ui.prompts).ok);
        const QByteArray before = readBytes(path);
        QCOMPARE(before.size(), 10731);

        ui.openPaths << path;
        // fileOpen takes the path queued in openPaths.
        QVERIFY(main.fileOpen());
        const char *const windows[] = {win::ChannelTable, win::ChannelEdit, win::OptFeatures, win::Dtmf,
                                       win::Radio,        win::EmbMsg,      win::RadioInfo};
        // Opens each window in turn and moves focus through its controls.
        auto visitAll = [&] {
            for (const char *name : windows) {
                QWidget *w = main.OpenChild(QLatin1String(name));
                QVERIFY2(w, name);
                // Focus passes through each control once, as a user looking around.
                for (QWidget *c : w->findChildren<QWidget *>())
                    if (c->isVisible() && c->isEnabled() && c->focusPolicy() != Qt::NoFocus)
                        c->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
            }
        };
        visitAll();
        // Switches to language 1, then back to 0, visiting every window after each switch.
        for (int language : {1, 0}) {
            // The fake UI answers the language dialog by setting Combo1 and clicking OK.
            ui.onDialog = [language](QDialog &d) {
                d.findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(language);
                return clickButton(d, "CommandOK");
            };
            main.findChild<QAction *>(QStringLiteral("mnuLanguage"))->trigger();
            visitAll();
        }
        // Toggling Check1(4) twice leaves the habits as they began.
        for (int twice = 0; twice < 2; ++twice) {
            ui.onDialog = [](QDialog &d) {
                d.findChild<QAbstractButton *>(QStringLiteral("Check1(4)"))->click();
                return clickButton(d, "CommandOK");
            };
            main.findChild<QAction *>(QStringLiteral("MnuCHHabits"))->trigger();
            visitAll();
        }
        ui.onDialog = nullptr;  // the test-data window: opened and cancelled
        main.findChild<QAction *>(QStringLiteral("mnuTestData"))->trigger();
        main.closeAllWindows();
        QCoreApplication::processEvents();

        ui.prompts.fallback = Answer::Ok;  // yes, save over the file
        QVERIFY(main.fileSave());
        const QByteArray after = readBytes(path);
        // The loop names the first changed byte; the QCOMPARE after it compares the whole arrays,
        // size included.
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(after.at(i) == before.at(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        QCOMPARE(after, before);
    }

    void randomEvents_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<quint32>("seed");
        // Without LX_FUZZ_SEEDS, seeds 1 and 2 are used.
        const QList<quint32> seeds = seedsFromEnv({1u, 2u});
        // Every window is run against every seed.
        for (const char *w : {win::ChannelTable, win::ChannelEdit, win::OptFeatures, win::Dtmf, win::Radio,
                              win::EmbMsg, win::TestData})
            for (quint32 seed : seeds)
                QTest::addRow("%s seed %u", w, seed) << QString::fromLatin1(w) << seed;
    }

    void randomEvents()
    {
        QFETCH(QString, window);
        QFETCH(quint32, seed);
        // 150 events per seed unless LX_FUZZ_EVENTS is set.
        const int count = qEnvironmentVariableIsSet("LX_FUZZ_EVENTS") ? qEnvironmentVariableIntValue("LX_FUZZ_EVENTS") : 150;
        // Only the table and edit windows get switch events.
        const bool channels = window == QLatin1String(win::ChannelTable) || window == QLatin1String(win::ChannelEdit);
        const QList<Ev> events = makeEvents(seed, count, channels);
        QString why;
        // First full pass; a passing run ends the row here.
        const int step = failingStep(window, events, &why);
        if (step < 0)
            return;
        // Shrinking starts from the events up to and including the failing one.
        const QList<Ev> shortest = shrink(window, events.mid(0, step + 1));
        QString shortWhy;
        // The shortest list is run once more to get its own failure message.
        failingStep(window, shortest, &shortWhy);
        QStringList lines;
        for (const Ev &e : shortest)
            lines << QStringLiteral("  ") + describe(e);
        QFAIL(qPrintable(QStringLiteral("%1, seed %2: event %3 broke the record or its view: %4\n"
                                        "shortest list (%5 events, last one: %6):\n%7")
                             .arg(window).arg(seed).arg(step).arg(why).arg(shortest.size()).arg(shortWhy,
                                                                                                 lines.join('\n'))));
    }
};

QTEST_MAIN(TestWindowFuzz)
#include "test_window_fuzz.moc"
