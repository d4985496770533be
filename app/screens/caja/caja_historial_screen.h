#pragma once
// The history of this business's registers (the backend's first page), one row per register in the order
// received. A plain page with its own title bar and back arrow; pulling down reloads it.
#include "models/caja_model.h"
#include "screens/comun/pagina_de_lista.h"

#include <QList>

class QLabel;

// One register of the history: its state and closing time, who and where, and the difference.
class CajaHistorialItem : public QWidget {
    Q_OBJECT
public:
    explicit CajaHistorialItem(const CajaModel& caja, QWidget* parent = nullptr);

    QLabel* titulo() const { return m_titulo; }
    QLabel* subtitulo() const { return m_subtitulo; }
    // The difference of a closed register; none for an open one, which shows a dot in the success colour.
    QLabel* diferencia() const { return m_diferencia; }
    QWidget* punto() const { return m_punto; }

    static QString textoDeTitulo(const CajaModel& caja);
    static QString textoDeSubtitulo(const CajaModel& caja);

private:
    QLabel* m_titulo;
    QLabel* m_subtitulo;
    QLabel* m_diferencia = nullptr;
    QWidget* m_punto = nullptr;
};

class CajaHistorialScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit CajaHistorialScreen(QWidget* parent = nullptr);

    QList<CajaHistorialItem*> filas() const;
};
