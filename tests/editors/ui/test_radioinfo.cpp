// The radio information window: it shows the radio information record, opens
// when a radio-information read has ended well, and keeps nothing typed into it.

#include "editors/ui/radioinfowindow.h"
#include "editors/ui/registerinfowindows.h"
#include "gui/guifixture.h"
#include "link/infoimage.h"
#include "model/band.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"
#include "support/linkfakes.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Checks the radio information window, both built directly from state and opened through the radio
// link after a simulated successful information read. Each test gets a main window whose RadioLink
// owns a fake port; the port shares a manual clock declared before the fixture. readEndsWell
// decodes the link's info image into the state's radio-info record and then asks the link to show
// the window. Tests therefore write bytes into the image first and inspect the boxes afterward.
// Each test starts with the image filled with 0xFF, and Placeholder stands in for the channel
// table.
class Placeholder : public QWidget {
public:
    using QWidget::QWidget;
};

// Box i may be either a line edit or a plain-text edit. When neither exists, it returns a marker
// naming the box, so a failed comparison shows which box was missing.
QString boxText(const QWidget *w, int i)
{
    const QString name = arrayName("Text1", i);
    if (const auto *e = w->findChild<QLineEdit *>(name))
        return e->text();
    if (const auto *p = w->findChild<QPlainTextEdit *>(name))
        return p->toPlainText();
    return QStringLiteral("<no box %1>").arg(name);
}

// Writes bytes into the image starting at offset; for example, offset 48 with "ABC\0" fills bytes
// 48 to 51.
void putBytes(link::InfoImage &area, int offset, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        area[std::size_t(offset + i)] = Byte(bytes[i]);
}

} // namespace

class TestRadioInfo : public QObject {
    Q_OBJECT

    lx::test::ManualClock clock;  // outlives the window and its fake port
    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;
    // Both pointers are cleared in cleanup so no test reuses them after the fixture stops.
    RadioLink *radio = nullptr;
    lx::test::FakePort *port = nullptr;

