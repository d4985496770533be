/*
 * Edits the quantity and unit cost of one article in two text fields and answers with a
 * CompraItemDraft. mostrar creates the dialog and awaits it; agregar reads both fields and closes
 * with the draft only if both can be read.
 */
#include "screens/compras/compra_item_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

CompraItemDialog::CompraItemDialog(ArticuloModel articulo, std::optional<CompraItemDraft> item, QWidget* parent)
    : FormularioDialog(parent), m_articulo(std::move(articulo)) {
    setObjectName(QStringLiteral("CompraItemDialog"));
    setTitle(m_articulo.descripcion);

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    AppTextField::Options cantidad;
    cantidad.label = QStringLiteral("Cantidad");
    cantidad.keyboardType = AppTextField::KeyboardType::number;
    m_cantidad = new AppTextField(std::move(cantidad), contenido);
    m_cantidad->setObjectName(QStringLiteral("cantidad"));
    m_cantidad->setText(QString::number(item ? item->cantidad : 1));
    col->addWidget(m_cantidad);
    col->addSpacing(Espacio::l);
    m_precio = campoDeMonto(QStringLiteral("Precio unitario"), "precioUnitario", contenido);
    // Amounts are held in cents and shown as plain text, which leerCosto has to be able to read
    // back when nothing is changed.
    m_precio->setText(montoPlano(item ? item->precioUnitario : m_articulo.precioCosto));
    col->addWidget(m_precio);
    m_agregar = acciones(QStringLiteral("Agregar"), "agregar", [this] { agregar(); });
}

QCoro::Task<std::optional<CompraItemDraft>> CompraItemDialog::mostrar(QWidget* desde, ArticuloModel articulo,
                                                                      std::optional<CompraItemDraft> item) {
    // Created without a parent: DialogHost takes it from here and puts the focus on the quantity.
    auto* dialogo = new CompraItemDialog(std::move(articulo), std::move(item));
    co_return co_await DialogHost::mostrarConFoco<CompraItemDraft>(desde, dialogo, dialogo->campoCantidad());
}

std::optional<qint64> CompraItemDialog::leerCantidad(const QString& texto) { return parseCantidad(texto); }

std::optional<qint64> CompraItemDialog::leerCosto(const QString& texto) { return parsePrecio(texto); }

void CompraItemDialog::agregar() {
    const std::optional<qint64> cantidad = leerCantidad(m_cantidad->text());
    const std::optional<qint64> costo = leerCosto(m_precio->text());
    // This tests that a value was read, not that it is nonzero, so a cost of 0 passes.
    if (!cantidad || !costo) return;
    // The type inside the QVariant must be the one mostrar asks mostrarConFoco for,
    // CompraItemDraft.
    cerrar(QVariant::fromValue(CompraItemDraft{m_articulo, *cantidad, *costo}));
}
