#pragma once
// Base of the application's pages: a widget with its own work (WidgetConTareas: the busy flag, the guarded
// continuations, the snack bar and the dialogs) that reaches its navigator.
//
// Every asynchronous continuation first checks that its page is still shown. Shown means abierta(): the
// page still exists and the navigator page that holds it (the page itself, or a frame around it) is still
// in the stack; a page covered by others counts, a page that left and waits for deletion does not. A page
// outside every navigator (not pushed yet, inside a dialog card, in a test) counts as shown while it exists,
// so a task that ends before the push still lands. A control inside a page is no Screen: it derives from
// WidgetConTareas and its results land while its page is shown.
//
//   // Await a task; its value goes to the page, a failure to the log. (What a list or detail page shows
//   // comes from a provider through AsyncPane; this is for one-off requests.)
//   alTerminar(m_ref.read(impresionPdfProvider).printPdf(m_bytes, m_adjunto.nombreDeArchivo()), [](bool) {},
//              [this](const QString& error) { mostrarSnack(QStringLiteral("No se pudo imprimir: ") + error); });
//
//   // Busy until the task ends; the failure, as the page words it.
//   alTerminar(controlador().cerrar(*contado),
//              [this, ocupado = marcarOcupado()](const CajaModel& cerrada) { mostrarResultadoCierre(cerrada); },
//              [this](const std::exception_ptr& e) { mostrarError(e); });
//
//   // A result that arrives through a callback rather than a task.
//   callbacks.onError = mientrasAbierta([this](const QString& mensaje) { mostrarSnack(mensaje); });
//
// No page writes its own QPointer checks. The task itself must not refer to the page or its members: it
// runs to its end even after the page is gone (a write is never cut short by a closed page). A service read
// from the container lives as long as the container keeps it; where a rebuild may replace it meanwhile, the
// task takes a copy (ForgotPasswordScreen::enviar).
#include "core/navigation/widget_con_tareas.h"

#include <QWidget>

class AppNavigator;

class Screen : public WidgetConTareas {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    AppNavigator* navegador() const;
    // True while this page is the top of its navigator.
    bool esTopmost() const;
    // Still shown (see above): what every continuation checks before it touches the page.
    bool abierta() const;
};
