// "Find radio" in the port dialog against lx904p-sim on pseudo-terminals: the
// search runs while the dialog stays responsive, the port where a radio
// answered is selected and stored by OK, and a search that finds nothing says
// so and keeps the choice. The status bar's port panel names the device.

#include "../link/simprocess.h"
#include "guifixture.h"
#include "model/band.h"
#include "shell/ui/portdialog.h"
#include "state/appstate.h"
#include "state/lang.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace lx;
using lx::test::Sim;

namespace {

// A pseudo-terminal where nothing answers.
struct QuietLine {
    // Opens the master side of a pseudo-terminal; if any step fails, `device` stays empty, which
    // the tests check before using it.
    QuietLine()
    {
        fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        // ptsname names the slave device only after grantpt and unlockpt succeed; nothing ever
        // reads or writes the held master, so a query sent to the slave gets no reply.
        if (fd >= 0 && ::grantpt(fd) == 0 && ::unlockpt(fd) == 0)
            device = QString::fromLocal8Bit(::ptsname(fd));
    }
    // Closes the master only when it was opened, so a failed constructor leaves nothing to close.
    ~QuietLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    QString device;
};

} // namespace

// Each test gets its own TestAppDir and a fresh AppState from init(), so a device stored by one
// test does not carry into the next.
class TestFindRadio : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;

    template <class T> static T *child(const QDialog &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    // Clicks Find, then waits up to 10 seconds until the dialog reports no search and the button
    // is enabled again; returns false on timeout, which callers wrap in QVERIFY.
    static bool runFind(PortDialog &dlg)
    {
        child<QPushButton>(dlg, "CommandFind")->click();
        return QTest::qWaitFor([&] { return !dlg.finding() && child<QPushButton>(dlg, "CommandFind")->isEnabled(); },
                               10000);
    }

private slots:
    void init()
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        state = AppState{};
        dir->init(state);
    }

    void typedRadioIsFoundAndStored()
    {
        // The simulated radio runs with band 0, so the found label is expected to name the band
        // text BandTextOf(0) gives.
        Sim radio({QStringLiteral("--echo"), QStringLiteral("--band"), QStringLiteral("0")});
        QuietLine quiet;
        QVERIFY(!radio.port().isEmpty() && !quiet.device.isEmpty());
        // The scan yields no devices, so the radio can be reached only through the typed device
        // text.
        PortDialog dlg(state, nullptr, [] { return link::PortScan{}; });
        // The quiet device is asked before the chosen one, so the label must report both a silent
        // port and the radio.
        dlg.setFindTargets([&](const QString &chosen) { return QStringList{quiet.device, chosen}; });
        auto *typed = child<QLineEdit>(dlg, "TextDevice");
        typed->setText(radio.port());

        // The window is not held while the ports are asked.
        child<QPushButton>(dlg, "CommandFind")->click();
        // Checked straight after the click with no event processing in between, so this holds only
        // if the search does not block the dialog.
        QVERIFY(dlg.finding());
        QVERIFY(!child<QPushButton>(dlg, "CommandFind")->isEnabled());
        // Clearing the text mid-search shows that the found port is written back afterwards
        // regardless of what the user did.
        typed->clear();  // the user may go on meanwhile
        QVERIFY(QTest::qWaitFor([&] { return !dlg.finding(); }, 10000));
        QTRY_VERIFY(child<QPushButton>(dlg, "CommandFind")->isEnabled());

        QCOMPARE(typed->text(), radio.port());
        const QString found = child<QLabel>(dlg, "LabelFound")->text();
        QVERIFY2(found.contains(radio.port() + QStringLiteral(": LX-904P, band ") + BandTextOf(0)), qPrintable(found));
        QVERIFY2(found.contains(quiet.device + QStringLiteral(": no answer")), qPrintable(found));
        lx::test::clickButton(dlg, "CommandOK");
        QCOMPARE(state.port.comDevice, radio.port());
    }

    // A radio on a device of the list selects that entry, whatever was chosen.
    void radioInTheListIsSelected()
    {
        Sim radio({});
        QuietLine quiet;
        link::PortScan scan;
        scan.devices << quiet.device << radio.port();
        state.port.comDevice = quiet.device;
        // Both devices are in the combo's list, so a radio found on one of them is selected there
        // rather than typed.
        PortDialog dlg(state, nullptr, [&scan] { return scan; });
        dlg.setFindTargets([&](const QString &chosen) { return QStringList{chosen, radio.port()}; });
        auto *devices = child<QComboBox>(dlg, "ComboDevice");
        QCOMPARE(devices->currentData().toString(), quiet.device);
        QVERIFY(runFind(dlg));
        QCOMPARE(devices->currentData().toString(), radio.port());
        // A device taken from the list leaves the free-text box empty.
        QVERIFY(child<QLineEdit>(dlg, "TextDevice")->text().isEmpty());
        QCOMPARE(dlg.chosenDevice(), radio.port());
    }

    void nothingFoundKeepsTheChoice_data()
    {
        QTest::addColumn<bool>("anyPort");
        QTest::addColumn<int>("language");
        QTest::newRow("a quiet port, English") << true << 1;
        QTest::newRow("a quiet port, Chinese") << true << 2;
        QTest::newRow("no port at all") << false << 1;
    }

    void nothingFoundKeepsTheChoice()
    {
        QFETCH(bool, anyPort);
        QFETCH(int, language);
        state.language.number = language;
        state.language.fileName = languageFileName(language);
        QuietLine quiet;
        link::PortScan scan;
        scan.devices << quiet.device;
        state.port.comDevice = quiet.device;
        PortDialog dlg(state, nullptr, [&scan] { return scan; });
        // With no port at all the target list is empty, and the first line must be text 29613
        // instead of 29608.
        dlg.setFindTargets([&](const QString &chosen) { return anyPort ? QStringList{chosen} : QStringList{}; });
        QVERIFY(runFind(dlg));
        const QString found = child<QLabel>(dlg, "LabelFound")->text();
        QCOMPARE(found.section(QLatin1Char('\n'), 0, 0), state.langText(anyPort ? 29608 : 29613));
        // Guards against the comparison passing because the language text and the label are both
        // empty.
        QVERIFY(!found.section(QLatin1Char('\n'), 0, 0).isEmpty());
        QCOMPARE(child<QComboBox>(dlg, "ComboDevice")->currentData().toString(), quiet.device);
        // Cancel must leave the stored device as it was before the search.
        lx::test::clickButton(dlg, "CommandCancel");
        QCOMPARE(state.port.comDevice, quiet.device);
    }

    void statusPanelNamesTheDevice()
    {
        state.port.comDevice = QStringLiteral("/dev/ttyUSB0");
        QCOMPARE(PortDialog::statusText(state), QStringLiteral("Port: /dev/ttyUSB0"));
        // The numbered port stands for an on-board port, which may be missing.
        state.port.comDevice.clear();
        // With no device text, port number 16 is turned into a device path; the expected panel
        // text depends on whether that path exists on the machine running the test.
        state.port.comPort = 16;
        const QString onBoard = link::portDeviceName(state.port);
        QCOMPARE(PortDialog::statusText(state), QFileInfo::exists(onBoard) ? QStringLiteral("Port: ") + onBoard
                                                                           : QStringLiteral("Port: none chosen"));
    }
};

QTEST_MAIN(TestFindRadio)
#include "test_findradio.moc"
