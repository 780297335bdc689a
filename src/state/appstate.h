#pragma once
// The process-wide state: both records, the band, the flags, the preferences and
// the document. One instance is owned by main() and passed by reference.

#include "model/band.h"
#include "model/radioinfo.h"
#include "model/record.h"
#include "state/appdir.h"
#include "state/versions.h"
#include "state/lang.h"
#include "state/recordnotifier.h"

#include <QDir>
#include <QList>
#include <QString>

#include <array>

namespace lx {

constexpr int kTestDataSize = 16;

struct Preferences {
    bool PasteNoAsk = false;
    bool PasteInserts = false;
    bool DeleteNoAsk = false;
    bool DeleteRemoves = false;
    bool UseOffset = false;
};

struct DocState {
    QString filePath = QStringLiteral("new.dat");
    bool untitled = true;
};

struct FactoryState {
    bool on = false;
    std::array<Byte, kTestDataSize> working{};
    std::array<Byte, kTestDataSize> saved{};
};

struct PortSettings {
    int comPort = 1;        // 1..16
    int handshaking = 0;    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    QString comDevice;      // device path where ports are not named COMn
};

struct AppState {
    AppPaths paths;
    Configuration WorkData;
    Configuration FileData;
    BandState band;
    std::array<Byte, 4> featureFlags{};  // remembered feature bits, flag k = bit 3-k
    Byte radioFeatureBits = 0;           // bits 3..0 of the last decoded image
    Preferences prefs;
    // The one-channel clipboard of the channel commands; it outlives every
    // configuration opened or created during the run.
    Channel ChClipboard;
    bool ClipboardFull = false;
    // The rows a copy of several channels took, first to last; a row that held
    // no channel is an entry with ChEmpty set. One row when a single channel
    // was copied.
    QList<Channel> ChBlock;
    DocState doc;
    QString ProgramPassword;
    FactoryState factory;
    VersionTable versions;
    Language language;
    PortSettings port;
    bool firstRun = false;
    RadioInfoData radioInfo;
    // Told of every change to WorkData; the windows follow it.
    NotifierSlot notifierSlot;

    // The DTMF settings exist only on radios with this feature: the DTMF
    // window, its tree node and the report's DTMF section all follow it.
    RecordNotifier &notifier() const { return notifierSlot.get(); }

    bool dtmfFeature() const { return featureFlags[3] != 0; }

    QString langText(int id) const { return langTextFromFile(paths.languageFile(language.fileName), id); }
};

} // namespace lx
