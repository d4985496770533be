/*
 * Builds the cards once in the constructor and afterwards just updates them: each new value of the
 * watched user goes through render, which also shows or hides the owner's cards. A save reads its
 * fields, starts a request and ends in a short notice; requests that change the business then
 * refresh the user, so the new values come back through the same watch. While a request runs, its
 * guard's signal drives the card's button through mostrarTrabajando. The Mercado Pago state has a
 * path of its own: numbered reads fill m_mpConectado, which picks a page of a stack.
 */
#include "screens/perfil/perfil_screen.h"

#include "core/async/lanzar.h"
#include "core/fiscal_printer/marcas_impresora_fiscal.h"
#include "core/formato/texto.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"
#include "providers/mercado_pago_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/user_avatar.h"
#include "screens/secciones.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoDePerfil = 480;
constexpr int kSeparacionTarjetas = 20;
constexpr int kDuracionExito = SnackHost::kDuracionMs;
constexpr int kRadioAvatar = 40;
// Fills the field when the user has no stored rate, so saving without touching it sends 9600.
constexpr int kBaudRatePorDefecto = 9600;

// Every text of the page wraps.
QLabel* parrafo(const QString& t, const QFont& fuente, R rol, QWidget* padre, const char* nombre) {
    QLabel* l = etiquetaDeTema(t, fuente, rol, padre, nombre);
    l->setWordWrap(true);
    return l;
}

// A titled card and the column under its title, which the caller fills.
struct Tarjeta {
    QFrame* marco;
    QVBoxLayout* columna;
};

Tarjeta tarjeta(const QString& titulo, const char* nombre) {
    // The frame starts without a parent; the column that the constructor adds it to takes
    // ownership.
    auto* t = new QFrame;
    t->setObjectName(QString::fromLatin1(nombre));
    t->setProperty("tarjeta", true);
    auto* columna = new QVBoxLayout(t);
    columna->setContentsMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl);
    columna->setSpacing(Espacio::m);
    columna->addWidget(parrafo(titulo, AppFonts::estilo(Texto::subtitulo), R::titulo, t, "tituloDeTarjeta"));
    return {t, columna};
}

// An empty icon name gives a plain text button. The icon is drawn once, in the colour the theme
// gives at creation.
QPushButton* botonContorno(const QString& texto, const char* nombre, const QString& icono, QWidget* parent) {
    auto* b = botonDeVariante(texto, "contorno", nombre, parent);
    b->setMinimumHeight(44);
    if (!icono.isEmpty()) b->setIcon(iconoMaterial(icono, AppTheme::color(b, C::tenueSobreOscuro), 20));
    return b;
}

// The field's parent is the widget that owns the column, so the column must already be installed
// on its card when this is called.
AppTextField* campo(QVBoxLayout* col, const QString& rotulo, const char* nombre,
                    std::optional<AppTextField::KeyboardType> teclado = std::nullopt) {
    AppTextField::Options o;
    o.label = rotulo;
    o.keyboardType = teclado;
    auto* f = new AppTextField(std::move(o), col->parentWidget());
    f->setObjectName(QString::fromLatin1(nombre));
    col->addWidget(f);
    return f;
}

PrimaryButton* botonGuardar(QVBoxLayout* col, const char* nombre, std::function<void()> accion) {
    auto* b = new PrimaryButton(QStringLiteral("Guardar"), std::move(accion), false, col->parentWidget());
    b->setObjectName(QString::fromLatin1(nombre));
    col->addWidget(b);
    return b;
}

// One state of the Mercado Pago card: a page of the stack with its own column.
QVBoxLayout* estadoDeMp(QStackedWidget* pila, const char* nombre) {
    // The stack numbers its pages in the order they are added, and mostrarEstadoMercadoPago
    // selects them by that number.
    auto* pagina = new QWidget;
    pagina->setObjectName(QString::fromLatin1(nombre));
    auto* col = columnaSinMargenes(pagina, Espacio::m);
    pila->addWidget(pagina);
    return col;
}

// The whole trimmed text must be a number: " 9600 " gives 9600, while "96a0", an empty text or a
// value too large for 64 bits gives no value.
std::optional<qint64> enteroONada(const QString& texto) {
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(valor) : std::nullopt;
}

