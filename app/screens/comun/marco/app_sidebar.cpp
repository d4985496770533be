/*
 * Draws the side menu and swaps pages from it. The constructor lays out the fixed header and an
 * empty list, and the watch on the signed-in user fills that list through construirFilas. Each
 * unmarked row carries an action that creates its page and gives it to cambiarPagina, which puts
 * it in the navigator in place of the page around this menu. The marked row gets no action, so
 * tapping it does not reload the page already shown.
 */
#include "screens/comun/marco/app_sidebar.h"

#include "core/breakpoints/breakpoints.h"
#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/asset_image.h"
#include "core/widgets/disposicion.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "sesion/usuario_actual.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using C = AppTheme::Color;

AppSidebar::AppSidebar(std::optional<AppSection> seccion, QWidget* parent) : QWidget(parent), m_seccion(seccion) {
    setObjectName(QStringLiteral("AppSidebar"));
    setFixedWidth(anchos::kMenuLateral);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 1, 0);  // the right border stays clear
    auto* desplazable = areaDesplazable(nullptr, Desplazamiento::vertical, this);
    raiz->addWidget(desplazable);

    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(Espacio::m, Espacio::xl, Espacio::m, Espacio::l);
    col->setSpacing(0);

    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(Espacio::s, 0, 0, 0);
    cabecera->setSpacing(10);
    cabecera->addWidget(new AssetImage(QStringLiteral("assets/images/icono_app.png"), 40, contenido));
    auto* producto = new QLabel(QStringLiteral("Morvantel"), contenido);
    producto->setObjectName(QStringLiteral("producto"));
    producto->setFont(AppFonts::estilo(Texto::lecturaFuerte));
    AppTheme::aplicarRol(producto, AppTheme::Rol::titulo);
    cabecera->addWidget(producto, 1);
    col->addLayout(cabecera);
    col->addSpacing(Espacio::xl);

    m_lista = columnaSinMargenes(nullptr, Espacio::fino);
    col->addLayout(m_lista);
    col->addStretch(1);
    desplazable->setWidget(contenido);

    // Comes last because construirFilas writes into m_lista.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) { construirFilas(u); });
}

// Finds a row by its exact label, or gives null when this user has no such row.
SidebarTile* AppSidebar::fila(const QString& etiqueta) const {
    for (SidebarTile* f : m_filas)
        if (f->etiqueta() == etiqueta) return f;
    return nullptr;
}

void AppSidebar::construirFilas(const std::optional<UserModel>& usuario) {
    // Two levels of optional tell "never built" (outer empty) from "built with nobody signed in"
    // (inner empty). With a single level, a first build without a user would look already done and
    // leave the menu blank.
    if (m_construidoPara && *m_construidoPara == usuario) return;
    m_construidoPara = usuario;
    while (QLayoutItem* item = m_lista->takeAt(0)) {
        // The items from addSpacing have no widget, so only the item is deleted for them. Rows are
        // deleted later because a row's own tap may lead to this rebuild.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // These pointers are to rows now waiting to be deleted.
    m_filas.clear();

    const bool enInicio = !m_seccion.has_value();
    auto* inicio = new SidebarTile(
        QStringLiteral("home"), QStringLiteral("Inicio"), C::primario, enInicio,
        enInicio ? std::function<void()>() : [this] { cambiarPagina(crearPagina(Pantalla::inicio)); });
    m_lista->addWidget(inicio);
    m_filas << inicio;

    auto* divisor = new QFrame;
    divisor->setProperty("divisor", true);
    m_lista->addSpacing(6);
    m_lista->addWidget(divisor);
    m_lista->addSpacing(6);

    for (const AppSectionEntry& entrada : buildAppSections(usuario)) {
        if (!entrada.visible) continue;
        const bool marcada = m_seccion == entrada.section;
        std::function<void()> accion;
        // The section is copied into the action, since entrada lasts only for this pass of the
        // loop and the tap comes much later.
        if (!marcada) accion = [this, seccion = entrada.section] { cambiarPagina(crearPagina(seccion)); };
        auto* fila = new SidebarTile(entrada.icon, entrada.label, entrada.color, marcada, std::move(accion));
        m_lista->addWidget(fila);
        m_filas << fila;
    }
}

void AppSidebar::cambiarPagina(QWidget* nueva) {
    AppNavigator* nav = AppNavigator::of(this);
    // Looks for the navigator page that contains this menu, because that page is the one to
    // replace.
    QWidget* actual = nullptr;
    if (nav)
        for (QWidget* p : nav->pages())
            if (p == this || p->isAncestorOf(this)) actual = p;
    // The new page belongs to this method until replace accepts it; with no navigator, no
    // enclosing page or a refused swap, it is deleted here so it does not leak.
    if (!actual || !nav->replace(actual, nueva)) delete nueva;
}

void AppSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(this, C::superficie));
    // The border fills the last pixel column, which the layout's right margin of 1 keeps free of
    // child widgets: in a menu 240 wide, x = 239.
    p.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::color(this, C::borde));
}
