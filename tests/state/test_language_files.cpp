// The shipped language files against the ids the program uses: the catalogue
// in tests/data/language_ids.txt and every id written literally in the sources.

#include "state/ini.h"
#include "state/lang.h"
#include "support/testenv.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>

using namespace lx;

namespace {

// Both paths are built from the data directory that the build passes in; the sources are taken as
// the sibling `src` folder, and the scanner below walks it recursively.
const QString kLanguageDir = QStringLiteral(LX_SOURCE_DATA_DIR "/language");
const QString kSourceDir = QStringLiteral(LX_SOURCE_DATA_DIR "/../src");
// The order matters: bothFilesHoldTheSameIds reads the first entry as english.ini and the second
// as chinese.ini.
const QStringList kFiles = {QStringLiteral("english.ini"), QStringLiteral("chinese.ini")};

// Reads one id per line; anything after `#` is dropped, and blank or comment-only lines are
// skipped, so "9002  # file failed" gives 9002. A line left that is not a number stops the whole
// test run through qFatal instead of failing a single test. Duplicate lines are kept.
QList<int> catalogue()
{
    QList<int> ids;
    const QList<QByteArray> lines = test::readBytes(QStringLiteral(LX_TEST_DATA_DIR "/language_ids.txt")).split('\n');
    // The line is taken by value so that truncating and trimming it leaves the split list
    // untouched.
    for (QByteArray line : lines) {
        if (const int hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const int id = line.toInt(&ok);
        if (!ok)
            qFatal("language_ids.txt: not an id: %s", line.constData());
        ids << id;
    }
    return ids;
}

// Text ids written as literals in source text: langText(id), tell(prompt, id, ...),
// Prompt{id, ...} (0 there means a fixed text), langTextFromFile(file, id), and
// named constants of text ids (kMsg..., kText..., kLang..., kCaption..., kTitle...,
// kLabel..., kTip..., kHeading... = id; values below the first text id are
// counts or sizes, not ids).
QSet<int> idsInSource(const QString &text)
{
    // Each pattern captures the id as group 1, and `lowest` drops smaller captures. Prompt uses 1
    // because 0 there means a fixed text. The constants use 9000 because smaller values are counts
    // or sizes. The langText pattern allows one leading argument without parentheses or
    // semicolons, as in "langText(s, 9003)". The digits must be followed directly by the closing
    // parenthesis, so "langText(9008 + type)" yields nothing. The constant pattern only matches
    // the listed name prefixes, which is why kDataFileSize = 10731 is not taken.
    static const struct {
        QRegularExpression re;
        int lowest;
    } patterns[] = {
        {QRegularExpression(QStringLiteral(R"(\blangText\s*\((?:[^;()]*,)?\s*(\d+)\s*\))")), 0},
        {QRegularExpression(QStringLiteral(R"(\blangTextFromFile\s*\([^;]*?,\s*(\d+)\s*\))")), 0},
        {QRegularExpression(QStringLiteral(R"(\btell\s*\(\s*[^,;()]+,\s*(\d+)\s*[,)])")), 0},
        {QRegularExpression(QStringLiteral(R"(\bPrompt\s*\{\s*(\d+)\s*,)")), 1},
        {QRegularExpression(QStringLiteral(R"(\bk(?:Msg|Text|Lang|Caption|Title|Label|Tip|Heading)\w*\s*=\s*(\d+)\b)")),
         9000},
    };
    // A set, so an id met several times in one text is reported once.
    QSet<int> ids;
    for (const auto &p : patterns)
        for (auto it = p.re.globalMatch(text); it.hasNext();)
            if (const int id = it.next().captured(1).toInt(); id >= p.lowest)
                ids.insert(id);
    return ids;
}

// Maps each id to the path, relative to the source folder, of the last scanned file that uses it.
// That path only serves the failure message. Every .cpp and .h file is decoded as UTF-8 before
// scanning.
QMap<int, QString> idsInSourceTree()
{
    QMap<int, QString> where;
    QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (int id : idsInSource(QString::fromUtf8(test::readBytes(path))))
            where.insert(id, QDir(kSourceDir).relativeFilePath(path));
    }
    return where;
}

} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT
private slots:
    void sourceScanner_data();
    void sourceScanner();
    void filesAreCleanUtf8_data();
    void filesAreCleanUtf8();
    void everyCatalogueIdHasText_data();
    void everyCatalogueIdHasText();
    void everyIdInCodeHasText();
    void bothFilesHoldTheSameIds();
    // Reuses the `file` column of everyCatalogueIdHasText_data, so this check runs once for each
    // language file.
    void functionSettingsNameNoBand_data() { everyCatalogueIdHasText_data(); }
    void functionSettingsNameNoBand();
};

