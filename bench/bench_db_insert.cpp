// Insert of 50,000 local articles into a fresh file, in batches, through AppDatabase's public API, side by side with
// the same statements run through SQLite's C API on a fresh file with the same connection settings (goal: within
// 2x of the raw side, the articles' search index kept up to date on the application's side). The second case is the
// pull's form: insert or replace. The rows are made before the clock runs on both sides; what is timed is the batches,
// from filling the first to the commit of the last. The program ends with one summary line per case. Commits of small
// batches wait for the disk: their figures vary the most.
#include "core/offline/app_database.h"
#include "raw_sqlite.h"
#include "resumenes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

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

const std::vector<LocalArticulosCompanion>& articulos() {
    static const std::vector<LocalArticulosCompanion> filas = [] {
        std::vector<LocalArticulosCompanion> v;
        v.reserve(kArticulos);
        for (int i = 0; i < kArticulos; ++i) v.push_back(articulo(i));
        return v;
    }();
    return filas;
}

// The same rows for the raw side: the statement's text and each row's values as a C program holds them.
struct FilasRaw {
    using Valor = std::variant<std::monostate, long long, std::string>;
    QString insertSql;
    QString replaceSql;
    std::vector<std::vector<Valor>> filas;
};

const FilasRaw& filasRaw() {
    static const FilasRaw raw = [] {
        FilasRaw r;
        QStringList columnas;
        for (const auto& [nombre, valor] : toColumns(articulos().front())) columnas << nombre;
        const auto& info = LocalArticulos::schema().info();
        r.insertSql = info.insertSql(SqlTableInfo::InsertVerb::Insert, columnas);
        r.replaceSql = info.insertSql(SqlTableInfo::InsertVerb::InsertOrReplace, columnas);
        r.filas.reserve(kArticulos);
        for (const auto& c : articulos()) {
            std::vector<FilasRaw::Valor> fila;
            for (const auto& [nombre, valor] : toColumns(c)) {
                if (const auto* n = std::get_if<qint64>(&valor))
                    fila.emplace_back(static_cast<long long>(*n));
                else if (const auto* s = std::get_if<QString>(&valor))
                    fila.emplace_back(s->toStdString());
                else
                    fila.emplace_back(std::monostate{});
            }
            r.filas.push_back(std::move(fila));
        }
        return r;
    }();
    return raw;
}

bench::Ajustes ajustesDe(AppDatabase& db) {
    const auto leer = [&](const char* pragma) {
        return fromSqlValue<qint64>(QCoro::waitFor(db.customSelect(QString::fromLatin1(pragma))).value(0).value(0));
    };
    return {leer("PRAGMA cache_size"), leer("PRAGMA mmap_size")};
}

double insertarRaw(const QString& carpeta, const bench::Ajustes& ajustes, bool replace, int porLote) {
    const FilasRaw& raw = filasRaw();
    bench::RawSqlite db(carpeta + QStringLiteral("/raw.sqlite"), ajustes);
    for (const SqlTableInfo* tabla : AppDatabase::allTableInfos()) db.exec(tabla->createSql().toStdString());
    sqlite3_stmt* s = db.prepare(replace ? raw.replaceSql : raw.insertSql);

    const auto inicio = std::chrono::steady_clock::now();
    for (int desde = 0; desde < kArticulos; desde += porLote) {
        db.exec("BEGIN IMMEDIATE");
        for (int i = desde; i < std::min(kArticulos, desde + porLote); ++i) {
            const auto& fila = raw.filas[size_t(i)];
            for (size_t c = 0; c < fila.size(); ++c) {
                const int indice = int(c) + 1;
                if (const auto* n = std::get_if<long long>(&fila[c]))
                    sqlite3_bind_int64(s, indice, *n);
                else if (const auto* t = std::get_if<std::string>(&fila[c]))
                    sqlite3_bind_text(s, indice, t->data(), int(t->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(s, indice);
            }
            db.done(s, sqlite3_step(s));
        }
        db.exec("COMMIT");
    }
    const std::chrono::duration<double, std::milli> duracion = std::chrono::steady_clock::now() - inicio;
    return duracion.count();
}

template <bool replace>
void insertArticulos(benchmark::State& state) {
    const int porLote = int(state.range(0));
    const auto& filas = articulos();
    filasRaw();
    std::vector<double> ms, rawMs;
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = std::make_unique<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
        // The file is opened and created before the clock runs.
        const bench::Ajustes ajustes = ajustesDe(*db);

        const auto inicio = std::chrono::steady_clock::now();
        for (int desde = 0; desde < kArticulos; desde += porLote) {
            SqlBatch lote;
            for (int i = desde; i < std::min(kArticulos, desde + porLote); ++i) {
                if constexpr (replace)
                    lote.insertOrReplace(db->localArticulos(), filas[size_t(i)]);
                else
                    lote.insert(db->localArticulos(), filas[size_t(i)]);
            }
            QCoro::waitFor(db->batch(std::move(lote)));
        }
        const std::chrono::duration<double, std::milli> duracion = std::chrono::steady_clock::now() - inicio;

        if (QCoro::waitFor(db->localArticulos().count()) != kArticulos) state.SkipWithError("faltan filas");
        db->close();
        // On a thread of its own, as the application's statements run on the database's worker: both sides then
        // get their memory from the allocator the same way.
        double raw = 0;
        std::thread([&] { raw = insertarRaw(dir.path(), ajustes, replace, porLote); }).join();
        rawMs.push_back(raw);
        ms.push_back(duracion.count());
        state.SetIterationTime(duracion.count() / 1000.0);
    }
    state.counters["raw_ms"] = bench::mediana(rawMs);
    state.counters["filas/s"] =
        benchmark::Counter(double(kArticulos) * double(state.iterations()), benchmark::Counter::kIsRate);
    const std::string caso = std::string(replace ? "insertar_o_reemplazar " : "insertar ") +
                             std::to_string(kArticulos) + " (lotes de " + std::to_string(porLote) + ")";
    bench::resumenes().push_back(bench::resumen(caso, bench::mediana(ms), bench::mediana(rawMs)));
}

}  // namespace

BENCHMARK(insertArticulos<false>)
    ->Name("insert_50000_articulos")
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(insertArticulos<true>)
    ->Name("insert_or_replace_50000_articulos")
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    bench::imprimirResumenes();
    return 0;
}
