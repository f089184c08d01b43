#pragma once
// The connection's error collection: every failure of the connection or of a
// recordset opened on it leaves its entries here until cleared.
#include <QList>
#include <QString>

struct ErrorItem {
    long number = 0;        // OLE DB style number (ErrNum)
    QString description;
    QString source;
    QString sqlState;       // five-character SQL state, as the engine gives it
    long nativeError = 0;   // engine's own code; duplicate key = 2627 on every engine
};

class ErrorCollection {
public:
    int count() const { return m_items.size(); }
    void clear() { m_items.clear(); }
    const ErrorItem& item(int index) const { return m_items.at(index); }
    void add(const ErrorItem& e) { m_items.append(e); }

private:
    QList<ErrorItem> m_items;
};
