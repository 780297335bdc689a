// The document commands without a window: the save question before a
// configuration is replaced, what an open that fails leaves behind, and the
// list of recent files.

#include "shell/documentcommands.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace lx;

Q_DECLARE_METATYPE(lx::Answer)

namespace {

class FakeDialogs : public FileDialogs {
public:
    QString openFileName(const QString &, const QString &) override
    {
        asked << QStringLiteral("open");
        return openPath;
    }
    QString saveFileName(const QString &, const QString &) override
    {
        asked << QStringLiteral("save");
        return savePath;
    }
    QString openPath, savePath;
    QStringList asked;
};

// Records what the commands asked of the windows, in order.
class FakeWindows : public DocumentWindows {
public:
    void commitPendingInput() override { log << QStringLiteral("commit"); }
    void closeWindows() override { log << QStringLiteral("close"); }
    void showNewDocument() override { log << QStringLiteral("show"); }
    void showDocumentAgain() override { log << QStringLiteral("again"); }
    void documentSaved() override { log << QStringLiteral("saved"); }
    void recentFilesChanged() override {}
    void quitNow() override { log << QStringLiteral("quit"); }
    QStringList log;
};

} // namespace

class TestDocumentCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestAppDir> dir_;
    AppState s_;
    test::ScriptedPrompt prompt_;
    FakeDialogs dialogs_;
    FakeWindows windows_;
    std::unique_ptr<DocumentCommands> docs_;

    QString work(const QString &name) const { return dir_->file(name); }

    // A configuration on disk whose first message line says `line`.
    QString saveWithLine(const QString &name, const char *line)
    {
        AppState other;
        dir_->init(other);
        other.WorkData.msg().MsgLine[0].set(line);
        const QString path = work(name);
        return SaveDataFile(other, path, nullptr).ok ? path : QString();
    }
    static QByteArray lineOf(const AppState &s) { return s.WorkData.msg().MsgLine[0].trimmedBytes(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("lx904p-test"));
        QCoreApplication::setApplicationName(QStringLiteral("lx904p-test-documentcommands"));
    }

    void init()
    {
        QSettings().clear();
        dir_ = std::make_unique<test::TestAppDir>();
        s_ = AppState{};
        dir_->init(s_);
        prompt_ = test::ScriptedPrompt{};
        dialogs_ = FakeDialogs{};
        windows_ = FakeWindows{};
        docs_ = std::make_unique<DocumentCommands>(s_, prompt_, dialogs_, windows_);
    }

    // Opening over unsaved changes: Cancel keeps everything, No drops the
    // changes, Yes saves them first (to a chosen file when there is none
    // yet); a Save As that is cancelled cancels the open too.
    void saveQuestionBeforeOpen_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("saveAs");  // what the save dialog returns
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("savedTo");  // the file that now holds the changes
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("cancel") << false << Answer::Cancel << "" << false << "" << QStringList{};
        QTest::newRow("no") << false << Answer::No << "" << true << "" << QStringList{};
        QTest::newRow("yes, has a file") << false << Answer::Yes << "" << true << "mine.dat" << QStringList{};
        QTest::newRow("yes, untitled, saved as") << true << Answer::Yes << "chosen.dat" << true << "chosen.dat"
                                                 << QStringList{"save"};
        QTest::newRow("yes, untitled, save as cancelled")
            << true << Answer::Yes << "" << false << "" << QStringList{"save"};
    }
    void saveQuestionBeforeOpen()
    {
        QFETCH(bool, untitled);
        QFETCH(Answer, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, opened);
        QFETCH(QString, savedTo);
        QFETCH(QStringList, dialogs);
        const QString other = saveWithLine(QStringLiteral("other.dat"), "OTHER");
        const QString mine = work(QStringLiteral("mine.dat"));
        QVERIFY(!other.isEmpty() && SaveDataFile(s_, mine, nullptr).ok);
        if (untitled) {
            s_.doc.untitled = true;
            s_.doc.filePath = QStringLiteral("new.dat");
        }
        s_.WorkData.msg().MsgLine[0].set("CHANGED");
        QVERIFY(IsModified(s_));
        prompt_.answers = {answer};
        dialogs_.savePath = saveAs.isEmpty() ? QString() : work(saveAs);

        QCOMPARE(docs_->openFile(other, true), opened);
        QCOMPARE(prompt_.ids().value(0), 9006);
        QCOMPARE(dialogs_.asked, dialogs);
        QCOMPARE(lineOf(s_), opened ? QByteArray("OTHER") : QByteArray("CHANGED"));
        QCOMPARE(windows_.log.contains(QStringLiteral("close")), opened);
        QCOMPARE(windows_.log.contains(QStringLiteral("show")), opened);
        if (opened)
            QCOMPARE(s_.doc.filePath, other);
        if (!savedTo.isEmpty()) {
            AppState back;
            dir_->init(back);
            QCOMPARE(LoadDataFile(back, work(savedTo), nullptr), LoadOutcome::Loaded);
            QCOMPARE(lineOf(back), QByteArray("CHANGED"));
        }
    }

    // A configuration the program could not use again (here without its
    // VFO) is not saved: the message names
    // the field, the file keeps its bytes, and an open that asked to save
    // first does not go on to drop the changes.
    void refusedSaveKeepsFileAndChanges()
    {
        const QString mine = work(QStringLiteral("mine.dat"));
        QVERIFY(SaveDataFile(s_, mine, nullptr).ok);
        const QByteArray onDisk = test::readBytes(mine);
        s_.WorkData.Ch[std::size_t(FindChannel(s_.WorkData, kVfoChannel))].ChNo = 77;
        s_.WorkData.msg().MsgLine[0].set("CHANGED");
        QVERIFY(IsModified(s_));

        QVERIFY(!docs_->fileSave());
        QStringList ids;
        for (int id : prompt_.ids())
            ids << QString::number(id);
        QVERIFY2(prompt_.ids().last() == kMsgRecordNotWritten, qPrintable(ids.join(QLatin1Char(' '))));
        QVERIFY(prompt_.asked.last().detail.contains(QLatin1String("VFO")));
        QCOMPARE(test::readBytes(mine), onDisk);
        QVERIFY(!windows_.log.contains(QStringLiteral("saved")));

        const QString other = saveWithLine(QStringLiteral("other.dat"), "OTHER");
        prompt_.asked.clear();
        prompt_.answers = {Answer::Yes};
        QVERIFY(!docs_->openFile(other, true));
        QCOMPARE(lineOf(s_), QByteArray("CHANGED"));
        QVERIFY(IsModified(s_));
    }

    // A file that cannot be read leaves the configuration as it was, shown
    // again, and stays off the recent list.
    void failedOpenKeepsTheConfiguration()
    {
        s_.WorkData.msg().MsgLine[0].set("KEPT");
        const QByteArray before = recordToBytes(s_.WorkData);
        const QString broken = work(QStringLiteral("broken.dat"));
        QVERIFY(test::writeBytes(broken, QByteArray(100, 'x')));
        prompt_.fallback = Answer::No;

        QVERIFY(!docs_->openFile(broken, false));
        QCOMPARE(recordToBytes(s_.WorkData), before);
        QCOMPARE(windows_.log.last(), QStringLiteral("again"));
        QVERIFY(docs_->recentFiles().isEmpty());
    }

    // Newest first, each once, at most kRecentFiles; a file that is gone is
    // named and leaves the list without touching the configuration.
    void recentFiles()
    {
        QStringList paths;
        for (int i = 0; i < DocumentCommands::kRecentFiles + 2; ++i) {
            paths << saveWithLine(QStringLiteral("f%1.dat").arg(i), "X");
            QVERIFY(docs_->openFile(paths.last(), false));
        }
        QVERIFY(docs_->openFile(paths.at(5), false));
        QStringList expected{paths.at(5), paths.at(9), paths.at(8), paths.at(7), paths.at(6), paths.at(4),
                             paths.at(3), paths.at(2)};
        QCOMPARE(docs_->recentFiles(), expected);

        QVERIFY(QFile::remove(paths.at(8)));
        windows_.log.clear();
        docs_->openRecent(paths.at(8));
        expected.removeAll(paths.at(8));
        QCOMPARE(docs_->recentFiles(), expected);
        QCOMPARE(prompt_.ids().last(), 9080);
        QVERIFY(!windows_.log.contains(QStringLiteral("close")));
        QCOMPARE(s_.doc.filePath, paths.at(5));
    }

    // The quick New of the toolbar never drops a change the user has not
    // chosen to drop; the new configuration comes once the windows closed.
    void quickNewAsksOnlyAboutChanges_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("started");
        QTest::newRow("unchanged") << false << Answer::Cancel << true;
        QTest::newRow("changed, cancel") << true << Answer::Cancel << false;
        QTest::newRow("changed, no") << true << Answer::No << true;
    }
    void quickNewAsksOnlyAboutChanges()
    {
        QFETCH(bool, modified);
        QFETCH(Answer, answer);
        QFETCH(bool, started);
        QVERIFY(SaveDataFile(s_, work(QStringLiteral("mine.dat")), nullptr).ok);
        if (modified)
            s_.WorkData.msg().MsgLine[0].set("CHANGED");
        prompt_.answers = {answer};

        QCOMPARE(docs_->fileNew(false), started);
        QCOMPARE(prompt_.asked.size(), modified ? 1 : 0);
        QCOMPARE(docs_->newDocTimer()->isActive(), started);
        if (!started)
            return;
        QCOMPARE(windows_.log.last(), QStringLiteral("close"));
        QTRY_VERIFY(!docs_->newDocTimer()->isActive());
        QCOMPARE(windows_.log.last(), QStringLiteral("show"));
        QCOMPARE(lineOf(s_), QByteArray());
        QVERIFY(s_.doc.untitled);
    }
};

QTEST_GUILESS_MAIN(TestDocumentCommands)
#include "test_documentcommands.moc"
