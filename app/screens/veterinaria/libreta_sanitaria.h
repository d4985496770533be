#pragma once
// A pet's health book, a tab of its record: the vaccines and dewormings applied, in the backend's order, each with
// its product, day, batch and the day of the next dose ("(pasada)" once that day is gone). "Registrar" adds one
// through a dialog; a row's delete button removes one after a question. After each write the list is read again.
#include "core/navigation/screen.h"
#include "core/state/widget_ref.h"
#include "models/aplicacion_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class AsyncPane;
class ListaDeFilas;
class QPushButton;

class LibretaSanitaria : public Screen {
    Q_OBJECT
public:
    explicit LibretaSanitaria(QString mascotaId, QWidget* parent = nullptr);

    // Whether the next dose fell before `inicioDelDia` (the start of the day the tab is drawn on).
    static bool dosisPasada(const AplicacionModel& a, const QDateTime& inicioDelDia);
    // The lines under a row's title: type and day; the next dose; the batch (those there are).
    static QStringList lineasDe(const AplicacionModel& a, const QDateTime& inicioDelDia);
    // The row's glyph: a vaccine, or an insect for any other type.
    static QString iconoDe(const AplicacionModel& a);
    // "<product>, aplicada el <day>. Usalo solo si se cargó por error."
    static QString textoDeBorrado(const AplicacionModel& a);

    const QString& mascotaId() const { return m_mascotaId; }
    QPushButton* botonRegistrar() const { return m_registrar; }
    AsyncPane* panel() const { return m_panel; }
    ListaDeFilas* lista() const { return m_lista; }
    const QList<AplicacionModel>& mostradas() const { return m_mostradas; }

    // "Registrar": the dialog, then the new application sent when it has a product.
    void agregar();
    // The row's "Borrar": asked, then deleted.
    void borrar(const AplicacionModel& aplicacion);

private:
    QWidget* construirLista();
    void render(const QList<AplicacionModel>& aplicaciones);
    QWidget* filaDe(const AplicacionModel& a, const QDateTime& inicioDelDia, QWidget* padre);
    QDateTime inicioDeHoy();

    WidgetRef m_ref{this};
    QString m_mascotaId;
    QList<AplicacionModel> m_mostradas;
    QPushButton* m_registrar = nullptr;
    AsyncPane* m_panel = nullptr;
    ListaDeFilas* m_lista = nullptr;
};
