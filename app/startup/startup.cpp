#include "startup/startup.h"

#include "core/async/lanzar.h"
#include "core/navigation/app_shell.h"
#include "core/state/state.h"
#include "services/deep_link_service.h"
#include "startup/cierre.h"
#include "startup/main_app.h"

#include <engine/assets.h>
#include <engine/run_app.h>

#include <QFile>
#include <QHash>
#include <QLoggingCategory>

namespace startup {

QHash<QString, QString> cargarEnv(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.exists()) throw EnvInvalido("No se encontró el archivo de configuración .env (file not found)");
    if (!archivo.open(QIODevice::ReadOnly)) throw EnvInvalido("No se pudo leer el archivo .env");
    const QByteArray contenido = archivo.readAll();
    if (contenido.isEmpty()) throw EnvInvalido("El archivo .env está vacío (empty file)");

    QHash<QString, QString> tabla;
    for (QString linea : QString::fromUtf8(contenido).split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        if (linea.startsWith(QLatin1String("export "))) linea = linea.mid(7).trimmed();
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        QString valor = linea.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\'')) &&
            valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        tabla.insert(linea.left(igual).trimmed(), valor);
    }
    return tabla;
}

namespace {
// The one container of the application: every long-lived service lives in it until the application stops.
ProviderContainer& contenedorRaiz() {
    static ProviderContainer* raiz = nullptr;
    if (!raiz) {
        raiz = new ProviderContainer();
        ProviderContainer::setCurrent(raiz);
        // At quit, once: when the host stops the engine, or when the main loop ends (a host with a message loop
        // of its own never ends Qt's). A later start makes a new container.
        engine::setShutdownHandler([c = raiz] {
            cerrarAplicacion(engine::rootWidget(), c);
            if (raiz == c) raiz = nullptr;
        });
    }
    return *raiz;
}
}  // namespace

QCoro::Task<void> iniciar(Opciones opciones) {
    // 1. The engine binding: the QApplication and the asset folder are the engine's.
    // 2. ".env": must exist and hold something; nothing after this runs otherwise.
    const QString rutaEnv = opciones.rutaEnv.isEmpty() ? engine::assetPath(QStringLiteral(".env")) : opciones.rutaEnv;
    cargarEnv(rutaEnv);
    // 3. The Google sign-in listener; a port already taken is not a reason to stop.
    DeepLinkService::initialize(opciones.puertoGoogle);
    // 4. The root interface inside the container.
    contenedorRaiz();
    engine::runApp(MainApp::build());
    co_return;
}

void arrancar(const QStringList&) {
    // The application reads none of its arguments.
    lanzar(iniciar(Opciones{}), QStringLiteral("Inicio de la aplicación"),
           [](const QString& motivo) { engine::failStartup(motivo); });
}

}  // namespace startup
