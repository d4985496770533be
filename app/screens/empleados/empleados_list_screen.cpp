/*
 * Lists the staff as rows and lets the signed-in user change each of the others through a row
 * menu. A picked entry travels as a string value from entradasDeMenu() through the menu to
 * elegir(), which starts a repository call, a dialog or a page. Rows never edit their own data: a
 * successful change invalidates empleadosListProvider, and the rows follow from the list. Because
 * that can replace a row while its request is still running, the asynchronous work hangs on the
 * page and its callbacks capture the page, not the row.
 */
#include "screens/empleados/empleados_list_screen.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disco.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/empleados_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/textos_de_fila.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/leer_comision.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

// The round avatar of a row: a shield on the primary colour for an administrator, a person on a lighter green.
Disco* avatarDeEmpleado(bool admin, QWidget* parent) {
    const QString icono = admin ? QStringLiteral("shield") : QStringLiteral("person");
    auto* d = admin ? Disco::deFila({C::primario}, icono, {C::sobreColor}, parent)
                    : Disco::deFila({C::exito, 0.18}, icono, {C::exito}, parent);
    d->setObjectName(QStringLiteral("avatar"));
    d->setProperty("icono", icono);
    return d;
}

}  // namespace

DialogCard* EmpleadoTile::dialogoDeComision(const std::optional<qint64>& actual) {
    auto* card = new DialogCard;
    card->setObjectName(QStringLiteral("dialogoComision"));
    card->setTitle(QStringLiteral("Comisión sobre sus ventas"));
    AppTextField::Options o;
    o.label = QStringLiteral("Porcentaje (%)");
    o.hint = QStringLiteral("Vacío = sin comisión");
    o.keyboardType = AppTextField::KeyboardType::number;
    auto* campo = new AppTextField(std::move(o), card);
    campo->setObjectName(QStringLiteral("porcentaje"));
    campo->setMinimumWidth(320);
    // Tests presence, not value: a stored 0 is shown as "0", and only a missing commission leaves
    // the field empty.
    if (actual) campo->setText(QString::number(*actual));
    card->body()->addWidget(campo);
    card->addAction(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("cancelar"));
    // Shared by the button and the Enter key, so both close with the same answer. An empty text is
    // an answer too and means no commission, unlike a cancel, which carries no text.
    auto guardar = [card, campo] { card->cerrar(campo->text().trimmed()); };
    card->addAction(QStringLiteral("Guardar"), guardar)->setObjectName(QStringLiteral("guardar"));
    campo->setOnSubmitted([guardar](const QString&) { guardar(); });
    campo->lineEdit()->setFocus();
    return card;
}

// ---------------------------------------------------------------------------------------------- row

QList<EmpleadoTile::Entrada> EmpleadoTile::entradasDeMenu(const EmpleadoModel& e) {
    // The values here must match the strings elegir() compares with. An active employee who is not
    // an administrator gets hacer_admin, permisos, comision and suspender, in that order; an
    // administrator gets no permisos entry.
    QList<Entrada> entradas;
    if (e.isAdminComercio()) {
        entradas.push_back({QStringLiteral("Hacer empleado"), QStringLiteral("hacer_empleado")});
    } else {
        entradas.push_back({QStringLiteral("Hacer administrador"), QStringLiteral("hacer_admin")});
        entradas.push_back({QStringLiteral("Permisos"), QStringLiteral("permisos")});
    }
    entradas.push_back({QStringLiteral("Editar comisión"), QStringLiteral("comision")});
    if (e.activo())
        entradas.push_back({QStringLiteral("Suspender"), QStringLiteral("suspender")});
    else
        entradas.push_back({QStringLiteral("Reactivar"), QStringLiteral("reactivar")});
    return entradas;
}

// Joins the parts that apply, for example "e-mail · Empleado · 10% comisión · Suspendido". A
// commission of 0 still prints "0% comisión", because only its absence drops the part. An active
// status adds nothing, and neither does an unknown status that came without text.
QString EmpleadoTile::textoDeSubtitulo(const EmpleadoModel& e) {
    const QString separador = QStringLiteral(" · ");
    QString texto =
        e.email + separador + (e.isAdminComercio() ? QStringLiteral("Administrador") : QStringLiteral("Empleado"));
    if (e.comisionPorcentaje)
        texto += separador + QString::number(*e.comisionPorcentaje) + QStringLiteral("% comisión");
    if (e.status == EstadoEmpleado::suspended)
        texto += QStringLiteral(" · Suspendido");
    else if (e.status == EstadoEmpleado::otro && !e.estadoOtro.isEmpty())
        texto += separador + e.estadoOtro;
    return texto;
}

