// The catalogue page without the backend, over the local copy of catalogo_de_prueba.h (50,000 articles, or the size
// given as the first argument): the real ArticulosListScreen in a window, its repository on a closed port (no answer
// at all, so the list is the local table's). Per run, as a person uses the page:
// - abrir: from the page's opening (the empty search: every article) to its first rows painted (goal at 200,000:
//   within 150 ms; at 50,000 half of it);
// - the list scrolled from top a page at a time, then from its end back by rows;
// - tecleo: "linea042" typed in the search box at a person's pace, one key every kPausaMs; from the last key to the
//   list settled (the answer to the whole text listed, its first rows painted; goal 400 ms, at 50,000 half);
// - the longest turn of the UI thread (its CPU time) over all of it, the page's own first show left out (goal: under
//   16 ms), and the resident memory after the runs (goal 150 MB, at 50,000 half).
// Beside them, in the table only: the page's empty search itself (ArticulosRepository::listarCatalogo with no text)
// against SQLite reading every column of every article of the same file raw (vacia_ms, cruda_ms), and the resident
// memory before any page was opened and the part of it that is mapped files (MB_sin_pagina, MB_de_archivos); the
// longest turn of each part (vuelta_abrir_ms, vuelta_recorrer_ms, vuelta_tecleo_ms).
// The program ends with one summary line:
//     catalogo 200000: abrir A ms, tecleo T ms, la vuelta más larga S ms, M MB
#include "catalogo_de_prueba.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/widgets/campo_de_busqueda.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "latido.h"
#include "raw_sqlite.h"
#include "resumenes.h"
#include "screens/articulos/articulos_list_model.h"
#include "screens/articulos/articulos_list_screen.h"
#include "sesion/auth_controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;
double msDesde(Reloj::time_point t) { return std::chrono::duration<double, std::milli>(Reloj::now() - t).count(); }

const QString kTecleado = QStringLiteral("linea042");
// A person's pace: about five keys a second.
constexpr int kPausaMs = 180;
// How far the list is scrolled a page at a time (a whole catalogue of 200,000 would be 18,000 pages).
constexpr int kPaginasRecorridas = 600;

// A port on 127.0.0.1 that nothing listens on: every request is refused at once.
QString sinBackend() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 puerto = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1/api").arg(puerto);
}

