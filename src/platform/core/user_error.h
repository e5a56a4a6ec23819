#pragma once

#include <exception>
#include <string>

#include <QtCore/QString>

namespace platform {

// A refusal the user must read: the Hungarian text and the caption of its
// message box. Code that checks what the user asked for (a save, a line of a
// document) throws it; the action boundary shows the box and the operation
// stops there, as a silent abort after a message would. An empty caption
// means the program's ordinary dialog caption.
class UserError : public std::exception {
public:
    explicit UserError(const QString& text, const QString& caption = {});

    const QString& text() const { return m_text; }
    const QString& caption() const { return m_caption; }
    // The text in UTF-8.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_text;
    QString m_caption;
    std::string m_what;
};

} // namespace platform
