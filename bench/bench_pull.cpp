// One full synchronisation cycle whose pull brings a large first answer (50,000 articles, 5,000 customers, 2,000
// registers with 10,000 movements, 20,000 sales with 60,000 lines) from the fake backend into a fresh database file.
// Goals: under 1.5 s, under 250 MB of peak resident memory, no stall of the UI thread over 16 ms (the heartbeat of
// latido.h records its worst lateness while the cycle runs). The fake backend serves from a thread of its own, so
// that its sending does not count as the application's stall. The counter espera_UI_cpu_ms is the heartbeat's
// processor-time measure: what the cycle itself held the thread, without the time it waited for a processor on a
// loaded machine.
#include "services/sync/sync_service.h"

#include "backend_aparte.h"
#include "latido.h"
#include "resumenes.h"
#include "support/fake_backend.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

constexpr int kArticulos = 50000;
constexpr int kClientes = 5000;
constexpr int kCajas = 2000;
constexpr int kMovimientos = 10000;
constexpr int kVentas = 20000;
// Line i belongs to sale i / 3, so this may not exceed three times kVentas, or lines would name
// sales absent from the answer. The last one, 59999, falls on sale 19999. The count also serves as
// the check after the pull.
constexpr int kItems = 60000;

// A stable UUID-looking id: what the backend's ids look like.
std::string uuid(char tipo, int n) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%08x-%04x-4%03x-8%03x-%012x", 0x5eed0000u + unsigned(tipo), unsigned(n % 65536),
                  unsigned(n % 4096), unsigned((n / 7) % 4096), unsigned(n));
    return texto;
}

// Appends one named array, with a comma before each entry but the first; a count of zero gives an
// empty array. The commas between arrays are left to the caller.
void lista(QByteArray& out, const char* nombre, int cuantos, void (*entrada)(QByteArray&, int)) {
    out += '"';
    out += nombre;
    out += "\":[";
    for (int i = 0; i < cuantos; ++i) {
        if (i) out += ',';
        entrada(out, i);
    }
    out += ']';
}

void articulo(QByteArray& o, int i) {
    // snprintf cuts whatever does not fit, which would leave broken JSON: enlarge the buffer when
    // fields are added. The same holds for the other entry writers.
    char b[640];
    // The optional fields follow the index, so that both nulls and values are read. Article 30 has
    // an image and a promotion, article 31 has neither.
    std::snprintf(
        b, sizeof b,
        R"({"id":"%s","codigo_barras":"779%010d","codigo_interno":"INT-%d","descripcion":"Alimento balanceado perro adulto %d kg sabor carne","marca":"Marca %d","rubro":"Alimentos","imagen_url":%s,"precio_costo":%d,"precio_venta":%d,"precio_promocional":%s,"promocion_desde":%s,"promocion_hasta":%s,"activo":%s,"version":%d,"stock_actual":%d,"updated_at":"2024-05-01T10:00:00.000000Z"})",
        uuid('a', i).c_str(), i, i, i % 25, i % 40, i % 3 ? "null" : R"("https://cdn.example/img/articulo.jpg")",
        100 * (i % 977) + 50, 180 * (i % 977) + 90, i % 10 ? "null" : "1999.9",
        i % 10 ? "null" : R"("2024-05-01T00:00:00Z")", i % 10 ? "null" : R"("2024-05-31T23:59:59Z")",
        i % 50 ? "true" : "false", 1 + i % 3, i % 100);
    o += b;
}

void cliente(QByteArray& o, int i) {
    char b[512];
    std::snprintf(
        b, sizeof b,
        R"({"id":"%s","nombre":"Cliente número %d","dni_cuit":"20%08d3","condicion_iva":"%s","direccion":"Av. Siempre Viva %d","telefono":"11%08d","email":"cliente%d@ejemplo.com","zona":"Zona %d","porcentaje_descuento":%d,"activo":true,"limite_cuenta_corriente":%s,"version":1})",
        uuid('c', i).c_str(), i, i, i % 4 ? "consumidor_final" : "responsable_inscripto", i, i, i, i % 9, i % 15,
        i % 2 ? "null" : "500000");
    o += b;
}

void caja(QByteArray& o, int i) {
    char b[512];
    // Only the last register stays open; its closing amounts and closing time go out as null.
    const bool cerrada = i + 1 < kCajas;
    std::snprintf(
        b, sizeof b,
        R"({"id":"%s","monto_inicial":%d,"monto_final_declarado":%s,"monto_final_calculado":%s,"diferencia":%s,"estado":"%s","device_id":"%s","nombre_dispositivo":"Caja %d","created_at":"2024-04-%02dT09:00:00.000000Z","cerrada_at":%s})",
        uuid('k', i).c_str(), 10000 + i, cerrada ? "150000" : "null", cerrada ? "150500" : "null",
        cerrada ? "-500" : "null", cerrada ? "cerrada" : "abierta", uuid('d', i % 5).c_str(), i % 5, 1 + i % 28,
        cerrada ? R"("2024-04-01T20:00:00Z")" : "null");
    o += b;
}

// Movements are dealt round the registers, five to each: register 0 gets numbers 0, 2000, 4000,
// 6000 and 8000.
void movimiento(QByteArray& o, int i) {
    char b[400];
    std::snprintf(
        b, sizeof b,
        R"({"id":"%s","caja_id":"%s","tipo":"%s","monto":%d,"nota":%s,"created_at":"2024-04-%02dT12:%02d:00Z"})",
        uuid('m', i).c_str(), uuid('k', i % kCajas).c_str(), i % 2 ? "ingreso" : "retiro", 500 + i,
        i % 3 ? R"("Cambio para el día")" : "null", 1 + i % 28, i % 60);
    o += b;
}

