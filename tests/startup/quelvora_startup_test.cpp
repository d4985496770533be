// The real program over a copy of the runnable tree: what a broken ".env" does to the process.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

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
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("HOME"), dir.path());  // the secure store and Documents stay in the sandbox
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("share")));
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(dir.path());
    proceso.start(dir.filePath(QStringLiteral("quelvora")), {});
    EXPECT_TRUE(proceso.waitForStarted(5000));
    if (!proceso.waitForFinished(ms)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        return -1;
    }
    return proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -2;
}

TEST(QuelvoraStartup, EnvVacioOAusenteTerminaConCodigoUno) {
    EXPECT_EQ(ejecutar(QByteArray(), 20000), 1);
    EXPECT_EQ(ejecutar(std::nullopt, 20000), 1);
}

TEST(QuelvoraStartup, EnvDeUnaLineaSigueCorriendo) {
    EXPECT_EQ(ejecutar(QByteArray("APP_NAME=Morvantel\n"), 1500), -1);
}

}  // namespace
