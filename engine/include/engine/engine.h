#pragma once
// The running engine: the view that shows the application's root widget, the plug-in registrars,
// the messenger and the next-frame callback the host uses to show its window.
#include "engine/export.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class QWindow;

namespace engine {

class BinaryMessenger;
class PluginRegistrar;

class ENGINE_EXPORT Engine : public QObject {
    Q_OBJECT
public:
    // Creates the view (a plain widget of viewSize logical pixels, not yet shown) and becomes the current
    // engine. A root given to runApp before any engine existed is adopted now.
    explicit Engine(const QSize& viewSize = QSize(1280, 720), QObject* parent = nullptr);
    // Runs the application's shutdown (engine::setShutdownHandler) when this is the current engine, then
    // destroys the registrars (and so the plug-ins), then the view with the root.
    ~Engine() override;

    // The most recently created engine still alive, or nullptr.
    static Engine* current();
    // The engine whose view this is, or nullptr.
    static Engine* ofView(const QWidget* view);

    QWidget* view() const;
    QWidget* root() const;

    // Puts the root into the view, filling it; an earlier root is deleted. This is what runApp does.
    void setRoot(QWidget* root);

    // Makes the view a frameless child window of the native window `parent` (a HWND on Windows) that Qt knows
    // as its parent: pop-ups open at their fields, the keyboard reaches the view when the host gives it the
    // focus, and a geometry the host gives the view's native window is followed. The view is shown inside it,
    // on screen once the parent is; the host keeps it filling its client area. False, with the view left as it
    // was, when there is no parent or the platform cannot wrap a foreign window.
    bool embedInNativeWindow(WId parent);

    // Called once, on the event loop, after the next frame with application content has been painted.
    // While the view's window is hidden that frame is ready once the content is there: the window paints it
    // as the host shows it, once, so a host keeps its window hidden until then. Replaces a callback that has
    // not fired yet. Setting it forces a frame.
    void setNextFrameCallback(std::function<void()> callback);
    void forceRedraw();

    // Runs `callback` once the view's first frame is on screen (painted in its shown window), at once when it
    // already is; dropped when a non-null `context` is destroyed first. See engine::afterFirstFrame.
    void afterFirstFrame(QObject* context, std::function<void()> callback);

    // One registrar per plug-in name, created on first request, owned by the engine.
    PluginRegistrar* registrarForPlugin(const QString& name);
    QStringList registeredPlugins() const;  // in order of first request

    BinaryMessenger* messenger() const;

    // Whether the application gave up its start-up (engine::failStartup), and why; a failure during the entry
    // point itself is reported this way, before any host could connect to startupFailed.
    bool hasStartupFailed() const { return m_startupFailed; }
    QString startupFailureReason() const { return m_startupFailureReason; }
    void reportStartupFailure(const QString& reason);

signals:
    // The application gave up its start-up (engine::failStartup).
    void startupFailed(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleFrame();
    void drawFrame();
    void watchForFirstFrame();
    void firstFrameShown();

    bool viewOnScreen() const;

    QPointer<QWidget> m_view;
    std::unique_ptr<QWindow> m_nativeParent;  // destroyed after the view, whose window is its child
    QPointer<QWidget> m_root;
    std::function<void()> m_nextFrame;
    bool m_frameScheduled = false;
    bool m_firstFrameShown = false;
    QPointer<QWindow> m_exposedWindow;  // the view's window, watched until its first exposure
    struct AfterFirstFrame {
        QPointer<QObject> context;
        bool withContext;
        std::function<void()> callback;
    };
    std::vector<AfterFirstFrame> m_afterFirstFrame;
    std::map<QString, PluginRegistrar*> m_registrars;
    QStringList m_registrationOrder;
    bool m_startupFailed = false;
    QString m_startupFailureReason;
};

}  // namespace engine
