/*
 * Lets the user pick, search for or create a customer, and reports the choice through a callback.
 * The field opens ClienteBuscadorDialog with a callback guarded against the field's own
 * destruction; rows, the final-consumer action and a customer just created all end in elegido(),
 * which reports and then closes. NuevoClienteDialog passes its customer back through a shared slot
 * that abrir() reads after the card closes. The field changes what it shows only in setCliente(),
 * so the caller must call that after a report.
 */
#include "screens/comun/cliente_selector_field.h"

#include "core/json/json.h"
#include "core/navigation/widget_abierto.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"
#include "providers/clientes_providers.h"
#include "screens/comun/campo_de_eleccion.h"
#include "screens/comun/piezas_de_lista.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

// Shared by the field's text and the dialog's action, so the same choice reads the same in both.
const QString kConsumidorFinal = QStringLiteral("Consumidor final");

}  // namespace

// ------------------------------------------------------------------------------------------ the field

ClienteSelectorField::ClienteSelectorField(std::optional<ClienteModel> cliente, AlCambiarCliente alCambiar,
                                           QWidget* parent)
    : QWidget(parent), m_alCambiar(std::move(alCambiar)) {
    setObjectName(QStringLiteral("ClienteSelectorField"));
    auto* capa = columnaSinMargenes(this);

    auto* fin = new QWidget;
    auto* h = filaSinMargenes(fin);
    m_lupa = new QLabel(fin);
    m_lupa->setObjectName(QStringLiteral("iconoBuscar"));
    m_lupa->setPixmap(
        pixmapMaterial(QStringLiteral("search"), AppTheme::color(this, C::textoSecundario), 24, devicePixelRatioF()));
    h->addWidget(m_lupa);
    m_quitar = new QToolButton(fin);
    m_quitar->setObjectName(QStringLiteral("quitarCliente"));
    m_quitar->setIcon(iconoMaterial(QStringLiteral("clear")));
    m_quitar->setIconSize(QSize(22, 22));
    m_quitar->setToolTip(QStringLiteral("Quitar cliente"));
    m_quitar->setAccessibleName(QStringLiteral("Quitar cliente"));
    m_quitar->setCursor(Qt::PointingHandCursor);
    h->addWidget(m_quitar);
    // Only reports the removal; the field goes on showing the customer until the caller answers
    // with setCliente(std::nullopt).
    connect(m_quitar, &QToolButton::clicked, this, [this] { avisar(std::nullopt); });

    AppTextField::Options opciones;
    opciones.label = QStringLiteral("Cliente");
    opciones.trailing = fin;
    m_campo = campoDeEleccion(std::move(opciones), "campoCliente", this, [this] { elegir(); });
    capa->addWidget(m_campo);

    // Runs last because it writes to the text field and toggles both trailing controls, which must
    // exist by then.
    setCliente(std::move(cliente));
}

// Keeps the text and the trailing control in step with m_cliente: the search icon without a
// customer, the clear button with one. It does not call m_alCambiar, so a caller can use it from
// inside that callback without starting a loop.
void ClienteSelectorField::setCliente(std::optional<ClienteModel> cliente) {
    m_cliente = std::move(cliente);
    m_campo->setText(m_cliente ? m_cliente->nombre : kConsumidorFinal);
    // Shows a long name from its beginning rather than its end.
    m_campo->lineEdit()->setCursorPosition(0);
    m_lupa->setVisible(!m_cliente);
    m_quitar->setVisible(m_cliente.has_value());
}

// The choice comes back through the callback, not through the result of mostrar(), so the task is
// launched without being awaited. Without a dialog host nothing opens.
void ClienteSelectorField::elegir() {
    DialogHost* host = DialogHost::of(this);
    if (!host) return;
    // The choice reaches the caller only while this field is still shown.
    auto alCambiar = [campo = QPointer<ClienteSelectorField>(this)](const std::optional<ClienteModel>& c) {
        if (campo && widgetAbierto(campo)) campo->avisar(c);
    };
    lanzar(host->mostrar(new ClienteBuscadorDialog(std::move(alCambiar))), QStringLiteral("ClienteSelectorField"));
}

