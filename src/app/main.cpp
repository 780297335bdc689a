#include "state/appdir.h"
#include "state/appstate.h"
#include "state/fileio.h"
#include "shell/startup.h"
#include "app/allwindows.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"
#include "shell/ui/uiservices.h"

#include "link/qtserialport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

// --exit-after-start: closes the main window once the channel table has been
// painted, so a benchmark can time a start-up to the first useful screen.
class ExitAfterFirstPaint : public QObject {
public:
    explicit ExitAfterFirstPaint(QWidget *main) : main_(main) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (!done_ && ev->type() == QEvent::Paint && insideChannelTable(obj)) {
            done_ = true;
            // Queued: the paint is finished and put on screen first.
            QTimer::singleShot(0, main_, [w = main_] {
                if (!w->close())
                    QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    static bool insideChannelTable(QObject *obj)
    {
        for (; obj; obj = obj->parent())
            if (obj->objectName() == QLatin1String(lx::win::ChannelTable))
                return true;
        return false;
    }
    QWidget *main_;
    bool done_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A crash or a kill must not leave the serial port locked for other users.
    lx::link::removeLocksWhenKilled();
    QApplication::setOrganizationName(QStringLiteral("lx904p"));
    QApplication::setApplicationName(QStringLiteral("lx904p"));
    lx::useCheckedSettingsFormat();

    QCommandLineParser cmd;
    cmd.setApplicationDescription(QStringLiteral("Programming tool for the LX-904P radio."));
    cmd.addHelpOption();
    const QCommandLineOption appDirOpt(QStringLiteral("app-dir"),
                                       QStringLiteral("Use DIR as the application folder (language files, settings)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption portOpt(QStringLiteral("port"),
                                     QStringLiteral("Talk to the radio on DEVICE for this run; the stored port "
                                                    "setting is left as it is."),
                                     QStringLiteral("DEVICE"));
    const QCommandLineOption exitOpt(QStringLiteral("exit-after-start"),
                                     QStringLiteral("Quit once the main window has shown the channel table "
                                                    "(for timing the start-up)."));
    cmd.addOption(appDirOpt);
    cmd.addOption(portOpt);
    cmd.addOption(exitOpt);
    cmd.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A configuration file (.dat) to open."),
                              QStringLiteral("[FILE]"));
    // The arguments as bytes: a file name that is not UTF-8 must reach the
    // system unchanged.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << lx::decodeFileName(QByteArray(argv[i]));
    cmd.process(args);
    const QStringList files = cmd.positionalArguments();
    if (files.size() > 1) {
        QTextStream(stderr) << "lx904p: one configuration file at a time, not " << files.size() << '\n';
        return 2;
    }

    lx::AppState state;
    lx::StartupEnv env;
    env.paths = lx::resolveAppPaths(cmd.value(appDirOpt));
    lx::placeSettingsStore(env.paths);
    const lx::StartupReport report = lx::Startup(state, env);
    if (!report.settingsSaved)
        QTextStream(stderr) << "lx904p: " << report.settingsSaved.error << '\n';
    if (cmd.isSet(portOpt))
        state.port.comDevice = cmd.value(portOpt);

    lx::QtUiServices ui(state);
    lx::MainWindow w(state, ui);
    ui.messageBoxes().setParent(&w);
    w.setRadioLink(new lx::RadioLink(w));
    lx::registerAllWindows(w);
    ExitAfterFirstPaint exitAfterStart(&w);
    if (cmd.isSet(exitOpt))
        app.installEventFilter(&exitAfterStart);
    w.load();
    w.show();
    if (!files.isEmpty()) {
        // A file manager's choice: a missing file is said on stderr, and the
        // program starts with a new configuration as without one.
        if (QFileInfo(files.first()).isFile())
            w.openFile(files.first(), false);
        else
            QTextStream(stderr) << "lx904p: cannot open " << files.first() << ": no such file\n";
    }
    return app.exec();
}
