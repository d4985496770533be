#pragma once
// The supplier of a purchase: a field in the look of a text field ("Proveedor", a search icon) showing the
// chosen supplier or "Elegí un proveedor"; a tap opens "Elegir proveedor", which searches the suppliers 350 ms
// after typing stops and hands the tapped one to the callback. The caller holds the choice.
#include "models/proveedor_model.h"
#include "screens/comun/buscador_dialog.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppTextField;

using AlElegirProveedor = std::function<void(const ProveedorModel&)>;

class ProveedorSelectorField : public QWidget {
    Q_OBJECT
public:
    ProveedorSelectorField(std::optional<ProveedorModel> proveedor, AlElegirProveedor alElegir,
                           QWidget* parent = nullptr);

    void setProveedor(std::optional<ProveedorModel> proveedor);
    const std::optional<ProveedorModel>& proveedor() const { return m_proveedor; }
    AppTextField* campo() const { return m_campo; }

    // Opens the search dialog (what a tap on the field does).
    void elegir();

private:
    std::optional<ProveedorModel> m_proveedor;
    AlElegirProveedor m_alElegir;
    AppTextField* m_campo;
};

// "Elegir proveedor": the search of screens/comun/buscador_dialog.h through the suppliers repository, and
// "Cancelar".
class ProveedorBuscadorDialog : public BuscadorDialog {
    Q_OBJECT
public:
    explicit ProveedorBuscadorDialog(AlElegirProveedor alElegir, QWidget* parent = nullptr);

    const QList<ProveedorModel>& resultados() const { return m_resultados; }
    // Shows `resultados` as an answer does (the gallery shows its fixture rows with it).
    void mostrar(QList<ProveedorModel> resultados);

protected:
    void buscar(const QString& texto) override;
    void limpiar() override { m_resultados.clear(); }
    void elegirIndice(int indice) override;

private:
    AlElegirProveedor m_alElegir;
    QList<ProveedorModel> m_resultados;
};
