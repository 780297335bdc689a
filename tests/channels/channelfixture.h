#pragma once
// Shared pieces of the channel tests: a state in the 400-470 MHz band with a
// chosen channel list, a readable layout of that list, and recording fakes
// for the windows and the confirmation dialog.

#include "channels/listops.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <map>

namespace lx::test {

// Channel k of the fixtures receives on 400 + k/10 MHz and carries k in the
// field no operation touches, so a layout shows where each channel went.
inline Channel taggedChannel(int chNo, int tag)
{
    Channel c = newChannelEntry(chNo, QByteArray::number(40000000 + tag * 10000));
    c.ChSpareA = Int(tag);
    if (chNo < kVfoChannel)
        c.ChName.set(QByteArray("C") + QByteArray::number(tag));
    return c;
}

// Replaces the channel list; entries keep the given order.
inline void putChannels(Configuration &d, const QList<int> &numbers)
{
    d.ChCount = 0;
    for (int no : numbers)
        d.Ch[d.ChCount++] = taggedChannel(no, no);
}

inline QList<int> parseNumbers(const QString &s)
{
    QList<int> r;
    for (const QString &t : s.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r << t.trimmed().toInt();
    return r;
}

// "number:tag" of every used entry, by channel number.
inline QString layout(const Configuration &d)
{
    std::map<int, int> m;
    for (int i = 0; i < d.ChCount; ++i)
        m[d.Ch[i].ChNo] = d.Ch[i].ChSpareA;
    QStringList out;
    for (const auto &[no, tag] : m)
        out << QStringLiteral("%1:%2").arg(no).arg(tag);
    return out.join(QLatin1Char(' '));
}

// The used entries sorted by channel number: equal for two records that hold
// the same channels in any order.
inline QList<Channel> canonical(const Configuration &d)
{
    QList<Channel> v(d.Ch.begin(), d.Ch.begin() + std::clamp<int>(d.ChCount, 0, kMaxChannels));
    std::sort(v.begin(), v.end(), [](const Channel &a, const Channel &b) { return a.ChNo < b.ChNo; });
    return v;
}

// A fresh state in the 400-470 MHz band, English texts, preferences off.
inline void initState(const TestAppDir &dir, AppState &s)
{
    dir.init(s);
    SetBandText(s.band, QStringLiteral("400 - 470 MHz"));
    s.prefs = Preferences{};
}

// What a state's record notifier announced: "ch:N" for one channel, "all"
// for a renumbering; the settings announcements are counted apart.
class RecordingViews {
public:
    void follow(AppState &s)
    {
        QObject::disconnect(channel_);
        QObject::disconnect(all_);
        QObject::disconnect(settings_);
        channel_ = QObject::connect(&s.notifier(), &RecordNotifier::channelChanged,
                                    [this](int ch) { log << QStringLiteral("ch:%1").arg(ch); });
        all_ = QObject::connect(&s.notifier(), &RecordNotifier::channelsRenumbered, [this] { log << QStringLiteral("all"); });
        settings_ = QObject::connect(&s.notifier(), &RecordNotifier::settingsChanged, [this] { ++settings; });
    }
    QStringList log;
    int settings = 0;

private:
    QMetaObject::Connection channel_, all_, settings_;
};

// Answers from a script: "Y", "N" or "C" (closed), a trailing "!" ticks the
// do-not-show-again box; answers are separated by blanks.
class ScriptedConfirm : public ChannelConfirm {
public:
    explicit ScriptedConfirm(const QString &script = {})
        : script_(script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {}
    ConfirmReply confirm(ConfirmMode mode) override
    {
        asked += mode == ConfirmMode::Paste ? QLatin1Char('P') : QLatin1Char('D');
        ConfirmReply r;
        const QString a = script_.isEmpty() ? QStringLiteral("C") : script_.takeFirst();
        r.answer = a.startsWith(QLatin1Char('Y')) ? ConfirmReply::Yes
                 : a.startsWith(QLatin1Char('N')) ? ConfirmReply::No
                                                  : ConfirmReply::Closed;
        r.dontAskAgain = a.endsWith(QLatin1Char('!'));
        return r;
    }
    QString asked;  // one letter per question: P paste, D delete

private:
    QStringList script_;
};

} // namespace lx::test
