#pragma once
// The register of the business's customers and of its suppliers: one list page and one row, which each area
// fills with its own texts, permission and state holders.
//
// - FilaDeTercero: the name, a subtitle under it and, for a record that is not active, the chip "Inactivo" at the
//   end; tapping it runs its callback.
// - RegistroDeTerceros: the list page of screens/comun/pagina_de_lista.h with its search box (each change is the
//   filter's text at once) and these rows.
//
//   ClientesListScreen::ClientesListScreen() : RegistroDeTerceros({...}) {
//       mostrarLista(clientesListProvider, [this](const ClienteModel& c, QWidget* padre) { return new
//       ClienteListItem(...); }); connect(busqueda(), &QLineEdit::textChanged, this, [this](const QString& t) {
//       ...setSearch(t); });
//   }
#include "screens/comun/fila_de_lista.h"
#include "screens/comun/pagina_de_lista.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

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

class RegistroDeTerceros : public PaginaDeLista {
    Q_OBJECT
public:
    // The rows shown now, in the answer's order.
    QList<FilaDeTercero*> filas() const;

protected:
    using PaginaDeLista::PaginaDeLista;
};
