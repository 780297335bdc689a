// The file type the desktop registers for configuration files: a file manager
// knows one by its bytes, whatever its name, and nothing else as one.

#include "state/datafile.h"
#include "state/newconfig.h"
#include "support/testenv.h"

#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;

namespace {

// The type name the shipped definition gives configuration files; a match on it marks a file as
// recognised.
const QString kType = QStringLiteral("application/x-lx904p-dat");

} // namespace

class TestDatafileType : public QObject {
    Q_OBJECT

    QTemporaryDir share_, files_;
    // Bytes of a new configuration, built once in initTestCase and varied by each row.
    QByteArray dat_;

    // Writes into the temporary folder and returns an empty path if the file cannot be opened or
    // the write is short.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        // The shipped definition is the only one the lookup sees.
        QVERIFY(QDir(share_.path()).mkpath(QStringLiteral("mime/packages")));
        QVERIFY(QFile::copy(QStringLiteral(LX_SOURCE_DATA_DIR "/../dist/lx904p-mime.xml"),
                            share_.filePath(QStringLiteral("mime/packages/lx904p.xml"))));
        qputenv("XDG_DATA_DIRS", share_.path().toLocal8Bit());
        // Both variables are set before any QMimeDatabase is created in this test.
        qputenv("XDG_DATA_HOME", share_.filePath(QStringLiteral("home")).toLocal8Bit());

        test::TestAppDir dir;
        AppState s;
        dir.init(s);
        NewConfiguration(s);
        dat_ = recordToBytes(s.WorkData);
        // The new record must have the full file size, or the rows below would test the wrong
        // layout.
        QCOMPARE(dat_.size(), kDataFileSize);
    }

    void knownByItsBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ours");
        QByteArray full = dat_;
        // The channel count is little-endian at bytes 4 and 5, so 129 and 0 give 129.
        full[5] = 0;
        full[4] = char(129);  // every channel and the VFO
        QByteArray otherVersion = dat_;
        // Another version still has a V and digits as its mark, and it must be recognised.
        otherVersion.replace(0, 4, "V207");
        QByteArray noMark = dat_;
        noMark.replace(0, 4, "VXYZ");
        QByteArray countTooHigh = dat_;
        // With a fresh count of 2, setting the high byte to 1 makes 2 + 256 = 258.
        countTooHigh[5] = 1;
        QTest::newRow("new configuration") << "radio.dat" << dat_ << true;
        QTest::newRow("any name") << "radio.backup" << dat_ << true;
        QTest::newRow("129 channels") << "full.dat" << full << true;
        QTest::newRow("another version") << "old.dat" << otherVersion << true;
        QTest::newRow("text named .dat") << "notes.dat" << QByteArray("Version 1 of the notes\n") << false;
        QTest::newRow("no version mark") << "x.dat" << noMark << false;
        QTest::newRow("channel count beyond a byte") << "y.dat" << countTooHigh << false;
    }
    void knownByItsBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ours);
        const QString path = write(name, bytes);
        QVERIFY(!path.isEmpty());
        // MatchContent judges by the bytes, so names such as radio.backup or notes.dat do not
        // decide the result.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
        QCOMPARE(type.name() == kType, ours);
    }
};

QTEST_GUILESS_MAIN(TestDatafileType)
#include "test_datafile_type.moc"
