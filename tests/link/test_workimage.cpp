// A read's decoded image applied to the state, and the working record encoded
// for a write.

#include "link/workimage.h"
#include "state/appstate.h"

#include <QTest>

using namespace lx;

namespace {

// Builds a raw image the way a write would: a band state from the index and model name, encoded
// together with the given record, so a test can decode it back as if it had been read from a
// radio.
codec::Image imageOf(const Configuration &c, int bandIndex, const QString &model)
{
    BandState band;
    SetBandFromIndex(band, bandIndex);
    band.modelName = model;
    return codec::encode(c, band);
}

} // namespace

class TestWorkImage : public QObject {
    Q_OBJECT
private slots:
    void modelAndBandFollowTheImage()
    {
        AppState s;
        s.WorkData = zeroRecord();
        // Decoding into s.WorkData and then applying the result must carry the image's band index
        // 48 and its model name into all three places checked below: the band state, the radio
        // info and the record's own model info.
        link::applyDecoded(s, codec::decode(imageOf(zeroRecord(), 48, QStringLiteral("LX904P")), s.WorkData));
        QCOMPARE(s.band.modelName, QStringLiteral("LX904P"));
        QCOMPARE(s.band.BandText, QStringLiteral("400 - 470 MHz"));
        QCOMPARE(s.band.BandLow, 400.0);
        QCOMPARE(s.band.BandHigh, 470.0);
        QCOMPARE(s.radioInfo.InfoModel, QStringLiteral("LX904P"));
        QCOMPARE(int(s.radioInfo.InfoBandIdx), 48);
        QCOMPARE(int(s.WorkData.ModelInfo.BandIdx), 48);
    }

    void unknownBandIndexKeepsLimits()
    {
        AppState s;
        SetBandFromIndex(s.band, 2);
        codec::Image image;
        // An all-0xFF image with only byte 5111 set exercises the band index alone. 7 has no entry
        // in the band table, so the limits from index 2 (150 to 174 MHz) must survive.
        image.fill(0xFF);
        image[5111] = 7;
        link::applyDecoded(s, codec::decode(image, s.WorkData));
        QCOMPARE(s.band.BandText, QString());
        QCOMPARE(s.band.unknownIndex, 7);
        QCOMPARE(s.band.BandLow, 150.0);
        QCOMPARE(s.band.BandHigh, 174.0);
        QCOMPARE(int(s.radioInfo.InfoBandIdx), 7);
        // ... and is written back unchanged, not as band 0.
        QCOMPARE(int(link::encodeWorkData(s)[5111]), 7);
        // A known index afterwards replaces it.
        image[5111] = 53;
        link::applyDecoded(s, codec::decode(image, s.WorkData));
        QCOMPARE(s.band.unknownIndex, -1);
        QCOMPARE(s.band.BandLow, 450.0);
    }

    void offeredFeaturesAreRemembered()
    {
        AppState s;
        codec::Image image;
        image.fill(0xFF);
        // Each call rewrites byte 5116 and applies the whole image again, so the checks see how
        // state carries over between reads. radioFeatureBits takes the latest low four bits, while
        // featureFlags only gains ones, with bit 0 landing in flag 3 and bit 3 in flag 0.
        auto apply = [&](Byte feature) {
            image[5116] = feature;
            link::applyDecoded(s, codec::decode(image, s.WorkData));
        };
        apply(0x01);
        QCOMPARE(int(s.radioFeatureBits), 1);
        QCOMPARE(s.featureFlags, (std::array<Byte, 4>{0, 0, 0, 1}));
        apply(0x00);
        QCOMPARE(int(s.radioFeatureBits), 0);
        QCOMPARE(s.featureFlags, (std::array<Byte, 4>{0, 0, 0, 1}));  // flag 3 stays 1
        apply(0xF8);  // only bits 3..0 count
        QCOMPARE(int(s.radioFeatureBits), 8);
        QCOMPARE(s.featureFlags, (std::array<Byte, 4>{1, 0, 0, 1}));
        // 0x06 sets bits 1 and 2, which fill flags 2 and 1; the flags set earlier stay set.
        apply(0x06);
        QCOMPARE(s.featureFlags, (std::array<Byte, 4>{1, 1, 1, 1}));
    }

    void writeLeavesTheRecordAsTheRadioHoldsIt()
    {
        AppState s;
        s.WorkData = zeroRecord();
        s.WorkData.ChCount = 2;
        s.WorkData.Ch[0] = newChannelEntry(1, "43510000");
        s.WorkData.Ch[0].RxStep625 = 2;
        s.WorkData.Ch[1] = newChannelEntry(2, "");
        SetBandFromIndex(s.band, 48);
        // Encoding normalises the record in place before the image is taken. Channel 1 at
        // 435.10000 MHz sits on the 5 kHz raster, so its 6.25 kHz step is cleared; the channel
        // with no frequency is marked empty; and the band index is taken from s.band.
        const codec::Image sent = link::encodeWorkData(s);
        QCOMPARE(int(s.WorkData.Ch[0].RxStep625), 0);
        QCOMPARE(int(s.WorkData.Ch[1].ChEmpty), 1);
        QCOMPARE(int(s.WorkData.ModelInfo.BandIdx), 48);
        // The image sent must equal a plain encode of the record as it stands after normalising.
        QCOMPARE(sent, codec::encode(s.WorkData, s.band));
    }
};

QTEST_GUILESS_MAIN(TestWorkImage)
#include "test_workimage.moc"
