#pragma once
// "Nuevo cliente" / "Editar cliente": the customer's data, VAT condition, zone, discount and current-account
// limit. A save sends the body below, reloads the list (and the edited customer) and closes the page. Without an
// answer from the backend a new customer is kept on the device and queued (ClientesRepository), which the page
// takes as a save.
//
// Body: "nombre" (trimmed), "dni_cuit" when not blank, "condicion_iva", "direccion", "telefono", "email", "zona"
// when not blank, "porcentaje_descuento" always (a signed whole number, else 0), "limite_cuenta_corriente" always
// (null when blank, else exact cents, halves away from zero), and "activo" when editing.
#include "core/network/id_de_accion.h"
#include "models/cliente_model.h"
#include "screens/comun/formulario_de_tercero.h"

#include <optional>

class CampoDesplegable;

class ClienteFormScreen : public FormularioDeTercero {
    Q_OBJECT
public:
    explicit ClienteFormScreen(std::optional<ClienteModel> cliente = std::nullopt, QWidget* parent = nullptr);

    static inline const QString kLimiteInvalido =
        QStringLiteral("El límite de cuenta corriente no es un monto válido.");

    // The discount typed: an optional sign and digits; anything else (blank, "12.5", letters) is 0.
    static qint64 leerDescuento(const QString& texto);
    // The limit typed, in cents: none (no limit) when blank; otherwise money read the Argentine way (parsePrecio:
    // "1.500,50" is 150050 cents), a leading "-" allowed; not valid when the reader refuses it ("1,500.50",
    // letters, above $ 999.999.999,99).
    struct Limite {
        bool valido = true;
        std::optional<qint64> centavos;
    };
    static Limite leerLimite(const QString& texto);
    // The limit as the field shows it: the cents over 100 with two decimals and a point (150000 -> "1500.00").
    static QString textoDeLimite(qint64 centavos);

    const std::optional<ClienteModel>& cliente() const { return m_cliente; }
    AppTextField* dniCuit() const { return m_dniCuit; }
    CampoDesplegable* condicionIva() const { return m_condicion; }
    QString codigoDeCondicion() const { return m_codigoCondicion; }
    AppTextField* direccion() const { return m_direccion; }
    AppTextField* telefono() const { return m_telefono; }
    AppTextField* email() const { return m_email; }
    AppTextField* zona() const { return m_zona; }
    AppTextField* descuento() const { return m_descuento; }
    AppTextField* limite() const { return m_limite; }

protected:
    std::optional<Json> cuerpo() override;
    QCoro::Task<void> enviar(Json cuerpo) override;

private:
    void construirCondicion();
    void llenar(const ClienteModel& c);

    std::optional<ClienteModel> m_cliente;
    IdDeAccion m_alta;  // of a new customer: this form's retry of the same body is the same customer
    QString m_codigoCondicion;
    AppTextField* m_dniCuit;
    CampoDesplegable* m_condicion;
    AppTextField* m_direccion;
    AppTextField* m_telefono;
    AppTextField* m_email;
    AppTextField* m_zona;
    AppTextField* m_descuento;
    AppTextField* m_limite;
};
