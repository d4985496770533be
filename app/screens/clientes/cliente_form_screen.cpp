/*
 * Turns a customer into editable text and the text back into the JSON body of a save. Whether
 * m_cliente is set decides the mode: the constructor fills the fields from it, and enviar updates
 * that id instead of creating a customer. cuerpo must succeed before there is anything to send; it
 * stops only on an unreadable limit, while an unreadable discount becomes 0. The VAT condition is
 * kept as a code in m_codigoCondicion, apart from the label on screen.
 */
#include "screens/clientes/cliente_form_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/tras_escribir.h"
#include "core/widgets/campo_desplegable.h"
#include "providers/clientes_providers.h"

#include <QRegularExpression>

#include <utility>

namespace {

using T = AppTextField::KeyboardType;

// Also the code that is sent when a new customer is saved without touching the list.
const QString kCondicionIvaInicial = QStringLiteral("consumidor_final");

// Cleared and edited alike: what the page shows of an optional text of the record.
QString textoOpcionalDeCliente(const std::optional<QString>& t) { return t.value_or(QString()); }

// The repository is copied into the request, which runs to its end even if the form closes meanwhile.
QCoro::Task<void> escribirCliente(ClientesRepository repo, IdDeAccion alta, std::optional<QString> id, Json cuerpo) {
    // Only a creation carries the action id; an update is already identified by the customer's id.
    if (id)
        co_await repo.actualizar(*id, std::move(cuerpo));
    else
        co_await repo.crear(std::move(alta), std::move(cuerpo));
}

}  // namespace

qint64 ClienteFormScreen::leerDescuento(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = texto.trimmed();
    // The pattern decides what counts as a number: " 15 " gives 15 after the trim, "12.5" gives 0.
    if (!entero.match(t).hasMatch()) return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // A long run of digits passes the pattern but may not fit in 64 bits; the conversion then
    // fails and the discount is 0.
    return ok ? n : 0;
}

// The sign is taken off, the rest is read as money and the sign is put back: "-12,50" leaves
// "12,50", which is 1250 cents, and returns -1250. Blank text is valid and holds no cents, which
// differs from "0", a limit of zero.
ClienteFormScreen::Limite ClienteFormScreen::leerLimite(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // Money as every typed amount is read; a leading "-" stays the backend's to judge, as the rest of the range.
    const bool negativo = t.startsWith(u'-');
    const QStringView monto = QStringView(t).mid(negativo ? 1 : 0);
    // What follows the "-" must begin the amount at once, so "-", "- 5" and "-+5" are refused
    // here, whatever the reader would make of the remainder.
    if (negativo && (monto.isEmpty() || monto.front().isSpace() || monto.front() == u'+')) return {.valido = false};
    const std::optional<qint64> centavos = parsePrecio(monto);
    if (!centavos) return {.valido = false};
    return {.valido = true, .centavos = negativo ? -*centavos : *centavos};
}

QString ClienteFormScreen::textoDeLimite(qint64 centavos) {
    // pesosPlano's amount without its "$": "1500.00", "-12.50".
    return pesosPlano(centavos).mid(1);
}

// The order matters: the base reads the parameter before it is moved into m_cliente, and
// m_codigoCondicion reads m_cliente, which must therefore stay declared before it in the class.
ClienteFormScreen::ClienteFormScreen(std::optional<ClienteModel> cliente, QWidget* parent)
    : FormularioDeTercero({.objectName = QStringLiteral("ClienteFormScreen"),
                           .titulo = cliente ? QStringLiteral("Editar cliente") : QStringLiteral("Nuevo cliente"),
                           .activo = cliente ? std::optional<bool>(cliente->activo) : std::nullopt},
                          parent),
      m_cliente(std::move(cliente)),
      m_codigoCondicion(m_cliente ? m_cliente->condicionIva : kCondicionIvaInicial) {
    using L = Lugar;
    // The third text of each call is the same key that cuerpo writes for that field; a renamed key
    // has to change in both places.
    m_dniCuit = agregarCampo(QStringLiteral("DNI/CUIT"), "dniCuit", "dni_cuit");
    construirCondicion();
    m_direccion = agregarCampo(QStringLiteral("Dirección"), "direccion", "direccion");
    m_telefono = agregarCampo(QStringLiteral("Teléfono"), "telefono", "telefono", L::debajo, T::phone);
    m_email = agregarCampo(QStringLiteral("Email"), "email", "email", L::alLado, T::email);
    m_zona = agregarCampo(QStringLiteral("Zona"), "zona", "zona");
    m_descuento =
        agregarCampo(QStringLiteral("Descuento (%)"), "descuento", "porcentaje_descuento", L::alLado, T::number);
    m_limite = agregarCampo(QStringLiteral("Límite de cuenta corriente"), "limite", "limite_cuenta_corriente",
                            L::debajo, T::decimal, QStringLiteral("$ "), QStringLiteral("Vacío = sin límite"));
    // Comes last because llenar writes into the fields created above.
    if (m_cliente) llenar(*m_cliente);
}

