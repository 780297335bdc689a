/*
 * Tests IniDoc, an in-memory INI document, and the file helpers iniRead and iniWrite built on it.
 * Lookups ignore case in section and key, search only the first of duplicate sections, trim
 * blanks, drop surrounding quotes, and read bytes that are not UTF-8 one to one as Latin-1 code
 * points. setValue changes or adds a single line and refuses names that could break a line, while
 * toBytes returns every other byte as it was, line ends and byte-order mark included. On disk, a
 * file that cannot be read or written is left exactly as it was.
 */
#include "state/ini.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lx;

class TestIni : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void writeKeepsOtherBytes_data();
    void writeKeepsOtherBytes();
    void unchangedDocumentIsExact_data();
    void unchangedDocumentIsExact();
    void writeRefusesLineBreakingNames_data();
    void writeRefusesLineBreakingNames();
    void fileWriteNeverLosesLines();
};

void TestIni::lookup_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("present");

    // CRLF lines with a leading comment, a value with a trailing blank, a quoted value, and
    // comPort in two sections.
    const QByteArray base = "; comment\r\n[Language]\r\ncomPort = 3 \r\nName=\"  quoted  \"\r\n\r\n[Other]\r\ncomPort=9\r\n";
    // The stored "3 " comes back as "3": trailing blanks are trimmed.
    QTest::newRow("exact") << base << "Language" << "comPort" << "3" << true;
    QTest::newRow("section in other case") << base << "LANGUAGE" << "comPort" << "3" << true;
    QTest::newRow("key in other case") << base << "language" << "COMPORT" << "3" << true;
    QTest::newRow("same key in the next section") << base << "other" << "comport" << "9" << true;
    QTest::newRow("quotes removed, inner blanks kept") << base << "Language" << "Name" << "  quoted  " << true;
    QTest::newRow("missing key") << base << "Language" << "Handshaking" << "" << false;
    QTest::newRow("missing section") << base << "Port" << "comPort" << "" << false;
    // The search for a key stops at the next section header.
    QTest::newRow("key does not reach into the next section") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << "A" << "y" << "" << false;
    QTest::newRow("empty value") << QByteArray("[A]\nx=\n") << "A" << "x" << "" << true;
    QTest::newRow("value holds =") << QByteArray("[A]\nx=a=b\n") << "A" << "x" << "a=b" << true;
    // Of two [A] sections only the first is searched, so its 1 wins over the later 2.
    QTest::newRow("first of duplicate sections") << QByteArray("[A]\nx=1\n[A]\nx=2\n") << "A" << "x" << "1" << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\nx=1\n") << "A" << "x" << "1" << true;
    QTest::newRow("UTF-8 value") << QByteArray("[Main]\n12000=LX-904P \xE7\xBC\x96\xE7\xA8\x8B\n") << "main" << "12000"
                                 << QStringLiteral("LX-904P 编程") << true;
    // Bytes that are not valid UTF-8 map one to one onto the code points of the same value.
    QTest::newRow("legacy bytes read one to one") << QByteArray("[A]\nx=\xB1\xE0\n") << "A" << "x"
                                                  << QString::fromLatin1("\xB1\xE0") << true;
}

void TestIni::lookup()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, present);
    // For a present key the default is empty, so the expected text can only come from the
    // document; for a missing key the default must come back.
    const IniDoc doc(text);
    QCOMPARE(doc.contains(section, key), present);
    QCOMPARE(doc.value(section, key, present ? QString() : QStringLiteral("default")),
             present ? expected : QStringLiteral("default"));
}

void TestIni::writeKeepsOtherBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Both names match without regard to case; the line is rewritten with the caller's spelling of
    // the key, and every other byte, the comment and the CRLF ends included, stays.
    QTest::newRow("replace in place, other case")
        << QByteArray("; keep me\r\n[language]\r\nIsFirstRun=1\r\ncomPort=3\r\n\r\n[factory]\r\nFactoryKeySha256=ab\r\n")
        << "LANGUAGE" << "ISFIRSTRUN" << "0"
        << QByteArray("; keep me\r\n[language]\r\nISFIRSTRUN=0\r\ncomPort=3\r\n\r\n[factory]\r\nFactoryKeySha256=ab\r\n");
    // A new key goes after its section's last line with content, ahead of the blank line that
    // separates it from the next section.
    QTest::newRow("new key before the blank line that ends its section")
        << QByteArray("[language]\r\ncomPort=3\r\n\r\n[factory]\r\nx=1\r\n") << "language" << "CurrentLanguage" << "2"
        << QByteArray("[language]\r\ncomPort=3\r\nCurrentLanguage=2\r\n\r\n[factory]\r\nx=1\r\n");
    // A missing section is appended at the end, with line ends matching the file's CRLF.
    QTest::newRow("new section at the end") << QByteArray("[a]\r\nx=1\r\n") << "language" << "comPort" << "1"
                                             << QByteArray("[a]\r\nx=1\r\n[language]\r\ncomPort=1\r\n");
    // An empty file gets CRLF line ends.
    QTest::newRow("empty file") << QByteArray() << "language" << "comPort" << "1"
                                << QByteArray("[language]\r\ncomPort=1\r\n");
    QTest::newRow("line feeds stay line feeds") << QByteArray("[a]\nx=1\ny=2\n") << "a" << "x" << "5"
                                                << QByteArray("[a]\nx=5\ny=2\n");
    QTest::newRow("legacy bytes of other lines survive")
        << QByteArray("[Msg]\r\n9001=\xC1\xAA\xCF\xB5\r\n[language]\r\ncomPort=1\r\n") << "language" << "comPort" << "2"
        << QByteArray("[Msg]\r\n9001=\xC1\xAA\xCF\xB5\r\n[language]\r\ncomPort=2\r\n");
    // The edited line keeps its own LF while its neighbours keep their CRLF.
    QTest::newRow("mixed line ends kept") << QByteArray("[a]\r\nx=1\ny=2\r\n") << "a" << "y" << "3"
                                          << QByteArray("[a]\r\nx=1\ny=3\r\n");
    // A final line without a line end first gets CRLF, then the new line follows with CRLF.
    QTest::newRow("last line without line end") << QByteArray("[a]\r\nx=1") << "a" << "y" << "2"
                                                << QByteArray("[a]\r\nx=1\r\ny=2\r\n");
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[a]\r\nx=1\r\n") << "a" << "x" << "2"
                                          << QByteArray("\xEF\xBB\xBF[a]\r\nx=2\r\n");
    // CR and LF in a value each become one blank, so "\r\n" turns into two blanks and the text
    // stays on the key's line instead of adding a section.
    QTest::newRow("line break in a value cannot add a line") << QByteArray("[a]\r\nx=1\r\n") << "a" << "x"
                                                            << "2\r\n[b]\r\ny=3"
                                                            << QByteArray("[a]\r\nx=2  [b]  y=3\r\n");
}

