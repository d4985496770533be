#include "screens/compras/compra_item_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "screens/comun/dialogo_de_caja.h"

#include <QPushButton>
#include <QVBoxLayout>

CompraItemDialog::CompraItemDialog(ArticuloModel articulo, std::optional<CompraItemDraft> item, QWidget* parent)
    : DialogCard(parent), m_articulo(std::move(articulo)) {
    setObjectName(QStringLiteral("CompraItemDialog"));
    setTitle(m_articulo.descripcion);

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = dialogo_de_caja::columna(this, contenido);
    AppTextField::Options cantidad;
    cantidad.label = QStringLiteral("Cantidad");
    cantidad.keyboardType = AppTextField::KeyboardType::number;
    m_cantidad = new AppTextField(std::move(cantidad), contenido);
    m_cantidad->setObjectName(QStringLiteral("cantidad"));
    m_cantidad->setText(QString::number(item ? item->cantidad : 1));
    col->addWidget(m_cantidad);
    col->addSpacing(Espacio::l);
    m_precio = dialogo_de_caja::campoDeMonto(QStringLiteral("Precio unitario"), "precioUnitario", contenido);
    m_precio->setText(montoPlano(item ? item->precioUnitario : m_articulo.precioCosto));
    col->addWidget(m_precio);
    m_agregar = dialogo_de_caja::acciones(this, QStringLiteral("Agregar"), "agregar", [this] { agregar(); });
}

QCoro::Task<std::optional<CompraItemDraft>> CompraItemDialog::mostrar(QWidget* desde, ArticuloModel articulo,
                                                                     std::optional<CompraItemDraft> item) {
    auto* dialogo = new CompraItemDialog(std::move(articulo), std::move(item));
    co_return co_await dialogo_de_caja::mostrar<CompraItemDraft>(desde, dialogo, dialogo->campoCantidad());
}

std::optional<qint64> CompraItemDialog::leerCantidad(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n <= 0) return std::nullopt;
    return n;
}

std::optional<qint64> CompraItemDialog::leerCosto(const QString& texto) {
    // Read exactly on the decimal text, never through a floating-point number.
    const std::optional<qint64> centavos = parseMonto(texto);
    if (!centavos || *centavos < 0) return std::nullopt;
    return centavos;
}

void CompraItemDialog::agregar() {
    const std::optional<qint64> cantidad = leerCantidad(m_cantidad->text());
    const std::optional<qint64> costo = leerCosto(m_precio->text());
    if (!cantidad || !costo) return;
    cerrar(QVariant::fromValue(CompraItemDraft{m_articulo, *cantidad, *costo}));
}
