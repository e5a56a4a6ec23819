#pragma once

#include <functional>

#include <QtWidgets/QWidget>

#include "platform/report/page_model.h"
#include "platform/widgets/preview_widget.h"
#include "printing/print_settings.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStatusBar;
class QToolButton;

namespace printing {

// What the e-mail step of the preview hands to the mail window: subject,
// body, the attached PDF and the partner the document is addressed to (0:
// none).
struct PreviewMail {
    QString subject;
    QString body;
    QString attachment;
    int partnerKod = 0;
};

// Hands the mail on: to the program's own compose window when the shell has
// routed it there, else to the desktop's mail program (IniFunct::SendMapiMail).
// False when it was not handed over.
bool sendPreviewMail(const PreviewMail& mail);
// Where the shell routes previews' mail (unset: the desktop's mail program).
std::function<bool(const PreviewMail&)>& previewMailRoute();

// The program's preview window ("Nyomtatás vezérlő"): pages and zooms
// through a laid-out report and prints a page range in a number of copies
// to a chosen printer, or writes it to an XLS or PDF file, or mails it as a
// PDF. One window per preview; it deletes itself when closed.
class TPreviewForm : public QWidget {
    Q_OBJECT
public:
    TPreviewForm(const platform::report::Document& doc, PrintSettings& settings, QWidget* parent = nullptr);

    void setOutput(PrintOutput* out) { m_out = out; }
    // Copies shown when the preparation finishes (the list-report dialog's).
    int initialCopies = 1;
    // Owner names and user for the mail body.
    QString ownerName1, ownerName2, userName;
    std::function<bool(const PreviewMail&)> composeMail = sendPreviewMail;
    std::function<QString(const QString& filter, const QString& defaultSuffix)> askSaveFile;
    std::function<void(const QString& text)> showError;

    platform::report::PreviewWidget* QRPreview = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPage = nullptr;
    QToolButton* SpeedButtonFirst = nullptr;
    QToolButton* SpeedButtonLast = nullptr;  // previous page
    QToolButton* SpeedButtonNext = nullptr;
    QToolButton* SpeedButtonbott = nullptr;  // last page
    QSlider* TrackBar1 = nullptr;
    QToolButton* SpeedButtonFit = nullptr;
    QToolButton* SpeedButtonWidth = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QRadioButton* RadioButton_printer = nullptr;
    QRadioButton* RadioButton_xlsexport = nullptr;
    QRadioButton* RadioButton_email = nullptr;
    QRadioButton* RadioButton_pdfexport = nullptr;
    QComboBox* ComboBoxPrinter = nullptr;
    QToolButton* SpeedButtonPrint = nullptr;
    QToolButton* SpeedButtonClose = nullptr; // "Bezárás": closes the preview, as Escape does

    void Start_print();
    // The page range from the status bar: click = current .. last page,
    // double click = the current page only.
    void statusClicked(bool doubleClick);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void finishSetUp();
    void refreshButtons();

    platform::report::Document m_doc;
    PrintSettings& m_settings;
    PrintOutput* m_out;
    QScrollArea* m_scroll = nullptr;
    bool m_shown = false;
};

} // namespace printing
