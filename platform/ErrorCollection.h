#pragma once
// The connection's error collection: a failure of the engine (of the connection or of a
// result set opened on it) replaces the entries of the previous failure with its own, as
// ADO's collection does; they stay until cleared or replaced. Errors of the object model
// alone (3021, 3265, 3704...) leave it untouched.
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
