#pragma once
// Open and save dialogs of the desktop. Screens use them through this interface so that tests never wait on
// a real dialog.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A file the user chose, read into memory.
struct PickedFile {
    QString name;  // file name without folder ("logo.png")
    QString path;  // where it was read from
    QByteArray bytes;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // One file; extensions without dot ("csv", "png"), empty for any type. Nothing when cancelled.
    // A chosen file that cannot be read fails with PlatformException "read_failed".
    virtual QCoro::Task<std::optional<PickedFile>> openFile(QString title, QStringList extensions = {}) = 0;
    // Several files, same rules; an empty list when cancelled.
    virtual QCoro::Task<QList<PickedFile>> openFiles(QString title, QStringList extensions = {}) = 0;
    // Asks where to save, proposing suggestedName, and writes the bytes there. The path written, or nothing
    // when cancelled; a failed write is PlatformException "write_failed".
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QByteArray bytes,
                                                         QStringList extensions = {}) = 0;
};

// The toolkit's dialogs, window-modal over the application's window, without a nested event loop.
class QtFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<PickedFile>> openFile(QString title, QStringList extensions = {}) override;
    QCoro::Task<QList<PickedFile>> openFiles(QString title, QStringList extensions = {}) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QByteArray bytes,
                                                 QStringList extensions = {}) override;

    // The name filter of a list of extensions ("Archivos (*.csv *.CSV)"); empty for any type.
    static QString nameFilter(const QStringList& extensions);
};
