#pragma once
// "Nueva compra": the supplier, the invoice number, the articles with their quantities and unit costs (an
// article chosen again edits its line), the payment method and whether the articles' costs follow the
// purchase. "Registrar compra" sends it; on success the purchases reload and the page closes. Online only: a
// purchase needs the backend's answer, and a failure keeps everything for another try.
#include "core/formato/dinero.h"
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/compra_item_draft.h"
#include "models/proveedor_model.h"
#include "screens/comun/lineas_por_articulo.h"

#include <QList>
#include <QString>

#include <optional>

class AppTextField;
class ArticuloSearchField;
class FormaPagoSelector;
class Interruptor;
class ListaDeLineas;
class PrimaryButton;
class ProveedorSelectorField;
class QLabel;

class CompraFormScreen : public Screen {
    Q_OBJECT
public:
    static inline const QStringList kFormasDePago = {QStringLiteral("efectivo"), QStringLiteral("tarjeta"),
                                                     QStringLiteral("cuenta_corriente")};

    explicit CompraFormScreen(QWidget* parent = nullptr);

    const std::optional<ProveedorModel>& proveedor() const { return m_proveedor; }
    const QList<CompraItemDraft>& lineas() const { return m_lineas.lineas(); }
    const QString& formaPago() const { return m_formaPago; }
    bool actualizaCosto() const { return m_actualizaCosto; }
    // Quantity times cost, over the lines.
    TotalDeMontos total() const;

    ProveedorSelectorField* campoProveedor() const { return m_campoProveedor; }
    AppTextField* campoFactura() const { return m_factura; }
    ArticuloSearchField* busqueda() const { return m_busqueda; }
    QLabel* textoTotal() const { return m_total; }
    FormaPagoSelector* selectorPago() const { return m_pago; }
    Interruptor* interruptorCosto() const { return m_interruptor; }
    PrimaryButton* botonRegistrar() const { return m_registrar; }
    ListaDeLineas* listaDeLineas() const { return m_listaDeLineas; }

    void elegirProveedor(const ProveedorModel& proveedor);
    // An article chosen in the search: its line is edited when it has one, else a new line is asked for.
    void agregarArticulo(const ArticuloModel& articulo);
    // Appends `linea` (what the line dialog gives for an article without one).
    void agregarLinea(const CompraItemDraft& linea);
    void editarLinea(int indice);
    void quitarLinea(int indice);
    void guardar();

private:
    QWidget* construirPie(QWidget* padre);
    void renderLineas();

    WidgetRef m_ref{this};
    std::optional<ProveedorModel> m_proveedor;
    LineasPorArticulo<CompraItemDraft> m_lineas;
    QString m_formaPago = QStringLiteral("efectivo");
    bool m_actualizaCosto = true;

    ProveedorSelectorField* m_campoProveedor;
    AppTextField* m_factura;
    ArticuloSearchField* m_busqueda;
    ListaDeLineas* m_listaDeLineas;
    QLabel* m_total;
    FormaPagoSelector* m_pago;
    Interruptor* m_interruptor;
    PrimaryButton* m_registrar;
};