// Each row pairs a snippet of code with the ids the scanner must find, listed in ascending order.
void TestLanguageFiles::sourceScanner_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("member lookup") << "setWindowTitle(state_.langText(12000));" << QList<int>{12000};
    QTest::newRow("lookup with state argument") << "langText(s, 9003)" << QList<int>{9003};
    QTest::newRow("composed id is not a literal") << "s.langText(9008 + type)" << QList<int>{};
    QTest::newRow("tell") << "tell(up, 9031, Icon::Warning);" << QList<int>{9031};
    QTest::newRow("tell with id last") << "tell(prompt, 9009)" << QList<int>{9009};
    QTest::newRow("prompt") << "up->ask(Prompt{9004, {}, Buttons::OkCancel, Icon::Question});" << QList<int>{9004};
    QTest::newRow("file lookup") << "langTextFromFile(QString::fromLocal8Bit(argv[2]), 14013)" << QList<int>{14013};
    QTest::newRow("message constant") << "constexpr int kMsgFileFailed = 9002;" << QList<int>{9002};
    QTest::newRow("caption constant") << "constexpr int kCaptionChannelEdit = 15000;" << QList<int>{15000};
    QTest::newRow("other constant in an id range") << "constexpr int kDataFileSize = 10731;" << QList<int>{};
    QTest::newRow("count named like a message") << "constexpr int kMsgLines = 4;" << QList<int>{};
    QTest::newRow("prompt with a fixed text") << "ask(Prompt{0, kPasswordFailureText, Buttons::Ok});" << QList<int>{};
    // langText has a lower bound of 0, so even a small id counts as used there, unlike a small
    // value in a named constant.
    QTest::newRow("lookup of a low id") << "langText(42)" << QList<int>{42};
    QTest::newRow("several") << "a(langText(9017)); b(langText(9018));" << QList<int>{9017, 9018};
}

void TestLanguageFiles::sourceScanner()
{
    QFETCH(QString, code);
    QFETCH(QList<int>, ids);
    // QSet::values() has no defined order, so the ids are sorted before being compared with the
    // ascending expected list.
    QList<int> found = idsInSource(code).values();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, ids);
}

void TestLanguageFiles::filesAreCleanUtf8_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &f : kFiles)
        QTest::newRow(qPrintable(f)) << f;
}

void TestLanguageFiles::filesAreCleanUtf8()
{
    // Every key sits once in the section of its id; a duplicate key or section
    // would hide a text, a bad byte would garble one.
    QFETCH(QString, file);
    const QByteArray bytes = test::readBytes(kLanguageDir + QLatin1Char('/') + file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file + QStringLiteral(" is missing")));
    // The decoder reports invalid sequences through hasError() after the call. The empty check
    // keeps a file that decodes to nothing from passing.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    QVERIFY2(!utf8.hasError() && !text.isEmpty(), "not valid UTF-8");

    const IniDoc doc(bytes);
    QSet<QString> seenSections;
    for (const QString &section : doc.sections()) {
        // Section names are compared case-insensitively, so [Msg] and [msg] count as the same
        // section twice; keys are compared exactly.
        QVERIFY2(!seenSections.contains(section.toLower()), qPrintable(QStringLiteral("section twice: ") + section));
        seenSections.insert(section.toLower());
        QSet<QString> seenKeys;
        for (const QString &key : doc.keys(section)) {
            QVERIFY2(!seenKeys.contains(key), qPrintable(QStringLiteral("key twice: ") + key));
            seenKeys.insert(key);
            bool ok = false;
            const int id = key.toInt(&ok);
            // The round trip rejects keys that parse as a number but are not written plainly:
            // "0123" parses to 123, but QString::number gives "123", so the check fails.
            QVERIFY2(ok && key == QString::number(id), qPrintable(QStringLiteral("not an id: ") + key));
            // langSection decides where each id belongs, and the comparison is with the section
            // name exactly as written in the file.
            QVERIFY2(langSection(id) == section,
                     qPrintable(QStringLiteral("%1 is in [%2], belongs in [%3]").arg(key, section, langSection(id))));
            // The program reads at most 254 characters of a value.
            QVERIFY2(doc.value(section, key).size() <= 254, qPrintable(QStringLiteral("too long: ") + key));
        }
    }
}

