#include "engine/engine.h"

#include "engine/binary_messenger.h"
#include "engine/plugin_registrar.h"
#include "engine/run_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtDebug>

#include <utility>

namespace engine {
namespace {

Engine*& currentEngine() {
    static Engine* engine = nullptr;
    return engine;
}

// A root handed to runApp while no engine exists.
QPointer<QWidget>& pendingRoot() {
    static QPointer<QWidget> root;
    return root;
}

constexpr char kEngineOfView[] = "morvantelEngine";

std::function<void()>& shutdownHandler() {
    static std::function<void()> handler;
    return handler;
}

// Taken out before it runs: whatever ends first, the other finds nothing to run.
void runShutdown() {
    if (const std::function<void()> handler = std::exchange(shutdownHandler(), nullptr)) handler();
}

}  // namespace

PluginRegistrar::PluginRegistrar(Engine* engine, QString name)
    : QObject(engine), m_engine(engine), m_name(std::move(name)) {
    setObjectName(m_name);
}

BinaryMessenger* PluginRegistrar::messenger() const { return &BinaryMessenger::instance(); }

QWidget* PluginRegistrar::view() const { return m_engine->view(); }

Engine::Engine(const QSize& viewSize, QObject* parent) : QObject(parent) {
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("engineView"));
    m_view->setProperty(kEngineOfView, QVariant::fromValue(static_cast<QObject*>(this)));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view->resize(viewSize);
    m_view->installEventFilter(this);  // its first show: see watchForFirstFrame
    currentEngine() = this;
    if (QWidget* waiting = pendingRoot().data()) {
        pendingRoot().clear();
        setRoot(waiting);
    }
}

Engine::~Engine() {
    if (currentEngine() == this) {
        // The application stops first, while its root, the plug-ins and the event loop are all still there.
        runShutdown();
        currentEngine() = nullptr;
    }
    if (m_root) m_root->removeEventFilter(this);
    m_nextFrame = nullptr;
    // Plug-ins first: they may still refer to the view.
    for (auto& [name, registrar] : m_registrars) delete registrar;
    m_registrars.clear();
    delete m_view.data();
}

Engine* Engine::current() { return currentEngine(); }

Engine* Engine::ofView(const QWidget* view) {
    return view ? qobject_cast<Engine*>(view->property(kEngineOfView).value<QObject*>()) : nullptr;
}

QWidget* Engine::view() const { return m_view.data(); }

QWidget* Engine::root() const { return m_root.data(); }

void Engine::setRoot(QWidget* root) {
    if (!m_view || root == m_root) return;
    if (QWidget* old = m_root.data()) {
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    m_root = root;
    if (!root) {
        m_view->setFocusProxy(nullptr);
        return;
    }
    root->setParent(m_view);
    m_view->layout()->addWidget(root);
    m_view->setFocusProxy(root);  // keyboard focus given to the view reaches the application
    root->show();
    root->installEventFilter(this);
    scheduleFrame();
}

bool Engine::embedInNativeWindow(WId parent) {
    if (!m_view || !parent) return false;
    std::unique_ptr<QWindow> host(QWindow::fromWinId(parent));
    if (!host) return false;
    // Set before the view's window is parented: as a window of its own it would get a caption and a frame.
    m_view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The host gives the view the focus when its own window is activated; showing the view activates nothing.
    m_view->setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->winId();
    m_view->windowHandle()->setParent(host.get());
    m_view->move(0, 0);
    m_nativeParent = std::move(host);  // an earlier parent has no child left and goes
    m_view->show();
    return true;
}

void Engine::setNextFrameCallback(std::function<void()> callback) {
    m_nextFrame = std::move(callback);
    scheduleFrame();
}

void Engine::forceRedraw() { scheduleFrame(); }

void Engine::scheduleFrame() {
    if (m_frameScheduled || !m_root) return;
    m_frameScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_frameScheduled = false;
        drawFrame();
    });
}

