#include "shell/startup.h"
#include "state/fileio.h"
#include "model/band.h"
#include "state/newconfig.h"
#include "state/testdata.h"
#include "state/appstate.h"
#include "state/ini.h"
#include "state/settingsfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <initializer_list>
#include <optional>
#include <utility>

namespace lx {

namespace {

const QString kSetupSection = QStringLiteral("language");
const QString kKeyFirstRun = QStringLiteral("IsFirstRun");
const QString kKeyComPort = QStringLiteral("comPort");
const QString kKeyHandshaking = QStringLiteral("Handshaking");
const QString kKeyLanguage = QStringLiteral("CurrentLanguage");
const QString kKeyComDevice = QStringLiteral("comDevice");

std::optional<int> intOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// "True"/"False" in any case, or a number (any non-zero number is true).
std::optional<bool> boolOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = intOf(t))
        return *n != 0;
    return std::nullopt;
}

// All values go into one rewrite of the file, so it is replaced once or not at all.
Status writeSetup(const QString &path, std::initializer_list<std::pair<QString, QString>> values)
{
    bool readable = false;
    IniDoc doc = IniDoc::load(path, &readable);
    if (!readable && QFileInfo::exists(path))
        return Status::failure(QStringLiteral("%1: the file cannot be read, so it was left unchanged").arg(path));
    for (const auto &[key, value] : values)
        doc.setValue(kSetupSection, key, value);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return Status::failure(QStringLiteral("%1: the folder cannot be created").arg(dir));
    return writeFileAtomically(path, doc.toBytes());
}

} // namespace

int defaultLanguageFor(const QString &localeName)
{
    const QLocale loc(localeName);
    return loc.language() == QLocale::Chinese && loc.territory() == QLocale::China ? 2 : 1;
}

bool ChooseLanguage(AppState &s, int number)
{
    if (number != 1 && number != 2)
        return false;
    s.language.number = number;
    s.language.fileName = languageFileName(number);
    return true;
}

StartupReport Startup(AppState &s, const StartupEnv &env)
{
    StartupReport report;
    s.paths = env.paths;
    // The command-line tool makes the user's copy too: it reads its settings
    // from there like the desktop program, and never changes them.
    const Status prepared = prepareUserFolders(s.paths);
    const QString setup = s.paths.mysetupIni();

    s.versions = VersionTable::load(s.paths.versionIni());

    ChooseLanguage(s, defaultLanguageFor(env.localeName.isEmpty() ? QLocale::system().name() : env.localeName));
    s.band = BandState{};
    ApplyBand(s.band);
    s.ProgramPassword.clear();

    // Numbers are written and parsed with "." everywhere in the core, so no
    // user-wide number setting is touched. Port discovery needs no operating
    // system check here.

    const IniDoc doc = IniDoc::load(setup);
    // A missing or unusable value falls back to its default.
    s.firstRun = boolOf(doc.value(kSetupSection, kKeyFirstRun)).value_or(false);
    const auto port = intOf(doc.value(kSetupSection, kKeyComPort));
    s.port.comPort = port && *port >= 1 && *port <= 16 ? *port : 1;
    const auto handshaking = intOf(doc.value(kSetupSection, kKeyHandshaking));
    s.port.handshaking = handshaking && *handshaking >= 0 && *handshaking <= 3 ? *handshaking : 0;
    s.port.comDevice = doc.value(kSetupSection, kKeyComDevice).trimmed();

    if (!s.firstRun) {
        if (const auto lang = intOf(doc.value(kSetupSection, kKeyLanguage)))
            ChooseLanguage(s, *lang);  // any other number keeps the locale's language
    }
    s.language.applied = s.language.number;

    if (env.writeSettings && !prepared) {
        report.settingsSaved = prepared;
    } else if (env.writeSettings) {
        if (s.firstRun)
            report.settingsSaved = writeSetup(setup, {{kKeyFirstRun, QStringLiteral("0")},
                                                      {kKeyComPort, QString::number(s.port.comPort)},
                                                      {kKeyLanguage, QString::number(s.language.number)}});
        else
            report.settingsSaved = writeSetup(setup, {{kKeyComPort, QString::number(s.port.comPort)},
                                                      {kKeyLanguage, QString::number(s.language.number)}});
    }

    NewConfiguration(s);
    CheckFactoryMode(s);
    LoadFeatureFlags(s);
    LoadHabits(s);
    return report;
}

Status AcceptLanguageChoice(AppState &s, int number)
{
    if (number != s.language.number && (number == 1 || number == 2)) {
        s.language.applied = s.language.number;
        ChooseLanguage(s, number);
    }
    return writeSetup(s.paths.mysetupIni(), {{kKeyLanguage, QString::number(s.language.number)}});
}

Status SavePortSettings(const AppState &s)
{
    // An empty device is written too, so a device chosen earlier does not come back.
    return writeSetup(s.paths.mysetupIni(), {{kKeyComPort, QString::number(s.port.comPort)},
                                             {kKeyHandshaking, QString::number(s.port.handshaking)},
                                             {kKeyComDevice, s.port.comDevice}});
}

} // namespace lx
