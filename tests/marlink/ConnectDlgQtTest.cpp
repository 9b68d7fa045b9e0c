// SPDX-License-Identifier: GPL-3.0-or-later
// The connection dialog on the display, through its real controls: the enabling of both
// modes, the port's range, the choices kept between openings, and leaving a session with it.
#include "Marlink/ui/qt/ConnectDialogWidget.h"
#include "SessionNode.h"
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tests/Pace.h"
#include "tests/tarvel/dialogs/DialogTesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <span>

namespace {

using W = marlink::qt::ConnectDialogWidget;

// These are the six controls that follow the mode: disabled in automatic mode, enabled in manual
// mode. The two mode radio buttons are left out because they stay usable in both and are checked
// on their own.
constexpr int kManualControls[] = {W::IDC_RADIO_CREATE, W::IDC_RADIO_JOIN,    W::IDC_STATIC_ADDRESS,
                                   W::IDC_STATIC_PORT,  W::IDC_COMBO_ADDRESS, W::IDC_EDIT_PORT};

// Finds a child by its object name, which is the control id written in decimal. A missing control
// or one of another class adds a test failure but does not stop the test, and callers use the
// returned pointer unchecked.
template <class C = QWidget> C* Control(QDialog& dialog, int id) {
    auto* widget = dialog.findChild<C*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Returns the ids that are enabled, in the order given. Qt also reports a widget as disabled when
// its parent is, so this is the state the user meets.
std::vector<int> Enabled(QDialog& dialog, std::span<const int> ids) {
    std::vector<int> enabled;
    for (int id : ids)
        if (Control(dialog, id)->isEnabled())
            enabled.push_back(id);
    return enabled;
}

// Clicks close to the top left corner. QTest's default is the centre, which in a wide radio button
// with a short text can lie outside the part that reacts.
void Click(QDialog& dialog, int id) {
    QTest::mouseClick(Control(dialog, id), Qt::LeftButton, {}, QPoint(5, 5));
}

class ConnectDlgQtTest : public ::testing::Test {
protected:
    // With this runner DoModal shows the real widget. It is set on the class, not on dlg, so
    // TearDown has to clear it or it would stay for later tests.
    void SetUp() override { CConnectDlg::SetRunner(RunConnectDialog); }
    void TearDown() override { CConnectDlg::SetRunner({}); }

    // Opens dlg and lets act work on the visible dialog, then returns what DoModal gave. An act
    // may leave the dialog open: it is then closed from outside and the result is IDCANCEL, as the
    // refused ports below show.
    int Run(const std::function<void(QDialog&)>& act) {
        return WithModal<QDialog, int>(act, [this] { return dlg.DoModal(); });
    }

    // The display is built on the loop, so the loop must be declared first; members are destroyed
    // in reverse order.
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    // One object serves the whole test, and that is how a choice made in one Run can be seen in
    // the next.
    CConnectDlg dlg;
};

TEST_F(ConnectDlgQtTest, AutomaticModeDisablesTheManualControlsAndManualEnablesThem) {
    dlg.addressList = {"192.168.1.20", "10.0.0.7"};
    dlg.port = 2301;
    const int result = Run([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("Установка сети"));
        EXPECT_TRUE(Control<QRadioButton>(dialog, W::IDC_RADIO_AUTOMATIC)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, W::IDC_RADIO_CREATE)->isChecked());
        EXPECT_TRUE(Enabled(dialog, kManualControls).empty());
        auto* combo = Control<QComboBox>(dialog, W::IDC_COMBO_ADDRESS);
        EXPECT_EQ(combo->currentText(), QString("192.168.1.20"));
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(1), QString("10.0.0.7"));
        EXPECT_EQ(Control<QLineEdit>(dialog, W::IDC_EDIT_PORT)->text(), QString("2301"));
        EXPECT_EQ(Control<QPushButton>(dialog, platform::IDOK)->text(), QString("ОК"));
        ExpectTextsFit(dialog);
        Screenshot(dialog, "connect-automatic");

        Click(dialog, W::IDC_RADIO_MANUAL);
        // Sizes are enough here: Enabled can only return ids from the list, so six of six means
        // that all are enabled.
        EXPECT_EQ(Enabled(dialog, kManualControls).size(), std::size(kManualControls));
        Click(dialog, W::IDC_RADIO_JOIN);
        Screenshot(dialog, "connect-manual");
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_TRUE(dlg.addressList.empty()) << "the list is used once";
    // Both radio choices are written back even though the dialog was cancelled: manual gives
    // automatic 0, and join gives create 0.
    EXPECT_EQ(dlg.automatic, 0);
    EXPECT_EQ(dlg.create, 0);

    // The choices are there at the next opening; the address list is not.
    Run([&](QDialog& dialog) {
        EXPECT_TRUE(Control<QRadioButton>(dialog, W::IDC_RADIO_MANUAL)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, W::IDC_RADIO_JOIN)->isChecked());
        EXPECT_TRUE(Control(dialog, W::IDC_EDIT_PORT)->isEnabled());
        EXPECT_EQ(Control<QComboBox>(dialog, W::IDC_COMBO_ADDRESS)->count(), 0);
        // With no address list the box has no items at all, yet its edit line still holds the
        // loopback address.
        EXPECT_EQ(Control<QComboBox>(dialog, W::IDC_COMBO_ADDRESS)->currentText(),
                  QString("127.0.0.1"));
        Click(dialog, W::IDC_RADIO_AUTOMATIC);
        EXPECT_FALSE(Control(dialog, W::IDC_EDIT_PORT)->isEnabled());
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(dlg.automatic, 1);
}

TEST_F(ConnectDlgQtTest, OnlyPortsFrom1024To49151AreAccepted) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // 1024 and 49151 are the ends of the range, 1023 and 49152 their neighbours outside it. The
    // last two cases are an empty text and one with a letter; 23 would be too low even without the
    // x.
    const Case kCases[] = {{"1023", false}, {"49152", false}, {"1024", true},
                           {"49151", true}, {"", false},      {"23x", false}};
    // The port can be typed only in manual mode, since automatic mode disables its edit line.
    dlg.automatic = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        QStringList boxes;
        bool openAfterBox = false;
        const int result = Run([&](QDialog& dialog) {
            auto* port = Control<QLineEdit>(dialog, W::IDC_EDIT_PORT);
            port->clear();
            TypeText(port, c.typed);
            Control<QComboBox>(dialog, W::IDC_COMBO_ADDRESS)->setEditText("10.1.2.3");
            // The click on OK does not return while a message box is open, so the box has to be
            // answered from a timer that runs inside the box's own event loop. Until a box is on
            // top the cast gives null and the tick does nothing.
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxes.push_back(box->text());
                    box->accept();
                }
            });
            answer.start(5);
            Click(dialog, platform::IDOK);
            // Read after the box was answered: a refused port must leave the dialog open for
            // another try.
            openAfterBox = dialog.isVisible();
        });
        if (c.accepted) {
            EXPECT_EQ(result, platform::IDOK);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(std::to_string(dlg.port), c.typed);
            EXPECT_EQ(dlg.address, "10.1.2.3");
        } else {
            EXPECT_EQ(result, platform::IDCANCEL) << "closed by the test, not by OK";
            EXPECT_EQ(boxes, QStringList{W::kPortRangeText});
            EXPECT_TRUE(openAfterBox);
        }
    }
}

