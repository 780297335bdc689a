/*
 * Checks terminalSafe against a table. Printable text, Chinese included, passes unchanged. ESC,
 * BEL, CR, LF, TAB, DEL and C1 characters become backslash escapes. A backslash already in the
 * text is doubled, so a typed "\x1b" stays distinct from an escaped ESC.
 */
#include "model/terminaltext.h"

#include <QtTest>

using namespace lx;

class TestTerminalText : public QObject {
    Q_OBJECT
private slots:
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("CH 1 你好") << QStringLiteral("CH 1 你好");
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[2Jx") << QStringLiteral("\\x1b[2Jx");
        QTest::newRow("bell") << QStringLiteral("A\aB") << QStringLiteral("A\\x07B");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\tc") << QStringLiteral("a\\r\\nb\\tc");
        QTest::newRow("del and c1") << QStringLiteral("\x7f\u009b") << QStringLiteral("\\x7f\\x9b");
        QTest::newRow("backslash kept apart from escapes") << QStringLiteral("\\x1b") << QStringLiteral("\\\\x1b");
    }
    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(terminalSafe(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestTerminalText)
#include "test_terminaltext.moc"
