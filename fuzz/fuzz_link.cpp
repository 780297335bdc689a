// A noisy serial line: the simulated radio answers every frame, and the input
// decides which replies arrive whole, late, twice, cut short, split over
// several reads, with one byte damaged, or not at all, whether the cable
// echoes, how many handshakes the radio misses, and how each question is answered. The engine must
// never crash, and a read or radio-information transfer that reports success
// must hold exactly the radio's bytes: no damaged reply may slip through.
#include "link/engine.h"
#include "sim/simradio.h"
#include "state/appstate.h"
#include "support/linkfakes.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct Input {
    const std::uint8_t *d;
    std::size_t n;
    std::size_t pos = 0;
    std::uint8_t next() { return pos < n ? d[pos++] : 0; }
};

struct FuzzPrompt final : lx::UserPrompt {
    explicit FuzzPrompt(Input &in) : in(in) {}
    lx::Answer ask(const lx::Prompt &p) override
    {
        // A handful of "go on" answers, then the user gives up, so every run ends.
        const bool goOn = ++asked <= 6 && (in.next() & 1);
        switch (p.buttons) {
        case lx::Buttons::Ok: return lx::Answer::Ok;
        case lx::Buttons::OkCancel: return goOn ? lx::Answer::Ok : lx::Answer::Cancel;
        case lx::Buttons::YesNo: return goOn ? lx::Answer::Yes : lx::Answer::No;
        case lx::Buttons::YesNoCancel: return goOn ? lx::Answer::Yes : lx::Answer::Cancel;
        case lx::Buttons::RetryCancel: return goOn ? lx::Answer::Retry : lx::Answer::Cancel;
        }
        return lx::Answer::Cancel;
    }
    Input &in;
    int asked = 0;
};

struct QuietUi final : lx::link::TransferUi {
    void showProgress(lx::link::TransferKind) override { visible = true; }
    void closeProgress() override { visible = false; }
    bool progressVisible() const override { return visible; }
    void setProgress(int) override {}
    bool requestPassword(lx::AppState &) override { return false; }
    bool visible = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace lx;
    static QTemporaryDir dir;
    Input in{data, size};

    const auto kind = link::TransferKind(1 + in.next() % 3);
    sim::SimOptions o;
    o.echo = in.next() & 1;
    o.ignoreHandshakes = in.next() % 4;  // a radio switched on after the first handshakes
    sim::SimRadio radio(o);
    for (int i = 0; i < sim::kImageSize; ++i)
        radio.image[std::size_t(i)] = Byte(i * 7 + 3);
    for (int i = 200; i < 400; ++i)
        radio.info[std::size_t(i)] = Byte(i * 5 + 1);

    AppState s;
    s.paths.appDir = dir.path();
    s.versions.entries = {{QStringLiteral("V100"), QStringLiteral("V100")}};
    s.band.BandText = QStringLiteral("245 - 246 MHz");

    test::ManualClock clock;
    test::FakePort port(clock);
    // The cable's echo and the radio's reply may come in separate reads: what
    // arrives now is cut at a point the input chooses, the rest follows later.
    auto split = [&](QByteArray out) {
        if (out.size() < 2 || !(in.next() & 1))
            return out;
        const int cut = 1 + in.next() % (out.size() - 1);
        port.deliverLater(out.mid(cut), port.replyDelayMs + in.next() % 16);
        return out.left(cut);
    };
    port.peer = [&](const QByteArray &frame) -> QByteArray {
        QByteArray out = radio.feed(frame);
        if (out.isEmpty())
            return out;
        switch (in.next() % 8) {  // 0, also once the input is used up: as sent
        case 1: // drop
            return {};
        case 2: // one byte damaged
            out[in.next() % out.size()] = char(out[in.next() % out.size()] ^ (1 + in.next() % 255));
            return split(out);
        case 3: // cut short
            return out.left(in.next() % out.size());
        case 4: // arrives again much later
            port.deliverLater(out, 100 + in.next() * 4);
            return split(out);
        case 5: // arrives late
            port.deliverLater(out, in.next() * 2);
            return {};
        default:
            return split(out);
        }
    };
    FuzzPrompt prompt(in);
    QuietUi ui;
    link::TransferEngine engine(s, port, clock, &prompt, &ui);
    engine.launcher = [](const QString &) { return false; };
    std::optional<bool> result;
    engine.finished = [&](link::TransferKind, bool ok) { result = ok; };

    engine.image().fill(0xFF);
    engine.setKind(kind);
    if (!engine.openTransferPort())
        std::abort();
    engine.startTransfer();
    clock.runUntilIdle(24 * 3600 * 1000);
    if (engine.running() || !result)
        std::abort();  // every transfer ends, one way or the other
    if (*result && kind == link::TransferKind::Read
        && !std::equal(radio.image.begin(), radio.image.begin() + 5104, engine.image().begin()))
        std::abort();
    if (*result && kind == link::TransferKind::RadioInfo
        && !std::equal(radio.info.begin(), radio.info.end(), engine.infoImage().begin()))
        std::abort();
    return 0;
}
