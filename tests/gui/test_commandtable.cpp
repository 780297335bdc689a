// The rule that enables and shows the main window's commands, and the tables
// the frame builds its menus, toolbar and tree from, without a window.

#include "shell/ui/commandtable.h"

#include <QSet>
#include <QtTest>

using namespace lx;

// Checks the command tables and the enable/show rule as plain data; no window is built.
class TestCommandTable : public QObject {
    Q_OBJECT

private slots:
    void namesAreUniqueAndWindowsAreReachable()
    {
        QSet<QString> names;
        QSet<QString> opened;
        for (const MenuRow &r : menuRows()) {
            QVERIFY2(!names.contains(QLatin1String(r.name)), r.name);
            names.insert(QLatin1String(r.name));
            if (const char *w = windowOf(r.cmd))
                opened.insert(QLatin1String(w));
            QVERIFY2(r.level == 0 || r.level == 1, r.name);
        }
        // Every window a command opens has its menu entry; the toolbar's
        // channel buttons are the ones between the two separators around them.
        for (const char *w : {win::ChannelTable, win::OptFeatures, win::Radio, win::Dtmf, win::TestData, win::EmbMsg,
                              win::ModelInfo, win::PrintList})
            QVERIFY2(opened.contains(QLatin1String(w)), w);
        const auto tools = toolbarRows();
        // Positions are counted from 1, so tools[pos - 1] is position pos; e.g. with
        // kFirstChannelButton 5, tools[3] must be a separator and the buttons start at tools[4].
        QVERIFY(tools[kFirstChannelButton - 2].key == nullptr);
        QVERIFY(tools[kLastChannelButton - 1].key == nullptr);
        for (int pos = kFirstChannelButton; pos <= kLastChannelButton; ++pos)
            if (tools[pos - 1].key)
                QVERIFY2(QByteArray(tools[pos - 1].key).startsWith("CH"), tools[pos - 1].key);
    }

    void states_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("dtmf");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("nothing attached") << false << false << false << QStringList{};
        QTest::newRow("everything") << true << true << true
                                    << QStringList{win::ChannelTable, win::OptFeatures, win::Radio, win::Dtmf,
                                                   win::TestData, win::EmbMsg, win::ModelInfo, win::PrintList,
                                                   win::RadioInfo};
        // A radio link and factory mode but only the channel table registered, so every other
        // window's command must be off.
        QTest::newRow("radio without its info window") << true << false << true << QStringList{win::ChannelTable};
    }

    void states()
    {
        QFETCH(bool, link);
        QFETCH(bool, dtmf);
        QFETCH(bool, factory);
        QFETCH(QStringList, windows);
        // The first member tells commandStates whether a window name is registered; here it looks
        // the name up in the row's list.
        const CommandStates st = commandStates(
            {[&windows](const char *w) { return windows.contains(QLatin1String(w)); }, link, dtmf, factory});
        for (const MenuRow &r : menuRows())
            if (const char *w = windowOf(r.cmd))
                QCOMPARE(st.actionEnabled.value(QLatin1String(r.name)), windows.contains(QLatin1String(w)));
        QCOMPARE(st.actionEnabled.value(QStringLiteral("mnuReadFromRadio")), link);
        QCOMPARE(st.actionEnabled.value(QStringLiteral("mnuWriteToRadio")), link);
        QCOMPARE(st.buttonEnabled.value(QStringLiteral("ReadRadio")), link);
        // Needs both the link and the RadioInfo window; the third row has a link but no RadioInfo,
        // so it must be off.
        QCOMPARE(st.actionEnabled.value(QStringLiteral("MnuLocalInfo")), link && windows.contains(win::RadioInfo));
        QCOMPARE(st.buttonEnabled.value(QStringLiteral("Print")), windows.contains(win::PrintList));
        QCOMPARE(st.actionVisible.value(QStringLiteral("MnuDTMF")), dtmf);
        QCOMPARE(st.actionVisible.value(QStringLiteral("mnuTestData")), factory);
    }
};

// A GUI-less main is enough, as only tables and values are checked.
QTEST_GUILESS_MAIN(TestCommandTable)
#include "test_commandtable.moc"
