#pragma once
// The studies attached to a pet's record (photos, PDF documents): listed, uploaded, opened, deleted.
//
// On the pet record's tab (no consultation) every attachment of the pet is listed, in a scrolling page of its own;
// inside a consultation's view only that consultation's, in the view's own column (`embebido`), and uploads are
// tied to it. After an upload or a deletion the pet's attachments and the consultation are read again. The only
// state kept here is the uploading flag (WidgetConTareas::ocupado()).
#include "core/navigation/widget_con_tareas.h"
#include "core/platform/file_dialogs.h"
#include "core/state/state.h"
#include "models/adjunto_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AsyncPane;
class ListaDeFilas;
class QAbstractButton;
class QLabel;
class Spinner;

class Estudios : public WidgetConTareas {
    Q_OBJECT
public:
    Estudios(QString mascotaId, std::optional<QString> consultaId, bool embebido, QWidget* parent = nullptr);

    // What the file dialog offers.
    static const QStringList& extensiones();
    // The attachments shown: those of `consultaId` when given, else all, in the backend's order.
    static QList<AdjuntoModel> filtrados(const QList<AdjuntoModel>& todos, const std::optional<QString>& consultaId);
    // A row's texts: the description (else the file name); the date and time, and " · " and the file name when
    // the title is the description.
    static QString tituloDe(const AdjuntoModel& a);
    static QString subtituloDe(const AdjuntoModel& a);

    const QString& mascotaId() const { return m_mascotaId; }
    const std::optional<QString>& consultaId() const { return m_consultaId; }
    bool embebido() const { return m_embebido; }

    QLabel* titulo() const { return m_titulo; }
    QAbstractButton* botonSubir() const { return m_subir; }
    AsyncPane* panel() const { return m_panel; }
    ListaDeFilas* lista() const { return m_lista; }
    // The attachments of the rows shown, in order.
    const QList<AdjuntoModel>& mostrados() const { return m_mostrados; }

    // "Subir foto o PDF": the files, one description for all of them, then each file in turn.
    void subir();
    // A tap on a row: the file downloaded and shown on a page of its own.
    void ver(const AdjuntoModel& adjunto);
    // The row's delete button: asked, then deleted at the backend.
    void borrar(const AdjuntoModel& adjunto);

private:
    QWidget* construirEncabezado();
    QWidget* construirLista();
    void render(const QList<AdjuntoModel>& adjuntos);
    QWidget* filaDe(const AdjuntoModel& adjunto, QWidget* padre);
    void enviar(QList<PickedFile> archivos, QString descripcion);
    // The writes' reload: the pet's attachments and, in a consultation, the consultation.
    std::function<void(ProviderContainer&)> recarga() const;

    WidgetRef m_ref{this};
    QString m_mascotaId;
    std::optional<QString> m_consultaId;
    bool m_embebido;
    bool m_abriendo = false;
    QList<AdjuntoModel> m_mostrados;

    QLabel* m_titulo;
    QAbstractButton* m_subir;
    AsyncPane* m_panel;
    ListaDeFilas* m_lista;
};
