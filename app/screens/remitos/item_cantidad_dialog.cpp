/*
 * Shows one article's price with a quantity field and turns the answer into a line. abrir() puts
 * the dialog up and waits, confirmar() closes it once the text reads as a quantity, and abrir()
 * joins that number to the article it kept. The dialog itself answers with a bare number, not with
 * a line.
 */
#include "screens/remitos/item_cantidad_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ItemCantidadDialog::ItemCantidadDialog(ArticuloModel articulo, std::optional<ItemCantidadDraft> item, QWidget* parent)
    : DialogCard(parent), m_articulo(std::move(articulo)) {
    setObjectName(QStringLiteral("ItemCantidadDialog"));
    // The parameter was moved into m_articulo above, so the title and the price must read the
    // member.
    setTitle(m_articulo.descripcion);

    body()->addWidget(etiquetaDeTema(QStringLiteral("Precio: ") + pesosPlano(m_articulo.precio),
                                     AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoSecundario, this, "precio"));

    AppTextField::Options opciones;
    opciones.label = QStringLiteral("Cantidad");
    opciones.keyboardType = AppTextField::KeyboardType::number;
    m_cantidad = new AppTextField(std::move(opciones), this);
    m_cantidad->setObjectName(QStringLiteral("cantidad"));
    m_cantidad->setText(item ? QString::number(item->cantidad) : QStringLiteral("1"));
    m_cantidad->setMinimumWidth(280);
    body()->addWidget(m_cantidad);

    m_cancelar = addAction(QStringLiteral("Cancelar"), std::optional<QVariant>());
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    // Same label when a line is edited.
    m_agregar = addAction(QStringLiteral("Agregar"), [this] { confirmar(); });
    m_agregar->setObjectName(QStringLiteral("agregar"));
}

std::optional<qint64> ItemCantidadDialog::leerCantidad(const QString& texto) { return parseCantidad(texto); }

void ItemCantidadDialog::confirmar() {
    const auto cantidad = leerCantidad(m_cantidad->text());
    if (!cantidad) return;
    // The number travels as a qint64, the type abrir() asks of mostrarPara; change both together.
    cerrar(QVariant(*cantidad));
}

QCoro::Task<std::optional<ItemCantidadDraft>> ItemCantidadDialog::abrir(QWidget* en, ArticuloModel articulo,
                                                                        std::optional<ItemCantidadDraft> item) {
    DialogHost* host = DialogHost::of(en);
    if (!host) co_return std::nullopt;
    // The article is copied into the dialog, not moved, because the line returned below still
    // needs it. With 3 typed, the result is this article with quantity 3, whatever quantity the
    // edited line had.
    const auto cantidad = co_await host->mostrarPara<qint64>(new ItemCantidadDialog(articulo, std::move(item)));
    if (!cantidad) co_return std::nullopt;
    co_return ItemCantidadDraft{std::move(articulo), *cantidad};
}