void ClienteSelectorField::avisar(const std::optional<ClienteModel>& cliente) {
    if (m_alCambiar) m_alCambiar(cliente);
}

// ------------------------------------------------------------------------------------ the search dialog

namespace {

// The one mapping from customer to row, used both for search answers and for mostrar().
BuscadorDialog::Resultado resultadoDeCliente(const ClienteModel& c) { return {c.id, c.nombre, c.dniCuit}; }

}  // namespace

ClienteBuscadorDialog::ClienteBuscadorDialog(AlCambiarCliente alCambiar, QWidget* parent)
    : BuscadorDialog({.objectName = QStringLiteral("ClienteBuscadorDialog"),
                      .titulo = QStringLiteral("Elegir cliente"),
                      .pista = QStringLiteral("Buscar por nombre o DNI/CUIT..."),
                      .nombreCaja = "buscarCliente",
                      .nombreLista = "listaClientes",
                      .nombreFila = "cliente",
                      .propiedadId = "clienteId",
                      .nombreDetalle = "dniCuit"},
                     parent),
      m_alCambiar(std::move(alCambiar)) {
    m_nuevo = addAction(QStringLiteral("+ Nuevo cliente"), [this] { nuevoCliente(); });
    m_nuevo->setObjectName(QStringLiteral("nuevoCliente"));
    m_consumidorFinal = addAction(kConsumidorFinal, [this] { elegido(std::nullopt); });
    m_consumidorFinal->setObjectName(QStringLiteral("consumidorFinal"));
    // Does not go through elegido(): cancelling reports nothing, whereas "Consumidor final"
    // reports an empty choice that replaces the current customer.
    m_cancelar = addAction(QStringLiteral("Cancelar"), std::optional<QVariant>());
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
}

// Repository and text are parameters of a lambda without captures: a coroutine keeps its
// parameters in its own frame, while captures would be lost with the lambda, which is a local of
// this method.
void ClienteBuscadorDialog::buscar(const QString& texto) {
    auto pedido = [](ClientesRepository repo, QString t) -> QCoro::Task<PaginatedResponse<ClienteModel>> {
        co_return co_await repo.listar(std::move(t));
    };
    // The answer is kept as models too, since a row carries only id, name and dniCuit while
    // elegirIndice() reports the whole customer.
    buscarCon(pedido(ref().read(clientesRepositoryProvider), texto), &resultadoDeCliente,
              [this](const QList<ClienteModel>& clientes) { m_resultados = clientes; });
}

// Row i must stand for m_resultados[i], so the rows are built from the stored list, in its order.
void ClienteBuscadorDialog::mostrar(QList<ClienteModel> resultados) {
    m_resultados = std::move(resultados);
    QList<Resultado> filas;
    for (const ClienteModel& c : std::as_const(m_resultados)) filas << resultadoDeCliente(c);
    mostrarResultados(filas);
}

// An index outside the current results, such as 3 when there are three rows, is ignored.
void ClienteBuscadorDialog::elegirIndice(int indice) {
    if (indice < 0 || indice >= m_resultados.size()) return;
    const ClienteModel cliente = m_resultados[indice];  // the callback may redraw the results
    elegido(cliente);
}

void ClienteBuscadorDialog::nuevoCliente() {
    // Back from the new-customer dialog: a created customer is the choice, if this dialog is still open.
    alTerminarEn(this, NuevoClienteDialog::abrir(this), [this](const std::optional<ClienteModel>& creado) {
        if (creado) elegido(*creado);
    });
}

// An empty value is a choice too: the final consumer. The callback runs first and may destroy this
// dialog, so the guarded pointer is checked before closing.
void ClienteBuscadorDialog::elegido(const std::optional<ClienteModel>& cliente) {
    QPointer<ClienteBuscadorDialog> yo(this);
    if (m_alCambiar) m_alCambiar(cliente);
    if (yo) cerrar();
}

// -------------------------------------------------------------------------------- the new-customer dialog

