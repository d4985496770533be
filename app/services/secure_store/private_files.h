#pragma once
// Files and folders that only the current user may read or write.
#include <QFileDevice>
#include <QString>

namespace secure_store {

// Creates the folder (and its parents) when missing and keeps it owner-only (0700 where that exists).
// Throws SecureStoreError when it cannot be created.
void ensurePrivateFolder(const QString& folder);

// Makes an open file owner-only (0600 where that exists); true on success.
bool restrictToOwner(QFileDevice& file);

// The user's per-user application-data base: the roaming folder on Windows, the XDG data home elsewhere.
QString userDataBase();

}  // namespace secure_store
