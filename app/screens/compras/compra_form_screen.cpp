/*
 * Collects a supplier, an invoice number, lines, a payment method and the cost switch, and sends
 * them as one purchase. The base class keeps the lines and calls back here for the dialog of each;
 * the other choices live in members that the widgets' callbacks update. guardar checks the
 * supplier and the lines, starts the request with copies of everything, and leaves to
 * guardarYCerrar the wait, the reload and the closing.
 */
#include "screens/compras/compra_form_screen.h"

#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/interruptor.h"
#include "providers/compras_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/pagina_de_formulario.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/proveedor_selector_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CompraFormScreen::CompraFormScreen(QWidget* parent) : FormularioDeLineas(parent) {
    setObjectName(QStringLiteral("CompraFormScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Nueva compra"));
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    col->setSpacing(Espacio::m);

    // The field does not keep the tapped supplier by itself: it reports it to elegirProveedor,
    // which stores it and sets it back on the field.
    m_campoProveedor = new ProveedorSelectorField(
        std::nullopt, [this](const ProveedorModel& p) { elegirProveedor(p); }, cuerpo);
    col->addWidget(m_campoProveedor);
    m_factura = new AppTextField(QStringLiteral("Número de factura (opcional)"), cuerpo);
    m_factura->setObjectName(QStringLiteral("numeroFactura"));
    col->addWidget(m_factura);
    agregarLineas(col, cuerpo);
    // m_pago and m_interruptor get their values in construirExtras, reached through this call;
    // they are unset before it.
    col->addWidget(
        construirPie(cuerpo, {.fuenteDelTotal = AppFonts::estilo(Texto::subtitulo),
                              .textoDelBoton = QStringLiteral("Registrar compra"),
                              .nombreDelBoton = "registrar",
                              .agregarExtras = [this](QVBoxLayout* c, QWidget* pie) { construirExtras(c, pie); }}));
    marco->setCuerpo(cuerpo);
    renderLineas();
}

void CompraFormScreen::construirExtras(QVBoxLayout* col, QWidget* pie) {
    // The callback reads m_pago through this, so it must not run before the constructor has
    // returned and the pointer is assigned.
    m_pago = new FormaPagoSelector(
        m_formaPago,
        [this](const QString& codigo) {
            m_formaPago = codigo;
            m_pago->setValor(codigo);
        },
        kFormasDePago, false, pie);
    col->addWidget(m_pago);

    auto* filaCosto = new QHBoxLayout;
    filaCosto->setSpacing(Espacio::m);
    auto* etiqueta =
        etiquetaDeTema(QStringLiteral("Actualizar costo de los artículos"), AppFonts::estilo(Texto::cuerpo),
                       AppTheme::Rol::textoPrincipal, pie, "etiquetaActualizarCosto");
    filaCosto->addWidget(etiqueta, 1);
    m_interruptor = new Interruptor(pie);
    m_interruptor->setObjectName(QStringLiteral("actualizarCosto"));
    // The visible label is a separate widget, so its text is given to the switch as well, for
    // screen readers to announce.
    m_interruptor->setAccessibleName(etiqueta->text());
    // Set before the connection, so the starting value does not pass through the handler.
    m_interruptor->setChecked(m_actualizaCosto);
    connect(m_interruptor, &Interruptor::toggled, this, [this](bool activo) { m_actualizaCosto = activo; });
    filaCosto->addWidget(m_interruptor);
    col->addLayout(filaCosto);
}

// Both steps are needed: guardar sends m_proveedor, while the field shows its own copy.
void CompraFormScreen::elegirProveedor(const ProveedorModel& proveedor) {
    m_proveedor = proveedor;
    m_campoProveedor->setProveedor(proveedor);
}

// A new line's dialog opens at its starting figures, an edited one's at its own.
QCoro::Task<std::optional<CompraItemDraft>> CompraFormScreen::dialogoDeLinea(const CompraItemDraft& linea, bool nueva) {
    // With no draft the dialog fills in 1 and the article's cost, the same figures as lineaNueva;
    // an edited line of 3 units at 1250 cents opens with 3 and that cost.
    return CompraItemDialog::mostrar(this, linea.articulo, nueva ? std::nullopt : std::optional(linea));
}

void CompraFormScreen::guardar() {
    // A second tap while the purchase is being sent must not start another request.
    if (ocupado()) return;
    if (!m_proveedor) {
        mostrarSnack(QStringLiteral("Elegí un proveedor"));
        return;
    }
    if (!lineasParaGuardar()) return;
    // The repository is copied into the request, which runs to its end even if the form closes meanwhile.
    auto pedido = [](ComprasRepository repo, IdDeAccion accion, bool actualizaCosto, QString formaPago,
                     QList<CompraItemDraft> items, QString factura, QString proveedorId) -> QCoro::Task<CompraModel> {
        // The lambda captures nothing, because its closure is gone once guardar returns; the
        // parameters live in the coroutine's own frame until the request ends.
        co_return co_await repo.crear(std::move(accion), actualizaCosto, std::move(formaPago), std::move(items),
                                      std::move(factura), std::move(proveedorId));
    };
    // The arguments are copied from the form at this moment, so later edits do not reach the
    // request. The reload covers the purchases and this supplier's account, and it also runs after
    // a failure that esEscrituraIncierta accepts, when the backend may have stored the purchase
    // although the form saw an error.
    guardarYCerrar(this, m_ref,
                   pedido(m_ref.read(comprasRepositoryProvider), m_accion, m_actualizaCosto, m_formaPago, lineas(),
                          m_factura->text().trimmed(), m_proveedor->id),
                   {.recargar =
                        [proveedorId = m_proveedor->id](ProviderContainer& c) {
                            c.invalidate(comprasListProvider);
                            recargarCuentaDeProveedor(c, proveedorId);
                        },
                    .tambienTrasElFallo = esEscrituraIncierta},
                   [this](const std::exception_ptr& fallo) {
                       // The noun and its gender are passed so that the message agrees with "la
                       // compra".
                       mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo guardar: "),
                                                             QStringLiteral("la compra"), Genero::femenino));
                   });
}
