/*
 * Collects a payment in a form and hands it back as the dialog's result. `pedir` creates the
 * dialog and awaits it; `registrar` passes the typed text through `leerMonto` and either shows the
 * refusal or closes with a PagoCtaCte inside a QVariant. Amounts are whole cents from the parse to
 * the result, and the balance is fixed when the dialog is built.
 */
#include "screens/comun/pago_cta_cte_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "screens/comun/forma_pago_selector.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kEfectivoDelPago = QStringLiteral("efectivo");

}  // namespace

PagoCtaCteDialog::PagoCtaCteDialog(qint64 saldo, QWidget* parent) : FormularioDialog(parent), m_saldo(saldo) {
    setObjectName(QStringLiteral("PagoCtaCteDialog"));
    setTitle(QStringLiteral("Registrar pago"));

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    m_monto = campoDeMonto(QStringLiteral("Monto"), "monto", contenido);
    col->addWidget(m_monto);
    col->addSpacing(Espacio::l);

    // The callback writes the chosen code back into the selector. It reads m_forma, which is
    // assigned only after the selector's constructor returns, so it must not run during
    // construction.
    m_forma = new FormaPagoSelector(
        kEfectivoDelPago, [this](const QString& codigo) { m_forma->setValor(codigo); },
        {QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("transferencia"),
         QStringLiteral("mercado_pago")},
        true, contenido);
    m_forma->setObjectName(QStringLiteral("formaPago"));
    col->addWidget(m_forma);
    col->addSpacing(Espacio::l);

    m_nota = new AppTextField(QStringLiteral("Nota (opcional)"), contenido);
    m_nota->setObjectName(QStringLiteral("nota"));
    col->addWidget(m_nota);

    m_error = etiquetaDeTema({}, AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoDeError, contenido, "error");
    m_error->setWordWrap(true);
    m_error->hide();
    col->addSpacing(Espacio::s);
    col->addWidget(m_error);

    m_registrar = acciones(QStringLiteral("Registrar"), "registrar", [this] { registrar(); });
}

QCoro::Task<std::optional<PagoCtaCte>> PagoCtaCteDialog::pedir(QWidget* desde, qint64 saldo) {
    auto* dialogo = new PagoCtaCteDialog(saldo);
    // The dialog is the context object, so the connection ends with it and a later destruction of
    // `desde` cannot reach a deleted dialog.
    if (desde) QObject::connect(desde, &QObject::destroyed, dialogo, [dialogo] { dialogo->cerrar(); });
    co_return co_await DialogHost::mostrarConFoco<PagoCtaCte>(desde, dialogo, dialogo->campoMonto());
}

// With a balance of 10000 cents, 10000 is accepted and 10001 gives kSuperaElSaldo; 0, a negative
// amount or unreadable text gives kMontoInvalido, checked first.
std::variant<qint64, QString> PagoCtaCteDialog::leerMonto(const QString& texto, qint64 saldo) {
    const std::optional<qint64> centavos = parsePrecio(texto);
    if (!centavos || *centavos <= 0) return kMontoInvalido;
    if (*centavos > saldo) return kSuperaElSaldo;
    return *centavos;
}

QString PagoCtaCteDialog::formaPago() const { return m_forma->valor(); }

void PagoCtaCteDialog::registrar() {
    const std::variant<qint64, QString> monto = leerMonto(m_monto->text(), m_saldo);
    if (const QString* error = std::get_if<QString>(&monto)) {
        m_error->setText(*error);
        m_error->show();
        return;
    }
    const QString nota = m_nota->text().trimmed();
    // The type stored here must be the one `pedir` names in mostrarConFoco.
    cerrar(QVariant::fromValue(PagoCtaCte{formaPago(), std::get<qint64>(monto),
                                          nota.isEmpty() ? std::nullopt : std::optional<QString>(nota)}));
}
