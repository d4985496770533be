#pragma once
// Asks the quantity of one article and gives a line of a delivery note: "Cancelar" (or a dismissal) gives
// nothing, "Agregar" the line with the typed whole quantity. An unreadable quantity, or one of 0 or less,
// leaves the dialog open without a word. Enter in the field does not confirm.
#include "core/widgets/dialog_host.h"
#include "models/articulo_model.h"
#include "models/item_cantidad_draft.h"

#include <QCoro/QCoroTask>

#include <optional>

class AppTextField;
class QPushButton;

class ItemCantidadDialog : public DialogCard {
    Q_OBJECT
public:
    // `item`: the line being edited (its quantity fills the field), or none ("1").
    explicit ItemCantidadDialog(ArticuloModel articulo, std::optional<ItemCantidadDraft> item = std::nullopt,
                                QWidget* parent = nullptr);

    // Opens it over the window of `en` and waits for its answer (none without a dialog layer).
    static QCoro::Task<std::optional<ItemCantidadDraft>> abrir(QWidget* en, ArticuloModel articulo,
                                                               std::optional<ItemCantidadDraft> item = std::nullopt);

    // The field's text as a quantity: a whole number from 1 to 99.999 (parseCantidad), or none.
    static std::optional<qint64> leerCantidad(const QString& texto);

    AppTextField* campoCantidad() const { return m_cantidad; }
    QPushButton* botonAgregar() const { return m_agregar; }
    QPushButton* botonCancelar() const { return m_cancelar; }

private:
    void confirmar();

    ArticuloModel m_articulo;
    AppTextField* m_cantidad;
    QPushButton* m_cancelar;
    QPushButton* m_agregar;
};
