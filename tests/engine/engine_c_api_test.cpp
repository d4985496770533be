// The engine driven through its C interface, as a host without Qt drives it.
#include <engine/assets.h>
#include <engine/engine.h>
#include <engine/engine_c_api.h>
#include <engine/plugin_registrar.h>
#include <engine/run_app.h>

#include "support/async_test.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testing_support::esperarHasta;
using testing_support::procesarEventos;

namespace {

// Holds at most one live controller at a time. The application library started by create() leaves
// its findings in a JSON file in the temporary folder, and the tests read them back through
// report(). The paths and modes it works by travel in environment variables, so they have to be
// set before create().
class EngineCApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("MORVANTEL_FIXTURE_REPORT", dir.filePath(QStringLiteral("report.json")).toLocal8Bit());
        assets = dir.filePath(QStringLiteral("assets")).toStdString();
    }
    // A test that destroys its controller itself sets the member to null, so this call then gets
    // null and nothing is destroyed twice. Both variables are cleared because they belong to the
    // process: a mode such as "fail" left behind would change the next test's start-up.
    void TearDown() override {
        morvantel_view_controller_destroy(controller);
        qunsetenv("MORVANTEL_FIXTURE_REPORT");
        qunsetenv("MORVANTEL_FIXTURE_MODE");
        procesarEventos();
    }

    // The project holds bare pointers, so the argument array and the assets path live in the
    // fixture and not in locals of this call. A second call overwrites the controller without
    // destroying it; the earlier one has to be gone by then.
    MorvantelViewControllerRef create(const char* library, const std::vector<const char*>& arguments = {}) {
        argv = arguments;
        argv.push_back(nullptr);
        MorvantelEngineProject project{};
        project.struct_size = sizeof(project);
        project.assets_path = assets.c_str();
        project.icu_data_path = "data/icudtl.dat";
        project.app_library_path = library;
        project.entrypoint = "";
        // Counted without the closing null: four arguments give a count of 4, while argv has five
        // entries.
        project.entrypoint_argc = static_cast<int>(arguments.size());
        project.entrypoint_argv = argv.data();
        controller = morvantel_view_controller_create(640, 480, &project);
        return controller;
    }

    // A missing, unreadable or malformed file gives an empty object. Keys then read as 0, false or
    // an empty string, so a check that expects one of those also passes when no report was
    // written.
    QJsonObject report() const {
        QFile file(dir.filePath(QStringLiteral("report.json")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir dir;
    std::string assets;
    std::vector<const char*> argv;
    MorvantelViewControllerRef controller = nullptr;
};

TEST_F(EngineCApiTest, StartsTheApplicationOnTheProjectAndHandsOutTheEnginesObjects) {
    // The bytes are UTF-8: c3 b1 is the ñ of "año", and the four-byte sequence is an emoji that
    // takes two UTF-16 units in a QString. The empty argument must keep its place, and "-reverse"
    // is an option Qt itself would take out of a command line.
    ASSERT_NE(create(ENGINE_FIXTURE_APP, {"a\xc3\xb1o", "\xf0\x9f\x98\x80", "", "-reverse"}), nullptr);
    MorvantelEngineRef engineRef = morvantel_view_controller_get_engine(controller);
    MorvantelViewRef viewRef = morvantel_view_controller_get_view(controller);
    ASSERT_NE(engineRef, nullptr);
    ASSERT_NE(viewRef, nullptr);
    // The C references are the addresses of the C++ objects, which is why they can be cast and
    // compared with what the C++ interface returns.
    auto* engine = reinterpret_cast<engine::Engine*>(engineRef);
    EXPECT_EQ(engine, engine::Engine::current());
    EXPECT_EQ(reinterpret_cast<QWidget*>(viewRef), engine->view());
    EXPECT_EQ(engine->view()->size(), QSize(640, 480));
    EXPECT_NE(morvantel_view_get_native_window(viewRef), 0u);

    const QJsonObject r = report();
    QStringList received;
    for (const auto& a : r.value(QStringLiteral("args")).toArray()) received << a.toString();
    EXPECT_EQ(received,
              (QStringList{QStringLiteral("año"), QStringLiteral("😀"), QString(), QStringLiteral("-reverse")}));
    EXPECT_EQ(r.value(QStringLiteral("assetsFolder")).toString(), QString::fromStdString(assets));

    // A registrar is the engine's own, one per name, and gives the plug-in the view.
    MorvantelPluginRegistrarRef audio = morvantel_engine_get_plugin_registrar(engineRef, "audio_player");
    EXPECT_EQ(reinterpret_cast<engine::PluginRegistrar*>(audio),
              engine->registrarForPlugin(QStringLiteral("audio_player")));
    EXPECT_EQ(morvantel_engine_get_plugin_registrar(engineRef, "audio_player"), audio);
    EXPECT_EQ(morvantel_plugin_registrar_get_view(audio), viewRef);

    int frames = 0;
    // A lambda without captures converts to the plain function pointer of the C interface; the
    // counter travels as the user pointer.
    morvantel_engine_set_next_frame_callback(
        engineRef, [](void* n) { ++*static_cast<int*>(n); }, &frames);
    morvantel_view_controller_force_redraw(controller);
    EXPECT_TRUE(esperarHasta([&] { return frames == 1; }));

    // Destroyed here and not in TearDown, to see that no current engine remains.
    morvantel_view_controller_destroy(controller);
    controller = nullptr;
    EXPECT_EQ(engine::Engine::current(), nullptr);
}

TEST_F(EngineCApiTest, AnEngineThatCannotStartLeavesAControllerWithoutEngineOrView) {
    // The data folder is never created in the temporary folder, so the library cannot be found.
    // The controller is still returned and still has to be destroyed: a host learns of this
    // failure from the null engine, not from the result of the create call.
    const std::string missing = dir.filePath(QStringLiteral("data/app.dll")).toStdString();
    ASSERT_NE(create(missing.c_str()), nullptr);
    EXPECT_EQ(morvantel_view_controller_get_engine(controller), nullptr);
    EXPECT_EQ(morvantel_view_controller_get_view(controller), nullptr);

    // A project of an older, smaller layout is refused outright.
    MorvantelEngineProject old{};
    // One pointer short of the present layout. Here the result itself is null, unlike the
    // controller without an engine above, so there is nothing to keep or destroy.
    old.struct_size = sizeof(old) - sizeof(void*);
    EXPECT_EQ(morvantel_view_controller_create(640, 480, &old), nullptr);
}

TEST_F(EngineCApiTest, AGivenUpStartUpIsToldOnTheLoopAlsoToACallbackSetAfterIt) {
    // Unlike a missing library, a start-up the application gives up leaves an engine to ask, and
    // the failure is told through its callback.
    qputenv("MORVANTEL_FIXTURE_MODE", "fail");
    ASSERT_NE(create(ENGINE_FIXTURE_APP), nullptr);
    MorvantelEngineRef engineRef = morvantel_view_controller_get_engine(controller);
    ASSERT_NE(engineRef, nullptr);
    int before = 0;
    // The start-up was given up during create(), before a callback could be set, so the engine has
    // to remember the failure and tell it later: the counter is 0 when this call returns and 1
    // after the loop has run.
    morvantel_engine_set_startup_failed_callback(
        engineRef, [](void* n) { ++*static_cast<int*>(n); }, &before);
    EXPECT_EQ(before, 0);  // never inside the call
    EXPECT_TRUE(esperarHasta([&] { return before == 1; }));

    int after = 0;
    // The failure stays known after it was told once, so a later callback hears of it too, again
    // only from the loop.
    morvantel_engine_set_startup_failed_callback(
        engineRef, [](void* n) { ++*static_cast<int*>(n); }, &after);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(esperarHasta([&] { return after == 1; }));
    // One more run of the loop gives a repeated call to the first callback the chance to show up.
    procesarEventos();
    EXPECT_EQ(before, 1);  // once
}

TEST_F(EngineCApiTest, DestroyingTheControllerRunsTheApplicationsShutdownOnceAfterItsWritesInFlight) {
    // A host with a message loop of its own never ends Qt's main loop; one that ends it destroys the controller
    // after: either way the application's shutdown runs once, and the first of the two waits for the write.
    for (const bool loopEndsFirst : {false, true}) {
        SCOPED_TRACE(loopEndsFirst ? "the main loop ends first" : "the controller is destroyed first");
        qputenv("MORVANTEL_FIXTURE_MODE", "write");
        ASSERT_NE(create(ENGINE_FIXTURE_APP), nullptr);
        ASSERT_NE(morvantel_view_controller_get_engine(controller), nullptr);
        // Both rounds share one report file, so in the second round this also needs the start-up
        // to have replaced the first round's report, which had a shutdown entry.
        EXPECT_FALSE(report().contains(QStringLiteral("shutdown")));
        if (loopEndsFirst) {
            // Quitting has no effect before exec() is running, so it is left to a zero timer that
            // fires inside the loop.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        // The member is null before the destroy call begins, so TearDown does not destroy the
        // controller again.
        morvantel_view_controller_destroy(std::exchange(controller, nullptr));

        // Done by the time the call returned, with the root still in the view: the write was answered.
        const QJsonObject shutdown = report().value(QStringLiteral("shutdown")).toObject();
        EXPECT_TRUE(shutdown.value(QStringLiteral("answered")).toBool());
        EXPECT_TRUE(shutdown.value(QStringLiteral("rootInView")).toBool());
        // In the second round the end of the loop and the destruction could each run the shutdown;
        // a count of 2 would mean the latter repeated it.
        EXPECT_EQ(shutdown.value(QStringLiteral("runs")).toInt(), 1);
    }
}

TEST_F(EngineCApiTest, AViewIsNotEmbeddedWithoutAParentWindowOrWhereThePlatformHasNoForeignWindows) {
    ASSERT_NE(create(ENGINE_FIXTURE_APP), nullptr);
    MorvantelViewRef view = morvantel_view_controller_get_view(controller);
    ASSERT_NE(view, nullptr);
    auto* widget = reinterpret_cast<QWidget*>(view);
    EXPECT_FALSE(morvantel_view_set_parent_window(view, 0));
    // The 1 is just a handle that is not zero, so that the null view alone has to bring the
    // refusal.
    EXPECT_FALSE(morvantel_view_set_parent_window(nullptr, 1));
    // Only asked on the offscreen platform: where foreign windows exist, a real handle may well be
    // accepted.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        QWidget other;
        EXPECT_FALSE(morvantel_view_set_parent_window(view, static_cast<uintptr_t>(other.winId())));
    }
    // Left as it was: a hidden window of its own.
    EXPECT_FALSE(widget->isVisible());
    // Embedding makes the view frameless, so a refused attempt must not have set the flag before
    // giving up.
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
}

}  // namespace
