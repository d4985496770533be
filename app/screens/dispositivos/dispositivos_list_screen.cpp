/*
 * Lists the devices and runs the two writes a row can start: switching a device on or off, and
 * closing its open register from this computer. A click goes to the register close when the device
 * has one open, and to the state change otherwise. Both writes run in coroutines that send the
 * request and then invalidate the providers it affects, which is how the new state reaches the
 * page. Messages to the user go through alTerminarEn, tied to the row that started the write.
 */
#include "screens/dispositivos/dispositivos_list_screen.h"

#include "controllers/caja_controller.h"
#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/navigation/tras_escribir.h"
#include "core/navigation/widget_abierto.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disco.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/snack_host.h"
#include "providers/dispositivos_providers.h"
#include "screens/comun/cerrar_caja_dialog.h"
#include "screens/comun/textos_de_fila.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

// The round avatar of a row: a point-of-sale icon on green for an active device, power-off on grey.
Disco* avatar(bool activo, QWidget* parent) {
    const QString icono = activo ? QStringLiteral("point_of_sale") : QStringLiteral("power_off");
    auto* d = Disco::deFila({activo ? C::exito : C::textoSecundario}, icono, {C::sobreColor}, parent);
    d->setObjectName(QStringLiteral("avatar"));
    d->setProperty("icono", icono);
    return d;
}

// The conversion to local time comes first because it can change the day: 01:30 UTC on the 2nd is
// 22:30 on the 1st at UTC-3, and the 1st is what gets printed.
QString fecha(const QDateTime& t) { return fechaCorta(t.toLocalTime()); }

// The request and, once it succeeded, the invalidations: they happen also when the row is gone meanwhile.
// The repository is a copy (it shares the client), so a rebuild of its provider does not pull it away.
// The reloads are skipped once the container is gone: the write may end after the page.
QCoro::Task<void> cambiarYRecargar(ProviderContainer& c, DispositivosRepository repo, bool activo, QString id) {
    // Prepared before the first co_await, while the container is known to exist; after the await,
    // `c` must not be used directly. The id is a parameter by value for the same reason: a
    // reference into the tile could dangle if the row were deleted during the request.
    const auto recargar = recargaSegura(c, [](ProviderContainer& c) { c.invalidate(dispositivosListProvider); });
    // `activo` is the state before the change, so true means deactivate.
    if (activo)
        co_await repo.desactivar(id);
    else
        co_await repo.reactivar(id);
    recargar();
}

// A close reaches further than a change of state: it also invalidates the register controller and
// the register history. The closed register is returned after the invalidations so that the row
// can report its difference. A failed request throws at the co_await, so nothing is invalidated
// and the error goes to the caller.
QCoro::Task<CajaModel> cerrarYRecargar(ProviderContainer& c, DispositivosRepository repo, QString id, qint64 monto) {
    const auto recargar = recargaSegura(c, [](ProviderContainer& c) {
        c.invalidate(dispositivosListProvider);
        c.invalidate(cajaControllerProvider);
        c.invalidate(cajaHistorialProvider);
    });
    CajaModel cerrada = co_await repo.cerrarCaja(id, monto);
    recargar();
    co_return cerrada;
}

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString DispositivoTile::textoDeTitulo(const DispositivoModel& d) {
    return d.nombre.value_or(QStringLiteral("Sin nombre"));
}

// The state and the last-seen date are always present, and the open register goes between them, as
// in "Activo · Caja abierta · Última vez: ...".
QString DispositivoTile::textoDeSubtitulo(const DispositivoModel& d) {
    QStringList partes{d.activo() ? QStringLiteral("Activo") : QStringLiteral("Desactivado")};
    if (d.tieneCajaAbierta) partes << QStringLiteral("Caja abierta");
    partes << QStringLiteral("Última vez: ") + fecha(d.ultimaVezAt);
    return partes.join(QStringLiteral(" · "));
}

