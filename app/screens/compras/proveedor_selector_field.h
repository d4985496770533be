#pragma once
// The supplier of a purchase: a field in the look of a text field ("Proveedor", a search icon) showing the
// chosen supplier or "Elegí un proveedor"; a tap opens "Elegir proveedor", which searches the suppliers 350 ms
// after typing stops and hands the tapped one to the callback. The caller holds the choice.
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "models/proveedor_model.h"
#include "screens/comun/busqueda_diferida.h"

#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class AppTextField;
class CampoDeBusqueda;
class QAbstractButton;
class QLabel;
class QStackedLayout;

using AlElegirProveedor = std::function<void(const ProveedorModel&)>;

class ProveedorSelectorField : public QWidget {
    Q_OBJECT
public:
    ProveedorSelectorField(std::optional<ProveedorModel> proveedor, AlElegirProveedor alElegir, QWidget* parent = nullptr);

    void setProveedor(std::optional<ProveedorModel> proveedor);
    const std::optional<ProveedorModel>& proveedor() const { return m_proveedor; }
    AppTextField* campo() const { return m_campo; }

    // Opens the search dialog (what a tap on the field does).
    void elegir();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<ProveedorModel> m_proveedor;
    AlElegirProveedor m_alElegir;
    AppTextField* m_campo;
};

class ProveedorBuscadorDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEspera{350};

    explicit ProveedorBuscadorDialog(AlElegirProveedor alElegir, QWidget* parent = nullptr);

    CampoDeBusqueda* caja() const { return m_caja; }
    const QList<ProveedorModel>& resultados() const { return m_resultados; }
    bool buscando() const { return m_busqueda.buscando(); }
    QLabel* textoVacio() const { return m_vacio; }
    // The rows (object name "proveedor", property "proveedorId").
    QList<QAbstractButton*> filas() const;

    // Shows `resultados` as an answer does (the gallery shows its fixture rows with it).
    void mostrar(QList<ProveedorModel> resultados);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void buscar(const QString& texto);
    void elegido(const ProveedorModel& proveedor);

    AlElegirProveedor m_alElegir;
    WidgetRef m_ref{this};
    CampoDeBusqueda* m_caja;
    QStackedLayout* m_area;
    QLabel* m_vacio;
    QWidget* m_lista = nullptr;
    QList<ProveedorModel> m_resultados;
    BusquedaDiferida m_busqueda;
};
