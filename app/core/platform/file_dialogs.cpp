/*
 * Runs file dialogs as coroutines and does the reading or writing once a path is chosen. Each
 * request builds a dialog and hands it to choose, which suspends until it closes, schedules its
 * deletion and returns the paths. An empty path list means cancelled throughout, while a file that
 * cannot be opened or written raises PlatformException in the awaiting caller.
 */
#include "core/platform/file_dialogs.h"

#include "core/platform/platform_exception.h"

#include <engine/run_app.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <coroutine>
#include <memory>
#include <utility>

namespace {

QWidget* dialogParent() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (QWidget* root = engine::rootWidget()) return root->window();
    return nullptr;
}

// Waits until the dialog closes (or is destroyed with its window) and gives the chosen paths; empty when
// cancelled. The dialog is window-modal and shown without a nested event loop.
struct DialogClosed {
    QFileDialog* dialog;
    QStringList files;

    bool await_ready() const noexcept { return false; }
    // The flag is shared by both handlers because one dialog can send both signals: finished on
    // closing, then destroyed after choose deletes it. Whichever comes first resumes the
    // coroutine; a second resume would be undefined behaviour.
    void await_suspend(std::coroutine_handle<> waiting) {
        auto done = std::make_shared<bool>(false);
        QObject::connect(dialog, &QDialog::finished, dialog, [this, waiting, done](int result) {
            if (std::exchange(*done, true)) return;
            // The paths are copied before resuming, since the resumed coroutine returns them and
            // lets go of the dialog.
            if (result == QDialog::Accepted) files = dialog->selectedFiles();
            waiting.resume();
        });
        // Captures no awaiter, which may be gone by the time the dialog is destroyed. Here files
        // stays empty, so destruction reads as a cancel.
        QObject::connect(dialog, &QObject::destroyed, [waiting, done] {
            if (!std::exchange(*done, true)) waiting.resume();
        });
        dialog->open();
    }
    QStringList await_resume() { return files; }
};

QCoro::Task<QStringList> choose(QFileDialog* dialog) {
    QPointer<QFileDialog> guard(dialog);
    const QStringList files = co_await DialogClosed{dialog, {}};
    // The coroutine resumes inside the dialog's own finished signal, so deletion waits for the
    // event loop. The guard is null if the dialog was already destroyed.
    if (guard) guard->deleteLater();
    co_return files;
}

QFileDialog* openDialog(const QString& title, const QStringList& extensions, bool several) {
    auto* dialog = new QFileDialog(dialogParent(), title);
    dialog->setObjectName(QStringLiteral("platformOpenDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QString filter = QtFileDialogs::nameFilter(extensions);
    if (!filter.isEmpty()) dialog->setNameFilter(filter);
    return dialog;
}

PickedFile readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw PlatformException(QStringLiteral("read_failed"), file.errorString());
    return PickedFile{QFileInfo(path).fileName(), path, file.readAll()};
}

}  // namespace

QString QtFileDialogs::nameFilter(const QStringList& extensions) {
    QStringList patterns;
    for (QString e : extensions) {
        e = e.trimmed();
        if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
        if (e.isEmpty()) continue;
        patterns << QStringLiteral("*.") + e.toLower();
        // Both cases are listed for file systems that tell them apart: " .Png" gives "*.png
        // *.PNG", while "7" has no case and gives just "*.7".
        if (e.toUpper() != e.toLower()) patterns << QStringLiteral("*.") + e.toUpper();
    }
    if (patterns.isEmpty()) return {};
    return QStringLiteral("Archivos (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QCoro::Task<std::optional<PickedFile>> QtFileDialogs::openFile(QString title, QStringList extensions) {
    const QStringList files = co_await choose(openDialog(title, extensions, false));
    if (files.isEmpty()) co_return std::nullopt;
    co_return readFile(files.first());
}

QCoro::Task<QList<PickedFile>> QtFileDialogs::openFiles(QString title, QStringList extensions) {
    const QStringList files = co_await choose(openDialog(title, extensions, true));
    QList<PickedFile> picked;
    // One unreadable file throws out of the loop, so the caller gets none of those already read.
    for (const QString& path : files) picked << readFile(path);
    co_return picked;
}

QCoro::Task<std::optional<QString>> QtFileDialogs::saveFile(QString title, QString suggestedName, QByteArray bytes,
                                                            QStringList extensions) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Folders in the suggested name are dropped: "a/b.csv" proposes b.csv in the documents folder.
    auto* dialog = new QFileDialog(dialogParent(), title, QDir(folder).filePath(QFileInfo(suggestedName).fileName()));
    dialog->setObjectName(QStringLiteral("platformSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString filter = nameFilter(extensions);
    if (!filter.isEmpty()) dialog->setNameFilter(filter);
    const QStringList files = co_await choose(dialog);
    if (files.isEmpty()) co_return std::nullopt;
    QSaveFile file(files.first());
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
    // write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformException(QStringLiteral("write_failed"), file.errorString());
    co_return files.first();
}