// The order of these tests must match the click handler in the constructor. An open register wins
// over the active state, so a deactivated device that still has one offers "Cerrar caja". If the
// two places differed, the button would do something other than what it says.
QString DispositivoTile::textoDeBoton(const DispositivoModel& d) {
    if (d.tieneCajaAbierta) return QStringLiteral("Cerrar caja");
    return d.activo() ? QStringLiteral("Desactivar") : QStringLiteral("Reactivar");
}

// The fallback differs from the one in textoDeTitulo because this name goes inside a sentence:
// "Caja de este dispositivo cerrada: ...".
QString DispositivoTile::nombreEnCierre(const DispositivoModel& d) {
    return d.nombre.value_or(QStringLiteral("este dispositivo"));
}

// Both numbers are padded with zeros to two digits, so 9:05 gives "09:05".
QString DispositivoTile::formatHora(QTime t) {
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString DispositivoTile::textoDeConfirmacion(const DispositivoModel& d) {
    QString texto = QStringLiteral("Vas a cerrar la caja abierta en ") + nombreEnCierre(d);
    // The register data and its opening time can each be missing. Either case drops only the
    // "desde el ... a las ..." part, and the sentence still closes properly because its full stop
    // belongs to the last literal.
    if (d.cajaAbierta && d.cajaAbierta->abiertaAt) {
        const QDateTime desde = d.cajaAbierta->abiertaAt->toLocalTime();
        texto += QStringLiteral(" desde el ") + fecha(desde) + QStringLiteral(" a las ") + formatHora(desde.time());
    }
    return texto + QStringLiteral(
                       ".\n\nUsalo cuando ese equipo ya no está disponible. Si todavía se usa, "
                       "conviene cerrarla desde ahí.");
}

QString DispositivoTile::textoDeCierre(const DispositivoModel& d, const CajaModel& cerrada) {
    // A register closed without a recorded difference counts as 0 and reads "sin diferencia". With
    // -500 the second case is chosen and pesosPlano receives 500, so the text says "faltan" and a
    // positive amount.
    const qint64 dif = cerrada.diferencia.value_or(0);
    // pesosPlano gives "$12.50"; the sign is in the words.
    const QString resultado = dif == 0  ? QStringLiteral("sin diferencia")
                              : dif < 0 ? QStringLiteral("faltan ") + pesosPlano(-dif)
                                        : QStringLiteral("sobran ") + pesosPlano(dif);
    return QStringLiteral("Caja de ") + nombreEnCierre(d) + QStringLiteral(" cerrada: ") + resultado +
           QStringLiteral(".");
}

QString DispositivoTile::textoDeError(const std::exception_ptr& error) {
    return QStringLiteral("No se pudo actualizar: ") + mensajeDeFalloDeSolicitud(error);
}

// The parameter is moved into m_dispositivo before the body runs, so everything below must read
// the member; `dispositivo` no longer holds the data.
DispositivoTile::DispositivoTile(DispositivoModel dispositivo, QWidget* parent)
    : QWidget(parent), m_dispositivo(std::move(dispositivo)) {
    setObjectName(QStringLiteral("DispositivoTile"));
    setProperty("dispositivoId", m_dispositivo.id);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::l, Espacio::m, Espacio::m, Espacio::m);
    fila->setSpacing(Espacio::l);
    fila->addWidget(avatar(m_dispositivo.activo(), this), 0, Qt::AlignVCenter);

    const TextosDeFila textos =
        agregarTextosDeFila(fila, textoDeTitulo(m_dispositivo), textoDeSubtitulo(m_dispositivo), this);
    m_titulo = textos.titulo;
    m_subtitulo = textos.subtitulo;

    m_boton = botonDeVariante(textoDeBoton(m_dispositivo), "texto", "accion", this);
    m_boton->setFont(AppFonts::estilo(Texto::cuerpoFuerte));
    fila->addWidget(m_boton, 0, Qt::AlignVCenter);
    connect(m_boton, &QPushButton::clicked, this, [this] {
        if (m_dispositivo.tieneCajaAbierta)
            cerrarCaja();
        else
            cambiarEstado();
    });
}

