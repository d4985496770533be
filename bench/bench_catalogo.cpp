// The catalogue page without the backend, over the local copy of catalogo_de_prueba.h (50,000 articles, or the size
// given as the first argument): the real ArticulosListScreen in a window, its repository on a closed port (no answer
// at all, so the list is the local table's). Per run: the time from the list's answer to its first rows painted
// (goal: within 100 ms), the longest turn of the UI thread (its CPU time) while the answer is shown and while the list is scrolled
// from top to bottom a page at a time and back by rows (goal: no stall over 16 ms), and the resident memory after it.
// The program ends with one summary line:
//     catalogo 50000: first rows X ms, longest UI stall Y ms, Z MB
#include "catalogo_de_prueba.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/widgets/async_pane.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "raw_sqlite.h"
#include "screens/articulos/articulos_list_model.h"
#include "screens/articulos/articulos_list_screen.h"
#include "sesion/auth_controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;
double msDesde(Reloj::time_point t) { return std::chrono::duration<double, std::milli>(Reloj::now() - t).count(); }

// A port on 127.0.0.1 that nothing listens on: every request is refused at once.
QString sinBackend() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 puerto = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1/api").arg(puerto);
}

// The resident memory of the process now, in MB.
double residenteMb() {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

UserModel duena() {
    UserModel u;
    u.id = QStringLiteral("u-bench");
    u.name = QStringLiteral("Ana Ríos");
    u.roles = {UserModel::kRolAdminComercio};
    u.tenantId = QStringLiteral("t-bench");
    return u;
}

struct Catalogo {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(bench::conexion(dir.path()));
    FakeTimerSource timers;
    ProviderContainer container{
        ProviderContainerOptions{.retries = false},
        std::vector<Override>{
            temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
            authControllerProvider.overrideWithValue(Sesion::data(duena())),
            articulosRepositoryProvider.overrideWith([this, url = sinBackend()](Ref&) {
                return ArticulosRepository(ArticulosApiService(std::make_shared<ApiClient>(url)), db,
                                           [] { return std::optional<QString>(QStringLiteral("t-bench")); });
            })}};
    ProviderContainer* anterior = ProviderContainer::setCurrent(&container);
    std::unique_ptr<AppShell> ventana = std::make_unique<AppShell>();

    Catalogo() {
        bench::llenarCatalogo(*db);
        ventana->resize(1280, 720);
        ventana->show();
        QCoreApplication::processEvents();
    }
    ~Catalogo() {
        ventana.reset();
        ProviderContainer::setCurrent(anterior);
    }

    struct Medida {
        double primerasFilasMs = 0;
        double vueltaMs = 0;
        qsizetype filas = 0;
    };

    // Opens a fresh page over a fresh load, waits for the answer, then scrolls it whole.
    Medida abrirYRecorrer() {
        Medida m;
        // The page of the previous run goes first, outside the measure.
        ventana->navegador()->resetTo({new QWidget});
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        container.invalidate(articulosListProvider);
        std::optional<Reloj::time_point> respuesta;
        // Subscribed before the page: told of the answer first, so the page's own work is measured.
        auto oyente = container.listen(articulosListProvider, [&](const AsyncValue<PaginatedResponse<ArticuloModel>>& v) {
            if (v.hasValue() && !v.isLoading() && !respuesta) respuesta = Reloj::now();
        });
        auto* pagina = new ArticulosListScreen;
        ventana->navegador()->resetTo({pagina});
        // The page's own first show (its frame polished and laid out) is the opening of any page, not the list's:
        // its turns are left out of the measure.
        bool abierta = false;
        // A turn's cost is the UI thread's CPU time in it: what it worked, not what it waited (the worker, or
        // other programs on a busy machine).
        const auto vuelta = [&](QEventLoop::ProcessEventsFlags flags) {
            const double antes = bench::cpuDelHiloMs();
            QCoreApplication::processEvents(flags);
            if (respuesta && abierta) m.vueltaMs = std::max(m.vueltaMs, bench::cpuDelHiloMs() - antes);
        };
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        abierta = true;

        while (!respuesta || pagina->modelo()->rowCount() == 0) vuelta(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QListView* vista = pagina->vista();
        vista->viewport()->repaint();
        m.primerasFilasMs = msDesde(*respuesta);
        m.vueltaMs = std::max(m.vueltaMs, m.primerasFilasMs);
        m.filas = pagina->modelo()->rowCount();

        QScrollBar* barra = vista->verticalScrollBar();
        const auto paso = [&](int valor) {
            const double antes = bench::cpuDelHiloMs();
            barra->setValue(valor);
            vista->viewport()->repaint();
            QCoreApplication::processEvents();
            m.vueltaMs = std::max(m.vueltaMs, bench::cpuDelHiloMs() - antes);
        };
        for (int v = 0; v <= barra->maximum(); v += barra->pageStep()) paso(v);
        paso(barra->maximum());
        for (int v = barra->maximum(), n = 0; v >= 0 && n < 2000; v -= barra->singleStep(), ++n) paso(v);
        return m;
    }
};

std::unique_ptr<Catalogo>& elCatalogo() {
    static std::unique_ptr<Catalogo> c;
    return c;
}
Catalogo& catalogo() {
    if (!elCatalogo()) elCatalogo() = std::make_unique<Catalogo>();
    return *elCatalogo();
}

std::vector<std::string>& resumenes() {
    static std::vector<std::string> lineas;
    return lineas;
}

void abrirElCatalogo(benchmark::State& state) {
    Catalogo& c = catalogo();
    std::vector<double> primeras;
    double peorVuelta = 0;
    qsizetype filas = 0;
    for (auto _ : state) {
        const auto medida = c.abrirYRecorrer();
        state.SetIterationTime(medida.primerasFilasMs / 1000.0);
        primeras.push_back(medida.primerasFilasMs);
        peorVuelta = std::max(peorVuelta, medida.vueltaMs);
        filas = medida.filas;
    }
    if (primeras.empty()) return;
    const double mb = residenteMb();
    state.counters["primeras_filas_ms"] = bench::mediana(primeras);
    state.counters["vuelta_mayor_ms"] = peorVuelta;
    state.counters["filas"] = double(filas);
    state.counters["MB"] = mb;
    char linea[200];
    std::snprintf(linea, sizeof linea, "catalogo %d: first rows %.1f ms, longest UI stall %.1f ms, %.0f MB",
                  bench::opciones().articulos, bench::mediana(primeras), peorVuelta, mb);
    resumenes().push_back(linea);
}

}  // namespace

BENCHMARK(abrirElCatalogo)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::leerOpciones(argc, argv);
    QApplication app(argc, argv);
    AppTheme::instalar(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elCatalogo().reset();
    for (const auto& linea : resumenes()) std::printf("%s\n", linea.c_str());
    return 0;
}
