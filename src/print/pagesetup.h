#pragma once
// The one page set-up of every printed report: the paper and the margins. The
// command-line tool and the print window start from the same set-up, so a
// report lays out the same way wherever it is made.

#include "print/report.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace lx::print {

enum class Paper { A4, Letter };

constexpr double kReportMarginMm = 10;

struct PageSetup {
    Paper paper = Paper::A4;
    double marginMm = kReportMarginMm;   // on every side
};

// The whole sheet, in points.
PageSize paperSize(Paper paper);
// The area inside the margins, in points.
PageSize printableSize(const PageSetup &setup);

// Letter where the locale's country uses it, A4 everywhere else.
Paper defaultPaper(const QLocale &locale);
// "a4" or "letter", in any case.
std::optional<Paper> paperFromName(const QString &name);
QString paperName(Paper paper);

} // namespace lx::print
