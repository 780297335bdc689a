// "Write to several radios" against lx904p-sim radios: each port shows what
// answers on it, the ticked ports are written at once with a result line
// each, Stop ends every transfer with "END" and says which radios were
// written; and the Backups window lists the kept backups and compares one
// with the open configuration.

#include "../link/simprocess.h"
#include "guifixture.h"
#include "codec/image_codec.h"
#include "shell/ui/backupswindow.h"
#include "shell/ui/multiwritedialog.h"
#include "shell/startup.h"
#include "state/appdir.h"
#include "state/appstate.h"
#include "state/datafile.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

using namespace lx;
using lx::test::Sim;

namespace {

// Finds a child by object name; the result is null when no child has that name.
template <class T> T *child(const QWidget &w, const QString &name)
{
    return w.findChild<T *>(name);
}

// Reads an image saved by a simulator and decodes its first channel name. A file of any size other
// than kRomSize gives "<no image>", which then fails the comparison with the expected name; the
// decode starts from the WorkData of a fresh state initialised from the application folder.
QString firstChannelName(const lx::test::TestAppDir &app, const QString &savedImage)
{
    const QByteArray b = lx::test::readBytes(savedImage);
    if (b.size() != kRomSize)
        return QStringLiteral("<no image>");
    AppState s;
    app.init(s);
    codec::Image image;
    // The size check above makes the bytes fill the image exactly.
    std::copy(b.begin(), b.end(), image.begin());
    return codec::decode(image, s.WorkData).config.Ch[0].ChName.text();
}

} // namespace

class TestMultiWrite : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    // Replaced in each init, so no test sees another's changes.
    AppState state;

