/*
 * Builds the frames of the programming protocol: a 4-byte read request and a 22-byte block write,
 * each carrying the address high byte first.
 */
#include "link/protocol.h"

namespace lx::link {

Byte checksum(const QByteArray &frame, int from, int to)
{
    unsigned sum = 0;
    for (int i = from; i < to && i < frame.size(); ++i)
        sum += Byte(frame[i]);
    return Byte(sum & 0xFF);
}

static void putAddress(QByteArray &f, int address)
{
    f.append(char((address >> 8) & 0xFF));
    f.append(char(address & 0xFF));
}

QByteArray readRequest(int address)
{
    QByteArray f;
    f.reserve(kReadRequestLen);
    f.append(kBlockReadTag);
    putAddress(f, address);
    f.append(char(kBlockLen));
    return f;
}

QByteArray blockFrame(int address, const Byte *data)
{
    QByteArray f;
    f.reserve(kBlockFrameLen);
    f.append(kBlockWriteTag);
    putAddress(f, address);
    f.append(char(kBlockLen));
    f.append(reinterpret_cast<const char *>(data), kBlockLen);
    // Covers the address, length and data, but not the 'W' tag; the sum is taken before the
    // trailing 0x06 is appended.
    f.append(char(checksum(f, 1, f.size())));
    f.append(char(kAck));
    return f;
}

int frameAddress(const QByteArray &frame, int at)
{
    if (frame.size() < at + 3)
        return -1;
    return (Byte(frame[at + 1]) << 8) | Byte(frame[at + 2]);
}

} // namespace lx::link
