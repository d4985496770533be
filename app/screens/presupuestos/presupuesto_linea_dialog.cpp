/*
 * Asks for the quantity and quoted price of one quote line in a modal form and gives the line back
 * with those two values replaced. The constructor fills the fields from the line, and both the
 * button and submitting the price run the same check, which closes the dialog only once both
 * values can be read. That result travels through the awaited host call to the caller; a dialog
 * closed without one yields an empty optional.
 */
#include "screens/presupuestos/presupuesto_linea_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

using R = AppTheme::Rol;

}  // namespace

PresupuestoLineaDialog::PresupuestoLineaDialog(const Linea& linea, bool nueva, QWidget* parent)
    : FormularioDialog(parent) {
    setObjectName(QStringLiteral("PresupuestoLineaDialog"));
    setTitle(linea.descripcion);

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);

    AppTextField::Options cantidad;
    cantidad.label = QStringLiteral("Cantidad");
    cantidad.keyboardType = AppTextField::KeyboardType::number;
    cantidad.keyboardAction = AppTextField::KeyboardAction::next;
    m_cantidad = new AppTextField(std::move(cantidad), contenido);
    m_cantidad->setObjectName(QStringLiteral("cantidad"));
    // The pattern also matches empty text, so the field can be cleared while typing; the minimum
    // of 1 is enforced only on confirming.
    m_cantidad->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_cantidad));
    m_cantidad->setText(QString::number(linea.cantidad));
    col->addWidget(m_cantidad);
    col->addSpacing(Espacio::l);

    m_precio = campoDeMonto(QStringLiteral("Precio unitario"), "precio", contenido);
    m_precio->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_precio));
    m_precio->setText(numero(linea.precio));
    m_precio->setOnSubmitted([this](const QString&) { confirmar(); });
    col->addWidget(m_precio);
    col->addSpacing(Espacio::xs);

    // Stays fixed while the quoted price is edited, as a reference for the user; it is not part of
    // the result.
    m_deLista = etiquetaDeTema(QStringLiteral("De lista: ") + pesosDeCentavos(linea.precioLista),
                               AppFonts::estilo(Texto::pequeno), R::textoSecundario, contenido, "deLista");
    m_deLista->setContentsMargins(Espacio::m, 0, Espacio::m, 0);
    col->addWidget(m_deLista);
    m_error = etiquetaDeTema(QString(), AppFonts::estilo(Texto::pequeno), R::textoDeError, contenido, "error");
    m_error->setContentsMargins(Espacio::m, Espacio::xs, Espacio::m, 0);
    m_error->setWordWrap(true);
    m_error->setVisible(false);
    col->addWidget(m_error);

    m_confirmar =
        acciones(nueva ? QStringLiteral("Agregar") : QStringLiteral("Listo"), "confirmar", [this] { confirmar(); });
}

QCoro::Task<std::optional<PresupuestoLineaDialog::Resultado>> PresupuestoLineaDialog::mostrar(QWidget* desde,
                                                                                              Linea linea, bool nueva) {
    auto* dialogo = new PresupuestoLineaDialog(linea, nueva);
    co_return co_await DialogHost::mostrarConFoco<Resultado>(desde, dialogo, dialogo->campoCantidad());
}

// The line is taken by value so that the coroutine keeps its own copy while the dialog is open.
// Everything but quantity and price, such as the description and list price, comes back unchanged.
QCoro::Task<std::optional<PresupuestoLineaDialog::Linea>> PresupuestoLineaDialog::editarLinea(QWidget* desde,
                                                                                              Linea linea, bool nueva) {
    const std::optional<Resultado> r = co_await mostrar(desde, linea, nueva);
    if (!r) co_return std::nullopt;
    linea.cantidad = r->cantidad;
    linea.precio = r->precio;
    co_return linea;
}

// Writes cents as editable text without thousands separators, leaving out zero decimals: 123400
// gives "1234", 123450 gives "1234,50" and 5 gives "0,05". The sign is added separately because
// dividing -5 by 100 gives 0, which would lose it.
QString PresupuestoLineaDialog::numero(qint64 centavos) {
    const qint64 a = centavos < 0 ? -centavos : centavos;
    QString texto = (centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100);
    if (a % 100 != 0) texto += QLatin1Char(',') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return texto;
}

void PresupuestoLineaDialog::confirmar() {
    // An unreadable quantity, above 99.999 included, counts as 0.
    const qint64 cantidad = parseCantidad(m_cantidad->text()).value_or(0);
    const std::optional<qint64> precio = parsePrecio(m_precio->text());
    QString error;
    // One error shows at a time, quantity first, so a bad price goes unreported until the quantity
    // is valid.
    if (cantidad < 1)
        error = kCantidadInvalida;
    else if (!precio)
        error = kPrecioInvalido;
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    if (!error.isEmpty()) return;
    // Reached only without an error, so the price optional holds a value here.
    cerrar(QVariant::fromValue(Resultado{cantidad, *precio}));
}
