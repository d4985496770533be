#include "services/sync/sync_pull.h"

#include "core/json/lectura.h"
#include "core/offline/local_caja_movimientos.h"
#include "core/offline/local_cajas.h"
#include "core/offline/local_clientes.h"
#include "core/offline/local_venta_items.h"
#include "core/offline/local_ventas.h"
#include "models/articulo_model.h"

#include <QPromise>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using leer::booleano;
using leer::entero;
using leer::enteroOpcional;
using leer::enteroTruncadoOpcional;
using leer::fechaHora;
using leer::fechaHoraOpcional;
using leer::texto;
using leer::textoOpcional;

// The row of one entry appended to its list, after the integrity check of its value set.
template <typename Table>
void agregar(ListaDelPull& lista, const typename Table::Companion& valores) {
    Table::schema().checkInsert(valores);
    SqlColumnMap columnas = Table::schema().columnMap(valores);
    if (lista.sql.isEmpty()) {
        QStringList nombres;
        for (const auto& columna : columnas) nombres << columna.first;
        lista.sql = Table::schema().info().insertSql(SqlTableInfo::InsertVerb::InsertOrReplace, nombres);
    }
    QList<SqlValue> fila;
    fila.reserve(columnas.size());
    for (auto& columna : columnas) fila.append(std::move(columna.second));
    // Every mapping gives the same slots, so one statement serves the whole list.
    if (!lista.filas.isEmpty() && lista.filas.first().size() != fila.size())
        throw std::logic_error("las filas de una lista del pull no tienen las mismas columnas");
    lista.filas.append(std::move(fila));
}

void clientes(const Json& e, ListaDelPull& lista) {
    auto c = LocalClientesCompanion::insert(texto(e, "id"), texto(e, "nombre"));
    c.dniCuit = textoOpcional(e, "dni_cuit");
    c.condicionIva = texto(e, "condicion_iva", QStringLiteral("consumidor_final"));
    c.direccion = textoOpcional(e, "direccion");
    c.telefono = textoOpcional(e, "telefono");
    c.email = textoOpcional(e, "email");
    c.zona = textoOpcional(e, "zona");
    c.porcentajeDescuento = entero(e, "porcentaje_descuento", 0);
    c.activo = booleano(e, "activo", true);
    c.limiteCuentaCorriente = enteroTruncadoOpcional(e, "limite_cuenta_corriente");
    c.version = entero(e, "version", 1);
    agregar<LocalClientes>(lista, c);
}

void cajas(const Json& e, ListaDelPull& lista) {
    auto c = LocalCajasCompanion::insert(texto(e, "id"), entero(e, "monto_inicial"), texto(e, "estado"),
                                         texto(e, "device_id", QString()), fechaHora(e, "created_at"));
    c.montoFinalDeclarado = enteroOpcional(e, "monto_final_declarado");
    c.montoFinalCalculado = enteroOpcional(e, "monto_final_calculado");
    c.diferencia = enteroOpcional(e, "diferencia");
    c.nombreDispositivo = textoOpcional(e, "nombre_dispositivo");
    c.cerradaEn = fechaHoraOpcional(e, "cerrada_at");
    agregar<LocalCajas>(lista, c);
}

void cajaMovimientos(const Json& e, ListaDelPull& lista) {
    const QString tipo = texto(e, "tipo");
    if (tipo == QLatin1String("venta")) return;  // movements made by sales are not kept locally
    const auto c = LocalCajaMovimientosCompanion::insert(texto(e, "id"), texto(e, "caja_id"), tipo, entero(e, "monto"),
                                                         texto(e, "nota", QString()), fechaHora(e, "created_at"));
    agregar<LocalCajaMovimientos>(lista, c);
}

void ventas(const Json& e, ListaDelPull& lista) {
    auto c = LocalVentasCompanion::insert(texto(e, "id"), texto(e, "forma_pago"), texto(e, "tipo_comprobante"),
                                          entero(e, "subtotal"), entero(e, "descuento"), entero(e, "total"),
                                          fechaHora(e, "created_at"));
    c.numero = enteroOpcional(e, "numero");
    c.clienteId = textoOpcional(e, "cliente_id");
    c.deviceId = textoOpcional(e, "device_id");
    agregar<LocalVentas>(lista, c);
}

void ventaItems(const Json& e, ListaDelPull& lista) {
    agregar<LocalVentaItems>(lista, LocalVentaItemsCompanion::insert(
                                        texto(e, "id"), texto(e, "venta_id"), texto(e, "articulo_id"),
                                        entero(e, "cantidad"), entero(e, "precio_unitario"), entero(e, "subtotal")));
}