// A read that fails counts as not connected.
QCoro::Task<bool> conectadoONo(MercadoPagoRepository repo) {
    // The repository comes in by value, so the coroutine owns its copy while it is suspended. As
    // nothing is thrown from here, the caller gets a plain answer even without a network.
    bool conectado = false;
    try {
        conectado = co_await repo.estaConectado();
    } catch (...) {
        conectado = false;
    }
    co_return conectado;
}

// The session's holder for a request that refreshes the user after its first step: kept alive until then.
struct SesionViva {
    // Nothing reads this member: it is held so that the raw pointer beside it stays valid while
    // the request is suspended.
    std::shared_ptr<NotifierBase> vivo;
    AuthController* auth;
    QCoro::Task<void> refrescarUsuario() const { return auth->refrescarUsuario(); }
};

}  // namespace

// The business's avatar as a button: a pencil badge at its lower right, or a small spinner while the logo
// uploads (presses are ignored then).
class BotonDeLogo : public QWidget {
public:
    // The avatar lets mouse events through, so a click on the picture reaches this widget's own
    // handler.
    explicit BotonDeLogo(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("logo"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Cambiar logo"));
        setFixedSize(2 * kRadioAvatar, 2 * kRadioAvatar);
        m_avatar = new UserAvatar(QString(), std::nullopt, kRadioAvatar, this);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_insignia = new Insignia(this);
        // With a radius of 40 the button is 80 wide and the badge 28, which puts the badge at 52,
        // 52, flush with the lower right corner.
        m_insignia->setGeometry(width() - kInsignia, height() - kInsignia, kInsignia, kInsignia);
        // The spinner is a child of the badge, 28 - 10 = 18 across; moving it by 5 leaves the same
        // gap on both sides.
        m_spinner = new Spinner(kInsignia - 10, AppTheme::color(this, C::sobreColor), 2, m_insignia);
        m_spinner->setObjectName(QStringLiteral("subiendoLogo"));
        m_spinner->move(5, 5);
        m_spinner->hide();
    }

    UserAvatar* avatar() const { return m_avatar; }
    // Set by the card that creates the button; while it is empty a click does nothing.
    std::function<void()> alPulsar;

    void setSubiendo(bool subiendo) {
        m_subiendo = subiendo;
        m_insignia->lapiz = !subiendo;
        m_spinner->setVisible(subiendo);
        // The pencil flag is a plain member read while painting, so the badge has to be asked to
        // repaint.
        m_insignia->update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Acts on release and only inside the button, so dragging off it before letting go cancels
        // the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && !m_subiendo && alPulsar)
            alPulsar();
    }

private:
    static constexpr int kInsignia = 28;

    class Insignia : public QWidget {
    public:
        using QWidget::QWidget;
        bool lapiz = true;

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(AppTheme::color(this, C::superficie), 2));
            p.setBrush(AppTheme::color(this, C::marca));
            // The outline is 2 wide and straddles the edge of the ellipse; the inset of 1 keeps
            // its outer half inside the widget.
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            // The disc is painted in both states, since it is also the background of the spinner.
            if (!lapiz) return;
            p.setFont(fuenteIconos(16));
            p.setPen(AppTheme::color(this, C::sobreColor));
            p.drawText(rect(), Qt::AlignCenter, textoIconoMaterial(QStringLiteral("edit")));
        }
    };

    UserAvatar* m_avatar;
    Insignia* m_insignia;
    Spinner* m_spinner;
    bool m_subiendo = false;
};

namespace {
// Reads the controller once and takes the holder and the pointer from that same object, so the two
// cannot refer to different controllers.
SesionViva sesionViva(WidgetRef& ref) {
    AuthController& auth = ref.read(authControllerProvider.notifier());
    return {auth.keepAlive(), &auth};
}
}  // namespace

