#pragma once
// A pet's chronic medication, a tab of its record: the drugs it takes continuously, in the backend's order (grey
// once stopped). "Agregar" and a tap on a row open the medication dialog; a medication is stopped by giving it an
// end day. After each write the list is read again.
#include "core/navigation/screen.h"
#include "core/state/widget_ref.h"
#include "models/medicacion_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AsyncPane;
class ListaDeFilas;
class QPushButton;

class MedicacionCronica : public Screen {
    Q_OBJECT
public:
    explicit MedicacionCronica(QString mascotaId, QWidget* parent = nullptr);

    // The lines under a row's title: dose and frequency; the start day; the end day of a stopped one; indications.
    static QStringList lineasDe(const MedicacionModel& m);

    const QString& mascotaId() const { return m_mascotaId; }
    QPushButton* botonAgregar() const { return m_agregar; }
    AsyncPane* panel() const { return m_panel; }
    ListaDeFilas* lista() const { return m_lista; }
    const QList<MedicacionModel>& mostradas() const { return m_mostradas; }

    // The dialog, empty for a new medication or filled from `medicacion`, then the save when it has a drug.
    void editar(const std::optional<MedicacionModel>& medicacion = std::nullopt);

private:
    QWidget* construirLista();
    void render(const QList<MedicacionModel>& medicaciones);
    QWidget* filaDe(const MedicacionModel& m, QWidget* padre);

    WidgetRef m_ref{this};
    QString m_mascotaId;
    QList<MedicacionModel> m_mostradas;
    QPushButton* m_agregar = nullptr;
    AsyncPane* m_panel = nullptr;
    ListaDeFilas* m_lista = nullptr;
};