NuevoClienteDialog::NuevoClienteDialog(QWidget* parent) : DialogCard(parent) {
    setObjectName(QStringLiteral("NuevoClienteDialog"));
    setTitle(QStringLiteral("Nuevo cliente"));

    m_nombre = new AppTextField(QStringLiteral("Nombre"), this);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    m_nombre->setMinimumWidth(320);
    body()->addWidget(m_nombre);
    AppTextField::Options telefono;
    telefono.label = QStringLiteral("Teléfono (opcional)");
    telefono.keyboardType = AppTextField::KeyboardType::phone;
    m_telefono = new AppTextField(std::move(telefono), this);
    m_telefono->setObjectName(QStringLiteral("telefono"));
    body()->addWidget(m_telefono);

    m_cancelar = addAction(QStringLiteral("Cancelar"), std::optional<QVariant>());
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_guardar = addAction(QStringLiteral("Guardar"), [this] { guardar(); });
    m_guardar->setObjectName(QStringLiteral("guardar"));
    // A child of the button that no layout holds; setGuardando() places it by hand each time it is
    // shown.
    m_spinner = new Spinner(18, QColor(), 2, m_guardar);
    m_spinner->setObjectName(QStringLiteral("spinnerGuardar"));
    m_spinner->hide();
}

// Marks a request as running or ended: both buttons are locked meanwhile, and m_guardando also
// stops guardar() from starting a second one.
void NuevoClienteDialog::setGuardando(bool guardando) {
    m_guardando = guardando;
    m_cancelar->setEnabled(!guardando);
    m_guardar->setEnabled(!guardando);
    // The spinner stands in for the label, the button keeps its size.
    const QSize tamano = m_guardar->size();
    m_guardar->setText(guardando ? QString() : QStringLiteral("Guardar"));
    if (guardando) {
        // The size was read before the label was cleared; holding it as the minimum keeps the
        // empty button from shrinking. For a button 90 wide and a spinner 18 wide, x is (90 - 18)
        // / 2 = 36.
        m_guardar->setMinimumSize(tamano);
        m_spinner->move((tamano.width() - m_spinner->width()) / 2, (tamano.height() - m_spinner->height()) / 2);
    } else {
        // Lifts the pinned minimum, so that the layout sizes the button by its label again.
        m_guardar->setMinimumSize(0, 0);
    }
    m_spinner->setVisible(guardando);
}

void NuevoClienteDialog::guardar() {
    const QString nombre = m_nombre->text().trimmed();
    // A blank name, or a call while a request is running, returns before anything is sent.
    if (nombre.isEmpty() || m_guardando) return;
    const QString telefono = m_telefono->text().trimmed();
    Json cuerpo = Json::object();
    cuerpo["nombre"] = nombre;
    cuerpo["condicion_iva"] = "consumidor_final";
    // A blank phone is left out of the body instead of being sent as an empty string.
    if (!telefono.isEmpty()) cuerpo["telefono"] = telefono;

    setGuardando(true);
    // Without captures for the same reason as in buscar(). Every attempt made from this dialog
    // passes its one m_alta.
    auto pedido = [](ClientesRepository repo, IdDeAccion alta, Json c) -> QCoro::Task<ClienteModel> {
        co_return co_await repo.crear(std::move(alta), std::move(c));
    };
    alTerminarEn(
        this, pedido(m_ref.read(clientesRepositoryProvider), m_alta, std::move(cuerpo)),
        [this](const ClienteModel& cliente) {
            setGuardando(false);
            *m_creado = cliente;
            // The customer is stored before closing, because abrir() resumes after the close and
            // reads it then. abrir() ignores the QVariant given here.
            cerrar(QVariant(true));
        },
        [this](const QString& error) {
            // The card stays open with what was typed, so "Guardar" can be pressed again.
            setGuardando(false);
            mostrarSnack(this, QStringLiteral("No pudimos crear el cliente: ") + error);
        });
}

QCoro::Task<std::optional<ClienteModel>> NuevoClienteDialog::abrir(QWidget* en) {
    DialogHost* host = DialogHost::of(en);
    if (!host) co_return std::nullopt;
    auto* dialogo = new NuevoClienteDialog;
    // This copy of the shared pointer, taken before waiting, keeps the slot alive even if the
    // dialog is gone by the time mostrar() ends.
    const auto creado = dialogo->m_creado;
    co_await host->mostrar(dialogo);
    // Still empty unless a customer was created, so a cancelled dialog gives none.
    co_return *creado;
}
