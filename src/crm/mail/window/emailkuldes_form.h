#pragma once

// "Email küldés": one e-mail to a partner's contact (or to an address typed
// by hand) through the queue, with the owner firm as sender; the body is
// HTML source, taken from a template or typed, previewed in the preview
// browser and coloured by its syntax on request.

#include <functional>
#include <optional>

#include <QtGui/QSyntaxHighlighter>

#include "crm/mail/mail_compose.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QToolButton;
class QPushButton;

namespace crm {

// The colouring of the body, line by line with the state carried over.
class HtmlSzinezo : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override;
};

// A template picked: code, name and body.
struct SablonValasztas {
    int kod = 0;
    QString nev;
    QString html;
};

} // namespace crm

class TemailkuldesForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TemailkuldesForm(TDM& dm, QWidget* parent = nullptr);

    crm::EmailKuldes& kuldes() { return m_kuldes; }

    // What the wire file gives: the partner picker, the template picker
    // (with the current template selected) and the preview browser.
    std::function<std::optional<std::pair<int, QString>>(int current)> pickPartner;
    std::function<std::optional<crm::SablonValasztas>(int current)> pickSablon;
    std::function<void(const QString& html)> previewHtml;
    // The attachment chooser (a file dialog on screen).
    std::function<QString()> chooseAttachment;

    // The preview window's mail: the document's partner (0: none) with its
    // address (none when it has none), the report's title as subject, its
    // greeting as body and its PDF attached.
    void fromPreview(const QString& subject, const QString& body, const QString& attachment, int partnerKod = 0);

    QLineEdit* PartnerNev = nullptr;
    QPushButton* PartnerTorzsButton = nullptr;
    QComboBox* Cimzett = nullptr;
    QLineEdit* Targy = nullptr;
    QLineEdit* SablonNev = nullptr;
    QToolButton* SablonButton = nullptr;
    QTextEdit* Level = nullptr;
    QPushButton* ElonezetButton = nullptr;
    QLineEdit* Csatolmany = nullptr;
    QToolButton* CsatolmanyButton = nullptr;
    QAction* Kuldes = nullptr;
    QAction* Elonezet = nullptr;
    QAction* Szinezes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    crm::HtmlSzinezo* szinezo() const { return m_szinezo; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopenList();
    void showState();
    void send();
    crm::EmailKuldes m_kuldes;
    crm::HtmlSzinezo* m_szinezo = nullptr;
    bool m_filling = false;
};