PerfilScreen::PerfilScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("PerfilScreen"));
    // The guards come first because trabajando() and ocupar() dereference them. A guard's place in
    // the array is the numeric value of its Trabajo, so a new enumerator needs a larger array and
    // a case in mostrarTrabajando.
    for (std::size_t i = 0; i < m_trabajos.size(); ++i) {
        m_trabajos[i] = new GuardiaDeTareas(this);
        connect(m_trabajos[i], &GuardiaDeTareas::ocupadoChanged, this,
                [this, t = static_cast<Trabajo>(i)](bool activo) { mostrarTrabajando(t, activo); });
    }
    m_marco = new AppScaffold(this, QStringLiteral("Perfil"), AppSection::perfil);

    auto* columna = new QWidget;
    columna->setObjectName(QStringLiteral("columna"));
    auto* col = new QVBoxLayout(columna);
    col->setContentsMargins(0, Espacio::xxl, 0, Espacio::xxl);
    col->setSpacing(kSeparacionTarjetas);
    col->addWidget(construirMiPerfil());
    // These cards share one container, so a single show or hide covers them. They are built for
    // every user, which lets render fill their fields without checking the role.
    m_tarjetasDeDueno = new QWidget(columna);
    m_tarjetasDeDueno->setObjectName(QStringLiteral("tarjetasDeDueno"));
    auto* dueno = columnaSinMargenes(m_tarjetasDeDueno, kSeparacionTarjetas);
    dueno->addWidget(construirMiComercio());
    dueno->addWidget(construirMercadoPago());
    dueno->addWidget(construirFacturaElectronica());
    dueno->addWidget(construirImpresora());
    // Hidden until render has seen an owner.
    m_tarjetasDeDueno->hide();
    col->addWidget(m_tarjetasDeDueno);
    col->addStretch(1);

    auto* contenido = new QWidget;
    // The side margins lie outside the maximum width.
    auto* centro = new ColumnaCentrada(kAnchoDePerfil, contenido);
    centro->setContentsMargins(Espacio::l, 0, Espacio::l, 0);
    centro->setWidget(columna);

    // Only the owner's page reads the link: the pull of anyone else's page is a no-op.
    m_area = new AreaRefrescable([this]() -> QCoro::Task<void> {
        // Neither branch suspends here: one task or the other is handed to the refresh area. The
        // empty coroutine captures nothing, so it does not depend on the temporary lambda that
        // made it.
        if (esDueno()) return consultarEstadoMercadoPago();
        return []() -> QCoro::Task<void> { co_return; }();
    });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(contenido);
    // The scroll area itself is transparent: the dark background comes from a page around it.
    auto* fondo = new QWidget;
    fondo->setObjectName(QStringLiteral("fondoOscuro"));
    auto* capa = columnaSinMargenes(fondo);
    capa->addWidget(m_area);
    AppTheme::aplicarOscuro(fondo);
    m_marco->setCuerpo(fondo);

    // Subscribed after the cards are built, because render writes to widgets of several of them.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) { render(u); });
    // Linking is finished in the browser, outside this program, so coming back to the application
    // is the moment to read the state again.
    connect(&m_ref.read(cicloDeVidaProvider), &AppLifecycle::resumed, this, [this] {
        if (esDueno()) lanzar(consultarEstadoMercadoPago());
    });
    // esDueno() looks at m_usuario, which render alone sets, so this first read depends on the
    // watch above having delivered a user already.
    if (esDueno()) lanzar(consultarEstadoMercadoPago());
}

// The avatar and the address start empty; render fills them and llenarCampos fills the name.
QWidget* PerfilScreen::construirMiPerfil() {
    const auto [t, col] = tarjeta(QStringLiteral("Mi perfil"), "miPerfil");
    m_avatarUsuario = new UserAvatar(QString(), std::nullopt, kRadioAvatar, t);
    m_avatarUsuario->setObjectName(QStringLiteral("avatarUsuario"));
    col->addWidget(m_avatarUsuario, 0, Qt::AlignHCenter);
    m_nombreUsuario = campo(col, QStringLiteral("Nombre"), "nombre");
    m_email = parrafo(QString(), AppFonts::estilo(Texto::detalle), R::textoSecundario, t, "email");
    col->addWidget(m_email);
    m_guardarUsuario = botonGuardar(col, "guardarNombre", [this] { guardarNombreUsuario(); });
    return t;
}

QWidget* PerfilScreen::construirMiComercio() {
    const auto [t, col] = tarjeta(QStringLiteral("Mi comercio"), "miComercio");
    m_logo = new BotonDeLogo(t);
    m_logo->alPulsar = [this] { cambiarLogo(); };
    col->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_nombreComercio = campo(col, QStringLiteral("Nombre del comercio"), "nombreComercio");
    m_guardarComercio = botonGuardar(col, "guardarComercio", [this] { guardarNombreComercio(); });
    return t;
}

