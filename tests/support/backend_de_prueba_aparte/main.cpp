// The whole-application tests' backend (support/backend_de_prueba.h) as a program of its own, for tests that run the
// real program in another process (through its window, under wine): on 127.0.0.1 only, at the port given, with the
// account BackendDePrueba::kEmail / kPassword, two articles and the catalogue search.
//   backend_de_prueba --port N --control-port M     (0: a free port)
// Once both listen it prints one line, "backend_de_prueba: http://127.0.0.1:N/api control http://127.0.0.1:M".
// The control server, on 127.0.0.1:M, drives the backend from the test:
//   POST /detener   the backend stops: connections to N are refused; what it holds stays
//   POST /iniciar   it listens on N again (500 when the port was taken meanwhile)
//   GET  /estado    {"escuchando", "ventas", "cajas", "operaciones": [{"metodo", "ruta", "cuerpo"}],
//                    "ventasPedidas": the "id" of every POST /ventas that reached it, a repeated one too}
// SIGTERM or SIGINT ends it (exit code 0). Exit code 1: a port could not be taken; 2: wrong arguments.
#include "support/backend_de_prueba.h"
#include "support/fake_backend.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using testing_support::BackendDePrueba;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

namespace {

// A signal only writes a byte; the event loop reads it and quits.
int g_senal[2] = {-1, -1};

void alRecibirSenal(int) {
    const char c = 1;
    [[maybe_unused]] const auto escritos = ::write(g_senal[1], &c, 1);
}

std::optional<quint16> puertoDe(const QStringList& argumentos, const QString& opcion) {
    const qsizetype i = argumentos.indexOf(opcion);
    if (i < 0 || i + 1 >= argumentos.size()) return std::nullopt;
    bool ok = false;
    const uint puerto = argumentos[i + 1].toUInt(&ok);
    if (!ok || puerto > 65535) return std::nullopt;
    return static_cast<quint16>(puerto);
}

Json estado(FakeBackend& servidor, BackendDePrueba& backend) {
    Json operaciones = Json::array();
    for (const BackendDePrueba::Operacion& o : backend.operaciones())
        operaciones.push_back(
            Json{{"metodo", o.metodo.toStdString()}, {"ruta", o.ruta.toStdString()}, {"cuerpo", o.cuerpo}});
    // A sale sent twice is taken once: only the requests show whether it was sent again.
    Json ventasPedidas = Json::array();
    for (const FakeRequest& pedido : servidor.requestsTo("POST", QStringLiteral("/ventas"))) {
        const Json cuerpo = Json::parse(pedido.body.toStdString(), nullptr, false);
        ventasPedidas.push_back(cuerpo.is_object() && cuerpo.contains("id") ? cuerpo["id"] : Json());
    }
    return Json{{"escuchando", servidor.isListening()},
                {"ventas", backend.ventas()},
                {"cajas", backend.cajas()},
                {"operaciones", std::move(operaciones)},
                {"ventasPedidas", std::move(ventasPedidas)}};
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    const auto puerto = puertoDe(argumentos, QStringLiteral("--port"));
    const auto puertoDeControl = puertoDe(argumentos, QStringLiteral("--control-port"));
    if (!puerto || !puertoDeControl) {
        std::fprintf(stderr, "usage: backend_de_prueba --port N --control-port M   (0: a free port)\n");
        return 2;
    }

    FakeBackend servidor(*puerto);
    FakeBackend control(*puertoDeControl);
    if (!servidor.isListening() || !control.isListening()) {
        std::fprintf(stderr, "backend_de_prueba: the port %u or %u cannot be taken\n", *puerto, *puertoDeControl);
        return 1;
    }
    BackendDePrueba backend(servidor);
    backend.agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000,
                            QStringLiteral("7790001000017"));
    backend.agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 1000000,
                            QStringLiteral("7790001000024"));
    backend.servirBusquedaDeArticulos();

    control.on("POST", QStringLiteral("/detener"), [&](const FakeRequest&) {
        servidor.stopListening();
        return FakeResponse::json(200, Json{{"escuchando", false}});
    });
    control.on("POST", QStringLiteral("/iniciar"), [&](const FakeRequest&) {
        const bool escucha = servidor.resumeListening();
        return FakeResponse::json(escucha ? 200 : 500, Json{{"escuchando", escucha}});
    });
    control.on("GET", QStringLiteral("/estado"),
               [&](const FakeRequest&) { return FakeResponse::json(200, estado(servidor, backend)); });

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_senal) != 0) return 1;
    QSocketNotifier aviso(g_senal[0], QSocketNotifier::Read);
    QObject::connect(&aviso, &QSocketNotifier::activated, &aplicacion, &QCoreApplication::quit);
    struct sigaction accion {};
    accion.sa_handler = alRecibirSenal;
    sigemptyset(&accion.sa_mask);
    sigaction(SIGTERM, &accion, nullptr);
    sigaction(SIGINT, &accion, nullptr);

    std::printf("backend_de_prueba: %s control %s\n", qPrintable(servidor.baseUrl()), qPrintable(control.rootUrl()));
    std::fflush(stdout);
    return aplicacion.exec();
}
