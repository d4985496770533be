/*
 * Drives the engine through its C++ interface, from plug-in registrars and the root widget to
 * failed start-ups and first-frame notices. The current engine and the waiting root are state of
 * the whole process, so a test must leave neither to the next one. Content enters through runApp;
 * the next-frame callback can then fire while the view is still hidden, the host shows the view
 * from it, and the first paint on screen releases the work queued with afterFirstFrame. Much of
 * this happens in the event loop, so the tests run events before they check.
 */
#include "channel_helpers.h"

#include <engine/binary_messenger.h>
#include <engine/engine.h>
#include <engine/plugin_registrar.h>
#include <engine/run_app.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using engine::Engine;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

namespace {

// A root that tells the paints it got while its window was hidden from those on screen.
class Pintada : public QLabel {
public:
    Pintada() : QLabel(QStringLiteral("contenido")) {}
    int ocultas = 0;
    int visibles = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        // The conditional picks the counter itself, not a copy of its value, so the increment
        // lands in the member. A paint while the window is hidden makes ocultas 1 and leaves
        // visibles at 0.
        ++(isVisible() ? visibles : ocultas);
        QLabel::paintEvent(e);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A root left waiting by a test must not reach the next test's engine.
        if (!Engine::current()) delete engine::rootWidget();
        procesarEventos();
    }
};

TEST_F(EngineTest, OneRegistrarPerPluginNameOwnedByTheEngine) {
    // Held by pointer so that the test can destroy the engine halfway and look at what went with
    // it.
    auto engine = std::make_unique<Engine>(QSize(320, 200));
    engine::PluginRegistrar* audio = engine->registrarForPlugin(QStringLiteral("audio_player"));
    engine::PluginRegistrar* links = engine->registrarForPlugin(QStringLiteral("url_launcher"));
    EXPECT_EQ(engine->registrarForPlugin(QStringLiteral("audio_player")), audio);
    EXPECT_NE(audio, links);
    EXPECT_EQ(audio->pluginName(), QStringLiteral("audio_player"));
    EXPECT_EQ(audio->messenger(), &engine::BinaryMessenger::instance());
    EXPECT_EQ(engine->messenger(), &engine::BinaryMessenger::instance());
    EXPECT_EQ(audio->view(), engine->view());
    // audio_player was asked for twice but is listed once.
    EXPECT_EQ(engine->registeredPlugins(),
              (QStringList{QStringLiteral("audio_player"), QStringLiteral("url_launcher")}));

    // A handler owned by a registrar goes with the engine.
    engine::PlatformChannel channel(QStringLiteral("test/engine/owned"));
    // The registrar is passed as the handler's owner. The channel object outlives the engine
    // below, so only the registrar's end can explain that the call is then answered as not
    // implemented.
    channel.setMethodCallHandler([](const engine::MethodCall&, engine::MethodReply reply) { reply.success(); }, audio);
    // Turns null when the registrar is deleted, so the check after the reset touches no freed
    // object.
    QPointer<engine::PluginRegistrar> watched(audio);
    engine.reset();
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(engine_testing::callAndWait(channel.name(), QStringLiteral("m")).isNotImplemented());
}

TEST_F(EngineTest, RunAppPutsTheRootIntoTheViewFillingItAndReplacesAnEarlierRoot) {
    Engine engine(QSize(400, 300));
    EXPECT_EQ(Engine::current(), &engine);
    auto* first = new QLabel(QStringLiteral("uno"));
    engine::runApp(first);
    EXPECT_EQ(engine.root(), first);
    EXPECT_EQ(engine::rootWidget(), first);
    EXPECT_EQ(first->parentWidget(), engine.view());
    // Focus given to the view goes on to the application's root.
    EXPECT_EQ(engine.view()->focusProxy(), first);

    engine.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(engine.view()));
    EXPECT_EQ(first->geometry(), engine.view()->rect());
    EXPECT_TRUE(first->isVisible());

    QPointer<QLabel> old(first);
    auto* second = new QLabel(QStringLiteral("dos"));
    // The view is already on screen, and Qt does not show a child added to a visible parent by
    // itself, so runApp has to show the new root. Events run before the checks, which leaves room
    // for the old root to be deleted from the loop.
    engine::runApp(second);
    procesarEventos();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(second->isVisible());
    ASSERT_TRUE(esperarHasta([&] { return second->geometry() == engine.view()->rect(); }));
}

TEST_F(EngineTest, WithoutAnEngineTheRootWaitsHiddenAndTheNextEngineAdoptsIt) {
    ASSERT_EQ(Engine::current(), nullptr);
    QPointer<QLabel> first(new QLabel(QStringLiteral("uno")));
    engine::runApp(first);
    EXPECT_EQ(engine::rootWidget(), first.data());
    // A widget without a parent would open as a window of its own if it were shown.
    EXPECT_FALSE(first->isVisible());

    auto* second = new QLabel(QStringLiteral("dos"));
    engine::runApp(second);  // replaces the waiting one
    procesarEventos();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(engine::rootWidget(), second);

    Engine engine(QSize(200, 100));
    // Checked with no events in between: the engine takes the waiting root while it is being
    // constructed.
    EXPECT_EQ(engine.root(), second);
    EXPECT_EQ(second->parentWidget(), engine.view());
}

