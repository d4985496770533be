#pragma once
// One line of a purchase: how many units of the article and what each cost. A new line starts at 1 and at the
// article's cost price; an edited one at its own figures, which the answer replaces. A quantity that is not
// a whole number from 1 to 99.999, or a cost the money reader refuses, keeps the dialog open without a word.
#include "models/articulo_model.h"
#include "models/compra_item_draft.h"
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class QPushButton;
class QWidget;

Q_DECLARE_METATYPE(CompraItemDraft)

class CompraItemDialog : public FormularioDialog {
    Q_OBJECT
public:
    CompraItemDialog(ArticuloModel articulo, std::optional<CompraItemDraft> item, QWidget* parent = nullptr);

    // Shown over the window of `desde`; the new line, or none when cancelled or dismissed.
    static QCoro::Task<std::optional<CompraItemDraft>> mostrar(QWidget* desde, ArticuloModel articulo,
                                                               std::optional<CompraItemDraft> item = std::nullopt);

    // The quantity: a whole number from 1 to 99.999 (parseCantidad), blanks around it ignored.
    static std::optional<qint64> leerCantidad(const QString& texto);
    // The unit cost in cents, money read the Argentine way (parsePrecio: "1.500" is 1500 pesos, "12,5" 1250
    // cents); 0 is a cost.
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
