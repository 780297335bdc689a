#include "model/radiotext.h"

#include <QtTest>

using namespace lx;

class TestRadioText : public QObject {
    Q_OBJECT
private slots:
    void decodeAndBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("text");
        // "你好" and "经销商" as a Chinese PC stores them.
        QTest::newRow("gb two-byte") << QByteArray("\xC4\xE3\xBA\xC3") << true << QStringLiteral("你好");
        QTest::newRow("gb mixed") << QByteArray("A1 \xBE\xAD\xCF\xFA\xC9\xCC") << true << QStringLiteral("A1 经销商");
        // GB18030 four-byte form: U+00A5 is not in GBK.
        QTest::newRow("gb four-byte") << QByteArray("\x81\x30\x84\x36") << true << QStringLiteral("\u00A5");
        QTest::newRow("same bytes, English") << QByteArray("\xC4\xE3\xBA\xC3") << false << QStringLiteral("ÄãºÃ");
        QTest::newRow("1252 euro") << QByteArray("\x80 5") << false << QStringLiteral("€ 5");
        QTest::newRow("ascii") << QByteArray("SN-0042") << true << QStringLiteral("SN-0042");
    }
    void decodeAndBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, chinese);
        QFETCH(QString, text);
        QCOMPARE(DecodeRadioText(bytes, chinese), text);
        QCOMPARE(EncodeRadioText(text, chinese), bytes);
    }

    // Bytes that are no GB18030 fall back to Windows-1252 even in Chinese,
    // and the text they give survives a second trip.
    void invalidGbFallsBack()
    {
        const QByteArray bytes("Caf\xE9");  // a lone lead byte for GB18030
        const QString text = DecodeRadioText(bytes, true);
        QCOMPARE(text, QStringLiteral("Café"));
        QCOMPARE(DecodeRadioText(EncodeRadioText(text, true), true), text);
    }

    void unencodableBecomesQuestionMark()
    {
        QCOMPARE(EncodeRadioText(QStringLiteral("A你B"), false), QByteArray("A?B"));
    }
};

QTEST_GUILESS_MAIN(TestRadioText)
#include "test_radiotext.moc"
