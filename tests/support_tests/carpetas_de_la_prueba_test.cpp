// Every test binary keeps its files in a home of its own, made by the test main: the local database's Documents and
// the secure store's data folder are there on every platform, also where the system's known folders give them
// (Windows), so two tests run side by side never share a file.
#include "core/carpetas/carpetas_del_usuario.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

QString casaDeLaPrueba() { return QDir::tempPath() + QStringLiteral("/morvantel-test-home-"); }

TEST(CarpetasDeLaPrueba, losDocumentosYLosDatosEstanEnLaCasaDeLaPrueba) {
    for (const QString& carpeta : {carpetas::documentos(), carpetas::datosDelUsuario()}) {
        SCOPED_TRACE(carpeta.toStdString());
        EXPECT_TRUE(QDir::cleanPath(carpeta).startsWith(QDir::cleanPath(casaDeLaPrueba()), Qt::CaseInsensitive));
    }
}

TEST(CarpetasDeLaPrueba, unaRedireccionSeDeshaceConLaRaizQueDevuelve) {
    QTemporaryDir otra;
    const QString antes = carpetas::documentos();
    const QString previa = carpetas::redirigirParaPruebas(otra.path());
    EXPECT_EQ(carpetas::documentos(), QDir(otra.path()).filePath(QStringLiteral("Documents")));
    EXPECT_EQ(carpetas::datosDelUsuario(), QDir(otra.path()).filePath(QStringLiteral("AppData/Roaming")));
    carpetas::redirigirParaPruebas(previa);
    EXPECT_EQ(carpetas::documentos(), antes);
}

}  // namespace