EmpleadoTile::EmpleadoTile(const EmpleadoModel& empleado, bool esPropio, EmpleadosListScreen* pantalla, QWidget* parent)
    : QWidget(parent), m_empleado(empleado), m_pantalla(pantalla) {
    setObjectName(QStringLiteral("EmpleadoTile"));
    setProperty("empleadoId", empleado.id);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 10, 8, 10);
    fila->setSpacing(Espacio::l);
    m_avatar = avatarDeEmpleado(empleado.isAdminComercio(), this);
    fila->addWidget(m_avatar, 0, Qt::AlignVCenter);
    const TextosDeFila textos = agregarTextosDeFila(fila, empleado.name, textoDeSubtitulo(empleado), this);
    m_titulo = textos.titulo;
    m_subtitulo = textos.subtitulo;
    // The own row stops here, so m_menu stays null; abrirMenu() relies on that to refuse. In the
    // other rows it is m_vos that stays null.
    if (esPropio) {
        m_vos = etiquetaDeTema(QStringLiteral("Vos"), AppFonts::estilo(Texto::cuerpo), R::textoSecundario, this, "vos");
        m_vos->setContentsMargins(0, 0, Espacio::s, 0);
        fila->addWidget(m_vos, 0, Qt::AlignVCenter);
        return;
    }
    m_menu = new QToolButton(this);
    m_menu->setObjectName(QStringLiteral("menu"));
    m_menu->setToolTip(QStringLiteral("Acciones"));
    m_menu->setAccessibleName(QStringLiteral("Acciones"));
    m_menu->setIcon(iconoMaterial(QStringLiteral("more_vert")));
    m_menu->setAutoRaise(true);
    m_menu->setCursor(Qt::PointingHandCursor);
    connect(m_menu, &QToolButton::clicked, this, [this] { abrirMenu(); });
    fila->addWidget(m_menu, 0, Qt::AlignVCenter);
}

QMenu* EmpleadoTile::abrirMenu() {
    if (!m_menu) return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuEmpleado"));
    // The menu deletes itself on closing, so the pointer returned below must not be kept beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Entrada& e : entradasDeMenu(m_empleado)) {
        QAction* a = menu->addAction(e.texto);
        a->setData(e.valor);
    }
    // The pick runs once the menu has closed: it may rebuild this row.
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        // The value is copied out now, since the action belongs to the menu and may be gone when
        // the queued call runs.
        const QString valor = a->data().toString();
        // With the row as context object, Qt drops the queued call if the row is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, valor] { elegir(valor); }, Qt::QueuedConnection);
    });
    // popup() returns at once, so the caller receives the menu while it is still open.
    menu->popup(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    return menu;
}

// Maps a menu value to its action; a value that matches none of them does nothing. It does not
// check that the row offered the entry.
void EmpleadoTile::elegir(const QString& valor) {
    if (valor == QLatin1String("hacer_empleado"))
        cambiarRole(UserModel::kRolCajero);
    else if (valor == QLatin1String("hacer_admin"))
        cambiarRole(UserModel::kRolAdminComercio);
    else if (valor == QLatin1String("permisos"))
        abrirPermisos();
    else if (valor == QLatin1String("comision"))
        editarComision();
    else if (valor == QLatin1String("suspender"))
        cambiarEstado(EstadoEmpleado::suspended);
    else if (valor == QLatin1String("reactivar"))
        cambiarEstado(EstadoEmpleado::active);
}

// The page is copied into a local so that the callbacks need nothing from this row, which may have
// been replaced by the time the answer arrives. The new role is not written to m_empleado; it
// shows once the invalidated list delivers it.
void EmpleadoTile::cambiarRole(const QString& role) {
    EmpleadosListScreen* p = m_pantalla;
    p->alTerminar(
        p->ref().read(empleadosRepositoryProvider).cambiarRole(m_empleado.id, role),
        [p](const EmpleadoModel&) { p->ref().invalidate(empleadosListProvider); },
        [p](const QString& error) { p->mostrarSnack(QStringLiteral("No se pudo cambiar el rol: ") + error); });
}

