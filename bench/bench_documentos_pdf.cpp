// The quote and the prescription documents built whole (fonts read, logo decoded, layout measured, pages
// painted, PDF bytes written): a quote of 60 lines with a logo (three pages) and a prescription of 20
// medicines with diagnosis and instructions. Goal: under 100 ms each. The program ends with one summary
// line per case.
#include "core/platform/fakes/fake_clock.h"
#include "documentos/presupuesto_pdf.h"
#include "documentos/receta_pdf.h"
#include "engine/assets.h"
#include "resumenes.h"
#include "support/documentos_de_muestra.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

void medir(benchmark::State& state, const char* caso, const std::function<documentos::Documento()>& construir) {
    std::vector<double> ms;
    QByteArray ultimo;
    int paginas = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const documentos::Documento documento = construir();
        QByteArray pdf = documento.pdf();
        const std::chrono::duration<double, std::milli> duracion = std::chrono::steady_clock::now() - inicio;
        benchmark::DoNotOptimize(pdf.constData());
        state.SetIterationTime(duracion.count() / 1000.0);
        ms.push_back(duracion.count());
        ultimo = std::move(pdf);
        paginas = documento.paginas();
    }
    if (ms.empty()) return;
    const double m = mediana(ms);
    const double peor = *std::max_element(ms.begin(), ms.end());
    state.counters["mediana_ms"] = m;
    state.counters["peor_ms"] = peor;
    state.counters["bytes"] = double(ultimo.size());
    char linea[200];
    // The first build also registers the fonts and fills the glyph caches: it is told apart.
    std::snprintf(linea, sizeof linea,
                  "%s: %.1f ms (primera %.1f ms, peor %.1f ms, %d páginas, %lld bytes; objetivo < 100 ms)", caso, m,
                  ms.front(), peor, paginas, static_cast<long long>(ultimo.size()));
    bench::resumenes().push_back(linea);
}

void presupuesto(benchmark::State& state) {
    const PresupuestoModel p = muestra::presupuestoDeMuestra(60);
    const QByteArray logo = muestra::logoDeMuestra();
    medir(state, "presupuesto 60 lineas", [&] { return documentoDePresupuesto(p, logo); });
}

void receta(benchmark::State& state) {
    const ConsultaModel c = muestra::consultaDeMuestra(20);
    const MascotaModel m = muestra::mascotaDeMuestra();
    const FakeClock reloj(QDateTime(QDate(2025, 3, 5), QTime(15, 0), Qt::UTC));
    medir(state, "receta 20 lineas",
          [&] { return documentoDeReceta(c, m, QStringLiteral("Veterinaria San Martín"), reloj); });
}

}  // namespace

BENCHMARK(presupuesto)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(receta)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    engine::setAssetsFolder(QStringLiteral(MORVANTEL_BENCH_ASSETS_DIR));
    if (!bench::correrLosCasos(argc, argv)) return 1;
    bench::imprimirResumenes();
    return 0;
}
