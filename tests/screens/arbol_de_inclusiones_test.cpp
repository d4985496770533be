// Features form a tree. A file of app/screens/<area>/ includes its own area, the shared pieces of
// screens/comun/, the section registry (screens/secciones.h) and the layers under the screens; a shared piece
// includes no area. The application frame, screens/comun/marco/, sits under both: it includes neither the rest of
// comun nor an area. Only the registry, at the root of app/screens, includes every area. Read from the real
// source tree, so a new include that crosses areas fails here with its file and line. Beneath the screens, two pairs
// of folders run one way (dosParesDeCarpetasVanEnUnSentido).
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
const QStringList kCapasPermitidas = {"core",      "models", "services",    "repositories",
                                      "providers", "sesion", "controllers", "documentos"};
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

struct Inclusion {
    int numero;                      // its line
    QString linea;                   // as written
    std::optional<QString> destino;  // relative to app/, none for a header outside it
};

// Every quoted include of `archivo` (relative to app/).
std::vector<Inclusion> inclusionesDe(const QDir& app, const QString& archivo) {
    static const QRegularExpression inclusion(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    std::vector<Inclusion> todas;
    QFile f(app.filePath(archivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(archivo);
    int numero = 0;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        ++numero;
        const auto m = inclusion.match(linea);
        if (m.hasMatch()) todas.push_back({numero, linea, destinoDe(app, archivo, m.captured(1))});
    }
    return todas;
}

// "app/screens/<area>/<file>:<line>: <the include>" for every include that breaks the rule, by file and line.
QStringList inclusionesCruzadas(const QDir& app) {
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
        for (const Inclusion& i : inclusionesDe(app, archivo))
            if (i.destino && !permitida(*area, *i.destino)) cruzadas.emplace_back(archivo, i.numero, i.linea);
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

// Two pairs of folders under the screens run one way. The widgets lie under the navigation: the shell hands the
// dialog layer and the snack bar what they need, and the page bar that pops its page is the navigation's. The
// session lies between the app-wide providers of providers/base/, which it reads, and the data providers, which read
// it: its sign-in providers are its own.
struct Sentido {
    const char* desde;  // a folder of app/
    const char* nunca;  // what it never includes
    const char* salvo;  // the part of `nunca` it may include
};
const Sentido kSentidos[] = {
    {"core/widgets", "core/navigation", nullptr},
    {"sesion", "providers", "providers/base"},
    {"providers/base", "sesion", nullptr},
};

bool dentro(const QString& ruta, const char* carpeta) {
    return carpeta && ruta.startsWith(QString::fromLatin1(carpeta) + QLatin1Char('/'));
}

// The rule that a file's include (both relative to app/) runs against, if any.
const Sentido* contraElSentido(const QString& archivo, const QString& destino) {
    for (const Sentido& s : kSentidos)
        if (dentro(archivo, s.desde) && dentro(destino, s.nunca) && !dentro(destino, s.salvo)) return &s;
    return nullptr;
}

TEST(ArbolDeInclusiones, dosParesDeCarpetasVanEnUnSentido) {
    struct Caso {
        const char* archivo;
        const char* destino;
        bool contra;
    };
    const Caso casos[] = {
        {"core/widgets/snack_host.cpp", "core/navigation/app_shell.h", true},
        {"core/widgets/dialog_host.h", "core/async/resultado_pendiente.h", false},
        {"core/navigation/app_shell.cpp", "core/widgets/snack_host.h", false},
        {"sesion/auth_controller.cpp", "providers/auth_providers.h", true},
        {"sesion/auth_controller.cpp", "sesion/auth_providers.h", false},
        {"sesion/auth_providers.h", "providers/base/api_client_provider.h", false},
        {"providers/caja_providers.h", "sesion/usuario_actual.h", false},
        {"providers/base/realtime_providers.h", "sesion/usuario_actual.h", true},
        {"providers/base_de_datos.h", "sesion/usuario_actual.h", false},  // a folder, not a prefix of a name
    };
    for (const Caso& c : casos)
        EXPECT_EQ(contraElSentido(QString::fromLatin1(c.archivo), QString::fromLatin1(c.destino)) != nullptr, c.contra)
            << c.archivo << " -> " << c.destino;

    const QDir app(QStringLiteral(MORVANTEL_SOURCE_DIR "/app"));
    QStringList contra;
    for (const Sentido& s : kSentidos) {
        const QString carpeta = app.filePath(QString::fromLatin1(s.desde));
        ASSERT_TRUE(QFileInfo(carpeta).isDir()) << s.desde;
        QDirIterator it(carpeta, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString archivo = app.relativeFilePath(it.next());
            for (const Inclusion& i : inclusionesDe(app, archivo))
                if (i.destino && contraElSentido(archivo, *i.destino))
                    contra << QStringLiteral("app/%1:%2: %3").arg(archivo).arg(i.numero).arg(i.linea);
        }
    }
    contra.sort();
    EXPECT_TRUE(contra.isEmpty()) << "Includes that run back (core/widgets includes nothing of core/navigation; "
                                     "sesion/ reads only providers/base/, which reads nothing of sesion/):\n"
                                  << qPrintable(contra.join(QLatin1Char('\n')));
}

}  // namespace
