/*
 * Keeps one text editor per page and turns their content into print jobs, previews and PDF files.
 * A load clones each page of m_adatok into its tab. Every output first writes the modified tabs
 * back to m_adatok and then builds its report from there. The modified flag of a tab's document
 * decides both what is written back and what Pages() returns as edited.
 */
#include "printing/forms/window/rich_preview_form.h"

#include <QtCore/QEvent>
#include <QtGui/QShortcut>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/services.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"
#include "platform/rtf/rtf.h"
#include "printing/print_settings.h"
#include "platform/widgets/file_dialogs.h"

namespace printing::forms {

TRichPreviewForm::TRichPreviewForm(TDM& dm, QWidget* parent) : QDialog(parent), m_adatok(dm)
{
    setObjectName(QStringLiteral("RichPreviewForm"));
    setWindowTitle(QStringLiteral("Nyomtatás vezérlő"));
    auto* l = new QVBoxLayout(this);
    m_fulek = new QTabWidget(this);
    // RichPreview numbers its pages from 1 and m_editorok counts from 0, so page n is
    // m_editorok.at(n - 1) throughout the class.
    for (int n = 1; n <= RichPreview::OldalSzam; ++n) {
        auto* e = new QTextEdit(m_fulek);
        e->setObjectName(QStringLiteral("RichEdit%1").arg(n));
        e->setReadOnly(true);
        m_fulek->addTab(e, QStringLiteral("%1.) oldal").arg(n));
        m_editorok << e;
    }
    l->addWidget(m_fulek);
    auto* sor = new QHBoxLayout;
    sor->addWidget(new QLabel(QStringLiteral("Nyomtatás (példányszámban):"), this));
    QPushButton* egy = nullptr;
    for (int p = 0; p <= 12; ++p) {
        // Only the one-digit captions get an Alt shortcut; "&10" would claim Alt+1, which already
        // belongs to the button for one copy.
        auto* b = new QPushButton(p < 10 ? QStringLiteral("&%1").arg(p) : QString::number(p), this);
        b->setObjectName(QStringLiteral("Button%1").arg(p));
        b->setProperty("Tag", p);
        connect(b, &QPushButton::clicked, this, [this, p] { Nyomtat(p); });
        sor->addWidget(b);
        if (p == 1) egy = b;
    }
    sor->addStretch();
    auto* elonezet = new QPushButton(QStringLiteral("Előnézet <F12>"), this);
    auto* pdf = new QPushButton(QStringLiteral("Pdf export <F5>"), this);
    auto* kilepes = new QPushButton(QStringLiteral("Kilépés <Esc>"), this);
    sor->addWidget(elonezet);
    sor->addWidget(pdf);
    sor->addWidget(kilepes);
    l->addLayout(sor);
    connect(elonezet, &QPushButton::clicked, this, &TRichPreviewForm::Elonezet);
    connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, &TRichPreviewForm::Elonezet);
    // Shared by the button and F5. An empty file name ends the export without a message.
    const auto pdfKerdes = [this] {
        const QString f = platform::ui::saveFileName(this, QStringLiteral("PDF export"), QString(),
                                                     QStringLiteral("Adobe Portable Document Format (*.PDF *.pdf)"));
        if (!f.isEmpty()) PdfExport(f);
    };
    connect(pdf, &QPushButton::clicked, this, pdfKerdes);
    connect(new QShortcut(Qt::Key_F5, this), &QShortcut::activated, this, pdfKerdes);
    connect(kilepes, &QPushButton::clicked, this, &QDialog::reject);
    if (egy) egy->setFocus();
    resize(900, 700);
}

void TRichPreviewForm::LoadDocument()
{
    m_adatok.LoadDocument();
    // The editor owns its clone, so setDocument() deletes the previous one on a reload, and
    // m_adatok stays untouched by the tabs until szerkesztettekAtvetele().
    for (int n = 1; n <= RichPreview::OldalSzam; ++n)
        m_editorok.at(n - 1)->setDocument(m_adatok.Oldal(n).clone(m_editorok.at(n - 1)));
    m_fulek->setCurrentIndex(0);
}