void articulos(const Json& e, ListaDelPull& lista) {
    agregar<LocalArticulos>(lista, companionArticuloFromServerJson(e));
}

struct DefinicionDeLista {
    const char* nombre;
    const SqlTableInfo& (*tabla)();
    bool conPendientes;
    void (*leerEntrada)(const Json&, ListaDelPull&);
};

template <typename Table>
const SqlTableInfo& infoDe() {
    return Table::schema().info();
}

// In the order they are applied.
const DefinicionDeLista kListas[] = {
    {"articulos", &infoDe<LocalArticulos>, true, &articulos},
    {"clientes", &infoDe<LocalClientes>, true, &clientes},
    {"cajas", &infoDe<LocalCajas>, true, &cajas},
    {"caja_movimientos", &infoDe<LocalCajaMovimientos>, true, &cajaMovimientos},
    {"ventas", &infoDe<LocalVentas>, true, &ventas},
    {"venta_items", &infoDe<LocalVentaItems>, false, &ventaItems},
};

// Follows the parser's events (the parser's SAX interface). Root members other than "changes" and "server_time",
// and members of "changes" other than the six lists, are skipped unbuilt; each entry of a list is built as a small
// JSON object, turned into its row and dropped. Reading only the shape, the entries are skipped unbuilt as well: the
// events, and so every failure of the answer as a whole, are the same.
class Lector {
public:
    struct Opciones {
        bool soloForma = false;
        // Told the list's index each time the array of a list closes.
        std::function<void(std::size_t)> cerrada;
        // Once set, the reading stops at the next value it opens.
        const std::atomic<bool>* abandonada = nullptr;
        // Called before each entry of a list is built.
        std::function<void()> antesDeCadaEntrada;
    };

    Lector(RespuestaDelPull& r, Opciones opciones) : m_r(r), m_opciones(std::move(opciones)) {}

