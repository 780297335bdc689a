/*
 * Applies the fixed-field reading rule to bytes and to text, each in the same two steps.
 */
#include "model/fixedtext.h"

namespace lx {

QByteArray TrimFixed(QByteArray s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == ' ')
        --n;
    s.truncate(n);
    // Blanks before a NUL stay: "A \0" keeps its blank and is cut to "A ".
    const int nul = s.indexOf('\0');
    if (nul >= 0)
        s.truncate(nul);
    return s;
}

QString TrimFixed(const QString &s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    QString t = s.left(n);
    const int nul = t.indexOf(QChar(0));
    if (nul >= 0)
        t.truncate(nul);
    return t;
}

} // namespace lx
