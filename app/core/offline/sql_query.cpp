/*
 * Builds SQL conditions as text, with their bound values in a list beside it.
 */
#include "core/offline/sql_query.h"

SqlFilter SqlFilter::all() { return SqlFilter(QStringLiteral("1"), {}); }
SqlFilter SqlFilter::none() { return SqlFilter(QStringLiteral("0"), {}); }
SqlFilter SqlFilter::raw(QString sql, QList<SqlValue> args) { return SqlFilter(std::move(sql), std::move(args)); }

// Each operand gets its own brackets, so `a OR b` joined with `c` stays `(a OR b) AND (c)`. The
// values join in the same order as the texts, which keeps them matched to their placeholders.
SqlFilter operator&&(const SqlFilter& a, const SqlFilter& b) {
    return SqlFilter(QLatin1Char('(') + a.m_sql + QStringLiteral(") AND (") + b.m_sql + QLatin1Char(')'),
                     a.m_args + b.m_args);
}

SqlFilter operator||(const SqlFilter& a, const SqlFilter& b) {
    return SqlFilter(QLatin1Char('(') + a.m_sql + QStringLiteral(") OR (") + b.m_sql + QLatin1Char(')'),
                     a.m_args + b.m_args);
}

SqlFilter operator!(const SqlFilter& a) {
    return SqlFilter(QStringLiteral("NOT (") + a.m_sql + QLatin1Char(')'), a.m_args);
}
