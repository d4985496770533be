/*
 * Shows the loaded notices as tappable cards and reloads them on a pull. An AsyncPane watches the
 * provider and passes the data to mostrarLista, which builds a whole new list and swaps it into
 * the column that the constructor made once. A tap carries a copy of its notice to abrir, which
 * turns the kind into a page. The pull refreshes that same provider, so new notices take the same
 * path.
 */
#include "screens/notificaciones/notificaciones_screen.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/disco.h"
#include "core/theme/medidas.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/tarjeta_de_estado.h"
#include "providers/notificaciones_providers.h"
#include "screens/comun/textos_compartidos.h"
#include "screens/secciones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using C = AppTheme::Color;

namespace {

constexpr int kRadioTarjeta = Radio::panel;

// What a card opens, by kind; none for a kind without a page.
std::optional<Destino> destinoDe(const NotificacionModel& n) {
    if (n.tipo == TipoNotificacion::kStock) return Pantalla::stockFaltante;
    if (n.tipo == TipoNotificacion::kPoint) return Pantalla::cobrosPoint;
    if (n.tipo == TipoNotificacion::kPresupuesto) return AppSection::presupuestos;
    // A new kind needs a branch here and one in iconoDe; until then its card shows the bell and a
    // tap opens nothing.
    return std::nullopt;
}

}  // namespace

TarjetaDeNotificacion::TarjetaDeNotificacion(const NotificacionModel& notificacion, QWidget* parent)
    : avisos::Tocable(parent), m_notificacion(notificacion) {
    setObjectName(QStringLiteral("tarjeta"));
    setAccessibleName(notificacion.titulo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::l, Espacio::m, Espacio::m, Espacio::m);
    fila->setSpacing(Espacio::l);
    // m_notificacion was set in the initializer list, so icono() can already read it here.
    fila->addWidget(Disco::deFila({colorDe(m_notificacion)}, icono(), {C::sobreColor}, this), 0, Qt::AlignVCenter);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    auto* titulo = new QLabel(notificacion.titulo, this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setFont(AppFonts::estilo(Texto::destacadoFuerte));
    titulo->setWordWrap(true);
    AppTheme::aplicarRol(titulo, AppTheme::Rol::textoPrincipal);
    textos->addWidget(titulo);
    auto* detalle = new QLabel(notificacion.detalle, this);
    detalle->setObjectName(QStringLiteral("detalle"));
    detalle->setFont(AppFonts::estilo(Texto::cuerpo));
    detalle->setWordWrap(true);
    AppTheme::aplicarRol(detalle, AppTheme::Rol::textoSecundario);
    textos->addWidget(detalle);
    fila->addLayout(textos, 1);

    auto* chevron = new QLabel(this);
    chevron->setObjectName(QStringLiteral("chevron"));
    chevron->setPixmap(
        pixmapMaterial(QStringLiteral("chevron_right"), AppTheme::light().iconoDeFila(), 24, devicePixelRatioF()));
    fila->addWidget(chevron, 0, Qt::AlignVCenter);
    // The labels let the mouse through, so a press on a text reaches the card itself. This comes
    // last because findChildren only sees the labels that exist by now.
    for (QLabel* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

C TarjetaDeNotificacion::colorDe(const NotificacionModel& n) { return n.esAlerta() ? C::error : C::advertencia; }

QString TarjetaDeNotificacion::iconoDe(const NotificacionModel& n) {
    // Stock is the one kind with two icons: an alert shows the crossed-out cart, any other level
    // the box.
    if (n.tipo == TipoNotificacion::kStock)
        return n.esAlerta() ? QStringLiteral("remove_shopping_cart") : QStringLiteral("inventory_2");
    if (n.tipo == TipoNotificacion::kPoint) return QStringLiteral("point_of_sale");
    if (n.tipo == TipoNotificacion::kPresupuesto) return QStringLiteral("request_quote");
    return QStringLiteral("notifications");
}

void TarjetaDeNotificacion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const C color = colorDe(m_notificacion);
    TarjetaDeEstado::pintar(p, this, {color, 0.06}, {color, 0.35}, kRadioTarjeta);
    // The state layer goes over the tint, so it is drawn second. The inset takes half a pixel from
    // each side: on a card 300 wide the layer is 299 wide.
    pintarCapa(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadioTarjeta);
}

NotificacionesScreen::NotificacionesScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("NotificacionesScreen"));

    auto* datos = new QWidget;
    datos->setObjectName(QStringLiteral("lista"));
    m_columna = avisos::columna(datos, {16, 16, 16, 16}, 12);
    m_botonInforme = new QPushButton(QStringLiteral("Ver informe de stock faltante"), datos);
    m_botonInforme->setObjectName(QStringLiteral("verInforme"));
    m_botonInforme->setProperty("variante", QStringLiteral("contorno"));
    m_botonInforme->setIcon(iconoMaterial(QStringLiteral("inventory_2"), AppTheme::color(this, C::primario)));
    m_botonInforme->setCursor(Qt::PointingHandCursor);
    // Added first, yet shown below the notices: m_lista starts null, so reemplazar puts the first
    // list at index 0, above the button, and later lists take over that place.
    m_columna->addWidget(m_botonInforme);
    // Takes the spare height, so that a short list and the button stay together at the top.
    m_columna->addStretch(1);
    m_pane = new AsyncPane(datos);
    // A failed load is never shown as "Todo en orden"; a failed reload keeps the cards already shown.
    m_pane->setTextoDeError(kAvisosNoCargados);
    m_pane->setDatosAnteElError(true);

    m_marco = avisos::armar(this, QStringLiteral("Notificaciones"), m_pane,
                            [this] { return avisos::refrescarYEsperar(m_ref, notificacionesProvider); });

    connect(m_botonInforme, &QPushButton::clicked, this, [this] { ::abrir(this, Pantalla::stockFaltante); });
    // Watching starts once everything is built: mostrarLista inserts into m_columna, which must
    // exist when data arrives.
    m_pane->watch(m_ref, notificacionesProvider, [this](const NotificacionesModel& m) { mostrarLista(m); });
}

