// quelvora on Linux: one top-level window with the engine's view, started on the application library in
// "data" beside the program, the six plug-ins registered, shown at the application's first frame.
#include "host_window.h"

#include "audio_player_plugin.h"
#include "connectivity_plugin.h"
#include "printing_plugin.h"
#include "secure_store_plugin.h"
#include "sqlite_carrier_plugin.h"
#include "url_launcher_plugin.h"

#include <engine/application.h>
#include <engine/assets.h>
#include <engine/engine.h>
#include <engine/plugin_channels.h>
#include <engine/project.h>
#include <engine/view_controller.h>
#include <morvantel/build_config.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <memory>

namespace {

constexpr int kX = 10;
constexpr int kY = 10;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void registerPlugins(engine::Engine& engine) {
    using namespace engine::plugins;
    morvantel_audio_player_register(engine.registrarForPlugin(QString::fromLatin1(kAudioPlayerPlugin)));
    morvantel_connectivity_register(engine.registrarForPlugin(QString::fromLatin1(kConnectivityPlugin)));
    morvantel_secure_store_register(engine.registrarForPlugin(QString::fromLatin1(kSecureStorePlugin)));
    morvantel_printing_register(engine.registrarForPlugin(QString::fromLatin1(kPrintingPlugin)));
    morvantel_sqlite_carrier_register(engine.registrarForPlugin(QString::fromLatin1(kSqliteCarrierPlugin)));
    morvantel_url_launcher_register(engine.registrarForPlugin(QString::fromLatin1(kUrlLauncherPlugin)));
}

void setIcon(QWidget& window) {
    const QString icon = engine::assetPath(QStringLiteral("assets/images/icono_app.png"));
    if (!QFileInfo::exists(icon)) return;
    // Read as the PNG it is: guessing its format would load every image format plug-in.
    QImageReader reader(icon, "png");
    reader.setAutoDetectImageFormat(false);
    window.setWindowIcon(QIcon(QPixmap::fromImage(reader.read())));
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList arguments = engine::commandLineArguments(argc, argv);

    // Qt sees only the program name: the command line belongs to the application's entry point.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    // The version block of the Windows host: these name the secure store's folder.
    QCoreApplication::setOrganizationName(QStringLiteral(MORVANTEL_COMPANY_NAME));
    QCoreApplication::setApplicationName(QStringLiteral(MORVANTEL_PRODUCT_NAME));
    // Closing the main window ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    auto window = std::make_unique<HostWindow>();
    window->setWindowTitle(QStringLiteral("Morvantel"));
    window->move(kX, kY);
    window->resize(kWidth, kHeight);

    engine::Project project(QStringLiteral("data"));
    project.setEntrypointArguments(arguments);
    auto controller = std::make_unique<engine::ViewController>(kWidth, kHeight, project);
    if (!controller->isValid() || !controller->view()) return 1;

    registerPlugins(*controller->engine());
    window->attachContent(controller->view());
    // The icon (512 pixels) is decoded once the first frame is on screen: the window shows no later for it.
    controller->engine()->afterFirstFrame(window.get(), [shown = window.get()] { setIcon(*shown); });

    // Hidden until the application's first frame.
    HostWindow* shown = window.get();
    controller->engine()->setNextFrameCallback([shown] { shown->show(); });
    QObject::connect(window.get(), &HostWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // No first frame will come: end instead of running on with a hidden window.
    QObject::connect(
        controller->engine(), &engine::Engine::startupFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);

    const int code = app.exec();
    // The engine (plug-ins, view, application root) goes before the window and the QApplication.
    controller.reset();
    window.reset();
    return code;
}
