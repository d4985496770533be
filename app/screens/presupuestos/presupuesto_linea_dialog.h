#pragma once
// The dialog of one line of the quote form: its quantity and its quoted unit price, with the article's list
// price under the price. "Agregar" for an article being added, "Listo" for a line the form already has. A
// refused input keeps the dialog open with its message under the price.
#include "core/formato/dinero.h"
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class QLabel;
class QPushButton;
class QWidget;

class PresupuestoLineaDialog : public FormularioDialog {
    Q_OBJECT
public:
    // One line of the form. It has a special price when `precio` differs from `precioLista`: the article's price
    // when it was added in this form, or the stored quoted price of a line loaded from an edited quote.
    struct Linea {
        QString articuloId;
        QString descripcion;
        qint64 precioLista = 0;  // cents
        qint64 precio = 0;       // cents, 0 or more
        qint64 cantidad = 1;

        bool precioEspecial() const { return precio != precioLista; }
        qint64 importe() const { return importeDeLinea(precio, cantidad); }
        bool operator==(const Linea&) const = default;
    };
    // What a confirmed dialog answers.
    struct Resultado {
        qint64 cantidad = 0;
        qint64 precio = 0;  // cents
        bool operator==(const Resultado&) const = default;
    };

    static inline const QString kCantidadInvalida = QStringLiteral("La cantidad tiene que ser 1 o más.");
    static inline const QString kPrecioInvalido = QStringLiteral("Revisá el precio.");

    explicit PresupuestoLineaDialog(const Linea& linea, bool nueva = false, QWidget* parent = nullptr);

    // Shown over the window of `desde`, the focus in the quantity; none when cancelled or dismissed.
    static QCoro::Task<std::optional<Resultado>> mostrar(QWidget* desde, Linea linea, bool nueva);
    // The same, answering the line with the confirmed quantity and price written into it.
    static QCoro::Task<std::optional<Linea>> editarLinea(QWidget* desde, Linea linea, bool nueva);

    // Cents as the price field shows them: whole pesos as their digits alone (150000 -> "1500"), otherwise two
    // decimals after a decimal comma (1250 -> "12,50"); never a thousands separator.
    static QString numero(qint64 centavos);

    AppTextField* campoCantidad() const { return m_cantidad; }
    AppTextField* campoPrecio() const { return m_precio; }
    QLabel* textoDeLista() const { return m_deLista; }
    QLabel* textoDeError() const { return m_error; }
    QPushButton* botonConfirmar() const { return m_confirmar; }

    // The filled button and Enter in the price: closes with (quantity, price), or stays open with the message.
    void confirmar();

private:
    AppTextField* m_cantidad;
    AppTextField* m_precio;
    QLabel* m_deLista;
    QLabel* m_error;
    QPushButton* m_confirmar;
};
Q_DECLARE_METATYPE(PresupuestoLineaDialog::Resultado)
