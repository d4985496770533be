/*
 * Runs the whole application inside the test process. The constructor points the home variables at
 * a temporary folder and registers fake plug-in handlers; iniciar() builds a container with its
 * overrides and shows the window, cerrar() ends that run, and the destructor puts the environment
 * back. m_shell doubles as the running flag, so window look-ups come back empty while it is null.
 * The acting helpers find a widget through raices(), send it Qt test events and then let the event
 * loop run, so that a test can read the result next.
 */
#include "support/app_completa.h"
#include "support/teclado.h"

#include "core/carpetas/carpetas_del_usuario.h"
#include "core/offline/app_database.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/texto_recortado.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/sync_providers.h"
#include "services/deep_link_service.h"
#include "services/secure_store/file_secure_store.h"
#include "services/secure_store/secret_cipher.h"
#include "sesion/auth_providers.h"
#include "startup/cierre.h"
#include "startup/main_app.h"

#include <engine/assets.h>
#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <utility>
#include <vector>

namespace testing_support {

namespace {

// The user's folders the application reaches: its home, and the XDG folders Qt derives the others from.
constexpr const char* kVariables[3] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// The deleter does nothing: the overrides want a shared_ptr, but the object belongs to the test,
// which must keep it alive until cerrar() has run.
template <typename T>
std::shared_ptr<T> sinDueno(T* objeto) {
    return std::shared_ptr<T>(objeto, [](T*) {});
}

// Drops the mnemonic marker Qt keeps in a button's text, so "&Guardar" is found as "Guardar".
QString sinAtajo(QString texto) { return texto.remove(QLatin1Char('&')); }

bool visibleEn(const QWidget* w, const QWidget* raiz) {
    // isVisibleTo() only looks at what lies between the widget and the root, so the root's own
    // visibility is asked separately.
    return w == raiz ? w->isVisible() : w->isVisibleTo(raiz) && raiz->isVisible();
}

// What a person reads on a widget, when it is text.
QString textoDe(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return sinAtajo(b->text());
    // A password field gives no text, since a person sees only its mask.
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
    if (const auto* t = qobject_cast<const TextoRecortado*>(w)) return t->text();
    return {};
}

// Depth first, each widget's text before those of its children, which gives the order
// textosVisibles() promises. The text of the root itself is not collected, and a hidden child is
// skipped with all that hangs from it.
void recorrer(const QWidget* raiz, const QWidget* w, QStringList& textos) {
    for (QObject* o : w->children()) {
        auto* hijo = qobject_cast<QWidget*>(o);
        if (!hijo || !hijo->isVisibleTo(raiz)) continue;
        const QString t = textoDe(hijo).trimmed();
        if (!t.isEmpty()) textos << t;
        recorrer(raiz, hijo, textos);
    }
}

}  // namespace

AppCompleta::AppCompleta(OpcionesDeAppCompleta opciones) : m_opciones(opciones) {
    EXPECT_TRUE(m_home.isValid());
    const QDir home(m_home.path());
    const QString valores[3] = {home.path(), home.filePath(QStringLiteral(".config")),
                                home.filePath(QStringLiteral(".local/share"))};
    for (int i = 0; i < 3; ++i) {
        // qgetenv() gives an empty value both for an unset variable and for one set to nothing;
        // this flag lets the destructor tell them apart and unset only the former.
        m_entornoHabiaValor[i] = qEnvironmentVariableIsSet(kVariables[i]);
        m_entornoPrevio[i] = qgetenv(kVariables[i]);
        qputenv(kVariables[i], QFile::encodeName(valores[i]));
    }
#ifdef _WIN32
    // Qt asks Windows itself for the user's folders, not these variables, so they are redirected
    // separately; the value returned is what the destructor hands back.
    m_carpetasPrevias = carpetas::redirigirParaPruebas(home.path());
#endif
    engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR));
    // The home and the handlers are in place before the first start, so that run already finds
    // them.
    registrarPlugins();
    if (m_opciones.iniciar) iniciar();
}

AppCompleta::~AppCompleta() {
    // The order matters: the application quits while its plug-ins and home still stand, then the
    // handlers go, then the variables. The temporary folder is deleted later, with the member
    // m_home.
    cerrar();
    quitarPlugins();
    for (int i = 0; i < 3; ++i) {
        if (m_entornoHabiaValor[i])
            qputenv(kVariables[i], m_entornoPrevio[i]);
        else
            qunsetenv(kVariables[i]);
    }
#ifdef _WIN32
    carpetas::redirigirParaPruebas(m_carpetasPrevias);
#endif
}

// ---- Life ---------------------------------------------------------------------------------------------------