void DispositivoTile::mostrarError(const std::exception_ptr& error) { ::mostrarSnack(this, textoDeError(error)); }

// Success needs no message here, as the invalidated list brings the new state. Only a failure is
// announced, and the row stays as it was.
void DispositivoTile::cambiarEstado() {
    alTerminarEn(
        this,
        cambiarYRecargar(m_ref.container(), m_ref.read(dispositivosRepositoryProvider), m_dispositivo.activo(),
                         m_dispositivo.id),
        [] {}, [this](const std::exception_ptr& e) { mostrarError(e); });
}

// Chains three steps through nested callbacks: the confirmation, the amount dialog and the
// request. Nothing is sent before the amount arrives, so leaving either dialog changes nothing on
// the device.
void DispositivoTile::cerrarCaja() {
    auto* card = new DialogCard;
    card->setObjectName(QStringLiteral("confirmarCierre"));
    card->setTitle(QStringLiteral("Cerrar caja de otro equipo"));
    auto* texto = etiquetaDeTema(textoDeConfirmacion(m_dispositivo), AppFonts::estilo(Texto::lectura),
                                 R::textoPrincipal, card, "texto");
    texto->setWordWrap(true);
    texto->setMinimumWidth(360);
    texto->setMaximumWidth(480);
    card->body()->addWidget(texto);
    card->addAction(QStringLiteral("Cancelar"), QVariant(false));
    card->addAction(QStringLiteral("Continuar"), QVariant(true));

    // Each step runs only while the row is still shown; anything but "Continuar" or an amount ends it.
    alTerminarEn(this, DialogHost::mostrarConFoco<bool>(this, card, nullptr), [this](std::optional<bool> si) {
        // An empty result, with no answer chosen, counts as "Cancelar".
        if (!si.value_or(false)) return;
        // The summary is the one loaded with the row, not a fresh reading. A device without
        // register data opens the amount dialog with no summary.
        const std::optional<CajaResumenModel> resumen =
            m_dispositivo.cajaAbierta ? m_dispositivo.cajaAbierta->resumen : std::nullopt;
        alTerminarEn(this, CerrarCajaDialog::mostrar(this, resumen), [this](std::optional<qint64> monto) {
            if (!monto) return;
            alTerminarEn(
                this,
                cerrarYRecargar(m_ref.container(), m_ref.read(dispositivosRepositoryProvider), m_dispositivo.id,
                                *monto),
                [this](const CajaModel& cerrada) { ::mostrarSnack(this, textoDeCierre(m_dispositivo, cerrada)); },
                [this](const std::exception_ptr& e) { mostrarError(e); });
        });
    });
}

// --------------------------------------------------------------------------------------------- page

DispositivosListScreen::DispositivosListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("DispositivosListScreen"),
                     .titulo = QStringLiteral("Dispositivos"),
                     .seccion = std::nullopt,
                     .permisoParaAgregar = std::nullopt,
                     .pista = std::nullopt,
                     .textoVacio = QStringLiteral("Ningún dispositivo abrió caja todavía"),
                     .iconoVacio = {},
                     .textoAgregar = {},
                     .marco = Marco::seccion,
                     .forma = ListaDeFilas::Forma::tarjeta,
                     .tirar = Tirar::siempre},
                    parent) {
    // This is the provider that both writes invalidate; showing another one here would leave the
    // rows out of date after an action.
    mostrarLista(dispositivosListProvider,
                 [](const DispositivoModel& d, QWidget* padre) { return new DispositivoTile(d, padre); });
}

QList<DispositivoTile*> DispositivosListScreen::filas() const { return filasComo<DispositivoTile>(); }