// The pages must be added in the order reading, connected, not connected, to match the indexes 0,
// 1 and 2 in mostrarEstadoMercadoPago.
QWidget* PerfilScreen::construirMercadoPago() {
    const auto [t, col] = tarjeta(QStringLiteral("Cobros con tarjeta (Mercado Pago)"), "mercadoPago");
    m_mp = new QStackedWidget(t);
    m_mp->setObjectName(QStringLiteral("estadoMercadoPago"));

    QVBoxLayout* leyendo = estadoDeMp(m_mp, "mpLeyendo");
    leyendo->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    leyendo->addWidget(new Spinner(28), 0, Qt::AlignCenter);

    QVBoxLayout* conectado = estadoDeMp(m_mp, "mpConectado");
    auto* fila = new QHBoxLayout;
    fila->setSpacing(Espacio::m);
    auto* check = new QLabel;
    check->setObjectName(QStringLiteral("mpCheck"));
    // Drawn once for the screen's pixel ratio at this moment, so that the icon is sharp on a dense
    // display.
    check->setPixmap(
        pixmapMaterial(QStringLiteral("check_circle"), AppTheme::color(this, C::exito), 24, devicePixelRatioF()));
    fila->addWidget(check, 0, Qt::AlignTop);
    fila->addWidget(parrafo(QStringLiteral("Tu cuenta de Mercado Pago está conectada — ya podés cobrar con un Point "
                                           "desde Nueva Venta."),
                            AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, nullptr, "mpTextoConectado"),
                    1);
    // The label and the text were made without a parent; they get the page as parent when their
    // row joins the page's column.
    conectado->addLayout(fila);
    m_desconectar = botonContorno(QStringLiteral("Desconectar"), "desconectarMercadoPago", QString(), nullptr);
    connect(m_desconectar, &QPushButton::clicked, this, [this] { desconectarMercadoPago(); });
    conectado->addWidget(m_desconectar);

    QVBoxLayout* sinConectar = estadoDeMp(m_mp, "mpSinConectar");
    sinConectar->addWidget(parrafo(QStringLiteral("Conectá tu cuenta de Mercado Pago para poder cobrar las ventas con "
                                                  "un terminal Point."),
                                   AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, nullptr, "mpTextoSinConectar"));
    m_conectar = new PrimaryButton(QStringLiteral("Conectar Mercado Pago"), [this] { conectarMercadoPago(); });
    m_conectar->setObjectName(QStringLiteral("conectarMercadoPago"));
    sinConectar->addWidget(m_conectar);

    col->addWidget(m_mp);
    return t;
}

QWidget* PerfilScreen::construirFacturaElectronica() {
    const auto [t, col] = tarjeta(QStringLiteral("Factura electrónica (ARCA)"), "facturaElectronica");
    col->addWidget(parrafo(QStringLiteral("Hacé facturas A, B o C con CAE desde la venta, con tu propio certificado de "
                                          "ARCA. Se imprimen en hoja o ticket, con el QR obligatorio."),
                           AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, t, "textoFactura"));
    auto* b = botonContorno(QStringLiteral("Configurar factura electrónica"), "configurarFactura",
                            QStringLiteral("receipt"), t);
    connect(b, &QPushButton::clicked, this, [this] { abrirFacturaElectronica(); });
    col->addWidget(b);
    return t;
}

QWidget* PerfilScreen::construirImpresora() {
    const auto [t, col] = tarjeta(QStringLiteral("Impresora fiscal"), "impresoraFiscal");
    col->addWidget(parrafo(QStringLiteral("Elegí tu equipo de la lista de homologados por ARCA. Todavía no imprime "
                                          "tickets fiscales de verdad — esto solo guarda qué equipo tenés para cuando "
                                          "se agregue soporte."),
                           AppFonts::estilo(Texto::detalle), R::textoSecundario, t, "notaImpresora"));
    m_equipo = new CampoDesplegable(QStringLiteral("Equipo"), t);
    m_equipo->setObjectName(QStringLiteral("equipo"));
    // The width follows the minimum length set below instead of the longest equipment name, so a
    // long name cannot widen the card past its column. Names that do not fit the open list are cut
    // at the right.
    m_equipo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_equipo->setMinimumContentsLength(12);
    if (auto* vista = qobject_cast<QListView*>(m_equipo->view())) vista->setTextElideMode(Qt::ElideRight);
    // The invalid value stands for no equipment and becomes an empty optional on saving. This
    // entry must stay at index 0, where llenarCampos points when the user has no equipment stored.
    m_equipo->addItem(QStringLiteral("Sin configurar"), QVariant());
    for (const MarcaImpresoraFiscal& m : marcasImpresoraFiscal()) m_equipo->addItem(m.etiqueta, m.codigo);
    col->addWidget(m_equipo);
    m_puerto = campo(col, QStringLiteral("Puerto (ej: COM3 o /dev/ttyUSB0)"), "puerto");
    // The numeric keyboard is only a hint for input; enteroONada decides on saving whether the
    // text is a number.
    m_baudRate = campo(col, QStringLiteral("Baud rate"), "baudRate", AppTextField::KeyboardType::number);
    m_guardarImpresora = botonGuardar(col, "guardarImpresora", [this] { guardarImpresoraFiscal(); });
    return t;
}

