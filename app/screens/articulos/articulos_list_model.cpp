#include "screens/articulos/articulos_list_model.h"

#include "core/async/lanzar.h"
#include "core/offline/database_exceptions.h"

#include <QMetaObject>
#include <QPointer>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Hands the result of `tarea` to `entregar` while the model lives; a read stopped because the list was replaced
// gives nothing, and a failed one is logged and told to `fallar`.
template <typename T, typename F, typename G>
QCoro::Task<void> alLlegar(QPointer<QObject> modelo, QCoro::Task<T> tarea, F entregar, G fallar) {
    std::optional<T> valor;
    try {
        valor.emplace(co_await std::move(tarea));
    } catch (const StoppedException&) {
        co_return;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Lista de artículos:" << e.what();
    }
    if (!modelo) co_return;
    if (valor)
        entregar(std::move(*valor));
    else
        fallar();
}

}  // namespace

ArticulosListModel::ArticulosListModel(TimerSource& timers, QObject* parent)
    : QAbstractListModel(parent), m_timers(timers) {}

ArticulosListModel::~ArticulosListModel() { detener(); }

void ArticulosListModel::detener() {
    m_parar.request_stop();
    m_pararRecarga.request_stop();
    QObject::disconnect(m_cambios);
}

void ArticulosListModel::setLista(ListaDeArticulos lista) {
    beginResetModel();
    detener();
    m_parar = std::stop_source();
    m_pararRecarga = std::stop_source();
    ++m_generacion;
    m_lista = std::move(lista);
    m_omitidas.clear();
    m_ventanas.clear();
    m_pedidas.clear();
    m_porLeer.clear();
    m_ultimaVentana = 0;
    m_fallosSeguidos = 0;
    m_fallidas.clear();
    m_pausa.cancel();
    m_enPausa = false;
    m_sinLeer = false;
    if (m_lista.esLocal()) {
        sembrar(m_lista);
        m_cambios = m_lista.alCambiar(this, [this] { recargar(); });
    }
    endResetModel();
}

void ArticulosListModel::sembrar(const ListaDeArticulos& lista) {
    // The records that came with the list fill the windows they cover whole (the last one may be shorter).
    const QList<ArticuloModel>& registros = lista.data();
    const qsizetype desde = lista.desde();
    const qsizetype hasta = desde + registros.size();
    for (qsizetype v = desde / kFilasPorVentana; v * kFilasPorVentana < hasta; ++v) {
        const qsizetype inicio = v * kFilasPorVentana;
        const qsizetype fin = std::min(inicio + kFilasPorVentana, lista.size());
        if (inicio < desde || fin > hasta) continue;
        QList<std::optional<ArticuloModel>> filas;
        filas.reserve(fin - inicio);
        for (qsizetype i = inicio; i < fin; ++i) filas.append(registros[i - desde]);
        m_ventanas.insert(v, Ventana{std::move(filas), ++m_reloj});
    }
}

QList<ArticuloModel> ArticulosListModel::articulos() const {
    if (!m_lista.esLocal()) return m_lista.data();
    QList<ArticuloModel> r;
    for (int fila = 0; fila < rowCount(); ++fila) {
        const qsizetype posicion = posicionDe(fila);
        const auto it = m_ventanas.constFind(posicion / kFilasPorVentana);
        if (it == m_ventanas.constEnd()) break;
        const std::optional<ArticuloModel>& a = it->filas[posicion % kFilasPorVentana];
        if (!a) break;
        r.append(*a);
    }
    return r;
}

qsizetype ArticulosListModel::posicionDe(qsizetype fila) const {
    qsizetype posicion = fila;
    for (const qsizetype omitida : m_omitidas) {
        if (omitida > posicion) break;
        ++posicion;
    }
    return posicion;
}

qsizetype ArticulosListModel::filaDe(qsizetype posicion) const {
    return posicion - (std::lower_bound(m_omitidas.begin(), m_omitidas.end(), posicion) - m_omitidas.begin());
}

int ArticulosListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(m_lista.size() - qsizetype(m_omitidas.size()));
}

const ArticuloModel* ArticulosListModel::articulo(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= rowCount()) return nullptr;
    if (!m_lista.esLocal()) return &m_lista.data()[index.row()];
    const qsizetype posicion = posicionDe(index.row());
    const qsizetype ventana = posicion / kFilasPorVentana;
    m_ultimaVentana = ventana;
    const auto it = m_ventanas.find(ventana);
    if (it == m_ventanas.end()) {
        pedir(ventana);
        return nullptr;
    }
    it->uso = ++m_reloj;
    const std::optional<ArticuloModel>& a = it->filas[posicion % kFilasPorVentana];
    return a ? &*a : nullptr;
}

const ArticuloModel* ArticulosListModel::articuloDe(const QModelIndex& index) {
    const auto* modelo = qobject_cast<const ArticulosListModel*>(index.model());
    return modelo ? modelo->articulo(index) : nullptr;
}

bool ArticulosListModel::esperaSuFila(const QModelIndex& index) {
    const auto* modelo = qobject_cast<const ArticulosListModel*>(index.model());
    return modelo && index.isValid() && index.row() < modelo->rowCount() && !modelo->articulo(index);
}

QVariant ArticulosListModel::data(const QModelIndex& index, int role) const {
    const ArticuloModel* a = articulo(index);
    if (!a) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return a->descripcion;
    return {};
}

void ArticulosListModel::pedir(qsizetype ventana) const {
    if (m_sinLeer) return;
    // The windows beside it too: a scroll usually goes on where it goes.
    const qsizetype ventanas = (m_lista.size() + kFilasPorVentana - 1) / kFilasPorVentana;
    for (const qsizetype v : {ventana, ventana + 1, ventana - 1}) {
        if (v < 0 || v >= ventanas || m_ventanas.contains(v) || m_pedidas.contains(v)) continue;
        m_pedidas.insert(v);
        m_porLeer.append(v);
    }
    programarLectura();
}

void ArticulosListModel::programarLectura() const {
    // Right after a failure the pause's end reads what was asked for meanwhile.
    if (m_lecturaProgramada || m_enPausa || m_porLeer.isEmpty()) return;
    // Not while the view paints: what it asks for in one pass is read in one job, on the next turn.
    m_lecturaProgramada = true;
    QMetaObject::invokeMethod(const_cast<ArticulosListModel*>(this), &ArticulosListModel::leerPedidas,
                              Qt::QueuedConnection);
}

void ArticulosListModel::leerPedidas() {
    m_lecturaProgramada = false;
    const QList<qsizetype> ventanas = std::exchange(m_porLeer, {});
    if (ventanas.isEmpty() || !m_lista.esLocal()) return;
    const IdsDeFilas& ids = m_lista.ids();
    QList<QString> buscados;
    buscados.reserve(ventanas.size() * kFilasPorVentana);
    for (const qsizetype v : ventanas)
        for (qsizetype i = v * kFilasPorVentana; i < std::min((v + 1) * kFilasPorVentana, ids.size()); ++i)
            buscados.append(ids.at(i));
    lanzar(alLlegar(
               this, m_lista.leer(std::move(buscados), m_parar.get_token()),
               [this, generacion = m_generacion, ventanas](QList<std::optional<ArticuloModel>> leidas) {
                   recibir(generacion, ventanas, std::move(leidas));
               },
               [this, generacion = m_generacion, ventanas] { fallo(generacion, ventanas); }),
           QStringLiteral("ArticulosListModel"));
}

