/*
 * Creates the bar's child widgets once and from then on rearranges them. Resize and show events
 * compare the width class of the moment with the one in force; on a change the old layout and the
 * brand are deleted, and the single row or the three rows are built around the surviving widgets.
 * The user's data takes a separate path through setUsuario, which fills texts and pictures and
 * hides what has no data, without rebuilding the layout. The painting and both layouts share the
 * height set aside for the shadow.
 */
#include "screens/comun/marco/home_top_bar.h"

#include "core/breakpoints/breakpoints.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/asset_image.h"
#include "core/widgets/company_title.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/texto_recortado.h"
#include "screens/comun/marco/live_clock.h"
#include "screens/comun/marco/notificaciones_boton.h"
#include "screens/comun/marco/sync_status_indicator.h"
#include "screens/comun/marco/user_avatar.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

using C = AppTheme::Color;

namespace {

// Both layouts add this to their bottom margin and paintEvent leaves it out of the band; if the
// two sides used different values, the widgets would no longer be centred on the dark band.
constexpr int kSombra = 4;             // the soft shadow under the band, inside the bar's own height
constexpr int kAltoMarcaAncha = 92;    // the maker's brand in one row
constexpr int kAltoMarcaAngosta = 18;  // and in three rows

// The thin line between the bell and the user.
class Separador : public QWidget {
public:
    explicit Separador(QWidget* parent) : QWidget(parent) { setFixedSize(1, 32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::color(this, C::tenueSobreOscuro, 0.3));
    }
};

// The maker's brand for a height h: at 40 or more the logo at 0.3 h and the words at 0.15 h, under 40 the
// logo alone at h; always at 75 % opacity.
CompanyTitle* marcaDeAltura(int h, QWidget* parent) {
    // A height of 92 gives a logo of 28 (27.6 rounded) and words of 14 (13.8 rounded); 18 is under
    // 40, so the logo alone takes the 18.
    auto* marca = h >= 40 ? new CompanyTitle(qRound(0.3 * h), qRound(0.15 * h), true, parent)
                          : new CompanyTitle(h, 0, false, parent);
    marca->setObjectName(QStringLiteral("marca"));
    marca->setFixedHeight(h);
    // The effect fades logo and words as a whole. The brand owns it, so it goes away when armar
    // deletes the brand.
    auto* opacidad = new QGraphicsOpacityEffect(marca);
    opacidad->setOpacity(0.75);
    marca->setGraphicsEffect(opacidad);
    return marca;
}

// The stretches above and below hold the two lines together at mid-height, also when the role is
// hidden and the name stands alone. The column has no parent here because the caller's addLayout
// adopts it.
QVBoxLayout* columnaDeUsuario(TextoRecortado* nombre, TextoRecortado* rol) {
    auto* col = columnaSinMargenes(nullptr, Espacio::fino);
    col->addStretch(1);
    col->addWidget(nombre);
    col->addWidget(rol);
    col->addStretch(1);
    return col;
}

}  // namespace

