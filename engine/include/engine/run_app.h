#pragma once
// Called by the application with its root widget.
#include "engine/export.h"

#include <functional>

class QObject;
class QString;
class QWidget;

namespace engine {

// Puts root into the current engine's view, filling it; the engine owns it from then on and deletes an
// earlier root. Without an engine (tests, tools) the root is kept hidden and unparented until an engine
// is created, which then adopts it; rootWidget() reaches it meanwhile, and a later runApp replaces
// (deletes) it.
ENGINE_EXPORT void runApp(QWidget* root);

// Called by the application when its start-up cannot go on and no page will ever be shown (the host keeps
// its window hidden until the first frame): the current engine reports Engine::startupFailed, on which a host
// ends with exit code 1. Without an engine it is only logged.
ENGINE_EXPORT void failStartup(const QString& reason);

// The root in force: the current engine's, else the one waiting for an engine; nullptr when none.
ENGINE_EXPORT QWidget* rootWidget();

// Runs `callback` on the event loop once the application's first frame is on screen, so that work the first
// page does not need (and the libraries it loads) does not hold that frame back. At once when the frame is
// already shown, or when there is no engine (tests, tools). Dropped when a non-null `context` is destroyed first.
ENGINE_EXPORT void afterFirstFrame(QObject* context, std::function<void()> callback);

// Called by the application with what it does before it stops (its writes in flight finish, its services go),
// while its root is still in the view. Runs once, at the first of: the host stopping the current engine (it
// destroys its view controller) and the end of the main loop (QCoreApplication::aboutToQuit), which a host
// with a message loop of its own never reaches. A later call replaces a handler that has not run yet.
ENGINE_EXPORT void setShutdownHandler(std::function<void()> handler);

}  // namespace engine
