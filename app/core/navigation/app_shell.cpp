/*
 * Builds the window's layers and keeps their size and stacking by hand, without a layout. The
 * content can be wrapped or unwrapped while running, and covers are kept sorted by `orden`. Adding
 * a cover or swapping the content ends by restacking, because a newly parented child lands on top
 * of its siblings.
 */
#include "core/navigation/app_shell.h"

#include "core/navigation/app_navigator.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"

#include <QChildEvent>

#include <algorithm>

namespace {
// A widget whose children all fill it: the navigator and the dialog layer above it.
class CapasLlenas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent*) override {
        // A child that is a window of its own is placed in screen coordinates, so it is left
        // alone.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) w->setGeometry(rect());
    }
};
}  // namespace

AppShell::AppShell(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);  // the page background of the theme
    m_area = new CapasLlenas(this);
    m_area->setObjectName(QStringLiteral("areaDePaginas"));
    m_navegador = new AppNavigator(m_area);
    m_navegador->setObjectName(QStringLiteral("navegador"));
    m_dialogos = new DialogHost(m_area);
    m_dialogos->setObjectName(QStringLiteral("dialogos"));
    m_contenido = m_area;
    m_snacks = new SnackHost(this);
    m_snacks->setObjectName(QStringLiteral("snacks"));
    // Every widget of the shell, covers included, reaches both layers.
    m_dialogos->servirA(this);
    m_snacks->servirA(this);
    apilar();
}

void AppShell::setContenido(QWidget* envoltorio) {
    if (!envoltorio) envoltorio = m_area;
    if (envoltorio == m_contenido) return;
    QWidget* anterior = m_contenido;
    if (envoltorio == m_area) m_area->setParent(this);
    envoltorio->setParent(this);
    m_contenido = envoltorio;
    m_contenido->setGeometry(rect());
    m_contenido->show();
    // A wrapper that still contains the area is kept, as when the new wrapper was put around it;
    // deleting it would destroy the pages.
    if (anterior != m_area && anterior != envoltorio && !anterior->isAncestorOf(m_area)) anterior->deleteLater();
    apilar();
}

void AppShell::agregarCubierta(QWidget* cubierta, int orden) {
    if (!cubierta) return;
    // Read first because setParent hides the widget. isHidden is the cover's own flag, while
    // isVisible is also false as long as the window is not shown.
    const bool visible = !cubierta->isHidden();
    cubierta->setParent(this);
    cubierta->setGeometry(rect());
    cubierta->setVisible(visible);
    m_cubiertas.append({cubierta, orden});
    // Covers added with orden 0, 10, 0 end as 0, 0, 10, and the later of the two equal ones lies
    // above.
    std::stable_sort(m_cubiertas.begin(), m_cubiertas.end(),
                     [](const Cubierta& a, const Cubierta& b) { return a.orden < b.orden; });
    apilar();
}

void AppShell::apilar() {
    m_contenido->lower();
    for (const Cubierta& c : m_cubiertas)
        if (c.widget) c.widget->raise();
    m_snacks->raise();
}

void AppShell::resizeEvent(QResizeEvent*) {
    m_contenido->setGeometry(rect());
    for (const Cubierta& c : m_cubiertas)
        if (c.widget) c.widget->setGeometry(rect());
    m_snacks->reubicar();
}

// Also runs during the constructor, where m_snacks is null until the snack bar has been created.
void AppShell::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // Keep the snack bar on top of anything added later.
    if (e->type() == QEvent::ChildAdded && m_snacks && e->child() != m_snacks) m_snacks->raise();
}

AppShell* AppShell::of(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<AppShell*>(const_cast<QWidget*>(p))) return s;
    if (w) {
        if (QWidget* ventana = w->window()) {
            if (auto* s = qobject_cast<AppShell*>(ventana)) return s;
            return ventana->findChild<AppShell*>();
        }
    }
    return nullptr;
}
