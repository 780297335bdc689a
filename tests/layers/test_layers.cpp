// The folders of src/ stack one way: a file includes only its own folder and
// folders on a lower floor, siblings on one floor never include each other, and
// nothing outside the window folders includes a widget or printer header.

#include <QDirIterator>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <set>

namespace {

// Lower floors first. A folder may include any folder of a lower floor.
const QList<QPair<QString, int>> kFloors = {
    {QStringLiteral("model"), 0},
    {QStringLiteral("state"), 1},
    {QStringLiteral("rules"), 2},
    {QStringLiteral("codec"), 3},
    {QStringLiteral("link"), 4},
    {QStringLiteral("channels"), 5},
    {QStringLiteral("editors"), 5},
    {QStringLiteral("print"), 5},
    {QStringLiteral("exchange"), 5},
    {QStringLiteral("print/render"), 6},
    {QStringLiteral("shell"), 7},
    {QStringLiteral("sim"), 8},
    {QStringLiteral("cli"), 9},
    {QStringLiteral("shell/ui"), 9},
    {QStringLiteral("channels/ui"), 10},
    {QStringLiteral("editors/ui"), 10},
    {QStringLiteral("print/ui"), 10},
    {QStringLiteral("app"), 11},
};

// Window folders are every folder whose path ends in "/ui", plus "app". So "shell/ui" counts as
// one, while "print/render" and "shell" do not.
bool isWindowFolder(const QString &folder)
{
    return folder.endsWith(QLatin1String("/ui")) || folder == QLatin1String("app");
}

// The folder of a path relative to src/: the longest known folder it lies in.
std::optional<QPair<QString, int>> floorOf(const QString &relPath)
{
    // Picks the longest matching entry, so "print/render/render.cpp" resolves to print/render
    // (floor 6) rather than print (floor 5). The trailing slash keeps "printer/x.h" from matching
    // "print". A path with no folder, such as "main.cpp", yields nothing.
    std::optional<QPair<QString, int>> best;
    for (const auto &f : kFloors) {
        if (relPath.startsWith(f.first + QLatin1Char('/'))
            && (!best || f.first.size() > best->first.size()))
            best = f;
    }
    return best;
}

// Collects every name a widget or printer header can be included by: the bare module name, each
// file name such as "QWidget", and the prefixed form such as "QtWidgets/QWidget". If the installed
// header folders are missing, only the two module names remain.
std::set<QString> widgetHeaders()
{
    std::set<QString> names;
    const QString inc = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    for (const char *module : {"QtWidgets", "QtPrintSupport"}) {
        names.insert(QString::fromLatin1(module));
        QDirIterator it(inc + QLatin1Char('/') + QLatin1String(module), QDir::Files);
        while (it.hasNext()) {
            it.next();
            names.insert(it.fileName());
            names.insert(QLatin1String(module) + QLatin1Char('/') + it.fileName());
        }
    }
    return names;
}

// One line per include that goes the wrong way: "file: include "x" (reason)".
QStringList layerViolations(const QString &srcRoot, const std::set<QString> &widgets)
{
    // Both patterns are anchored at the line start, allowing leading whitespace and spaces around
    // '#'. Each captures only the text inside the quotes or brackets, so a trailing '\r' or
    // comment after the include does not matter.
    static const QRegularExpression quoted(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    static const QRegularExpression angled(QStringLiteral(R"re(^\s*#\s*include\s*<([^>]+)>)re"));
    QStringList out;
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        // A file that lies in no known folder is reported and its includes are never read.
        const auto from = floorOf(rel);
        if (!from) {
            out << QStringLiteral("%1: in no known folder").arg(rel);
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            out << QStringLiteral("%1: cannot be read").arg(rel);
            continue;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // Angled includes are only checked against the widget set and never against the floor
            // rules.
            if (const auto m = angled.match(line); m.hasMatch()) {
                if (!isWindowFolder(from->first) && widgets.count(m.captured(1)))
                    out << QStringLiteral("%1: include <%2> (a widget header outside the window folders)")
                               .arg(rel, m.captured(1));
                continue;
            }
            const auto m = quoted.match(line);
            // A quoted include without a slash is taken to name a file in the including file's own
            // folder, so it passes unchecked.
            if (!m.hasMatch() || !m.captured(1).contains(QLatin1Char('/')))
                continue;  // a file of the same folder
            const QString inc = m.captured(1);
            // The included path is resolved against src/ in the same way as the including file.
            const auto to = floorOf(inc);
            if (!to) {
                out << QStringLiteral("%1: include \"%2\" (no known folder)").arg(rel, inc);
            } else if (to->first == from->first) {
                continue;
            } else if (!isWindowFolder(from->first) && isWindowFolder(to->first)) {
                out << QStringLiteral("%1: include \"%2\" (core includes a window folder)").arg(rel, inc);
            } else if (to->second > from->second) {
                // For example, model (floor 0) including state (floor 1) yields "state is above
                // model".
                out << QStringLiteral("%1: include \"%2\" (%3 is above %4)")
                           .arg(rel, inc, to->first, from->first);
            } else if (to->second == from->second) {
                // This branch covers different folders on one floor, such as channels and editors,
                // which are both on floor 5.
                out << QStringLiteral("%1: include \"%2\" (%3 and %4 are siblings)")
                           .arg(rel, inc, to->first, from->first);
            }
        }
    }
    // Sorting makes the output independent of the directory iteration order, which keeps failure
    // messages and comparisons stable.
    out.sort();
    return out;
}

bool writeFile(const QString &path, const QByteArray &text)
{
    // Creates any missing parent folders first. The function returns false if the file cannot be
    // opened or the write is short.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void sourceTreeStacksOneWay();
    void wrongIncludesAreNamed_data();
    void wrongIncludesAreNamed();
};

void TestLayers::sourceTreeStacksOneWay()
{
    const auto widgets = widgetHeaders();
    // Without the installed headers the widget rule would pass vacuously, so their absence fails
    // the test instead.
    QVERIFY2(widgets.count(QStringLiteral("QWidget")), "the QtWidgets headers were not found");
    const QStringList v = layerViolations(QStringLiteral(LX_SOURCE_DIR), widgets);
    // The failure message lists every violation, one per line.
    QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
}

// The check itself: each kind of wrong include in a small tree is named with
// its file, and the right ones are not.
void TestLayers::wrongIncludesAreNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("expected");  // empty: allowed
    QTest::newRow("down") << "link/engine.cpp" << "#include \"model/record.h\"" << "";
    QTest::newRow("same folder") << "link/engine.cpp" << "#include \"link/engine.h\"" << "";
    // The include here goes to a lower floor, from channels/ui (10) to shell (7), so it is
    // allowed.
    QTest::newRow("ui over core") << "channels/ui/w.cpp" << "#include \"shell/startup.h\"" << "";
    QTest::newRow("window on the frame") << "editors/ui/w.cpp" << "#include \"shell/ui/mainwindow.h\"" << "";
    QTest::newRow("up") << "model/band.cpp" << "#include \"state/appstate.h\""
                        << "model/band.cpp: include \"state/appstate.h\" (state is above model)";
    QTest::newRow("siblings") << "editors/x.cpp" << "#include \"channels/writeback.h\""
                              << "editors/x.cpp: include \"channels/writeback.h\" (channels and editors are siblings)";
    QTest::newRow("core to window") << "shell/startup.cpp" << "#include \"shell/ui/mainwindow.h\""
                                    << "shell/startup.cpp: include \"shell/ui/mainwindow.h\" (core includes a window folder)";
    QTest::newRow("frame to window") << "shell/ui/mainwindow.cpp" << "#include \"channels/ui/channeltablewindow.h\""
                                     << "shell/ui/mainwindow.cpp: include \"channels/ui/channeltablewindow.h\" (channels/ui is above shell/ui)";
    QTest::newRow("widget in core") << "print/report.cpp" << "#include <QWidget>"
                                    << "print/report.cpp: include <QWidget> (a widget header outside the window folders)";
    // This include matches through the prefixed "QtPrintSupport/QPrinter" form in the widget set.
    QTest::newRow("printer in core") << "cli/cmd.cpp" << "#include <QtPrintSupport/QPrinter>"
                                     << "cli/cmd.cpp: include <QtPrintSupport/QPrinter> (a widget header outside the window folders)";
    // QPainter belongs to QtGui and is not among the QtWidgets or QtPrintSupport headers, so the
    // render folder may use it.
    QTest::newRow("gui in render") << "print/render/render.cpp" << "#include <QPainter>" << "";
}

void TestLayers::wrongIncludesAreNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, include);
    QFETCH(QString, expected);
    // Each row gets a fresh temporary tree holding just this one file, so at most one violation
    // can appear.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(file), include.toUtf8() + "\nint x;\n"));
    const QStringList v = layerViolations(dir.path(), widgetHeaders());
    // An empty expected value means the scan must report nothing at all.
    QCOMPARE(v, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// A guiless main is enough, because the test only reads and writes files and creates no widgets.
QTEST_GUILESS_MAIN(TestLayers)
#include "test_layers.moc"
