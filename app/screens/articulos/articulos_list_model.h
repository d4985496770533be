#pragma once
// The rows of the catalogue list for its view, in the answer's order. A new answer replaces them at once (one reset).
// The backend's page is its records. A local list is the ids of its rows: the records are read by id, a window of
// kFilasPorVentana rows at a time, on the database's worker as the view asks for rows, and a row is painted as a
// placeholder until its window arrives; at most kVentanasGuardadas windows are kept. A row whose id is gone by the
// time its window is read (a pull deleted it) is left out of the list, and after every write of the local articles
// the search runs again, as a watched query does. A window whose read fails is asked for again when the view next
// needs it, at most once a second; after kFallosSeguidos failures in a row the model says so once and reads no more
// rows until the list is replaced (a new search, a change of the local copy).
#include "core/platform/timers.h"
#include "models/articulo_model.h"
#include "repositories/articulos_repository.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <chrono>
#include <optional>
#include <stop_token>
#include <vector>

class ArticulosListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr qsizetype kFilasPorVentana = 64;
    static constexpr qsizetype kVentanasGuardadas = 48;
    static constexpr int kFallosSeguidos = 3;
    static constexpr std::chrono::milliseconds kPausaTrasFallo{1000};

    explicit ArticulosListModel(TimerSource& timers = SystemTimerSource::instance(), QObject* parent = nullptr);
    ~ArticulosListModel() override;

    void setLista(ListaDeArticulos lista);
    const ListaDeArticulos& lista() const { return m_lista; }

    // The records of the rows from the first on, up to the first one not read yet: every row of the backend's page.
    QList<ArticuloModel> articulos() const;

    // The article of `index`; none outside the rows, and for a row of a local list whose window is not here yet (it is
    // asked for now, and the row changes when it arrives).
    const ArticuloModel* articulo(const QModelIndex& index) const;
    // The article behind an index of any list model: none unless it is this kind.
    static const ArticuloModel* articuloDe(const QModelIndex& index);
    // Whether `index` is a row of this model waiting for its window (painted as a placeholder).
    static bool esperaSuFila(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The description as the display text (what a reader of the view names the row by).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // The rows' reads failed kFallosSeguidos times in a row: no more are asked for until the list is replaced.
    void lecturaFallida();

private:
    struct Ventana {
        // None for an id whose row was gone when the window was read.
        QList<std::optional<ArticuloModel>> filas;
        quint64 uso = 0;
    };

    // The position in the list's ids of a row, and back (rows left out shift the later ones).
    qsizetype posicionDe(qsizetype fila) const;
    qsizetype filaDe(qsizetype posicion) const;
    void pedir(qsizetype ventana) const;
    void leerPedidas();
    void programarLectura() const;
    void recibir(quint64 generacion, const QList<qsizetype>& ventanas, QList<std::optional<ArticuloModel>> leidas);
    void fallo(quint64 generacion, const QList<qsizetype>& ventanas);
    void finDePausa();
    void guardar(qsizetype ventana, QList<std::optional<ArticuloModel>> filas);
    // The rows of the positions from `inicio` on, `cuantas` of them, to be painted again.
    void cambiaronFilas(qsizetype inicio, qsizetype cuantas);
    void sembrar(const ListaDeArticulos& lista);
    void recargar();
    void detener();

    ListaDeArticulos m_lista;
    // Of a local list: the positions of the rows left out, in order.
    std::vector<qsizetype> m_omitidas;
    // Asked for while painting: the view's rows are const to it.
    mutable QHash<qsizetype, Ventana> m_ventanas;
    mutable QSet<qsizetype> m_pedidas;
    mutable QList<qsizetype> m_porLeer;
    mutable bool m_lecturaProgramada = false;
    mutable quint64 m_reloj = 0;
    mutable qsizetype m_ultimaVentana = 0;
    TimerSource& m_timers;
    // Of the reads of this list: failures in a row, the windows of the last ones, the pause after one, and whether
    // it gave up.
    int m_fallosSeguidos = 0;
    QList<qsizetype> m_fallidas;
    TimerHandle m_pausa;
    bool m_enPausa = false;
    bool m_sinLeer = false;
    // Each list's reads are stopped when the next one replaces it; a reload when the next reload starts.
    quint64 m_generacion = 0;
    std::stop_source m_parar;
    std::stop_source m_pararRecarga;
    QMetaObject::Connection m_cambios;
};
