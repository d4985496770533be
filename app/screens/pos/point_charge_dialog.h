#pragma once
// "Cobrar con Point": charges a card sale on one of the business's Mercado Pago Point terminals. Finds the
// terminals, lets the cashier choose one (or offers the integrated mode when none can take charges), creates
// the payment intent, reads its status every 2 s and, after 45 ticks, cancels it and reads it once more.
//
// Answers the intent's id when the payment was approved, VentaEnCurso::kSinPoint when the cashier chose
// "Registrar sin Point", and nothing otherwise. Not dismissable: Escape and a tap outside do nothing, so an
// open intent is never left without its cancel-and-verify.
//
// A creation that got no answer, or one that could not be read, may have started the charge all the same: the
// dialog looks for it among the charges still waiting, on the terminal and for the amount, and polls it when
// found; otherwise it shows the open-charge warning and says `cobroIncierto`. Built with that terminal, it
// first looks for the charge the same way before it starts another.
//
//   const auto r = co_await DialogHost::of(this)->mostrarPara<QString>(new PointChargeDialog(total));
#include "controllers/venta_en_curso_controller.h"
#include "core/platform/timers.h"
#include "core/state/widget_ref.h"
#include "core/widgets/dialog_host.h"
#include "models/point_device_model.h"
#include "models/point_payment_estado.h"

#include <QList>
#include <QString>

#include <optional>

class GuardiaDeTareas;
class QLabel;
class QPushButton;
class QVBoxLayout;

class PointChargeDialog : public DialogCard {
    Q_OBJECT
public:
    // Ticks of the status poll after which the intent is cancelled and verified (about 90 s).
    static constexpr int kTicksHastaCancelar = 45;

    enum class Etapa { cargandoDispositivos, eligiendoDispositivo, activandoModo, esperandoPago, aprobado, error };

    // `monto`: the amount to charge, in cents. `terminalIncierta`: the terminal of an earlier charge of this
    // sale that may still be open there.
    explicit PointChargeDialog(qint64 monto, std::optional<QString> terminalIncierta = std::nullopt,
                               QWidget* parent = nullptr);
    ~PointChargeDialog() override;

    Etapa etapa() const { return m_etapa; }
    qint64 monto() const { return m_monto; }
    // A status read is in flight.
    bool consultando() const { return m_consultando; }

signals:
    // A charge on `dispositivoId` may still wait for the card there: the open-charge warning is shown.
    void cobroIncierto(const QString& dispositivoId);
    // The charge is known again: created, found still waiting, or found not open.
    void cobroAclarado();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void construirEtapas(QVBoxLayout* col);
    void construirAcciones();
    void irA(Etapa etapa);
    void mostrarError(const QString& mensaje);
    void render();
    void llenarTerminales();
    void terminar(std::optional<QString> resultado);

    void cargarDispositivos();
    void buscarCobroAnterior();
    void iniciarCobro(const PointDeviceModel& terminal);
    void buscarCobroSinRespuesta();
    void seguirCobro(const QString& intentId);
    void avisarCobroAbierto();
    void alTick();
    void cerrarAprobado(const QString& intentId);
    void cancelar();
    void cancelarYVerificar();
    void activarModoIntegrado();

    WidgetRef m_ref;
    TimerSource& m_timers;
    qint64 m_monto;
    std::optional<QString> m_terminalIncierta;
    bool m_iniciado = false;
    bool m_terminado = false;

    Etapa m_etapa = Etapa::cargandoDispositivos;
    QList<PointDeviceModel> m_dispositivos;
    QList<PointDeviceModel> m_noIntegrados;
    bool m_activando = false;
    std::optional<QString> m_mensajeError;
    TimerHandle m_timer;
    TimerHandle m_cierre;
    int m_ticks = 0;
    std::optional<QString> m_dispositivoId;
    std::optional<QString> m_intentId;
    bool m_cancelando = false;
    bool m_consultando = false;

    GuardiaDeTareas* m_guardia;  // brings every answer back only while the dialog is open
    QWidget* m_vista;
    QWidget* m_cargando;
    QWidget* m_eligiendo;
    QVBoxLayout* m_filas;
    QWidget* m_activandoModo;
    QWidget* m_esperando;
    QWidget* m_aprobado;
    QWidget* m_error;
    QLabel* m_textoError;
    QPushButton* m_botonActivar;
    QPushButton* m_botonManual;
    QPushButton* m_botonCancelar;
    QPushButton* m_botonCerrar;
};