private slots:
    void init()
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        state = AppState();
        dir->init(state);
        // The name both simulators must hold after a write.
        state.WorkData.Ch[0].ChName.set("FLEET");
    }

    void writesTwoRadiosAtOnce()
    {
        QTemporaryDir tmp;
        const QString a = tmp.filePath(QStringLiteral("a.bin")), b = tmp.filePath(QStringLiteral("b.bin"));
        // Each simulator saves what it receives to its file; the serials are looked for in the
        // summary, and only the second radio echoes.
        Sim one({"--save", a, "--serial", "SN-1"});
        Sim two({"--save", b, "--serial", "SN-2", "--echo"});
        QVERIFY(!one.port().isEmpty() && !two.port().isEmpty());
        // The dialog also lists ports of this machine, so ports() is searched for the simulators'
        // indexes.
        MultiWriteDialog dlg(state, nullptr, {one.port(), two.port()});
        dlg.show();
        // Waits up to ten seconds for detection to end and Write to become enabled.
        QVERIFY(QTest::qWaitFor([&] { return !dlg.detecting() && child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->isEnabled(); }, 10000));
        const QStringList ports = dlg.ports();
        const int i1 = int(ports.indexOf(one.port())), i2 = int(ports.indexOf(two.port()));
        QVERIFY(i1 >= 0 && i2 >= 0);
        for (int i : {i1, i2}) {
            // What answered: the model, band and version; the port is ticked.
            QVERIFY2(child<QLabel>(dlg, QStringLiteral("LabelFound(%1)").arg(i))->text().contains(QLatin1String("LX-904P")),
                     qPrintable(child<QLabel>(dlg, QStringLiteral("LabelFound(%1)").arg(i))->text()));
            QVERIFY(child<QCheckBox>(dlg, QStringLiteral("CheckPort(%1)").arg(i))->isChecked());
        }
        // Only the ticked ports are written: USB devices of this machine stay out.
        for (int i = 0; i < ports.size(); ++i)
            child<QCheckBox>(dlg, QStringLiteral("CheckPort(%1)").arg(i))->setChecked(i == i1 || i == i2);
        // Verification is on without being set.
        QVERIFY(child<QCheckBox>(dlg, QStringLiteral("CheckVerify"))->isChecked());
        child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->click();
        // Writing starts at once on the click and Write stays disabled while it runs.
        QVERIFY(dlg.writing());
        QVERIFY(!child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return !dlg.writing(); }, 60000));
        for (int i : {i1, i2}) {
            const QString result = child<QLabel>(dlg, QStringLiteral("LabelResult(%1)").arg(i))->text();
            QVERIFY2(result.endsWith(QLatin1String("Written and verified")), qPrintable(result));
            QCOMPARE(child<QProgressBar>(dlg, QStringLiteral("ProgressPort(%1)").arg(i))->value(), 100);
        }
        const QString summary = child<QLabel>(dlg, QStringLiteral("LabelSummary"))->text();
        QVERIFY2(summary.contains(QLatin1String("SN-1")) && summary.contains(QLatin1String("SN-2"))
                     && summary.contains(QLatin1String("Not written: none")),
                 qPrintable(summary));
        // Each simulator must exit with code 0.
        QCOMPARE(one.stop(), 0);
        QCOMPARE(two.stop(), 0);
        // Both saved images decode to the name set in init.
        QCOMPARE(firstChannelName(*dir, a), QStringLiteral("FLEET"));
        QCOMPARE(firstChannelName(*dir, b), QStringLiteral("FLEET"));
    }

    void stopEndsEveryTransfer()
    {
        QTemporaryDir tmp;
        // Paced as a real line, so Stop comes in the middle of the writes.
        Sim one({"--baud-delay", "--verbose", "--serial", "SN-1"});
        Sim two({"--baud-delay", "--serial", "SN-2"});
        MultiWriteDialog dlg(state, nullptr, {one.port(), two.port()});
        dlg.show();
        QVERIFY(QTest::qWaitFor([&] { return !dlg.detecting() && child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->isEnabled(); }, 10000));
        const QStringList ports = dlg.ports();
        for (int i = 0; i < ports.size(); ++i)
            child<QCheckBox>(dlg, QStringLiteral("CheckPort(%1)").arg(i))
                ->setChecked(ports[i] == one.port() || ports[i] == two.port());
        child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->click();
        const int i1 = int(ports.indexOf(one.port()));
        auto *bar = child<QProgressBar>(dlg, QStringLiteral("ProgressPort(%1)").arg(i1));
        // Stop is pressed once the first radio's progress reaches 10.
        QVERIFY(QTest::qWaitFor([&] { return bar->value() >= 10; }, 30000));
        QVERIFY(child<QPushButton>(dlg, QStringLiteral("CommandStop"))->isEnabled());
        child<QPushButton>(dlg, QStringLiteral("CommandStop"))->click();
        QVERIFY(QTest::qWaitFor([&] { return !dlg.writing(); }, 10000));
        for (const QString &port : {one.port(), two.port()}) {
            const int i = int(ports.indexOf(port));
            const QString result = child<QLabel>(dlg, QStringLiteral("LabelResult(%1)").arg(i))->text();
            QVERIFY2(result.contains(QLatin1String("Stopped")), qPrintable(result));
        }
        const QString summary = child<QLabel>(dlg, QStringLiteral("LabelSummary"))->text();
        QVERIFY2(summary.contains(QLatin1String("Written: none")) && summary.contains(QLatin1String("SN-1"))
                     && summary.contains(QLatin1String("SN-2")),
                 qPrintable(summary));
        // Every radio got END: a write can start on it again at once.
        QVERIFY(child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->isEnabled());
        QCOMPARE(one.stop(), 0);
        QCOMPARE(two.stop(), 0);
    }

    void everyControlNamedAndReachable()
    {
        // Every check runs in both languages, so a name missing from one translation fails there.
        for (int lang : {1, 2}) {
            ChooseLanguage(state, lang);
            // A port path with no simulator behind it.
            MultiWriteDialog dlg(state, nullptr, {QStringLiteral("/dev/null-port")});
            dlg.show();
            QVERIFY(QTest::qWaitFor([&] { return !dlg.detecting() && child<QPushButton>(dlg, QStringLiteral("CommandWrite"))->isEnabled(); }, 10000));
            for (QWidget *w : dlg.findChildren<QWidget *>()) {
                // Only buttons and progress bars are checked; buttons must also take Tab focus.
                if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QProgressBar *>(w))
                    continue;
                QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w);
                QVERIFY(ai);
                QVERIFY2(!ai->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
                if (qobject_cast<QAbstractButton *>(w))
                    QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
            }
            // Closes the dialog before the next language.
            dlg.reject();
        }
    }

    void backupsListedAndCompared()
    {
        const QString folder = backupsFolder(state);
        QVERIFY(QDir().mkpath(folder));
        // Two copies of the state that differ only in the first channel name.
        AppState older(state), newer(state);
        older.WorkData.Ch[0].ChName.set("OLDER");
        newer.WorkData.Ch[0].ChName.set("NEWER");
        // Each name holds a time stamp, the model and a serial; the later stamp sorts first.
        QVERIFY(SaveDataFile(older, folder + QStringLiteral("/20260101-100000_LX904P_SN7.dat"), nullptr).ok);
        QVERIFY(SaveDataFile(newer, folder + QStringLiteral("/20261201-100000_LX904P_SN8.dat"), nullptr).ok);
        QString opened;
        BackupsWindow w(state, [&](const QString &p) {
            opened = p;
            return true;
        });
        w.show();
        // Both backups are listed, the later stamp first.
        QCOMPARE(w.files().size(), 2);
        QVERIFY(w.files().first().endsWith(QLatin1String("20261201-100000_LX904P_SN8.dat")));
        auto *list = child<QTreeWidget>(w, QStringLiteral("ListBackups"));
        // The columns come from the file name: the formatted stamp, the model with a dash, the
        // band text of the open state and the serial.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("2026-12-01 10:00:00"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("LX-904P"));
        QCOMPARE(list->topLevelItem(0)->text(2), state.band.BandText);
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("SN8"));
        // Row 1 is the older backup.
        w.select(1);
        child<QPushButton>(w, QStringLiteral("CommandCompare"))->click();
        const QString diff = child<QPlainTextEdit>(w, QStringLiteral("TextDifferences"))->toPlainText();
        // The difference shows the open value, then the backup's value, and a count of one.
        QVERIFY2(diff.contains(QLatin1String("\"FLEET\" | \"OLDER\"")) && diff.contains(QLatin1String("1 difference")),
                 qPrintable(diff));
        // Open passes the selected path to the callback given to the constructor.
        child<QPushButton>(w, QStringLiteral("CommandOpen"))->click();
        QCOMPARE(opened, w.files().at(1));
        // Comparing or listing never touched the open configuration.
        QCOMPARE(state.WorkData.Ch[0].ChName.text(), QStringLiteral("FLEET"));
    }
};

QTEST_MAIN(TestMultiWrite)
#include "test_multiwrite.moc"
