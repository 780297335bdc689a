// The named text ids against the language files and the id catalogue: a
// name whose text is gone, or a text added without a name, fails here.

#include "model/textids.h"
#include "support/testenv.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace lx;

namespace {

// The header is read as text from the source tree, and the compiled constants are compared with
// it.
const QString kHeader = QStringLiteral(LX_SOURCE_DATA_DIR "/../src/model/textids.h");
const QString kLanguageDir = QStringLiteral(LX_SOURCE_DATA_DIR "/language");

// name -> id, as the header declares them.
QMap<QString, int> constants(const QString &headerText)
{
    // Only lines starting exactly "inline constexpr int kName = digits;" are counted. A
    // declaration spelled any other way is invisible to every check below.
    static const QRegularExpression re(QStringLiteral(R"(^inline constexpr int (k\w+) = (\d+);)"),
                                       QRegularExpression::MultilineOption);
    QMap<QString, int> out;
    for (auto it = re.globalMatch(headerText); it.hasNext();) {
        const auto m = it.next();
        // QMap::insert replaces, so a name declared twice keeps its last id.
        out.insert(m.captured(1), m.captured(2).toInt());
    }
    return out;
}

// The ids holding a non-empty text in a language file, in any section.
QSet<int> iniIds(const QString &file)
{
    // A line counts when an id is followed by '=' and at least one non-blank character. So "9017
    // =" with nothing after is no text, and section headers and non-numeric keys never match.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d+)\s*=\s*\S)"), QRegularExpression::MultilineOption);
    QSet<int> ids;
    const QString text = QString::fromUtf8(test::readBytes(kLanguageDir + QLatin1Char('/') + file));
    for (auto it = re.globalMatch(text); it.hasNext();)
        ids.insert(it.next().captured(1).toInt());
    return ids;
}

// Reads the id catalogue. Text after '#' is dropped, blank lines are skipped, and lines that are
// not a whole integer are ignored.
QSet<int> catalogue()
{
    QSet<int> ids;
    for (QByteArray line : test::readBytes(QStringLiteral(LX_TEST_DATA_DIR "/language_ids.txt")).split('\n')) {
        if (const int hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        if (bool ok = false; !line.trimmed().isEmpty()) {
            const int id = line.trimmed().toInt(&ok);
            if (ok)
                ids.insert(id);
        }
    }
    return ids;
}

// Sorts a copy so failure messages list ids in the same order every run, whatever the set's order.
QString listed(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return s.join(u' ');
}

} // namespace

class TestTextIds : public QObject {
    Q_OBJECT
private slots:
    void headerMatchesTheCompiledNames();
    void everyNameHasItsText_data();
    void everyNameHasItsText();
    void everyEnglishTextHasAName();
    void idsHaveOneName();
};

void TestTextIds::headerMatchesTheCompiledNames()
{
    // The reading of the header below sees what the compiler sees.
    const QMap<QString, int> c = constants(QString::fromUtf8(test::readBytes(kHeader)));
    // Checks the parsed values against the compiled constants and pins one id to its number. A
    // regex that silently misreads the header then fails here instead of making the other tests
    // pass vacuously.
    QCOMPARE(c.value(QStringLiteral("kFrequencyIsOutsideThe")), txt::kFrequencyIsOutsideThe);
    QCOMPARE(c.value(QStringLiteral("kChannelInformation")), txt::kChannelInformation);
    QCOMPARE(txt::kFrequencyIsOutsideThe, 9021);
}

void TestTextIds::everyNameHasItsText_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("english.ini") << "english.ini";
    QTest::newRow("chinese.ini") << "chinese.ini";
    // An empty "where" selects the catalogue instead of a language file.
    QTest::newRow("language_ids.txt") << "";
}

void TestTextIds::everyNameHasItsText()
{
    QFETCH(QString, where);
    const QSet<int> ids = where.isEmpty() ? catalogue() : iniIds(where);
    const QMap<QString, int> c = constants(QString::fromUtf8(test::readBytes(kHeader)));
    // An empty map would let every name check pass, so the regex must find at least one constant.
    QVERIFY(!c.isEmpty());
    QStringList missing;
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        if (!ids.contains(it.value()))
            missing << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in %1: ").arg(where.isEmpty() ? "language_ids.txt" : where)
                                           + missing.join(QLatin1String(", "))));
}

void TestTextIds::everyEnglishTextHasAName()
{
    const QMap<QString, int> c = constants(QString::fromUtf8(test::readBytes(kHeader)));
    // Built from the map's values, the ids, not from its names.
    const QSet<int> named(c.cbegin(), c.cend());
    QList<int> unnamed;
    for (int id : iniIds(QStringLiteral("english.ini")))
        if (!named.contains(id))
            unnamed << id;
    QVERIFY2(unnamed.isEmpty(),
             qPrintable(QStringLiteral("no name for %1: run scripts/gen-text-ids").arg(listed(unnamed))));
}

void TestTextIds::idsHaveOneName()
{
    const QMap<QString, int> c = constants(QString::fromUtf8(test::readBytes(kHeader)));
    QList<int> twice;
    QSet<int> seen;
    // Iterating a QMap yields values. An id is listed once for each name after its first, so three
    // names for one id list it twice.
    for (int id : c) {
        if (seen.contains(id))
            twice << id;
        seen.insert(id);
    }
    QVERIFY2(twice.isEmpty(), qPrintable(QStringLiteral("id with two names: ") + listed(twice)));
}

QTEST_GUILESS_MAIN(TestTextIds)
#include "test_textids.moc"
