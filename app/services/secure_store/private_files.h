#pragma once
// Files and folders that only the current user may read or write.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace secure_store {

// Creates the folder (and its parents) when missing and keeps it owner-only (0700 where that exists).
// Throws SecureStoreError when it cannot be created.
void ensurePrivateFolder(const QString& folder);

// Makes an open file owner-only (0600 where that exists); true on success.
bool restrictToOwner(QFileDevice& file);

// Moves a file that can no longer be used out of the way, never deleting it: next to it as
// "<name>.danado-<yyyyMMdd-HHmmss>" ("-2", "-3"... added when that name is taken), and gives the new path.
// Only while the file still holds `content`: one that another process replaced meanwhile stays, and the
// result is empty. Throws SecureStoreError (unavailable) when it cannot be read or moved now.
std::optional<QString> keepAside(const QString& path, const QByteArray& content);

// The user's per-user application-data base: the roaming folder on Windows, the XDG data home elsewhere.
QString userDataBase();

}  // namespace secure_store
