#pragma once
// The file dialog object of a window. MostrarAbrir raises AppError 32755 when cancelled.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

class DialogoArchivo {
public:
    explicit DialogoArchivo(QWidget* parent = nullptr) : m_parent(parent) {}
    void FiltroArchivos(const QString& filter) { m_filter = filter; }
    void TituloDialogo(const QString& title) { m_title = title; }
    void OpcionDialogo(int option) { m_option = option; }
    void IndicadorDialogo(bool flag) { m_flag = flag; }
    void MostrarAbrir();
    QString ArchivoElegido() const { return m_chosen; }

    // Tests: answers the next dialog with a path, or with a cancel (nullopt).
    static void setScriptedAnswer(std::function<std::optional<QString>()> answer);

private:
    QWidget* m_parent;
    QString m_filter, m_title, m_chosen;
    int m_option = 0;
    bool m_flag = false;
};
