// Typing in the point of sale's article box without the backend, over a local copy of 50,000 articles: the real
// ArticuloSearchField in a window, its repository on a closed port (no answer at all, so every search falls back
// to the local table on the database worker). Per case: the time from the debounce firing to the result list
// shown (goal: within 50 ms), and the longest stall of the UI thread while the search runs (one turn of its
// event loop, the first paint of the list included: the query must not run there), as the median over the
// iterations and the worst one. The program ends with one summary line per case.
#include "catalogo_de_prueba.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/widgets/campo_de_busqueda.h"
#include "providers/articulos_providers.h"
#include "providers/plataforma_providers.h"
#include "raw_sqlite.h"
#include "screens/pos/articulo_search_field.h"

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
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    FakeTimerSource timers;
    ProviderContainer container{
        ProviderContainerOptions{.retries = false},
        std::vector<Override>{temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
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
        double pausaMs = 0;
        qsizetype encontrados = 0;
    };

    // Types `texto` into an empty box and lets the debounce fire; measures until the list shows the answer.
    Medida escribir(const QString& texto) {
        campo->caja()->clear();
        emit campo->caja()->textEdited(QString());
        QCoreApplication::processEvents();
        campo->caja()->setText(texto);
        emit campo->caja()->textEdited(texto);

        Medida m;
        const auto inicio = Reloj::now();
        timers.avanzar(ArticuloSearchField::kEspera);
        while (campo->buscando()) {
            const auto vuelta = Reloj::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            m.pausaMs = std::max(m.pausaMs, msDesde(vuelta));
        }
        // Shown: the list laid out and painted once.
        const auto pintar = Reloj::now();
        campo->lista()->viewport()->repaint();
        m.pausaMs = std::max(m.pausaMs, msDesde(pintar));
        m.ms = msDesde(inicio);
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

std::vector<std::string>& resumenes() {
    static std::vector<std::string> lineas;
    return lineas;
}

void escribirEnLaCaja(benchmark::State& state, const char* caso, const QString& texto) {
    Mostrador& m = mostrador();
    std::vector<double> ms, pausas;
    qsizetype encontrados = 0;
    for (auto _ : state) {
        const auto medida = m.escribir(texto);
        state.SetIterationTime(medida.ms / 1000.0);
        ms.push_back(medida.ms);
        pausas.push_back(medida.pausaMs);
        encontrados = medida.encontrados;
    }
    if (ms.empty()) return;
    const double mediana = bench::mediana(ms);
    const double peorPausa = *std::max_element(pausas.begin(), pausas.end());
    state.counters["mediana_ms"] = mediana;
    state.counters["peor_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["pausa_ui_ms"] = peorPausa;
    state.counters["articulos"] = double(encontrados);
    state.counters["pausa_ui_mediana_ms"] = bench::mediana(pausas);
    char linea[240];
    std::snprintf(linea, sizeof linea,
                  "caja %s: %.1f ms hasta la lista (meta 50 ms), pausa de la UI %.1f ms (la mayor %.1f ms), %lld artículos",
                  caso, mediana, bench::mediana(pausas), peorPausa, static_cast<long long>(encontrados));
    resumenes().push_back(linea);
}

}  // namespace

// A word in the middle of the descriptions (about 1% of the catalogue), a barcode (one article), a text nobody
// has, and one letter that nearly every description holds (the whole catalogue in the list).
BENCHMARK_CAPTURE(escribirEnLaCaja, palabra_del_medio, "palabra_del_medio", QStringLiteral("linea042"))->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(escribirEnLaCaja, codigo_de_barras, "codigo_de_barras", QStringLiteral("7790000012345"))->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(escribirEnLaCaja, sin_coincidencias, "sin_coincidencias", QStringLiteral("zzzz"))->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(escribirEnLaCaja, una_letra, "una_letra", QStringLiteral("a"))->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::instalar(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elMostrador().reset();
    for (const auto& linea : resumenes()) std::printf("%s\n", linea.c_str());
    return 0;
}