void TestLanguageFiles::everyCatalogueIdHasText_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &f : kFiles)
        QTest::newRow(qPrintable(f)) << f;
}

void TestLanguageFiles::everyCatalogueIdHasText()
{
    QFETCH(QString, file);
    const QList<int> ids = catalogue();
    QVERIFY(!ids.isEmpty());
    QStringList missing;
    // An empty result from langTextFromFile counts as missing, whatever the reason the text is
    // empty.
    for (int id : ids)
        if (langTextFromFile(kLanguageDir + QLatin1Char('/') + file, id).isEmpty())
            missing << QString::number(id);
    QVERIFY2(missing.isEmpty(), qPrintable(file + QStringLiteral(" has no text for ") + missing.join(u' ')));
}

void TestLanguageFiles::everyIdInCodeHasText()
{
    // Every id found in the sources must have text in both files; the failure line names the id,
    // one source file using it, and the language file lacking it.
    const QMap<int, QString> used = idsInSourceTree();
    QStringList missing;
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        for (const QString &file : kFiles)
            if (langTextFromFile(kLanguageDir + QLatin1Char('/') + file, it.key()).isEmpty())
                missing << QStringLiteral("%1 (used in %2) in %3").arg(it.key()).arg(it.value(), file);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no text for ") + missing.join(QLatin1String("; "))));
}

// The function-settings window serves every band: its texts name none.
void TestLanguageFiles::functionSettingsNameNoBand()
{
    QFETCH(QString, file);
    QStringList named;
    // Scans every id from 16000 to 16999. The match on "UHF" and "VHF" is case-sensitive.
    for (int id = 16000; id < 17000; ++id) {
        const QString t = langTextFromFile(kLanguageDir + QLatin1Char('/') + file, id);
        if (t.contains(QLatin1String("UHF")) || t.contains(QLatin1String("VHF")))
            named << QStringLiteral("%1=%2").arg(id).arg(t);
    }
    QVERIFY2(named.isEmpty(), qPrintable(named.join(QLatin1String("; "))));
}

void TestLanguageFiles::bothFilesHoldTheSameIds()
{
    // Keys are collected across all sections, so the comparison is of ids only; section placement
    // is checked separately in filesAreCleanUtf8.
    QList<QSet<QString>> keys;
    for (const QString &file : kFiles) {
        const IniDoc doc = IniDoc::load(kLanguageDir + QLatin1Char('/') + file);
        QSet<QString> all;
        for (const QString &section : doc.sections())
            for (const QString &key : doc.keys(section))
                all.insert(key);
        keys << all;
    }
    // The difference is taken in both directions, so an extra id on either side fails and is
    // listed under the file that holds it.
    const QSet<QString> onlyEnglish = keys[0] - keys[1];
    const QSet<QString> onlyChinese = keys[1] - keys[0];
    QVERIFY2(onlyEnglish.isEmpty(), qPrintable(QStringLiteral("only in english.ini: ") + onlyEnglish.values().join(u' ')));
    QVERIFY2(onlyChinese.isEmpty(), qPrintable(QStringLiteral("only in chinese.ini: ") + onlyChinese.values().join(u' ')));
}

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "test_language_files.moc"
