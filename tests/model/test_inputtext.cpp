// What each kind of box lets in, as one rule for every way text arrives.

#include "model/inputtext.h"

#include <QtTest>

using namespace lx;

// Registers InputKind with Qt's meta-type system so QTest::addColumn and QFETCH can carry it as a
// column of the data table.
Q_DECLARE_METATYPE(lx::InputKind)

class TestInputText : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a kind, a raw text and what should survive filtering. For example, for Name
    // "ab-c!xyz 9" loses '-', '!' and the blank and is raised to "ABCXYZ9".
    void filter_data()
    {
        QTest::addColumn<InputKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("name raises and drops") << InputKind::Name << "ab-c!xyz 9" << "ABCXYZ9";
        // A digit outside ASCII is dropped, so only ASCII digits count for names.
        QTest::newRow("name, wide digit") << InputKind::Name << QString(QChar(0x0663)) << "";
        QTest::newRow("frequency") << InputKind::Frequency << "4x5.abc+-" << "45.";
        QTest::newRow("signed frequency") << InputKind::SignedFrequency << "+4x-5.e" << "+4-5.";
        QTest::newRow("digits") << InputKind::Digits << "1a2.3 " << "123";
        QTest::newRow("dtmf") << InputKind::Dtmf << "ab*#9xeD" << "AB*#9D";
        QTest::newRow("ascii") << InputKind::Ascii << QString::fromUtf8("Caf\u00e9\t~\x7f") << "Caf~";
        QTest::newRow("power-on") << InputKind::PowerOn << "Hi there!" << "Hithere";
    }
    void filter()
    {
        QFETCH(InputKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(filterInput(kind, text), kept);
        // The kept text must pass the check itself. The raw text must pass exactly when filtering
        // leaves it unchanged, so the filter and the check keep one rule.
        QVERIFY(isInputText(kind, kept));
        QCOMPARE(isInputText(kind, text), text == kept);
        // Filtering twice changes nothing more.
        QCOMPARE(filterInput(kind, kept), kept);
    }
};

QTEST_GUILESS_MAIN(TestInputText)
#include "test_inputtext.moc"
