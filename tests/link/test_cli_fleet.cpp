// Several radios at once through lx904p-cli against lx904p-sim: every fleet
// path (read, write, write --verify, write --backup) with 2, 3 and 8 ports, all
// good, one missing, one the same radio under another name, one failing
// halfway. Each port gets exactly one honest result line, the run fails when a
// port failed, and no file holds another radio's contents. scripts/asan-fleet
// runs the same table against binaries built with AddressSanitizer.

#include "codec/image_codec.h"
#include "state/datafile.h"
#include "simprocess.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace lx;
using namespace lx::test;

namespace {

enum class Fault { None, Missing, Aliased, Midway };

// The image of a configuration whose first channel is called `name`.
QByteArray imageNamed(const TestAppDir &app, const QString &name)
{
    AppState s;
    app.init(s);
    s.WorkData.Ch[0].ChName.set(name.toLatin1().constData());
    const codec::Image image = codec::encode(s.WorkData, s.band);
    return QByteArray(reinterpret_cast<const char *>(image.data()), kRomSize);
}

// The name of the first channel of an image, or of a data file.
QString nameInImage(const TestAppDir &app, const QByteArray &image)
{
    if (image.size() != kRomSize)
        return QStringLiteral("<no image>");
    AppState s;
    app.init(s);
    codec::Image bytes;
    std::copy(image.begin(), image.end(), bytes.begin());
    return codec::decode(bytes, s.WorkData).config.Ch[0].ChName.text();
}
QString nameInDat(const TestAppDir &app, const QString &path)
{
    AppState s;
    app.init(s);
    if (LoadDataFile(s, path, nullptr) != LoadOutcome::Loaded)
        return QStringLiteral("<unloadable %1>").arg(path);
    return s.WorkData.Ch[0].ChName.text();
}

} // namespace

class TestCliFleet : public QObject {
    Q_OBJECT
private slots:
    void everyPortOneHonestLine_data();
    void everyPortOneHonestLine();
};

void TestCliFleet::everyPortOneHonestLine_data()
{
    QTest::addColumn<int>("ports");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("fault");
    const QList<QPair<const char *, Fault>> faults{
        {"all good", Fault::None}, {"one missing", Fault::Missing}, {"one aliased", Fault::Aliased},
        {"one failing midway", Fault::Midway}};
    for (int n : {2, 3, 8})
        for (const char *command : {"read", "write", "write --verify", "write --backup"})
            for (const auto &[what, fault] : faults)
                QTest::addRow("%d ports, %s, %s", n, command, what) << n << QString::fromLatin1(command) << int(fault);
}

