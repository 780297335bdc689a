#pragma once
// The radio side of the programming protocol, without any I/O: bytes from the
// tool go in, the radio's answer (and the cable's echo) comes out. lx904p-sim
// puts it on a pseudo-terminal; tests wire it to a fake port.

#include "model/record.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <array>

namespace lx::sim {

constexpr int kImageSize = 5120;
constexpr int kInfoAreaSize = 512;
constexpr int kTestBlockSize = 16;

struct SimOptions {
    QString model = QStringLiteral("LX904P");
    int band = 16;
    QString version = QStringLiteral("V100");
    Byte features = 0;
    Byte features2 = 0;
    QByteArray password;    // up to 4 bytes; empty: 0xFF (no password)
    bool echo = false;      // the cable returns every byte the tool sends
    bool silent = false;    // the radio never answers (the echo still comes)
    int ignoreHandshakes = 0;
    // Faults, by the number of the block frame ('R' or 'W') counted from 1 over
    // the radio's life.
    QSet<int> dropReply;     // no answer at all
    QSet<int> badChecksum;   // a block reply whose checksum is one off
    QSet<int> wrongAddress;  // a block reply naming the next block's address
    QSet<int> nakWrite;      // a block write answered with 0x0A and not stored
    QSet<int> corruptWrite;  // a block write acknowledged but stored with its first byte inverted
};

class SimRadio {
public:
    explicit SimRadio(const SimOptions &o = {});

    std::array<Byte, kImageSize> image{};
    std::array<Byte, kInfoAreaSize> info{};
    std::array<Byte, kTestBlockSize> testData{};

    // Takes bytes from the line; returns what goes back, echo first.
    QByteArray feed(const QByteArray &in);
    // Forgets a partial frame (the line was quiet for a while).
    void resetInput() { input_.clear(); }
    bool hasPartialFrame() const { return !input_.isEmpty(); }

    // True once after "END" closed a session in which blocks were written.
    bool takeWriteCompleted();

    bool inSession() const { return session_; }
    int blockFrames() const { return blockFrames_; }
    int handshakes() const { return handshakes_; }
    int writesStored() const { return writesStored_; }
    QByteArray identReply() const;

    const SimOptions &options() const { return opt_; }

private:
    bool step(QByteArray &out);  // handles one frame at the front of the input
    void program(QByteArray &out);
    void readBlock(int address, QByteArray &out);
    void writeBlock(const QByteArray &frame, QByteArray &out);
    Byte byteAt(int address) const;
    bool store(int address, const Byte *data);

    SimOptions opt_;
    QByteArray input_;
    bool session_ = false;
    bool wroteInSession_ = false;
    bool writeCompleted_ = false;
    int ignoreLeft_ = 0;
    int blockFrames_ = 0;
    int handshakes_ = 0;
    int writesStored_ = 0;
};

} // namespace lx::sim