// The brand is the one child not created here: its sizes depend on the arrangement, so armar makes
// it. The rest live as long as the bar.
HomeTopBar::HomeTopBar(std::function<void()> alCerrarSesion, QWidget* parent)
    : QWidget(parent), m_alCerrarSesion(std::move(alCerrarSesion)) {
    setObjectName(QStringLiteral("HomeTopBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QColor blanco = AppTheme::color(this, C::sobreColor);
    const QColor menta = AppTheme::color(this, C::tenueSobreOscuro);

    // The business block is a widget with its own inner layout, so it can be hidden or moved
    // between arrangements as one piece, and deleting the bar's layout leaves its inside intact.
    m_negocio = new QWidget(this);
    m_negocio->setObjectName(QStringLiteral("bloqueNegocio"));
    auto* filaNegocio = filaSinMargenes(m_negocio, 10);
    m_logoNegocio = new UserAvatar(QString(), std::nullopt, 16, m_negocio);
    m_logoNegocio->setObjectName(QStringLiteral("logoNegocio"));
    m_iconoApp = new AssetImage(QStringLiteral("assets/images/icono_app.png"), 36, m_negocio);
    m_iconoApp->setObjectName(QStringLiteral("iconoApp"));
    m_nombreNegocio = new TextoRecortado(QString(), AppFonts::estilo(Texto::destacadoFuerte), blanco, m_negocio);
    m_nombreNegocio->setObjectName(QStringLiteral("nombreNegocio"));
    filaNegocio->addWidget(m_logoNegocio);
    filaNegocio->addWidget(m_iconoApp);
    filaNegocio->addWidget(m_nombreNegocio, 1);

    m_reloj = new LiveClock(AppFonts::estilo(Texto::detalle), menta, this);
    m_reloj->setObjectName(QStringLiteral("reloj"));
    m_sync = new SyncStatusIndicator(this);
    m_sync->setObjectName(QStringLiteral("indicadorSync"));
    m_notificaciones = new NotificacionesBoton(this);
    m_separador = new Separador(this);
    m_separador->setObjectName(QStringLiteral("separador"));
    m_avatar = new UserAvatar(QString(), std::nullopt, 20, this);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_nombre = new TextoRecortado(QString(), AppFonts::estilo(Texto::cuerpoFuerte), blanco, this);
    m_nombre->setObjectName(QStringLiteral("nombreUsuario"));
    m_rol = new TextoRecortado(QString(), AppFonts::estilo(Texto::pequeno), menta, this);
    m_rol->setObjectName(QStringLiteral("rolUsuario"));

    m_salir = new QToolButton(this);
    m_salir->setObjectName(QStringLiteral("cerrarSesion"));
    m_salir->setIcon(iconoMaterial(QStringLiteral("logout"), blanco, 22));
    m_salir->setIconSize(QSize(22, 22));
    m_salir->setToolTip(QStringLiteral("Cerrar sesión"));
    m_salir->setAccessibleName(QStringLiteral("Cerrar sesión"));
    m_salir->setCursor(Qt::PointingHandCursor);
    AppTheme::aplicarRol(m_salir, AppTheme::Rol::botonDeBarraSuperior);
    connect(m_salir, &QToolButton::clicked, this, [this] {
        if (m_alCerrarSesion) m_alCerrarSesion();
    });

    // Starts signed out, with blank texts and no business block, until the owner passes a user.
    setUsuario(std::nullopt);
    // Comes last because it places widgets that must already exist. In a narrow window `ancho`
    // equals the initial m_ancho (both false), and it is m_armada, still false, that makes the
    // first build happen.
    armar(esAncho(this));
}

// No user runs through the same lines with empty values, so nothing of the previous user stays on
// the bar after signing out.
void HomeTopBar::setUsuario(const std::optional<UserModel>& usuario) {
    const QString nombre = usuario ? usuario->name : QString();
    const QString rol = usuario ? usuario->displayRole() : QString();
    m_avatar->setNombre(nombre);
    m_avatar->setDireccion(usuario ? usuario->avatarUrl : std::nullopt);
    m_nombre->setText(nombre);
    m_rol->setText(rol);
    m_rol->setVisible(!rol.isEmpty());

    const QString negocio = usuario ? usuario->nombreComercio.value_or(QString()) : QString();
    const QString logo = usuario ? usuario->logoUrl.value_or(QString()) : QString();
    // In the wide row the stretches around the hidden block remain, so the clock and what follows
    // it stay at the right edge.
    m_negocio->setVisible(!negocio.isEmpty());
    m_nombreNegocio->setText(negocio);
    m_logoNegocio->setNombre(negocio);
    // An empty address is passed on as none. The next two lines then show exactly one of the two
    // pictures: the logo when there is an address, the application's icon otherwise.
    m_logoNegocio->setDireccion(logo.isEmpty() ? std::nullopt : std::optional<QString>(logo));
    m_logoNegocio->setVisible(!logo.isEmpty());
    m_iconoApp->setVisible(logo.isEmpty());
}

void HomeTopBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    seguirAncho();
}

// The bar may have been built before it was placed in its window, and so have chosen its
// arrangement from another width; showing it checks again.
void HomeTopBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    seguirAncho();
}

void HomeTopBar::seguirAncho() {
    const bool ancho = esAncho(this);
    if (ancho != m_ancho) armar(ancho);
}

