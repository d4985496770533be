/*
 * Lists the owners with their pets and opens the page of whichever is tapped. Typing in the search
 * box writes the text to busquedaPacientesProvider after a short wait, and the list draws what
 * duenosProvider gives, one FilaDueno per owner. A row is itself a button that holds one
 * ChipDeMascota button per pet; both report taps through callbacks supplied by the screen, so
 * neither knows about navigation. Pages opened from here go through abrirPagina, which hands over
 * the invalidation of duenosProvider.
 */
#include "screens/veterinaria/pacientes_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "models/mascota_textos.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/secciones.h"
#include "screens/veterinaria/dueno_form_screen.h"
#include "screens/veterinaria/dueno_screen.h"
#include "sesion/usuario_actual.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kIconoDeDueno = 22;
constexpr int kHuellaDeChip = 16;
constexpr int kAltoDeChip = 30;
constexpr int kRadioDeChip = 15;
constexpr int kChipsEntreSi = Espacio::s;  // across
constexpr int kChipsEntreLineas = 6;       // down
// Opacity of the chip's fill at rest; paintEvent doubles it to 0.16 under the mouse or while
// pressed.
constexpr qreal kTintaDeChip = 0.08;

}  // namespace

// ------------------------------------------------------------------------------------------------ chip

ChipDeMascota::ChipDeMascota(const MascotaResumenModel& mascota, QWidget* parent)
    : QAbstractButton(parent), m_fallecida(mascota.fallecida) {
    setObjectName(QStringLiteral("chipMascota"));
    setText(textoDe(mascota));
    setAccessibleName(text());
    setFont(AppFonts::estilo(Texto::cuerpo));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the chip when the mouse enters or leaves; without it the tint that depends
    // on underMouse() could stay out of date.
    setAttribute(Qt::WA_Hover);
    // The chip can be reached with Tab, but clicking it does not take the focus away from the
    // search box.
    setFocusPolicy(Qt::TabFocus);
    // The chip stays at exactly its sizeHint, which is measured to fit the whole text, so
    // paintEvent needs no eliding.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The deceased mark takes the place of the species: a pet named Luna reads "Luna (fallecida)",
// with no " · " part.
QString ChipDeMascota::textoDe(const MascotaResumenModel& m) {
    if (m.fallecida) return m.nombre + QStringLiteral(" (fallecida)");
    return m.nombre + QStringLiteral(" · ") + etiquetaEspecie(m.especie);
}

QColor ChipDeMascota::colorDeHuella() const {
    return AppTheme::color(this, m_fallecida ? C::textoSecundario : C::primario);
}

// The sum follows paintEvent from left to right: margin, paw, gap, text, margin. A text 60 pixels
// wide asks for 60 + 16 plus the two margins and the gap. Change the two methods together, or the
// text will be cut or sit off balance.
QSize ChipDeMascota::sizeHint() const {
    const QFontMetrics fm(font());
    return {Espacio::m + kHuellaDeChip + Espacio::xs + fm.horizontalAdvance(text()) + Espacio::m, kAltoDeChip};
}

void ChipDeMascota::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its path, so the box is drawn in by half a pixel to keep the
    // border inside the widget. At a height of 30 the box is 29 high, and the radius of 15 rounds
    // its ends into half circles.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, kRadioDeChip, kRadioDeChip);
    p.fillPath(forma, AppTheme::color(this, m_fallecida ? C::textoSecundario : C::primario,
                                      underMouse() || isDown() ? 2 * kTintaDeChip : kTintaDeChip));
    p.setPen(QPen(AppTheme::color(this, C::borde), 1));
    p.drawPath(forma);
    const int x = Espacio::m;
    // Centred vertically: (30 - 16) / 2 leaves 7 pixels above and below the paw. The device pixel
    // ratio keeps it sharp on dense screens.
    p.drawPixmap(x, (height() - kHuellaDeChip) / 2,
                 pixmapMaterial(QStringLiteral("pets"), colorDeHuella(), kHuellaDeChip, devicePixelRatioF()));
    p.setFont(font());
    p.setPen(AppTheme::color(this, C::titulo));
    p.drawText(QRect(x + kHuellaDeChip + Espacio::xs, 0, width() - x - kHuellaDeChip - Espacio::xs, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ------------------------------------------------------------------------------------------------- row

FilaDueno::FilaDueno(const DuenoModel& dueno, std::function<void()> abrirDueno,
                     std::function<void(const QString&)> abrirMascota, QWidget* parent)
    : QAbstractButton(parent), m_dueno(dueno) {
    setObjectName(QStringLiteral("filaDueno"));
    setAccessibleName(dueno.nombre);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    // The height comes from the layout, since QAbstractButton adds no size hint of its own;
    // Minimum lets the row grow but not shrink below its contents, so wrapped chips keep their
    // space.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QAbstractButton::clicked, this, [abrirDueno = std::move(abrirDueno)] { abrirDueno(); });

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
    col->setSpacing(Espacio::s);

    auto* linea = filaSinMargenes(nullptr, Espacio::s);
    auto* icono = new QLabel(this);
    icono->setObjectName(QStringLiteral("icono"));
    icono->setPixmap(pixmapMaterial(QStringLiteral("person"), AppTheme::color(this, C::textoSecundario), kIconoDeDueno,
                                    devicePixelRatioF()));
    // The labels let mouse events through, so a press on the icon, the name or the phone counts as
    // a press on the row.
    icono->setAttribute(Qt::WA_TransparentForMouseEvents);
    linea->addWidget(icono);
    m_nombre = etiquetaDeTema(dueno.nombre, AppFonts::estilo(Texto::destacadoFuerte), R::titulo, this, "nombre");
    m_nombre->setAttribute(Qt::WA_TransparentForMouseEvents);
    linea->addWidget(m_nombre, 1);
    const QString telefono = dueno.telefono.value_or(QString()).trimmed();
    m_telefono = etiquetaDeTema(telefono, AppFonts::estilo(Texto::cuerpo), R::textoSecundario, this, "telefono");
    m_telefono->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A missing phone and one made only of spaces both hide the label. It is created all the same,
    // because telefono() reads its text and then returns an empty string.
    m_telefono->setVisible(!telefono.isEmpty());
    linea->addWidget(m_telefono);
    col->addLayout(linea);

    // An owner without pets gets no chip container, which would otherwise add the column's spacing
    // under the name; m_chips stays empty.
    if (dueno.mascotas.isEmpty()) return;
    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("mascotas"));
    auto* flujo = new FilaEnvolvente(chips, kChipsEntreSi, kChipsEntreLineas);
    // The indent equals the icon's width plus the spacing of the line above, so the chips start
    // level with the owner's name.
    flujo->setContentsMargins(kIconoDeDueno + Espacio::s, 0, 0, 0);
    for (const MascotaResumenModel& m : dueno.mascotas) {
        auto* chip = new ChipDeMascota(m, chips);
        // The chip is a button and takes its own click, so opening a pet does not also open the
        // owner. The callback and the id are copied, as m refers into the owner passed to the
        // constructor.
        connect(chip, &QAbstractButton::clicked, this, [abrirMascota, id = m.id] { abrirMascota(id); });
        flujo->addWidget(chip);
        m_chips << chip;
    }
    col->addWidget(chips);
}

QString FilaDueno::nombre() const { return m_nombre->text(); }
QString FilaDueno::telefono() const { return m_telefono->text(); }

void FilaDueno::paintEvent(QPaintEvent*) {
    // At rest nothing is painted and the background behind the row shows through. The labels and
    // chips paint themselves, and the base class has no drawing to call, its paintEvent being pure
    // virtual.
    if (!(underMouse() || isDown() || hasFocus())) return;
    QPainter p(this);
    // Pressing doubles the tint from 0.05 to 0.10; keyboard focus alone looks the same as
    // hovering.
    p.fillRect(rect(), AppTheme::color(this, C::panelOscuro, isDown() ? 0.10 : 0.05));
}

// ------------------------------------------------------------------------------------------------ page

PacientesScreen::PacientesScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("PacientesScreen"),
                     .titulo = QStringLiteral("Pacientes"),
                     .seccion = AppSection::pacientes,
                     .permisoParaAgregar = Permiso::modificarClientes,
                     .pista = QStringLiteral("Buscar por mascota, dueño o teléfono..."),
                     .textoVacio = kTextoVacio,
                     .iconoVacio = QStringLiteral("pets"),
                     .textoAgregar = QStringLiteral("Nuevo paciente"),
                     .marco = Marco::seccion,
                     .forma = ListaDeFilas::Forma::llana,
                     .tirar = Tirar::siempre,
                     .agregarExtendido = "nuevoPaciente"},
                    parent) {
    // The owners' rows start close under the box.
    busqueda()->parentWidget()->layout()->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::s);
    // The list is filtered by the text of the last visit: the box says so.
    busqueda()->setText(ref().read(busquedaPacientesProvider));
    // Connected after the text is restored, so filling the box does not itself start a search.
    connect(busqueda(), &QLineEdit::textChanged, this, &PacientesScreen::buscar);
    lista()->setObjectName(QStringLiteral("lista"));
    panel()->setObjectName(QStringLiteral("panel"));
    panel()->setTextoDeError(kTextoDeError);
    // Each row's callbacks keep a copy of the owner's id and not the reference d, because they run
    // when the row is tapped, after this builder has returned.
    mostrarLista(duenosProvider, [this](const DuenoModel& d, QWidget* padre) {
        return new FilaDueno(
            d, [this, id = d.id] { abrirDueno(id); }, [this](const QString& mascotaId) { abrirMascota(mascotaId); },
            padre);
    });
}