void TestCliFleet::everyPortOneHonestLine()
{
    QFETCH(int, ports);
    QFETCH(QString, command);
    QFETCH(int, fault);
    const Fault f = Fault(fault);
    const bool read = command == QLatin1String("read");
    const bool verify = command.contains(QLatin1String("--verify"));
    const bool backup = command.contains(QLatin1String("--backup"));
    const TestAppDir app;
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());

    // Each radio starts with its own contents; the one in the middle may fail.
    const int odd = 1;
    std::vector<std::unique_ptr<Sim>> sims;
    QStringList portArgs, names, saved;
    QHash<QString, int> radioOf;  // port -> radio
    for (int i = 0; i < ports; ++i) {
        const QString name = QStringLiteral("RADIO%1").arg(i);
        names << name;
        saved << tmp.filePath(QStringLiteral("saved%1.bin").arg(i));
        if (i == odd && f == Fault::Missing) {
            portArgs << "--port" << tmp.filePath(QStringLiteral("no-such-port"));
            continue;
        }
        const QString image = tmp.filePath(QStringLiteral("radio%1.bin").arg(i));
        QVERIFY(writeBytes(image, imageNamed(app, name)));
        QStringList args{"--image", image, "--save", saved.last()};
        if (i % 2)
            args << "--echo";
        if (i == odd && f == Fault::Midway) {
            // Four replies lost in a row: halfway through the read or the
            // write, and for a verify halfway through the read-back.
            const int from = verify || backup ? 480 : 150;
            args << "--drop-reply" << QStringLiteral("%1,%2,%3,%4").arg(from).arg(from + 1).arg(from + 2).arg(from + 3);
        }
        sims.push_back(std::make_unique<Sim>(args));
        QVERIFY(!sims.back()->port().isEmpty());
        portArgs << "--port" << sims.back()->port();
        radioOf.insert(sims.back()->port(), i);
    }
    if (f == Fault::Aliased) {
        const QString link = tmp.filePath(QStringLiteral("alias"));
        QVERIFY(QFile::link(sims.front()->port(), link));
        portArgs << "--port" << link;
    }
    const auto failing = [&](int i) { return i == odd && (f == Fault::Missing || f == Fault::Midway); };

    const QString dat = tmp.filePath(QStringLiteral("fleet.dat"));
    AppState config;
    app.init(config);
    config.WorkData.Ch[0].ChName.set("FLEET");
    QVERIFY(SaveDataFile(config, dat, nullptr).ok);
    const QString outDir = tmp.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(outDir));
    QStringList args = command.split(QLatin1Char(' ')) + portArgs + QStringList{"--yes"};
    args << (read ? QStringList{"-o", outDir + "/"} : QStringList{dat});

    const CliRun r = runCli(app.appDir(), args);
    const QString all = r.out + r.err;
    QVERIFY2(!all.contains(QLatin1String("AddressSanitizer")) && !all.contains(QLatin1String("runtime error")),
             qPrintable(r.err));
    const QDir backups(app.appDir() + QStringLiteral("/backups"));
    const QStringList kept = backups.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);

    if (f == Fault::Aliased) {
        // Refused before anything was sent: no radio written, no file made.
        QVERIFY2(r.code == 2, qPrintable(QStringLiteral("exit %1\n%2").arg(r.code).arg(all)));
        QVERIFY2(r.err.contains(QLatin1String("same device")), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        for (const QString &s : saved)
            QVERIFY2(!QFile::exists(s), qPrintable(s));
        QVERIFY(QDir(outDir).isEmpty());
        QVERIFY(kept.isEmpty());
        for (auto &s : sims)
            QCOMPARE(s->stop(), 0);
        return;
    }

    QVERIFY2(r.code == (f == Fault::None ? 0 : 1), qPrintable(QStringLiteral("exit %1\n%2").arg(r.code).arg(all)));
    // Exactly one result line per port, and every line names a port.
    const QString good = read ? QStringLiteral("read into ")
                       : verify ? QStringLiteral("written and verified")
                                : QStringLiteral("written");
    QHash<QString, QStringList> results;
    for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QLatin1String(": "));
        QVERIFY2(colon > 0, qPrintable(line));
        const QString port = line.left(colon), rest = line.mid(colon + 2);
        if (rest.startsWith(QLatin1String("failed")) || rest.startsWith(QLatin1String("written"))
            || rest.startsWith(QLatin1String("read into")) || rest == QLatin1String("done"))
            results[port] << rest;
    }
    for (int k = 1; k < portArgs.size(); k += 2) {
        const QString port = portArgs[k];
        const int i = k / 2;
        QVERIFY2(results.value(port).size() == 1, qPrintable(port + QStringLiteral(" in\n") + r.out));
        const QString result = results.value(port).first();
        if (failing(i)) {
            QVERIFY2(result.startsWith(QLatin1String("failed (")), qPrintable(result));
        } else if (read) {
            QVERIFY2(result.startsWith(good), qPrintable(result));
            // The file named holds this port's radio.
            QCOMPARE(nameInDat(app, result.mid(good.size())), names[i]);
        } else {
            QCOMPARE(result, good);
        }
        if (f == Fault::Missing && i == odd)
            QVERIFY2(result.contains(QLatin1String("no such port")), qPrintable(result));
    }
    QCOMPARE(results.size(), ports);

    // What each radio holds now (a radio that failed halfway through a write
    // holds part of each and was reported failed).
    for (auto &s : sims)
        QCOMPARE(s->stop(), 0);
    for (int i = 0; i < ports; ++i) {
        if (read)
            QCOMPARE(nameInImage(app, readBytes(saved[i])), failing(i) && f == Fault::Missing ? QStringLiteral("<no image>") : names[i]);
        else if (!failing(i) || verify)
            QCOMPARE(nameInImage(app, readBytes(saved[i])), failing(i) && f == Fault::Missing ? QStringLiteral("<no image>") : QStringLiteral("FLEET"));
    }
    // A read leaves one file per good radio; a backup holds its own radio's
    // contents, one per radio read.
    if (read)
        QCOMPARE(int(QDir(outDir).entryList({QStringLiteral("*.dat")}, QDir::Files).size()),
                 ports - (f == Fault::None ? 0 : 1));
    QStringList backedUp;
    for (const QString &b : kept)
        backedUp << nameInDat(app, backups.filePath(b));
    backedUp.sort();
    QStringList expected;
    if (read || backup)
        for (int i = 0; i < ports; ++i)
            if (!(i == odd && (f == Fault::Missing || (f == Fault::Midway && read))))
                expected << names[i];
    QCOMPARE(backedUp, expected);
}

QTEST_GUILESS_MAIN(TestCliFleet)
#include "test_cli_fleet.moc"
