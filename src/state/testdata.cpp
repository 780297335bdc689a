/*
 * Decides factory mode and moves the 16-byte factory test-data block between memory and a ".ted"
 * side file. Factory mode compares a SHA-256 hex digest of the marker file's trimmed head with an
 * expected value from "mysetup.ini". The side file's path comes from the data file's path, so
 * loading and saving test data follow wherever the data file is. A missing or short side file
 * leaves the saved block as it was, and a failed write is not reported.
 */
#include "state/testdata.h"
#include "state/fileio.h"
#include "state/appstate.h"
#include "state/ini.h"

#include <QCryptographicHash>
#include <QFile>

namespace lx {

void CheckFactoryMode(AppState &s)
{
    // Everything is cleared first, so any early return leaves factory mode off with both blocks
    // zeroed.
    s.factory.working.fill(0);
    s.factory.saved.fill(0);
    s.factory.on = false;
    const QString expected = iniRead(s.paths.mysetupIni(), QStringLiteral("factory"), QStringLiteral("FactoryKeySha256"));
    // With no expected digest configured, factory mode stays off and the marker file is never
    // read.
    if (expected.isEmpty())
        return;
    QByteArray head;
    if (!readPrefix(s.paths.testDataMarker(), head, 128))
        return;
    const QByteArray digest = QCryptographicHash::hash(head.trimmed(), QCryptographicHash::Sha256).toHex();
    // The comparison ignores case, so the setting may hold the hex digest in upper or lower case.
    s.factory.on = QString::fromLatin1(digest).compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

bool ReadTedFile(const QString &path, TestDataRec &block)
{
    QByteArray b;
    // Only a full 16-byte prefix is copied; a shorter file leaves the block untouched and gives
    // false.
    if (!readPrefix(path, b, 16) || b.size() < 16)
        return false;
    std::copy(b.begin(), b.end(), block.begin());
    return true;
}

bool WriteTedFile(const QString &path, const TestDataRec &block)
{
    return overwritePrefix(path, QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()))).ok;
}

QString TedPathFor(const QString &datPath)
{
    if (datPath.size() <= 3)
        return {};
    // The last four characters are dropped whatever they are: "a.dat" (5) becomes "a" plus ".ted",
    // giving "a.ted".
    return datPath.left(datPath.size() - 4) + QStringLiteral(".ted");
}

void LoadTestData(AppState &s, const QString &datPath)
{
    const QString ted = TedPathFor(datPath);
    if (!ted.isEmpty())
        ReadTedFile(ted, s.factory.saved);
}

void SaveTestData(AppState &s, const QString &datPath)
{
    const QString ted = TedPathFor(datPath);
    if (!ted.isEmpty())
        WriteTedFile(ted, s.factory.saved);
}

} // namespace lx
