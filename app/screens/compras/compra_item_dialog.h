#pragma once
// One line of a purchase: how many units of the article and what each cost. A new line starts at 1 and at the
// article's cost price; an edited one at its own figures, which the answer replaces. A quantity that is not
// a whole number above 0, or a cost that is not an amount of 0 or more, keeps the dialog open without a word.
#include "core/widgets/dialog_host.h"
#include "models/articulo_model.h"
#include "models/compra_item_draft.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class QPushButton;
class QWidget;

Q_DECLARE_METATYPE(CompraItemDraft)

class CompraItemDialog : public DialogCard {
    Q_OBJECT
public:
    CompraItemDialog(ArticuloModel articulo, std::optional<CompraItemDraft> item, QWidget* parent = nullptr);

    // Shown over the window of `desde`; the new line, or none when cancelled or dismissed.
    static QCoro::Task<std::optional<CompraItemDraft>> mostrar(QWidget* desde, ArticuloModel articulo,
                                                              std::optional<CompraItemDraft> item = std::nullopt);

    // The quantity: a whole number above 0, blanks around it ignored.
    static std::optional<qint64> leerCantidad(const QString& texto);
    // The unit cost in cents: an amount with "," or "." as its decimal mark, 0 or more, rounded to the cent
    // halves away from zero ("12,5" -> 1250, "12,345" -> 1235).
    static std::optional<qint64> leerCosto(const QString& texto);

    AppTextField* campoCantidad() const { return m_cantidad; }
    AppTextField* campoPrecio() const { return m_precio; }
    QPushButton* botonAgregar() const { return m_agregar; }

    // "Agregar": closes with the line, or stays open.
    void agregar();

private:
    ArticuloModel m_articulo;
    AppTextField* m_cantidad;
    AppTextField* m_precio;
    QPushButton* m_agregar;
};