void ArticulosListModel::fallo(quint64 generacion, const QList<qsizetype>& ventanas) {
    if (generacion != m_generacion) return;
    for (const qsizetype v : ventanas) m_pedidas.remove(v);
    if (++m_fallosSeguidos >= kFallosSeguidos) {
        // Asking on would fail on, and the rows would stay grey without a word: said once, and left until the list
        // is replaced.
        m_sinLeer = true;
        m_porLeer.clear();
        m_fallidas.clear();
        m_pausa.cancel();
        m_enPausa = false;
        emit lecturaFallida();
        return;
    }
    m_fallidas.append(ventanas);
    m_enPausa = true;
    m_pausa = m_timers.singleShot(kPausaTrasFallo, [this] { finDePausa(); });
}

void ArticulosListModel::finDePausa() {
    m_enPausa = false;
    // Their rows painted again: the view asks for those it still shows.
    for (const qsizetype v : std::exchange(m_fallidas, {})) {
        const qsizetype inicio = v * kFilasPorVentana;
        cambiaronFilas(inicio, std::min(kFilasPorVentana, m_lista.size() - inicio));
    }
    programarLectura();
}

void ArticulosListModel::recibir(quint64 generacion, const QList<qsizetype>& ventanas,
                                 QList<std::optional<ArticuloModel>> leidas) {
    if (generacion != m_generacion) return;
    m_fallosSeguidos = 0;
    qsizetype desde = 0;
    std::vector<qsizetype> idas;
    for (const qsizetype v : ventanas) {
        const qsizetype inicio = v * kFilasPorVentana;
        const qsizetype cuantas = std::min(kFilasPorVentana, m_lista.size() - inicio);
        QList<std::optional<ArticuloModel>> filas = leidas.mid(desde, cuantas);
        desde += cuantas;
        for (qsizetype i = 0; i < filas.size(); ++i)
            if (!filas[i]) idas.push_back(inicio + i);
        m_pedidas.remove(v);
        guardar(v, std::move(filas));
        cambiaronFilas(inicio, cuantas);
    }
    // Gone since the list was read: left out, the rows after them move up.
    std::sort(idas.begin(), idas.end());
    for (const qsizetype posicion : idas) {
        const int fila = int(filaDe(posicion));
        beginRemoveRows({}, fila, fila);
        m_omitidas.insert(std::lower_bound(m_omitidas.begin(), m_omitidas.end(), posicion), posicion);
        endRemoveRows();
    }
}

void ArticulosListModel::cambiaronFilas(qsizetype inicio, qsizetype cuantas) {
    const int primera = int(filaDe(inicio));
    const int ultima = std::min(rowCount() - 1, int(filaDe(inicio + cuantas - 1)));
    if (primera <= ultima) emit dataChanged(index(primera), index(ultima));
}

void ArticulosListModel::guardar(qsizetype ventana, QList<std::optional<ArticuloModel>> filas) {
    m_ventanas.insert(ventana, Ventana{std::move(filas), ++m_reloj});
    while (m_ventanas.size() > kVentanasGuardadas) {
        // The one used longest ago goes (never the one just kept: it is the newest).
        auto vieja = m_ventanas.begin();
        for (auto it = m_ventanas.begin(); it != m_ventanas.end(); ++it)
            if (it->uso < vieja->uso) vieja = it;
        m_ventanas.erase(vieja);
    }
}

void ArticulosListModel::recargar() {
    // A reload that a newer write makes stale stops; the list read meanwhile stays shown until the new one lands.
    m_pararRecarga.request_stop();
    m_pararRecarga = std::stop_source();
    // The rows read with it are those around the last row the view asked for: what it shows.
    const qsizetype desde = std::max<qsizetype>(0, m_ultimaVentana - 1) * kFilasPorVentana;
    lanzar(alLlegar(
               this, m_lista.releer(desde, 2 * kFilasPorVentana, m_pararRecarga.get_token()),
               [this, generacion = m_generacion](ListaDeArticulos nueva) {
                   if (generacion == m_generacion) setLista(std::move(nueva));
               },
               [] {}),
           QStringLiteral("ArticulosListModel"));
}
