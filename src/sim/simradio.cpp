/*
 * Simulates the radio end of the programming protocol as a state machine that takes bytes in and
 * gives bytes out. feed appends incoming bytes to input_ and calls step until the buffer is empty
 * or holds only part of a frame. Outside a session, step only looks for the program frame. Inside
 * one, it dispatches on the first byte to the handshake, ident, block read, block write or end
 * handlers. Block reads and writes share one counter, blockFrames_, which the fault sets in the
 * options use as their key. All memory access goes through byteAt and store, which map an address
 * onto the image, info area or test data.
 */
#include "sim/simradio.h"
#include "link/infoimage.h"
#include "link/protocol.h"

namespace lx::sim {

using namespace lx::link;

SimRadio::SimRadio(const SimOptions &o) : opt_(o), ignoreLeft_(o.ignoreHandshakes)
{
    // Every byte starts at 0xFF, the same value byteAt returns for an address outside all three
    // areas.
    image.fill(0xFF);
    info.fill(0xFF);
    // Fills the test data with a ramp starting at 0x10; with kTestBlockSize 16 that runs from 0x10
    // to 0x1F.
    for (int i = 0; i < kTestBlockSize; ++i)
        testData[std::size_t(i)] = Byte(0x10 + i);
    // Copies at most kInfoPasswordLen password bytes to offset kInfoPassword; a shorter password
    // leaves the remaining bytes at 0xFF, and an empty one leaves them all at 0xFF.
    for (int i = 0; i < kInfoPasswordLen && i < opt_.password.size(); ++i)
        info[std::size_t(kInfoPassword + i)] = Byte(opt_.password[i]);
}

QByteArray SimRadio::identReply() const
{
    QByteArray r;
    r.append(kIdentTag);
    // The model is cut to kIdentModelLen bytes and then padded with NULs to exactly that length,
    // so every later field sits at a fixed offset; the version gets the same treatment.
    QByteArray model = opt_.model.toLatin1().left(kIdentModelLen);
    model.append(QByteArray(kIdentModelLen - model.size(), '\0'));
    r.append(model);
    // Only the low byte of the band goes out, so a band of 256 would be sent as 0.
    r.append(char(opt_.band & 0xFF));
    QByteArray version = opt_.version.toLatin1().left(kIdentVersionLen);
    version.append(QByteArray(kIdentVersionLen - version.size(), '\0'));
    r.append(version);
    r.append(char(opt_.features));
    r.append(char(opt_.features2));
    r.append(char(kAck));
    return r;
}

bool SimRadio::takeWriteCompleted()
{
    // Reads and then clears the flag, so each completed write session is reported only once.
    const bool w = writeCompleted_;
    writeCompleted_ = false;
    return w;
}

QByteArray SimRadio::feed(const QByteArray &in)
{
    QByteArray out;
    // out starts as a copy of the input, so the echo always comes before any reply produced by
    // step.
    if (opt_.echo)
        out = in;
    input_.append(in);
    // A partial frame left over stays in input_ and is completed by the next feed.
    while (!input_.isEmpty() && step(out)) {
    }
    return out;
}

void SimRadio::program(QByteArray &out)
{
    // While handshakes remain to be ignored, a program frame opens no session and gets no reply,
    // so the tool has to send it again.
    if (ignoreLeft_ > 0) {
        --ignoreLeft_;
        return;
    }
    ++handshakes_;
    session_ = true;
    wroteInSession_ = false;
    if (!opt_.silent)
        out.append(kHandshakeReply);
}

// Returns false when the front of the input is an incomplete frame.
bool SimRadio::step(QByteArray &out)
{
    if (!session_) {
        // Outside a session, every byte before the program frame is thrown away.
        const int at = int(input_.indexOf(kProgramFrame));
        if (at < 0) {
            // Keep a tail that may be the start of "PROGRAM".
            const int keep = int(kProgramFrame.size()) - 1;
            // For example, with a 7-byte frame a 20-byte buffer is cut down to its last 6 bytes.
            if (input_.size() > keep)
                input_.remove(0, input_.size() - keep);
            return false;
        }
        input_.remove(0, at + kProgramFrame.size());
        program(out);
        return true;
    }
    const char c = input_[0];
    auto need = [&](int n) { return input_.size() >= n; };
    switch (c) {
    case 'P':
        // A program frame inside a session counts as a fresh handshake and clears wroteInSession_.
        if (input_.startsWith(kProgramFrame)) {
            input_.remove(0, kProgramFrame.size());
            program(out);
            return true;
        }
        // A buffer that is still a prefix of the frame waits for more bytes; any other 'P' falls
        // through and is dropped as a single byte.
        if (kProgramFrame.startsWith(input_))
            return false;
        break;
    // The ident request is this one byte; a silent radio consumes it without answering.
    case char(kStx):
        input_.remove(0, 1);
        if (!opt_.silent)
            out.append(identReply());
        return true;
    case kBlockReadTag: {
        // The address comes from frameAddress, and byte 3 must equal kBlockLen. A request with any
        // other length is consumed but gets no reply and does not advance blockFrames_.
        if (!need(kReadRequestLen))
            return false;
        const int address = frameAddress(input_);
        const bool lengthOk = Byte(input_[3]) == kBlockLen;
        input_.remove(0, kReadRequestLen);
        if (lengthOk)
            readBlock(address, out);
        return true;
    }
    case kBlockWriteTag: {
        if (!need(kBlockFrameLen))
            return false;
        // The frame is copied out first because removing it from input_ would invalidate it.
        const QByteArray frame = input_.left(kBlockFrameLen);
        input_.remove(0, kBlockFrameLen);
        writeBlock(frame, out);
        return true;
    }
    case 'E':
        if (input_.startsWith(kEndFrame)) {
            input_.remove(0, kEndFrame.size());
            // writeCompleted_ is latched only if a write was actually stored in this session.
            session_ = false;
            if (wroteInSession_)
                writeCompleted_ = true;
            wroteInSession_ = false;
            if (!opt_.silent)
                out.append(char(kAck));
            return true;
        }
        if (kEndFrame.startsWith(input_))
            return false;
        break;
    default:
        break;
    }
    // Dropping one byte at a time means a frame that begins later in the buffer is still found.
    input_.remove(0, 1);  // a byte that starts no frame
    return true;
}

Byte SimRadio::byteAt(int address) const
{
    // Reads the image from address 0, the info area from kInfoFirst to kInfoLast inclusive, and
    // then the test data; any other address reads 0xFF.
    if (address >= 0 && address < kImageSize)
        return image[std::size_t(address)];
    if (address >= kInfoFirst && address <= kInfoLast)
        return info[std::size_t(address - kInfoFirst)];
    if (address >= kTestDataAddress && address < kTestDataAddress + kTestBlockSize)
        return testData[std::size_t(address - kTestDataAddress)];
    return 0xFF;
}

bool SimRadio::store(int address, const Byte *data)
{
    // Stores byte by byte. It returns false at the first byte that falls outside all areas, but
    // bytes before that byte have already been stored.
    for (int i = 0; i < kBlockLen; ++i) {
        const int a = address + i;
        if (a >= 0 && a < kImageSize)
            image[std::size_t(a)] = data[i];
        else if (a >= kInfoFirst && a <= kInfoLast)
            info[std::size_t(a - kInfoFirst)] = data[i];
        else if (a >= kTestDataAddress && a < kTestDataAddress + kTestBlockSize)
            testData[std::size_t(a - kTestDataAddress)] = data[i];
        else
            return false;
    }
    return true;
}

void SimRadio::readBlock(int address, QByteArray &out)
{
    // The counter advances even when the reply is dropped or the radio is silent, so the fault
    // numbers count every block frame.
    const int n = ++blockFrames_;
    if (opt_.silent || opt_.dropReply.contains(n))
        return;
    Byte data[kBlockLen];
    for (int i = 0; i < kBlockLen; ++i)
        data[i] = byteAt(address + i);
    // A wrongAddress reply names the next block's address but carries the data of the block that
    // was asked for.
    const int named = opt_.wrongAddress.contains(n) ? address + kBlockLen : address;
    QByteArray reply = blockFrame(named, data);
    // The checksum is the second-to-last byte; adding 1 wraps around within the byte.
    if (opt_.badChecksum.contains(n))
        reply[kBlockFrameLen - 2] = char(Byte(reply[kBlockFrameLen - 2]) + 1);
    out.append(reply);
}

void SimRadio::writeBlock(const QByteArray &frame, QByteArray &out)
{
    const int n = ++blockFrames_;
    if (opt_.silent || opt_.dropReply.contains(n))
        return;
    // A frame counts as intact only when its length byte is kBlockLen, it ends with the ack, and
    // its checksum byte matches the one computed from byte 1 onward.
    const bool intact = Byte(frame[3]) == kBlockLen && Byte(frame[kBlockFrameLen - 1]) == kAck
                        && checksum(frame, 1, kBlockFrameLen - 2) == Byte(frame[kBlockFrameLen - 2]);
    if (!intact || opt_.nakWrite.contains(n)) {
        out.append(char(kResend));
        return;
    }
    // The data starts after the four header bytes: the tag, the address and the length.
    const auto *data = reinterpret_cast<const Byte *>(frame.constData() + 4);
    std::array<Byte, kBlockLen> changed{};
    // The inversion is applied to a copy, so the frame itself is left unchanged.
    if (opt_.corruptWrite.contains(n)) {
        std::copy(data, data + kBlockLen, changed.begin());
        changed[0] = Byte(~changed[0]);
        data = changed.data();
    }
    // The ack goes out whether or not store accepted the address; writesStored_ and
    // wroteInSession_ change only when it did.
    if (store(frameAddress(frame), data)) {
        ++writesStored_;
        wroteInSession_ = true;
    }
    out.append(char(kAck));
}

} // namespace lx::sim