// Builds the arrangement for `ancho`, or returns at once when it is already in force. The order
// matters: a widget accepts no second layout while it has one, so the old one is deleted before
// armarAncho or armarAngosto creates the next, and the new brand must exist before they place it.
void HomeTopBar::armar(bool ancho) {
    if (m_armada && ancho == m_ancho) return;
    m_ancho = ancho;
    m_armada = true;
    // The old layout goes with its inner layouts; the widgets stay and join the new one.
    delete layout();
    // The brand gets its sizes at construction, so it is replaced instead of resized. It is null
    // on the first build, where delete does nothing.
    delete m_marca;
    m_marca = marcaDeAltura(ancho ? kAltoMarcaAncha : kAltoMarcaAngosta, this);
    // A child created under a parent that is already visible stays hidden until it is shown
    // explicitly.
    m_marca->show();
    m_reloj->setFuente(AppFonts::estilo(ancho ? Texto::detalle : Texto::pequeno));
    m_avatar->setRadio(ancho ? 20 : 18);
    // The three-row arrangement does not place the line; left visible, it would float over the bar
    // outside any layout.
    m_separador->setVisible(ancho);
    if (ancho)
        armarAncho();
    else
        armarAngosto();
    // The vertical policy is Fixed, so the parent's layout has to be told that the preferred
    // height changed.
    updateGeometry();
}

// The two equal stretches split the free width, so the business block sits midway between the
// brand and the group on the right. That is the bar's own centre only if both sides are equally
// wide.
void HomeTopBar::armarAncho() {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(20, 0, 12, kSombra);
    fila->setSpacing(Espacio::m);
    fila->addWidget(m_marca);
    fila->addStretch(1);
    fila->addWidget(m_negocio);
    fila->addStretch(1);
    fila->addWidget(m_reloj);
    fila->addSpacing(Espacio::xs);
    fila->addWidget(m_sync);
    fila->addWidget(m_notificaciones);
    fila->addWidget(m_separador);
    fila->addWidget(m_avatar);
    fila->addLayout(columnaDeUsuario(m_nombre, m_rol));
    fila->addWidget(m_salir);
}

void HomeTopBar::armarAngosto() {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 10, 12, 8 + kSombra);
    col->setSpacing(Espacio::s);

    auto* marcaYNegocio = new QHBoxLayout;
    marcaYNegocio->setSpacing(Espacio::m);
    // The alignment keeps the brand at its own size at the left, while the stretch of 1 gives the
    // business the rest of the row.
    marcaYNegocio->addWidget(m_marca, 0, Qt::AlignLeft | Qt::AlignVCenter);
    marcaYNegocio->addWidget(m_negocio, 1);
    col->addLayout(marcaYNegocio);

    auto* usuario = new QHBoxLayout;
    usuario->setSpacing(Espacio::m);
    usuario->addWidget(m_avatar);
    usuario->addLayout(columnaDeUsuario(m_nombre, m_rol), 1);
    usuario->addWidget(m_notificaciones);
    usuario->addWidget(m_salir);
    col->addLayout(usuario);

    auto* estado = new QHBoxLayout;
    estado->setSpacing(10);
    estado->addStretch(1);
    estado->addWidget(m_sync);
    estado->addWidget(m_reloj);
    col->addLayout(estado);
}

void HomeTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // For a height of 64 the band covers rows 0 to 59 and the shadow rows 60 to 63;
    // QRect::bottom() is the last row inside, hence the + 1 below.
    const QRect banda = rect().adjusted(0, 0, 0, -kSombra);
    p.fillRect(banda, AppTheme::color(this, C::panelOscuro));
    const QRect bajo(0, banda.bottom() + 1, width(), kSombra);
    // Goes before the gradient, which is translucent and has to darken this colour instead of
    // being covered by it.
    if (m_fondoBajoLaSombra) p.fillRect(bajo, *m_fondoBajoLaSombra);
    QLinearGradient sombra(0, banda.bottom() + 1, 0, height());
    sombra.setColorAt(0, AppTheme::color(this, C::velo, 0.18));
    sombra.setColorAt(1, AppTheme::color(this, C::velo, 0.0));
    p.fillRect(bajo, sombra);
}

void HomeTopBar::setFondoBajoLaSombra(std::optional<QColor> fondo) {
    m_fondoBajoLaSombra = fondo;
    update();
}
