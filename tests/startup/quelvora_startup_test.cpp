// The real program over a copy of the runnable tree: what a broken ".env" does to the process.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

#if defined(Q_OS_WIN)
const QString kPrograma = QStringLiteral("quelvora.exe");
#else
const QString kPrograma = QStringLiteral("quelvora");
#endif

// Where the probe is loaded from: preloaded on Linux; on Windows, which preloads nothing, as the generic plug-in in
// the "generic" folder beside it (tests/support/sonda_arranque).
void cargarLaSonda(QProcessEnvironment& entorno) {
#if defined(Q_OS_WIN)
    QDir carpeta = QFileInfo(QStringLiteral(MORVANTEL_SONDA_ARRANQUE)).absoluteDir();
    carpeta.cdUp();
    entorno.insert(QStringLiteral("QT_PLUGIN_PATH"), QDir::toNativeSeparators(carpeta.absolutePath()));
    entorno.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("sonda_arranque"));
#else
    entorno.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MORVANTEL_SONDA_ARRANQUE));
#endif
}

// On Windows the host embeds the view in its own native window: the program runs on Qt's Windows platform
// (the suite runs on a screen of its own there), whatever this run's platform is.
void plataformaDelPrograma(QProcessEnvironment& entorno) {
#if defined(Q_OS_WIN)
    entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
#else
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#endif
}

bool copiarArbol(const QString& origen, const QString& destino) {
    QDirIterator it(origen, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = QDir(origen).relativeFilePath(ruta);
        const QString nueva = QDir(destino).filePath(relativa);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(nueva)) return false;
        } else if (!QFile::copy(ruta, nueva)) {
            return false;
        }
    }
    return true;
}

// Runs quelvora from a copy of the tree whose ".env" holds `env` (or is missing); gives the exit code, or -1
// when the program was still running after `ms`.
int ejecutar(const std::optional<QByteArray>& env, int ms) {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    EXPECT_TRUE(copiarArbol(QStringLiteral(MORVANTEL_BIN_DIR), dir.path()));
    const QString rutaEnv = dir.filePath(QStringLiteral("data/assets/.env"));
    QFile::remove(rutaEnv);
    if (env) {
        QFile f(rutaEnv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*env);
    }
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    plataformaDelPrograma(entorno);
    entorno.insert(QStringLiteral("HOME"), dir.path());  // the secure store and Documents stay in the sandbox
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("share")));
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(dir.path());
    proceso.start(dir.filePath(kPrograma), {});
    EXPECT_TRUE(proceso.waitForStarted(5000));
    if (!proceso.waitForFinished(ms)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        return -1;
    }
    return proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -2;
}

// Runs the build's quelvora in a fresh home up to the first frame of the sign-in page on screen, with the
// start-up probe preloaded (tests/support/sonda_arranque); gives the probe's report (empty when none came).
QJsonObject primerCuadroDelIngreso(const QString& geometrias = {},
                                   const QProcessEnvironment& extra = QProcessEnvironment()) {
    QTemporaryDir casa;
    EXPECT_TRUE(casa.isValid());
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    for (const QString& clave : extra.keys()) entorno.insert(clave, extra.value(clave));
    plataformaDelPrograma(entorno);
    entorno.insert(QStringLiteral("HOME"), casa.path());
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), casa.filePath(QStringLiteral("share")));
    cargarLaSonda(entorno);
    entorno.insert(QStringLiteral("MORVANTEL_SONDA_INFORME"), casa.filePath(QStringLiteral("informe.json")));
    entorno.insert(QStringLiteral("MORVANTEL_SONDA_PAGINA"), QStringLiteral("LoginScreen"));
    entorno.insert(QStringLiteral("MORVANTEL_SONDA_GEOMETRIAS"), geometrias);
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(casa.path());
    proceso.start(QDir(QStringLiteral(MORVANTEL_BIN_DIR)).filePath(kPrograma), {});
    EXPECT_TRUE(proceso.waitForStarted(5000));
    if (!proceso.waitForFinished(30000)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        ADD_FAILURE() << "no first frame of the sign-in page";
        return {};
    }
    QFile informe(casa.filePath(QStringLiteral("informe.json")));
    if (!informe.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(informe.readAll()).object();
}

TEST(QuelvoraStartup, ElIngresoSePintaUnaSolaVezAntesDeVerse) {
    const QJsonObject informe = primerCuadroDelIngreso();
    ASSERT_FALSE(informe.isEmpty());
    EXPECT_EQ(informe.value(QStringLiteral("pinturas")).toInt(), 1);
}

