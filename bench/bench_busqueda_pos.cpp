// Typing in the point of sale's article box without the backend, over the local copy of catalogo_de_prueba.h (50,000
// articles, or the size given as the first argument): the real ArticuloSearchField in a window, its repository on a
// closed port (no answer at all, so every search falls back to the local table on the database worker). Per case,
// from the moment the box is cleared for the new text: the time until the result list is shown (goal: within 50 ms),
// the UI thread's CPU time over it (clearing and freeing the previous list, the search's call and continuation, the
// list's first paint; goal: under 2 ms), and the longest turn of its event loop. The program ends with one summary
// line per case:
//     pos una_letra 200000: X ms, UI Y ms; la vuelta más larga Z ms, N artículos
#include "catalogo_de_prueba.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/widgets/campo_de_busqueda.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "latido.h"
#include "raw_sqlite.h"
#include "resumenes.h"
#include "screens/comun/articulo_search_field.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

struct Mostrador {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(bench::conexion(dir.path()));
    FakeTimerSource timers;
    ProviderContainer container{
        ProviderContainerOptions{.retries = false},
        std::vector<Override>{
            temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
            articulosRepositoryProvider.overrideWith([this, url = sinBackend()](Ref&) {
                return ArticulosRepository(ArticulosApiService(std::make_shared<ApiClient>(url)), db,
                                           [] { return std::optional<QString>(QStringLiteral("t-bench")); });
            })}};
    ProviderContainer* anterior = ProviderContainer::setCurrent(&container);
    std::unique_ptr<AppShell> ventana = std::make_unique<AppShell>();
    ArticuloSearchField* campo = nullptr;

    Mostrador() {
        bench::llenarCatalogo(*db);
        auto* pagina = new QWidget;
        campo = new ArticuloSearchField([](const ArticuloModel&) {}, false, nullptr, pagina);
        ventana->navegador()->resetTo({pagina});
        ventana->resize(1280, 720);
        ventana->show();
        QCoreApplication::processEvents();
    }
    ~Mostrador() {
        ventana.reset();
        ProviderContainer::setCurrent(anterior);
    }

    struct Medida {
        double ms = 0;
        double uiMs = 0;
        double vueltaMs = 0;
        qsizetype encontrados = 0;
    };

    // Clears the box, types `texto` and lets the debounce fire; measures until the list shows the answer.
    Medida escribir(const QString& texto) {
        Medida m;
        const auto inicio = Reloj::now();
        const double cpuInicio = bench::cpuDelHiloMs();
        // One turn of the event loop, as CPU time of the UI thread: what it worked, not what it waited.
        const auto vuelta = [&](QEventLoop::ProcessEventsFlags flags) {
            const double antes = bench::cpuDelHiloMs();
            QCoreApplication::processEvents(flags);
            m.vueltaMs = std::max(m.vueltaMs, bench::cpuDelHiloMs() - antes);
        };
        campo->caja()->clear();
        emit campo->caja()->textEdited(QString());
        vuelta(QEventLoop::AllEvents);
        campo->caja()->setText(texto);
        emit campo->caja()->textEdited(texto);
        timers.avanzar(ArticuloSearchField::kEspera);
        while (campo->buscando()) vuelta(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Shown: the list laid out and painted once.
        const double antes = bench::cpuDelHiloMs();
        campo->lista()->viewport()->repaint();
        m.vueltaMs = std::max(m.vueltaMs, bench::cpuDelHiloMs() - antes);
        m.ms = msDesde(inicio);
        m.uiMs = bench::cpuDelHiloMs() - cpuInicio;
        m.encontrados = campo->resultados().size();
        return m;
    }
};

// Made at the first case and gone before the application object (its window needs it).
std::unique_ptr<Mostrador>& elMostrador() {
    static std::unique_ptr<Mostrador> m;
    return m;
}
Mostrador& mostrador() {
    if (!elMostrador()) elMostrador() = std::make_unique<Mostrador>();
    return *elMostrador();
}

void escribirEnLaCaja(benchmark::State& state, const char* caso, const QString& texto) {
    Mostrador& m = mostrador();
    std::vector<double> ms, ui, vueltas;
    qsizetype encontrados = 0;
    for (auto _ : state) {
        const auto medida = m.escribir(texto);
        state.SetIterationTime(medida.ms / 1000.0);
        ms.push_back(medida.ms);
        ui.push_back(medida.uiMs);
        vueltas.push_back(medida.vueltaMs);
        encontrados = medida.encontrados;
    }
    if (ms.empty()) return;
    const double mediana = bench::mediana(ms);
    const double peorVuelta = *std::max_element(vueltas.begin(), vueltas.end());
    state.counters["mediana_ms"] = mediana;
    state.counters["peor_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["ui_ms"] = bench::mediana(ui);
    state.counters["vuelta_mayor_ms"] = peorVuelta;
    state.counters["articulos"] = double(encontrados);
    char linea[240];
    std::snprintf(linea, sizeof linea, "pos %s %d: %.1f ms, UI %.2f ms; la vuelta más larga %.1f ms, %lld artículos%s",
                  caso, bench::opciones().articulos, mediana, bench::mediana(ui), peorVuelta,
                  static_cast<long long>(encontrados), bench::opciones().conIndice ? "" : " (sin índice)");
    bench::resumenes().push_back(linea);
}

}  // namespace

// A word in the middle of the descriptions (1% of the catalogue), a barcode (one article), a text nobody has, and
// one letter that nearly every description holds (the list shows the first ones).
BENCHMARK_CAPTURE(escribirEnLaCaja, palabra_del_medio, "palabra_del_medio", QStringLiteral("linea042"))
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(escribirEnLaCaja, codigo_de_barras, "codigo_de_barras", QStringLiteral("7790000012345"))
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(escribirEnLaCaja, sin_coincidencias, "sin_coincidencias", QStringLiteral("zzzz"))
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(escribirEnLaCaja, una_letra, "una_letra", QStringLiteral("a"))
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::leerOpciones(argc, argv);
    QApplication app(argc, argv);
    AppTheme::instalar(app);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    elMostrador().reset();
    bench::imprimirResumenes();
    return 0;
}
