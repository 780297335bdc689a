// Writes a data file whose 129 channels have the widest names the report must
// print whole, for bench/print.sh:  lx-bench-fulldat APP_DIR OUT.dat
#include "shell/startup.h"
#include "state/appstate.h"
#include "state/datafile.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
// Answers Ok to every question the save may ask, so the run needs no user at the keyboard.
class Quiet : public lx::UserPrompt {
public:
    lx::Answer ask(const lx::Prompt &) override { return lx::Answer::Ok; }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: lx-bench-fulldat APP_DIR OUT.dat\n";
        return 2;
    }
    lx::AppState s;
    // Startup fills s from APP_DIR first; the 129 entries below then replace whatever channels it
    // left in WorkData.
    lx::Startup(s, lx::StartupEnv{args[1], QStringLiteral("C"), false});
    s.WorkData.ChCount = 129;
    for (int i = 0; i < 129; ++i) {
        lx::Channel &c = s.WorkData.Ch[std::size_t(i)];
        // Each entry restarts from a default Channel, so no field from startup survives.
        c = lx::Channel();
        c.ChNo = lx::Int(i + 1);
        c.RxFre.set("43512500");
        c.OffsetDir = 2;
        c.OffsetFre.set("0500000");
        c.IdCode.set("888888");
        c.ChName.set(i % 2 ? "MMMMMMMM" : "WWWWWWWW");
        // Tone codes differ per channel: decode runs 51 to 179 and encode 563 to 691 for i from 0
        // to 128.
        c.CTCSS_DCS_Decode = lx::Int(51 + i);
        c.CTCSS_DCS_Encode = lx::Int(563 + i);
        c.PTTID = 3;
        c.BCLockout = 2;
        c.Call = 32767;
    }
    Quiet q;
    // Exit codes: 0 saved, 1 save failed, 2 wrong usage.
    return lx::SaveDataFile(s, args[2], &q).ok ? 0 : 1;
}
