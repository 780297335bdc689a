// scripts/name-text-ids on small sources: which numbers become names, which
// stay, and that a second run changes nothing.

#include "support/testenv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The script is found through the source data folder, so the test runs the checked-out script.
const QString kScript = QStringLiteral(LX_SOURCE_DATA_DIR "/../scripts/name-text-ids");

// Runs the script on the file in place and returns the file's new contents. A timeout or a nonzero
// exit returns "failed: " plus the script's stderr, so the comparison shows the script's error
// instead of the unchanged source.
QString run(const QString &python, const QString &file)
{
    QProcess p;
    p.start(python, {kScript, file});
    // The wait is 60000 ms, one minute.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("unreadable");
}

} // namespace

class TestNameTextIds : public QObject {
    Q_OBJECT
private slots:
    void rewrites_data();
    void rewrites();
};

void TestNameTextIds::rewrites_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("named");
    // Expected outputs add this include after the existing one whenever a number is named. Rows
    // with nothing to name expect no include.
    const QString inc = QStringLiteral("#include \"model/textids.h\"\n");
    QTest::newRow("lookup in namespace lx")
        << "#include \"a/b.h\"\nnamespace lx {\nQString f() { return langText(9017); }\n}\n"
        << "#include \"a/b.h\"\n" + inc + "namespace lx {\nQString f() { return langText(txt::kOK); }\n}\n";
    // Outside namespace lx the name is written fully qualified, as lx::txt::kOK.
    QTest::newRow("outside namespace lx")
        << "#include \"a/b.h\"\nint f() { return tell(up, 9017); }\n"
        << "#include \"a/b.h\"\n" + inc + "int f() { return tell(up, lx::txt::kOK); }\n";
    QTest::newRow("comments and strings stay")
        << "#include \"a/b.h\"\nusing namespace lx;\n// 9017\n/* 9017 */ auto s = \"9017\"; auto r = R\"(9017)\";\n"
        << "#include \"a/b.h\"\nusing namespace lx;\n// 9017\n/* 9017 */ auto s = \"9017\"; auto r = R\"(9017)\";\n";
    // The character literal u' ' must not be read as the start of a string hiding the rest of the
    // line, so 9017 after it is still named and "OK" stays.
    QTest::newRow("after a character literal")
        << "#include \"a/b.h\"\nnamespace lx {\nbool v = c == u' '; int x = t(9017, \"OK\");\n}\n"
        << "#include \"a/b.h\"\n" + inc + "namespace lx {\nbool v = c == u' '; int x = t(txt::kOK, \"OK\");\n}\n";
    // Both a constant's initializer and array elements are named. 11000 becomes txt::kNew11000.
    QTest::newRow("table and constant")
        << "#include \"a/b.h\"\nnamespace lx {\nconstexpr int kMsgNoAnswer = 9008;\nint ids[] = {9017, 11000};\n}\n"
        << "#include \"a/b.h\"\n" + inc
               + "namespace lx {\nconstexpr int kMsgNoAnswer = txt::kRadioDoesNotAnswer;\nint ids[] = {txt::kOK, txt::kNew11000};\n}\n";
    // Ids in sums, measures passed to twips, loop bounds and numbers with a fraction all stay, and
    // no include is added.
    QTest::newRow("composed ids, measures, bounds and other numbers stay")
        << "#include \"a/b.h\"\nnamespace lx {\nint a = langText(9008 + type);\nint b = langText(type + 9008);\n"
           "void g() { resize(twips(11000), 10); for (int i = 9017; i <= 9018; ++i) {} }\nint c = 12345 + 9017.5;\n}\n"
        << "#include \"a/b.h\"\nnamespace lx {\nint a = langText(9008 + type);\nint b = langText(type + 9008);\n"
           "void g() { resize(twips(11000), 10); for (int i = 9017; i <= 9018; ++i) {} }\nint c = 12345 + 9017.5;\n}\n";
    QTest::newRow("already named")
        << "#include \"a/b.h\"\n" + inc + "namespace lx {\nint x = txt::kOK;\n}\n"
        << "#include \"a/b.h\"\n" + inc + "namespace lx {\nint x = txt::kOK;\n}\n";
}

void TestNameTextIds::rewrites()
{
    QFETCH(QString, source);
    QFETCH(QString, named);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Skips rather than fails on machines without python3.
    if (python.isEmpty())
        QSKIP("python3 is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sample.cpp"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(source.toUtf8());
    }
    QCOMPARE(run(python, file), named);
    QCOMPARE(run(python, file), named);  // a second run finds nothing left to name
}

QTEST_GUILESS_MAIN(TestNameTextIds)
#include "test_nametextids.moc"
