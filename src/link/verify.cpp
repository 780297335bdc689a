/*
 * Compares the image written to the radio with the one read back and words the result.
 * differingBlocks collects the start address of every block that differs. verifyText names each
 * address through blockName, which uses the language lookup and falls back to built-in English
 * when the lookup is null or gives an empty text.
 */
#include "link/verify.h"
#include "codec/imagemap.h"
#include "link/protocol.h"
#include "model/textids.h"

namespace lx::link {

QList<int> differingBlocks(const Image &written, const Image &readBack)
{
    QList<int> out;
    // Only whole blocks from kRomFirst through kRomLast are compared, and both images must cover
    // that range.
    for (int a = kRomFirst; a + kBlockLen <= kRomLast + 1; a += kBlockLen)
        if (!std::equal(written.begin() + a, written.begin() + a + kBlockLen, readBack.begin() + a))
            out.append(a);
    return out;
}

QString blockName(int a, const std::function<QString(int)> &text)
{
    const auto t = [&](int id, const char *fallback) {
        const QString s = text ? text(id) : QString();
        return s.isEmpty() ? QString::fromLatin1(fallback) : s;
    };
    // Ranges are tested in rising address order, so each test needs only its upper bound; an
    // address of 3 * kSlotSize shows as CH 4.
    if (a < img::kVfoSlot)
        return t(txt::kCH, "CH") + QLatin1Char(' ') + QString::number(a / img::kSlotSize + 1);
    if (a < img::kChannelAreaEnd)
        return QStringLiteral("VFO");
    if (a < img::kFmPresenceMap)
        return t(txt::kChannelInformation12001, "Channel Information");
    if (a < img::kOptFeat)
        return t(txt::kFMRadio12003, "FM Radio");
    if (a < img::kDtmfSpecialCodes)
        return t(txt::kFunctionSettings12002, "Function Settings");
    if (a < img::kDtmfSettings + 16)
        return t(txt::kDTMF12004, "DTMF");
    if (a >= img::kPowerOnText && a < img::kPowerOnText + img::kPowerOnTextLen)
        return t(txt::kFunctionSettings12002, "Function Settings");
    if (a >= img::kMessage && a < img::kMessage + 4 * img::kMessageLineLen)
        return t(txt::kEmbeddedMessage12006, "Embedded Message");
    if (a >= img::kIdentStart && a < img::kIdentEnd)
        return t(txt::kModelInformation13000, "Model Information");
    // An address in no named range gives an empty name, and verifyText then lists the bare number.
    return {};
}

QString verifyText(const QList<int> &blocks, const std::function<QString(int)> &text)
{
    const auto t = [&](int id, const char *fallback) {
        const QString s = text ? text(id) : QString();
        return s.isEmpty() ? QString::fromLatin1(fallback) : s;
    };
    if (blocks.isEmpty())
        return t(kMsgVerifyEqual, "Verified: the radio holds what was written.");
    QStringList items;
    for (int a : blocks) {
        const QString name = blockName(a, text);
        items.append(name.isEmpty() ? QString::number(a) : QStringLiteral("%1 (%2)").arg(a).arg(name));
    }
    QString head = t(kMsgVerifyDiffers, "Verify failed: %1 blocks read back differ from what was written:");
    // The text is filled with replace rather than arg, so a text without %1 is left unchanged.
    head.replace(QLatin1String("%1"), QString::number(blocks.size()));
    return head + QLatin1Char(' ') + items.join(QStringLiteral(", "));
}

} // namespace lx::link
