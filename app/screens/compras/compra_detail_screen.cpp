/*
 * Draws one purchase and lets it be voided. compraDetailProvider is watched twice: through the
 * panel, whose loaded values go to render, and directly, to keep m_compra in step with errors and
 * values. m_compra and m_puedeAnular together decide whether the void action shows, and
 * actualizarAcciones is called after each change to either. Voiding goes from anular, which asks
 * for the reason, to enviarAnulacion, whose reload step invalidates the providers, so the purchase
 * is read again.
 */
#include "screens/compras/compra_detail_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "providers/compras_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/compra_list_item.h"
#include "screens/comun/detalle_de_documento.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/comun/pagina_de_detalle.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using R = AppTheme::Rol;

CompraDetailScreen::CompraDetailScreen(QString compraId, QWidget* parent)
    : PaginaDeDetalle(QStringLiteral("Detalle de compra"), parent), m_compraId(std::move(compraId)) {
    setObjectName(QStringLiteral("CompraDetailScreen"));
    // Made before the watches below, because their callbacks reach this pointer through
    // actualizarAcciones and it holds no value until here.
    m_accionAnular = agregarAccion(QStringLiteral("cancel"), QStringLiteral("Anular compra"), "accionAnular");
    connect(m_accionAnular, &QToolButton::clicked, this, &CompraDetailScreen::anular);
    // lienzo fills in m_columna, which render needs, so this too comes before the panel's watch.
    ponerColumna(lienzo(kAnchoDeColumna, QMargins(Espacio::xxl, Espacio::xxl, Espacio::xxl, Espacio::xxl), m_columna));
    m_columna->addStretch(1);

    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarAcciones(); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        m_puedeAnular = puede(usuario, Permiso::ingresarDevoluciones);
        actualizarAcciones();
    });
    panel()->watch(m_ref, compraDetailProvider(m_compraId), [this](const CompraModel& c) { render(c); });
    m_ref.watch(compraDetailProvider(m_compraId), [this](const AsyncValue<CompraModel>& v) {
        // The error is tested first, so a state with both an error and an earlier value counts as
        // failed and hides the action. A state with neither leaves m_compra as it was.
        if (v.hasError())
            m_compra.reset();
        else if (const CompraModel* c = v.valueOrNull())
            m_compra = *c;
        actualizarAcciones();
    });
}

void CompraDetailScreen::actualizarAcciones() {
    // Permission and state hide the action, while a request under way only disables it: a voided
    // purchase shows no action even to a user who may void.
    m_accionAnular->setVisible(m_compra && m_puedeAnular && !m_compra->estaAnulada());
    m_accionAnular->setEnabled(!ocupado());
}

void CompraDetailScreen::render(const CompraModel& compra) {
    // Set here as well as in the second watch, which may not have run yet when actualizarAcciones
    // reads it at the end of this method.
    m_compra = compra;
    QVBoxLayout* col = nullptr;
    QWidget* contenido = detalle_de_documento::contenido(col);
    col->addLayout(
        detalle_de_documento::filaDeTitulo(CompraListItem::tituloDe(compra), "proveedor", compra.estaAnulada()));
    // A missing or invalid date gives an empty text; the label is added all the same.
    const QString cuando = compra.createdAt && compra.createdAt->isValid()
                               ? compra.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QString();
    col->addWidget(detalle_de_documento::texto(cuando, Texto::cuerpo, R::textoSecundario, "fecha"));
    col->addSpacing(Espacio::xs);
    if (compra.usuarioNombre)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Cargada por: ") + *compra.usuarioNombre,
                                                   Texto::lectura, R::textoPrincipal, "usuario"));
    if (compra.numeroFactura)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Factura: ") + *compra.numeroFactura, Texto::lectura,
                                                   R::textoPrincipal, "factura"));
    col->addWidget(detalle_de_documento::texto(
        QStringLiteral("Forma de pago: ") + CompraListItem::etiquetaDePago(compra.formaPago), Texto::lectura,
        R::textoPrincipal, "formaPago"));
    if (compra.estaAnulada() && compra.motivoAnulacion)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Motivo de anulación: ") + *compra.motivoAnulacion,
                                                   Texto::lectura, R::textoDeError, "motivoAnulacion"));
    // A purchase without items is drawn as an empty list, and the total is the purchase's own, not
    // a sum of the lines.
    detalle_de_documento::agregarArticulos(col, "lineaCompra", compra.items.value_or(QList<CompraItemModel>{}),
                                           compra.total);

    reemplazar(m_columna, m_contenido, contenido);
    actualizarAcciones();
}

void CompraDetailScreen::anular() {
    if (ocupado() || !m_compra) return;
    pedirMotivoDeAnulacion(QStringLiteral("Anular compra"), [this](const QString& motivo) { enviarAnulacion(motivo); });
}

void CompraDetailScreen::enviarAnulacion(const QString& motivo) {
    // Checked again, since another request may have started while the reason was being typed.
    if (ocupado()) return;
    // The reload step captures the id by value and works on the container it is given, so it needs
    // nothing from this page.
    enviarAnulacionPor(
        m_ref.read(comprasRepositoryProvider), m_compraId, motivo,
        [id = m_compraId](ProviderContainer& c) {
            c.invalidate(compraDetailProvider(id));
            c.invalidate(comprasListProvider);
            recargarCuentasDeProveedores(c);  // a purchase on account leaves its supplier's balance
        },
        QStringLiteral("Compra anulada"));
}
