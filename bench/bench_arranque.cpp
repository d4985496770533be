// Start-up of the real program against two bare Qt windows built beside it, in turns so that all three see the
// same load: ventana_pelada (an empty window, no text: the toolkit's floor) and ventana_de_ingreso (the sign-in
// page at its simplest, in PT Sans: the fair yardstick, which starts the fonts as the program must). Each is
// measured from the moment the process is started to its first frame on screen (the program's sign-in page, each
// run in a fresh home, so signed out), with its CPU time and resident memory then. A probe preloaded into all
// three (tests/support/sonda_arranque) reports the frame and ends the process. Offscreen unless QT_QPA_PLATFORM
// says otherwise (xcb on an Xvfb display works too). Goal: within 1.3x the fair yardstick in time, CPU and
// memory. The program ends with one summary line per case.
#include "resumenes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Medida {
    double ms = 0;         // start to the first frame on screen
    double cpuMs = 0;      // CPU time of the process (all threads) up to that frame
    double hastaQtMs = 0;  // start to the QApplication (loading and linking the libraries)
    double rssMb = 0;
    int bibliotecas = 0;
};

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

qint64 ahoraNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One run of `programa` in a fresh home, up to the first frame of `pagina`.
std::optional<Medida> correr(const QString& programa, const QString& pagina) {
    QTemporaryDir casa;
    if (!casa.isValid()) return std::nullopt;
    const QDir dir(casa.path());
    for (const char* sub : {".local/share", ".config", ".cache", "run"}) dir.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString informe = dir.filePath(QStringLiteral("informe.json"));

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (!entorno.contains(QStringLiteral("QT_QPA_PLATFORM")))
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("HOME"), casa.path());
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral(".local/share")));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral(".config")));
    entorno.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral(".cache")));
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    entorno.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MORVANTEL_SONDA_ARRANQUE));
    entorno.insert(QStringLiteral("MORVANTEL_SONDA_INFORME"), informe);
    entorno.insert(QStringLiteral("MORVANTEL_SONDA_PAGINA"), pagina);

    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(casa.path());
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    const qint64 inicio = ahoraNs();
    proceso.start(programa, {});
    if (!proceso.waitForFinished(60000)) {
        proceso.kill();
        proceso.waitForFinished();
        return std::nullopt;
    }
    QFile archivo(informe);
    if (!archivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject r = QJsonDocument::fromJson(archivo.readAll()).object();
    Medida m;
    m.ms = double(r.value(QStringLiteral("cuadroNs")).toString().toLongLong() - inicio) / 1e6;
    m.cpuMs = double(r.value(QStringLiteral("cpuNs")).toString().toLongLong()) / 1e6;
    m.hastaQtMs = double(r.value(QStringLiteral("aplicacionNs")).toString().toLongLong() - inicio) / 1e6;
    m.rssMb = r.value(QStringLiteral("rssKb")).toDouble() / 1024.0;
    m.bibliotecas = int(r.value(QStringLiteral("bibliotecas")).toArray().size());
    return m;
}

void arranque(benchmark::State& state) {
    const QString programa = QStringLiteral(MORVANTEL_QUELVORA);
    const QString pelada = QStringLiteral(MORVANTEL_VENTANA_PELADA);
    const QString ingreso = QStringLiteral(MORVANTEL_VENTANA_DE_INGRESO);
    // Once each before measuring: the libraries and the assets in the page cache.
    if (!correr(programa, QStringLiteral("LoginScreen")) || !correr(pelada, QStringLiteral("ventanaPelada")) ||
        !correr(ingreso, QStringLiteral("ventanaDeIngreso"))) {
        state.SkipWithError("no first frame (is the probe preloaded and the runnable tree built?)");
        return;
    }
    std::vector<double> ms, peladaMs, ingresoMs, cpu, ingresoCpu, rss, peladaRss, ingresoRss, hastaQt, peladaHastaQt;
    int bibliotecas = 0, peladaBibliotecas = 0, ingresoBibliotecas = 0;
    for (auto _ : state) {
        const auto a = correr(programa, QStringLiteral("LoginScreen"));
        const auto b = correr(pelada, QStringLiteral("ventanaPelada"));
        const auto c = correr(ingreso, QStringLiteral("ventanaDeIngreso"));
        if (!a || !b || !c) {
            state.SkipWithError("a run ended without its first frame");
            return;
        }
        state.SetIterationTime(a->ms / 1000.0);
        ms.push_back(a->ms);
        peladaMs.push_back(b->ms);
        ingresoMs.push_back(c->ms);
        cpu.push_back(a->cpuMs);
        ingresoCpu.push_back(c->cpuMs);
        rss.push_back(a->rssMb);
        peladaRss.push_back(b->rssMb);
        ingresoRss.push_back(c->rssMb);
        hastaQt.push_back(a->hastaQtMs);
        peladaHastaQt.push_back(b->hastaQtMs);
        bibliotecas = a->bibliotecas;
        peladaBibliotecas = b->bibliotecas;
        ingresoBibliotecas = c->bibliotecas;
    }
    const double x = mediana(ms), y = mediana(peladaMs), z = mediana(ingresoMs);
    const double cx = mediana(cpu), cz = mediana(ingresoCpu);
    state.counters["arranque_ms"] = x;
    state.counters["pelada_ms"] = y;
    state.counters["ingreso_ms"] = z;
    state.counters["cpu_ms"] = cx;
    state.counters["ingreso_cpu_ms"] = cz;
    state.counters["hasta_qapplication_ms"] = mediana(hastaQt);
    state.counters["pelada_hasta_qapplication_ms"] = mediana(peladaHastaQt);
    state.counters["memoria_mb"] = mediana(rss);
    state.counters["pelada_memoria_mb"] = mediana(peladaRss);
    state.counters["ingreso_memoria_mb"] = mediana(ingresoRss);
    state.counters["bibliotecas"] = bibliotecas;
    state.counters["pelada_bibliotecas"] = peladaBibliotecas;
    state.counters["ingreso_bibliotecas"] = ingresoBibliotecas;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    char linea[320];
    std::snprintf(linea, sizeof linea,
                  "arranque: %.0f ms, ventana pelada %.0f ms, ratio %.2f; ventana de ingreso %.0f ms, ratio %.2f; "
                  "cpu %.0f ms, ingreso cpu %.0f ms, ratio %.2f; memoria %.1f MB, %.1f MB, ingreso %.1f MB",
                  x, y, ratio(x, y), z, ratio(x, z), cx, cz, ratio(cx, cz), mediana(rss), mediana(peladaRss),
                  mediana(ingresoRss));
    bench::resumenes().push_back(linea);
}

}  // namespace

BENCHMARK(arranque)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    bench::imprimirResumenes();
    return bench::resumenes().empty() ? 1 : 0;
}