// False while there is no user, so nothing reserved for the owner runs before the first one
// arrives.
bool PerfilScreen::esDueno() const { return m_usuario && m_usuario->hasRole(UserModel::kRolAdminComercio); }

void PerfilScreen::render(const std::optional<UserModel>& usuario) {
    // Stored before the early return, so that without a user esDueno() turns false at once,
    // although the page keeps showing the last values.
    m_usuario = usuario;
    if (!usuario) return;
    // The fields are filled from the first user only. Saving one card refreshes the user, and
    // filling them again would wipe what is being typed in another card.
    if (!m_camposLlenos) llenarCampos(*usuario);
    m_avatarUsuario->setNombre(usuario->name);
    m_avatarUsuario->setDireccion(usuario->avatarUrl);
    m_email->setText(usuario->email);
    m_email->setVisible(!usuario->email.isEmpty());
    m_logo->avatar()->setNombre(usuario->nombreComercio.value_or(QString()));
    m_logo->avatar()->setDireccion(usuario->logoUrl);
    m_tarjetasDeDueno->setVisible(esDueno());
    mostrarEstadoMercadoPago();
}

void PerfilScreen::llenarCampos(const UserModel& usuario) {
    // Set here so that later calls of render leave the editable fields alone.
    m_camposLlenos = true;
    m_nombreUsuario->setText(usuario.name);
    m_nombreComercio->setText(usuario.nombreComercio.value_or(QString()));
    m_puerto->setText(usuario.impresoraFiscalPuerto.value_or(QString()));
    m_baudRate->setText(QString::number(usuario.impresoraFiscalBaudRate.value_or(kBaudRatePorDefecto)));
    const auto& marca = usuario.impresoraFiscalMarca;
    int indice = 0;
    if (marca) {
        // findData gives -1 for a code that is not in the list. With 5 entries the code is then
        // added as the sixth and the index becomes 6 - 1 = 5.
        indice = m_equipo->findData(*marca);
        // A stored code outside the list keeps its place as a choice of its own, so saving does not lose it.
        if (indice < 0) {
            m_equipo->addItem(*marca, *marca);
            indice = m_equipo->count() - 1;
        }
    }
    m_equipo->setCurrentIndex(indice);
}

// Runs from the guards' signal both when work starts and when it ends, so the actions never touch
// the buttons themselves.
void PerfilScreen::mostrarTrabajando(Trabajo t, bool activo) {
    switch (t) {
    case Trabajo::nombreUsuario:
        m_guardarUsuario->setBusy(activo);
        break;
    case Trabajo::nombreComercio:
        m_guardarComercio->setBusy(activo);
        break;
    case Trabajo::impresora:
        m_guardarImpresora->setBusy(activo);
        break;
    case Trabajo::logo:
        m_logo->setSubiendo(activo);
        break;
    // Linking and unlinking share this flag, so while one runs the button of the other is blocked
    // too.
    case Trabajo::mercadoPago:
        m_conectar->setBusy(activo);
        m_desconectar->setEnabled(!activo);
        break;
    }
}

// No value gives page 0, true page 1 and false page 2. The optional is tested before it is read,
// as an empty one must not be dereferenced.
void PerfilScreen::mostrarEstadoMercadoPago() { m_mp->setCurrentIndex(!m_mpConectado ? 0 : *m_mpConectado ? 1 : 2); }

