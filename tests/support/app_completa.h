#pragma once
// The whole application in the test process: the real MainApp (gates, navigator, first page the splash) over the
// real state container, with only what a test on any machine needs put in place:
// - the backend: BackendDePrueba on a local FakeBackend (the shared REST client, and so the update check, point at it);
// - the user's home: a temporary folder made HOME for the run, so the local database lands in its "Documents"
//   folder, and the secure store (the real file store and cipher) in its user data folder;
// - the plug-ins: fakes on their channels (connectivity, URL launcher, sound), so the platform facades are the
//   real ones;
// - fake timers and clock only when the test gives them.
// It survives restarts: reiniciar() quits the application as the program does and starts it again over the same
// home and backend, so a stored token, the local copy and its queue are still there.
//
// Helpers act as a person does: type into a field, press a button, wait for a page, read the texts on screen.
// Fields and buttons are looked for first in the dialog on top, then in the top page, then anywhere visible in
// the window; a failed look-up fails the current test.
//
//     AppCompleta app;
//     app.ingresar();                                   // types e-mail and password, presses "Ingresar"
//     ASSERT_TRUE(app.esperarPagina<HomeScreen>());
//     app.backend().setAlcanzable(false);               // from now on no request gets an answer
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "support/async_test.h"
#include "support/backend_de_prueba.h"
#include "support/fake_backend.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class FileDialogs;
class QAbstractButton;
class QLineEdit;

namespace testing_support {

struct OpcionesDeAppCompleta {
    // When given, every timer of the application (container retries, screens, the synchroniser) runs on them
    // and the time is theirs; the test moves it with temporizadores->avanzar(...). Owned by the test.
    FakeTimerSource* temporizadores = nullptr;
    FakeClock* reloj = nullptr;
    // When given, the open and save dialogs of files are these (a FakeFileDialogs), owned by the test.
    FileDialogs* dialogosDeArchivo = nullptr;
    // The window's size (wide by default).
    QSize tamano{1280, 720};
    // Start at construction; false leaves it to iniciar() (to prepare the backend or the home first).
    bool iniciar = true;
};

class AppCompleta {
public:
    explicit AppCompleta(OpcionesDeAppCompleta opciones = {});
    ~AppCompleta();
    AppCompleta(const AppCompleta&) = delete;
    AppCompleta& operator=(const AppCompleta&) = delete;

    // ---- Life of the application ----
    // Starts the application: the Google sign-in listener, a new container, MainApp in a shown window.
    void iniciar();
    // Quits as the program does (the interface goes, writes in flight finish, the container is disposed).
    void cerrar();
    // cerrar() then iniciar(): the next run of the program on the same machine.
    void reiniciar();
    bool enMarcha() const { return m_shell != nullptr; }

    // ---- What lies around it ----
    BackendDePrueba& backend() { return m_backend; }
    FakeBackend& servidor() { return m_servidor; }
    ProviderContainer& contenedor();
    QString carpetaPersonal() const { return m_home.path(); }
    // Where the local database is (".../Documents/quelvora.sqlite").
    QString archivoDeBaseDeDatos() const;
    // The value stored under `clave` in the secure store, none when absent.
    std::optional<QString> guardadoSeguro(const QString& clave);

    // The machine's network connection as the connectivity plug-in reports it; a change is announced to the
    // application as the system would.
    void setConexionDelEquipo(bool conectado);
    // Addresses the application asked the system to open (browser, WhatsApp), oldest first.
    const QList<QUrl>& direccionesAbiertas() const { return m_direcciones; }

    // ---- The window ----
    AppShell* ventana() const { return m_shell; }
    AppNavigator* navegador() const;
    QWidget* tope() const;
    template <typename T>
    T* tope() const {
        return qobject_cast<T*>(tope());
    }
    // Runs the event loop until a page of class T is on top (and no longer, at most `ms`).
    template <typename T>
    T* esperarPagina(int ms = 5000) {
        esperarHasta([this] { return tope<T>() != nullptr; }, ms);
        return tope<T>();
    }
    bool esperar(const std::function<bool()>& condicion, int ms = 5000) { return esperarHasta(condicion, ms); }
    // Lets queued work run (nothing waits on real time).
    void procesar() { procesarEventos(); }

    // ---- Acting ----
    // Types `texto` into the field named `nombre` (a line edit, or a control holding one), replacing its text.
    void escribir(const QString& nombre, const QString& texto);
    // Presses Enter in that field.
    void enter(const QString& nombre);
    // Clicks the button named `nombreOTexto`, else the one showing that text (or tooltip); then lets the
    // event loop run.
    void tocar(const QString& nombreOTexto);
    // Signs in by typing the e-mail and password on the sign-in page (waiting for it) and pressing "Ingresar".
    void ingresar(const QString& email = BackendDePrueba::kEmail, const QString& password = BackendDePrueba::kPassword);

    // ---- Reading ----
    // The visible texts of the top page (or of the dialog over it), in the order of the widget tree: labels,
    // buttons, fields' texts; blank ones left out.
    QStringList textosVisibles() const;
    bool muestra(const QString& texto) const { return textosVisibles().contains(texto); }
    // The snack bar's text, empty when none is shown.
    QString snack() const;
    // The widget named `nombre` where a person would look (see above); nullptr when there is none.
    QWidget* buscar(const QString& nombre) const;
    QAbstractButton* boton(const QString& nombreOTexto) const;
    // The line edit of the field named `nombre` (the field itself, or the one inside it); fails the test when none.
    QLineEdit* campo(const QString& nombre) const;

private:
    void registrarPlugins();
    void quitarPlugins();
    QList<QWidget*> raices() const;

    OpcionesDeAppCompleta m_opciones;
    QTemporaryDir m_home;
    QByteArray m_entornoPrevio[3];
    bool m_entornoHabiaValor[3] = {};
    QString m_carpetasPrevias;  // Windows: the user's folders before this home
    FakeBackend m_servidor;
    BackendDePrueba m_backend{m_servidor};
    std::unique_ptr<ProviderContainer> m_contenedor;
    ProviderContainer* m_contenedorPrevio = nullptr;
    AppShell* m_shell = nullptr;
    std::unique_ptr<QObject> m_plugins;  // owner of the fake plug-ins' handlers
    QStringList m_conexion{QStringLiteral("wifi")};
    QList<QUrl> m_direcciones;
};

}  // namespace testing_support
