#pragma once
// One article of the catalogue: its picture, prices, promotion, stock, brand, category and barcode, and the
// history of its stock movements. A user allowed to change articles ("modificar_articulos") gets the edit
// action and "Ajustar stock"; after an adjustment the article, its history and the catalogue are read again
// from the backend, never patched here; also after one whose outcome is unknown, which the page's retry of the
// same adjustment repeats as the same action (core/network/id_de_accion.h) until the history has been shown read
// again. Signed out, the page gives way to the sign-in page.
#include "core/network/id_de_accion.h"
#include "core/widgets/boton_flotante.h"
#include "models/articulo_model.h"
#include "models/movimiento_stock_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QList>
#include <QString>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

class ArticuloDetailScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    explicit ArticuloDetailScreen(QString articuloId, QWidget* parent = nullptr);
    const QString& articuloId() const { return m_articuloId; }

    QToolButton* accionEditar() const { return m_accionEditar; }
    QPushButton* botonAjustar() const { return m_botonAjustar; }
    // The article last loaded, kept while it reloads and after a failed reload.
    const std::optional<ArticuloModel>& articulo() const { return m_articulo; }

    // The edit action: the article form over the loaded article; nothing before the first load.
    void editar();
    // "Ajustar stock": the dialog, then the adjustment at the backend.
    void ajustarStock();

private:
    QWidget* construirColumna();
    void render(const ArticuloModel& articulo);
    void renderMovimientos(const AsyncValue<QList<MovimientoStockModel>>& movimientos);
    void actualizarAcciones();
    void enviarAjuste(qint64 cantidad, const QString& nota);

    QString m_articuloId;
    std::optional<ArticuloModel> m_articulo;
    // The adjustment whose outcome is unknown keeps its id until the movements were shown read again after it.
    AccionEnPagina m_ajuste;
    bool m_puedeModificar = false;

    QToolButton* m_accionEditar;
    BotonFlotante* m_botonAjustar;
    QVBoxLayout* m_columna;
    QWidget* m_datos;
    QWidget* m_movimientos;
};
