// Arbitrary bytes as a .dat file: loading must never crash, and whatever loads
// must save and load back to the same record.
#include "model/conversions.h"
#include "state/datafile.h"
#include "state/appstate.h"

#include <QTemporaryDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("in.dat"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    lx::AppState s;
    s.paths.appDir = dir.path();
    s.versions.entries = {{QStringLiteral("V100"), QStringLiteral("V100")}};
    if (lx::LoadDataFile(s, path, nullptr, [](const QString &) { return false; }) != lx::LoadOutcome::Loaded)
        return 0;
    // Everything a window or report would show of the loaded record.
    for (int i = 0; i < s.WorkData.ChCount; ++i) {
        lx::Channel c = s.WorkData.Ch[i];
        lx::TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, s.band);
        lx::ToneText(c.CTCSS_DCS_Decode, QString());
        lx::AlignToRaster(c, s.band);
    }
    const QByteArray again = lx::recordToBytes(s.FileData);
    lx::Configuration back;
    if (!lx::recordFromBytes(again, back) || !(back == s.FileData))
        std::abort();
    return 0;
}
