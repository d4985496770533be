#pragma once
// The owner's set-up of electronic invoicing with ARCA: a plain page (title bar and back arrow, no
// sidebar) with three numbered steps: 1 the fiscal data, 2 the certificate, 3 the connection test and the
// switch. Every fiscal operation is the backend's; the page only edits, requests and shows. One action
// runs at a time: while it runs every action control of the page is disabled.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_resultados.h"

#include <QString>

#include <functional>
#include <optional>

class AppTextField;
class ArcaInstrucciones;
class ArcaPaso;
class AsyncPane;
class BarraDePagina;
class Interruptor;
class QComboBox;
class QLabel;
class QPushButton;

class ArcaScreen : public Screen {
    Q_OBJECT
public:
    explicit ArcaScreen(QWidget* parent = nullptr);

    // Saves the form as shown (with `activo` it also switches invoicing on or off).
    void guardar(std::optional<bool> activo = std::nullopt);
    void probar();
    void generarPedido();
    void subirCertificado();

    // The body that guardar sends for the form as it stands.
    ArcaConfiguracionValores valoresDelFormulario(std::optional<bool> activo = std::nullopt) const;

    BarraDePagina* barra() const { return m_barra; }
    AsyncPane* panel() const { return m_panel; }
    ArcaPaso* paso(int numero) const;
    AppTextField* campo(const char* nombre) const;
    QComboBox* comboCondicion() const { return m_condicion; }
    QComboBox* comboConcepto() const { return m_concepto; }
    QPushButton* segmento(const QString& ambiente) const;
    QLabel* ayudaDeAmbiente() const { return m_ayudaAmbiente; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QLabel* lineaDeCertificado() const { return m_certificadoCargado; }
    ArcaInstrucciones* instrucciones() const { return m_instrucciones; }
    QPushButton* botonPedido() const { return m_pedido; }
    QPushButton* botonCargar() const { return m_cargar; }
    QPushButton* botonProbar() const { return m_probar; }
    QLabel* mensajeDePrueba() const { return m_mensajePrueba; }
    std::optional<bool> resultadoDePrueba() const { return m_pruebaOk; }
    Interruptor* interruptor() const { return m_interruptor; }
    QLabel* detalleDelInterruptor() const { return m_detalleInterruptor; }

private:
    QWidget* construirFormulario();
    QWidget* construirCertificado();
    QWidget* construirPrueba();
    void mostrar(const std::optional<ArcaConfiguracionModel>& configuracion);
    void cargar(const std::optional<ArcaConfiguracionModel>& configuracion);
    void elegirAmbiente(const QString& ambiente);
    void actualizarControles();
    void refrescar();
    // Runs one backend action: busy meanwhile, `exito` in a snack bar after it, the decoded failure in one
    // otherwise; `alValor` only after a success and while the page is shown.
    template <typename T, typename V>
    void hacer(QCoro::Task<T>&& accion, std::optional<QString> exito, V&& alValor);
    void pedirCertificado();

    WidgetRef m_ref{this};
    BarraDePagina* m_barra;
    AsyncPane* m_panel;
    ArcaPaso* m_pasos[3] = {nullptr, nullptr, nullptr};
    std::optional<ArcaConfiguracionModel> m_configuracion;

    // Step 1
    QPushButton* m_prueba = nullptr;
    QPushButton* m_produccion = nullptr;
    QLabel* m_ayudaAmbiente = nullptr;
    AppTextField* m_cuit = nullptr;
    QComboBox* m_condicion = nullptr;
    AppTextField* m_puntoVenta = nullptr;
    QComboBox* m_concepto = nullptr;
    AppTextField* m_razonSocial = nullptr;
    AppTextField* m_domicilio = nullptr;
    AppTextField* m_ingresosBrutos = nullptr;
    AppTextField* m_inicio = nullptr;
    QPushButton* m_guardar = nullptr;
    // Step 2
    QLabel* m_certificadoCargado = nullptr;
    ArcaInstrucciones* m_instrucciones = nullptr;
    QPushButton* m_pedido = nullptr;
    QPushButton* m_cargar = nullptr;
    // Step 3
    QPushButton* m_probar = nullptr;
    QLabel* m_mensajePrueba = nullptr;
    Interruptor* m_interruptor = nullptr;
    QLabel* m_detalleInterruptor = nullptr;

    QString m_condicionElegida = QStringLiteral("monotributista");
    qint64 m_conceptoElegido = 1;
    QString m_ambienteElegido = QStringLiteral("homologacion");
    bool m_cargado = false;
    // "Inicio de actividades" as the form was filled: the stored text and what the field showed for it.
    std::optional<QString> m_inicioGuardado;
    QString m_inicioMostrado;
    std::optional<bool> m_pruebaOk;
};