void AppCompleta::iniciar() {
    // Starting twice is harmless: the running window and container are kept.
    if (m_shell) return;
    // As start-up does after ".env": the Google sign-in listener (on a free port), then the container and MainApp.
    DeepLinkService::reset();
    DeepLinkService::initialize(0);

    ProviderContainerOptions opciones;
    if (m_opciones.temporizadores) opciones.timers = m_opciones.temporizadores;
    const QString baseUrl = m_backend.baseUrl();
    // guardadoSeguro() builds its store from this same folder and cipher, which is how it can read
    // what the application wrote.
    const QString carpetaSegura = secure_store::FileSecureStore::defaultFolder();
    std::vector<Override> overrides{
        apiClientProvider.overrideWith([baseUrl](Ref&) { return std::make_unique<ApiClient>(baseUrl); }),
        // The real store and cipher in this home (the process-wide store is fixed at its first use).
        secureStorageServiceProvider.overrideWithValue(
            SecureStorageService(std::make_shared<secure_store::FileSecureStore>(
                                     carpetaSegura, secure_store::makePlatformCipher(carpetaSegura)),
                                 secure_store::systemMachineIdSource()))};
    // One fake serves both providers, so a single advance of its time moves the screens and the
    // synchroniser together.
    if (FakeTimerSource* t = m_opciones.temporizadores) {
        overrides.push_back(temporizadoresProvider.overrideWithValue(sinDueno<TimerSource>(t)));
        overrides.push_back(syncTimersProvider.overrideWithValue(sinDueno<TimerSource>(t)));
    }
    if (FakeClock* r = m_opciones.reloj) {
        overrides.push_back(relojProvider.overrideWithValue(sinDueno<Clock>(r)));
        overrides.push_back(syncClockProvider.overrideWithValue(sinDueno<Clock>(r)));
    }
    if (FileDialogs* d = m_opciones.dialogosDeArchivo)
        overrides.push_back(dialogosDeArchivoProvider.overrideWithValue(sinDueno<FileDialogs>(d)));
    m_contenedor = std::make_unique<ProviderContainer>(std::move(opciones), std::move(overrides));
    // Made current before MainApp::build(), so code that asks for the current container while the
    // window is built gets this one. The previous one is kept for cerrar() to put back.
    m_contenedorPrevio = ProviderContainer::setCurrent(m_contenedor.get());

    m_shell = MainApp::build();
    m_shell->resize(m_opciones.tamano);
    m_shell->show();
    m_shell->activateWindow();
    QApplication::setActiveWindow(m_shell);
    // Activation can arrive later through the event loop, and keyboard focus depends on it. The
    // result is ignored: where the window never becomes active, the start goes on after one
    // second.
    esperarHasta([this] { return m_shell->isActiveWindow(); }, 1000);
    procesarEventos();
}

void AppCompleta::cerrar() {
    // Lets the destructor call this after a test has already closed the application.
    if (!m_shell) return;
    // Cleared before the quit sequence runs events, so enMarcha() and the look-ups already answer
    // that nothing is running.
    AppShell* shell = std::exchange(m_shell, nullptr);
    // The quit sequence of the program; it also disposes the container.
    startup::cerrarAplicacion(shell, m_contenedor.release());
    ProviderContainer::setCurrent(m_contenedorPrevio);
    procesarEventos();
    DeepLinkService::reset();
}

void AppCompleta::reiniciar() {
    cerrar();
    iniciar();
}

ProviderContainer& AppCompleta::contenedor() {
    EXPECT_TRUE(m_contenedor) << "la aplicación no está en marcha";
    return *m_contenedor;
}

// Only composes the path; the file need not exist yet.
QString AppCompleta::archivoDeBaseDeDatos() const {
    return QDir(m_home.path()).filePath(QStringLiteral("Documents/") + QString::fromLatin1(AppDatabase::kFileName));
}

// Opens its own store over the folder instead of asking the container, so it also works between
// cerrar() and iniciar().
std::optional<QString> AppCompleta::guardadoSeguro(const QString& clave) {
    const QString carpeta = secure_store::FileSecureStore::defaultFolder();
    secure_store::FileSecureStore store(carpeta, secure_store::makePlatformCipher(carpeta));
    // Qualified because the member esperar(), which takes a condition, hides the free function for
    // coroutines.
    return testing_support::esperar(store.read(clave));
}

// ---- Plug-ins ------------------------------------------------------------------------------------------------

void AppCompleta::registrarPlugins() {
    namespace canales = engine::plugins;
    // Context object of the handlers below: destroying it in quitarPlugins() takes them down,
    // which must happen before this object dies because two of them capture `this`.
    m_plugins = std::make_unique<QObject>();
    engine::PlatformChannel(QString::fromLatin1(canales::kConnectivityChannel))
        .setMethodCallHandler(
            [this](const engine::MethodCall&, engine::MethodReply reply) { reply.success(m_conexion); },
            m_plugins.get());
    engine::PlatformChannel(QString::fromLatin1(canales::kUrlLauncherChannel))
        .setMethodCallHandler(
            [this](const engine::MethodCall& call, engine::MethodReply reply) {
                // Recorded and answered as a success, so no browser opens during a test.
                m_direcciones.append(QUrl(call.argument.toString()));
                reply.success(true);
            },
            m_plugins.get());
    engine::PlatformChannel(QString::fromLatin1(canales::kAudioPlayerChannel))
        .setMethodCallHandler([](const engine::MethodCall&, engine::MethodReply reply) { reply.success(true); },
                              m_plugins.get());
}

