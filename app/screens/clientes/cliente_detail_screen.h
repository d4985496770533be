#pragma once
// One customer: the data, the totals bought today, this month and this year, the current account with its
// movements and payments, and the history of sales (a sale opens its detail). Also the clinic's page of an
// owner's purchases and account (an owner's id is its customer id). The edit action needs "modificar_clientes",
// "Registrar pago" needs "actualizar_caja"; the account's limit colours the balance.
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "screens/comun/detalle_con_cuenta.h"

#include <QString>

#include <optional>

class ClienteDetailScreen : public DetalleConCuenta {
    Q_OBJECT
public:
    explicit ClienteDetailScreen(QString clienteId, QWidget* parent = nullptr);
    const QString& clienteId() const { return m_clienteId; }
    // The customer last loaded, kept while it reloads.
    const std::optional<ClienteModel>& cliente() const { return m_cliente; }

    void editar() override;

    // "Condición IVA: " and the condition's label (the code itself when it is none of the four).
    static QString lineaCondicionIva(const QString& codigo);

protected:
    QCoro::Task<void> pedidoDePago(IdDeAccion accion, const PagoCtaCte& pago) override;

private:
    void render(const ClienteModel& cliente);
    void renderEstadisticas(const AsyncValue<ClienteEstadisticasModel>& v);
    void recargar();

    QString m_clienteId;
    std::optional<ClienteModel> m_cliente;
};