void TRichPreviewForm::LoadPages(const QList<QByteArray>& pages)
{
    // The bytes are kept so that Pages() can return an untouched page exactly as it came instead
    // of rewriting its RTF.
    m_lapok = pages;
    m_lapSzerkesztes = true;
    m_adatok.OldalakBetoltese(pages);
    for (int n = 1; n <= RichPreview::OldalSzam; ++n) {
        QTextEdit* e = m_editorok.at(n - 1);
        QTextDocument* d = m_adatok.Oldal(n).clone(e);
        d->setDocumentMargin(40); // shown indented; the page itself keeps its margins
        // Cleared after the margin is set, so that only the user's own edits count as changes.
        d->setModified(false);
        e->setDocument(d);
        e->setReadOnly(true);
        // Mouse events of a QTextEdit arrive at its viewport, so the filter has to sit there.
        e->viewport()->installEventFilter(this);
    }
    m_fulek->setCurrentIndex(0);
}

QList<QByteArray> TRichPreviewForm::Pages() const
{
    QList<QByteArray> ki;
    for (int n = 1; n <= RichPreview::OldalSzam; ++n) {
        // The result has OldalSzam entries even when fewer pages were loaded: with three pages
        // given, an untouched fifth tab yields empty bytes.
        const QByteArray eredeti = n <= m_lapok.size() ? m_lapok.at(n - 1) : QByteArray();
        const QTextDocument* d = m_editorok.at(n - 1)->document();
        if (!d->isModified())
            ki << eredeti;
        else
            ki << (d->isEmpty() ? QByteArray() : platform::rtf::writeRtf(*d));
    }
    return ki;
}

bool TRichPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    // The double click that opens a page is swallowed. Once the page is editable the test fails,
    // and later double clicks select a word as usual.
    if (m_lapSzerkesztes && event->type() == QEvent::MouseButtonDblClick)
        for (QTextEdit* e : m_editorok)
            if (watched == e->viewport() && e->isReadOnly()) {
                e->setReadOnly(false);
                e->setFocus();
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void TRichPreviewForm::szerkesztettekAtvetele()
{
    for (int n = 1; n <= RichPreview::OldalSzam; ++n) {
        const QTextDocument* d = m_editorok.at(n - 1)->document();
        if (!d->isModified()) continue;
        // The page is emptied before the insert, because the tab stays marked as modified: a
        // preview followed by a print would otherwise add the text twice. Only the content is
        // carried over, so the tab's display margin does not reach the page.
        QTextDocument& oldal = m_adatok.Oldal(n);
        oldal.clear();
        QTextCursor(&oldal).insertFragment(QTextDocumentFragment(d));
    }
}

void TRichPreviewForm::Nyomtat(int peldany)
{
    szerkesztettekAtvetele();
    // The window is disabled while printing, so a second click cannot start another job. The event
    // is written before the copies, so it is filed with 0 copies and also when printing fails.
    setEnabled(false);
    m_adatok.EsemenyIras();
    if (peldany > 0) {
        auto r = m_adatok.QuickRep_preprint();
        platform::report::PrintJob job;
        job.printerName = IniFunct::MainTable.Printer;
        job.copies = peldany;
        job.documentName = m_adatok.Megjegyzes;
        // A print output registered in the services takes precedence over the default one.
        PrintOutput* ki = app::services().printOutput ? app::services().printOutput : &defaultPrintOutput();
        QString hiba;
        // A failure is shown only when the output gave a message; the window closes with accept()
        // either way.
        if (!ki->print(r->layout(), job, &hiba) && !hiba.isEmpty())
            IniFunct::ShowBox(hiba, IniFunct::DialogCaption());
    }
    setEnabled(true);
    accept();
}

void TRichPreviewForm::Elonezet()
{
    // Unlike Nyomtat(), a preview files no event and leaves the window open.
    szerkesztettekAtvetele();
    auto r = m_adatok.QuickRep_preprint();
    r->PreviewModal();
}

void TRichPreviewForm::PdfExport(const QString& fajl)
{
    // The ending is compared in upper case, so "a.pdf" and "a.PDF" both pass; a name with another
    // ending is ignored without a message.
    if (!fajl.toUpper().endsWith(QStringLiteral(".PDF"))) return;
    szerkesztettekAtvetele();
    auto r = m_adatok.QuickRep_preprint();
    if (!platform::report::writePdf(r->layout(), fajl))
        IniFunct::ShowBox(QStringLiteral("A fájl nem írható: ") + fajl, IniFunct::DialogCaption());
}

} // namespace printing::forms
