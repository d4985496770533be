#pragma once
// One stored quote: its state and the customer's reaction to it, its customer, lines and totals, and what can
// be done with it: edit it while it is open and unanswered, duplicate it at today's prices, send its public link
// (copied, or through WhatsApp), print or share its document, turn it into a sale, or void it with a reason.
// After an edit, a link or a voiding the page reads the quote again; after a duplicate it gives way to the new
// quote, after a conversion to the sale. Signed out, the page gives way to the sign-in page.
#include "core/network/id_de_accion.h"
#include "core/theme/app_theme.h"
#include "core/widgets/tarjeta_de_estado.h"
#include "models/presupuesto_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

// The customer's reaction to a quote in a tinted box: accepted, rejected, expired, opened, sent. The first case
// that applies is shown; with none the notice is not built (crear gives nullptr).
class AvisoCliente : public TarjetaDeEstado {
    Q_OBJECT
public:
    enum class Caso { aceptado, rechazado, vencido, abierto, enviado };

    static std::optional<Caso> casoDe(const PresupuestoModel& presupuesto);
    // The notice's text (without the comment line).
    static QString textoDe(const PresupuestoModel& presupuesto, Caso caso);
    // "05/03 a las 09:07".
    static QString cuando(const QDateTime& momento);

    // The notice of `presupuesto`, or nullptr when none applies.
    static AvisoCliente* crear(const PresupuestoModel& presupuesto, QWidget* parent = nullptr);

    Caso caso() const { return m_caso; }

private:
    AvisoCliente(const PresupuestoModel& presupuesto, Caso caso, QWidget* parent);

    Caso m_caso;
};

class PresupuestoDetailScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    explicit PresupuestoDetailScreen(QString presupuestoId, QWidget* parent = nullptr);
    const QString& presupuestoId() const { return m_presupuestoId; }

    QToolButton* accionEditar() const { return m_accionEditar; }
    QToolButton* accionDuplicar() const { return m_accionDuplicar; }
    // The quote last loaded; none before the first load and after a failed one.
    const std::optional<PresupuestoModel>& presupuesto() const { return m_presupuesto; }

    // "Presupuesto 12 - Forrajería Sur  Norte.pdf": made safe for a file system.
    static QString archivo(const PresupuestoModel& presupuesto);
    // dd/MM/yyyy; empty without a date.
    static QString fecha(const std::optional<QDate>& dia);
    // Whether an address that came from the backend may be handed to the system: https with a host, or (only
    // when `whatsapp`) the "whatsapp:" scheme. Never a file, a local path or another scheme.
    static bool direccionAdmitida(const QUrl& direccion, bool whatsapp);

    // The actions, as their buttons run them.
    void editar();
    void duplicar();
    void copiarEnlace();
    void enviarWhatsApp();
    void imprimir();
    void compartirPdf();
    void convertirAVenta();
    void anular();

private:
    QWidget* construirColumna();
    void construirAcciones();
    void render(const PresupuestoModel& presupuesto);
    QWidget* construirCabecera(const PresupuestoModel& p);
    QWidget* construirBotones(const PresupuestoModel& p);
    QWidget* construirLineas(const PresupuestoModel& p);
    QWidget* construirTotales(const PresupuestoModel& p);
    QWidget* construirPie(const PresupuestoModel& p);
    void actualizarAcciones();
    // Asks the backend for the public link, then hands it to `usar`; a failure goes to the snack bar.
    void pedirEnlace(std::function<void(const EnlacePresupuesto&)> usar);
    void enviarAnulacion(const QString& motivo);

    QString m_presupuestoId;
    std::optional<PresupuestoModel> m_presupuesto;
    // The person's actions of this page (core/network/id_de_accion.h): its retry of the same duplicate or the same
    // conversion is the same action.
    IdDeAccion m_duplicado;
    IdDeAccion m_conversion;
    bool m_puedeVender = false;
    bool m_puedeDevolver = false;

    QToolButton* m_accionEditar;
    QToolButton* m_accionDuplicar;
    QVBoxLayout* m_columna;
    QWidget* m_contenido = nullptr;
    QPushButton* m_convertir = nullptr;
    QPushButton* m_anular = nullptr;
};