// In a session the dialog only offers to leave it, and its button does.
TEST_F(ConnectDlgQtTest, InASessionEverythingIsDisabledAndDisconnectLeaves) {
    TestPace pace;
    marlinktest::ShownMessages shown(loop);
    marlinktest::SessionNode node("Аня");
    // A port the dialog accepts: it checks the game's own too.
    int port = marlinktest::FreePort();
    // A free port may lie above the last one the dialog accepts, so others are asked for, up to
    // 100 times. The assertion after the loop ends the test if none fits.
    for (int tries = 0; tries < 100 && port > W::kLastPort; ++tries)
        port = marlinktest::FreePort();
    ASSERT_LE(port, W::kLastPort);
    // Hosting through node.Manual must not open the widget, so the runner is taken out for that
    // step and put back before the dialog under test.
    CConnectDlg::SetRunner({});
    node.Manual(true, port);
    ASSERT_TRUE(marlinktest::Eventually(
        loop, [&] { return node.play->role == CDirectPlay::kHost && node.play->IsSearchIdle(); }));
    CConnectDlg::SetRunner(RunConnectDialog);
    WithModal<QDialog, int>(
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString("Хост-игрок"));
            EXPECT_EQ(Control<QLineEdit>(dialog, W::IDC_EDIT_PORT)->text(), QString::number(port));
            EXPECT_TRUE(Enabled(dialog, kManualControls).empty());
            const int modes[] = {W::IDC_RADIO_AUTOMATIC, W::IDC_RADIO_MANUAL};
            EXPECT_TRUE(Enabled(dialog, modes).empty());
            auto* ok = Control<QPushButton>(dialog, platform::IDOK);
            EXPECT_EQ(ok->text(), QString("Отключить"));
            ExpectTextsFit(dialog);
            Screenshot(dialog, "connect-connected");
            QTest::mouseClick(ok, Qt::LeftButton);
        },
        [&] {
            // Here the dialog is opened by the game command rather than by dlg, so its fields come
            // from the running session. The 0 only satisfies WithModal's result type.
            node.play->DoGame();
            return 0;
        });
    EXPECT_EQ(node.play->role, CDirectPlay::kNoSession);
    // Leaving also puts the port back to the first one, so the session's port is not kept.
    EXPECT_EQ(node.play->port, CDirectPlay::kFirstPort);
}

} // namespace
