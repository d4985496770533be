/*
 * Asks for the cash counted in a register and returns it as an amount. The constructor lays out
 * the expected cash, an optional line for sales on account and the amount field. The button and
 * Enter both end in confirmar(), which closes the dialog with the amount only if one can be read;
 * mostrar() hands that value to the awaiting caller.
 */
#include "screens/comun/cerrar_caja_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "screens/comun/leer_monto.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CerrarCajaDialog::CerrarCajaDialog(std::optional<CajaResumenModel> resumen, QWidget* parent)
    : FormularioDialog(parent) {
    setObjectName(QStringLiteral("CerrarCajaDialog"));
    setTitle(QStringLiteral("Cerrar caja"));

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    m_esperado = etiquetaDeTema(resumen ? QStringLiteral("Efectivo esperado: ") + pesosPlano(resumen->totalEfectivo)
                                        : QStringLiteral("Sin conexión: el total esperado se calcula al sincronizar."),
                                AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario, contenido, "esperado");
    m_esperado->setWordWrap(true);
    col->addWidget(m_esperado);
    // The line exists only for a total above 0; with 0, or with no summary, m_cuentaCorriente
    // stays null and so does lineaCuentaCorriente().
    if (resumen && resumen->totalCuentaCorriente > 0) {
        col->addSpacing(Espacio::xs);
        m_cuentaCorriente = etiquetaDeTema(
            QStringLiteral("A cuenta corriente: ") + pesosPlano(resumen->totalCuentaCorriente) +
                QStringLiteral(" (no está en el cajón)"),
            AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario, contenido, "cuentaCorriente");
        m_cuentaCorriente->setWordWrap(true);
        col->addWidget(m_cuentaCorriente);
    }
    col->addSpacing(Espacio::m);
    m_monto = campoDeMonto(QStringLiteral("Monto final contado"), "monto", contenido);
    col->addWidget(m_monto);
    m_cerrar = acciones(QStringLiteral("Cerrar caja"), "cerrar", [this] { confirmar(); });
    // Enter in the amount is "Cerrar caja": it closes when the amount can be read.
    m_monto->setOnSubmitted([this](const QString&) { confirmar(); });
}

// The result type given to mostrarConFoco has to match the qint64 that confirmar() puts in the
// QVariant.
QCoro::Task<std::optional<qint64>> CerrarCajaDialog::mostrar(QWidget* desde, std::optional<CajaResumenModel> resumen) {
    auto* dialogo = new CerrarCajaDialog(std::move(resumen));
    co_return co_await DialogHost::mostrarConFoco<qint64>(desde, dialogo, dialogo->campoMonto());
}

void CerrarCajaDialog::confirmar() {
    // A count of 0 is valid, as for an empty drawer; text that gives no amount skips the close, so
    // the user can correct it.
    if (const std::optional<qint64> monto = leerMonto(m_monto->text(), CotaDeMonto::ceroOMas))
        cerrar(QVariant::fromValue(*monto));
}
