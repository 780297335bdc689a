#pragma once
// A line for the user: a language id with the values that fill its %1, %2...
// The core builds them; whoever shows them looks the texts up in the language
// the user chose (the windows' or the command line's).

#include <QString>
#include <QStringList>

#include <functional>

namespace lx::exchange {

using TextLookup = std::function<QString(int id)>;

struct Message {
    int id = 0;
    QStringList args;
    QList<int> textArgs;  // the args (by index) that hold a text id, shown in the reader's language
};

inline QString render(const Message &m, const TextLookup &text)
{
    QString t = text ? text(m.id) : QString();
    if (t.isEmpty()) {
        // A language file without the text still says something useful.
        t = QStringLiteral("[%1]").arg(m.id);
        for (int i = 0; i < m.args.size(); ++i)
            t += QStringLiteral(" %") + QString::number(i + 1);
    }
    // One pass, so a value that itself holds "%1" stays as it is.
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('%') && i + 1 < t.size() && t.at(i + 1).isDigit()) {
            const int n = t.at(i + 1).digitValue();
            if (n >= 1 && n <= m.args.size()) {
                const QString &arg = m.args.at(n - 1);
                const QString looked = m.textArgs.contains(n - 1) && text ? text(arg.toInt()) : QString();
                out += looked.isEmpty() ? arg : looked;
                ++i;
                continue;
            }
        }
        out += t.at(i);
    }
    return out;
}

} // namespace lx::exchange
