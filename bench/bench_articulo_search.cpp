// The offline article search (the point of sale's search box without the backend) over the catalogue of
// catalogo_de_prueba.h (50,000 local articles, or the size given as the first argument), through ArticulosRepository's
// public API, the check of the local copy's business included, side by side with the raw LIKE: the same two
// statements the search ran before its index, through SQLite's C API on the same file with the same connection
// settings. Goals: a word in the middle of 200,000 articles within 8 ms, an article's barcode within 2 ms, of 50,000
// within 1.1x of the raw LIKE (or faster, with the index); the UI thread busy under 2 ms per search, freeing the
// result when the caller lets it go included (its CPU time over the call, its continuation and the freeing: the wait
// for the worker costs it nothing).
// The program ends with one summary line per case:
//     buscar palabra_del_medio 200000: X ms, raw LIKE Y ms, ratio R; UI U ms, N artículos
#include "catalogo_de_prueba.h"
#include "core/offline/app_database.h"
#include "core/offline/negocio_local.h"
#include "latido.h"
#include "raw_sqlite.h"
#include "repositories/articulos_repository.h"
#include "resumenes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kNegocio = QStringLiteral("t-bench");

struct Catalogo {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(bench::conexion(dir.path()));
    // No request is ever sent: the benchmark calls the local search itself.
    ArticulosRepository repo{ArticulosApiService(std::make_shared<ApiClient>(QStringLiteral("http://127.0.0.1:9/api"))),
                             db, [] { return std::optional<QString>(kNegocio); }};
    std::unique_ptr<bench::RawSqlite> raw;

    Catalogo() {
        bench::llenarCatalogo(*db);
        // The first search records the business; the timed ones only check it.
        QCoro::waitFor(repo.listarOffline(QStringLiteral("-")));
        raw = std::make_unique<bench::RawSqlite>(db->filePath(), ajustes());
    }

    bench::Ajustes ajustes() {
        const auto leer = [&](const char* pragma) {
            return fromSqlValue<qint64>(
                QCoro::waitFor(db->customSelect(QString::fromLatin1(pragma))).value(0).value(0));
        };
        return {leer("PRAGMA cache_size"), leer("PRAGMA mmap_size")};
    }
};

Catalogo& catalogo() {
    static Catalogo c;
    return c;
}

// The search's two statements as a plain C program runs them: the business of the local copy, then the articles
// whose description, barcode or internal code is LIKE the text, every column of each row read (the raw LIKE).
class BusquedaRaw {
public:
    explicit BusquedaRaw(bench::RawSqlite& raw) : m_raw(raw) {
        const auto negocio = SyncMeta::schema().info().selectSql({.where = SyncMeta::clave.equals(kClaveNegocioLocal)});
        m_negocio = raw.prepare(negocio.first);
        m_todos = raw.prepare(LocalArticulos::schema().info().selectSql({}).first);
        const QString patron = QStringLiteral("%x%");
        const auto filtro = LocalArticulos::descripcion.like(patron) || LocalArticulos::codigoBarras.like(patron) ||
                            LocalArticulos::codigoInterno.like(patron);
        m_filtrados = raw.prepare(LocalArticulos::schema().info().selectSql({.where = filtro}).first);
    }

    // How many articles it read.
    long long buscar(const QString& texto) {
        sqlite3_bind_text(m_negocio, 1, m_clave.constData(), int(m_clave.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(m_negocio)) == SQLITE_ROW) m_suma += bench::leerFila(m_negocio);
        m_raw.done(m_negocio, rc);

        const QByteArray patron = ("%" + texto.trimmed() + "%").toUtf8();
        sqlite3_stmt* s = m_todos;
        if (!texto.trimmed().isEmpty()) {
            s = m_filtrados;
            for (int i = 1; i <= 3; ++i) sqlite3_bind_text(s, i, patron.constData(), int(patron.size()), SQLITE_STATIC);
        }
        long long filas = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            m_suma += bench::leerFila(s);
            ++filas;
        }
        m_raw.done(s, rc);
        benchmark::DoNotOptimize(m_suma);
        return filas;
    }

