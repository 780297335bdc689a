#include "state/settingsfiles.h"
#include "state/fileio.h"
#include "state/appstate.h"

namespace lx {

void LoadFeatureFlags(AppState &s)
{
    s.featureFlags.fill(0);
    QByteArray b;
    if (!readPrefix(s.paths.settingFile(), b, 4) || b.size() < 4)
        return;
    for (int k = 0; k < 4; ++k)
        s.featureFlags[k] = b[k] ? 1 : 0;
}

bool SaveFeatureFlags(const AppState &s)
{
    // Flags only ever turn on: another instance may have learned a feature since
    // this one started, so the file's current flags are kept.
    QByteArray now;
    readPrefix(s.paths.settingFile(), now, 4);
    QByteArray b(4, '\0');
    for (int k = 0; k < 4; ++k)
        b[k] = char(s.featureFlags[k] || (k < now.size() && now[k]) ? 1 : 0);
    return writeFileAtomically(s.paths.settingFile(), b).ok;
}

namespace {
bool Preferences::*const kHabitOrder[5] = {&Preferences::PasteNoAsk, &Preferences::PasteInserts,
                                           &Preferences::DeleteNoAsk, &Preferences::DeleteRemoves,
                                           &Preferences::UseOffset};
}

void LoadHabits(AppState &s)
{
    s.prefs = Preferences{};
    s.ClipboardFull = false;
    s.ChBlock.clear();
    QByteArray b;
    if (!readPrefix(s.paths.habitFile(), b, 10) || b.size() < 10)
        return;
    for (int i = 0; i < 5; ++i)
        s.prefs.*kHabitOrder[i] = b[2 * i] != 0 || b[2 * i + 1] != 0;  // -1 is true, as is any non-zero value
}

bool SaveHabits(const AppState &s)
{
    QByteArray b(10, '\0');
    for (int i = 0; i < 5; ++i)
        if (s.prefs.*kHabitOrder[i])
            b[2 * i] = b[2 * i + 1] = char(0xFF);
    return writeFileAtomically(s.paths.habitFile(), b).ok;
}

} // namespace lx
