// Two answers as large as the client reads, from the fake backend on a thread of its own: a list of 1,000,000
// items read into records, and a /me with 1,000,000 roles read into the signed-in user and shown as the top bar
// shows its roles. Goal: no stall of the UI thread over 16 ms (the heartbeat of latido.h records its worst lateness
// while each answer is requested, parsed, read and freed), as bench_pull measures it; espera_UI_cpu_ms is its
// processor-time measure, which leaves out the time the thread waited for a processor on a loaded machine.
#include "core/json/lectura.h"
#include "core/network/rest.h"
#include "models/user_model.h"

#include "backend_aparte.h"
#include "latido.h"
#include "resumenes.h"
#include "support/fake_backend.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>

using testing_support::FakeBackend;
using testing_support::FakeResponse;

namespace {

constexpr int kElementos = 1000000;

// {"data":[{"id":0,"nombre":"Elemento 0"},...]}: about 40 MB, within the client's bound.
QByteArray listaGrande() {
    QByteArray o;
    o.reserve(48 << 20);
    o += R"({"data":[)";
    char b[96];
    for (int i = 0; i < kElementos; ++i) {
        std::snprintf(b, sizeof b, R"(%s{"id":%d,"nombre":"Elemento %d"})", i ? "," : "", i, i);
        o += b;
    }
    o += "]}";
    return o;
}

QByteArray meConMuchosRoles() {
    QByteArray o;
    o.reserve(56 << 20);
    o += R"({"id":"u-1","name":"Ana","email":"ana@ejemplo.com","roles":[)";
    char b[96];
    for (int i = 0; i < kElementos; ++i) {
        std::snprintf(b, sizeof b, R"(%s{"slug":"rol-%d","name":"Rol %d"})", i ? "," : "", i, i);
        o += b;
    }
    o += R"(],"permissions":[]})";
    return o;
}

struct Elemento {
    qint64 id = 0;
    QString nombre;
    static Elemento fromJson(const Json& json) {
        return {leer::entero(leer::objeto(json), "id"), leer::texto(json, "nombre")};
    }
};

qint64 g_peorLista = 0;
qint64 g_peorMe = 0;
double g_peorCpu = 0;

void respuestaGrande(benchmark::State& state) {
    bench::BackendAparte backend([](FakeBackend& b) {
        b.on("GET", "/elementos", FakeResponse::bytes(200, listaGrande(), "application/json"));
        b.on("GET", "/me", FakeResponse::bytes(200, meConMuchosRoles(), "application/json"));
    });
    ApiClientOptions opciones;
    opciones.receiveTimeout = std::chrono::seconds(60);
    ApiClient api(backend.url(), opciones);
    for (auto _ : state) {
        // What was read is the caller's: it is kept past the measure, as a page keeps what it shows.
        {
            bench::Latido latido;
            const auto elementos = QCoro::waitFor(
                rest::leido(api.get(QStringLiteral("/elementos")), rest::listaEn("data", &Elemento::fromJson)));
            if (elementos.size() != kElementos) state.SkipWithError("faltan elementos");
            g_peorLista = latido.peor();
            g_peorCpu = latido.peorCpuMs();
        }
        {
            bench::Latido latido;
            const UserModel usuario = QCoro::waitFor(rest::leido(api.get(QStringLiteral("/me")), &UserModel::fromJson));
            if (usuario.roleNames.size() != kElementos) state.SkipWithError("faltan roles");
            benchmark::DoNotOptimize(usuario.displayRole());
            g_peorMe = latido.peor();
            g_peorCpu = std::max(g_peorCpu, latido.peorCpuMs());
        }
    }
    state.counters["espera_UI_lista_ms"] = double(g_peorLista);
    state.counters["espera_UI_me_ms"] = double(g_peorMe);
    state.counters["espera_UI_cpu_ms"] = g_peorCpu;
}

}  // namespace

BENCHMARK(respuestaGrande)->Name("respuesta_grande")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    std::printf("respuesta %d elementos: la vuelta más larga %lld ms\n", kElementos,
                static_cast<long long>(std::max(g_peorLista, g_peorMe)));
    return 0;
}