// Rethrowing is the way to learn the type behind the pointer. Errors other than ApiError fall
// through the empty catch to the general text at the end.
QString PerfilScreen::mensajeError(const std::exception_ptr& error, const QString& campo) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        const ValidationErrors v = ValidationErrors::fromRequestError(e);
        return v.forField(campo).value_or(v.message());
    } catch (...) {
    }
    return mensajeDeExcepcion(error);
}

void PerfilScreen::guardarNombreUsuario() {
    const QString nombre = m_nombreUsuario->text().trimmed();
    // A blank name is dropped without a message. The busy test also covers calls that do not come
    // from the button, as this method is public.
    if (nombre.isEmpty() || trabajando(Trabajo::nombreUsuario)) return;
    // The success callback holds the busy mark in its capture, so the mark lasts as long as that
    // callback is kept and no line has to clear it.
    alTerminar(
        m_ref.read(authControllerProvider.notifier()).actualizarPerfil(nombre),
        [this, o = ocupar(Trabajo::nombreUsuario)] {
            mostrarSnack(QStringLiteral("Perfil actualizado"), kDuracionExito);
        },
        [this](const std::exception_ptr& e) {
            mostrarSnack(QStringLiteral("No se pudo actualizar: ") + mensajeError(e, QStringLiteral("name")));
        });
}

void PerfilScreen::guardarNombreComercio() {
    const QString nombre = m_nombreComercio->text().trimmed();
    if (nombre.isEmpty() || trabajando(Trabajo::nombreComercio)) return;
    // The lambda captures nothing and takes its data by value, so the coroutine stays valid after
    // this method has returned. The refresh comes second because it must fetch the name just
    // stored; if the update fails, it is skipped.
    auto pedido = [](TenantRepository repo, SesionViva auth, QString n) -> QCoro::Task<void> {
        co_await repo.actualizarNombre(std::move(n));
        co_await auth.refrescarUsuario();
    };
    alTerminar(
        pedido(m_ref.read(tenantRepositoryProvider), sesionViva(m_ref), nombre),
        [this, o = ocupar(Trabajo::nombreComercio)] {
            mostrarSnack(QStringLiteral("Comercio actualizado"), kDuracionExito);
        },
        [this](const std::exception_ptr& e) {
            // The key is the backend's name for the field; its message for that key is preferred
            // to the general one.
            mostrarSnack(QStringLiteral("No se pudo actualizar: ") +
                         mensajeError(e, QStringLiteral("nombre_comercio")));
        });
}

void PerfilScreen::cambiarLogo() {
    // Tested here and again once a file is chosen: the card is not marked busy while the dialog is
    // open, so another upload could have started meanwhile.
    if (trabajando(Trabajo::logo)) return;
    alTerminar(
        m_ref.read(dialogosDeArchivoProvider)
            .openFile(QStringLiteral("Elegí el logo del comercio"),
                      {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                       QStringLiteral("webp")}),
        [this](const std::optional<PickedFile>& archivo) {
            // Cancelled, or a file without bytes: nothing happens.
            if (!archivo || archivo->bytes.isEmpty() || trabajando(Trabajo::logo)) return;
            // The bytes and the name are copied into the request, because the chosen file belongs
            // to the dialog's callback. After the upload the refresh brings the new logo address,
            // which render passes to the avatar.
            auto pedido = [](TenantRepository repo, SesionViva auth, QByteArray bytes,
                             QString nombre) -> QCoro::Task<void> {
                co_await repo.actualizarLogo(std::move(bytes), std::move(nombre));
                co_await auth.refrescarUsuario();
            };
            alTerminar(
                pedido(m_ref.read(tenantRepositoryProvider), sesionViva(m_ref), archivo->bytes, archivo->name),
                [this, o = ocupar(Trabajo::logo)] { mostrarSnack(QStringLiteral("Logo actualizado"), kDuracionExito); },
                [this](const std::exception_ptr& e) {
                    mostrarSnack(QStringLiteral("No se pudo actualizar el logo: ") +
                                 mensajeError(e, QStringLiteral("logo")));
                });
        },
        [this](const QString& error) { mostrarSnack(error); });
}

