// Takes the pictures of the user manual from the program's own windows, so
// they always show what the program shows. Run by the build for each language:
//   lx_manual_shots --data BUILD/bin --lang 1|2 -o DIR
// writes DIR/main-window.png, channel-editor.png, function-settings.png,
// dtmf.png, fm-radio.png, message.png, port.png and print.png, and with
// --manual DIR (the built manual) help-getting-started.png and help-channel-editor.png,
// the manual's own window at two of its pages. It works on a
// private copy of the language files and a scratch settings store: nothing of
// the user's is read or written, and no port is opened.

#include "app/allwindows.h"
#include "shell/startup.h"
#include "shell/ui/commandtable.h"
#include "shell/ui/helpviewer.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"
#include "shell/ui/uiservices.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/testdata.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace {

// Every question answered OK, no file chosen; a dialog is pictured, then cancelled.
class ShotUi : public lx::UiServices, public lx::UserPrompt {
public:
    // Both interfaces the window is given resolve to this one object.
    lx::UserPrompt &prompt() override { return *this; }
    lx::Answer ask(const lx::Prompt &) override { return lx::Answer::Ok; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString & = {}) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    // The hook sees the dialog before it is rejected, so the picture shows the dialog as it
    // opened. After reject(), result() reports Rejected, so the caller goes on as if the user had
    // cancelled.
    int execDialog(QDialog &dialog) override
    {
        if (onDialog)
            onDialog(dialog);
        dialog.reject();
        return dialog.result();
    }
    std::function<void(QDialog &)> onDialog;
};

