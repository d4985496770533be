#pragma once
// The form of a document made of article lines priced one by one (a purchase, a delivery note): the page's own
// fields, the article search and the lines (one per article, lineas_por_articulo.h) in a ListaDeLineas, and at the
// foot the total, what else the page asks and its main button. The page brings its line type (an `articulo` and a
// `cantidad`), the line's dialog and the unit price of a line:
//
//   class RemitoFormScreen : public FormularioDeLineas<ItemCantidadDraft> {
//       ItemCantidadDraft lineaNueva(const ArticuloModel& a) const override { return {a, 1}; }
//       qint64 precioDe(const ItemCantidadDraft& l) const override { return l.articulo.precio; }
//       QCoro::Task<std::optional<ItemCantidadDraft>> dialogoDeLinea(const ItemCantidadDraft& l, bool nueva) override;
//   };
//   // Its constructor: its own fields in `col`, then agregarLineas(col, cuerpo), then
//   // col->addWidget(construirPie(cuerpo, {...})) and renderLineas().
#include "core/formato/dinero.h"
#include "core/navigation/screen.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "models/articulo_model.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/lineas_por_articulo.h"
#include "screens/comun/lista_de_lineas.h"
#include "screens/comun/pagina_de_formulario.h"
#include "screens/comun/textos_compartidos.h"

#include <QCoro/QCoroTask>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QString>
#include <QVBoxLayout>

#include <functional>
#include <optional>

template <typename Linea>
class FormularioDeLineas : public Screen {
public:
    const QList<Linea>& lineas() const { return m_lineas.lineas(); }
    // Quantity times unit price, over the lines.
    TotalDeMontos total() const {
        TotalDeMontos suma;
        for (const Linea& l : m_lineas.lineas()) suma.sumarLinea(precioDe(l), l.cantidad);
        return suma;
    }

    ArticuloSearchField* busqueda() const { return m_busqueda; }
    ListaDeLineas* listaDeLineas() const { return m_listaDeLineas; }
    QLabel* textoTotal() const { return m_total; }

    // An article chosen in the search: its line is edited when it has one, else a new line is asked for.
    void agregarArticulo(const ArticuloModel& articulo) {
        m_lineas.agregar(this, lineaNueva(articulo), dialogo(), [this] { renderLineas(); });
    }
    // Appends `linea` (what the line dialog gives for an article without one).
    void agregarLinea(const Linea& linea) {
        m_lineas.confirmar(linea);
        renderLineas();
    }
    void editarLinea(int indice) {
        m_lineas.editar(this, indice, dialogo(), [this] { renderLineas(); });
    }
    void quitarLinea(int indice) {
        m_lineas.quitar(indice);
        renderLineas();
    }

protected:
    using Screen::Screen;

    // The line a newly chosen article starts with (before its dialog).
    virtual Linea lineaNueva(const ArticuloModel& articulo) const = 0;
    virtual qint64 precioDe(const Linea& linea) const = 0;
    // The line's dialog: the confirmed line, none when cancelled.
    virtual QCoro::Task<std::optional<Linea>> dialogoDeLinea(const Linea& linea, bool nueva) = 0;

    // The article search and the lines, which take the free height.
    void agregarLineas(QVBoxLayout* col, QWidget* cuerpo) {
        m_busqueda =
            new ArticuloSearchField([this](const ArticuloModel& a) { agregarArticulo(a); }, false, nullptr, cuerpo);
        col->addWidget(m_busqueda);
        m_listaDeLineas =
            new ListaDeLineas([this](int i) { editarLinea(i); }, [this](int i) { quitarLinea(i); }, cuerpo);
        col->addWidget(m_listaDeLineas, 1);
    }

    struct Pie {
        QFont fuenteDelTotal;
        QString textoDelBoton;
        const char* nombreDelBoton;
        // What the page asks between the total and the button.
        std::function<void(QVBoxLayout* col, QWidget* pie)> agregarExtras = {};
    };
    // The foot: a divider, the total, the extras and the main button (busy while the page is), which saves.
    QWidget* construirPie(QWidget* padre, const Pie& datos) {
        auto* pie = new QWidget(padre);
        auto* col = columnaSinMargenes(pie, Espacio::m);
        col->addWidget(divisorDeFilas(pie));
        auto* filaTotal = new QHBoxLayout;
        filaTotal->addWidget(etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::subtitulo),
                                            AppTheme::Rol::textoPrincipal, pie, "etiquetaTotal"),
                             1);
        m_total = etiquetaDeTema({}, datos.fuenteDelTotal, AppTheme::Rol::textoPrincipal, pie, "total");
        filaTotal->addWidget(m_total);
        col->addLayout(filaTotal);
        if (datos.agregarExtras) datos.agregarExtras(col, pie);
        m_botonPrincipal = botonDePie(
            datos.textoDelBoton, [this] { guardar(); }, datos.nombreDelBoton, pie);
        col->addWidget(m_botonPrincipal);
        QObject::connect(this, &Screen::ocupadoChanged, m_botonPrincipal, &PrimaryButton::setBusy);
        return pie;
    }

    virtual void guardar() = 0;

    // The lines and the total shown again.
    void renderLineas() {
        QList<ListaDeLineas::Linea> filas;
        for (const Linea& l : m_lineas.lineas())
            filas.push_back({l.articulo.id, l.articulo.descripcion,
                             QString::number(l.cantidad) + QStringLiteral(" x $") + montoPlano(precioDe(l)),
                             pesosPlano(importeDeLinea(precioDe(l), l.cantidad))});
        m_listaDeLineas->setLineas(filas);
        m_total->setText(pesosPlano(total().valor()));
    }

    // False after saying why, when there is no line or the total is past the bound.
    bool lineasParaGuardar() const {
        if (m_lineas.isEmpty()) {
            mostrarSnack(QStringLiteral("Agregá al menos un artículo"));
            return false;
        }
        if (total().superaElMaximo()) {
            mostrarSnack(kTotalSuperaElMaximo);
            return false;
        }
        return true;
    }

    PrimaryButton* botonPrincipal() const { return m_botonPrincipal; }

private:
    auto dialogo() {
        return [this](const Linea& linea, bool nueva) { return dialogoDeLinea(linea, nueva); };
    }

    LineasPorArticulo<Linea> m_lineas;
    ArticuloSearchField* m_busqueda = nullptr;
    ListaDeLineas* m_listaDeLineas = nullptr;
    QLabel* m_total = nullptr;
    PrimaryButton* m_botonPrincipal = nullptr;
};
