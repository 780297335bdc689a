// The shell's dialogs: preferences, programming password, port, language,
// progress, about, and the message boxes of the core's questions.

#include "guifixture.h"
#include "state/appstate.h"
#include "state/ini.h"
#include "state/settingsfiles.h"
#include "shell/ui/aboutdialog.h"
#include "shell/ui/preferencesdialog.h"
#include "shell/ui/passworddialog.h"
#include "shell/ui/progressdialog.h"
#include "shell/ui/portdialog.h"
#include "shell/ui/languagedialog.h"
#include "shell/ui/uiservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace lx;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads a key from the "language" section of the setup file. The port tests use it too, because
// their values are stored in that section.
QString setupValue(const AppState &s, const char *key)
{
    return iniRead(s.paths.mysetupIni(), QStringLiteral("language"), QLatin1String(key));
}

} // namespace

// Each test gets a new `TestAppDir` initialised into the shared `state`, and `cleanup` destroys
// it.
class TestDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        dir->init(state);
    }

    void cleanup() { dir.reset(); }

    void habitsFile_data()
    {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QByteArray>("bytes");
        // The habits file is 10 bytes, two per check box in box order: FFFF when checked and 0000
        // when not. Box 0 sets bytes 0–1 and box 4 sets bytes 8–9.
        QTest::newRow("first only") << QList<int>{0} << QByteArray::fromHex("FFFF0000000000000000");
        QTest::newRow("last only") << QList<int>{4} << QByteArray::fromHex("0000000000000000FFFF");
        QTest::newRow("none") << QList<int>{} << QByteArray(10, '\0');
        QTest::newRow("paste pair") << QList<int>{0, 1} << QByteArray::fromHex("FFFFFFFF000000000000");
    }

    void habitsFile()
    {
        QFETCH(QList<int>, checked);
        QFETCH(QByteArray, bytes);
        // The file must not exist beforehand, so the bytes compared below are the ones the dialog
        // wrote.
        QVERIFY(!QFile::exists(state.paths.habitFile()));
        PreferencesDialog dlg(state);
        QCOMPARE(dlg.windowTitle(), state.langText(25006));
        QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("CommandOK"))->text(), state.langText(9017));
        QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("CommandCancel"))->text(), state.langText(9018));
        // Five boxes, labelled with texts 25007 to 25011 and all unchecked at the start. Each is
        // then set according to the row.
        for (int i = 0; i < 5; ++i) {
            auto *box = dlg.findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(i));
            QVERIFY(box);
            QCOMPARE(box->text(), state.langText(25007 + i));
            QVERIFY(!box->isChecked());
            box->setChecked(checked.contains(i));
        }
        QCOMPARE(lx::test::clickButton(dlg, "CommandOK"), int(QDialog::Accepted));
        QCOMPARE(fileBytes(state.paths.habitFile()), bytes);
        // Box 0 maps to `PasteNoAsk` and box 4 to `UseOffset`.
        QCOMPARE(state.prefs.PasteNoAsk, checked.contains(0));
        QCOMPARE(state.prefs.UseOffset, checked.contains(4));
    }

    void habitsCancelChangesNothing()
    {
        // A preference already set must show up as box 2 checked when the dialog opens.
        state.prefs.DeleteNoAsk = true;
        PreferencesDialog dlg(state);
        auto *box = dlg.findChild<QCheckBox *>(QStringLiteral("Check1(2)"));
        QVERIFY(box->isChecked());
        box->setChecked(false);
        dlg.findChild<QCheckBox *>(QStringLiteral("Check1(0)"))->setChecked(true);
        // Cancel leaves both preferences as they were and writes no habits file.
        lx::test::clickButton(dlg, "CommandCancel");
        QVERIFY(state.prefs.DeleteNoAsk);
        QVERIFY(!state.prefs.PasteNoAsk);
        QVERIFY(!QFile::exists(state.paths.habitFile()));
    }

    void password_data()
    {
        QTest::addColumn<QString>("before");
        // "\b" is a marker that only clears the box; any other non-empty value replaces the text
        // key by key.
        QTest::addColumn<QString>("typed");  // empty: leave the box as it is
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("after");
        QTest::newRow("shown and kept") << "1234" << QString() << "CommandOK" << "1234";
        QTest::newRow("cleared") << "1234" << "\b" << "CommandOK" << "";
        // "12 " is saved as "12", and "123456" as its first four digits.
        QTest::newRow("trailing blank") << "" << "12 " << "CommandOK" << "12";
        QTest::newRow("cut to four") << "" << "123456" << "CommandOK" << "1234";
        QTest::newRow("cancel") << "77" << "99" << "CommandCancel" << "77";
    }

    void password()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, after);
        state.ProgramPassword = before;
        PasswordDialog dlg(state);
        auto *text = dlg.findChild<QLineEdit *>(QStringLiteral("Text1"));
        QVERIFY(text);
        QCOMPARE(dlg.windowTitle(), state.langText(23100));
        QCOMPARE(text->text(), before);
        QCOMPARE(text->echoMode(), QLineEdit::Password);
        if (typed == QLatin1String("\b"))
            text->clear();
        else if (!typed.isEmpty()) {
            text->clear();
            QTest::keyClicks(text, typed);
        }
        lx::test::clickButton(dlg, qPrintable(button));
        QCOMPARE(state.ProgramPassword, after);
    }

    void passwordBoxRefusesOtherCharacters()
    {
        PasswordDialog dlg(state);
        auto *text = dlg.findChild<QLineEdit *>(QStringLiteral("Text1"));
        QTest::keyClicks(text, QStringLiteral("1"));
        // An accented character arrives as a raw key event. It and the pasted "99" must both leave
        // the text at "12".
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(text, &accented);
        QTest::keyClicks(text, QStringLiteral("2"));
        QCOMPARE(text->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::keySequence(text, QKeySequence::Paste);
        QCOMPARE(text->text(), QStringLiteral("12"));
    }

    void portDialogFollowsDiscovery()
    {
        // Port 2 is option index 1, because option i stands for port i+1: option 9 reads "...10".
        // Handshaking 2 selects index 2 of `Combo2`.
        state.port.comPort = 2;
        state.port.handshaking = 2;
        link::PortScan scan;
        scan.present[1] = true;
        scan.devices << QStringLiteral("/dev/ttyUSB0");
        PortDialog dlg(state, nullptr, [&scan] { return scan; });
        QCOMPARE(dlg.windowTitle(), state.langText(22000));
        auto option = [&dlg](int i) { return dlg.findChild<QRadioButton *>(QStringLiteral("Option1(%1)").arg(i)); };
        QCOMPARE(option(9)->text(), state.langText(22002) + QStringLiteral("10"));
        QVERIFY(option(1)->isChecked());
        QVERIFY(option(1)->isEnabled());
        QVERIFY(!option(9)->isEnabled());
        QCOMPARE(dlg.findChild<QComboBox *>(QStringLiteral("Combo2"))->currentIndex(), 2);
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Handshaking"));

        // Port 2 goes away, port 10 and a second adapter arrive.
        scan.present[1] = false;
        // Port 2 disappears, port 10 appears and a second adapter is added. The re-scan timer must
        // pick this up within the 3 s timeout.
        scan.present[9] = true;
        scan.devices << QStringLiteral("/dev/ttyUSB1");
        QVERIFY(dlg.recommTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(option(9)->isEnabled(), 3000);
        // The checked port stays checked even after it is disabled.
        QVERIFY(option(1)->isChecked());
        QVERIFY(!option(1)->isEnabled());
        auto *devices = dlg.findChild<QComboBox *>(QStringLiteral("ComboDevice"));
        // Index 0 holds the numbered-port entry, so a found adapter must sit after it.
        QVERIFY(devices->findData(QStringLiteral("/dev/ttyUSB1")) > 0);

        option(9)->setChecked(true);
        dlg.findChild<QComboBox *>(QStringLiteral("Combo2"))->setCurrentIndex(1);
        devices->setCurrentIndex(devices->findData(QStringLiteral("/dev/ttyUSB1")));
        lx::test::clickButton(dlg, "CommandOK");
        // Accepting stops the re-scan timer. The port, handshaking and device are then saved both
        // in the state and in the setup file.
        QVERIFY(!dlg.recommTimer()->isActive());
        QCOMPARE(state.port.comPort, 10);
        QCOMPARE(state.port.handshaking, 1);
        QCOMPARE(state.port.comDevice, QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(setupValue(state, "comPort"), QStringLiteral("10"));
        QCOMPARE(setupValue(state, "Handshaking"), QStringLiteral("1"));
        QCOMPARE(setupValue(state, "comDevice"), QStringLiteral("/dev/ttyUSB1"));
    }

    void portDialogKeepsAChosenDeviceThatIsGone()
    {
        state.port.comDevice = QStringLiteral("/dev/ttyACM7");
        PortDialog dlg(state, nullptr, [] { return link::PortScan{}; });
        auto *devices = dlg.findChild<QComboBox *>(QStringLiteral("ComboDevice"));
        // A saved device that the scan does not list is still shown as the current choice.
        QCOMPARE(devices->currentData().toString(), QStringLiteral("/dev/ttyACM7"));
        // Choosing index 0 clears the device on OK, both in the state and in the file.
        devices->setCurrentIndex(0);  // back to the numbered port
        lx::test::clickButton(dlg, "CommandOK");
        QCOMPARE(state.port.comDevice, QString());
        QCOMPARE(setupValue(state, "comDevice"), QString());
    }

    void portDialogCancelWritesNothing()
    {
        state.port.comPort = 20;  // no choice for it: the dialog shows port 1
        link::PortScan scan;
        // Every port is present, so port 20 falls back to the first option only because no option
        // exists for it.
        scan.present.fill(true);
        PortDialog dlg(state, nullptr, [scan] { return scan; });
        auto *first = dlg.findChild<QRadioButton *>(QStringLiteral("Option1(0)"));
        QVERIFY(first->isChecked());
        dlg.findChild<QRadioButton *>(QStringLiteral("Option1(4)"))->setChecked(true);
        lx::test::clickButton(dlg, "CommandCancel");
        QCOMPARE(state.port.comPort, 20);
        // Cancel writes nothing: the setup file is never created.
        QVERIFY(!QFile::exists(state.paths.mysetupIni()));
    }

    void languageDialog_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("applied");
        QTest::addColumn<QString>("written");
        // Combo index 1 saves language number 2, while `applied` stays 1 in every row. Cancel
        // leaves the number at 1 and writes no key.
        QTest::newRow("chinese") << 1 << "CommandOK" << 2 << 1 << "2";
        QTest::newRow("same") << 0 << "CommandOK" << 1 << 1 << "1";
        QTest::newRow("cancel") << 1 << "CommandCancel" << 1 << 1 << "";
    }

    void languageDialog()
    {
        QFETCH(int, index);
        QFETCH(QString, button);
        QFETCH(int, number);
        QFETCH(int, applied);
        QFETCH(QString, written);
        LanguageDialog dlg(state);
        auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("Combo1"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), state.langText(23003));
        QCOMPARE(combo->currentIndex(), 0);
        combo->setCurrentIndex(index);
        lx::test::clickButton(dlg, qPrintable(button));
        QCOMPARE(state.language.number, number);
        QCOMPARE(state.language.applied, applied);
        QCOMPARE(setupValue(state, "CurrentLanguage"), written);
    }

    void progressRefusesToCloseWhileBusy()
    {
        bool busy = true;
        ProgressDialog dlg(state, 1);
        // The busy callback is polled: while it returns true, both `close` and Escape are refused.
        dlg.setBusy([&busy] { return busy; });
        QCOMPARE(dlg.windowTitle(), state.langText(9027));
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("0%"));
        dlg.show();
        QVERIFY(!dlg.close());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        // The value shows on the bar and as a percentage in `Label2`.
        dlg.setProgressValue(37);
        QCOMPARE(dlg.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 37);
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("37%"));
        busy = false;
        QVERIFY(dlg.close());
        ProgressDialog running(state, 2);
        running.setBusy([] { return true; });
        running.show();
        // `finish` closes the dialog even though the busy callback still returns true. A dialog of
        // kind 2 uses title 9028, kind 1 uses 9027.
        running.finish();  // the end of the transfer closes it
        QVERIFY(!running.isVisible());
        QCOMPARE(running.windowTitle(), state.langText(9028));
    }

    void aboutTexts()
    {
        AboutDialog dlg(state);
        QCOMPARE(dlg.windowTitle(), state.langText(24000));
        const struct {
            const char *name;
            int id;
        } labels[] = {{"lblTitle", 24001}, {"lblVersion", 24002}, {"lblDescription", 24003}, {"lblDisclaimer", 24004}};
        for (const auto &l : labels)
            QCOMPARE(dlg.findChild<QLabel *>(QLatin1String(l.name))->text(), state.langText(l.id));
        QCOMPARE(lx::test::clickButton(dlg, "cmdOK"), int(QDialog::Accepted));
    }

    void messageBoxText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        // An empty text means the id's language text is shown; a given text wins over the id.
        QTest::newRow("language text") << 9002 << QString() << QString() << QString();
        QTest::newRow("fixed text wins") << 9002 << "PassWord Failure!" << QString() << "PassWord Failure!";
        // The detail is added after a blank line and keeps its markup as literal characters.
        QTest::newRow("detail below") << 0 << "Port failed" << "/dev/ttyS0: <b>denied</b>"
                                      << "Port failed\n\n/dev/ttyS0: <b>denied</b>";
        // CR LF line ends become plain LF.
        QTest::newRow("line breaks") << 0 << "one\r\ntwo" << QString() << "one\ntwo";
    }

    void messageBoxText()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        // Empty expected text is replaced with the language text for the id. It must not itself be
        // empty, or the check would prove nothing.
        if (shown.isEmpty())
            shown = state.langText(id);
        QVERIFY(!shown.isEmpty());
        Prompt p{id, text, Buttons::Ok, Icon::None, {}, detail};
        QCOMPARE(MessageBoxPrompt::textOf(state, p), shown);
    }

    void messageBoxIsPlainTextAndMapsButtons_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Buttons::YesNoCancel << int(QMessageBox::Yes) << Answer::Yes;
        QTest::newRow("no") << Buttons::YesNoCancel << int(QMessageBox::No) << Answer::No;
        QTest::newRow("cancel") << Buttons::YesNoCancel << int(QMessageBox::Cancel) << Answer::Cancel;
        QTest::newRow("retry") << Buttons::RetryCancel << int(QMessageBox::Retry) << Answer::Retry;
        QTest::newRow("ok") << Buttons::OkCancel << int(QMessageBox::Ok) << Answer::Ok;
        // Escape, shown as -1, answers Cancel.
        QTest::newRow("escape") << Buttons::OkCancel << -1 << Answer::Cancel;
    }

    void messageBoxIsPlainTextAndMapsButtons()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, press);
        QFETCH(Answer, answer);
        MessageBoxPrompt prompt(state);
        Qt::TextFormat format = Qt::RichText;
        QString title;
        // Answers the box as soon as it is up; the timer keeps trying until it is.
        QTimer closer;
        closer.setInterval(10);
        // `ask` blocks in the box's modal loop, so the answer must come from this timer, which
        // polls until a message box is the active modal widget.
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            closer.stop();
            format = box->textFormat();
            title = box->windowTitle();
            if (press < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(QMessageBox::StandardButton(press))->click();
        });
        closer.start();
        const Answer got = prompt.ask(Prompt{9006, {}, buttons, Icon::Warning, {}, QStringLiteral("<i>x</i>")});
        QCOMPARE(got, answer);
        // The box must use plain text, so the `<i>` in the detail is shown literally. With no
        // title given, the title is language text 12000.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(title, state.langText(12000));
    }

    // A short question under a long title: the box is wide enough for the title.
    void messageBoxTitleIsWhole_data()
    {
        QTest::addColumn<QString>("title");
        // An empty title makes the box use the program title.
        QTest::newRow("program title") << QString();
        QTest::newRow("long title") << QStringLiteral("Model Information and Frequency Band of the Radio");
    }
    void messageBoxTitleIsWhole()
    {
        QFETCH(QString, title);
        MessageBoxPrompt prompt(state);
        int width = 0;
        QString shown;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Waits until the box is visible, so its width is the final one.
            if (!box || !box->isVisible())
                return;
            closer.stop();
            width = box->width();
            shown = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        closer.start();
        prompt.ask(Prompt{0, QStringLiteral("OK?"), Buttons::Ok, Icon::None, title});
        QVERIFY(!shown.isEmpty());
        // The title is measured with the MDI title-bar font, and the box must be at least 100
        // pixels wider than that title.
        const int need = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(shown);
        QVERIFY2(width >= need + 100, qPrintable(QStringLiteral("%1 < %2 + 100").arg(width).arg(need)));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
