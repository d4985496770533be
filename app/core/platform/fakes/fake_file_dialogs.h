#pragma once
// Test double of FileDialogs: answers from queues filled by the test (empty queue = cancelled) and records
// every request and every saved file.
#include "core/platform/file_dialogs.h"
#include "core/platform/platform_exception.h"

#include <QQueue>

#include <optional>

class FakeFileDialogs : public FileDialogs {
public:
    struct OpenRequest {
        QString title;
        QStringList extensions;
        bool several = false;
    };
    struct SaveRequest {
        QString title;
        QString suggestedName;
        QByteArray bytes;
        QStringList extensions;
    };

    QCoro::Task<std::optional<PickedFile>> openFile(QString title, QStringList extensions = {}) override {
        openRequests << OpenRequest{title, extensions, false};
        if (openFailure) throw *openFailure;
        if (toOpen.isEmpty()) co_return std::nullopt;
        const QList<PickedFile> next = toOpen.dequeue();
        if (next.isEmpty()) co_return std::nullopt;
        co_return next.first();
    }
    QCoro::Task<QList<PickedFile>> openFiles(QString title, QStringList extensions = {}) override {
        openRequests << OpenRequest{title, extensions, true};
        if (openFailure) throw *openFailure;
        co_return toOpen.isEmpty() ? QList<PickedFile>{} : toOpen.dequeue();
    }
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QByteArray bytes,
                                                 QStringList extensions = {}) override {
        SaveRequest request{title, suggestedName, bytes, extensions};
        saveRequests << request;
        if (saveFailure) throw *saveFailure;
        if (savePaths.isEmpty()) co_return std::nullopt;
        saved << request;
        co_return savePaths.dequeue();
    }

    // Queue one answer per open request: one file, several, or an empty list for a cancelled dialog.
    void answerOpen(const QList<PickedFile>& files) { toOpen.enqueue(files); }
    // Queue the path of the next save (no queued path = cancelled).
    void answerSave(const QString& path) { savePaths.enqueue(path); }

    QQueue<QList<PickedFile>> toOpen;
    QQueue<QString> savePaths;
    QList<OpenRequest> openRequests;
    QList<SaveRequest> saveRequests;
    QList<SaveRequest> saved;
    std::optional<PlatformException> openFailure;
    std::optional<PlatformException> saveFailure;
};
