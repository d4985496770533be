#pragma once
// The search dialog of a record picker (a customer, a supplier): a search box, focused, searched 350 ms after
// typing stops (a text blank once trimmed clears the results at once and sends nothing); an area 280 high with
// "Buscá para ver resultados" or the results, each its name and, when present, a detail under it; a tap on a
// result chooses it. Only the newest search's answer counts, a failed search keeps the earlier results and says
// nothing, and a closed dialog searches no more. Each picker brings its search, its rows' names and its actions:
//
//   ProveedorBuscadorDialog::ProveedorBuscadorDialog(...) : BuscadorDialog({.titulo = ..., .pista = ...}) {...}
//   void ProveedorBuscadorDialog::buscar(const QString& t) { buscarCon(repo.listar(t), [](auto& p) {...}); }
#include "core/navigation/widget_abierto.h"
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "screens/comun/busqueda_diferida.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class CampoDeBusqueda;
class QAbstractButton;
class QLabel;
class QStackedLayout;

class BuscadorDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEspera{350};
    static inline const QString kSinResultados = QStringLiteral("Buscá para ver resultados");

    // The names tests and the gallery find the parts by.
    struct Datos {
        QString objectName;
        QString titulo;
        QString pista;              // of the search box
        const char* nombreCaja;     // the search box
        const char* nombreLista;    // the scrolled results
        const char* nombreFila;     // each result row
        const char* propiedadId;    // the row's property that holds the record's id
        const char* nombreDetalle;  // the detail under the name
    };
    // One result as shown.
    struct Resultado {
        QString id;
        QString nombre;
        std::optional<QString> detalle;
    };

    CampoDeBusqueda* caja() const { return m_caja; }
    bool buscando() const { return m_busqueda.buscando(); }
    QLabel* textoVacio() const { return m_vacio; }
    // The result rows, in order.
    QList<QAbstractButton*> filas() const;

protected:
    explicit BuscadorDialog(const Datos& datos, QWidget* parent = nullptr);

    // The search of `texto` (as typed): the picker's request, handed to buscarCon.
    virtual void buscar(const QString& texto) = 0;
    // The results are gone (a blank text): the picker forgets its records.
    virtual void limpiar() = 0;
    // The result at `indice` was tapped.
    virtual void elegirIndice(int indice) = 0;

    // Runs `pedido` as the newest search: its answer's records ("data"), described by `describir`, become the
    // results shown (handed to `alLlegar` first), unless a newer search, a clear or the dialog's closing came
    // first; a failure keeps what is shown.
    template <typename Pagina, typename Describir, typename AlLlegar>
    void buscarCon(QCoro::Task<Pagina>&& pedido, Describir describir, AlLlegar alLlegar);

    // Shows `resultados` as an answer does.
    void mostrarResultados(const QList<Resultado>& resultados);

    WidgetRef& ref() { return m_ref; }

    void hideEvent(QHideEvent* e) override;

private:
    void empezarBusqueda();
    void terminarBusqueda();

    Datos m_datos;
    WidgetRef m_ref{this};
    CampoDeBusqueda* m_caja;
    QStackedLayout* m_area;
    QLabel* m_vacio;
    QWidget* m_lista = nullptr;
    BusquedaDiferida m_busqueda;
};

template <typename Pagina, typename Describir, typename AlLlegar>
void BuscadorDialog::buscarCon(QCoro::Task<Pagina>&& pedido, Describir describir, AlLlegar alLlegar) {
    const int turno = m_busqueda.empezar();
    empezarBusqueda();
    alTerminarEn(
        this, std::move(pedido),
        [this, turno, describir = std::move(describir), alLlegar = std::move(alLlegar)](const Pagina& pagina) {
            if (!m_busqueda.terminar(turno)) return;
            terminarBusqueda();
            QList<Resultado> resultados;
            for (const auto& registro : pagina.data()) resultados << describir(registro);
            alLlegar(pagina.data());
            mostrarResultados(resultados);
        },
        [this, turno] {
            if (m_busqueda.terminar(turno)) terminarBusqueda();
        });
}
