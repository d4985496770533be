/*
 * Shows one owner with their pets and opens the pages that change them. Two watches follow the
 * same duenoProvider entry: alCambiar() keeps the last loaded owner in m_dueno for the actions,
 * while the panel calls render() to fill the labels and rebuild the pet rows. A third watch
 * follows the session user, and actualizarPermisos() combines its result with m_dueno to show or
 * hide the editing buttons. Pages are opened through abrirPagina(), which invalidates the provider
 * when they close, so changes come back along the same path as the first load.
 */
#include "screens/veterinaria/dueno_screen.h"

#include "core/async/lanzar.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disco.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/pagina_de_detalle.h"
#include "screens/secciones.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/dueno_form_screen.h"
#include "screens/veterinaria/mascota_form_screen.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kLadoDeLaHuella = 40;
constexpr int kGlifoDeLaHuella = 22;
constexpr int kIconoDeBoton = 18;
constexpr qreal kTintaDeLaHuella = 0.14;

QPushButton* botonConIcono(const QString& texto, const char* variante, const char* nombre, const QString& icono,
                           QWidget* padre) {
    QPushButton* b = botonDeVariante(texto, variante, nombre, padre);
    b->setIcon(iconoMaterial(icono, AppTheme::color(padre, C::primario), kIconoDeBoton));
    b->setIconSize(QSize(kIconoDeBoton, kIconoDeBoton));
    return b;
}

// Created without a value; render() supplies it with setValor once the owner has loaded.
Dato* datoDeDueno(const char* nombre, const QString& etiqueta, QWidget* padre) {
    auto* d = new Dato(etiqueta, std::nullopt, padre);
    d->setObjectName(QString::fromLatin1(nombre));
    return d;
}

}  // namespace

// ----------------------------------------------------------------------------------------------- pet row

FilaMascotaDeDueno::FilaMascotaDeDueno(const MascotaResumenModel& m, QWidget* parent)
    : QAbstractButton(parent), m_fallecida(m.fallecida) {
    setObjectName(QStringLiteral("filaMascota"));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves, which paintEvent() needs because
    // it tests underMouse().
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    // The height the layout asks for is a floor, so a long list cannot squeeze the rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    const QString titulo = m.fallecida ? m.nombre + QStringLiteral(" (fallecida)") : m.nombre;
    // The button has no text of its own, as the title is drawn by a child label, so assistive
    // tools get the name from here, with the suffix for a deceased pet.
    setAccessibleName(titulo);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::s, Espacio::m, Espacio::s, Espacio::m);
    fila->setSpacing(Espacio::l);
    // One tone colours both the glyph and the disc behind it, so a deceased pet's badge turns grey
    // as a whole instead of keeping the primary colour.
    const C tono = m.fallecida ? C::textoSecundario : C::primario;
    auto* huella = Disco::conIcono(kLadoDeLaHuella, {tono, kTintaDeLaHuella}, QStringLiteral("pets"), kGlifoDeLaHuella,
                                   {tono}, this);
    huella->setObjectName(QStringLiteral("huella"));
    // Mouse events pass through the child widgets to the row; a child that took them would leave
    // dead spots in the clickable area. The labels and the chevron get the same treatment.
    huella->setAttribute(Qt::WA_TransparentForMouseEvents);
    fila->addWidget(huella, 0, Qt::AlignVCenter);

    auto* textos = columnaSinMargenes(nullptr, Espacio::fino);
    m_titulo = etiquetaDeTema(titulo, AppFonts::estilo(Texto::destacado), R::textoPrincipal, this, "titulo");
    m_descripcion =
        etiquetaDeTema(m.descripcion(), AppFonts::estilo(Texto::cuerpo), R::textoSecundario, this, "descripcion");
    for (QLabel* l : {m_titulo, m_descripcion}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        textos->addWidget(l);
    }
    // The stretch gives the texts the spare width and keeps the chevron at the right edge.
    fila->addLayout(textos, 1);

    auto* chevron = new QLabel(this);
    chevron->setPixmap(pixmapMaterial(QStringLiteral("chevron_right"), AppTheme::color(this, C::textoSecundario), 24,
                                      devicePixelRatioF()));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    fila->addWidget(chevron, 0, Qt::AlignVCenter);
}

