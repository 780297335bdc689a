#pragma once
// The byte frames of the programming protocol, shared by the transfer engine
// and the simulated radio. Addresses are radio addresses; every block is 16 bytes.

#include "model/record.h"

#include <QByteArray>

namespace lx::link {

constexpr int kBlockLen = 16;

// Radio address ranges.
constexpr int kRomFirst = 0;
constexpr int kRomLast = 5119;           // the last address a Read or Write moves
constexpr int kInfoFirst = 5120;         // the radio-information area
constexpr int kInfoLast = 5631;
constexpr int kPasswordBlockAddress = 5152;
constexpr int kPasswordAddress = 5164;   // 4 bytes inside the password block
constexpr int kPasswordLen = 4;
constexpr int kTestDataAddress = 8176;

constexpr Byte kStx = 0x02;
constexpr Byte kAck = 0x06;
constexpr Byte kResend = 0x0A;
constexpr char kBlockWriteTag = 'W';     // a block write, and a block reply
constexpr char kBlockReadTag = 'R';
constexpr char kIdentTag = 'P';

inline const QByteArray kProgramFrame = QByteArrayLiteral("PROGRAM");
inline const QByteArray kEndFrame = QByteArrayLiteral("END");
inline const QByteArray kHandshakeReply = QByteArrayLiteral("KD\x06");

constexpr int kIdentReplyLen = 16;       // 'P', 14 identification bytes, 0x06
constexpr int kBlockFrameLen = 22;       // 'W', address, length, 16 data, checksum, 0x06
constexpr int kReadRequestLen = 4;

// Positions inside an identification reply.
constexpr int kIdentModel = 1;           // 7 bytes
constexpr int kIdentModelLen = 7;
constexpr int kIdentBand = 8;
constexpr int kIdentVersion = 9;         // 4 bytes
constexpr int kIdentVersionLen = 4;
constexpr int kIdentFeature = 13;
constexpr int kIdentFeature2 = 14;

// Sum modulo 256 of bytes [from, to) of `frame`.
Byte checksum(const QByteArray &frame, int from, int to);

QByteArray readRequest(int address);
// 'W', address high, address low, 16, the 16 bytes at `data`, checksum, 0x06.
QByteArray blockFrame(int address, const Byte *data);

// The address a block frame names (bytes 1 and 2, high first).
int frameAddress(const QByteArray &frame, int at = 0);

} // namespace lx::link
