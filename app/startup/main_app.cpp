#include "startup/main_app.h"

#include "controllers/mensajes_controller.h"
#include "controllers/sync_controller.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/widgets/snack_host.h"
#include "screens/comun/marco/aviso_de_base_apartada.h"
#include "screens/gates/actualizacion_gate.h"
#include "screens/gates/contrato_gate.h"
#include "screens/splash/splash_screen.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void MainApp::prepararAplicacion() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Morvantel"));
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app) AppTheme::instalar(*app);

    // Spanish of Argentina only; Qt's own Spanish texts for its standard dialogs and menus.
    const QLocale esAr(QLocale::Spanish, QLocale::Argentina);
    QLocale::setDefault(esAr);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* nombre : {"qtbase", "qtmultimedia"}) {
        auto* traductor = new QTranslator(QCoreApplication::instance());
        if (traductor->load(esAr, QString::fromLatin1(nombre), QStringLiteral("_"), carpeta))
            QCoreApplication::installTranslator(traductor);
        else
            delete traductor;
    }
}

namespace {

// Lives as a child of the snack bar: its subscription ends with it.
class MensajesEnPantalla : public QObject {
public:
    explicit MensajesEnPantalla(SnackHost* snacks) : QObject(snacks) {
        m_ref.listen(mensajesProvider, [snacks](const QString& texto) {
            if (!texto.isEmpty()) snacks->mostrar(texto);
        });
    }

private:
    WidgetRef m_ref{this};
};

// Lives as a child of the shell: each damaged local database set aside is shown over it until it is closed.
class AvisosDeBaseApartada : public QObject {
public:
    explicit AvisosDeBaseApartada(AppShell* shell) : QObject(shell) {
        m_ref.listen(baseApartadaProvider, [shell](const std::optional<SqlDatabase::SetAsideFile>& archivo) {
            if (archivo) AvisoDeBaseApartada::mostrarEn(shell, *archivo);
        });
    }

private:
    WidgetRef m_ref{this};
};

}  // namespace

void MainApp::mostrarMensajes(AppShell* shell) {
    if (!shell) return;
    new MensajesEnPantalla(shell->snacks());
    new AvisosDeBaseApartada(shell);
}

AppShell* MainApp::build() {
    prepararAplicacion();
    auto* shell = new AppShell();
    shell->setWindowTitle(QStringLiteral("Morvantel"));
    // Both gates cover every page: the update gate outside, the contract gate inside it.
    auto* contrato = new ContratoGate(shell->area());
    auto* actualizacion = new ActualizacionGate(contrato, kNumeroDeBuild);
    shell->setContenido(actualizacion);
    mostrarMensajes(shell);
    shell->navegador()->resetTo({new SplashScreen()});
    return shell;
}