QString FilaMascotaDeDueno::titulo() const { return m_titulo->text(); }
QString FilaMascotaDeDueno::descripcion() const { return m_descripcion->text(); }

void FilaMascotaDeDueno::paintEvent(QPaintEvent*) {
    // At rest nothing is painted. The child widgets are drawn after their parent, so the tint lies
    // under the texts: 0.10 while pressed, 0.05 for hover or keyboard focus.
    if (!(underMouse() || isDown() || hasFocus())) return;
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(this, C::panelOscuro, isDown() ? 0.10 : 0.05));
}

// ------------------------------------------------------------------------------------------------ page

DuenoScreen::DuenoScreen(QString duenoId, QWidget* parent)
    : PaginaDeDetalle(QStringLiteral("Dueño"), {.reglaDeSesion = false, .soloVertical = true}, parent),
      m_duenoId(std::move(duenoId)) {
    setObjectName(QStringLiteral("DuenoScreen"));
    m_editar = agregarAccion(QStringLiteral("edit"), QStringLiteral("Editar"), "accionEditar");
    connect(m_editar, &QToolButton::clicked, this, &DuenoScreen::editar);
    // Has to come before the watches below: their callbacks use m_agregar, the labels and the row
    // layout, which are null until the column is built.
    ponerColumna(construirColumna());
    panel()->setTextoDeError(QStringLiteral("No pudimos cargar al dueño."));

    // The user and the owner can arrive in either order, so both callbacks end in
    // actualizarPermisos().
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_puedeModificar = puede(u, Permiso::modificarClientes);
        actualizarPermisos();
    });
    m_ref.watch(duenoProvider(m_duenoId), [this](const AsyncValue<DuenoModel>& v) { alCambiar(v); });
    panel()->watch(m_ref, duenoProvider(m_duenoId), [this](const DuenoModel& d) { render(d); });
}

QWidget* DuenoScreen::construirColumna() {
    // Filled in by lienzoFluido. The widgets below need the layout's own parent widget as their
    // parent, not the outer widget that is returned.
    QVBoxLayout* col = nullptr;
    QWidget* fondo =
        lienzoFluido(kAnchoDeColumnaClinica, QMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl), col);
    QWidget* contenido = col->parentWidget();

    m_nombre = etiquetaDeTema(QString(), AppFonts::estilo(Texto::tituloFuerte), R::titulo, contenido, "nombre");
    m_nombre->setWordWrap(true);
    m_nombre->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(m_nombre);
    col->addSpacing(Espacio::l);
    m_telefono = datoDeDueno("telefono", QStringLiteral("Teléfono"), contenido);
    m_domicilio = datoDeDueno("domicilio", QStringLiteral("Domicilio"), contenido);
    m_email = datoDeDueno("email", QStringLiteral("Email"), contenido);
    m_dni = datoDeDueno("dni", QStringLiteral("DNI"), contenido);
    for (Dato* d : {m_telefono, m_domicilio, m_email, m_dni}) col->addWidget(d);
    col->addSpacing(Espacio::s);
    col->addWidget(construirBotones(contenido));
    col->addSpacing(Espacio::xl);
    col->addWidget(construirCabeceraDeMascotas(contenido));
    col->addWidget(divisorDeFilas(contenido));
    // The rows have a layout of their own, so render() can replace them without touching the rest
    // of the column. The stretch after it keeps everything at the top when there are few pets.
    m_columnaDeMascotas = columnaSinMargenes();
    col->addLayout(m_columnaDeMascotas);
    col->addStretch(1);
    return fondo;
}

QWidget* DuenoScreen::construirBotones(QWidget* padre) {
    auto* w = new QWidget(padre);
    w->setObjectName(QStringLiteral("botones"));
    auto* flujo = new FilaEnvolvente(w, Espacio::s, Espacio::s);
    m_whatsapp = botonConIcono(QStringLiteral("WhatsApp"), "contorno", "whatsapp", QStringLiteral("chat"), w);
    connect(m_whatsapp, &QPushButton::clicked, this, &DuenoScreen::abrirWhatsapp);
    m_cuenta = botonConIcono(QStringLiteral("Compras y cuenta corriente"), "contorno", "cuenta",
                             QStringLiteral("receipt_long"), w);
    connect(m_cuenta, &QPushButton::clicked, this, &DuenoScreen::abrirCuenta);
    flujo->addWidget(m_whatsapp);
    flujo->addWidget(m_cuenta);
    return w;
}