// The resident memory of the process now, in MB: all of it, or one part (as "RssFile": pages of mapped files, the
// database's among them).
double residenteMb(const QByteArray& parte = "VmRSS") {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith(parte + ':'))
            return linea.mid(parte.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

UserModel duena() {
    UserModel u;
    u.id = QStringLiteral("u-bench");
    u.name = QStringLiteral("Ana Ríos");
    u.roles = {UserModel::kRolAdminComercio};
    u.tenantId = QStringLiteral("t-bench");
    return u;
}

// The articles of the catalogue whose description holds the typed line.
qsizetype filasDelTecleado() {
    qsizetype n = 0;
    for (int i = 0; i < bench::opciones().articulos; ++i) n += bench::linea(i / 7) == kTecleado;
    return n;
}

struct Catalogo {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(bench::conexion(dir.path()));
    FakeTimerSource timers;
    ProviderContainer container{
        ProviderContainerOptions{.retries = false},
        std::vector<Override>{
            temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
            authControllerProvider.overrideWithValue(Sesion::data(duena())),
            articulosRepositoryProvider.overrideWith([this, url = sinBackend()](Ref&) {
                return ArticulosRepository(ArticulosApiService(std::make_shared<ApiClient>(url)), db,
                                           [] { return std::optional<QString>(QStringLiteral("t-bench")); });
            })}};
    ProviderContainer* anterior = ProviderContainer::setCurrent(&container);
    std::unique_ptr<AppShell> ventana = std::make_unique<AppShell>();
    const qsizetype tecleadas = filasDelTecleado();

    // The process before any page was opened: the toolkit, the window, the filled local copy and SQLite's cache.
    double mbSinPagina = 0;

    Catalogo() {
        bench::llenarCatalogo(*db);
        ventana->resize(1280, 720);
        ventana->show();
        QCoreApplication::processEvents();
        mbSinPagina = residenteMb();
    }
    ~Catalogo() {
        ventana.reset();
        ProviderContainer::setCurrent(anterior);
    }

    // The longest turn of each part of a run: the opening, the scroll, the typing.
    enum Parte { abriendo, recorriendo, tecleando, kPartes };
    struct Medida {
        double abrirMs = 0;
        double tecleoMs = 0;
        std::array<double, kPartes> vueltaMs{};
        Parte parte = abriendo;
        qsizetype filas = 0;

        void anotar(double ms) { vueltaMs[parte] = std::max(vueltaMs[parte], ms); }
    };

    // One turn of the UI thread, its CPU time counted when `medir`.
    void vuelta(Medida& m, bool medir,
                QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents) {
        const double antes = bench::cpuDelHiloMs();
        QCoreApplication::processEvents(flags);
        if (medir) m.anotar(bench::cpuDelHiloMs() - antes);
    }
    // Turns until `ms` have passed.
    void esperar(Medida& m, int ms) {
        const auto hasta = Reloj::now() + std::chrono::milliseconds(ms);
        // Wakes the waiting turn often enough to end on time.
        QTimer despertador;
        despertador.start(2);
        while (Reloj::now() < hasta) vuelta(m, true);
    }

    // The page lists the answer of `filas` rows, and its first row's article is at hand to be painted. (Opened again,
    // the page shows the previous answer until the new one lands.)
    bool listaLaRespuesta(ArticulosListScreen* pagina, qsizetype filas) {
        ArticulosListModel* modelo = pagina->modelo();
        return !container.read(articulosListProvider).isLoading() && modelo->rowCount() == filas &&
               modelo->articulo(modelo->index(0)) != nullptr;
    }

    // Opens a fresh page over a fresh load of every article, scrolls it, then types the search.
    Medida usarLaPagina() {
        Medida m;
        // The page of the previous run goes first, and the filter back to no text, outside the measure.
        ventana->navegador()->resetTo({new QWidget});
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        container.read(articuloFiltersProvider.notifier()).setSearch(std::nullopt);
        container.invalidate(articulosListProvider);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

        const auto apertura = Reloj::now();
        auto* pagina = new ArticulosListScreen;
        ventana->navegador()->resetTo({pagina});
        // The page's own first show (its frame polished and laid out) is the opening of any page, not the list's:
        // its turns count in the time to the first rows, not as the longest turn.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        while (!listaLaRespuesta(pagina, bench::opciones().articulos)) vuelta(m, true);
        QListView* vista = pagina->vista();
        vista->viewport()->repaint();
        m.abrirMs = msDesde(apertura);
        m.filas = pagina->modelo()->rowCount();

        m.parte = recorriendo;
        QScrollBar* barra = vista->verticalScrollBar();
        const auto paso = [&](int valor) {
            const double antes = bench::cpuDelHiloMs();
            barra->setValue(valor);
            vista->viewport()->repaint();
            QCoreApplication::processEvents();
            m.anotar(bench::cpuDelHiloMs() - antes);
        };
        for (int v = 0, n = 0; v <= barra->maximum() && n < kPaginasRecorridas; v += barra->pageStep(), ++n) paso(v);
        paso(barra->maximum());
        for (int v = barra->maximum(), n = 0; v >= 0 && n < 2000; v -= barra->singleStep(), ++n) paso(v);
        esperar(m, kPausaMs);

        // Typed into the box as key events, one every kPausaMs; the page works between keys.
        m.parte = tecleando;
        CampoDeBusqueda* caja = pagina->busqueda();
        caja->setFocus();
        Reloj::time_point ultimaTecla;
        for (qsizetype i = 0; i < kTecleado.size(); ++i) {
            const QString letra = kTecleado.mid(i, 1);
            const double antes = bench::cpuDelHiloMs();
            ultimaTecla = Reloj::now();
            QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letra);
            QCoreApplication::sendEvent(caja, &pulsada);
            QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, letra);
            QCoreApplication::sendEvent(caja, &soltada);
            m.anotar(bench::cpuDelHiloMs() - antes);
            if (i + 1 < kTecleado.size()) esperar(m, kPausaMs);
        }
        while (!listaLaRespuesta(pagina, tecleadas)) vuelta(m, true);
        vista->viewport()->repaint();
        m.tecleoMs = msDesde(ultimaTecla);
        return m;
    }

    // The page's empty search, and the raw read of every column of every article, in turn.
    std::pair<double, double> vaciaYCruda() {
        bench::RawSqlite raw(db->filePath(), ajustes());
        sqlite3_stmt* todos = raw.prepare(LocalArticulos::schema().info().selectSql({}).first);
        ArticulosRepository repo = container.read(articulosRepositoryProvider);
        std::vector<double> vacia, cruda;
        unsigned long long suma = 0;
        for (int i = 0; i < 5; ++i) {
            auto inicio = Reloj::now();
            const ListaDeArticulos lista = QCoro::waitFor(repo.listarCatalogo(std::nullopt));
            vacia.push_back(msDesde(inicio));
            if (lista.size() != bench::opciones().articulos)
                std::fprintf(stderr, "la búsqueda vacía no dio cada artículo\n");
            inicio = Reloj::now();
            int rc;
            while ((rc = sqlite3_step(todos)) == SQLITE_ROW) suma += bench::leerFila(todos);
            raw.done(todos, rc);
            cruda.push_back(msDesde(inicio));
        }
        benchmark::DoNotOptimize(suma);
        return {bench::mediana(vacia), bench::mediana(cruda)};
    }
    bench::Ajustes ajustes() {
        const auto leer = [&](const char* pragma) {
            return fromSqlValue<qint64>(
                QCoro::waitFor(db->customSelect(QString::fromLatin1(pragma))).value(0).value(0));
        };
        return {leer("PRAGMA cache_size"), leer("PRAGMA mmap_size")};
    }
};

