/*
 * Builds the form for a new delivery note and sends it. The base class keeps the lines and their
 * total, while this class adds the customer, the quantity dialog and the request. Saving runs in
 * two steps: guardar() checks the lines and asks for confirmation, then enviar() sends what the
 * form holds at that moment.
 */
#include "screens/remitos/remito_form_screen.h"

#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "providers/remitos_providers.h"
#include "screens/comun/confirmacion_dialog.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/pagina_de_formulario.h"
#include "screens/remitos/item_cantidad_dialog.h"

#include <QVBoxLayout>

RemitoFormScreen::RemitoFormScreen(QWidget* parent) : FormularioDeLineas(parent) {
    setObjectName(QStringLiteral("RemitoFormScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Nuevo remito"));
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    col->setSpacing(Espacio::m);
    // The field reports a choice to elegirCliente(), which stores it and sets it back on the
    // field, so a customer set from code shows there as well.
    m_campoCliente = new ClienteSelectorField(
        std::nullopt, [this](const std::optional<ClienteModel>& c) { elegirCliente(c); }, cuerpo);
    col->addWidget(m_campoCliente);
    agregarLineas(col, cuerpo);
    col->addWidget(construirPie(cuerpo, {.fuenteDelTotal = AppFonts::estilo(Texto::numero),
                                         .textoDelBoton = QStringLiteral("Generar remito"),
                                         .nombreDelBoton = "generar"}));
    marco->setCuerpo(cuerpo);
    // The first drawing comes last, once the area of the lines and the foot have been built.
    renderLineas();
}

void RemitoFormScreen::elegirCliente(const std::optional<ClienteModel>& cliente) {
    m_cliente = cliente;
    m_campoCliente->setCliente(cliente);
}

// A new line's dialog opens at 1, an edited one's at its own quantity.
QCoro::Task<std::optional<ItemCantidadDraft>> RemitoFormScreen::dialogoDeLinea(const ItemCantidadDraft& linea,
                                                                               bool nueva) {
    return ItemCantidadDialog::abrir(this, linea.articulo, nueva ? std::nullopt : std::optional(linea));
}

void RemitoFormScreen::guardar() {
    if (ocupado()) return;
    // When the lines cannot be saved this stops before the question, so the user is not asked to
    // confirm a note that will not be sent.
    if (!lineasParaGuardar()) return;
    alTerminar(ConfirmacionDialog::pedir(this, QStringLiteral("Confirmar remito"), kTextoDeConfirmacion),
               [this](bool confirmado) {
                   if (confirmado) enviar();
               });
}

void RemitoFormScreen::enviar() {
    // Checked again because a request may have started while the confirmation was open.
    if (ocupado()) return;
    auto pedido = [](RemitosRepository repo, IdDeAccion accion, std::optional<QString> clienteId,
                     QList<ItemCantidadDraft> items) -> QCoro::Task<RemitoModel> {
        co_return co_await repo.crear(std::move(accion), std::move(clienteId), std::move(items));
    };
    // Just the customer's id is sent; a note without a customer sends none, not an empty text.
    const std::optional<QString> clienteId = m_cliente ? std::optional<QString>(m_cliente->id) : std::nullopt;
    // m_accion is a member, so pressing the button again after a failure repeats the same action.
    // The list is also reloaded after a failure that esEscrituraIncierta accepts, since the note
    // may exist although no good answer came.
    guardarYCerrar(this, m_ref, pedido(m_ref.read(remitosRepositoryProvider), m_accion, clienteId, lineas()),
                   {.recargar = [](ProviderContainer& c) { c.invalidate(remitosListProvider); },
                    .tambienTrasElFallo = esEscrituraIncierta},
                   [this](const std::exception_ptr& fallo) {
                       mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo guardar: "),
                                                             QStringLiteral("el remito"), Genero::masculino));
                   });
}
