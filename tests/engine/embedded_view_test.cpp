// The view embedded in the host's native window through the C interface, as the Windows host embeds it. It
// needs a platform with foreign windows: engine_tests.cmake runs this suite on X11 on a virtual display, and the
// Windows build on Qt's Windows platform on a screen of its own; on the offscreen platform of the other runs it
// is skipped.
#include <engine/engine.h>
#include <engine/engine_c_api.h>
#include <engine/run_app.h>

#include "support/async_test.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

using testing_support::esperarHasta;

namespace {

// Where the host's window is on the screen (a virtual display with no window manager puts it there).
const QPoint kHostOrigin(200, 150);

class EmbeddedViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString platform = QGuiApplication::platformName();
        if (platform != QStringLiteral("xcb") && platform != QStringLiteral("windows"))
            GTEST_SKIP() << "needs a platform with foreign windows (X11, Windows)";
        host.setGeometry(QRect(kHostOrigin, QSize(640, 480)));
    }

    bool embed(engine::Engine& engine) {
        return morvantel_view_set_parent_window(reinterpret_cast<MorvantelViewRef>(engine.view()),
                                                static_cast<uintptr_t>(host.winId()));
    }

    // The host's window: to the view only a native handle.
    QWindow host;
};

TEST_F(EmbeddedViewTest, TheHiddenWindowOfTheHostShowsAtTheFirstFrameAndTheViewIsOnScreenInIt) {
    engine::Engine engine(QSize(640, 480));
    engine::runApp(new QLabel(QStringLiteral("contenido")));
    host.create();
    ASSERT_TRUE(embed(engine));
    EXPECT_TRUE(engine.view()->isVisible());  // shown inside the window, which is not on screen yet
    bool onScreen = false;
    engine.afterFirstFrame(nullptr, [&onScreen] { onScreen = true; });
    engine.setNextFrameCallback([this] { host.show(); });
    ASSERT_TRUE(esperarHasta([&] { return onScreen; }));
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(engine.view()->windowHandle()->isExposed());
}

TEST_F(EmbeddedViewTest, AFramelessChildOfTheHostsWindowWhoseListsOpenUnderTheirFieldAndWhichFollowsItsSize) {
    engine::Engine engine(QSize(640, 480));
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(40, 60, 40, 40);
    auto* field = new QComboBox;
    field->addItems({QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("Transferencia")});
    column->addWidget(field);
    column->addStretch();
    engine::runApp(root);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    ASSERT_TRUE(embed(engine));
    QWindow* window = engine.view()->windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->parent(), nullptr);
    EXPECT_EQ(window->parent()->winId(), host.winId());
    EXPECT_FALSE(window->isTopLevel());
    EXPECT_TRUE(engine.view()->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(engine.view()->mapToGlobal(QPoint(0, 0)), kHostOrigin);

    // The list opens at the field where it is on the screen: the host's window's place plus the field's in it.
    const QRect atField(kHostOrigin + field->mapTo(engine.view(), QPoint(0, 0)), field->size());
    field->showPopup();
    QWidget* list = field->view()->window();
    ASSERT_TRUE(esperarHasta([&] { return list->isVisible(); }));
    const QRect opened = list->geometry();
    field->hidePopup();
    EXPECT_NEAR(opened.left(), atField.left(), 8) << "list at x " << opened.left() << ", field at " << atField.left();
    EXPECT_GE(opened.top(), atField.top() - 8) << "list at y " << opened.top() << ", field at " << atField.top();
    EXPECT_LE(opened.top(), atField.bottom() + 8) << "list at y " << opened.top() << ", field at " << atField.top();

    // The host sizes the view's native window to its client area; the view and the root follow.
    const std::unique_ptr<QWindow> native(QWindow::fromWinId(engine.view()->winId()));
    ASSERT_NE(native, nullptr);
    native->resize(500, 300);
    ASSERT_TRUE(esperarHasta([&] { return engine.view()->size() == QSize(500, 300); }))
        << engine.view()->width() << "x" << engine.view()->height();
    EXPECT_TRUE(esperarHasta([&] { return root->size() == QSize(500, 300); }));
}

#if defined(Q_OS_WIN)
// Keys the system sends once the host gave the view's native window the focus (as the Win32 host does when its
// window is activated) reach the application's field.
TEST_F(EmbeddedViewTest, KeysTypedOnceTheHostFocusedTheViewReachTheApplicationsField) {
    engine::Engine engine(QSize(640, 480));
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    auto* field = new QLineEdit;
    column->addWidget(field);
    column->addStretch();
    engine::runApp(root);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(embed(engine));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(engine.view()->windowHandle()));
    field->setFocus();

    SetForegroundWindow(reinterpret_cast<HWND>(host.winId()));
    SetFocus(reinterpret_cast<HWND>(engine.view()->winId()));
    std::vector<INPUT> keys;
    for (const wchar_t c : std::wstring(L"añ1")) {
        for (const DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT key{};
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = c;
            key.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(key);
        }
    }
    ASSERT_EQ(SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT)), keys.size());
    EXPECT_TRUE(esperarHasta([&] { return field->text() == QStringLiteral("añ1"); })) << field->text().toStdString();
}
#endif

}  // namespace
