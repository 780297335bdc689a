// The rule book of channel values on its own, without a window or a door:
// how a typed text is read, the band clamp and what it reports, the value
// rules every door shares (busy lock, auto-dial memory, ID code, name,
// lists), the busy lock settling after a change, and the typed frequency
// arithmetic agreeing with the text conversions it stands in for.

#include "model/conversions.h"
#include "rules/channelrules.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;
using namespace lx::test;

// The metatype lets FrequencyInput serve as a QTest data column and be compared by QTEST.
Q_DECLARE_METATYPE(lx::FrequencyInput)

namespace {

// A 400–470 MHz band. Its limits are 40000000 and 47000000 units; since "435.1" reads as 43510000,
// one unit is 10 Hz.
BandState band400()
{
    BandState b;
    SetBandText(b, QStringLiteral("400 - 470 MHz"));
    return b;
}

// The sign is 0 for an unsigned number, 1 for a leading plus and -1 for a leading minus, as the
// parse rows show.
FrequencyInput num(qint64 units, int sign = 0)
{
    return FrequencyInput::number(Frequency::fromUnits(units), sign);
}

Channel channelWith(int chNo, int decode, int encode, int scrambler, int lock)
{
    // Starts from a new memory entry with receive text 43510000, then overrides only the fields
    // the rules look at.
    Channel c = newChannelEntry(chNo, QByteArray("43510000"));
    c.CTCSS_DCS_Decode = Int(decode);
    c.CTCSS_DCS_Encode = Int(encode);
    c.Scrambler = Int(scrambler);
    c.BCLockout = Int(lock);
    return c;
}

} // namespace

