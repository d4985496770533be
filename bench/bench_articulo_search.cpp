// The offline article search (the point of sale's search box without the backend) over 50,000 local articles,
// through ArticulosRepository's public API, the check of the local copy's business included. Each case prints
// the median and the worst latency of one search and how many articles it gave (goal: under 20 ms for a word in
// the middle of the descriptions).
#include "core/offline/app_database.h"
#include "repositories/articulos_repository.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kArticulos = 50000;

// Descriptions "<tipo> <especie> <linea> <marca> <n> kg": the line is the word in the middle; one of 100
// lines, so a search for one finds about 500 articles.
const char* const kTipos[] = {"Alimento", "Snack", "Pipeta", "Shampoo", "Collar", "Correa", "Juguete", "Cama",
                              "Comedero", "Arena", "Vitaminas", "Antipulgas"};
const char* const kEspecies[] = {"perro", "gato", "ave", "roedor", "pez"};
const char* const kMarcas[] = {"Nutrican", "Vitalcan", "Felinex", "Petmax", "Agrovet", "Holliday", "Tiernitos", "Ladrido"};

QString linea(int i) { return QStringLiteral("linea%1").arg(i % 100, 3, 10, QLatin1Char('0')); }

LocalArticulosCompanion articulo(int i) {
    const QString descripcion = QStringLiteral("%1 %2 %3 %4 %5 kg")
                                    .arg(QLatin1String(kTipos[i % 12]), QLatin1String(kEspecies[(i / 12) % 5]), linea(i / 7),
                                         QLatin1String(kMarcas[i % 8]))
                                    .arg(1 + i % 25);
    auto c = LocalArticulosCompanion::insert(QStringLiteral("art-%1").arg(i), descripcion, 100 * (1 + i % 977), 180 * (1 + i % 977));
    c.codigoBarras = QStringLiteral("779%1").arg(i, 10, 10, QLatin1Char('0'));
    c.codigoInterno = QStringLiteral("INT-%1").arg(i);
    c.marca = QLatin1String(kMarcas[i % 8]);
    c.rubro = QStringLiteral("Mascotas");
    if (i % 10 == 0) {
        c.precioPromocional = 150 * (1 + i % 977);
        c.promocionDesde = QDateTime::currentDateTime().addDays(-3);
        c.promocionHasta = QDateTime::currentDateTime().addDays(4);
    }
    c.activo = i % 50 != 0;
    return c;
}

struct Catalogo {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    // No request is ever sent: the benchmark calls the local search itself.
    ArticulosRepository repo{ArticulosApiService(std::make_shared<ApiClient>(QStringLiteral("http://127.0.0.1:9/api"))), db,
                             [] { return std::optional<QString>(QStringLiteral("t-bench")); }};

    Catalogo() {
        for (int desde = 0; desde < kArticulos; desde += 5000) {
            SqlBatch lote;
            for (int i = desde; i < std::min(kArticulos, desde + 5000); ++i) lote.insertOrReplace(db->localArticulos(), articulo(i));
            QCoro::waitFor(db->batch(lote));
        }
        // The first search records the business; the timed ones only check it.
        QCoro::waitFor(repo.listarOffline(QStringLiteral("-")));
    }
};

Catalogo& catalogo() {
    static Catalogo c;
    return c;
}

void buscar(benchmark::State& state, const char* caso, const QString& texto) {
    Catalogo& c = catalogo();
    std::vector<double> ms;
    qsizetype encontrados = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const auto pagina = QCoro::waitFor(c.repo.listarOffline(texto));
        const std::chrono::duration<double> duracion = std::chrono::steady_clock::now() - inicio;
        state.SetIterationTime(duracion.count());
        ms.push_back(duracion.count() * 1000.0);
        encontrados = pagina.data().size();
        benchmark::DoNotOptimize(pagina);
    }
    if (ms.empty()) return;
    // The first search of a case is also shown on its own: the program's first ones run just after the catalogue
    // was written, still cold, and they make the worst figure.
    const double primera = ms.front();
    std::sort(ms.begin(), ms.end());
    const double mediana = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2.0;
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["mediana_ms"] = mediana;
    state.counters["p99_ms"] = p99;
    state.counters["peor_ms"] = ms.back();
    state.counters["articulos"] = double(encontrados);
    std::printf("%-18s mediana %7.2f ms  p99 %7.2f ms  peor %7.2f ms  primera %7.2f ms  (%lld artículos, %zu búsquedas)\n",
                caso, mediana, p99, ms.back(), primera, static_cast<long long>(encontrados), ms.size());
}

}  // namespace

// The goal's case: a word in the middle of the descriptions (about 1% of the catalogue).
BENCHMARK_CAPTURE(buscar, palabra_del_medio, "palabra_del_medio", QStringLiteral("linea042"))->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
// A word of every fifth description, a text nobody has, and the empty box (every article).
BENCHMARK_CAPTURE(buscar, palabra_frecuente, "palabra_frecuente", QStringLiteral("gato"))->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buscar, sin_coincidencias, "sin_coincidencias", QStringLiteral("zzzz"))->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buscar, texto_vacio, "texto_vacio", QString())->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