void AppCompleta::quitarPlugins() { m_plugins.reset(); }

void AppCompleta::setConexionDelEquipo(bool conectado) {
    // The handler of the connectivity channel answers with this same list, so it is updated before
    // the event goes out: a query made in response agrees with the announcement.
    m_conexion = conectado ? QStringList{QStringLiteral("wifi")} : QStringList{QStringLiteral("none")};
    engine::EventChannel(QString::fromLatin1(engine::plugins::kConnectivityEventsChannel)).send(m_conexion);
    procesarEventos();
}

// ---- The window ----------------------------------------------------------------------------------------------

AppNavigator* AppCompleta::navegador() const { return m_shell ? m_shell->navegador() : nullptr; }

QWidget* AppCompleta::tope() const { return navegador() ? navegador()->top() : nullptr; }

// The order decides who wins a repeated name: with "guardar" both in the dialog and in the page,
// the dialog's is found. The window comes last and catches what lies outside the other two.
QList<QWidget*> AppCompleta::raices() const {
    QList<QWidget*> r;
    if (!m_shell) return r;
    if (DialogCard* dialogo = m_shell->dialogos()->superior()) r << dialogo;
    if (QWidget* pagina = tope()) r << pagina;
    r << m_shell;
    return r;
}

QWidget* AppCompleta::buscar(const QString& nombre) const {
    for (QWidget* raiz : raices()) {
        // findChildren() does not include the widget it is called on, so the root is compared
        // first.
        if (raiz->objectName() == nombre && raiz->isVisible()) return raiz;
        for (QWidget* w : raiz->findChildren<QWidget*>(nombre))
            if (visibleEn(w, raiz)) return w;
    }
    return nullptr;
}

QAbstractButton* AppCompleta::boton(const QString& nombreOTexto) const {
    // A name wins over a text anywhere in the window. If the widget so named is not a button, the
    // cast gives null and the search by text goes on.
    if (auto* b = qobject_cast<QAbstractButton*>(buscar(nombreOTexto))) return b;
    for (QWidget* raiz : raices()) {
        for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>()) {
            if (!visibleEn(b, raiz)) continue;
            // The tooltip is how a button that shows only an icon can be found.
            if (sinAtajo(b->text()) == nombreOTexto || b->toolTip() == nombreOTexto) return b;
        }
    }
    return nullptr;
}

// ---- Acting --------------------------------------------------------------------------------------------------

QLineEdit* AppCompleta::campo(const QString& nombre) const {
    QWidget* w = buscar(nombre);
    auto* campo = qobject_cast<QLineEdit*>(w);
    // For a composite control, the first line edit inside it is used.
    if (!campo && w) campo = w->findChild<QLineEdit*>();
    if (!campo) ADD_FAILURE() << "No hay un campo visible llamado " << nombre.toStdString();
    return campo;
}

void AppCompleta::escribir(const QString& nombre, const QString& texto) {
    QLineEdit* campo = this->campo(nombre);
    if (!campo) return;
    // The old text is removed with keys and not with setText(), so the field emits the signals of
    // a user's edit. With an empty `texto` this leaves the field cleared.
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    testing_support::teclear(campo, texto);
    procesarEventos();
}

void AppCompleta::enter(const QString& nombre) {
    QLineEdit* campo = this->campo(nombre);
    if (!campo) return;
    QTest::keyClick(campo, Qt::Key_Return);
    procesarEventos();
}

void AppCompleta::tocar(const QString& nombreOTexto) {
    QAbstractButton* b = boton(nombreOTexto);
    if (!b) {
        ADD_FAILURE() << "No hay un botón visible llamado o rotulado " << nombreOTexto.toStdString();
        return;
    }
    // A disabled button fails the test without stopping here; the click is still sent.
    EXPECT_TRUE(b->isEnabled()) << "El botón " << nombreOTexto.toStdString() << " está deshabilitado";
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    procesarEventos();
}

void AppCompleta::ingresar(const QString& email, const QString& password) {
    // The first page is the splash, so the sign-in page may take a while; typing at once would
    // fail to find the fields.
    if (!esperarHasta([this] { return buscar(QStringLiteral("ingresar")) != nullptr; })) {
        ADD_FAILURE() << "La página de ingreso no apareció";
        return;
    }
    escribir(QStringLiteral("email"), email);
    escribir(QStringLiteral("password"), password);
    tocar(QStringLiteral("ingresar"));
}

// ---- Reading -------------------------------------------------------------------------------------------------

QStringList AppCompleta::textosVisibles() const {
    QStringList textos;
    if (!m_shell) return textos;
    // With a dialog open only its texts are read, so muestra() is false for a text that is only on
    // the page beneath.
    DialogCard* dialogo = m_shell->dialogos()->superior();
    QWidget* raiz = dialogo ? static_cast<QWidget*>(dialogo) : tope();
    if (raiz) recorrer(raiz, raiz, textos);
    return textos;
}

QString AppCompleta::snack() const {
    return m_shell && m_shell->snacks()->mostrando() ? m_shell->snacks()->texto() : QString();
}

}  // namespace testing_support
