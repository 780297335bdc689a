#pragma once
// A frequency (or a shift between two) in the radio's finest unit, 10 Hz:
// the record keeps five decimals of a MHz. Texts are read and written here
// only, with the C locale's ".", so no value passes through a double.

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace lx {

class Frequency {
public:
    static constexpr qint64 kUnitsPerMhz = 100000;
    static constexpr int kDecimals = 5;
    // Twelve digits of whole MHz: far beyond every band, yet sums and
    // differences of two values cannot overflow.
    static constexpr int kMaxWholeDigits = 12;

    enum class Sign { Rejected, Allowed };

    constexpr Frequency() = default;
    static constexpr Frequency fromUnits(qint64 units) { return Frequency(units); }
    // A band limit held as a number of MHz, rounded to the nearest unit.
    static Frequency fromMhz(double mhz);

    // "438.5", "438.50000", " 438.500 ", "438.", ".5", "7" (and "+7.6", "-7.6"
    // when signs are allowed). A sixth decimal and beyond round half away from
    // zero. Anything else (blank, a comma, an exponent, more than
    // kMaxWholeDigits whole digits) gives nothing.
    static std::optional<Frequency> parse(QStringView text, Sign sign = Sign::Rejected);

    constexpr qint64 units() const { return units_; }
    double mhz() const { return double(units_) / double(kUnitsPerMhz); }

    // "438.50000", "7.60000", "-7.60000": the form the record's columns show.
    QString text() const;
    // The same with the whole MHz zero-padded to `wholeDigits`: "045.00000".
    QString paddedText(int wholeDigits) const;
    // The shortest form, without trailing zeros: "435", "7.6".
    QString shortText() const;

    constexpr Frequency abs() const { return Frequency(units_ < 0 ? -units_ : units_); }
    constexpr Frequency operator-() const { return Frequency(-units_); }
    constexpr Frequency operator+(Frequency o) const { return Frequency(units_ + o.units_); }
    constexpr Frequency operator-(Frequency o) const { return Frequency(units_ - o.units_); }
    constexpr auto operator<=>(const Frequency &) const = default;

private:
    constexpr explicit Frequency(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};

} // namespace lx
