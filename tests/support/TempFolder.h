#pragma once
// A temporary folder that is also the program folder for the test's lifetime.
#include <QString>
#include <QTemporaryDir>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();  // removes the folder and clears the program-folder override
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const;                       // ends with "/"
    QString file(const QString& name) const;    // path() + name
    QString makeFolder(const QString& name) const;  // creates path() + name, returns it with "/"

private:
    QTemporaryDir m_dir;
};
