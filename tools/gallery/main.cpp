// The gallery program: gallery [out-folder] [--only TEXT] [--list] [--assets FOLDER]
// Renders every registered entry, wide (1280x720) and narrow (800x720), to <out>/<name>-<w>x<h>.png.
// Hermetic, so that two runs give the same files: no entry reaches the network (an entry that opens a
// connection fails, see centinela.h), the clock of every entry stands still (contenedor_de_entrada.h), the
// animations too (every one shows its first frame), and the time zone is Argentina's whatever the machine's.
#include "centinela.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/network/api_client.h"
#include "core/platform/fakes/fake_animation_driver.h"
#include "core/theme/app_theme.h"
#include "engine/assets.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

void esperar(int ms) {
    QDeadlineTimer fin(ms);
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (!fin.hasExpired());
}

// The window as a person sees it: its widgets, and over them every pop-up it opened (a drop-down's list), each
// its own top-level window that a grab of the window leaves out.
QPixmap captura(QWidget& ventana) {
    QPixmap imagen = ventana.grab();
    QPainter p(&imagen);
    const QPoint origen = ventana.mapToGlobal(QPoint(0, 0));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &ventana || !w->isVisible() || w->windowType() != Qt::Popup) continue;
        p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origen, w->grab());
    }
    return imagen;
}

bool renderizar(const gallery::GalleryEntry& e, QSize tamano, const QString& carpeta) {
    const QString ruta =
        QDir(carpeta).filePath(QStringLiteral("%1-%2x%3.png").arg(e.name).arg(tamano.width()).arg(tamano.height()));
    bool ok, lista;
    {
        AppShell ventana;
        ventana.setWindowTitle(QStringLiteral("Morvantel"));
        ventana.resize(tamano);
        ventana.show();
        esperar(10);
        QWidget* pagina = e.builder(&ventana);
        if (pagina) ventana.navegador()->resetTo({pagina});
        esperar(60);
        // The entry's own condition, and no request in flight but those a fixed answer holds on purpose: an
        // answer that came a moment later would give another picture. A request to the sentinel is never
        // answered, and fails the entry anyway.
        const auto listo = [&] {
            return (!e.ready || e.ready(pagina)) && (ApiClient::enCurso() == gallery::RespuestasFijas::retenidos() ||
                                                     gallery::Centinela::instancia().alguna());
        };
        QDeadlineTimer limite(5000);
        for (lista = listo(); !lista && !limite.hasExpired(); lista = listo()) esperar(10);
        esperar(20);
        ok = captura(ventana).save(ruta);
    }
    // A connection the entry opened while it lived, or as its window went.
    esperar(10);
    const QStringList conexiones = gallery::Centinela::instancia().tomar();
    const bool bien = ok && lista && conexiones.isEmpty();
    std::printf("%s %s\n", bien ? "ok   " : "FALLO", qPrintable(ruta));
    // Its picture would depend on the moment it was taken.
    if (!lista) std::printf("      no quedó lista en 5 s\n");
    for (const QString& c : conexiones) std::printf("      abrió una conexión: %s\n", qPrintable(c));
    return bien;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // UTC-3 all year, as the tests run.
    qputenv("TZ", "<-03>3");
    tzset();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    QString salida = QStringLiteral("gallery-out");
    QString solo;
    QString assets = QStringLiteral(MORVANTEL_GALLERY_ASSETS_DIR);
    bool listar = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--only") && i + 1 < args.size())
            solo = args[++i];
        else if (a == QLatin1String("--assets") && i + 1 < args.size())
            assets = args[++i];
        else if (a == QLatin1String("--list"))
            listar = true;
        else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::printf("gallery [out-folder] [--only TEXT] [--list] [--assets FOLDER]\n");
            return 0;
        } else
            salida = a;
    }

    std::vector<gallery::GalleryEntry> lista = gallery::entradas();
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (listar) {
        for (const auto& e : lista) std::printf("%s\n", qPrintable(e.name));
        return 0;
    }
    engine::setAssetsFolder(assets);
    AppTheme::instalar(app);
    gallery::Centinela::instancia().instalar();
    FakeAnimationDriver animaciones;
    animaciones.install();
    if (!QDir().mkpath(salida)) {
        std::fprintf(stderr, "No se pudo crear %s\n", qPrintable(salida));
        return 1;
    }
    int fallas = 0, hechas = 0;
    for (const auto& e : lista) {
        if (!solo.isEmpty() && !e.name.contains(solo)) continue;
        for (QSize t : {QSize(1280, 720), QSize(800, 720)}) {
            fallas += renderizar(e, t, salida) ? 0 : 1;
            ++hechas;
        }
    }
    std::printf("%d imágenes en %s\n", hechas - fallas, qPrintable(QDir(salida).absolutePath()));
    return fallas == 0 ? 0 : 1;
}
