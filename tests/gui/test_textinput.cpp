// The one way in for text boxes and drop-downs: typed keys, an input method,
// a drop and the X11 selection all give the box the same text, and a wheel
// turned over a drop-down never changes its choice.

#include "gui/guifixture.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/textinput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace lx;

// Registers InputKind with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(lx::InputKind)

namespace {

// The four routes by which text can reach a box. Data rows store them as int.
enum class Path { Keys, InputMethod, Drop, Selection };

// Keys sends one key press per character, with key code 0 and the character as its text, so
// characters that no key produces still arrive. InputMethod commits the whole string in one event.
void deliver(QLineEdit *e, Path path, const QString &text)
{
    switch (path) {
    case Path::Keys:
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
        break;
    case Path::InputMethod: {
        QInputMethodEvent im;
        im.setCommitString(text);
        QApplication::sendEvent(e, &im);
        break;
    }
    // Drops near the right edge, past any text already in the box.
    case Path::Drop:
        lx::test::dropText(e, text, QPointF(e->width() - 2, e->height() / 2.0));
        break;
    case Path::Selection:
        // Puts the text on the X11 selection; the middle click in the box then inserts it.
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(e, Qt::MiddleButton, {}, QPoint(e->width() - 2, e->height() / 2));
        break;
    }
}

} // namespace

class TestTextInput : public QObject {
    Q_OBJECT

private slots:
    // Each of the eight rows runs on all four paths, 32 rows in all, named like "digits, path 2".
    void everyPathFilters_data()
    {
        QTest::addColumn<InputKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<int>("path");
        // For example, the Frequency rule turns "4x5.abc" into "45.": digits and the point stay,
        // letters go.
        struct Row { const char *name; InputKind kind; const char *text; const char *box; };
        const Row rows[] = {
            {"name", InputKind::Name, "ab-c!xyz", "ABCXYZ"},
            {"name, blank and accent", InputKind::Name, "a b\u00e9", "AB"},
            {"frequency", InputKind::Frequency, "4x5.abc", "45."},
            {"signed frequency", InputKind::SignedFrequency, "+5 MHz", "+5"},
            {"digits", InputKind::Digits, "1a2-3", "123"},
            {"dtmf", InputKind::Dtmf, "ab*#9xe", "AB*#9"},
            {"ascii", InputKind::Ascii, "Caf\u00e9 \u4e2d!", "Caf !"},
            {"power-on", InputKind::PowerOn, "Hi there!", "Hithere"},
        };
        for (const Row &r : rows)
            for (Path p : {Path::Keys, Path::InputMethod, Path::Drop, Path::Selection})
                QTest::addRow("%s, path %d", r.name, int(p))
                    << r.kind << QString::fromUtf8(r.text) << QString::fromUtf8(r.box) << int(p);
    }

    void everyPathFilters()
    {
        QFETCH(InputKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, boxText);
        QFETCH(int, path);
        // The selection path needs a platform selection. On other platforms only those rows are
        // skipped.
        if (Path(path) == Path::Selection && !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no X11 selection");
        QLineEdit e;
        makeToolTextBox(&e);
        setInputKind(&e, kind);
        e.resize(200, 24);
        QString edited;
        // QLineEdit emits textEdited only for user edits, so capturing the filtered text here
        // shows that the arrival counted as one. The last emission wins.
        connect(&e, &QLineEdit::textEdited, [&edited](const QString &t) { edited = t; });
        deliver(&e, Path(path), text);
        QCOMPARE(e.text(), boxText);
        // filterInput on the raw text must give what every path gave, so one rule serves all
        // routes.
        QCOMPARE(filterInput(kind, text), boxText);
        QCOMPARE(edited, boxText);  // counts as the user's edit
    }

    void storedTextStaysUntilEdited()
    {
        // Only what arrives is filtered: a stored text the rule would refuse
        // shows as it is, and typing beside it keeps it.
        QLineEdit e;
        makeToolTextBox(&e);
        setInputKind(&e, InputKind::Dtmf);
        e.setText(QStringLiteral("1X3"));
        // Moves the cursor to the end without selecting, so the keys land after the stored "1X3".
        // The "y" is refused, the "4" is kept, and the stored "X" stays.
        e.end(false);
        deliver(&e, Path::Keys, QStringLiteral("4y"));
        QCOMPARE(e.text(), QStringLiteral("1X34"));
    }

    void clipboardKeysDoNothing()
    {
        QLineEdit e;
        makeToolTextBox(&e);
        QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));
        // Ctrl+V must paste nothing and no context menu is offered, so the clipboard is no way in.
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.text(), QString());
        QCOMPARE(e.contextMenuPolicy(), Qt::NoContextMenu);
    }

    void wheelNeverChoosesAndScrollsTheGrid()
    {
        QTableWidget grid(100, 2);
        grid.resize(200, 200);
        // The combo lives in the grid's viewport, as a list editor placed on a cell would.
        QComboBox combo(grid.viewport());
        combo.addItems({"Low", "High", "Mid"});
        combo.setCurrentIndex(1);
        wheelNeverChooses(&combo, &grid);
        int activated = 0;
        connect(&combo, &QComboBox::activated, [&activated] { ++activated; });
        grid.show();
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int top = grid.verticalScrollBar()->value();
        const QPointF at(combo.width() / 2.0, combo.height() / 2.0);
        // An angle delta of -120 is one notch turned down, which raises the vertical scroll bar's
        // value.
        QWheelEvent we(at, combo.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &we);
        QCOMPARE(combo.currentIndex(), 1);
        QCOMPARE(activated, 0);
        QVERIFY(grid.verticalScrollBar()->value() > top);
        // StrongFocus takes focus by tab and by click, but not by wheel.
        QCOMPARE(combo.focusPolicy(), Qt::StrongFocus);
    }
};

QTEST_MAIN(TestTextInput)
#include "test_textinput.moc"
