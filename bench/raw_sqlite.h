#pragma once
// The raw side of the database benchmarks: the same statements through SQLite's own C API on the same file,
// as a plain C program would run them, with the settings the application's connection uses.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

[[noreturn]] inline void fallo(sqlite3* db, const char* donde) {
    std::fprintf(stderr, "%s: %s\n", donde, db ? sqlite3_errmsg(db) : "sin conexión");
    std::exit(1);
}

// The connection's settings that the application sets when it opens the file, read back from its own
// connection, so that both sides always run with the same ones.
struct Ajustes {
    long long cacheSize = -2000;  // SQLite's default
    long long mmapSize = 0;
};

class RawSqlite {
public:
    RawSqlite(const QString& path, const Ajustes& ajustes) {
        const QByteArray archivo = path.toUtf8();
        if (sqlite3_open_v2(archivo.constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            fallo(m_db, "open");
        exec("PRAGMA cache_size = " + std::to_string(ajustes.cacheSize));
        exec("PRAGMA mmap_size = " + std::to_string(ajustes.mmapSize));
    }
    ~RawSqlite() {
        for (auto* s : m_statements) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void exec(const std::string& sql) {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fallo(m_db, sql.c_str());
    }
    // Prepared once and kept, as a program that runs the statement many times would.
    sqlite3_stmt* prepare(const QString& sql) {
        const QByteArray texto = sql.toUtf8();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &s, nullptr) != SQLITE_OK)
            fallo(m_db, texto.constData());
        m_statements.push_back(s);
        return s;
    }
    void done(sqlite3_stmt* s, int rc) {
        if (rc != SQLITE_DONE) fallo(m_db, "step");
        sqlite3_reset(s);
    }
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

// Every column of the current row read as a program would use it (integers as integers, texts as bytes).
inline unsigned long long leerFila(sqlite3_stmt* s) {
    unsigned long long suma = 0;
    const int columnas = sqlite3_column_count(s);
    for (int i = 0; i < columnas; ++i) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER:
            suma += static_cast<unsigned long long>(sqlite3_column_int64(s, i));
            break;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(s, i);
            const int n = sqlite3_column_bytes(s, i);
            suma += n ? t[n - 1] : 0;
            break;
        }
        default:
            break;
        }
    }
    return suma;
}

inline double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// The fixed closing line of one case: "<case>: <ms> ms, raw <ms> ms, ratio <r>" and what the case adds.
inline std::string resumen(const std::string& caso, double ms, double rawMs, const std::string& extra = {}) {
    char linea[160];
    std::snprintf(linea, sizeof linea, "%s: %.1f ms, raw %.1f ms, ratio %.2f", caso.c_str(), ms, rawMs,
                  rawMs > 0 ? ms / rawMs : 0.0);
    return linea + extra;
}

}  // namespace bench
