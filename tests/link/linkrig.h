/*
 * Test rig that joins a TransferEngine to a SimRadio: the FakePort's peer passes each written
 * frame to the radio and returns its reply, optionally rewritten by mangle, while the ManualClock
 * drives the engine's timing. RecordingUi counts every UI callback and logs progress together with
 * the engine's current address. CommandRig puts RadioCommands over the same state, engine and UI
 * and records each command that ends.
 */
#pragma once
// A transfer engine wired to the simulated radio through a fake port and a
// manual clock: whole transfers run in an instant.

#include "codec/imagemap.h"
#include "link/commands.h"
#include "link/engine.h"
#include "link/protocol.h"
#include "sim/simradio.h"
#include "support/linkfakes.h"
#include "support/testenv.h"

#include <QRandomGenerator>

#include <optional>

namespace lx::test {

// Counts each callback so tests can check how often the engine asked for it; the std::function
// hooks let a test act in the middle of a transfer.
struct RecordingUi final : link::TransferUi {
    void showProgress(link::TransferKind) override
    {
        visible = true;
        ++shows;
        if (onShowProgress)
            onShowProgress();
    }
    void closeProgress() override
    {
        visible = false;
        ++closes;
    }
    bool progressVisible() const override { return visible; }
    // The address is -1 when no engine is attached; LinkRig attaches its own in its constructor.
    void setProgress(int percent) override { progress.append({engine ? engine->currentAddress() : -1, percent}); }
    bool requestPassword(AppState &s) override
    {
        ++passwordRequests;
        // With no passwordEntry set the request is refused and the state's password is left as it
        // was.
        if (!passwordEntry)
            return false;
        s.ProgramPassword = link::normalisedPassword(*passwordEntry);
        return true;
    }
    void commitChannelTable() override { ++tableCommits; }
    void commitEditors() override
    {
        ++editorCommits;
        if (onCommitEditors)
            onCommitEditors();
    }
    void closeChildWindows() override
    {
        ++childrenClosed;
        if (onCloseChildWindows)
            onCloseChildWindows();
    }
    void readDecoded() override { ++readsShown; }
    void closeRadioInfoWindow() override { ++infoClosed; }
    void showRadioInfo() override { ++infoShown; }
    void quitForOtherVersion() override { ++quits; }

    link::TransferEngine *engine = nullptr;
    std::function<void()> onShowProgress, onCommitEditors, onCloseChildWindows;
    bool visible = false;
    int shows = 0, closes = 0, passwordRequests = 0, tableCommits = 0, editorCommits = 0, childrenClosed = 0,
        readsShown = 0, infoClosed = 0, infoShown = 0, quits = 0;
    QList<QPair<int, int>> progress;  // (address in flight, percent)
    std::optional<QString> passwordEntry;
};

// The same seed always gives the same bytes, so a test can rebuild the expected pattern.
inline void fillPattern(Byte *data, int n, quint32 seed)
{
    QRandomGenerator g(seed);
    for (int i = 0; i < n; ++i)
        data[i] = Byte(g.bounded(256));
}

struct LinkRig {
    explicit LinkRig(const sim::SimOptions &o = {}, bool factory = false) : radio(o)
    {
        dir.init(s);
        s.factory.on = factory;
        fillPattern(radio.image.data(), sim::kImageSize, 7);
        fillPattern(radio.info.data() + 200, 200, 8);  // keep the named fields and the password as set
        port.peer = [this](const QByteArray &frame) {
            const QByteArray out = radio.feed(frame);
            // mangle receives both the frame sent and the radio's reply, and whatever it returns
            // is what the engine reads instead of the reply.
            return mangle ? mangle(frame, out) : out;
        };
        ui.engine = &engine;
        // The engine's finish report is the only thing that sets result, which run() then returns.
        engine.finished = [this](link::TransferKind, bool ok) { result = ok; };
    }

    // Opens the port for a transfer of `type` and starts it as the commands do.
    bool start(link::TransferKind type)
    {
        engine.setKind(type);
        if (!engine.openTransferPort())
            return false;
        // A RadioInfo transfer starts without the progress window, so shows does not count it.
        if (type != link::TransferKind::RadioInfo)
            ui.showProgress(type);
        engine.startTransfer();
        return true;
    }
    // Runs a transfer to its end.
    std::optional<bool> run(link::TransferKind type)
    {
        result.reset();
        // A port that fails to open gives false; an empty optional means the engine never reported
        // an end.
        if (!start(type))
            return false;
        clock.runUntilIdle();
        return result;
    }

    int count(const QByteArray &frame) const { return int(port.written.count(frame)); }
    int askedCount(int id) const { return int(prompt.ids().count(id)); }

    // The image the radio holds after a write of `sent`: its own identification
    // bytes come back to it in the last block.
    std::array<Byte, sim::kImageSize> expectedAfterWrite(const codec::Image &sent) const
    {
        std::array<Byte, sim::kImageSize> e{};
        std::copy(sent.begin(), sent.end(), e.begin());
        const QByteArray id = radio.identReply();
        for (int i = 0; i < img::kModelNameLen; ++i)
            e[std::size_t(img::kModelName + i)] = Byte(id[link::kIdentModel + i]);
        for (int i = 0; i < img::kVersionTextLen; ++i)
            e[std::size_t(img::kVersionText + i)] = Byte(id[link::kIdentVersion + i]);
        e[img::kFeatureByte] = Byte(id[link::kIdentFeature]);
        e[img::kIdentExtra] = Byte(id[link::kIdentFeature2]);
        return e;
    }

    TestAppDir dir;
    AppState s;
    sim::SimRadio radio;
    ManualClock clock;
    FakePort port{clock};
    ScriptedPrompt prompt;
    RecordingUi ui;
    // Members are built in declaration order, so s, port, clock, prompt and ui already exist when
    // the engine takes them.
    link::TransferEngine engine{s, port, clock, &prompt, &ui};
    std::function<QByteArray(const QByteArray &frame, const QByteArray &out)> mangle;
    std::optional<bool> result;
};

// The radio commands over the rig, noting each command that ends.
struct CommandRig : LinkRig {
    explicit CommandRig(const sim::SimOptions &o = {}) : LinkRig(o)
    {
        // Appends one (kind, ok) pair per finished command, in the order they ended.
        commands.done = [this](link::TransferKind type, bool ok) { ended << QPair<link::TransferKind, bool>{type, ok}; };
    }
    // Built after every LinkRig member, so the state, engine, clock, prompt and UI it takes
    // already exist.
    link::RadioCommands commands{s, engine, clock, &prompt, &ui};
    QList<QPair<link::TransferKind, bool>> ended;
};

// Both buffers must hold at least n bytes.
inline bool sameBytes(const Byte *a, const Byte *b, int n)
{
    return std::equal(a, a + n, b);
}

} // namespace lx::test
