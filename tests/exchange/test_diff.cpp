// The differences between two configurations, by label, with both values.

#include "exchange/diff.h"
#include "shell/startup.h"
#include "state/newconfig.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;
using namespace lx::exchange;
using namespace lx::test;

class TestDiff : public QObject {
    Q_OBJECT

    TestAppDir dir_;

private slots:
    void listsEveryDifferenceWithBothValues()
    {
        AppState s;
        dir_.init(s);
        SetBandFromIndex(s.band, 48);
        NewConfiguration(s);
        const Configuration a = s.WorkData;
        const auto text = [&](int id) { return s.langText(id); };
        // Identical configurations yield no lines at all.
        QVERIFY(DiffConfigurations(a, a, text).isEmpty());

        Configuration b = a;
        const int one = FindChannel(b, 1);
        QVERIFY(one >= 0);
        b.Ch[one].ChName.set("AWAY");
        b.Ch[one].CTCSS_DCS_Decode = 70;
        // Appending at index ChCount adds channel 5 at 440.10000 MHz, which is then reported as a
        // whole new channel.
        b.Ch[b.ChCount] = newChannelEntry(5, "44010000");
        ++b.ChCount;
        b.opt().SqlLevel = Int(a.opt().SqlLevel + 1);
        b.msg().MsgLine[1].set("HELLO");

        const QList<DiffLine> en = DiffConfigurations(a, b, text);
        const auto find = [](const QList<DiffLine> &l, const QString &label) -> const DiffLine * {
            for (const DiffLine &d : l)
                if (d.label == label)
                    return &d;
            return nullptr;
        };
        QCOMPARE(en.size(), 5);
        const DiffLine *name = find(en, QStringLiteral("CH 1 Channel Name"));
        QVERIFY(name);
        // Text fields are shown quoted on both sides.
        QCOMPARE(name->a, QStringLiteral("\"%1\"").arg(a.Ch[one].ChName.text()));
        QCOMPARE(name->b, QStringLiteral("\"AWAY\""));
        const DiffLine *tone = find(en, QStringLiteral("CH 1 ") + s.langText(15005));
        QVERIFY(tone);
        QCOMPARE(tone->b, QStringLiteral("D023N"));
        // An added channel has one line under its bare label, with "(no channel)" on the side
        // where it is missing.
        const DiffLine *added = find(en, QStringLiteral("CH 5"));
        QVERIFY(added);
        QCOMPARE(added->a, QStringLiteral("(no channel)"));
        QVERIFY(added->b.startsWith(QStringLiteral("440.10000")));
        const DiffLine *sql = find(en, QStringLiteral("Function Settings: Squelch Level"));
        QVERIFY(sql);
        QCOMPARE(sql->b, QString::number(a.opt().SqlLevel + 1));
        QVERIFY(find(en, s.langText(20000) + QStringLiteral(" 2")));

        // The same in Chinese.
        ChooseLanguage(s, 2);
        const QList<DiffLine> zh = DiffConfigurations(a, b, text);
        // Changing the language changes only the labels, not how many differences there are.
        QCOMPARE(zh.size(), en.size());
        QVERIFY(find(zh, QStringLiteral("信道 1 信道名称")));
        QVERIFY(find(zh, QStringLiteral("信道 5")));
        QCOMPARE(find(zh, QStringLiteral("信道 5"))->a, QStringLiteral("（无信道）"));
    }

    // Names and messages from a file cannot drive the terminal the lines go to.
    void fileTextIsEscaped()
    {
        AppState s;
        dir_.init(s);
        NewConfiguration(s);
        const Configuration a = s.WorkData;
        Configuration b = a;
        // An escape sequence in a name and a bell in a message line, coming in as plain field
        // text.
        b.Ch[0].ChName.set("\x1b[2J");
        b.msg().MsgLine[0].set("\a");
        b.Ch[b.ChCount] = newChannelEntry(7, "24550000");
        b.Ch[b.ChCount].ChName.set("N\x1b");
        ++b.ChCount;
        const QList<DiffLine> lines = DiffConfigurations(a, b, [&](int id) { return s.langText(id); });
        QVERIFY(!lines.isEmpty());
        QStringList values;
        for (const DiffLine &d : lines) {
            // No value may hold the raw ESC or BEL character.
            QVERIFY2(!d.b.contains(QChar(0x1b)) && !d.b.contains(QChar(0x07)), qPrintable(d.label));
            values << d.b;
        }
        // Control characters are written as \x followed by two hex digits inside the quotes.
        QVERIFY(values.contains(QStringLiteral("\"\\x1b[2J\"")));
        QVERIFY(values.contains(QStringLiteral("\"\\x07\"")));
    }
};

QTEST_GUILESS_MAIN(TestDiff)
#include "test_diff.moc"
