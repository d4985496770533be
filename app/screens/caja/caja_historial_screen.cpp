/*
 * Shows registers as a list of rows, each built from one CajaModel and not updated afterwards. The
 * page hands the shared list page its texts, the provider to follow and a function that makes a
 * row. The row composes its title and subtitle with static functions and ends in one of two marks:
 * a dot when the register is open, the coloured difference when it is not.
 */
#include "screens/caja/caja_historial_screen.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disco.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "providers/caja_providers.h"
#include "screens/comun/textos_de_fila.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString CajaHistorialItem::textoDeTitulo(const CajaModel& caja) {
    // Every state other than open reads as closed.
    if (caja.estado == CajaModel::kEstadoAbierta) return QStringLiteral("Abierta");
    // A closing time that is absent or invalid becomes a dash, giving "Cerrada — -"; formatting an
    // invalid time would leave nothing after the dash.
    const QString cuando = caja.cerradaAt && caja.cerradaAt->isValid()
                               ? caja.cerradaAt->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QStringLiteral("-");
    return QStringLiteral("Cerrada — ") + cuando;
}

QString CajaHistorialItem::textoDeSubtitulo(const CajaModel& caja) {
    QStringList partes;
    if (caja.nombreDispositivo && !caja.nombreDispositivo->isEmpty()) partes << *caja.nombreDispositivo;
    if (caja.usuarioNombre && !caja.usuarioNombre->isEmpty()) partes << *caja.usuarioNombre;
    // The opening amount is added without a condition, so the subtitle is not empty even when the
    // counter and the user have no name.
    partes << QStringLiteral("Inicial: ") + pesosPlano(caja.montoInicial);
    return partes.join(QStringLiteral(" · "));
}

CajaHistorialItem::CajaHistorialItem(const CajaModel& caja, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CajaHistorialItem"));
    setProperty("cajaId", caja.id);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
    fila->setSpacing(Espacio::l);
    const TextosDeFila textos = agregarTextosDeFila(fila, textoDeTitulo(caja), textoDeSubtitulo(caja), this);
    m_titulo = textos.titulo;
    m_subtitulo = textos.subtitulo;
    // An open register has no difference yet. Returning here leaves m_diferencia null, and a
    // closed one leaves m_punto null, so users of these two accessors must expect null.
    if (caja.estaAbierta()) {
        // The small filled circle of an open register.
        m_punto = Disco::punto(12, {C::exito}, this);
        m_punto->setObjectName(QStringLiteral("abierta"));
        m_punto->setProperty("color", AppTheme::color(this, C::exito));
        fila->addWidget(m_punto, 0, Qt::AlignVCenter);
        return;
    }
    // A closed register without a difference is shown as 0. The sign then picks the role: 0 takes
    // success, -500 (money missing) error and 500 (money left over) warning.
    const qint64 d = caja.diferencia.value_or(0);
    m_diferencia = etiquetaDeTema(pesosPlano(d), AppFonts::estilo(Texto::lecturaFuerte),
                                  d == 0  ? R::textoDeExito
                                  : d < 0 ? R::textoDeError
                                          : R::textoDeAdvertencia,
                                  this, "diferencia");
    fila->addWidget(m_diferencia, 0, Qt::AlignVCenter);
}

// --------------------------------------------------------------------------------------------- page

CajaHistorialScreen::CajaHistorialScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("CajaHistorialScreen"),
                     .titulo = QStringLiteral("Historial de caja"),
                     .seccion = std::nullopt,
                     .permisoParaAgregar = std::nullopt,
                     .pista = std::nullopt,
                     .textoVacio = QStringLiteral("Todavía no hay cajas registradas."),
                     .iconoVacio = {},
                     .textoAgregar = {},
                     .marco = Marco::barra,
                     .forma = ListaDeFilas::Forma::tarjeta,
                     .tirar = Tirar::siempre},
                    parent) {
    panel()->setTextoDeError(QStringLiteral("No pudimos cargar el historial."));
    // The function receives the parent for the row and passes it on, so each row belongs to the
    // list's widget from the start.
    mostrarLista(cajaHistorialProvider,
                 [](const CajaModel& caja, QWidget* padre) { return new CajaHistorialItem(caja, padre); });
}

// Gives the page's rows back in their own type, for callers that need more than a plain QWidget.
QList<CajaHistorialItem*> CajaHistorialScreen::filas() const { return filasComo<CajaHistorialItem>(); }
