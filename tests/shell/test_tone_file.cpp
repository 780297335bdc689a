#include "model/conversions.h"
#include "state/lang.h"

#include <QFile>
#include <QTest>

using namespace lx;

class TestToneFile : public QObject {
    Q_OBJECT
private slots:
    void matchesTheToneTable();
};

// The shipped tone list is the program's own tone table, line for line: line n
// is tone code n, line 0 the English no-tone text.
void TestToneFile::matchesTheToneTable()
{
    QFile f(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName() + QStringLiteral(" was not built")));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), kToneCodeCount + 1);  // every line ends with a line feed
    QVERIFY(lines.last().isEmpty());

    const QString noTone = langTextFromFile(QStringLiteral(LX_SOURCE_DATA_DIR "/language/english.ini"), 14013);
    QVERIFY(!noTone.isEmpty());
    for (int code = 0; code < kToneCodeCount; ++code)
        QCOMPARE(QString::fromUtf8(lines[code]), ToneText(code, noTone));
}

QTEST_GUILESS_MAIN(TestToneFile)
#include "test_tone_file.moc"