class TestChannelRules : public QObject {
    Q_OBJECT

private slots:
    void readsATypedTextOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FrequencyInput>("read");
        // Empty and all-blank text both read as a default FrequencyInput, unlike the NotNumber
        // rows below.
        QTest::newRow("nothing") << "" << FrequencyInput{};
        QTest::newRow("blanks") << "   " << FrequencyInput{};
        QTest::newRow("MHz with blanks") << " 435.1 " << num(43510000);
        QTest::newRow("the table's pattern") << "435.10625" << num(43510625);
        // 435.100006 MHz is 43510000.6 units, which rounds to 43510001.
        QTest::newRow("a sixth decimal rounds") << "435.100006" << num(43510001);
        QTest::newRow("plus") << "+5" << num(500000, 1);
        QTest::newRow("minus") << "-0.6" << num(-60000, -1);
        // "-0" keeps sign -1, so a minus with a zero value stays apart from an unsigned zero.
        QTest::newRow("minus zero keeps its sign") << "-0" << num(0, -1);
        // 4.351e2 is 435.1, so exponent notation is accepted.
        QTest::newRow("an exponent") << "4.351e2" << num(43510000);
        QTest::newRow("a dot alone") << "." << FrequencyInput{FrequencyInput::NotNumber, {}, 0};
        QTest::newRow("two dots") << "435.1.2" << FrequencyInput{FrequencyInput::NotNumber, {}, 0};
        QTest::newRow("letters") << "abc" << FrequencyInput{FrequencyInput::NotNumber, {}, 0};
        // A comma is not a decimal separator; "435,1" is NotNumber.
        QTest::newRow("a decimal comma") << "435,1" << FrequencyInput{FrequencyInput::NotNumber, {}, 0};
    }
    void readsATypedTextOnce()
    {
        QFETCH(QString, text);
        // QTEST compares the parse result with the "read" column, so FrequencyInput needs equality
        // for this test.
        QTEST(FrequencyInput::parse(text), "read");
    }

    // The clamp names what it moved, so a door that refuses corrections can
    // say which frequency was at fault.
    void clampReportsTheValue_data()
    {
        QTest::addColumn<FrequencyInput>("in");
        QTest::addColumn<bool>("transmit");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<qint64>("asked");  // -1: no number was asked
        QTest::newRow("inside") << num(43510000) << false << qint64(43510000) << false << qint64(0);
        // The limit itself counts as inside: no warning and no correction.
        QTest::newRow("the upper limit itself") << num(47000000) << false << qint64(47000000) << false << qint64(0);
        // 474.9 MHz is above 470, so it is stored as the upper limit and the asked value is kept
        // in the correction.
        QTest::newRow("above, transmit") << num(47490000) << true << qint64(47000000) << true << qint64(47490000);
        QTest::newRow("below") << num(39999000) << false << qint64(40000000) << true << qint64(39999000);
        // A negative value is clamped to the lower limit, not the upper one.
        QTest::newRow("negative") << num(-500000, -1) << true << qint64(40000000) << true << qint64(-500000);
        // Text that is no number is stored as the lower limit, and its correction carries no asked
        // value.
        QTest::newRow("no number") << FrequencyInput{FrequencyInput::NotNumber, {}, 0} << false << qint64(40000000) << true
                                   << qint64(-1);
    }
    void clampReportsTheValue()
    {
        QFETCH(FrequencyInput, in);
        QFETCH(bool, transmit);
        QFETCH(qint64, stored);
        QFETCH(bool, warned);
        QFETCH(qint64, asked);
        ScriptedPrompt p;
        QList<BandCorrection> corrections;
        // clampToBand records prompt ids in p and appends one correction for each value it moved.
        const Frequency got = clampToBand(in, band400(), &p, transmit, &corrections);
        QCOMPARE(got.units(), stored);
        QCOMPARE(p.ids(), warned ? QList<int>{kMsgOutOfBand} : QList<int>{});
        if (!warned) {
            QVERIFY(corrections.isEmpty());
            return;
        }
        QCOMPARE(corrections.size(), 1);
        QCOMPARE(corrections[0].transmit, transmit);
        QCOMPARE(corrections[0].stored.units(), stored);
        // An empty asked value maps to -1 to match the column's convention.
        QCOMPARE(corrections[0].asked ? corrections[0].asked->units() : qint64(-1), asked);
    }

    // What no window can choose, no door may store; the refusal names the value.
    void valueRules_data()
    {
        QTest::addColumn<int>("chNo");
        QTest::addColumn<QList<int>>("tones");  // decode, encode, scrambler
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("refusal");   // a part of the reason; empty: taken
        // Busy lock 2 (tone lock) needs a decode tone; 1 (carrier) needs none; 3 lies past the
        // choices and is refused.
        QTest::newRow("tone lock with a decode tone") << 5 << QList<int>{12, 0, 0} << int(FieldBcLockout) << 2 << "";
        QTest::newRow("tone lock without a decode tone") << 5 << QList<int>{0, 12, 0} << int(FieldBcLockout) << 2 << "decode tone";
        // With the scrambler on, tone lock looks at the encode tone instead of the decode tone, as
        // rows 449 and 450 show.
        QTest::newRow("tone lock, scrambler, encode tone") << 5 << QList<int>{0, 12, 1} << int(FieldBcLockout) << 2 << "";
        QTest::newRow("tone lock, scrambler, no encode tone") << 5 << QList<int>{12, 0, 1} << int(FieldBcLockout) << 2 << "encode tone";
        QTest::newRow("carrier lock needs no tone") << 5 << QList<int>{0, 0, 0} << int(FieldBcLockout) << 1 << "";
        QTest::newRow("busy lock beyond the list") << 5 << QList<int>{12, 0, 0} << int(FieldBcLockout) << 3 << "3 is not";
        QTest::newRow("auto-dial off") << 5 << QList<int>{0, 0, 0} << int(FieldCall) << 0 << "";
        // Auto-dial value 2 names DTMF code 2, held in Code[1]; code 5 has no digits and is
        // refused by number.
        QTest::newRow("auto-dial on a code with digits") << 5 << QList<int>{0, 0, 0} << int(FieldCall) << 2 << "";
        QTest::newRow("auto-dial on an empty code") << 5 << QList<int>{0, 0, 0} << int(FieldCall) << 5 << "DTMF code 5";
        QTest::newRow("auto-dial past the codes") << 5 << QList<int>{0, 0, 0} << int(FieldCall) << 17 << "17 is not";
        QTest::newRow("tone code past the list") << 5 << QList<int>{0, 0, 0} << int(FieldDecode) << 1075 << "1075";
        QTest::newRow("negative power") << 5 << QList<int>{0, 0, 0} << int(FieldTxPower) << -1 << "-1";
        QTest::newRow("scan skip on a memory channel") << 5 << QList<int>{0, 0, 0} << int(FieldScanSkip) << 1 << "";
        // Channel 129 is the VFO, which refuses scan skip but takes tone lock when it has tones.
        QTest::newRow("scan skip on the VFO") << 129 << QList<int>{0, 0, 0} << int(FieldScanSkip) << 1 << "VFO";
        QTest::newRow("tone lock on the VFO with a tone") << 129 << QList<int>{3, 3, 0} << int(FieldBcLockout) << 2 << "";
    }
    void valueRules()
    {
        QFETCH(int, chNo);
        QFETCH(QList<int>, tones);
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QString, refusal);
        const Channel c = channelWith(chNo, tones[0], tones[1], tones[2], 0);
        DtmfSettings dtmf;
        dtmf.Code[1].CodeLen = 3;  // code 2 holds digits, code 5 none
        dtmf.Code[1].Digits.set("123");
        const BandState band = band400();
        // The check gets the band and the DTMF codes as context, since auto-dial refusals depend
        // on which codes hold digits.
        const Status st = checkChannelNumber({band, dtmf}, c, field, value);
        QCOMPARE(bool(st), refusal.isEmpty());
        // contains("") is always true, so rows with an empty refusal check only that the value was
        // taken.
        QVERIFY2(st.error.contains(refusal), qPrintable(st.error));
    }

    void idCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("three digits") << "000" << "" << QByteArray("000");
        QTest::newRow("six digits") << "123456" << "" << QByteArray("123456");
        // Digits followed by a NUL and blanks, as the decoder leaves them, are accepted and stored
        // as the digits alone.
        QTest::newRow("as the decoder leaves it") << QString::fromLatin1("123\0  ", 6) << "" << QByteArray("123");
        QTest::newRow("two digits, sent as 120") << "12" << "\"12\"" << QByteArray();
        // The NUL does not rescue a two-digit code; it is still refused, quoting the digits.
        QTest::newRow("two digits and the decoder's NUL") << QString::fromLatin1("12\0   ", 6) << "\"12\"" << QByteArray();
        QTest::newRow("nothing") << "" << "\"\"" << QByteArray();
        QTest::newRow("a letter") << "12A" << "\"12A\"" << QByteArray();
        QTest::newRow("a blank inside") << "1 23" << "\"1 23\"" << QByteArray();
    }
    void idCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        const Status st = checkIdCode(code);
        QCOMPARE(bool(st), refusal.isEmpty());
        QVERIFY2(st.error.contains(refusal), qPrintable(st.error));
        // The stored bytes are checked only for accepted codes.
        if (st)
            QTEST(idCodeBytes(code), "stored");
    }

    void names_data()
    {
        QTest::addColumn<int>("chNo");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        // Capitals, digits and blanks are taken. Lowercase letters, punctuation and non-ASCII are
        // refused, as is any name on the VFO.
        QTest::newRow("capitals and digits") << 5 << "RPT 1" << true;
        QTest::newRow("small letters") << 5 << "rpt" << false;
        QTest::newRow("punctuation") << 5 << "A-B" << false;
        QTest::newRow("beyond ASCII") << 5 << QString::fromUtf8("ÄB") << false;
        QTest::newRow("on the VFO") << 129 << "ABC" << false;
    }
    void names()
    {
        QFETCH(int, chNo);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        const Status st = checkChannelName(newChannelEntry(chNo, QByteArray("43510000")), name);
        QCOMPARE(bool(st), taken);
        // A VFO refusal is not required to quote the name, so the text check is skipped for
        // channel 129.
        if (!taken && chNo != kVfoChannel)
            QVERIFY2(st.error.contains(name), qPrintable(st.error));
    }

    // The couplings of a number field and the busy lock settling after it.
    void numberCouplings_data()
    {
        QTest::addColumn<QList<int>>("before");  // decode, encode, scrambler, busy lock
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("after");
        // Setting decode while both tones are off copies the tone to encode as well.
        QTest::newRow("decode on both off copies to encode") << QList<int>{0, 0, 0, 0} << int(FieldDecode) << 12 << QList<int>{12, 12, 0, 0};
        QTest::newRow("decode off drops a tone lock") << QList<int>{12, 12, 0, 2} << int(FieldDecode) << 0 << QList<int>{0, 12, 0, 1};
        QTest::newRow("encode off while scrambling drops a tone lock") << QList<int>{12, 12, 1, 2} << int(FieldEncode) << 0 << QList<int>{12, 0, 1, 1};
        QTest::newRow("encode off without scrambler keeps it") << QList<int>{12, 12, 0, 2} << int(FieldEncode) << 0 << QList<int>{12, 0, 0, 2};
        QTest::newRow("scrambler on without encode drops it") << QList<int>{12, 0, 0, 2} << int(FieldScrambler) << 1 << QList<int>{12, 0, 1, 1};
        QTest::newRow("scrambler on with encode keeps it") << QList<int>{12, 7, 0, 2} << int(FieldScrambler) << 1 << QList<int>{12, 7, 1, 2};
        // Any field change settles the busy lock: a stored tone lock with no decode tone falls
        // back to carrier.
        QTest::newRow("any field settles a stored tone lock") << QList<int>{0, 0, 0, 2} << int(FieldTxPower) << 1 << QList<int>{0, 0, 0, 1};
        // With optional signalling set, tone lock is dropped for lack of a decode tone even though
        // the scrambler is on and an encode tone exists.
        QTest::newRow("signalling without decode drops it") << QList<int>{0, 5, 1, 2} << int(FieldOptSignal) << 1 << QList<int>{0, 5, 1, 1};
        // Value 3 is left as stored, though valueRules refuses it as a new value.
        QTest::newRow("a reserved lock is carried through") << QList<int>{12, 0, 0, 3} << int(FieldTxPower) << 1 << QList<int>{12, 0, 0, 3};
    }
    void numberCouplings()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, field);
        QFETCH(int, value);
        Channel c = channelWith(5, before[0], before[1], before[2], before[3]);
        applyChannelNumber(c, field, value);
        // The order of the list is decode, encode, scrambler, busy lock, matching the "after"
        // column.
        QTEST((QList<int>{c.CTCSS_DCS_Decode, c.CTCSS_DCS_Encode, c.Scrambler, c.BCLockout}), "after");
    }

    void busyLockChoices_data()
    {
        QTest::addColumn<int>("decode");
        QTest::addColumn<int>("encode");
        QTest::addColumn<int>("scrambler");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("choices");
        QTest::addColumn<int>("settled");
        // Three choices exist when tone lock is allowed and two when it is not. Settling lowers a
        // stored 2 to 1 only in the two-choice cases.
        QTest::newRow("tone lock with decode tone") << 5 << 0 << 0 << 2 << 3 << 2;
        QTest::newRow("tone lock without tone") << 0 << 5 << 0 << 2 << 2 << 1;
        QTest::newRow("scrambler looks at encode") << 0 << 5 << 1 << 2 << 3 << 2;
        QTest::newRow("scrambler, no encode") << 5 << 0 << 1 << 2 << 2 << 1;
        // A stored 3 counts as three choices and survives settling.
        QTest::newRow("reserved value stays as stored") << 5 << 0 << 0 << 3 << 3 << 3;
        QTest::newRow("carrier stays") << 0 << 0 << 0 << 1 << 2 << 1;
    }
    void busyLockChoices()
    {
        QFETCH(int, decode);
        QFETCH(int, encode);
        QFETCH(int, scrambler);
        QFETCH(int, stored);
        Channel c = channelWith(5, decode, encode, scrambler, stored);
        // Choices are counted before settling, from the lock as stored.
        QTEST(busyLockChoiceCount(c), "choices");
        settleBusyLock(c);
        QTEST(int(c.BCLockout), "settled");
    }

    // The typed arithmetic stands in for the text conversions of the stored
    // forms; on every kind of channel both must agree to the byte.
    void typedAgreesWithTheConversions_data()
    {
        QTest::addColumn<QByteArray>("rx");
        QTest::addColumn<int>("dir");
        QTest::addColumn<QByteArray>("offset");
        // Direction 0 is simplex, 1 minus and 2 plus. Offsets are seven-digit unit texts, so
        // "0500000" is 5 MHz and "0060000" is 0.6 MHz.
        QTest::newRow("simplex") << QByteArray("43510000") << 0 << QByteArray("0000000");
        QTest::newRow("plus 5") << QByteArray("43510000") << 2 << QByteArray("0500000");
        QTest::newRow("minus 0.6") << QByteArray("43510000") << 1 << QByteArray("0060000");
        QTest::newRow("6.25 kHz") << QByteArray("43510625") << 2 << QByteArray("0000625");
        QTest::newRow("off both rasters") << QByteArray("43510300") << 1 << QByteArray("0000300");
        // Offset digits with direction 0, an unknown direction, unreadable texts and short texts
        // must be handled identically by both paths.
        QTest::newRow("digits without a shift") << QByteArray("43510000") << 0 << QByteArray("1100625");
        QTest::newRow("direction beyond 2") << QByteArray("43510000") << 7 << QByteArray("0500000");
        QTest::newRow("no receive frequency") << QByteArray("FFFFFFFF") << 2 << QByteArray("0500000");
        QTest::newRow("blank receive frequency") << QByteArray("") << 0 << QByteArray("");
        QTest::newRow("receive frequency no number") << QByteArray("43X10000") << 2 << QByteArray("0500000");
        QTest::newRow("offset no number") << QByteArray("43510000") << 2 << QByteArray("05X0000");
        QTest::newRow("below the band") << QByteArray("39990000") << 1 << QByteArray("0010000");
        QTest::newRow("short digits") << QByteArray("4351") << 2 << QByteArray("05");
    }
    void typedAgreesWithTheConversions()
    {
        QFETCH(QByteArray, rx);
        QFETCH(int, dir);
        QFETCH(QByteArray, offset);
        const BandState band = band400();
        Channel c = newChannelEntry(5, rx);
        c.OffsetDir = Byte(dir);
        c.OffsetFre.set(offset);

        ScriptedPrompt typedSaid, textSaid;
        // The typed and text conversions each get their own prompt recorder. They must produce the
        // same transmit text and raise the same number of prompts.
        const auto tx = shownTransmit(c, band, &typedSaid);
        const QString txText = TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, band, &textSaid);
        QCOMPARE(tx ? tx->text() : QString(), txText);
        QCOMPARE(typedSaid.asked.size(), textSaid.asked.size());
        const auto rxShown = shownReceive(c, band);
        const QString rxText = FreqToText(c.RxFre.text(), band);  // "400" for a text that is no number
        // The typed receive value exists exactly when the text conversion shows something.
        QCOMPARE(rxShown.has_value(), !rxText.isEmpty());
        if (rxShown)
            QCOMPARE(rxShown->units(), numericFrequency(rxText)->units());

        Channel typed = c, text = c;
        // Raster alignment must give identical channels both ways. On failure the message shows
        // both raw receive and offset texts.
        alignToRaster(typed, band);
        AlignToRaster(text, band);
        QVERIFY2(typed == text, qPrintable(QString::fromLatin1(typed.RxFre.raw() + ' ' + typed.OffsetFre.raw() + " / "
                                                               + text.RxFre.raw() + ' ' + text.OffsetFre.raw())));

        // A typed transmit frequency and a typed signed offset set the shift
        // as the text conversion does.
        for (const QString &t : {QStringLiteral("440.1"), QStringLiteral("435.1"), QStringLiteral("430.00625")}) {
            Channel a = c, b = c;
            // Only the parsed value is passed, since a transmit frequency has no sign.
            shiftToTransmit(a, band, FrequencyInput::parse(t).value);
            // The false flag reads the text as a transmit frequency; the loop below passes true to
            // read it as a signed offset.
            b.OffsetFre.set(ShiftFromText(b.RxFre.text(), t, false, b.OffsetFre.text(), b, band));
            QVERIFY2(a == b, qPrintable(t));
        }
        // These cover a signed plus, a signed minus, an unsigned number, no number and empty text.
        for (const QString &t : {QStringLiteral("+5"), QStringLiteral("-0.6"), QStringLiteral("5"), QStringLiteral("."),
                                 QStringLiteral("")}) {
            Channel a = c, b = c;
            shiftToOffset(a, band, FrequencyInput::parse(t));
            b.OffsetFre.set(ShiftFromText(b.RxFre.text(), t, true, b.OffsetFre.text(), b, band));
            QVERIFY2(a == b, qPrintable(t));
        }
    }
};

// The guiless main creates a core application only, enough for rules that open no window.
QTEST_GUILESS_MAIN(TestChannelRules)
#include "test_channelrules.moc"
