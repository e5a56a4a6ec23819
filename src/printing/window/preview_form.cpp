/*
 * Shows a laid-out document in a window of its own and hands it on to a printer, a file or a mail.
 * The constructor copies the document, builds the controls and wires them to the preview widget;
 * the first show fills the printer list and lets finishSetUp unlock the controls and set the page
 * range. Start_print then reads the controls and takes the route of the checked radio button. The
 * chosen printer lives in CurrentPrinter, outside the form, so it outlasts the window. setOutput
 * and initialCopies have to be set before the first show, which reads both.
 */
#include "printing/window/preview_form.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_mail.h"
#include "data/temp_folder.h"
#include "platform/report/exporters.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

namespace printing {

using platform::report::PreviewWidget;

// The route lives in a function-local static, so it is constructed at the first call and can be
// set however early that is. The caller gets a reference and assigns the handler through it.
std::function<bool(const PreviewMail&)>& previewMailRoute()
{
    static std::function<bool(const PreviewMail&)> route;
    return route;
}

bool sendPreviewMail(const PreviewMail& mail)
{
    // An empty std::function tests false, and the mail then falls through to the desktop's mail
    // program. A set route decides the result alone; there is no second try when it returns false.
    if (const auto& route = previewMailRoute()) return route(mail);
    // Each argument is a "key=value" string. A return of 0 counts as handed over. The partner
    // number has no place in this call, so only a route gets to see it.
    return IniFunct::SendMapiMail(nullptr, {QStringLiteral("subject=") + mail.subject, QStringLiteral("body=") + mail.body,
                                            QStringLiteral("attachment0=") + mail.attachment})
           == 0;
}

// The document is copied into m_doc, but the settings are kept by reference and must outlive the
// window.
TPreviewForm::TPreviewForm(const platform::report::Document& doc, PrintSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(doc), m_settings(settings), m_out(&defaultPrintOutput())
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Nyomtatás vezérlő"));
    // Closing deletes the form, so a caller that keeps a pointer past that needs a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // The lambda holds `bar` by reference: once `bar` points at the second row further down, the
    // same lambda adds its buttons there. Captured by value it would keep filling the first row.
    auto button = [this, &bar](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        bar->addWidget(b);
        return b;
    };
    SpeedButtonFirst = button(QStringLiteral("Első (1)"));
    SpeedButtonLast = button(QStringLiteral("Előző"));
    SpeedButtonNext = button(QStringLiteral("Következő"));
    SpeedButtonbott = button(QStringLiteral("Utolsó lap (-)"));
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(PreviewWidget::minZoom, PreviewWidget::maxZoom);
    TrackBar1->setTickInterval(25);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    // Set before the slider is connected, so this value does not reach the preview as a zoom.
    TrackBar1->setValue(50);
    bar->addWidget(TrackBar1);
    SpeedButtonFit = button(QStringLiteral("Teljes kép"));
    SpeedButtonWidth = button(QStringLiteral("Teljes szélesség"));
    bar->addWidget(new QLabel(QStringLiteral("Lap:"), this));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setMinimum(1);
    bar->addWidget(SpinEdit1);
    bar->addWidget(new QLabel(QStringLiteral("-"), this));
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setMinimum(1);
    bar->addWidget(SpinEdit2);
    bar->addStretch();
    layout->addLayout(bar);
    // The output choices on a row of their own: in one row with the page
    // controls the window could not be narrower than a 1280 screen.
    bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Példány:"), this));
    SpinEdit3 = new QSpinBox(this);
    SpinEdit3->setRange(1, 999);
    bar->addWidget(SpinEdit3);
    RadioButton_printer = new QRadioButton(QStringLiteral("Nyomtató:"), this);
    RadioButton_xlsexport = new QRadioButton(QStringLiteral("XLS fájl ..."), this);
    RadioButton_email = new QRadioButton(QStringLiteral("Email ..."), this);
    RadioButton_pdfexport = new QRadioButton(QStringLiteral("PDF fájl ..."), this);
    bar->addWidget(RadioButton_printer);
    ComboBoxPrinter = new QComboBox(this);
    bar->addWidget(ComboBoxPrinter);
    for (QRadioButton* r : {RadioButton_xlsexport, RadioButton_email, RadioButton_pdfexport}) bar->addWidget(r);
    SpeedButtonPrint = button(QStringLiteral("Indít"));
    bar->addStretch();
    SpeedButtonClose = button(QStringLiteral("Bezárás"));
    SpeedButtonClose->setObjectName(QStringLiteral("SpeedButtonClose"));
    layout->addLayout(bar);

    // Made without a parent because QScrollArea::setWidget takes ownership of it.
    QRPreview = new PreviewWidget;
    QRPreview->setDocument(&m_doc);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(QRPreview);
    m_scroll->setAlignment(Qt::AlignHCenter);
    // Wheel events over the pages arrive at the viewport, not at the form, so the form has to
    // filter them there to turn Ctrl+wheel into zoom.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    StatusBar1 = new QStatusBar(this);
    statusPage = new QLabel(QStringLiteral("Lap: 1"), this);
    statusPage->setMinimumWidth(100);
    statusPage->installEventFilter(this);
    StatusBar1->addWidget(statusPage);
    layout->addWidget(StatusBar1);

    connect(SpeedButtonFirst, &QToolButton::clicked, this, [this] { QRPreview->setPageNumber(1); });
    connect(SpeedButtonLast, &QToolButton::clicked, this, [this] { QRPreview->setPageNumber(QRPreview->pageNumber() - 1); });
    connect(SpeedButtonNext, &QToolButton::clicked, this, [this] { QRPreview->setPageNumber(QRPreview->pageNumber() + 1); });
    connect(SpeedButtonbott, &QToolButton::clicked, this, [this] { QRPreview->setPageNumber(QRPreview->pageCount()); });
    connect(QRPreview, &PreviewWidget::pageChanged, this, [this] { refreshButtons(); });
    connect(TrackBar1, &QSlider::valueChanged, QRPreview, &PreviewWidget::setZoom);
    connect(QRPreview, &PreviewWidget::zoomChanged, TrackBar1, [this](int z) {
        // The slider drives the zoom and the zoom drives the slider. Blocking the slider's signals
        // here keeps a zoom set elsewhere, by fit or wheel, from coming back as a second setZoom.
        QSignalBlocker b(TrackBar1);
        TrackBar1->setValue(z);
    });
    connect(SpeedButtonFit, &QToolButton::clicked, this, [this] { QRPreview->zoomToFit(m_scroll->viewport()->size()); });
    connect(SpeedButtonWidth, &QToolButton::clicked, this,
            [this] { QRPreview->zoomToWidth(m_scroll->viewport()->size()); });
    // Keeps the range in order: the last page is the upper limit of the first. With 5 to 8 chosen,
    // lowering the last page to 3 pulls the first page down to 3 as well.
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) { SpinEdit1->setMaximum(v); });
    connect(ComboBoxPrinter, &QComboBox::currentTextChanged, this, [](const QString& t) {
        // An empty text means that no row is current, not that the user chose no printer, so the
        // stored name is kept.
        if (!t.isEmpty()) CurrentPrinter = t;
    });
    connect(SpeedButtonPrint, &QToolButton::clicked, this, &TPreviewForm::Start_print);
    connect(SpeedButtonClose, &QToolButton::clicked, this, &QWidget::close);

    // The default save dialog and message box. Both are plain std::function members, so a caller
    // can replace them once the form is constructed.
    askSaveFile = [this](const QString& filter, const QString&) {
        return platform::ui::saveFileName(this, QStringLiteral("Nyomtatási kép mentése"), QString(), filter);
    };
    showError = [this](const QString& text) {
        QMessageBox::warning(this, platform::ui::dialogCaption(), text);
    };
}

void TPreviewForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A widget can get more than one show event, for instance after being hidden. Without this
    // guard a later one would reset the page range, the copies and the output choice the user had
    // made.
    if (m_shown) return;
    m_shown = true;
    SpeedButtonPrint->setEnabled(false);
    for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit3}) s->setEnabled(false);
    RadioButton_printer->setChecked(true);
    const QStringList installed = m_out->installedPrinters();
    {
        // Adding items to an empty combo box makes the first one current. Unblocked, that signal
        // would overwrite CurrentPrinter with the first printer of the list.
        QSignalBlocker b(ComboBoxPrinter);
        ComboBoxPrinter->clear();
        ComboBoxPrinter->addItems(installed);
        ComboBoxPrinter->setCurrentIndex(-1);
    }
    // Without a printer of its own the preview starts on the system's
    // default one, not on the first queue of the list.
    if (CurrentPrinter.isEmpty()) CurrentPrinter = startPrinter(m_settings.Printer, installed);
    // findText gives -1 for a printer that is not installed. The box then stays blank while
    // CurrentPrinter keeps the name, and Start_print reports it.
    ComboBoxPrinter->setCurrentIndex(ComboBoxPrinter->findText(CurrentPrinter));
    SpeedButtonbott->setText(QStringLiteral("Utolsó lap (-)"));
    statusPage->setText(QStringLiteral("Lap: 1"));
    RadioButton_email->setEnabled(true);
    // Fitting waits until the show has been dealt with, as it measures the viewport. With `this`
    // as context the call is dropped if the window is gone before the 100 ms are over.
    QTimer::singleShot(100, this, [this] { QRPreview->zoomToFit(m_scroll->viewport()->size()); });
    // The page model is complete before the window opens: the set-up can
    // finish at once.
    finishSetUp();
}

