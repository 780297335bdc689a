/*
 * Resets the application state to a new, untitled configuration named "new.dat". Option, message,
 * DTMF, FM and test-frequency fields get fixed starting values, two channels are placed at the
 * middle of the current band, and the radio information gets today's date and fixed codes. The
 * result then goes to WorkToFile and after that to LoadInitialFile, with the caller's flag.
 */
#include "state/newconfig.h"
#include "model/conversions.h"
#include "state/datafile.h"
#include "state/appstate.h"

#include <QDate>
#include <QLocale>

namespace lx {

void NewConfiguration(AppState &s, bool fromInitCommand)
{
    Configuration &w = s.WorkData;
    s.doc.filePath = QStringLiteral("new.dat");
    s.doc.untitled = true;
    // The transfer state belongs to the engine, which always returns it to idle
    // itself: a radio-information read may still be running (it has no modal
    // window), and taking its state away would leave it lost mid-transfer.
    w.Version.set(kProgramVersion);

    FunctionSettings &o = w.opt();
    // Each field listed in kOptFeatLeadingInts is zeroed through its member pointer before the few
    // fields with other defaults are set.
    for (auto f : kOptFeatLeadingInts)
        o.*f = 0;
    o.ChDispSub = 0;
    o.AlarmKey = 0;
    o.TailElimMode = 3;
    o.CurCh = 1;
    o.CurFmCh = 1;
    o.PowerOnText.setWithNul(QByteArray());

    for (auto &line : w.msg().MsgLine)
        line.setWithNul(QByteArray());

    DtmfSettings &d = w.dtmf();
    for (auto f : kDtmfInts)
        d.*f = 0;
    d.DtmfRate = 1;
    d.FirstDigitDelay = 6;
    d.AutoResetTime = 5;
    for (DtmfCode &c : d.Code) {
        c.CodeLen = 0;
        c.Digits.set(QByteArray());
    }

    const Frequency low = Frequency::fromMhz(s.band.BandLow), high = Frequency::fromMhz(s.band.BandHigh);
    // The midpoint is taken in integer units, so an odd sum of the band edges drops half a unit;
    // it is then turned into the band's stored text form.
    const QString mid = TextToFreq(Frequency::fromUnits((low.units() + high.units()) / 2).text(), s.band);
    w.ChCount = 0;
    // Builds exactly two entries, channel 1 and the VFO, both at the midpoint, and ChCount ends at
    // 2.
    for (int no : {1, int(kVfoChannel)})
        w.Ch[w.ChCount++] = newChannelEntry(no, mid.toLatin1());

    for (FmChannel &f : w.RadioFre) {
        f.FmEmpty = 1;
        f.FmFre.set(QByteArray());
    }

    const char *test = s.band.BandText == QLatin1String("136 - 174 MHz") ? "15510000" : "43510000";
    w.TestFre[0].TestRxFre.set(test);
    w.TestFre[0].TestTxFre.set(test);
    for (int i = 1; i < kTestFreqs; ++i) {
        w.TestFre[i].TestRxFre.setWithNul(QByteArray());
        w.TestFre[i].TestTxFre.setWithNul(QByteArray());
    }

    w.ModelInfo.BandIdx = Int(s.band.index());
    w.ModelInfo.ModelName.set(s.band.modelName);

    RadioInfoData &ri = s.radioInfo;
    const QDate today = QDate::currentDate();
    // The date uses the system locale's short form, so its layout varies between machines; all
    // four date fields get the same text.
    const QByteArray date = QLocale::system().toString(today, QLocale::ShortFormat).toLatin1();
    ri.InfoBandIdx = w.ModelInfo.BandIdx;
    for (auto *f : {&ri.FactoryDate, &ri.RepairDate, &ri.StockInDate, &ri.SaleDate})
        f->setWithNul(date);
    ri.SerialNo.setWithNul(QByteArray());
    ri.RepairReason.setWithNul(QByteArray());
    ri.DealerCode.setWithNul(QByteArray());
    ri.HandledBy.setWithNul(QByteArray());
    ri.InfoModel = s.band.modelName;
    ri.VersionText = QStringLiteral("V1.00");
    ri.SalesArea = QStringLiteral("0595");
    // The month is padded to two digits, so March gives "03-1-E-1".
    ri.BatchNo.set(QStringLiteral("%1-1-E-1").arg(today.month(), 2, 10, QLatin1Char('0')));
    ri.CustomerCode.set("001A");
    ri.fromRadio = false;

    WorkToFile(s);
    LoadInitialFile(s, fromInitCommand);
}

} // namespace lx