    RadioInfoWindow *infoWindow() const
    {
        // Looks the window up by its registered name; the result is null when no such child is
        // open.
        return qobject_cast<RadioInfoWindow *>(w->childByName(QLatin1String(win::RadioInfo)));
    }
    // What the transfer does when a radio-information read has ended well.
    RadioInfoWindow *readEndsWell()
    {
        // Decoding must happen before the window is shown because the window reads
        // state.radioInfo.
        link::decodeInfoImage(radio->engine().infoImage(), state.radioInfo);
        radio->showRadioInfo();
        return infoWindow();
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        fx.start();
        fx.makeMain();
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new Placeholder; });
        registerInfoWindows(*w);
        auto p = std::make_unique<lx::test::FakePort>(clock);
        // The raw pointer is taken before ownership moves into RadioLink, so tests can still set
        // the port's open result.
        port = p.get();
        radio = new RadioLink(*w, std::move(p));
        w->setRadioLink(radio);
        w->load();
        // The fill comes after load, so every test starts from an all-0xFF image and rows
        // overwrite only the bytes they check.
        radio->engine().infoImage().fill(0xFF);
    }

    void cleanup()
    {
        fx.stop();
        radio = nullptr;
        port = nullptr;
    }

    // Every field of the record is set so each box can be matched. The empty repair date must show
    // as an empty box 3.
    void showsTheRecord()
    {
        RadioInfoData &r = state.radioInfo;
        r.InfoModel = QStringLiteral("LX904P");
        r.InfoBandIdx = 49;
        r.SalesArea = QStringLiteral("0777");
        r.SerialNo.setWithNul(QByteArray("SN-1"));
        r.FactoryDate.set("2026-01-02");
        r.RepairDate.setWithNul(QByteArray());
        r.RepairReason.setWithNul(QByteArray("Antenna broken"));
        r.VersionText = QStringLiteral("V2.10");
        r.BatchNo.set("05-1-E-1");
        r.CustomerCode.set("001A");
        r.DealerCode.setWithNul(QByteArray("DL9"));
        r.StockInDate.set("2026-02-03");
        r.SaleDate.set("2026-03-04");
        r.HandledBy.setWithNul(QByteArray("Wang"));
        RadioInfoWindow win(state);
        const auto *model = win.findChild<QComboBox *>(QStringLiteral("Combo1(0)"));
        const auto *band = win.findChild<QComboBox *>(QStringLiteral("Combo1(1)"));
        QCOMPARE(model->count(), 1);
        QCOMPARE(model->currentText(), QStringLiteral("LX904P"));
        // Band index 49 must show as "430 - 450 MHz" among 16 entries, while the model list has a
        // single entry.
        QCOMPARE(band->count(), 16);
        QCOMPARE(band->currentText(), QStringLiteral("430 - 450 MHz"));
        const QStringList expected{"0777", "SN-1",  "2026-01-02", "",           "Antenna broken", "V2.10",
                                   "05-1-E-1", "001A", "DL9",     "2026-02-03", "2026-03-04",     "Wang"};
        for (int i = 0; i < RadioInfoWindow::kBoxes; ++i)
            QCOMPARE(boxText(&win, i), expected[i]);
    }

    void captions()
    {
        RadioInfoWindow win(state);
        QCOMPARE(win.windowTitle(), state.langText(21000));
        QCOMPARE(win.findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), state.langText(21001));
        QCOMPARE(win.findChild<QLabel *>(QStringLiteral("Label2"))->text(), state.langText(21002));
        // The label ids are not in numeric order, so label i shows ids[i]; for example, label 5
        // shows 21011 and label 6 shows 21010. Each label is also required to be non-empty, so a
        // missing language text fails.
        const int ids[14] = {21005, 21006, 21007, 21008, 21009, 21011, 21010,
                             21012, 21003, 21004, 21013, 21014, 21015, 21016};
        for (int i = 0; i < 14; ++i) {
            const QString text = win.findChild<QLabel *>(arrayName("Label1", i))->text();
            QVERIFY(!text.isEmpty());
            QCOMPARE(text, state.langText(ids[i]));
        }
        QCOMPARE(win.findChild<QWidget *>(QStringLiteral("CommandClose"))->property("text").toString(),
                 state.langText(9023));
        // The dealer boxes sit in the frame.
        QVERIFY(win.findChild<QGroupBox *>(QStringLiteral("Frame1"))->findChild<QLineEdit *>(QStringLiteral("Text1(8)")));
    }

    // A band code missing from the list shows as language text 28400 filled with the code, added
    // as one extra entry.
    void unknownBandShowsItsCode()
    {
        state.radioInfo.InfoBandIdx = 7;
        RadioInfoWindow win(state);
        const auto *band = win.findChild<QComboBox *>(QStringLiteral("Combo1(1)"));
        QCOMPARE(band->currentText(), state.langText(28400).arg(7));
        QCOMPARE(band->count(), BandListTexts().size() + 1);
    }

    // 0xFF bytes read as empty. The serial stops at the first NUL or 0xFF, so "XY\xFFZ" shows
    // "XY", and all 16 bytes show when there is no terminator.
    void readEndingWellShowsTheArea_data()
    {
        QTest::addColumn<QByteArray>("sales");   // bytes 0..3
        QTest::addColumn<QByteArray>("serial");  // bytes 48..
        QTest::addColumn<QString>("salesShown");
        QTest::addColumn<QString>("serialShown");
        // The length 4 keeps the NUL in the array; without it, the constructor would stop at the
        // NUL.
        QTest::newRow("serial ABC") << QByteArray("0595") << QByteArray("ABC\0", 4) << "0595" << "ABC";
        QTest::newRow("empty sales area") << QByteArray("\xFF\xFF\xFF\xFF") << QByteArray("XY\xFFZ") << ""
                                          << "XY";
        // The literal is split so that \0 followed by 4 is not read as one octal escape; sales
        // bytes "12\0" "4" show as "12".
        QTest::newRow("full width serial") << QByteArray("12\0" "4", 4) << QByteArray("0123456789ABCDEF")
                                           << "12" << "0123456789ABCDEF";
    }
    void readEndingWellShowsTheArea()
    {
        QFETCH(QByteArray, sales);
        QFETCH(QByteArray, serial);
        QFETCH(QString, salesShown);
        QFETCH(QString, serialShown);
        putBytes(radio->engine().infoImage(), link::kInfoSalesArea, sales);
        putBytes(radio->engine().infoImage(), link::kInfoSerialNo, serial);
        RadioInfoWindow *win = readEndsWell();
        QVERIFY(win);
        QCOMPARE(boxText(win, 0), salesShown);
        QCOMPARE(boxText(win, 1), serialShown);
        // The version is the configuration's, whatever the radio holds.
        QCOMPARE(boxText(win, 5), QStringLiteral("V1.00"));
        // The band combo shows the configuration's band text.
        QCOMPARE(win->findChild<QComboBox *>(QStringLiteral("Combo1(1)"))->currentText(), state.band.BandText);
    }

    // Typed text changes only the box, never the record, so reopening shows the record again.
    void typedTextIsGoneOnReopen()
    {
        putBytes(radio->engine().infoImage(), link::kInfoSerialNo, QByteArray("ABC\0", 4));
        RadioInfoWindow *win = readEndsWell();
        QVERIFY(win);
        auto *serial = win->findChild<QLineEdit *>(QStringLiteral("Text1(1)"));
        serial->setFocus();
        QTest::keyClicks(serial, QStringLiteral("XYZ"));
        QCOMPARE(serial->text(), QStringLiteral("ABCXYZ"));
        QCOMPARE(state.radioInfo.SerialNo.text(), QStringLiteral("ABC"));

        // The next read closes the window first, then opens it afresh.
        radio->closeRadioInfoWindow();
        // After closing, no window is registered until the next read opens a new one.
        QVERIFY(!infoWindow());
        win = readEndsWell();
        QVERIFY(win);
        QCOMPARE(boxText(win, 1), QStringLiteral("ABC"));
    }

    void closeButtonClosesTheChild()
    {
        RadioInfoWindow *win = readEndsWell();
        QVERIFY(win);
        // A real mouse click on the close button must close the child, not just hide it.
        QTest::mouseClick(win->findChild<QWidget *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QVERIFY(!w->isWindowOpen(QLatin1String(win::RadioInfo)));
    }

    void failedReadOpensNothing()
    {
        readEndsWell();
        QVERIFY(infoWindow());
        // The next open of the port fails with this status.
        port->openResult = Status::failure(QStringLiteral("no such port"));
        QAction *item = w->findChild<QAction *>(QStringLiteral("MnuLocalInfo"));
        QVERIFY(item->isEnabled());
        // Triggering the local-info menu starts a read that fails at the port. The result is one
        // prompt and an idle engine, and the earlier window is already closed.
        item->trigger();
        QCOMPARE(ui.prompts.ids(), QList<int>{9003});
        QVERIFY(!infoWindow());  // the open one was closed before the attempt
        QCOMPARE(radio->engine().kind(), link::TransferKind::Idle);
    }
};

QTEST_MAIN(TestRadioInfo)
#include "test_radioinfo.moc"
