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
    // A copy button: files the event, prints `peldany` copies, closes.
    void Nyomtat(int peldany);
    void Elonezet();
    void PdfExport(const QString& fajl);
    QTextEdit* RichEdit(int n) const { return m_editorok.at(n - 1); }

private:
    RichPreview m_adatok;
    QTabWidget* m_fulek = nullptr;
    QList<QTextEdit*> m_editorok;
};

} // namespace printing::forms
