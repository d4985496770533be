// Insert of 50,000 local articles into a fresh file, in batches, through AppDatabase's public API
// (goal: under 2 s). The second case is the pull's form: insert or replace.
#include "core/offline/app_database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kArticulos = 50000;

LocalArticulosCompanion articulo(int i) {
    auto c = LocalArticulosCompanion::insert(QStringLiteral("art-%1").arg(i),
                                             QStringLiteral("Alimento balanceado perro adulto %1 kg").arg(i % 25),
                                             100 * (i % 977), 180 * (i % 977));
    c.codigoBarras = QStringLiteral("779%1").arg(i, 10, 10, QLatin1Char('0'));
    c.codigoInterno = QStringLiteral("INT-%1").arg(i);
    c.marca = QStringLiteral("Marca %1").arg(i % 40);
    c.rubro = QStringLiteral("Alimentos");
    c.imagenUrl = std::nullopt;
    c.precioPromocional = std::nullopt;
    c.activo = true;
    c.version = 1 + i % 3;
    return c;
}

template <bool replace>
void insertArticulos(benchmark::State& state) {
    const int porLote = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
        // The file is opened and created before the clock runs.
        QCoro::waitFor(db->customSelect(QStringLiteral("SELECT 1")));
        state.ResumeTiming();

        for (int desde = 0; desde < kArticulos; desde += porLote) {
            SqlBatch lote;
            for (int i = desde; i < std::min(kArticulos, desde + porLote); ++i) {
                if constexpr (replace)
                    lote.insertOrReplace(db->localArticulos(), articulo(i));
                else
                    lote.insert(db->localArticulos(), articulo(i));
            }
            QCoro::waitFor(db->batch(lote));
        }

        state.PauseTiming();
        if (QCoro::waitFor(db->localArticulos().count()) != kArticulos) state.SkipWithError("faltan filas");
        db->close();
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(double(kArticulos) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(insertArticulos<false>)
    ->Name("insert_50000_articulos")
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(insertArticulos<true>)
    ->Name("insert_or_replace_50000_articulos")
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
