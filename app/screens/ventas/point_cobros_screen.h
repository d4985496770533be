#pragma once
// "Cobros con Point": the business's charges on its Mercado Pago Point terminals, by state, a page at a time
// on demand. Only the answer of the newest request counts: a filter change or a refresh drops whatever page
// was still on its way. A charge that belongs to a sale opens that sale.
#include "core/async/resultado_pendiente.h"
#include "core/formato/paginated_response.h"
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/point_cobro_model.h"
#include "providers/mercado_pago_providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AreaRefrescable;
class EstadoVacio;
class FilaDeChips;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spinner;

// One page of charges: state (none for all), page from 1, only the charges without a sale.
using ListarCobrosPoint = std::function<QCoro::Task<PaginatedResponse<PointCobroModel>>(std::optional<QString> estado,
                                                                                        qint64 pagina, bool sinVenta)>;

// Where the list reads its pages: the Mercado Pago repository (the gallery puts fixture pages here).
inline const auto listarCobrosPointProvider =
    Provider<ListarCobrosPoint>([](Ref& ref) -> ListarCobrosPoint {
        return [repo = ref.watchShared(mercadoPagoRepositoryProvider)](std::optional<QString> estado, qint64 pagina,
                                                                       bool sinVenta) {
            // The task keeps the repository it calls, whatever happens to this provider meanwhile.
            return [](std::shared_ptr<MercadoPagoRepository> r, std::optional<QString> e, qint64 p,
                      bool s) -> QCoro::Task<PaginatedResponse<PointCobroModel>> {
                co_return co_await r->listarCobros(std::move(e), p, s);
            }(repo, std::move(estado), pagina, sinVenta);
        };
    }).named(QStringLiteral("listarCobrosPoint"));

class PointCobrosScreen : public Screen {
    Q_OBJECT
public:
    explicit PointCobrosScreen(QWidget* parent = nullptr);

    // The filters in the order of their chips: key (none for all) and label.
    struct Filtro {
        std::optional<QString> clave;
        QString etiqueta;
    };
    static const QList<Filtro>& filtros();
    static inline const QString kSinVenta = QStringLiteral("sin_venta");

    const QList<PointCobroModel>& cobros() const { return m_cobros; }
    const std::optional<QString>& filtro() const { return m_filtro; }
    bool cargando() const { return m_cargando; }
    bool conError() const { return m_error; }
    bool hayMas() const { return m_hayMas; }
    AreaRefrescable* area() const { return m_area; }

private:
    QWidget* construirLista(QWidget* padre);
    // Asks for page 1 (reiniciar) or the next one; it ends (the pull waits for it) once its answer has been
    // dealt with or dropped.
    ResultadoPendiente<bool> cargar(bool reiniciar = true);
    void elegirFiltro(const std::optional<QString>& clave);
    void alRecibir(int solicitud, bool reiniciar, const PaginatedResponse<PointCobroModel>& pagina);
    void alFallar(int solicitud);
    void mostrar();
    void quitarFilas();
    QWidget* filaDe(const PointCobroModel& cobro);
    void abrirVenta(const QString& ventaId);

    QList<PointCobroModel> m_cobros;
    std::optional<QString> m_filtro;
    qint64 m_pagina = 0;
    bool m_hayMas = false;
    bool m_cargando = true;
    bool m_error = false;
    int m_solicitud = 0;

    FilaDeChips* m_chips;
    AreaRefrescable* m_area;
    QVBoxLayout* m_filas;      // the rows with their dividers
    int m_filasMostradas = 0;  // charges of m_cobros already in m_filas
    QWidget* m_lista;          // the rows and, after them, the footer
    Spinner* m_spinnerPie;     // footer: a page is on its way
    QPushButton* m_botonPie;   // footer: "Reintentar" or "Cargar más"
    QWidget* m_vacio;          // no charges: a spinner, or the text with "Reintentar"
    Spinner* m_spinnerVacio;
    QWidget* m_avisoVacio;
    EstadoVacio* m_estadoVacio;
    QLabel* m_textoVacio;
    QPushButton* m_reintentarVacio;
    WidgetRef m_ref{this};
};