QWidget* DuenoScreen::construirCabeceraDeMascotas(QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, Espacio::s);
    fila->addWidget(etiquetaDeTema(QStringLiteral("Mascotas"), AppFonts::estilo(Texto::encabezado), R::titulo, w,
                                   "tituloMascotas"));
    fila->addStretch(1);
    m_agregar = botonConIcono(QStringLiteral("Agregar mascota"), "texto", "agregarMascota", QStringLiteral("add"), w);
    // Stays hidden until the user watch reports the permission to modify customers.
    m_agregar->hide();
    connect(m_agregar, &QPushButton::clicked, this, &DuenoScreen::agregarMascota);
    fila->addWidget(m_agregar);
    return w;
}

void DuenoScreen::alCambiar(const AsyncValue<DuenoModel>& valor) {
    // An owner loaded before a reload (running or failed) still counts for "Editar".
    if (const DuenoModel* d = valor.valueOrNull()) m_dueno = *d;
    actualizarPermisos();
}

void DuenoScreen::actualizarPermisos() {
    // Editing needs a loaded owner as well as the permission, because the form is filled from
    // m_dueno. Adding a pet needs only the owner's id, which is known from the start.
    m_editar->setVisible(m_puedeModificar && m_dueno.has_value());
    m_agregar->setVisible(m_puedeModificar);
}

void DuenoScreen::render(const DuenoModel& d) {
    m_nombre->setText(d.nombre);
    m_telefono->setValor(d.telefono);
    m_domicilio->setValor(d.direccion);
    m_email->setValor(d.email);
    m_dni->setValor(d.dniCuit);
    // A phone made only of spaces counts as none: "  " trims to an empty string and the button is
    // hidden.
    m_whatsapp->setVisible(d.telefono && !d.telefono->trimmed().isEmpty());

    for (FilaMascotaDeDueno* f : std::as_const(m_filas)) {
        m_columnaDeMascotas->removeWidget(f);
        // deleteLater() keeps the row alive until control returns to the event loop; without
        // hide() it would stay on screen, outside the layout, among the new rows.
        f->hide();
        f->deleteLater();  // a click on a row may be what reloads the owner
    }
    m_filas.clear();
    QWidget* padre = m_nombre->parentWidget();
    for (const MascotaResumenModel& m : d.mascotas) {
        auto* fila = new FilaMascotaDeDueno(m, padre);
        // The id is copied into the callback because m refers to an element of the model passed to
        // this call, which may be gone by the time of the click.
        connect(fila, &QAbstractButton::clicked, this, [this, id = m.id] { abrirMascota(id); });
        m_columnaDeMascotas->addWidget(fila);
        m_filas << fila;
    }
}

void DuenoScreen::abrirPagina(QWidget* pagina) {
    const QString id = m_duenoId;
    abrirYRecargar(this, pagina, [this, id] { m_ref.invalidate(duenoProvider(id)); });
}

void DuenoScreen::abrirWhatsapp() {
    // Uses the last loaded owner, so it also works while a reload runs; with no owner or no phone
    // it does nothing.
    if (!m_dueno || !m_dueno->telefono) return;
    const QUrl direccion(kPrefijoWhatsapp + telefonoParaWhatsapp(*m_dueno->telefono));
    ::lanzar(m_ref.read(navegadorWebProvider).launch(direccion), QStringLiteral("DuenoScreen"));
}

void DuenoScreen::abrirCuenta() { abrirPagina(crearPagina(DetalleDeCliente{m_duenoId})); }

void DuenoScreen::agregarMascota() { abrirPagina(new MascotaFormScreen(m_duenoId)); }

void DuenoScreen::abrirMascota(const QString& mascotaId) { abrirPagina(crearPagina(FichaDeMascota{mascotaId})); }

void DuenoScreen::editar() {
    // The form takes its own copy, so a reload of this page does not change what is being edited.
    // The check matters: a form opened without an owner would be the one for a new patient.
    if (m_dueno) abrirPagina(new DuenoFormScreen(*m_dueno));
}