// Runs the event loop for ms milliseconds, 200 by default, so that moves, resizes and painting are
// done before a grab.
void settle(int ms = 200)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Copies only the files directly in the folder, not its subfolders. A failed copy does not stop
// the rest, but it makes the result false.
bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    bool ok = true;
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ok = QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // In test mode QStandardPaths points at test locations. Together with the names below, the
    // QSettings used here is a scratch store, and clear() wipes whatever an earlier run left in
    // it.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("lx904p-manual"));
    QCoreApplication::setApplicationName(QStringLiteral("lx904p-manual-shots"));
    QSettings().clear();

    QCommandLineParser p;
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("The build's program folder."), QStringLiteral("DIR"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("1 English, 2 Chinese."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption out(QStringLiteral("o"), QStringLiteral("The folder for the pictures."), QStringLiteral("DIR"));
    const QCommandLineOption manual(QStringLiteral("manual"), QStringLiteral("The built manual, to picture it too."),
                                    QStringLiteral("DIR"));
    p.addOptions({data, lang, out, manual});
    p.addHelpOption();
    p.process(app);
    // showHelp prints the help text and ends the program with exit code 2.
    if (!p.isSet(data) || !p.isSet(out))
        p.showHelp(2);

    // The temporary folder, and every copy made into it, is removed when main returns.
    QTemporaryDir root;
    const QString appDir = root.filePath(QStringLiteral("bin"));
    // Version.ini is read one level above the data folder and put beside the private bin folder.
    // If either copy fails, the program exits with 1 before any window is built.
    if (!copyFolder(QDir(p.value(data)).filePath(QStringLiteral("language")), appDir + QStringLiteral("/language"))
        || !QFile::copy(QDir(p.value(data)).filePath(QStringLiteral("../Version.ini")), root.filePath(QStringLiteral("Version.ini")))) {
        QTextStream(stderr) << "lx_manual_shots: no language files in " << p.value(data) << '\n';
        return 1;
    }
    lx::AppState state;
    state.paths.appDir = appDir;
    state.versions = lx::VersionTable::load(state.paths.versionIni());
    lx::NewConfiguration(state);
    lx::CheckFactoryMode(state);
    lx::ChooseLanguage(state, p.value(lang).toInt());
    state.language.applied = state.language.number;
    state.featureFlags[3] = 1;  // the DTMF window too

    ShotUi ui;
    lx::MainWindow w(state, ui);
    w.setRadioLink(new lx::RadioLink(w));
    lx::registerAllWindows(w);
    w.load();
    // The VFO stays: no configuration leaves the program without it.
    const int vfoAt = lx::FindChannel(state.WorkData, lx::kVfoChannel);
    // The VFO entry is copied before slots 0..7 are overwritten, and it is put back at index 8 so
    // the record holds nine entries.
    const lx::Channel vfo = state.WorkData.Ch[std::size_t(vfoAt)];
    const char *names[] = {"PMR 1", "PMR 2", "REPEATER", "SITE A", "SITE B", "CALL", "WORKSHOP", "CONVOY"};
    for (int i = 0; i < 8; ++i) {
        // The frequency text steps by 12500 from 24500000, so channel 1 gets "24500000" and
        // channel 8 gets "24587500". Channels 1, 4 and 7 (i%3==0) get tone 0; the others get 12+i,
        // for example 13 for channel 2.
        lx::Channel c = lx::newChannelEntry(i + 1, QByteArray::number(24500000 + i * 12500));
        c.ChName.set(QByteArray(names[i]));
        c.CTCSS_DCS_Decode = lx::Int(i % 3 == 0 ? 0 : 12 + i);
        c.CTCSS_DCS_Encode = c.CTCSS_DCS_Decode;
        state.WorkData.Ch[i] = c;
    }
    state.WorkData.Ch[8] = vfo;
    state.WorkData.ChCount = 9;
    const QString file = root.filePath(QStringLiteral("Channels.dat"));
    // The sample record goes through a save and an open, so the window shows it as it would any
    // opened file. If either step fails, the program exits with 1.
    if (!lx::SaveDataFile(state, file, &ui).ok || !w.openFile(file, false)) {
        QTextStream(stderr) << "lx_manual_shots: the sample configuration could not be saved and opened\n";
        return 1;
    }
    // A fixed size keeps the pictures the same size from run to run.
    w.resize(1024, 768);
    w.show();
    settle();

    const QDir dir(p.value(out));
    QDir().mkpath(dir.path());
    bool ok = true;
    // A null widget or a failed write counts as a failure. Later pictures are still taken, and the
    // failure only shows in the exit code.
    auto save = [&](QWidget *what, const char *name) {
        const bool saved = what && what->grab().save(dir.filePath(QLatin1String(name) + QStringLiteral(".png")), "PNG");
        if (!saved)
            QTextStream(stderr) << "lx_manual_shots: could not picture " << name << '\n';
        ok = ok && saved;
    };

    // The channel table with the channel edit window low on the right.
    if (QWidget *edit = w.OpenChild(QLatin1String(lx::win::ChannelEdit))) {
        // The parent is the MDI sub-window, so grabbing it includes its frame and title. It is
        // placed at the viewport's lower right, clamped to 0 when the sub-window is larger than
        // the viewport.
        QWidget *sub = edit->parentWidget();
        const QSize area = w.mdiArea()->viewport()->size();
        sub->move(qMax(0, area.width() - sub->width()), qMax(0, area.height() - sub->height()));
        settle();
        save(&w, "main-window");
        save(sub, "channel-editor");
    }
    const struct {
        const char *window;
        const char *picture;
    } children[] = {{lx::win::OptFeatures, "function-settings"}, {lx::win::Dtmf, "dtmf"}, {lx::win::Radio, "fm-radio"},
                    {lx::win::EmbMsg, "message"}};
    for (const auto &c : children) {
        w.closeAllWindows();
        QWidget *child = w.OpenChild(QLatin1String(c.window));
        settle();
        // A child that did not open gives a null pointer, which save reports as a failure.
        save(child ? child->parentWidget() : nullptr, c.picture);
    }
    const struct {
        const char *action;
        const char *picture;
    } dialogs[] = {{"mnuComm", "port"}, {"mnuFilePrint", "print"}};
    for (const auto &d : dialogs) {
        bool shown = false;
        // execDialog rejects the dialog without running it, so the hook shows it itself and lets
        // it paint before grabbing it. The flag tells whether the action reached a dialog at all.
        ui.onDialog = [&](QDialog &dlg) {
            dlg.show();
            settle();
            save(&dlg, d.picture);
            shown = true;
        };
        // The action is found by its object name. A missing action triggers nothing, and the check
        // below reports it.
        if (QAction *a = w.findChild<QAction *>(QLatin1String(d.action)))
            a->trigger();
        settle();
        if (!shown) {
            QTextStream(stderr) << "lx_manual_shots: " << d.action << " showed no dialog\n";
            ok = false;
        }
    }
    // The manual itself, in its window, at two of its pages.
    if (p.isSet(manual)) {
        // A link named manual inside the private program folder points at the built manual.
        QFile::link(p.value(manual), appDir + QStringLiteral("/manual"));
        const struct {
            const char *page;
            const char *picture;
        } pages[] = {{"getting-started.html", "help-getting-started"}, {"channel-editor.html", "help-channel-editor"}};
        for (const auto &pg : pages) {
            lx::HelpViewer *v = lx::HelpViewer::showPage(state, QLatin1String(pg.page));
            v->resize(760, 560);
            settle();
            save(v, pg.picture);
        }
        if (lx::HelpViewer *v = lx::HelpViewer::current())
            delete v;
    }
    w.closeAllWindows();
    // The exit code is 0 only when every picture was saved and each dialog action showed a dialog.
    return ok ? 0 : 1;
}
