#pragma once
// "Nuevo remito": an optional customer and the articles with their quantities (an article chosen again edits
// its line). The total is an estimate from the articles' prices; the backend prices the note. "Generar
// remito" asks first, since the stock goes down at once; on success the notes reload and the page closes. After a
// failure the same note sent again is the same action (core/network/id_de_accion.h): a backend that took the first
// does not make a second note.
#include "core/network/id_de_accion.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/cliente_model.h"
#include "models/item_cantidad_draft.h"
#include "screens/comun/formulario_de_lineas.h"

#include <optional>

class ClienteSelectorField;
class PrimaryButton;

class RemitoFormScreen : public FormularioDeLineas<ItemCantidadDraft> {
    Q_OBJECT
public:
    static inline const QString kTextoDeConfirmacion = QStringLiteral(
        "Al generar el remito la mercadería se descuenta del stock de inmediato, aunque todavía no se haya cobrado.");

    explicit RemitoFormScreen(QWidget* parent = nullptr);

    const std::optional<ClienteModel>& cliente() const { return m_cliente; }

    ClienteSelectorField* campoCliente() const { return m_campoCliente; }
    PrimaryButton* botonGenerar() const { return botonPrincipal(); }

    void elegirCliente(const std::optional<ClienteModel>& cliente);
    void guardar() override;

protected:
    // A new line starts at 1; the total is an estimate at the price in effect.
    ItemCantidadDraft lineaNueva(const ArticuloModel& articulo) const override { return {articulo, 1}; }
    qint64 precioDe(const ItemCantidadDraft& linea) const override { return linea.articulo.precio; }
    QCoro::Task<std::optional<ItemCantidadDraft>> dialogoDeLinea(const ItemCantidadDraft& linea, bool nueva) override;

private:
    void enviar();

    WidgetRef m_ref{this};
    IdDeAccion m_accion;  // of the note being made
    std::optional<ClienteModel> m_cliente;
    ClienteSelectorField* m_campoCliente;
};