void PerfilScreen::guardarImpresoraFiscal() {
    if (trabajando(Trabajo::impresora)) return;
    const QVariant dato = m_equipo->currentData();
    // "Sin configurar" carries an invalid value and gives no code; any other entry gives the code
    // stored as its data.
    const std::optional<QString> marca = dato.isValid() ? std::optional<QString>(dato.toString()) : std::nullopt;
    auto pedido = [](TenantRepository repo, SesionViva auth, QString comercio, std::optional<QString> m,
                     std::optional<QString> puerto, std::optional<qint64> baud) -> QCoro::Task<void> {
        co_await repo.actualizarImpresoraFiscal(std::move(comercio), std::move(m), std::move(puerto), baud);
        co_await auth.refrescarUsuario();
    };
    // The business name goes along as it stands in the field of the other card, trimmed. A baud
    // rate that is not a number is sent as no value, so "9600" goes out as 9600 and "rápido" as
    // nothing.
    alTerminar(
        pedido(m_ref.read(tenantRepositoryProvider), sesionViva(m_ref), m_nombreComercio->text().trimmed(), marca,
               textoONull(m_puerto->text()), enteroONada(m_baudRate->text())),
        [this, o = ocupar(Trabajo::impresora)] {
            mostrarSnack(QStringLiteral("Configuración guardada"), kDuracionExito);
        },
        [this](const std::exception_ptr& e) {
            mostrarSnack(QStringLiteral("No se pudo guardar: ") +
                         mensajeError(e, QStringLiteral("impresora_fiscal_marca")));
        });
}

void PerfilScreen::conectarMercadoPago() {
    if (trabajando(Trabajo::mercadoPago)) return;
    // The repository is copied, but the launcher is a reference, so it must outlive the request.
    auto pedido = [](MercadoPagoRepository repo, UrlLauncher& navegador) -> QCoro::Task<void> {
        const QString direccion = co_await repo.obtenerUrlDeConexion();
        co_await navegador.launch(QUrl(direccion));  // whether the system took it is not checked
    };
    // Success means just that the address was obtained and handed over. m_mpConectado is left
    // alone here; the new state arrives with the read made when the application resumes.
    alTerminar(
        pedido(m_ref.read(mercadoPagoRepositoryProvider), m_ref.read(navegadorWebProvider)),
        [this, o = ocupar(Trabajo::mercadoPago)] {
            mostrarSnack(QStringLiteral("Conectá tu cuenta en el navegador y volvé acá."), kDuracionExito);
        },
        [this](const std::exception_ptr& e) {
            mostrarSnack(QStringLiteral("No pudimos iniciar la conexión: ") + mensajeError(e, QStringLiteral("mp")));
        });
}

void PerfilScreen::desconectarMercadoPago() {
    if (trabajando(Trabajo::mercadoPago)) return;
    auto pedido = [](MercadoPagoRepository repo) -> QCoro::Task<void> { co_await repo.desconectar(); };
    alTerminar(
        pedido(m_ref.read(mercadoPagoRepositoryProvider)),
        [this, o = ocupar(Trabajo::mercadoPago)] {
            // Suppose read 3 is in flight: this makes the counter 4, so its late answer no longer
            // matches and cannot bring back the connected page.
            ++m_lecturaMp;
            // Set directly, without asking the server again, because the request has just
            // succeeded.
            m_mpConectado = false;
            mostrarEstadoMercadoPago();
        },
        [this](const std::exception_ptr& e) {
            mostrarSnack(QStringLiteral("No se pudo desconectar: ") + mensajeError(e, QStringLiteral("mp")));
        });
}

// An ordinary function that returns a task: the number is taken and the provider read at the call,
// before anything suspends. The page shown stays as it is until the answer comes, so the spinner
// appears only before the first one.
QCoro::Task<void> PerfilScreen::consultarEstadoMercadoPago() {
    const quint64 lectura = ++m_lecturaMp;
    // All that touches the screen sits in this callback, wrapped by mientrasAbierta; the coroutine
    // below holds no pointer to the screen.
    auto aplicar = mientrasAbierta([this, lectura](bool conectado) {
        // With two reads started as 1 and 2, the answer to 1 is dropped even if it comes last.
        if (lectura != m_lecturaMp) return;
        m_mpConectado = conectado;
        mostrarEstadoMercadoPago();
    });
    auto leer = [](MercadoPagoRepository repo, auto alLeer) -> QCoro::Task<void> {
        alLeer(co_await conectadoONo(std::move(repo)));
    };
    return leer(m_ref.read(mercadoPagoRepositoryProvider), std::move(aplicar));
}

void PerfilScreen::abrirFacturaElectronica() { abrir(this, Pantalla::arca); }
