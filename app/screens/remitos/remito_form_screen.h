#pragma once
// "Nuevo remito": an optional customer and the articles with their quantities (an article chosen again edits
// its line). The total is an estimate from the articles' prices; the backend prices the note. "Generar
// remito" asks first, since the stock goes down at once; on success the notes reload and the page closes.
#include "core/formato/dinero.h"
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/cliente_model.h"
#include "models/item_cantidad_draft.h"
#include "screens/comun/lineas_por_articulo.h"

#include <QList>

#include <optional>

class ArticuloSearchField;
class ClienteSelectorField;
class ListaDeLineas;
class PrimaryButton;
class QLabel;

class RemitoFormScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString kTextoDeConfirmacion = QStringLiteral(
        "Al generar el remito la mercadería se descuenta del stock de inmediato, aunque todavía no se haya cobrado.");

    explicit RemitoFormScreen(QWidget* parent = nullptr);

    const QList<ItemCantidadDraft>& lineas() const { return m_lineas.lineas(); }
    const std::optional<ClienteModel>& cliente() const { return m_cliente; }
    // The estimate: price in effect times quantity, over the lines.
    TotalDeMontos total() const;

    ClienteSelectorField* campoCliente() const { return m_campoCliente; }
    ArticuloSearchField* busqueda() const { return m_busqueda; }
    ListaDeLineas* listaDeLineas() const { return m_listaDeLineas; }
    QLabel* textoTotal() const { return m_total; }
    PrimaryButton* botonGenerar() const { return m_generar; }

    void elegirCliente(const std::optional<ClienteModel>& cliente);
    // An article chosen in the search: its line is edited when it has one, else a new line is asked for.
    void agregarArticulo(const ArticuloModel& articulo);
    void agregarLinea(const ItemCantidadDraft& linea);
    void editarLinea(int indice);
    void quitarLinea(int indice);
    void guardar();

private:
    QWidget* construirPie(QWidget* padre);
    void renderLineas();
    void enviar();

    WidgetRef m_ref{this};
    LineasPorArticulo<ItemCantidadDraft> m_lineas;
    std::optional<ClienteModel> m_cliente;

    ClienteSelectorField* m_campoCliente;
    ArticuloSearchField* m_busqueda;
    ListaDeLineas* m_listaDeLineas;
    QLabel* m_total;
    PrimaryButton* m_generar;
};
