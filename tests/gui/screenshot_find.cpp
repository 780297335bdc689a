// Pictures of "Find radio" in the port dialog and of the print preview, for
// the documentation:
//   lx_gui_screenshot_find --lang 1|2 --port DEV -o FILE.png   the port dialog after "Find radio" with DEV typed
//   lx_gui_screenshot_find --lang 1|2 --preview -o FILE.png    the print preview of a few channels and the message
// Run it under a display (xvfb-run -a) so the desktop's fonts and style are used;
// for --port, start lx904p-sim first and pass the device it prints.

#include "guifixture.h"
#include "app/allwindows.h"
#include "print/ui/printwindow.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/portdialog.h"
#include "state/appstate.h"
#include "state/datafile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lx::test::isolateUserSettings();
    QCommandLineParser p;
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("1 English, 2 Chinese."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption out(QStringLiteral("o"), QStringLiteral("The PNG file to write."), QStringLiteral("FILE"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The device typed before \"Find radio\"."),
                                  QStringLiteral("DEV"));
    const QCommandLineOption preview(QStringLiteral("preview"), QStringLiteral("Picture the print preview."));
    p.addOptions({lang, out, port, preview});
    p.addHelpOption();
    p.process(app);
    if (!p.isSet(out) || p.isSet(port) == p.isSet(preview))
        p.showHelp(2);

    lx::test::TestAppDir dir;
    lx::AppState state;
    dir.init(state);
    lx::ChooseLanguage(state, p.value(lang).toInt());
    state.language.applied = state.language.number;

    if (p.isSet(port)) {
        lx::PortDialog dlg(state);
        dlg.findChild<QLineEdit *>(QStringLiteral("TextDevice"))->setText(p.value(port));
        dlg.show();
        dlg.findRadio();
        if (!QTest::qWaitFor([&] { return !dlg.finding(); }, 10000))
            return 1;
        QTest::qWait(300);
        dlg.adjustSize();
        QTest::qWait(100);
        return dlg.grab().save(p.value(out), "PNG") ? 0 : 1;
    }

    lx::test::FakeUi ui;
    lx::MainWindow w(state, ui);
    lx::registerAllWindows(w);
    w.load();
    const char *names[] = {"PMR 1", "PMR 2", "REPEATER", "SITE A", "SITE B", "CALL", "WORKSHOP", "CONVOY"};
    for (int i = 0; i < 8; ++i) {
        lx::Channel c = lx::newChannelEntry(i + 1, QByteArray::number(24500000 + i * 12500));
        c.ChName.set(QByteArray(names[i]));
        state.WorkData.Ch[i] = c;
    }
    state.WorkData.ChCount = 8;
    QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir.file(QStringLiteral("bin/CTCSS_DCS.ini")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(lx::sharedPrinter().pageLayout());
    lx::PrintWindow pw(w, &printer);
    int status = 1;
    ui.onDialog = [&](QDialog &d) {
        d.resize(1000, 760);
        d.show();
        QTest::qWait(800);
        status = d.grab().save(p.value(out), "PNG") ? 0 : 1;
        return int(QDialog::Rejected);
    };
    pw.printPreview();
    return status;
}