void TestIni::writeKeepsOtherBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    IniDoc doc(before);
    QVERIFY(doc.setValue(section, key, value));
    QCOMPARE(doc.toBytes(), after);
}

void TestIni::unchangedDocumentIsExact_data()
{
    QTest::addColumn<QByteArray>("text");
    // An untouched document writes back byte for byte, stray carriage returns and a missing final
    // line end included.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only a line end") << QByteArray("\r\n");
    QTest::newRow("no final line end") << QByteArray("[a]\nx=1");
    QTest::newRow("stray carriage returns") << QByteArray("[a]\r\r\nx=1\r\n\r");
    QTest::newRow("tabs and blanks") << QByteArray(" [a] \t\n\t x = 1 \n");
    QTest::newRow("legacy bytes with mark") << QByteArray("\xEF\xBB\xBF[a]\nx=\xFF\xFE\n");
}

void TestIni::unchangedDocumentIsExact()
{
    QFETCH(QByteArray, text);
    QCOMPARE(IniDoc(text).toBytes(), text);
}

void TestIni::writeRefusesLineBreakingNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // Empty or blank names, ']' in a section, '=' in a key, or a line break in either would change
    // the file's structure, so setValue refuses them; a key of one blank counts as empty.
    QTest::newRow("empty section") << "" << "x";
    QTest::newRow("empty key") << "a" << " ";
    QTest::newRow("] in section") << "a]x" << "x";
    QTest::newRow("= in key") << "a" << "x=y";
    QTest::newRow("line break in key") << "a" << "x\ny";
    QTest::newRow("line break in section") << "a\r\nb" << "x";
}

void TestIni::writeRefusesLineBreakingNames()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QByteArray before("[a]\r\nx=1\r\n");
    IniDoc doc(before);
    // A refusal returns false and leaves every byte as it was.
    QVERIFY(!doc.setValue(section, key, QStringLiteral("v")));
    QCOMPARE(doc.toBytes(), before);
}

void TestIni::fileWriteNeverLosesLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mysetup.ini"));

    // A missing file is created.
    QVERIFY(iniWrite(path, QStringLiteral("language"), QStringLiteral("comPort"), QStringLiteral("4")));
    // The section and key are found regardless of case.
    QCOMPARE(iniRead(path, QStringLiteral("Language"), QStringLiteral("COMPORT")), QStringLiteral("4"));

    // An existing file keeps its other lines.
    QVERIFY(test::writeBytes(path, "[factory]\r\nFactoryKeySha256=ab\r\n[language]\r\ncomPort=4\r\n"));
    QVERIFY(iniWrite(path, QStringLiteral("language"), QStringLiteral("CurrentLanguage"), QStringLiteral("2")));
    QCOMPARE(test::readBytes(path), QByteArray("[factory]\r\nFactoryKeySha256=ab\r\n[language]\r\ncomPort=4\r\nCurrentLanguage=2\r\n"));

    // A file that exists but cannot be read (far too large for a settings file)
    // is not replaced by a one-line file.
    const QString unreadable = dir.filePath(QStringLiteral("huge.ini"));
    // 17 MiB, which the test expects to be more than iniWrite will read; resize extends the file
    // without writing the bytes.
    const qint64 hugeSize = 17 * 1024 * 1024;
    {
        QFile f(unreadable);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(hugeSize));
    }
    // Refusing the write keeps the large file at full size rather than replacing it with a file of
    // one section.
    QVERIFY(!iniWrite(unreadable, QStringLiteral("language"), QStringLiteral("comPort"), QStringLiteral("1")));
    QCOMPARE(QFileInfo(unreadable).size(), hugeSize);
    QVERIFY(QFile::remove(unreadable));

    // A file that cannot be written is reported and left as it was.
    const QString blocked = dir.filePath(QStringLiteral("mysetup.ini/inside.ini"));
    QVERIFY(!iniWrite(blocked, QStringLiteral("language"), QStringLiteral("comPort"), QStringLiteral("1")));
    QCOMPARE(test::readBytes(path), QByteArray("[factory]\r\nFactoryKeySha256=ab\r\n[language]\r\ncomPort=4\r\nCurrentLanguage=2\r\n"));
    // Only mysetup.ini is among the files: the failed write left no temporary or partial file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mysetup.ini")});
}

QTEST_GUILESS_MAIN(TestIni)
#include "test_ini.moc"
