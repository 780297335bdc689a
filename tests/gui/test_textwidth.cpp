// The widest text of a list, as the channel table sizes its columns with it:
// the same width as shaping every text gives, in the fonts the windows use.
#include "shell/ui/dialogkit.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QtTest>

using namespace lx;

namespace {

// Reference result: measures each text's advance on its own and keeps the largest. An empty list
// gives 0.
int shapedWidest(const QFontMetrics &m, const QStringList &texts)
{
    int w = 0;
    for (const QString &t : texts)
        w = qMax(w, m.horizontalAdvance(t));
    return w;
}

// The tone texts of the channel table's two tone columns.
QStringList toneTexts()
{
    QStringList t{QStringLiteral("Off")};
    // f runs 670, 707, and so on up to 2520, 51 values in all. Each is divided by 10 and shown
    // with one decimal, so 670 gives "67.0" and 2520 gives "252.0".
    for (int f = 670; f <= 2541; f += 37)
        t << QString::number(f / 10.0, 'f', 1);
    // Each code becomes "D", three zero-padded digits and a letter: 23 gives "D023N" and "D023I".
    for (int code : {23, 25, 26, 31, 32, 43, 47, 51, 54, 65, 71, 72, 73, 74, 114, 115, 116, 125, 131, 132, 134,
                     143, 152, 155, 156, 162, 165, 172, 174, 205, 223, 226, 243, 244, 245, 251, 261, 263, 265,
                     271, 306, 311, 315, 331, 343, 346, 351, 364, 365, 371, 411, 412, 413, 423, 431, 432, 445,
                     464, 465, 466, 503, 506, 516, 532, 546, 565, 606, 612, 624, 627, 631, 632, 654, 662, 664,
                     703, 712, 723, 731, 732, 734, 743, 754})
        for (QChar kind : {QLatin1Char('N'), QLatin1Char('I')})
            t << QStringLiteral("D%1").arg(code, 3, 10, QLatin1Char('0')) + kind;
    return t;
}

} // namespace

class TestTextWidth : public QObject {
    Q_OBJECT
private slots:
    // Rows cover long and short lists, empty input, kerning, CJK, combining marks, joining scripts
    // and surrogate pairs.
    void sameAsShapingEveryText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("tones") << toneTexts() << 0 << false;
        QTest::newRow("tones, bold, large") << toneTexts() << 20 << true;
        // An empty list and a list of empty texts must both give 0 on both sides.
        QTest::newRow("empty list") << QStringList() << 0 << false;
        QTest::newRow("empty texts") << QStringList{QString(), QString()} << 0 << false;
        // Kerning pairs and narrow letters: ranked by letters, then shaped.
        QTest::newRow("kerning") << QStringList{QStringLiteral("AVAVAVAV"), QStringLiteral("XXXXXXXX"),
                                                QStringLiteral("To.Ty.Va"), QStringLiteral("iiiiiiiiiiiiii")}
                                 << 14 << false;
        QTest::newRow("frequencies and names")
            << QStringList{QStringLiteral("000.00000"), QStringLiteral("+00.00000"), QString(8, QLatin1Char('W'))}
            << 0 << false;
        QTest::newRow("chinese") << QStringList{QStringLiteral("关"), QStringLiteral("高功率"), QStringLiteral("低")}
                                 << 0 << false;
        // Marks and joining letters are always shaped.
        QTest::newRow("marks and joining") << QStringList{QStringLiteral("e\u0301e\u0301e\u0301e\u0301"),
                                                          QStringLiteral("\u0644\u0627\u0644\u0627\u0644\u0627"),
                                                          QStringLiteral("eee")}
                                           << 0 << false;
        QTest::newRow("surrogates") << QStringList{QStringLiteral("\U0001F4FB\U0001F4FB"), QStringLiteral("ab")}
                                    << 0 << false;
    }
    void sameAsShapingEveryText()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, pointSize);
        QFETCH(bool, bold);
        // A pointSize of 0 keeps the application font's size.
        QFont font = QApplication::font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        // Applied on every row, so false also clears bold if the application font had it.
        font.setBold(bold);
        const QFontMetrics m(font);
        // Demands exact equality in pixels, not a bound.
        QCOMPARE(widestTextWidth(m, texts), shapedWidest(m, texts));
    }
};

QTEST_MAIN(TestTextWidth)
#include "test_textwidth.moc"