std::unique_ptr<Catalogo>& elCatalogo() {
    static std::unique_ptr<Catalogo> c;
    return c;
}
Catalogo& catalogo() {
    if (!elCatalogo()) elCatalogo() = std::make_unique<Catalogo>();
    return *elCatalogo();
}

void usarElCatalogo(benchmark::State& state) {
    Catalogo& c = catalogo();
    std::vector<double> abrir, tecleo;
    std::array<double, Catalogo::kPartes> peorVuelta{};
    qsizetype filas = 0;
    for (auto _ : state) {
        const auto medida = c.usarLaPagina();
        state.SetIterationTime(medida.abrirMs / 1000.0);
        abrir.push_back(medida.abrirMs);
        tecleo.push_back(medida.tecleoMs);
        for (int p = 0; p < Catalogo::kPartes; ++p) peorVuelta[p] = std::max(peorVuelta[p], medida.vueltaMs[p]);
        filas = medida.filas;
    }
    if (abrir.empty()) return;
    const double mb = residenteMb();
    const double mbArchivos = residenteMb("RssFile");
    const auto [vacia, cruda] = c.vaciaYCruda();
    state.counters["vacia_ms"] = vacia;
    state.counters["cruda_ms"] = cruda;
    state.counters["abrir_ms"] = bench::mediana(abrir);
    state.counters["tecleo_ms"] = bench::mediana(tecleo);
    const double peor = *std::max_element(peorVuelta.begin(), peorVuelta.end());
    state.counters["vuelta_mayor_ms"] = peor;
    state.counters["vuelta_abrir_ms"] = peorVuelta[Catalogo::abriendo];
    state.counters["vuelta_recorrer_ms"] = peorVuelta[Catalogo::recorriendo];
    state.counters["vuelta_tecleo_ms"] = peorVuelta[Catalogo::tecleando];
    state.counters["filas"] = double(filas);
    state.counters["MB"] = mb;
    state.counters["MB_sin_pagina"] = c.mbSinPagina;
    state.counters["MB_de_archivos"] = mbArchivos;
    char linea[200];
    std::snprintf(linea, sizeof linea,
                  "catalogo %d: abrir %.1f ms, tecleo %.1f ms, la vuelta más larga %.1f ms, %.0f MB",
                  bench::opciones().articulos, bench::mediana(abrir), bench::mediana(tecleo), peor, mb);
    bench::resumenes().push_back(linea);
}

}  // namespace

BENCHMARK(usarElCatalogo)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::leerOpciones(argc, argv);
    QApplication app(argc, argv);
    AppTheme::instalar(app);
    if (!bench::correrLosCasos(argc, argv)) return 1;
    elCatalogo().reset();
    bench::imprimirResumenes();
    return 0;
}
