#pragma once
// The customer of a sale or of a document built like one: a field that shows the chosen customer ("Consumidor
// final" when there is none) and opens a search dialog in which a customer is found, created on the spot, or
// the final consumer chosen. The caller holds the choice: it stores what `alCambiar` reports and hands it back
// with setCliente.
#include "core/network/id_de_accion.h"
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "models/cliente_model.h"
#include "screens/comun/buscador_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppTextField;
class QAbstractButton;
class CampoDeBusqueda;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class Spinner;

using AlCambiarCliente = std::function<void(const std::optional<ClienteModel>&)>;

class ClienteSelectorField : public QWidget {
    Q_OBJECT
public:
    // `cliente` none: the final consumer.
    explicit ClienteSelectorField(std::optional<ClienteModel> cliente, AlCambiarCliente alCambiar,
                                  QWidget* parent = nullptr);

    void setCliente(std::optional<ClienteModel> cliente);
    const std::optional<ClienteModel>& cliente() const { return m_cliente; }

    AppTextField* campo() const { return m_campo; }
    // The trailing control: the search icon, or the clear button ("Quitar cliente").
    QToolButton* botonQuitar() const { return m_quitar; }
    QLabel* iconoBuscar() const { return m_lupa; }

    // Opens the search dialog (what a tap on the field does).
    void elegir();

private:
    void avisar(const std::optional<ClienteModel>& cliente);

    std::optional<ClienteModel> m_cliente;
    AlCambiarCliente m_alCambiar;
    AppTextField* m_campo;
    QToolButton* m_quitar;
    QLabel* m_lupa;
};

// "Elegir cliente": the search (through the customers repository, screens/comun/buscador_dialog.h), "+ Nuevo
// cliente", "Consumidor final" and "Cancelar".
class ClienteBuscadorDialog : public BuscadorDialog {
    Q_OBJECT
public:
    explicit ClienteBuscadorDialog(AlCambiarCliente alCambiar, QWidget* parent = nullptr);

    const QList<ClienteModel>& resultados() const { return m_resultados; }
    QPushButton* botonNuevo() const { return m_nuevo; }
    QPushButton* botonConsumidorFinal() const { return m_consumidorFinal; }
    QPushButton* botonCancelar() const { return m_cancelar; }

    // Shows `resultados` as an answer does (the gallery shows its fixture rows with it).
    void mostrar(QList<ClienteModel> resultados);

protected:
    void buscar(const QString& texto) override;
    void limpiar() override { m_resultados.clear(); }
    void elegirIndice(int indice) override;

private:
    void nuevoCliente();
    void elegido(const std::optional<ClienteModel>& cliente);

    AlCambiarCliente m_alCambiar;
    QPushButton* m_nuevo;
    QPushButton* m_consumidorFinal;
    QPushButton* m_cancelar;
    QList<ClienteModel> m_resultados;
};

// "Nuevo cliente": name and optional phone; "Guardar" creates the customer through the repository (kept and
// queued locally when the backend cannot be reached) and closes with it.
class NuevoClienteDialog : public DialogCard {
    Q_OBJECT
public:
    explicit NuevoClienteDialog(QWidget* parent = nullptr);

    // Opens it over the window of `en` and waits for the created customer (none: cancelled or dismissed).
    static QCoro::Task<std::optional<ClienteModel>> abrir(QWidget* en);

    AppTextField* campoNombre() const { return m_nombre; }
    AppTextField* campoTelefono() const { return m_telefono; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QPushButton* botonCancelar() const { return m_cancelar; }
    bool guardando() const { return m_guardando; }

private:
    void guardar();
    void setGuardando(bool guardando);

    WidgetRef m_ref{this};
    IdDeAccion m_alta;  // this dialog's retry of the same customer is the same customer
    AppTextField* m_nombre;
    AppTextField* m_telefono;
    QPushButton* m_cancelar;
    QPushButton* m_guardar;
    Spinner* m_spinner;
    bool m_guardando = false;
    // Where the created customer waits for abrir(), which reads it once the card has closed.
    std::shared_ptr<std::optional<ClienteModel>> m_creado = std::make_shared<std::optional<ClienteModel>>();
};