bool Engine::viewOnScreen() const {
    const QWindow* window = m_view->window()->windowHandle();
    return m_view->isVisible() && window && window->isExposed();
}

void Engine::drawFrame() {
    if (!m_root || !m_view) return;
    if (viewOnScreen()) {
        m_root->update();
        return;
    }
    if (!m_nextFrame) return;
    // The host keeps its window hidden until the first frame (a view embedded in it is shown, but not on
    // screen). That frame is ready now: the window paints it as it is shown. Drawn off screen first, the same
    // frame would be painted twice.
    std::exchange(m_nextFrame, nullptr)();
}

void Engine::afterFirstFrame(QObject* context, std::function<void()> callback) {
    if (!callback) return;
    if (m_firstFrameShown) {
        callback();
        return;
    }
    m_afterFirstFrame.push_back({context, context != nullptr, std::move(callback)});
}

void Engine::watchForFirstFrame() {
    if (m_firstFrameShown || m_exposedWindow) return;
    QWindow* window = m_view->window()->windowHandle();
    if (!window) return;
    m_exposedWindow = window;
    window->installEventFilter(this);
}

void Engine::firstFrameShown() {
    m_firstFrameShown = true;
    const auto waiting = std::exchange(m_afterFirstFrame, {});
    for (const AfterFirstFrame& w : waiting)
        if (!w.withContext || w.context) w.callback();
}

bool Engine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == m_root && m_nextFrame) {
        // Fire after this paint has finished, once.
        QTimer::singleShot(0, this, [callback = std::exchange(m_nextFrame, nullptr)] { callback(); });
    } else if (event->type() == QEvent::Show && watched == m_view) {
        watchForFirstFrame();
    } else if (event->type() == QEvent::Expose && watched == m_exposedWindow && m_exposedWindow->isExposed()) {
        // The window paints its frame while it handles this event; what waits for that frame runs after.
        m_exposedWindow->removeEventFilter(this);
        m_exposedWindow = nullptr;
        QTimer::singleShot(0, this, [this] { firstFrameShown(); });
    }
    return QObject::eventFilter(watched, event);
}

PluginRegistrar* Engine::registrarForPlugin(const QString& name) {
    auto it = m_registrars.find(name);
    if (it != m_registrars.end()) return it->second;
    auto* registrar = new PluginRegistrar(this, name);
    m_registrars.emplace(name, registrar);
    m_registrationOrder << name;
    return registrar;
}

QStringList Engine::registeredPlugins() const { return m_registrationOrder; }

BinaryMessenger* Engine::messenger() const { return &BinaryMessenger::instance(); }

void Engine::reportStartupFailure(const QString& reason) {
    m_startupFailed = true;
    m_startupFailureReason = reason;
    emit startupFailed(reason);
}

void runApp(QWidget* root) {
    if (!root) {
        qWarning("engine: runApp without a root widget");
        return;
    }
    if (Engine* engine = Engine::current()) {
        engine->setRoot(root);
        return;
    }
    QPointer<QWidget>& waiting = pendingRoot();
    if (waiting && waiting != root) waiting->deleteLater();
    if (root->parentWidget()) root->setParent(nullptr);
    root->hide();
    waiting = root;
}

void failStartup(const QString& reason) {
    qWarning().noquote() << "engine: the application's start-up failed:" << reason;
    if (Engine* engine = Engine::current()) engine->reportStartupFailure(reason);
}

void setShutdownHandler(std::function<void()> handler) {
    shutdownHandler() = std::move(handler);
    // Once per application object: the C interface makes a new one for a host that stopped every engine.
    static QPointer<QCoreApplication> watched;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && watched != app) {
        watched = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &runShutdown);
    }
}

QWidget* rootWidget() {
    if (Engine* engine = Engine::current()) return engine->root();
    return pendingRoot().data();
}

void afterFirstFrame(QObject* context, std::function<void()> callback) {
    if (Engine* engine = Engine::current()) {
        engine->afterFirstFrame(context, std::move(callback));
        return;
    }
    if (callback) callback();
}

}  // namespace engine
