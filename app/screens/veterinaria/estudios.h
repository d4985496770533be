#pragma once
// The studies attached to a pet's record (photos, PDF documents): listed, uploaded, opened, deleted.
#include <QString>
#include <QWidget>

#include <optional>

class Estudios : public QWidget {
    Q_OBJECT
public:
    Estudios(QString mascotaId, std::optional<QString> consultaId, bool embebido, QWidget* parent = nullptr);
};