void PacientesScreen::buscar(const QString& texto) {
    // Each change starts a new wait and its handle replaces the previous one in m_espera. The text
    // is captured by value, so the timer carries what the box held at that change.
    m_espera = ref().read(temporizadoresProvider).singleShot(kEsperaDeBusqueda, [this, texto] {
        ref().read(busquedaPacientesProvider.notifier()).setState(texto);
    });
}

// An opened page can change an owner or a pet shown here, so the owner, pet and new-patient pages
// share this one route to the reload.
void PacientesScreen::abrirPagina(QWidget* pagina) {
    abrirYRecargar(this, pagina, [this] { ref().invalidate(duenosProvider); });
}

void PacientesScreen::abrirDueno(const QString& duenoId) { abrirPagina(new DuenoScreen(duenoId)); }

// The pet's page is created from a FichaDeMascota value, which spares this code from including the
// pet screen, whereas the owner pages are constructed directly.
void PacientesScreen::abrirMascota(const QString& mascotaId) { abrirPagina(crearPagina(FichaDeMascota{mascotaId})); }

// Adding a patient begins with its owner: the form opened is the owner's, with no id passed.
void PacientesScreen::abrirNuevo() { abrirPagina(new DuenoFormScreen()); }

QList<FilaDueno*> PacientesScreen::filas() const { return filasComo<FilaDueno>(); }
