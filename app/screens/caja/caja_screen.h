#pragma once
// The section "Caja": the register of this device (the backend finds it by the device id), opened, moved
// and closed from here, and the result of a closing. The register's state is cajaControllerProvider's,
// shared with the home page; this page holds none of it, only one busy flag for the request that follows
// a confirmed dialog. Top-bar actions: "Dispositivos" for the owner, "Historial" for everyone.
#include "controllers/caja_controller.h"
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "sesion/usuario_actual.h"

#include <array>
#include <exception>
#include <optional>

class AppScaffold;
class AreaRefrescable;
class AsyncPane;
class DialogCard;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

class CajaScreen : public Screen {
    Q_OBJECT
public:
    explicit CajaScreen(QWidget* parent = nullptr);

    AppScaffold* marco() const { return m_marco; }
    AsyncPane* panel() const { return m_pane; }
    AreaRefrescable* area() const { return m_area; }

    // The actions of the screen's state (what its buttons run).
    void abrirCaja();
    void registrarMovimiento();
    void cerrarCaja(const CajaModel& caja);
    void mostrarResultadoCierre(const CajaModel& caja);
    void mostrarError(const std::exception_ptr& error);

    // The dialog that tells how a closing ended: what was counted against what the backend computed, or,
    // closed without a connection, only what was counted.
    static DialogCard* resultadoDeCierre(const CajaModel& caja);

private:
    void construirMarco();
    QWidget* construirSinCaja();
    QWidget* construirConCaja();
    QFrame* construirAvisoSinConexion(QWidget* padre);
    QFrame* construirResumen(QWidget* padre);
    void render(const std::optional<CajaModel>& caja);
    void renderResumen(const CajaModel& caja);
    void aplicarPermisos();
    void alCambiarOcupado();
    CajaController& controlador();

    WidgetRef m_ref{this};
    std::optional<UserModel> m_usuario;
    std::optional<CajaModel> m_caja;  // the open register shown

    AppScaffold* m_marco;
    QToolButton* m_dispositivos;
    QToolButton* m_historial;
    AreaRefrescable* m_area;
    AsyncPane* m_pane;
    QStackedWidget* m_estados;
    QWidget* m_sinCaja;
    QPushButton* m_abrir;
    QWidget* m_conCaja;
    QWidget* m_avisoSinConexion;
    QLabel* m_tituloResumen;
    QLabel* m_sinResumen;
    QWidget* m_filas;
    std::array<QLabel*, 9> m_montos{};
    QPushButton* m_registrarMovimiento;
    QPushButton* m_cerrarCaja;
};