// Serves both suspending and reactivating, under the same rule as cambiarRole(): the callbacks
// touch the page and never the row.
void EmpleadoTile::cambiarEstado(EstadoEmpleado estado) {
    EmpleadosListScreen* p = m_pantalla;
    p->alTerminar(
        p->ref().read(empleadosRepositoryProvider).cambiarEstado(m_empleado.id, estado),
        [p](const EmpleadoModel&) { p->ref().invalidate(empleadosListProvider); },
        [p](const QString& error) { p->mostrarSnack(QStringLiteral("No se pudo actualizar: ") + error); });
}

// Runs in two steps, the dialog and then the request, both started on the page. Without a dialog
// host nothing happens.
void EmpleadoTile::editarComision() {
    EmpleadosListScreen* p = m_pantalla;
    DialogHost* host = p->dialogos();
    if (!host) return;
    // Copied because the row may be rebuilt while the dialog is open, and the id is needed only
    // after it closes.
    const QString id = m_empleado.id;
    p->alTerminar(
        host->mostrarPara<QString>(dialogoDeComision(m_empleado.comisionPorcentaje)),
        [p, id](const std::optional<QString>& respuesta) {
            // No answer at all is a cancel and changes nothing; an empty string goes on and
            // removes the commission.
            if (!respuesta) return;
            // Two levels of optional: the outer one is empty when the text is refused, the inner
            // one when there is no commission. "15" gives 15, "" gives a result without a percent,
            // and "150" or "12.5" gives no result, so the message is shown and no request is sent.
            const std::optional<ComisionLeida> comision = leerComision(*respuesta);
            if (!comision) {
                p->mostrarSnack(kComisionFueraDeRango);
                return;
            }
            p->alTerminar(
                p->ref().read(empleadosRepositoryProvider).cambiarComision(id, comision->porcentaje),
                [p](const EmpleadoModel&) { p->ref().invalidate(empleadosListProvider); },
                [p](const QString& error) { p->mostrarSnack(QStringLiteral("No se pudo actualizar: ") + error); });
        });
}

void EmpleadoTile::abrirPermisos() {
    // The permissions page takes its own copy of the employee, and the reload callback holds the
    // list page, so neither depends on this row staying alive.
    abrirYRecargar(m_pantalla, new EmpleadoPermisosScreen(m_empleado),
                   [p = m_pantalla] { p->ref().invalidate(empleadosListProvider); });
}

// --------------------------------------------------------------------------------------------- page

EmpleadosListScreen::EmpleadosListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("EmpleadosListScreen"),
                     .titulo = QStringLiteral("Empleados"),
                     .seccion = AppSection::empleados,
                     .permisoParaAgregar = std::nullopt,
                     .pista = std::nullopt,
                     .textoVacio = QStringLiteral("No hay empleados cargados"),
                     .iconoVacio = {},
                     .textoAgregar = QStringLiteral("Nuevo empleado"),
                     .marco = Marco::seccion,
                     .forma = ListaDeFilas::Forma::llana,
                     .tirar = Tirar::siempre},
                    parent) {
    m_comisiones = botonDeBarra(QStringLiteral("percent"), QStringLiteral("Comisiones"), "comisiones", C::sobreColor,
                                this, this, std::nullopt);
    connect(m_comisiones, &QToolButton::clicked, this, [this] { abrir<ComisionesScreen>(this); });
    agregarAccion(m_comisiones);

    // The own row offers nothing: a change of the signed-in user draws the rows again.
    ref().watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        const std::optional<QString> id = u ? std::optional<QString>(u->id) : std::nullopt;
        // Only a different id matters, since the rows use nothing else of the user; a change of
        // the user's other data does not redraw them.
        if (id == m_usuarioId) return;
        m_usuarioId = id;
        redibujar();
    });
    mostrarLista(empleadosListProvider, [this](const EmpleadoModel& e, QWidget* padre) {
        // The id is compared once, when the row is built, which is why a change of user has to
        // redraw. With no known user no row counts as the own one, and all of them get a menu.
        return new EmpleadoTile(e, m_usuarioId && *m_usuarioId == e.id, this, padre);
    });
}

QList<EmpleadoTile*> EmpleadosListScreen::filas() const { return filasComo<EmpleadoTile>(); }

void EmpleadosListScreen::abrirNuevo() {
    abrirYRecargar(this, new EmpleadoFormScreen, [this] { ref().invalidate(empleadosListProvider); });
}
