#pragma once
// The article search of the sale forms: a search box with the result list under it. It searches as the user
// types (after a 350 ms pause; without the backend the articles repository searches the local copy) and takes
// a barcode scanner's codes, which end with Enter. It hands each chosen article to `alElegir`; the caller owns
// the lines.
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "screens/comun/busqueda_diferida.h"

#include <QList>
#include <QListView>
#include <QPointer>
#include <QWidget>

#include <functional>

class CampoDeBusqueda;
class ModeloResultadosArticulos;
class QLineEdit;

// The caller's handle on the focus of the search box (the point of sale's F2 puts the cursor there). With
// one, the box takes the focus back after every choice; without one a choice takes the focus away.
class FocoDeBusqueda {
public:
    void enfocar() const;
    bool tieneFoco() const;

private:
    friend class ArticuloSearchField;
    QPointer<QLineEdit> m_caja;
};

class ArticuloSearchField : public QWidget {
    Q_OBJECT
public:
    using AlElegir = std::function<void(const ArticuloModel&)>;

    static constexpr std::chrono::milliseconds kEspera{350};
    // Without the backend the local search gives at most this many: the first ones are what a person looks at (the
    // backend's answer is one page too).
    static constexpr qint64 kMaximoSinConexion = 100;
    static constexpr int kAltoMaximoLista = 240;
    // What the rows of the list hold besides the description (Qt::DisplayRole).
    static constexpr int kRolSubtitulo = Qt::UserRole + 1;  // price (and stock), as shown
    static constexpr int kRolPromocion = Qt::UserRole + 2;  // bool: shown in green and bold

    // `compacto`: the narrow layout of the point of sale (the list takes at most what the parent leaves it);
    // `foco`, owned by the caller, outlives the field or is null.
    ArticuloSearchField(AlElegir alElegir, bool compacto = false, FocoDeBusqueda* foco = nullptr,
                        QWidget* parent = nullptr);

    CampoDeBusqueda* caja() const { return m_caja; }
    // The result list: one row per result, painted (a long answer costs no widgets).
    QListView* lista() const { return m_lista; }
    const QList<ArticuloModel>& resultados() const { return m_resultados; }
    bool buscando() const { return m_busqueda.buscando(); }
    bool compacto() const { return m_compacto; }

private:
    void buscar(const QString& texto, bool elegirPrimero);
    void agregarPrimero();
    void seleccionar(const ArticuloModel& articulo);
    void mostrar(QList<ArticuloModel> resultados);
    void actualizarBuscando();

    AlElegir m_alElegir;
    bool m_compacto;
    FocoDeBusqueda* m_foco;
    WidgetRef m_ref{this};
    CampoDeBusqueda* m_caja;
    QListView* m_lista;
    ModeloResultadosArticulos* m_modelo;
    QList<ArticuloModel> m_resultados;
    BusquedaDiferida m_busqueda;
};
