// Common main of every test binary: a QApplication on the offscreen platform, a pinned time zone, the es_AR locale
// and a home folder of its own.
#include "core/carpetas/carpetas_del_usuario.h"
#include "support/zona_del_proceso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <ctime>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Argentina (UTC-3, no daylight saving) unless a run asks for another zone (in the form this platform reads).
    QByteArray zona = qgetenv("MORVANTEL_TEST_TZ");
    if (zona.isEmpty()) zona = testing_support::kZonaArgentina;
    qputenv("TZ", zona);
    tzset();
    // Whatever a test forgets to point elsewhere (the local database in Documents, the secure store, the
    // settings) lands in a temporary home, never in the files of the user who runs the tests.
    QTemporaryDir casa(QDir::tempPath() + QStringLiteral("/morvantel-test-home-XXXXXX"));
    if (casa.isValid()) {
        const QByteArray ruta = QFile::encodeName(casa.path());
        qputenv("HOME", ruta);
        qputenv("XDG_CONFIG_HOME", ruta + "/.config");
        qputenv("XDG_DATA_HOME", ruta + "/.local/share");
        qputenv("XDG_CACHE_HOME", ruta + "/.cache");
        qputenv("XDG_DOCUMENTS_DIR", ruta + "/Documents");
#ifdef _WIN32
        // Windows takes them from its known folders, which no variable moves.
        carpetas::redirigirParaPruebas(casa.path());
#endif
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    // What the last test handed to deleteLater (a network manager, whose thread would otherwise go on delivering
    // events after the application object is gone) goes while the application still lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return resultado;
}
