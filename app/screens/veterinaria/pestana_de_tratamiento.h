#pragma once
// A tab of a pet's record that lists one kind of its records (the health book, the chronic medication): the heading
// with its add button, the list in its pane with the empty and failed texts, and the records on show. The tab
// builds each row and says what its button does.
#include "core/navigation/widget_con_tareas.h"
#include "core/state/widget_ref.h"
#include "core/theme/app_theme.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include <QList>
#include <QString>

#include <utility>

class QPushButton;

template <typename Modelo>
class PestanaDeTratamiento : public WidgetConTareas {
public:
    const QString& mascotaId() const { return m_mascotaId; }
    AsyncPane* panel() const { return m_panel; }
    ListaDeFilas* lista() const { return m_lista; }
    const QList<Modelo>& mostradas() const { return m_mostradas; }

protected:
    struct Textos {
        QString titulo;
        QString boton;
        const char* nombreDelBoton;
        QString vacio;
        QString iconoDelVacio;
        QString error;
    };

    PestanaDeTratamiento(QString mascotaId, const Textos& textos, QWidget* parent)
        : WidgetConTareas(parent), m_mascotaId(std::move(mascotaId)) {
        QWidget* encabezado =
            pagina_de_tratamiento::encabezado(textos.titulo, textos.boton, textos.nombreDelBoton, m_boton, this);
        m_lista = new ListaDeFilas(textos.vacio);
        m_lista->vacio()->setIcono(textos.iconoDelVacio, AppTheme::Color::textoSecundario);
        m_panel = new AsyncPane(m_lista);
        m_panel->setObjectName(QStringLiteral("panel"));
        m_panel->setTextoDeError(textos.error);
        pagina_de_tratamiento::armar(this, {encabezado, m_panel});
    }

    // Called from the tab's own constructor, once filaDe can be reached: a row for each record `provider` gives.
    template <typename P>
    void mostrar(const P& provider) {
        m_panel->watch(m_ref, provider, [this](const QList<Modelo>& registros) {
            m_mostradas = registros;
            antesDeLasFilas();
            QList<QWidget*> filas;
            for (const Modelo& r : registros) filas << filaDe(r, m_lista->tarjeta());
            m_lista->setFilas(filas);
        });
    }
    // What every row of one showing reads once.
    virtual void antesDeLasFilas() {}
    virtual QWidget* filaDe(const Modelo& registro, QWidget* padre) = 0;

    QPushButton* boton() const { return m_boton; }

    WidgetRef m_ref{this};

private:
    QString m_mascotaId;
    QList<Modelo> m_mostradas;
    QPushButton* m_boton = nullptr;
    AsyncPane* m_panel = nullptr;
    ListaDeFilas* m_lista = nullptr;
};
