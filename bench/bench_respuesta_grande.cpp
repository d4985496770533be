// Two answers as large as the client reads, from the fake backend on a thread of its own: a list of 1,000,000
// items read into records, and a /me with 1,000,000 roles read into the signed-in user and shown as the top bar
// shows its roles. Goal: no stall of the UI thread over 16 ms (a 10 ms timer on the UI thread records its worst
// lateness while each answer is requested, parsed, read and freed), as bench_pull measures it. On a loaded machine the
// lateness also counts the time the thread waited for a processor: espera_UI_cpu_ms leaves that out (of each beat's
// lateness, at most the processor time the thread used since the beat before).
#include "core/json/lectura.h"
#include "core/network/rest.h"
#include "models/user_model.h"

#include "support/fake_backend.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <time.h>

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

// The fake backend on a thread of its own, so that its sending does not count as the application's stall.
class BackendAparte {
public:
    BackendAparte() {
        m_hilo.start();
        m_contexto.moveToThread(&m_hilo);
        QMetaObject::invokeMethod(
            &m_contexto,
            [this] {
                m_backend = std::make_unique<FakeBackend>();
                m_backend->on("GET", "/elementos", FakeResponse::bytes(200, listaGrande(), "application/json"));
                m_backend->on("GET", "/me", FakeResponse::bytes(200, meConMuchosRoles(), "application/json"));
                m_url = m_backend->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BackendAparte() {
        QMetaObject::invokeMethod(&m_contexto, [this] { m_backend.reset(); }, Qt::BlockingQueuedConnection);
        m_hilo.quit();
        m_hilo.wait();
    }
    QString url() const { return m_url; }

private:
    QThread m_hilo;
    QObject m_contexto;
    std::unique_ptr<FakeBackend> m_backend;
    QString m_url;
};

// The processor time the calling thread has used, in microseconds.
qint64 cpuDelHiloUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The UI thread's heartbeat: a 10 ms timer whose worst lateness is the longest stall.
class Latido {
public:
    Latido() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { marcar(); });
        m_reloj.start();
        m_cpuAnterior = cpuDelHiloUs();
        m_timer.start();
    }
    qint64 peor() {
        marcar();
        m_timer.stop();
        return m_peor;
    }
    double peorCpuMs() const { return double(m_peorCpu) / 1000.0; }

private:
    void marcar() {
        const qint64 ahora = m_reloj.elapsed();
        const qint64 cpu = cpuDelHiloUs();
        m_peor = std::max(m_peor, ahora - m_anterior - 10);
        m_peorCpu = std::max(m_peorCpu, std::min((ahora - m_anterior - 10) * 1000, cpu - m_cpuAnterior));
        m_anterior = ahora;
        m_cpuAnterior = cpu;
    }
    QElapsedTimer m_reloj;
    QTimer m_timer;
    qint64 m_anterior = 0;
    qint64 m_peor = 0;
    qint64 m_cpuAnterior = 0;
    qint64 m_peorCpu = 0;
};

qint64 g_peorLista = 0;
qint64 g_peorMe = 0;
double g_peorCpu = 0;

void respuestaGrande(benchmark::State& state) {
    BackendAparte backend;
    ApiClientOptions opciones;
    opciones.receiveTimeout = std::chrono::seconds(60);
    ApiClient api(backend.url(), opciones);
    for (auto _ : state) {
        // What was read is the caller's: it is kept past the measure, as a page keeps what it shows.
        {
            Latido latido;
            const auto elementos = QCoro::waitFor(
                rest::leido(api.get(QStringLiteral("/elementos")), rest::listaEn("data", &Elemento::fromJson)));
            if (elementos.size() != kElementos) state.SkipWithError("faltan elementos");
            g_peorLista = latido.peor();
            g_peorCpu = latido.peorCpuMs();
        }
        {
            Latido latido;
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("respuesta %d elementos: la vuelta más larga %lld ms\n", kElementos,
                static_cast<long long>(std::max(g_peorLista, g_peorMe)));
    return 0;
}
