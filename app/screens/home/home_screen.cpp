/*
 * Assembles the page and keeps two things current: the arrangement, which follows the width, and
 * the shortcuts, which follow the user. Resizing and showing run disponer(); a change of user runs
 * mostrarAccesos(), whose tiles go to the grid. A refresh invalidates the sales and notice
 * providers and then waits for the cash register.
 */
#include "screens/home/home_screen.h"

#include "controllers/caja_controller.h"
#include "core/breakpoints/breakpoints.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"
#include "screens/home/acceso_seccion.h"
#include "screens/home/grilla_de_accesos.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kMargenAncho = 28;
constexpr int kMargenAngosto = 16;

// The summary and the notices reload on their own once stale; the spinner lasts as long as the register's
// reload, which never throws.
QCoro::Task<void> refrescarInicio(ProviderContainer& contenedor) {
    contenedor.invalidate(ventasEstadisticasProvider);
    contenedor.invalidate(notificacionesProvider);
    auto& caja = contenedor.read(cajaControllerProvider.notifier());
    co_await caja.refresh();
}

}  // namespace

HomeScreen::HomeScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("HomeScreen"));
    auto* raiz = columnaSinMargenes(this);
    m_barra = new HomeTopBar([this] { lanzar(cerrarSesion(this)); }, this);
    raiz->addWidget(m_barra);

    auto* fila = filaSinMargenes();
    raiz->addLayout(fila, 1);
    m_menu = new AppSidebar(std::nullopt, this);
    fila->addWidget(m_menu);

    // The callback holds the container and not the page, so the refresh itself uses none of the
    // page's members.
    m_area = new AreaRefrescable([&contenedor = m_ref.container()] { return refrescarInicio(contenedor); }, this);
    m_area->setObjectName(QStringLiteral("areaRefrescable"));
    fila->addWidget(m_area, 1);

    auto* contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("contenidoInicio"));
    m_centro = new ColumnaCentrada(anchos::kMaxHome, contenido);
    auto* columna = new QWidget(contenido);
    columna->setObjectName(QStringLiteral("columnaInicio"));
    m_columna = columnaSinMargenes(columna);
    m_centro->setWidget(columna);

    // Built narrow to match the initial m_ancho; disponer(), called below, swaps it on a wide
    // page.
    m_resumen = new ResumenDelDia(false, columna);
    m_columna->addWidget(m_resumen);
    m_columna->addSpacing(Espacio::xxl);
    m_columna->addWidget(etiquetaDeTema(QStringLiteral("Accesos"), AppFonts::estilo(Texto::encabezado),
                                        AppTheme::Rol::titulo, columna, "encabezadoAccesos"));
    m_columna->addSpacing(Espacio::m);
    m_grilla = new GrillaDeAccesos(columna);
    m_columna->addWidget(m_grilla);
    m_columna->addStretch(1);
    m_area->setContenido(contenido);

    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        m_barra->setUsuario(usuario);
        mostrarAccesos(usuario);
    });
    // Has to come after the menu, the centred column, the grid and the summary are created, as it
    // touches all of them.
    disponer();
    aplicarReglaDeSesionCerrada(this);
}

QToolButton* HomeScreen::botonCerrarSesion() const { return m_barra->botonCerrarSesion(); }

void HomeScreen::mostrarAccesos(const std::optional<UserModel>& usuario) {
    // The outer optional is empty until the first call and the inner one while signed out, so a
    // first call without a user still builds its tiles. After that an equal user changes nothing,
    // which spares the tiles a rebuild.
    if (m_accesosPara && *m_accesosPara == usuario) return;
    m_accesosPara = usuario;
    QList<AccesoSeccion*> accesos;
    for (const AppSectionEntry& entrada : seccionesDeAcceso(buildAppSections(usuario))) {
        // The section is captured by value in the action below, because `entrada` is gone when the
        // tile is clicked.
        if (!entrada.visible) continue;
        accesos << new AccesoSeccion(entrada.icon, entrada.label, entrada.color,
                                     [this, seccion = entrada.section] { abrir(this, seccion); });
    }
    m_grilla->setAccesos(accesos);
}

// Wide above 900: the side menu, wider margins, four columns and the wide summary.
void HomeScreen::disponer() {
    // The leading :: picks the free function that measures; the member of the same name only
    // returns the stored result.
    m_ancho = ::esAncho(this);
    m_menu->setVisible(m_ancho);
    const int margen = m_ancho ? kMargenAncho : kMargenAngosto;
    m_centro->setContentsMargins(margen, margen, margen, margen);
    m_grilla->setPaginaAncha(m_ancho);
    // A summary takes its arrangement at construction, so crossing the limit needs a new one.
    // Resizes that stay on one side stop here and keep the existing one.
    if (m_resumen->ancho() == m_ancho) return;
    auto* nuevo = new ResumenDelDia(m_ancho, m_columna->parentWidget());
    // replaceWidget() puts the new summary in the old one's place and returns the old layout item,
    // which is the caller's to delete. The old widget is not deleted with it.
    delete m_columna->replaceWidget(m_resumen, nuevo);
    // Hidden at once, since it remains a child of the column until the event loop deletes it.
    m_resumen->hide();
    m_resumen->deleteLater();
    m_resumen = nuevo;
}

void HomeScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    disponer();
}

void HomeScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The window may have changed width while the page was hidden, so it is measured again.
    disponer();
}