QList<TarjetaDeNotificacion*> NotificacionesScreen::tarjetas() const {
    // m_lista is null until the first data arrives. The cards are looked up in the widget tree, so
    // no separate list has to follow each swap; the empty-state block yields none.
    return m_lista ? m_lista->findChildren<TarjetaDeNotificacion*>() : QList<TarjetaDeNotificacion*>{};
}

// Read from the pane's current page, so there is no flag to keep in step.
bool NotificacionesScreen::cargando() const { return m_pane->pagina() == AsyncPane::Pagina::cargando; }

void NotificacionesScreen::mostrarLista(const NotificacionesModel& avisos) {
    QWidget* lista;
    if (avisos.data.isEmpty()) {
        lista = avisos::bloqueVacio(QStringLiteral("check_circle"), C::exito, QStringLiteral("Todo en orden"),
                                    QStringLiteral("No hay productos en el stock mínimo ni cobros pendientes."));
    } else {
        // It has no parent yet; it gets one when reemplazar inserts it into m_columna.
        lista = new QWidget;
        auto* col = avisos::columna(lista, {}, 12);
        for (const NotificacionModel& n : avisos.data) {
            auto* tarjeta = new TarjetaDeNotificacion(n, lista);
            // The notice is captured by value, because the tap comes long after the loop's
            // reference has ended.
            connect(tarjeta, &QAbstractButton::clicked, this, [this, n] { abrir(n); });
            col->addWidget(tarjeta);
        }
    }
    avisos::reemplazar(m_columna, m_lista, lista);
}

void NotificacionesScreen::abrir(const NotificacionModel& notificacion) {
    // The :: is needed: inside the class a plain abrir finds this member and hides the free
    // function that opens pages.
    if (const auto destino = destinoDe(notificacion)) ::abrir(this, *destino);
}
