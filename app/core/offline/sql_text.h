#pragma once
// SQL text with its hash taken once, when the text is built: the statement cache finds a prepared statement
// without hashing the text again, which matters for a batch that runs one insert for thousands of rows.
#include <QHashFunctions>
#include <QString>

class SqlText {
public:
    SqlText() = default;
    explicit SqlText(QString sql) : m_sql(std::move(sql)), m_hash(qHash(m_sql)) {}

    const QString& sql() const { return m_sql; }
    bool isEmpty() const { return m_sql.isEmpty(); }
    size_t hash() const { return m_hash; }
    // The same text object (a copy shares it): found without comparing the characters.
    bool sharesTextWith(const SqlText& other) const {
        return m_sql.constData() == other.m_sql.constData() && m_sql.size() == other.m_sql.size();
    }

    friend bool operator==(const SqlText& a, const SqlText& b) {
        return a.m_hash == b.m_hash && (a.sharesTextWith(b) || a.m_sql == b.m_sql);
    }
    friend size_t qHash(const SqlText& t, size_t seed = 0) { return t.m_hash ^ seed; }

private:
    QString m_sql;
    size_t m_hash = 0;
};