void venta(QByteArray& o, int i) {
    char b[512];
    // One sale in four names a customer. The quoted id is a temporary string that lives until the
    // end of this call, so its pointer may be used here but not kept. One in five carries a
    // discount of 300: sale 5 has subtotal 3005 and total 2705.
    std::snprintf(
        b, sizeof b,
        R"({"id":"%s","numero":%d,"cliente_id":%s,"forma_pago":"efectivo","tipo_comprobante":"X","subtotal":%d,"descuento":%d,"total":%d,"device_id":"%s","created_at":"2024-04-%02dT15:%02d:00-03:00"})",
        uuid('v', i).c_str(), i + 1, i % 4 ? "null" : ("\"" + uuid('c', i % kClientes) + "\"").c_str(), 3000 + i,
        i % 5 ? 0 : 300, 3000 + i - (i % 5 ? 0 : 300), uuid('d', i % 5).c_str(), 1 + i % 28, i % 60);
    o += b;
}

void item(QByteArray& o, int i) {
    char b[400];
    std::snprintf(b, sizeof b,
                  R"({"id":"%s","venta_id":"%s","articulo_id":"%s","cantidad":%d,"precio_unitario":%d,"subtotal":%d})",
                  uuid('i', i).c_str(), uuid('v', i / 3).c_str(), uuid('a', (i * 7) % kArticulos).c_str(), 1 + i % 3,
                  1000 + i % 977, (1 + i % 3) * (1000 + i % 977));
    o += b;
}

QByteArray respuestaGrande() {
    QByteArray o;
    // Reserving up front spares repeated reallocation and copying while the text grows.
    o.reserve(48 << 20);
    o += R"({"changes":{)";
    lista(o, "articulos", kArticulos, &articulo);
    o += ',';
    lista(o, "clientes", kClientes, &cliente);
    o += ',';
    lista(o, "cajas", kCajas, &caja);
    o += ',';
    lista(o, "caja_movimientos", kMovimientos, &movimiento);
    o += ',';
    lista(o, "ventas", kVentas, &venta);
    o += ',';
    lista(o, "venta_items", kItems, &item);
    o += R"(},"server_time":"2024-05-01T12:00:00.123456+00:00"})";
    return o;
}

// The peak resident memory of the process, in MB.
double picoMb() {
    // The kernel gives this figure in kB: 204800 becomes 200 MB. It covers the whole life of the
    // process, so the answer's text and the fake backend count too. Where the line can't be read,
    // getrusage stands in.
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linea : estado.readAll().split('\n')) {
            if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// Carries the last iteration's results from the benchmark to main. As ok starts out false, a run
// in which the benchmark was filtered out also ends with exit code 1.
struct Medida {
    double segundos = 0;
    double picoMb = 0;
    qint64 esperaMaximaMs = 0;
    double cpuMaximaMs = 0;
    bool ok = false;
};
Medida g_medida;

void pullCompleto(benchmark::State& state) {
    const QByteArray cuerpo = respuestaGrande();
    // The handler setup captures the body by reference; cuerpo is declared first and so outlives
    // the backend.
    bench::BackendAparte backend(
        [&cuerpo](FakeBackend& b) { b.on("GET", "/sync/pull", FakeResponse::bytes(200, cuerpo, "application/json")); });
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
        QCoro::waitFor(db->customSelect(QStringLiteral("SELECT 1")));  // opened and created before the clock runs
        auto api = std::make_shared<ApiClient>(backend.url());
        api->setToken(QStringLiteral("tok-bench"));
        SyncService servicio(
            db, api, [] { return std::optional<SyncService::Sesion>(SyncService::Sesion{QStringLiteral("t-1")}); });

        state.ResumeTiming();

        QElapsedTimer total;
        total.start();
        // The heartbeat starts right before the cycle, so the setup above does not count as a
        // stall. waitFor runs an event loop on this thread while the cycle is under way.
        bench::Latido latido;
        bool ok = true;
        try {
            QCoro::waitFor(servicio.sincronizar());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            ok = false;
        }
        // Lateness and elapsed time are read before the row count below, whose own wait would
        // otherwise be added to them.
        const qint64 peor = latido.peor();
        const double segundos = double(total.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        // A cycle can end without an exception and still store too little, so the sale lines, the
        // last list of the answer, are counted.
        if (ok && QCoro::waitFor(db->localVentaItems().count()) != kItems) {
            state.SkipWithError("faltan filas");
            ok = false;
        }
        g_medida = {segundos, picoMb(), peor, latido.peorCpuMs(), ok};
        db->close();
        // The library stops its timer itself after the last iteration, so the pause has to be
        // undone before the loop ends.
        state.ResumeTiming();
    }
    state.counters["MB_pico"] = g_medida.picoMb;
    state.counters["espera_UI_ms"] = double(g_medida.esperaMaximaMs);
    state.counters["espera_UI_cpu_ms"] = g_medida.cpuMaximaMs;
}

}  // namespace

// Wall time is reported because the work is spread over several threads and this one's processor
// time would miss part of it.
BENCHMARK(pullCompleto)->Name("pull_completo")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    if (g_medida.ok)
        std::printf("pull: %.2f s, %.0f MB peak, longest UI stall %lld ms\n", g_medida.segundos, g_medida.picoMb,
                    static_cast<long long>(g_medida.esperaMaximaMs));
    // The exit code tells whether the cycle completed with its sale lines stored; the time and
    // memory goals don't affect it.
    return g_medida.ok ? 0 : 1;
}
