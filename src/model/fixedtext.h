#pragma once
// Fixed-width text fields of the configuration record. They keep their exact
// bytes (blank padding, a NUL after decoded text) because the data file, the
// modified-check and the codec all depend on them.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace lx {

// Reading rule for every fixed field: drop trailing blanks, then cut at the first NUL.
QByteArray TrimFixed(QByteArray s);
QString TrimFixed(const QString &s);

template <std::size_t N>
struct FixedText {
    std::array<char, N> b{};

    static constexpr std::size_t size() { return N; }

    // Left-aligned, blank-padded, cut to the width.
    void set(const QByteArray &v)
    {
        b.fill(' ');
        std::memcpy(b.data(), v.constData(), std::min<std::size_t>(N, std::size_t(v.size())));
    }
    void set(const QString &v) { set(v.toLatin1()); }
    void set(const char *v) { set(QByteArray(v)); }
    // Text followed by one NUL, the form the image decoder produces.
    void setWithNul(const QByteArray &v)
    {
        QByteArray t = v.left(int(N));
        if (std::size_t(t.size()) < N)
            t.append('\0');
        set(t);
    }
    void setWithNul(const QString &v) { setWithNul(v.toLatin1()); }
    void fill(char c) { b.fill(c); }

    QByteArray raw() const { return QByteArray(b.data(), int(N)); }
    QByteArray trimmedBytes() const { return TrimFixed(raw()); }
    // The field's value as text (Latin-1, one byte per character).
    QString text() const { return QString::fromLatin1(trimmedBytes()); }

    bool operator==(const FixedText &) const = default;
};

} // namespace lx