void TPreviewForm::finishSetUp()
{
    SpeedButtonPrint->setEnabled(true);
    for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit3}) s->setEnabled(true);
    // An empty document still gives the page boxes a valid range of 1 to 1, while the button
    // caption below shows the real count, 0.
    const int pages = std::max(1, m_doc.pageCount());
    // The limits come before the values, because a spin box cuts a value to its current maximum
    // and starts out with 99: page 120 would otherwise become 99. This limit is set directly since
    // SpinEdit2 sends no signal when its value stays at 1.
    SpinEdit1->setMaximum(pages);
    SpinEdit2->setMaximum(pages);
    SpinEdit1->setValue(1);
    SpinEdit2->setValue(pages);
    SpinEdit3->setValue(initialCopies);
    SpeedButtonbott->setText(QStringLiteral("Utolsó lap (%1)").arg(m_doc.pageCount()));
    refreshButtons();
}

void TPreviewForm::refreshButtons()
{
    const int page = QRPreview->pageNumber(), count = QRPreview->pageCount();
    SpeedButtonFirst->setEnabled(page != 1);
    SpeedButtonLast->setEnabled(!(count == 1 || page == 1));
    SpeedButtonNext->setEnabled(page != count);
    SpeedButtonbott->setEnabled(count != 0 && page != count);
    statusPage->setText(QStringLiteral("Lap: %1").arg(page));
}

// The last page is set first because it moves the upper limit of the first page. A click on page 5
// of 9 with the range at 1 to 3 sets the last page to 9, which raises the limit, and then the
// first page to 5. The other way round the 5 would be cut to 3.
void TPreviewForm::statusClicked(bool doubleClick)
{
    const int page = QRPreview->pageNumber();
    SpinEdit2->setValue(doubleClick ? page : QRPreview->pageCount());
    SpinEdit1->setValue(page);
}

bool TPreviewForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == statusPage && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)) {
        statusClicked(e->type() == QEvent::MouseButtonDblClick);
        return false;
    }
    if (o == m_scroll->viewport() && e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        if (w->modifiers() & Qt::ControlModifier) {
            // A usual wheel notch reports 120, so a delta of 240 raises the zoom by 10 and -120
            // lowers it by 5. Returning true keeps the scroll area from scrolling on the same
            // event.
            const int notches = w->angleDelta().y() / 120;
            QRPreview->setZoom(QRPreview->zoom() + 5 * notches);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TPreviewForm::keyPressEvent(QKeyEvent* e)
{
    // A plain QWidget window does not close on Escape by itself, as a QDialog does.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The page range and the copies travel in `job` and so count on the two printing routes. The XLS,
// mail and PDF file routes get the whole document.
void TPreviewForm::Start_print()
{
    platform::report::PrintJob job;
    job.fromPage = SpinEdit1->value();
    job.toPage = SpinEdit2->value();
    job.copies = SpinEdit3->value();
    job.documentName = m_doc.title;
    const QStringList installed = m_out->installedPrinters();
    if (RadioButton_printer->isChecked()) {
        // The index must come from the same list it subscripts below. A named printer missing from
        // the list is reported without printing; with no name at all the job goes out with an
        // empty printer name.
        const int index = printerIndex(installed, CurrentPrinter);
        job.printerName = index >= 0 ? installed[index] : QString();
        QString error;
        if (index < 0 && !CurrentPrinter.isEmpty()) showError(QStringLiteral("Nincs beállított nyomtató, vagy hibás...!"));
        // A print the user cancelled in the print dialog says nothing.
        else if (!m_out->print(m_doc, job, &error) && !error.isEmpty())
            showError(QStringLiteral("Nincs beállított nyomtató, vagy hibás...!"));
    } else if (RadioButton_xlsexport->isChecked()) {
        const QString file = askSaveFile(QStringLiteral("MS Excel (*.XLS)"), QStringLiteral("XLS"));
        if (!file.isEmpty()) platform::report::exportXlsx(m_doc, file);
    } else if (RadioButton_email->isChecked()) {
        const QString file = IniFunct::GetTempDir() + QStringLiteral("melleklet.pdf");
        if (!platform::report::writePdf(m_doc, file)) {
            showError(QStringLiteral("A melléklet nem írható: %1").arg(file));
            return;
        }
        // The empty first entry leaves a blank line above the greeting. With one owner name the
        // body is a blank line, "Üdvözlettel", the owner and the user, each on its own line; a
        // second owner name goes in before the user.
        QStringList body{QString(), QStringLiteral("Üdvözlettel"), ownerName1};
        if (!ownerName2.isEmpty()) body << ownerName2;
        body << userName;
        composeMail(PreviewMail{m_doc.title, body.join(QLatin1Char('\n')), file, m_doc.addressee});
    } else if (RadioButton_pdfexport->isChecked()) {
        // A PDF printer named in the settings replaces the save dialog: the document is then
        // printed to that queue like any other job.
        if (m_settings.PrinterPDF.isEmpty()) {
            const QString file = askSaveFile(QStringLiteral("Adobe Portable Document Format (*.PDF)"), QStringLiteral("PDF"));
            if (!file.isEmpty()) platform::report::writePdf(m_doc, file);
        } else {
            job.printerName = m_settings.PrinterPDF;
            QString error;
            if (!m_out->print(m_doc, job, &error)) showError(QStringLiteral("Nincs beállított nyomtató, vagy hibás...!"));
        }
    }
}

} // namespace printing