    // SAX events.
    // A skipped value is not built at all.
    bool null() { return m_saltando > 0 || valor(Json(nullptr)); }
    bool boolean(bool v) { return m_saltando > 0 || valor(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return m_saltando > 0 || valor(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return m_saltando > 0 || valor(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return m_saltando > 0 || valor(Json(v)); }
    bool string(Json::string_t& v) { return m_saltando > 0 || valor(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return m_saltando > 0 || valor(Json()); }
    bool start_object(std::size_t) { return abrir(true); }
    bool start_array(std::size_t) { return abrir(false); }
    bool end_object() { return cerrar(); }
    bool end_array() { return cerrar(); }
    bool key(Json::string_t& clave) {
        if (m_saltando > 0) return true;
        switch (donde()) {
        case Donde::Raiz:
            if (clave == "changes" && ++m_vecesCambios > 1) m_repetidas = true;
            m_claveRaiz = std::move(clave);
            break;
        case Donde::Cambios:
            m_lista = buscar(clave);
            if (m_lista && ++m_vecesLista[indiceDe(*m_lista)] > 1) m_repetidas = true;
            break;
        case Donde::Entrada:
        case Donde::Anidado:
            m_clave = std::move(clave);
            break;
        default:
            break;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        m_error = FormatoInvalido("La respuesta de la sincronización no es JSON");
        return false;
    }

    // Throws what the whole answer failed with, if anything.
    void terminar() {
        if (m_abandono) throw std::runtime_error("lectura de la sincronización abandonada");
        if (m_error) throw *m_error;
        if (!m_raizEsObjeto) throw FormatoInvalido("La respuesta de la sincronización no es un objeto JSON");
        if (m_cambiosMalos) throw FormatoInvalido("changes", "se esperaba un objeto o null");
        if (!m_serverTime)
            throw FormatoInvalido("server_time", m_serverTimeVisto ? "se esperaba texto" : "falta la clave");
        m_r.serverTime = *m_serverTime;
    }

    // "changes", or one of the lists, appeared more than once.
    bool repetidas() const { return m_repetidas; }

private:
    // The open container being read.
    enum class Donde { Ninguno, Raiz, Cambios, Lista, Entrada, Anidado };

    Donde donde() const { return m_pila.empty() ? Donde::Ninguno : m_pila.back(); }

    bool valor(Json v) {
        if (m_saltando > 0) return true;
        switch (donde()) {
        case Donde::Ninguno:
            break;  // a lone value: not an object
        case Donde::Raiz:
            if (m_claveRaiz == "server_time") {
                m_serverTimeVisto = true;
                if (v.is_string())
                    m_serverTime = desdeUtf8(v.get_ref<const std::string&>());
                else
                    m_serverTime.reset();
            } else if (m_claveRaiz == "changes" && !v.is_null()) {
                m_cambiosMalos = true;
            }
            break;
        case Donde::Cambios:
            if (m_lista && !v.is_null())
                fallar(*m_lista, FormatoInvalido(aUtf8(m_lista->nombre), "se esperaba una lista"));
            break;
        case Donde::Lista:
            fallar(*m_lista, FormatoInvalido(ruta(), "se esperaba un objeto"));
            ++m_indice;
            break;
        case Donde::Entrada:
        case Donde::Anidado:
            agregar(std::move(v));
            break;
        }
        return true;
    }

    bool abrir(bool objeto) {
        if (m_opciones.abandonada && m_opciones.abandonada->load(std::memory_order_relaxed)) {
            m_abandono = true;
            return false;
        }
        if (++m_nivel > kProfundidadMaximaJson) {
            m_error = FormatoInvalido("La respuesta de la sincronización anida más de " +
                                      std::to_string(kProfundidadMaximaJson) + " niveles");
            return false;
        }
        if (m_saltando > 0) {
            ++m_saltando;
            return true;
        }
        switch (donde()) {
        case Donde::Ninguno:
            m_raizEsObjeto = objeto;
            if (objeto)
                m_pila.push_back(Donde::Raiz);
            else
                m_saltando = 1;
            break;
        case Donde::Raiz:
            if (m_claveRaiz == "changes" && objeto) {
                for (ListaDelPull& lista : m_r.listas) reiniciar(lista);  // a repeated key: the later one counts
                m_cambiosMalos = false;
                m_pila.push_back(Donde::Cambios);
            } else {
                if (m_claveRaiz == "changes") m_cambiosMalos = true;
                if (m_claveRaiz == "server_time") {
                    m_serverTimeVisto = true;
                    m_serverTime.reset();
                }
                m_saltando = 1;
            }
            break;
        case Donde::Cambios:
            if (m_lista && !objeto) {
                reiniciar(*m_lista);
                m_indice = 0;
                m_pila.push_back(Donde::Lista);
            } else {
                if (m_lista)
                    fallar(*m_lista, FormatoInvalido(aUtf8(m_lista->nombre), "se esperaba una lista, llegó un objeto"));
                m_saltando = 1;
            }
            break;
        case Donde::Lista:
            if (!objeto) fallar(*m_lista, FormatoInvalido(ruta(), "se esperaba un objeto"));
            if (m_lista->fallo || m_opciones.soloForma) {  // a failed list builds nothing more
                ++m_indice;
                m_saltando = 1;
                break;
            }
            if (m_opciones.antesDeCadaEntrada) m_opciones.antesDeCadaEntrada();
            // The room of the entry before serves this one: a large block taken for every entry costs the allocator
            // a sweep of its small free blocks each time.
            if (m_entrada.is_object()) {
                m_entrada.get_ref<Json::object_t&>().clear();
            } else {
                m_entrada = Json::object();
                m_entrada.get_ref<Json::object_t&>().reserve(24);
            }
            m_construccion.assign(1, &m_entrada);
            m_pila.push_back(Donde::Entrada);
            break;
        case Donde::Entrada:
        case Donde::Anidado:
            m_construccion.push_back(&agregar(objeto ? Json::object() : Json::array()));
            m_pila.push_back(Donde::Anidado);
            break;
        }
        return true;
    }

    bool cerrar() {
        --m_nivel;
        if (m_saltando > 0) {
            --m_saltando;
            return true;
        }
        const Donde cerrado = donde();
        m_pila.pop_back();
        switch (cerrado) {
        case Donde::Cambios:
            m_lista = nullptr;
            break;
        case Donde::Lista:
            if (m_opciones.cerrada) m_opciones.cerrada(indiceDe(*m_lista));
            m_lista = nullptr;
            break;
        case Donde::Entrada:
            leerEntrada(*m_lista, m_entrada);
            ++m_indice;
            m_construccion.clear();
            break;
        case Donde::Anidado:
            m_construccion.pop_back();
            break;
        default:
            break;
        }
        return true;
    }

    // Into the value being built: appended to a list, or under the last key of an object (a repeated key: the
    // later value counts, as the parser's own reading does).
    Json& agregar(Json v) {
        Json& destino = *m_construccion.back();
        if (destino.is_array()) {
            destino.push_back(std::move(v));
            return destino.back();
        }
        Json& lugar = destino[std::move(m_clave)];
        lugar = std::move(v);
        return lugar;
    }

    std::size_t indiceDe(const ListaDelPull& lista) const { return std::size_t(&lista - m_r.listas.data()); }
    ListaDelPull* buscar(const std::string& nombre) {
        for (ListaDelPull& lista : m_r.listas)
            if (lista.nombre == QLatin1String(nombre.c_str())) return &lista;
        return nullptr;
    }
    static void reiniciar(ListaDelPull& lista) {
        lista.filas.clear();
        lista.fallo.reset();
    }
    static void fallar(ListaDelPull& lista, FormatoInvalido fallo) {
        if (lista.fallo) return;
        lista.fallo = std::move(fallo);
        lista.filas.clear();  // nothing of it is written
    }
    std::string ruta() const { return aUtf8(m_lista->nombre) + "[" + std::to_string(m_indice) + "]"; }

    void leerEntrada(ListaDelPull& lista, const Json& entrada) {
        try {
            kListas[indiceDe(lista)].leerEntrada(entrada, lista);
        } catch (const FormatoInvalido& e) {
            fallar(lista, e.dentroDe(ruta()));
        } catch (const std::logic_error&) {
            throw;  // a fault of this program, not of the answer
        } catch (const std::exception& e) {
            fallar(lista, FormatoInvalido(ruta(), e.what()));
        }
    }

    RespuestaDelPull& m_r;
    Opciones m_opciones;
    std::vector<Donde> m_pila;
    int m_nivel = 0;
    int m_saltando = 0;  // open containers inside a skipped value
    std::string m_claveRaiz;
    std::string m_clave;
    ListaDelPull* m_lista = nullptr;
    std::size_t m_indice = 0;
    Json m_entrada;
    std::vector<Json*> m_construccion;  // the entry and the values open inside it
    bool m_raizEsObjeto = false;
    bool m_cambiosMalos = false;
    bool m_serverTimeVisto = false;
    std::optional<QString> m_serverTime;
    std::optional<FormatoInvalido> m_error;
    bool m_abandono = false;
    int m_vecesCambios = 0;
    int m_vecesLista[std::size(kListas)] = {};
    bool m_repetidas = false;
};

RespuestaDelPull listasVacias() {
    RespuestaDelPull r;
    for (const DefinicionDeLista& d : kListas) {
        ListaDelPull lista;
        lista.nombre = QString::fromLatin1(d.nombre);
        lista.tabla = &d.tabla();
        lista.conPendientes = d.conPendientes;
        r.listas.push_back(std::move(lista));
    }
    return r;
}

// Reads the answer into `r` (its six lists as listasVacias gives them); throws what the whole answer failed with.
bool leerEn(RespuestaDelPull& r, const QByteArray& cuerpo, Lector::Opciones opciones) {
    Lector lector(r, std::move(opciones));
    Json::sax_parse(cuerpo.constBegin(), cuerpo.constEnd(), &lector);
    lector.terminar();
    return lector.repetidas();
}

}  // namespace

LocalArticulosCompanion companionArticuloFromServerJson(const Json& e) {
    auto c = LocalArticulosCompanion::insert(texto(e, "id"), texto(e, "descripcion"), entero(e, "precio_costo"),
                                             entero(e, "precio_venta"));
    c.codigoBarras = textoOpcional(e, "codigo_barras");
    c.codigoInterno = textoOpcional(e, "codigo_interno");
    c.marca = textoOpcional(e, "marca");
    c.rubro = textoOpcional(e, "rubro");
    c.imagenUrl = textoOpcional(e, "imagen_url");
    c.precioPromocional = enteroTruncadoOpcional(e, "precio_promocional");
    c.promocionDesde = leerLimiteDePromocion(e, "promocion_desde");
    c.promocionHasta = leerLimiteDePromocion(e, "promocion_hasta");
    c.activo = booleano(e, "activo", true);
    c.version = entero(e, "version", 1);
    return c;
}

RespuestaDelPull leerRespuestaDelPull(const QByteArray& cuerpo) {
    RespuestaDelPull r = listasVacias();
    leerEn(r, cuerpo, {});
    return r;
}

FormaDelPull leerFormaDelPull(const QByteArray& cuerpo) {
    RespuestaDelPull r = listasVacias();
    const bool repetidas = leerEn(r, cuerpo, {.soloForma = true});
    return FormaDelPull{std::move(r.serverTime), !repetidas};
}

// ---- Reading while the lists are written ----------------------------------------------------------------

struct LecturaDelPull::Estado {
    RespuestaDelPull respuesta = listasVacias();
    std::atomic<bool> abandonada{false};
    QPromise<FormaDelPull> forma;
    std::vector<QPromise<void>> listas;
    QPromise<void> fin;

    // Rows already written. While the reading runs they go back to its thread, which frees them between two entries:
    // freed on the writer's thread, into the reading thread's allocator, they would hold up the reading's every
    // allocation, and their memory would not serve the next lists.
    std::mutex mutex;
    bool leyendo = true;
    std::vector<QList<QList<SqlValue>>> soltadas;
    std::atomic<bool> haySoltadas{false};

    void soltar(std::size_t indice) {
        QList<QList<SqlValue>> filas = std::move(respuesta.listas.at(indice).filas);
        std::lock_guard lock(mutex);
        if (!leyendo) return;  // over: freed here, on leaving
        soltadas.push_back(std::move(filas));
        haySoltadas.store(true, std::memory_order_release);
    }
    // On the reading thread; the rows are freed on leaving, outside the lock.
    void liberarSoltadas(bool terminando) {
        std::vector<QList<QList<SqlValue>>> aLiberar;
        std::lock_guard lock(mutex);
        if (terminando) leyendo = false;
        aLiberar.swap(soltadas);
        haySoltadas.store(false, std::memory_order_relaxed);
    }
};

LecturaDelPull::LecturaDelPull(QByteArray cuerpo) : m_estado(std::make_shared<Estado>()) {
    Estado& e = *m_estado;
    e.forma.start();
    for (std::size_t i = 0; i < e.respuesta.listas.size(); ++i) {
        e.listas.emplace_back();
        e.listas.back().start();
    }
    e.fin.start();

    // Each task lets go of the body, and of its share of the lists, on its own thread.
    QThreadPool::globalInstance()->start([estado = m_estado, cuerpo]() mutable {
        try {
            estado->forma.addResult(leerFormaDelPull(cuerpo));
        } catch (...) {
            estado->forma.setException(std::current_exception());
        }
        estado->forma.finish();
        cuerpo = {};
        estado.reset();
    });
    QThreadPool::globalInstance()->start([estado = m_estado, cuerpo = std::move(cuerpo)]() mutable {
        Estado& e = *estado;
        std::vector<bool> entregada(e.listas.size(), false);
        const auto entregar = [&](std::size_t i) {
            if (entregada[i]) return;
            entregada[i] = true;
            e.listas[i].finish();
        };
        const auto liberar = [&e] {
            if (e.haySoltadas.load(std::memory_order_acquire)) e.liberarSoltadas(false);
        };
        std::exception_ptr fallo;
        try {
            leerEn(e.respuesta, cuerpo,
                   {.cerrada = entregar, .abandonada = &e.abandonada, .antesDeCadaEntrada = liberar});
        } catch (...) {
            fallo = std::current_exception();
        }
        e.liberarSoltadas(true);
        cuerpo = {};
        for (std::size_t i = 0; i < e.listas.size(); ++i) {
            if (entregada[i]) continue;
            if (fallo) e.listas[i].setException(fallo);
            entregar(i);
        }
        if (fallo) e.fin.setException(fallo);
        e.fin.finish();
        estado.reset();
    });
}

LecturaDelPull::~LecturaDelPull() {
    m_estado->abandonada = true;
    // The rows not written yet, when a list failed, are freed on the pool rather than here.
    QThreadPool::globalInstance()->start([estado = std::move(m_estado)]() mutable { estado.reset(); });
}

QFuture<FormaDelPull> LecturaDelPull::forma() const { return m_estado->forma.future(); }

QFuture<void> LecturaDelPull::lista(std::size_t indice, const FormaDelPull& forma) const {
    return forma.listasUnicas ? m_estado->listas.at(indice).future() : m_estado->fin.future();
}

std::shared_ptr<RespuestaDelPull> LecturaDelPull::respuesta() const {
    return std::shared_ptr<RespuestaDelPull>(m_estado, &m_estado->respuesta);
}

std::function<void(std::size_t)> LecturaDelPull::soltador() const {
    return [estado = m_estado](std::size_t indice) { estado->soltar(indice); };
}
