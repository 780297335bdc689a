#pragma once
// Verify after write: the image read back from the radio compared with the
// image that was written, block by block, each differing block named by what
// it holds where that is a channel or a group of settings.

#include "codec/image_codec.h"
#include "model/textids.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace lx::link {

using Image = codec::Image;

// The start addresses of the 16-byte blocks that differ.
QList<int> differingBlocks(const Image &written, const Image &readBack);

// What the block at `address` holds, in the language of `text` (a channel,
// the VFO, a group of settings), or empty where it maps to nothing named.
QString blockName(int address, const std::function<QString(int)> &text);

// The result for the user: message 9066 when equal, else 9067 with the list
// "address (name)" of the differing blocks.
QString verifyText(const QList<int> &blocks, const std::function<QString(int)> &text);

constexpr int kMsgVerifyEqual = txt::kVerifiedTheRadioHolds;
constexpr int kMsgVerifyDiffers = txt::kVerifyFailedBlocksRead;
constexpr int kMsgVerifyNoReadBack = txt::kWriteCouldNotBe;

} // namespace lx::link
