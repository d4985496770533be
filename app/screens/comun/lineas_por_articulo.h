#pragma once
// The line rule of the document forms (quote, purchase, delivery note): a form holds at most one line per
// article. Choosing an article that already has a line opens that line's dialog, whose confirmation replaces the
// line's values in its place (a quantity is never added to); choosing a new article opens the dialog for a fresh
// line, which is appended only once confirmed. Tapping a line edits that line, by its place: a stored document
// may repeat an article, and the tapped repeat is the one written. Each form brings its own line type and dialog:
//
//   struct Linea { QString articuloId; ...; };                 // a QString `articuloId`, or the `articulo` it holds
//   LineasPorArticulo<Linea> m_lineas;
//   // `dialogo(linea, nueva)` is a QCoro::Task<std::optional<Linea>>: the edited line, none when cancelled.
//   m_lineas.agregar(this, lineaNueva(articulo), dialogo, [this] { renderLineas(); });
//   m_lineas.editar(this, indice, dialogo, [this] { renderLineas(); });
#include "core/navigation/screen.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The article a line is of: its `articuloId`, or the id of the article record it holds.
template <typename Linea>
QString articuloDeLaLinea(const Linea& linea) {
    if constexpr (requires { linea.articuloId; })
        return linea.articuloId;
    else
        return linea.articulo.id;
}

template <typename Linea>
class LineasPorArticulo {
public:
    const QList<Linea>& lineas() const { return m_lineas; }
    qsizetype size() const { return m_lineas.size(); }
    bool isEmpty() const { return m_lineas.isEmpty(); }
    const Linea& operator[](qsizetype i) const { return m_lineas[i]; }

    // Lines loaded as stored (an edited document), all of them: a stored repeat of an article is not dropped
    // unseen; choosing that article edits its first line.
    void setLineas(QList<Linea> lineas) { m_lineas = std::move(lineas); }

    // The place of the first line of `articuloId`, or -1.
    qsizetype indiceDe(const QString& articuloId) const {
        for (qsizetype i = 0; i < m_lineas.size(); ++i)
            if (articuloDeLaLinea(m_lineas[i]) == articuloId) return i;
        return -1;
    }

    // What the dialog opens with for a chosen article: its line when it has one (not new), else `nueva`.
    std::pair<Linea, bool> paraElegir(const Linea& nueva) const {
        const qsizetype i = indiceDe(articuloDeLaLinea(nueva));
        if (i >= 0) return {m_lineas[i], false};
        return {nueva, true};
    }

    // The dialog confirmed `editada`: it takes the place of its article's line, or goes at the end.
    void confirmar(Linea editada) {
        const qsizetype i = indiceDe(articuloDeLaLinea(editada));
        if (i >= 0)
            m_lineas[i] = std::move(editada);
        else
            m_lineas.append(std::move(editada));
    }

    void quitar(qsizetype i) {
        if (i >= 0 && i < m_lineas.size()) m_lineas.removeAt(i);
    }

    // The rule for a chosen article on `pantalla`: the dialog for its line (or for `nueva`), then, when
    // confirmed and the page is still shown, the line replaced or appended and `alCambiar()`.
    template <typename Dialogo, typename AlCambiar>
    void agregar(Screen* pantalla, const Linea& nueva, Dialogo&& dialogo, AlCambiar alCambiar) {
        auto [linea, esNueva] = paraElegir(nueva);
        abrir(pantalla, std::forward<Dialogo>(dialogo)(std::move(linea), esNueva), std::nullopt, std::move(alCambiar));
    }

    // Tapping the line at `indice`: its dialog, and the confirmed values written into that line.
    template <typename Dialogo, typename AlCambiar>
    void editar(Screen* pantalla, qsizetype indice, Dialogo&& dialogo, AlCambiar alCambiar) {
        if (indice < 0 || indice >= m_lineas.size()) return;
        abrir(pantalla, std::forward<Dialogo>(dialogo)(m_lineas[indice], false), indice, std::move(alCambiar));
    }

private:
    // `indice`: the tapped line the answer goes into; none for a chosen article (its first line, or appended).
    template <typename AlCambiar>
    void abrir(Screen* pantalla, QCoro::Task<std::optional<Linea>>&& tarea, std::optional<qsizetype> indice,
               AlCambiar alCambiar) {
        // The lines belong to the page: the continuation runs only while it is shown.
        pantalla->alTerminar(std::move(tarea), [this, indice,
                                                alCambiar = std::move(alCambiar)](const std::optional<Linea>& r) {
            if (!r) return;
            if (indice && *indice < m_lineas.size() && articuloDeLaLinea(m_lineas[*indice]) == articuloDeLaLinea(*r))
                m_lineas[*indice] = *r;
            else
                confirmar(*r);
            alCambiar();
        });
    }

    QList<Linea> m_lineas;
};