void ClienteFormScreen::construirCondicion() {
    m_condicion = new CampoDesplegable(QStringLiteral("Condición IVA"));
    m_condicion->setObjectName(QStringLiteral("condicionIva"));
    for (const CondicionIvaCliente& c : CondicionIvaCliente::todas()) m_condicion->addItem(c.etiqueta, c.codigo);
    // A code this version does not know stays as it came, shown as itself, until another is picked.
    int indice = m_condicion->findData(m_codigoCondicion);
    if (indice < 0) {
        m_condicion->addItem(m_codigoCondicion, m_codigoCondicion);
        indice = m_condicion->count() - 1;
    }
    m_condicion->setCurrentIndex(indice);
    // Connected after the initial selection, which needs no handler since m_codigoCondicion
    // already holds that code. An index of -1 means no selection and leaves the last code in
    // place.
    connect(m_condicion, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) m_codigoCondicion = m_condicion->itemData(i).toString();
    });
    agregarControl(m_condicion, Lugar::alLado);
}

void ClienteFormScreen::llenar(const ClienteModel& c) {
    nombre()->setText(c.nombre);
    m_dniCuit->setText(textoOpcionalDeCliente(c.dniCuit));
    m_direccion->setText(textoOpcionalDeCliente(c.direccion));
    m_telefono->setText(textoOpcionalDeCliente(c.telefono));
    m_email->setText(textoOpcionalDeCliente(c.email));
    m_zona->setText(textoOpcionalDeCliente(c.zona));
    // A discount of 0 leaves the field blank, and cuerpo reads blank as 0 again.
    if (c.porcentajeDescuento >= 1) m_descuento->setText(QString::number(c.porcentajeDescuento));
    // No limit leaves the field blank, while a limit of 0 is written out, so the two remain
    // distinct when saved.
    if (c.limiteCuentaCorriente) m_limite->setText(textoDeLimite(*c.limiteCuentaCorriente));
}

std::optional<Json> ClienteFormScreen::cuerpo() {
    // The limit is read before the body is begun, so a bad one shows its message and nothing is
    // sent.
    const Limite limite = leerLimite(m_limite->text());
    if (!limite.valido) {
        mostrarSnack(kLimiteInvalido);
        return std::nullopt;
    }
    Json b = Json::object();
    b["nombre"] = nombre()->text().trimmed().toStdString();
    siNoVacio(b, "dni_cuit", m_dniCuit);
    b["condicion_iva"] = m_codigoCondicion.toStdString();
    siNoVacio(b, "direccion", m_direccion);
    siNoVacio(b, "telefono", m_telefono);
    siNoVacio(b, "email", m_email);
    siNoVacio(b, "zona", m_zona);
    b["porcentaje_descuento"] = leerDescuento(m_descuento->text());
    // The test is for presence, not value: a limit of 0 is sent as 0, and only a blank field as
    // null. The key is always there, so emptying the field removes an existing limit explicitly.
    b["limite_cuenta_corriente"] = limite.centavos ? Json(*limite.centavos) : Json(nullptr);
    return b;
}

QCoro::Task<void> ClienteFormScreen::enviar(Json cuerpo) {
    // Copied out of the form, so the callback that runs after the write does not depend on
    // m_cliente.
    const std::optional<QString> id = m_cliente ? std::optional<QString>(m_cliente->id) : std::nullopt;
    return trasEscribir(
        escribirCliente(ref().read(clientesRepositoryProvider), m_alta, id, std::move(cuerpo)), ref().container(),
        [id](ProviderContainer& c) {
            if (id) {
                c.invalidate(clienteDetailProvider(*id));
                c.invalidate(clienteCuentaCorrienteProvider(*id));  // its limit and the balance's colour
            }
            // Needed for both modes, since a new customer adds a row and an edit may change the
            // name or subtitle of one.
            c.invalidate(clientesListProvider);
        });
}
