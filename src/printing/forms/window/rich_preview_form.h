#pragma once

// "Nyomtatás vezérlő": the merged pages of a user-defined form on ten
// read-only tabs, printed in 0 to 12 copies (every print files its event in
// the partner's log; "&0" files it without printing), previewed or exported
// to PDF.

#include <memory>

#include <QtWidgets/QDialog>

#include "printing/forms/rich_preview.h"

class QTabWidget;
class QTextEdit;
class TDM;

namespace printing::forms {

class TRichPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TRichPreviewForm(TDM& dm, QWidget* parent = nullptr);

    RichPreview& adatok() { return m_adatok; }
    // Loads the form (the fields of adatok() set) and fills the tabs.
    void LoadDocument();
    // Shows pages stored elsewhere (an event's linked documents) instead of
    // a form's, indented on read-only tabs; a double-click on a page opens
    // it for editing. Pages() gives them back as the user left them.
    void LoadPages(const QList<QByteArray>& pages);
    // The pages given to LoadPages(): an untouched page as it came, an
    // edited one in RTF (empty bytes when it was emptied).
    QList<QByteArray> Pages() const;
    // A copy button: files the event, prints `peldany` copies, closes.
    void Nyomtat(int peldany);
    void Elonezet();
    void PdfExport(const QString& fajl);
    QTextEdit* RichEdit(int n) const { return m_editorok.at(n - 1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Edited pages go to what is printed, previewed and exported.
    void szerkesztettekAtvetele();

    RichPreview m_adatok;
    QList<QByteArray> m_lapok; // as LoadPages() got them
    bool m_lapSzerkesztes = false;
    QTabWidget* m_fulek = nullptr;
    QList<QTextEdit*> m_editorok;
};

} // namespace printing::forms