// The client area of the program's 1280 x 720 window: all of it on Linux, whose window is its content; on
// Windows what the frame of the host's native window leaves.
QSize areaDeLaVentana() {
#if defined(Q_OS_WIN)
    RECT marco{};
    AdjustWindowRectEx(&marco, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return {1280 - int(marco.right - marco.left), 720 - int(marco.bottom - marco.top)};
#else
    return {1280, 720};
#endif
}

// The very first frame already has the brand panel (5/9 of the window's width) beside the form column, not a
// frame laid out for another width.
TEST(QuelvoraStartup, ElPrimerCuadroDelIngresoYaTieneElPanelDeMarcaAlLado) {
    const QJsonObject informe = primerCuadroDelIngreso(QStringLiteral("panelDeMarca,columnaFormulario"));
    const QJsonObject g = informe.value(QStringLiteral("geometrias")).toObject();
    const QJsonArray panel = g.value(QStringLiteral("panelDeMarca")).toArray();
    const QJsonArray columna = g.value(QStringLiteral("columnaFormulario")).toArray();
    ASSERT_EQ(panel.size(), 4) << "no brand panel in the first frame";
    ASSERT_EQ(columna.size(), 4);
    const QSize area = areaDeLaVentana();
    EXPECT_EQ(panel[0].toInt(), 0);
    EXPECT_EQ(panel[3].toInt(), area.height());
    EXPECT_NEAR(panel[2].toInt(), area.width() * 5 / 9, 1);
    EXPECT_EQ(columna[0].toInt(), panel[2].toInt());
    EXPECT_EQ(columna[0].toInt() + columna[2].toInt(), area.width());
}

// Where the system has no PT Sans (as on Windows), the program draws with the bundled files.
TEST(QuelvoraStartup, SinPtSansEnElSistemaDibujaConLasFuentesIncluidas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A font configuration without any system font.
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig><cachedir>%1</cachedir></fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    const QJsonObject informe = primerCuadroDelIngreso({}, extra);
    ASSERT_FALSE(informe.isEmpty());
#if defined(Q_OS_WIN)
    // A font added from a file is held in memory there: the page's family is one the program added itself.
    QStringList agregadas;
    for (const auto& f : informe.value(QStringLiteral("familiasDeLaAplicacion")).toArray()) agregadas << f.toString();
    EXPECT_TRUE(agregadas.contains(QStringLiteral("PT Sans"))) << agregadas.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(informe.value(QStringLiteral("familiaDeLaPagina")).toString(), QStringLiteral("PT Sans"));
#else
    QStringList fuentes;
    for (const auto& f : informe.value(QStringLiteral("fuentes")).toArray())
        fuentes << QFileInfo(f.toString()).fileName();
    EXPECT_TRUE(fuentes.contains(QStringLiteral("PT_Sans-Web-Regular.ttf")))
        << fuentes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fuentes.contains(QStringLiteral("PT_Sans-Web-Bold.ttf")))
        << fuentes.join(QLatin1Char(' ')).toStdString();
#endif
}

// Sound, PDF, printing and TLS are loaded when first used, not for the first page.
TEST(QuelvoraStartup, AlPrimerCuadroNoEstanLasBibliotecasPesadas) {
    const QJsonObject informe = primerCuadroDelIngreso();
    const QJsonArray bibliotecas = informe.value(QStringLiteral("bibliotecas")).toArray();
    ASSERT_FALSE(bibliotecas.isEmpty());
    const QStringList pesadas{QStringLiteral("Qt6Multimedia"),   QStringLiteral("Qt6Pdf"),
                              QStringLiteral("Qt6PrintSupport"), QStringLiteral("libssl."),
                              QStringLiteral("/tls/"),           QStringLiteral("qschannelbackend")};
    for (const auto& b : bibliotecas)
        for (const QString& pesada : pesadas) EXPECT_FALSE(b.toString().contains(pesada)) << b.toString().toStdString();
}

TEST(QuelvoraStartup, EnvVacioOAusenteTerminaConCodigoUno) {
    EXPECT_EQ(ejecutar(QByteArray(), 20000), 1);
    EXPECT_EQ(ejecutar(std::nullopt, 20000), 1);
}

TEST(QuelvoraStartup, EnvDeUnaLineaSigueCorriendo) {
    EXPECT_EQ(ejecutar(QByteArray("APP_NAME=Morvantel\n"), 1500), -1);
}

}  // namespace