TEST_F(EngineTest, AFailedStartUpReachesTheCurrentEngine) {
    engine::failStartup(QStringLiteral("sin engine"));  // only logged
    Engine engine(QSize(100, 100));
    // The spy records one entry per emission with its arguments; at(0).at(0) is the message of the
    // first. The earlier failure had no engine to reach and is not delivered late to this one.
    QSignalSpy failures(&engine, &Engine::startupFailed);
    engine::failStartup(QStringLiteral("missing .env"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), QStringLiteral("missing .env"));
}

TEST_F(EngineTest, TheNextFrameCallbackFiresOnceWhileTheViewIsStillHidden) {
    Engine engine(QSize(300, 200));
    int frames = 0;
    engine.setNextFrameCallback([&frames] { ++frames; });
    procesarEventos(20);
    EXPECT_EQ(frames, 0);  // no application content yet

    engine::runApp(new QLabel(QStringLiteral("contenido")));
    ASSERT_TRUE(esperarHasta([&] { return frames == 1; }));
    EXPECT_FALSE(engine.view()->isVisible());
    // The host shows its window now; later frames do not call again.
    engine.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(engine.view()));
    // Forces one more paint with no callback waiting; the count has to stay at 1.
    engine.root()->repaint();
    procesarEventos(20);
    EXPECT_EQ(frames, 1);
}

TEST_F(EngineTest, AHiddenViewPaintsItsFirstFrameOnlyOnScreen) {
    Engine engine(QSize(300, 200));
    auto* root = new Pintada;
    engine::runApp(root);
    // What a host does: show the window at the first frame.
    engine.setNextFrameCallback([&engine] { engine.view()->show(); });
    ASSERT_TRUE(esperarHasta([&] { return root->visibles > 0; }));
    // The callback must come without painting the root into a hidden view, or that paint would be
    // counted here.
    EXPECT_EQ(root->ocultas, 0);
}

TEST_F(EngineTest, WorkAfterTheFirstFrameWaitsUntilItIsOnScreen) {
    int sinEngine = 0;
    // Declared before the engine, so it outlives it and the work tied to it is not dropped early.
    QObject contexto;
    engine::afterFirstFrame(&contexto, [&sinEngine] { ++sinEngine; });
    EXPECT_EQ(sinEngine, 1);  // nothing will be shown: at once

    Engine engine(QSize(300, 200));
    auto* root = new Pintada;
    engine::runApp(root);
    // -1 means the work has not run. Once it has, this holds the number of paints on screen up to
    // then, so 1 or more shows that the paint came first.
    int pintadasAlCorrer = -1;
    engine::afterFirstFrame(&contexto, [&] { pintadasAlCorrer = root->visibles; });
    auto* efimero = new QObject;
    bool corrioElDeEfimero = false;
    engine::afterFirstFrame(efimero, [&] { corrioElDeEfimero = true; });
    // Work whose context object is gone before the first frame is dropped, not run.
    delete efimero;
    procesarEventos(20);
    // The root is in the view but nothing has shown it yet, so the work still waits.
    EXPECT_EQ(pintadasAlCorrer, -1);

    engine.setNextFrameCallback([&engine] { engine.view()->show(); });
    ASSERT_TRUE(esperarHasta([&] { return pintadasAlCorrer != -1; }));
    EXPECT_GE(pintadasAlCorrer, 1);
    EXPECT_FALSE(corrioElDeEfimero);
    bool despues = false;
    engine::afterFirstFrame(&contexto, [&despues] { despues = true; });
    EXPECT_TRUE(despues);  // already on screen: at once
}

TEST_F(EngineTest, ACallbackSetAfterTheRootWasPaintedGetsAFreshFrame) {
    Engine engine(QSize(300, 200));
    engine::runApp(new QLabel(QStringLiteral("contenido")));
    engine.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(engine.view()));
    procesarEventos(20);

    int frames = 0;
    // The root is already painted and nothing else asks for a paint, so setting the callback has
    // to bring about a frame by itself.
    engine.setNextFrameCallback([&frames] { ++frames; });
    ASSERT_TRUE(esperarHasta([&] { return frames == 1; }));
    // A replaced callback that has not fired does not fire.
    int replaced = 0;
    // No events run between these two calls, so the first callback cannot have fired before it is
    // replaced. The next frame takes frames from 1 to 2 and leaves replaced at 0.
    engine.setNextFrameCallback([&replaced] { ++replaced; });
    engine.setNextFrameCallback([&frames] { ++frames; });
    ASSERT_TRUE(esperarHasta([&] { return frames == 2; }));
    EXPECT_EQ(replaced, 0);
}

}  // namespace
