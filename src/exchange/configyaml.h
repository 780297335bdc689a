#pragma once
// The whole configuration as YAML text a person can read, review and keep in
// version control: frequencies in MHz, tones as the lists show them, every
// list setting by the English name its window shows (keys are English whatever
// the language, so a text reads the same for everyone who shares it).
//
// A value no window can show or store as it stands is written with the tag
// `!stored` and the record's own value, so a configuration survives the trip
// through the text byte for byte. Import reads such a value as it stands and
// checks every other value with the rules of the windows: channel fields go
// through the channel write-back (ChannelWriter), list settings must name an
// entry of their list. Any problem, and nothing is produced.

#include "exchange/message.h"
#include "model/record.h"
#include "state/channelwriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lx {
struct AppState;
}

namespace lx::exchange {

struct YamlProblem {
    int line = 0;    // from 1; 0 when the problem belongs to no place in the text
    int column = 0;  // from 1
    Message message;
};

struct YamlImport {
    Configuration config;
    QList<YamlProblem> problems;
    bool ok() const { return problems.isEmpty(); }
};

// `s` gives the language files (for the English names) and the state the
// channel rules run on; its WorkData is not read.
QByteArray toYaml(const Configuration &d, const AppState &s, ChannelWriter &writer);

// A section or a channel field the text leaves out keeps the value of `base`,
// or of a new configuration of the text's band when `base` is null.
YamlImport fromYaml(const QByteArray &text, const Configuration *base, const AppState &s, ChannelWriter &writer);

// "line 12, column 5: ..." in the language of `text`.
QString yamlProblemText(const YamlProblem &p, const TextLookup &text);

// A file name that says YAML (.yaml, .yml).
bool isYamlName(const QString &path);

constexpr int kYamlAt = 29400;          // line %1, column %2: %3
constexpr int kYamlSyntax = 29401;      // not YAML
constexpr int kYamlUnknownKey = 29402;
constexpr int kYamlBadValue = 29403;
constexpr int kYamlNotKept = 29404;
constexpr int kYamlRefused = 29405;
constexpr int kYamlBadChannel = 29406;
constexpr int kYamlTwice = 29407;
constexpr int kYamlNeedMap = 29408;
constexpr int kYamlBadStored = 29409;
constexpr int kYamlTooLarge = 29410;
constexpr int kYamlBadBytes = 29411;
constexpr int kYamlNothingTaken = 29412;
constexpr int kYamlReplace = 29413;
constexpr int kYamlDataVersion = 29430;
constexpr int kYamlFmNotKept = 29431;
constexpr int kYamlBandDrops = 29432;
constexpr int kYamlNoSuchChannel = 29433;
constexpr int kYamlMoreDocuments = 29434;
constexpr int kYamlNotLeaving = 29435;

} // namespace lx::exchange
