// The embedded message lines without a window: the stored form and the filter.

#include "editors/msgrules.h"

#include <QtTest>

using namespace lx;

// Each slot ending in _data feeds the slot of the same name.
class TestMsgRules : public QObject {
    Q_OBJECT
private slots:
    void store_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shownAgain");
        // A line holds 16 bytes. Up to fifteen characters are followed by a nul and then blanks;
        // exactly sixteen leave no room for the nul, and longer text is cut to sixteen.
        QTest::newRow("HELLO") << "HELLO" << QByteArray("HELLO\0          ", 16) << "HELLO";
        QTest::newRow("empty") << "" << QByteArray("\0               ", 16) << "";
        // Reading stops at the nul, so a blank before it is kept. Without a nul, trailing blanks
        // are trimmed when read, as the sixteen-character row ending in blanks shows.
        QTest::newRow("trailing blank kept") << "AB " << QByteArray("AB \0            ", 16) << "AB ";
        QTest::newRow("fifteen") << "123456789012345" << QByteArray("123456789012345\0", 16) << "123456789012345";
        QTest::newRow("sixteen, no nul") << "1234567890ABCDEF" << QByteArray("1234567890ABCDEF") << "1234567890ABCDEF";
        QTest::newRow("sixteen ending in blanks") << "HELLO WORLD     " << QByteArray("HELLO WORLD     ") << "HELLO WORLD";
        QTest::newRow("punctuation") << "a.b,c!?" << QByteArray("a.b,c!?\0        ", 16) << "a.b,c!?";
        QTest::newRow("longer is cut") << "1234567890ABCDEFGH" << QByteArray("1234567890ABCDEF") << "1234567890ABCDEF";
        // A byte above 127 comes from the line itself (the box refuses new ones): it stays.
        QTest::newRow("above 127 kept") << QString::fromUtf8("A\u00e9B") << QByteArray("A\xe9" "B\0             ", 16)
                                        << QString::fromUtf8("A\u00e9B");
        // A character up to 255 is stored as one byte; a character above 255 has no one-byte form
        // and is dropped, so "A" and "B" close up.
        QTest::newRow("above 255 dropped") << QString::fromUtf8("A\u4e2dB") << QByteArray("AB\0             ", 16) << "AB";
    }
    void store()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shownAgain);
        FixedText<16> line;
        // The line is filled with 'X' first, so any byte the store fails to write would show up in
        // the comparison.
        line.fill('X');
        storeMsgLine(line, typed);
        QCOMPARE(line.raw(), stored);
        QCOMPARE(msgLineText(line), shownAgain);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Printable ASCII from blank to tilde is kept; tabs and newlines are dropped, and the
        // result is cut to 16 characters.
        QTest::newRow("printable kept") << " ~!A1" << " ~!A1";
        QTest::newRow("control dropped") << QStringLiteral("A\tB\nC") << "ABC";
        QTest::newRow("cut at 16") << QString(20, QLatin1Char('x')) << QString(16, QLatin1Char('x'));
    }
    void filter()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(filterMsgLine(in), out);
    }
};

QTEST_APPLESS_MAIN(TestMsgRules)
#include "test_msgrules.moc"
