// Saves a picture of the main window with the channel table and the channel
// edit window, for the documentation:
//   lx_gui_screenshot --lang 1|2 [--window NAME] [--stored] [--screen] [--import F.csv]
//                     [--select LIST [--set-dialog]] -o FILE.png
// --stored gives channel 1 an auto-dial memory its list cannot offer (10, a
// code without digits); --screen takes the whole screen, to show the fit;
// --import takes File > Import Channels with F.csv and pictures its report;
// --select selects rows of the table (1-4,VFO), and --set-dialog then pictures
// the "Set for selected..." dialog instead of the window.
// Run it under a display (xvfb-run -a) so the desktop's fonts and style are used.
// Nothing is opened: the radio commands are attached but never run.

#include "guifixture.h"
#include "channels/multiedit.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/multieditui.h"
#include "channels/ui/setforselecteddialog.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "shell/startup.h"
#include "app/allwindows.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QCommandLineParser>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lx::test::isolateUserSettings();
    QCommandLineParser p;
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("1 English, 2 Chinese."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption out(QStringLiteral("o"), QStringLiteral("The PNG file to write."), QStringLiteral("FILE"));
    const QCommandLineOption editor(QStringLiteral("window"), QStringLiteral("The editor to show beside the table."),
                                    QStringLiteral("NAME"), QLatin1String(lx::win::ChannelEdit));
    const QCommandLineOption stored(QStringLiteral("stored"), QStringLiteral("Channel 1 calls code 10, which holds no digits."));
    const QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Take the whole screen."));
    const QCommandLineOption import(QStringLiteral("import"), QStringLiteral("Picture the import report of FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption select(QStringLiteral("select"), QStringLiteral("Select these rows of the table."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption setDialog(QStringLiteral("set-dialog"), QStringLiteral("Picture \"Set for selected...\"."));
    p.addOptions({lang, out, editor, stored, screen, import, select, setDialog});
    p.addHelpOption();
    p.process(app);
    if (!p.isSet(out))
        p.showHelp(2);

    lx::test::TestAppDir dir;
    lx::AppState state;
    dir.init(state);
    lx::ChooseLanguage(state, p.value(lang).toInt());
    state.language.applied = state.language.number;
    lx::test::FakeUi ui;
    lx::MainWindow w(state, ui);
    w.setRadioLink(new lx::RadioLink(w));
    lx::registerAllWindows(w);
    w.load();
    // A few channels to show, opened from a file as a user would.
    const char *names[] = {"PMR 1", "PMR 2", "REPEATER", "SITE A", "SITE B", "CALL", "WORKSHOP", "CONVOY"};
    for (int i = 0; i < 8; ++i) {
        lx::Channel c = lx::newChannelEntry(i + 1, QByteArray::number(24500000 + i * 12500));
        c.ChName.set(QByteArray(names[i]));
        c.CTCSS_DCS_Decode = lx::Int(i % 3 == 0 ? 0 : 12 + i);
        c.CTCSS_DCS_Encode = c.CTCSS_DCS_Decode;
        state.WorkData.Ch[i] = c;
    }
    state.WorkData.ChCount = 8;
    if (p.isSet(stored)) {
        for (lx::DtmfCode &code : state.WorkData.dtmf().Code)
            code.CodeLen = 0;
        state.WorkData.Ch[0].Call = 10;
    }
    const QString file = dir.file(QStringLiteral("Channels.dat"));
    if (!lx::SaveDataFile(state, file, &ui.prompt()).ok || !w.openFile(file, false))
        return 1;
    w.show();
    // The channel table with one editor beside it.
    // Low on the right, so the table's headings and first rows stay in view.
    if (QWidget *edit = w.OpenChild(p.value(editor))) {
        QWidget *sub = edit->parentWidget();
        const QSize area = w.mdiArea()->viewport()->size();
        sub->move(qMax(0, area.width() - sub->width()), qMax(0, area.height() - sub->height()));
    }
    int status = 1;
    auto *table = qobject_cast<lx::ChannelTableWindow *>(w.childByName(QLatin1String(lx::win::ChannelTable)));
    if (p.isSet(select) && table) {
        QList<int> rows;
        QString why;
        if (!lx::ParseChannelList(p.value(select), rows, why))
            return 2;
        lx::selectChannels(*table, rows);
        table->gridWidget()->setFocus();
    }
    if (p.isSet(setDialog)) {
        ui.onDialog = [&](QDialog &d) {
            if (auto *set = qobject_cast<lx::SetForSelectedDialog *>(&d))
                set->choose(lx::FieldTxPower, QStringLiteral("1"));
            d.show();
            QTest::qWait(300);
            status = d.grab().save(p.value(out), "PNG") ? 0 : 1;
            d.reject();
            return d.result();
        };
        QAction *a = w.findChild<QAction *>(QStringLiteral("MnuCHSetSelected"));
        if (!a)
            return 1;
        QTest::qWait(300);
        a->trigger();
        return status;
    }
    if (p.isSet(import)) {
        ui.openPaths << p.value(import);
        ui.onDialog = [&](QDialog &d) {
            d.show();
            QTest::qWait(300);
            status = d.grab().save(p.value(out), "PNG") ? 0 : 1;
            d.reject();
            return d.result();
        };
        QAction *a = w.findChild<QAction *>(QStringLiteral("mnuFileImportChannels"));
        if (!a)
            return 1;
        a->trigger();
        return status;
    }
    QTimer::singleShot(500, &w, [&] {
        const QPixmap shot = p.isSet(screen) ? w.screen()->grabWindow(0) : w.grab();
        status = shot.save(p.value(out), "PNG") ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
