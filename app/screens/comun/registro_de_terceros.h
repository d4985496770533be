#pragma once
// The register of the business's customers and of its suppliers: one list page and one row, which each area
// fills with its own texts, permission and state holders.
//
// - FilaDeTercero: the name, a subtitle under it and, for a record that is not active, the chip "Inactivo" at the
//   end; tapping it runs its callback.
// - RegistroDeTerceros: the section frame with its title, the search box (each change is the filter's text at once),
//   the rows of the list provider's answer separated by dividers, the empty text, the loading and failed pages, the
//   pull (only over rows), the floating "+" for those with the permission, and the signed-out rule.
//
//   ClientesListScreen::ClientesListScreen() : RegistroDeTerceros({...}) {
//       mostrarLista(clientesListProvider, [this](const ClienteModel& c, QWidget* padre) { return new ClienteListItem(...); });
//       connect(busqueda(), &QLineEdit::textChanged, this, [this](const QString& t) { ...setSearch(t); });
//   }
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class AppScaffold;
class CampoDeBusqueda;
class EstadoVacio;
class QLabel;
class QPushButton;

// The small "Inactivo" chip: bold error-coloured text on a light tint of the same colour, rounded.
class ChipInactivo : public QWidget {
    Q_OBJECT
public:
    explicit ChipInactivo(QWidget* parent = nullptr);
    QString texto() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

class FilaDeTercero : public FilaDeLista {
    Q_OBJECT
public:
    FilaDeTercero(const QString& titulo, const QString& subtitulo, bool activo, std::function<void()> onTap,
                  QWidget* parent = nullptr);

    QString subtitulo() const;
    // Null for an active record.
    ChipInactivo* chipInactivo() const { return m_chip; }

    // The parts that are present and not empty, joined with " · ".
    static QString unirPartes(const QStringList& partes);

private:
    QLabel* m_subtitulo;
    ChipInactivo* m_chip = nullptr;
};

class RegistroDeTerceros : public Screen {
    Q_OBJECT
public:
    struct Datos {
        QString objectName;
        QString titulo;           // of the frame
        AppSection seccion;
        Permiso permisoParaAgregar;
        QString pista;            // of the search box
        QString textoVacio;       // when the answer holds no record
        QString iconoVacio;       // Material name
        QString textoAgregar;     // the floating button's tooltip ("Nuevo cliente")
    };

    AppScaffold* marco() const { return m_marco; }
    CampoDeBusqueda* busqueda() const { return m_busqueda; }
    ListaDeFilas* lista() const { return m_lista; }
    EstadoVacio* vacio() const;
    AsyncPane* panel() const { return m_pane; }
    AreaRefrescable* area() const { return m_area; }
    QPushButton* botonAgregar() const { return m_agregar; }
    // The rows shown now, in the answer's order.
    const QList<FilaDeTercero*>& filas() const { return m_filas; }

    // What the floating "+" does: the form of a new record.
    virtual void abrirNuevo() = 0;

protected:
    explicit RegistroDeTerceros(const Datos& datos, QWidget* parent = nullptr);

    // Shows the records of `provider`'s answer ("data" of a PaginatedResponse), each as the row `crearFila` builds
    // (the record and the parent to build it with); the pull reloads `provider`.
    template <ProviderLike P, typename CrearFila>
    void mostrarLista(const P& provider, CrearFila crearFila);

    WidgetRef& ref() { return m_ref; }

private:
    void construirBusqueda(QWidget* cuerpo, const QString& pista);
    void construirLista(const Datos& datos);
    void construirAgregar(const Datos& datos);
    void setFilas(const QList<FilaDeTercero*>& filas);
    QCoro::Task<void> refrescar();

    AppScaffold* m_marco;
    CampoDeBusqueda* m_busqueda;
    ListaDeFilas* m_lista;
    AsyncPane* m_pane;
    AreaRefrescable* m_area;
    QPushButton* m_agregar;
    QList<FilaDeTercero*> m_filas;
    std::function<QCoro::Task<void>()> m_recargar;
    WidgetRef m_ref{this};
};

template <ProviderLike P, typename CrearFila>
void RegistroDeTerceros::mostrarLista(const P& provider, CrearFila crearFila) {
    m_recargar = [this, p = &provider] {
        m_ref.invalidate(*p);
        return esperarRecarga(m_ref.read(p->future()));
    };
    m_pane->watch(m_ref, provider, [this, crear = std::move(crearFila)](const auto& pagina) {
        QList<FilaDeTercero*> filas;
        for (const auto& registro : pagina.data()) filas << crear(registro, static_cast<QWidget*>(m_lista->tarjeta()));
        setFilas(filas);
    });
}
