/*
 * Builds the whole dialog once, in the constructor, from the sale and the callbacks it is given.
 * The pending-sync flag decides the title, the first line and which invoice note can appear; the
 * extra buttons depend on the receipt's state and on which callbacks are set. The contents are not
 * refreshed afterwards, so a receipt that changes state needs a new dialog.
 */
#include "screens/pos/resultado_venta_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct LineaDeFactura {
    QString texto;
    AppTheme::Rol rol;
};

// Authorised is tested first, then rejected; whatever else a receipt may be falls to the pending
// text. A missing number, CAE or error leaves its place empty in the line.
LineaDeFactura lineaDe(const ComprobanteArcaModel& c) {
    if (c.autorizado())
        return {c.nombreTipo + QLatin1Char(' ') + c.numeroCompleto.value_or(QString()) + QStringLiteral("\nCAE ") +
                    c.cae.value_or(QString()),
                AppTheme::Rol::textoDeExito};
    if (c.rechazado())
        return {QStringLiteral("ARCA rechazó la factura: ") + c.error.value_or(QString()), AppTheme::Rol::textoDeError};
    return {QStringLiteral("La factura queda pendiente: se pide sola apenas ARCA responda."),
            AppTheme::Rol::textoDeAdvertencia};
}

}  // namespace

ResultadoVentaDialog::ResultadoVentaDialog(VentaModel venta, bool facturaAlSincronizar, Acciones acciones,
                                           QWidget* parent)
    : DialogCard(parent), m_venta(std::move(venta)), m_acciones(std::move(acciones)) {
    setObjectName(QStringLiteral("ResultadoVentaDialog"));
    // Read from m_venta, because the parameter `venta` has already been moved from in the
    // initialiser list.
    const bool offline = m_venta.pendienteSync;
    setTitle(offline ? QStringLiteral("Venta guardada sin conexión") : QStringLiteral("¡Venta registrada!"));

    const QString total = QStringLiteral("Total: ") + pesosDeCentavos(m_venta.total);
    const QString primera =
        offline ? QStringLiteral("Se sincroniza sola apenas vuelva internet.")
                : QStringLiteral("Venta #") + (m_venta.numero ? QString::number(*m_venta.numero) : QString());
    m_texto = etiquetaDeTema(primera + QLatin1Char('\n') + total, AppFonts::estilo(Texto::lectura),
                             AppTheme::Rol::textoPrincipal, this, "texto");
    body()->addWidget(m_texto);

    const std::optional<ComprobanteArcaModel>& comprobante = m_venta.comprobanteArca;
    // A receipt counts only for a sale that has reached the backend. An online sale without one
    // gets no line, and m_lineaFactura stays null.
    if (!offline && comprobante) {
        const LineaDeFactura linea = lineaDe(*comprobante);
        m_lineaFactura =
            etiquetaDeTema(linea.texto, AppFonts::estilo(Texto::lecturaFuerte), linea.rol, this, "lineaFactura");
    } else if (offline && facturaAlSincronizar) {
        m_lineaFactura =
            etiquetaDeTema(QStringLiteral("La factura se hace al sincronizar."), AppFonts::estilo(Texto::lectura),
                           AppTheme::Rol::textoPrincipal, this, "lineaFactura");
    }
    if (m_lineaFactura) {
        m_lineaFactura->setWordWrap(true);
        body()->addSpacing(10);
        body()->addWidget(m_lineaFactura);
    }

    // The callback is tested at the click, so without it both buttons still appear and do nothing.
    if (!offline && comprobante && comprobante->autorizado()) {
        m_ticket = addAction(QStringLiteral("Ticket"), [this] {
            if (m_acciones.imprimirFactura) m_acciones.imprimirFactura(true);
        });
        m_ticket->setObjectName(QStringLiteral("ticket"));
        m_a4 = addAction(QStringLiteral("Factura A4"), [this] {
            if (m_acciones.imprimirFactura) m_acciones.imprimirFactura(false);
        });
        m_a4->setObjectName(QStringLiteral("facturaA4"));
    }
    if (m_acciones.imprimirTicketFiscal) {
        // Called without a test: the button exists only when the callback is set, and m_acciones
        // does not change after construction.
        m_fiscal = addAction(QStringLiteral("Imprimir ticket"), [this] { m_acciones.imprimirTicketFiscal(); });
        m_fiscal->setObjectName(QStringLiteral("imprimirTicket"));
    }
    m_nueva = addAction(QStringLiteral("Nueva venta"), [this] {
        if (m_acciones.nuevaVenta) m_acciones.nuevaVenta();
        cerrar();
    });
    m_nueva->setObjectName(QStringLiteral("nuevaVenta"));
}
