// Features form a tree. A file of app/screens/<area>/ includes its own area, the shared pieces of
// screens/comun/, the section registry (screens/secciones.h) and the layers under the screens; a shared piece
// includes no area. The application frame, screens/comun/marco/, sits under both: it includes neither the rest of
// comun nor an area. Only the registry, at the root of app/screens, includes every area. Read from the real
// source tree, so a new include that crosses areas fails here with its file and line.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// The layers a screen may include, besides screens/comun/ (the frame included) and the registry.
const QStringList kCapasPermitidas = {"core", "models", "services", "repositories", "providers", "sesion",
                                      "controllers", "documentos"};
const QString kRegistro = QStringLiteral("screens/secciones.h");
const QString kComun = QStringLiteral("comun");
const QString kMarco = QStringLiteral("comun/marco");

// The folder of app/screens a path (relative to app/) belongs to, "comun/marco" for the frame; none for a file
// at the root of app/screens or outside it.
std::optional<QString> areaDe(const QString& ruta) {
    const QStringList partes = ruta.split(QLatin1Char('/'));
    if (partes.size() < 3 || partes[0] != QLatin1String("screens")) return std::nullopt;
    if (partes.size() > 3 && partes[1] == kComun && partes[2] == QLatin1String("marco")) return kMarco;
    return partes[1];
}

// Whether a file of `area` may include `destino` (both relative to app/).
bool permitida(const QString& area, const QString& destino) {
    if (destino == kRegistro) return true;
    if (const auto otra = areaDe(destino)) {
        if (*otra == area || *otra == kMarco) return true;
        return *otra == kComun && area != kMarco;
    }
    const QString capa = destino.section(QLatin1Char('/'), 0, 0);
    return destino.contains(QLatin1Char('/')) && kCapasPermitidas.contains(capa);
}

// What a quoted include names, relative to app/: the path as written when it starts at app/ (the include
// root), or resolved against the including file's folder. None for a header outside app/ (generated ones).
std::optional<QString> destinoDe(const QDir& app, const QString& incluyente, const QString& escrito) {
    if (QFileInfo::exists(app.filePath(escrito))) return QDir::cleanPath(escrito);
    const QString junto = QDir::cleanPath(QFileInfo(app.filePath(incluyente)).dir().filePath(escrito));
    if (!QFileInfo::exists(junto)) return std::nullopt;
    const QString relativa = app.relativeFilePath(junto);
    if (relativa.startsWith(QLatin1String(".."))) return std::nullopt;
    return relativa;
}

// "app/screens/<area>/<file>:<line>: <the include>" for every include that breaks the rule, by file and line.
QStringList inclusionesCruzadas(const QDir& app) {
    static const QRegularExpression inclusion(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    std::vector<std::tuple<QString, int, QString>> cruzadas;
    QDirIterator it(app.filePath(QStringLiteral("screens")), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = app.relativeFilePath(it.next());
        const auto area = areaDe(archivo);
        if (!area) {  // the root holds the registry and nothing else
            if (QFileInfo(archivo).completeBaseName() != QLatin1String("secciones"))
                cruzadas.emplace_back(archivo, 0, QStringLiteral("(the root of app/screens holds only the registry)"));
            continue;
        }
        QFile f(app.filePath(archivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(archivo);
        int numero = 0;
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine()).trimmed();
            ++numero;
            const auto m = inclusion.match(linea);
            if (!m.hasMatch()) continue;
            const auto destino = destinoDe(app, archivo, m.captured(1));
            const bool bien = !destino || permitida(*area, *destino);
            if (!bien) cruzadas.emplace_back(archivo, numero, linea);
        }
    }
    std::sort(cruzadas.begin(), cruzadas.end());
    QStringList lineas;
    for (const auto& [archivo, numero, linea] : cruzadas)
        lineas << QStringLiteral("app/%1:%2: %3").arg(archivo).arg(numero).arg(linea);
    return lineas;
}

TEST(ArbolDeInclusiones, laReglaDeCadaCarpeta) {
    struct Caso {
        const char* area;
        const char* destino;
        bool permitida;
    };
    const Caso casos[] = {
        {"caja", "screens/caja/leer_monto.h", true},
        {"caja", "screens/comun/pagina_pendiente.h", true},
        {"caja", "screens/comun/marco/app_scaffold.h", true},
        {"caja", "screens/secciones.h", true},
        {"caja", "controllers/caja_controller.h", true},
        {"caja", "sesion/usuario_actual.h", true},
        {"caja", "documentos/factura_pdf.h", true},
        {"caja", "screens/dispositivos/dispositivos_list_screen.h", false},
        {"caja", "screens/otra_raiz.h", false},
        {"caja", "startup/main_app.h", false},
        {"comun", "screens/secciones.h", true},
        {"comun", "screens/home/home_screen.h", false},
        {"comun", "screens/comun/marco/sesion_navegacion.h", true},
        {"comun/marco", "screens/comun/marco/app_sidebar.h", true},
        {"comun/marco", "screens/secciones.h", true},
        {"comun/marco", "core/navigation/app_navigator.h", true},
        // The sync engine has a folder of its own in services/, the realtime client sits in core/realtime/.
        {"comun/marco", "controllers/sync_state.h", true},
        {"comun", "core/realtime/reverb_client.h", true},
        {"articulos", "core/realtime/reverb_client.h", true},
        {"caja", "services/sync/sync_service.h", true},
        {"comun/marco", "screens/comun/pagina_pendiente.h", false},
        {"comun/marco", "screens/home/home_screen.h", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(permitida(QString::fromLatin1(c.area), QString::fromLatin1(c.destino)), c.permitida)
            << c.area << " -> " << c.destino;
}

TEST(ArbolDeInclusiones, ningunAreaIncluyeOtra) {
    const QDir app(QStringLiteral(MORVANTEL_SOURCE_DIR "/app"));
    ASSERT_TRUE(QFileInfo::exists(app.filePath(kRegistro))) << qPrintable(app.path());
    const QStringList cruzadas = inclusionesCruzadas(app);
    EXPECT_TRUE(cruzadas.isEmpty()) << "Includes that cross areas (open another area's page through "
                                       "screens/secciones.h, move a piece two areas use to screens/comun/, keep the "
                                       "frame of screens/comun/marco/ off the rest of comun and the areas):\n"
                                    << qPrintable(cruzadas.join(QLatin1Char('\n')));
}

}  // namespace
