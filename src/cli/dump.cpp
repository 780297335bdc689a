/*
 * Writes the working record as labelled text lines: the version, the model fields, every used
 * channel in channel-number order, then the FM, function, DTMF and message sections indented two
 * spaces, and last the test frequencies. Labels come from the run's language through langText,
 * with an English fallback when that text is empty. Values marked as coming from a file go through
 * terminalSafe before printing.
 */
#include "cli/dump.h"
#include "model/fieldtext.h"
#include "model/terminaltext.h"
#include "model/textids.h"

#include <QMap>

namespace lx::cli {

using fieldtext::Shown;

void dumpRecord(const AppState &s, QTextStream &out)
{
    const fieldtext::Lookup text = [&s](int id) { return s.langText(id); };
    // An empty text for the id falls back to the given English word, so a heading never prints
    // blank.
    const auto label = [&](int id, const char *fallback) {
        const QString t = s.langText(id);
        return t.isEmpty() ? QString::fromLatin1(fallback) : t;
    };
    // Names and codes come from a file or a radio: escaped, they cannot drive the terminal.
    const auto print = [&](const QList<Shown> &fields, const char *indent) {
        for (const Shown &f : fields)
            out << indent << f.label << ": " << (f.fromFile ? terminalSafe(f.value) : f.value) << "\n";
    };
    const Configuration &d = s.WorkData;

    out << "Version: " << terminalSafe(d.Version.text()) << "\n";
    print(fieldtext::modelFields(d, text), "");

    // Channels in channel-number order, whatever order the entries are in.
    QMap<int, int> byNumber;
    // A channel number that appears twice keeps only its last entry: entries numbered 5, 2, 5 give
    // the map {2→1, 5→2}, and the count printed is 2.
    for (int i = 0; i < usedChannelCount(d); ++i)
        byNumber.insert(d.Ch[std::size_t(i)].ChNo, i);
    out << label(txt::kChannelInformation12001, "Channels") << ": " << byNumber.size() << "\n";
    const QString ch = label(txt::kCH, "CH");
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        const Channel &c = d.Ch[std::size_t(it.value())];
        // The VFO entry is headed "VFO" rather than its channel number.
        out << ch << ' ' << (c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QString::number(c.ChNo)) << ":\n";
        print(fieldtext::channelFields(d, c, s.band, text), "  ");
    }

    out << label(txt::kFMRadioChannels, "FM channels") << ":\n";
    print(fieldtext::fmFields(d, s.band, text), "  ");
    out << label(txt::kFunctionSettings16000, "Function settings") << ":\n";
    print(fieldtext::functionFields(d, text), "  ");
    out << label(txt::kDTMFSettings, "DTMF") << ":\n";
    print(fieldtext::dtmfFields(d.dtmf(), text), "  ");
    out << label(txt::kEmbeddedMessage20000, "Message") << ":\n";
    print(fieldtext::messageFields(d.msg(), text), "  ");
    print(fieldtext::testFrequencyFields(d, text), "");
}

} // namespace lx::cli