private:
    const QByteArray m_clave = kClaveNegocioLocal.toUtf8();
    bench::RawSqlite& m_raw;
    sqlite3_stmt* m_negocio = nullptr;
    sqlite3_stmt* m_todos = nullptr;
    sqlite3_stmt* m_filtrados = nullptr;
    unsigned long long m_suma = 0;
};

void buscar(benchmark::State& state, const char* caso, const QString& texto) {
    Catalogo& c = catalogo();
    BusquedaRaw raw(*c.raw);
    std::vector<double> ms, rawMs, uiMs, liberarMs;
    qsizetype encontrados = 0;
    long long encontradosRaw = 0;
    for (auto _ : state) {
        // Each iteration runs both sides, in turn first, so that a change of the machine's load touches both alike.
        double msRaw = 0;
        const auto correrRaw = [&] {
            const auto inicioRaw = std::chrono::steady_clock::now();
            encontradosRaw = raw.buscar(texto);
            msRaw = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicioRaw).count();
        };
        if (ms.size() % 2) correrRaw();
        const auto inicio = std::chrono::steady_clock::now();
        const double cpuInicio = bench::cpuDelHiloMs();
        auto pagina = QCoro::waitFor(c.repo.listarOffline(texto));
        const std::chrono::duration<double, std::milli> duracion = std::chrono::steady_clock::now() - inicio;
        encontrados = pagina.data().size();
        benchmark::DoNotOptimize(pagina);
        // The caller lets the page go: that is UI time too. The last copy may be the future's, held by a watcher that
        // goes at the next turn of the event loop.
        const double cpuLiberar = bench::cpuDelHiloMs();
        pagina = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double cpuFin = bench::cpuDelHiloMs();
        liberarMs.push_back(cpuFin - cpuLiberar);
        if (ms.size() % 2 == 0) correrRaw();

        state.SetIterationTime(duracion.count() / 1000.0);
        ms.push_back(duracion.count());
        rawMs.push_back(msRaw);
        uiMs.push_back(cpuFin - cpuInicio);
    }
    if (ms.empty()) return;
    if (encontrados != encontradosRaw) state.SkipWithError("los dos lados no encontraron lo mismo");
    const double mediana = bench::mediana(ms);
    state.counters["mediana_ms"] = mediana;
    state.counters["raw_ms"] = bench::mediana(rawMs);
    state.counters["ui_ms"] = bench::mediana(uiMs);
    state.counters["peor_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["articulos"] = double(encontrados);
    state.counters["liberar_ms"] = bench::mediana(liberarMs);
    char linea[200];
    const double msRawLike = bench::mediana(rawMs);
    std::snprintf(
        linea, sizeof linea, "buscar %s %d: %.1f ms, raw LIKE %.1f ms, ratio %.2f; UI %.2f ms, %lld artículos%s", caso,
        bench::opciones().articulos, mediana, msRawLike, msRawLike > 0 ? mediana / msRawLike : 0.0,
        bench::mediana(uiMs), static_cast<long long>(encontrados), bench::opciones().conIndice ? "" : " (sin índice)");
    bench::resumenes().push_back(linea);
}

}  // namespace

// The goal's case: a word in the middle of the descriptions (1% of the catalogue).
BENCHMARK_CAPTURE(buscar, palabra_del_medio, "palabra_del_medio", QStringLiteral("linea042"))
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// One article's barcode, whose first digits every barcode of the catalogue shares.
BENCHMARK_CAPTURE(buscar, codigo_de_barras, "codigo_de_barras", QStringLiteral("7790000031416"))
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A word of every fifth description (a fifth of the catalogue), a text nobody has, and the empty box (every article).
BENCHMARK_CAPTURE(buscar, palabra_frecuente, "palabra_frecuente", QStringLiteral("gato"))
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buscar, sin_coincidencias, "sin_coincidencias", QStringLiteral("zzzz"))
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buscar, texto_vacio, "texto_vacio", QString())
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::leerOpciones(argc, argv);
    QCoreApplication app(argc, argv);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    bench::imprimirResumenes();
    return 0;
}
