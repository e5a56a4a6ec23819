#pragma once

#include <map>

#include <functional>
#include <vector>

#include <QtWidgets/QDialog>

#include "platform/decimal/decimal.h"
#include "platform/report/report.h"
#include "printing/print_settings.h"
#include "printing/report_formats.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace printing {

// The list-report dialog ("Nyomtatást vezérlő panel"): a list window hands
// over its report's header, detail and summary bands; the dialog lets the
// user choose and order the columns (linked across the bands by equal tags),
// the paper, orientation, margins and printer, measures every record to
// size the columns, and previews, exports or copies the list.
//
// Widths are in 96-dpi pixels, as the layouts are drawn. A header label's
// `cursor` holds its column marker (-3: never a column, -21: always ticked
// when a stored layout is restored, other values below 1: an ordinary
// column; after the first preparation: the column's base width).
class TReport_Init_Form : public QDialog {
    Q_OBJECT
public:
    TReport_Init_Form(PrintSettings& settings, ReportFormats& formats, QWidget* parent = nullptr);

    // Bound by the caller before each use.
    platform::report::Report* Handled_Report = nullptr;
    platform::report::Band* HeaderBand = nullptr;
    platform::report::Band* QRBand_Detail = nullptr;
    platform::report::Band* QRBand_Detail_G = nullptr;
    platform::report::Band* SummaryBand = nullptr;
    QString ReportType = QStringLiteral("Normal");
    int ReportNumber = 1;

    QListWidget* CheckListBox_Fields = nullptr;
    QComboBox* ComboBoxPrinter = nullptr;
    QComboBox* ComboBox_Meret = nullptr;
    QRadioButton* SpeedButton_allo = nullptr;
    QRadioButton* SpeedButton_fekvo = nullptr;
    QSpinBox* SpinEditPeldany = nullptr;
    QLineEdit* Edit_JM = nullptr;
    QLineEdit* Edit_BM = nullptr;
    QLineEdit* Edit_FM = nullptr;
    QLineEdit* Edit_AM = nullptr;
    QCheckBox* CheckBox_EmptyCol = nullptr;
    QAction* MindetKijelol = nullptr;
    QAction* MindetTorli = nullptr;
    QAction* Alapertelmezett = nullptr;
    QAction* Elonezet = nullptr;
    QAction* Export = nullptr;
    QAction* Export_clip = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Oszlop_tulajdonsagok = nullptr;

    void setOutput(PrintOutput* out) { m_out = out; }
    // Messages to the user (tests answer them).
    std::function<void(const QString& text, const QString& caption)> showMessage;
    // The list's store of layouts for the user (saved on preview and file export).
    std::function<void(int reportNumber)> saveReportFormat;
    // Opens the preview of the prepared report.
    std::function<void(platform::report::Report&)> preview;
    // Asks for the export file name; empty = cancelled.
    std::function<QString()> askExportFile;

    void FormShow();
    void AlapertelmezettExecute();
    void PageSet(const QString& Paper, const QString& Orientation, int Copies);
    void Refresh_CrossTables(platform::report::Band* band);
    // Lays the columns out; true when there was a record and no abort.
    bool ReportPrepare();
    void ElonezetExecute();
    void ExportExecute();
    bool csvExport(const QString& FileName);
    bool xlsExport(const QString& FileName);
    // What "Exportálás vágólapra" puts on the clipboard.
    QString clipboardText();
    void Export_clipExecute();
    void KilepesExecute();
    // Opens the column-properties dialog for the selected column (the first
    // when none is selected); `showProperties` shows it (modal by default).
    void Oszlop_tulajdonsagokExecute();
    std::function<void(QDialog&)> showProperties;

    // The column list: header label and ticked state, in print order.
    struct Item {
        platform::report::Control* header;
        bool checked;
    };
    std::vector<Item> items() const;
    // Width (pixels) each listed column got at the last preparation.
    const std::vector<int>& columnWidths() const { return m_widths; }

private:
    // The printer the window starts on, shown in the printer list.
    void kezdoNyomtato();
    void addItem(platform::report::Control* header, bool checked);
    platform::report::Control* detailOf(int tag) const;
    platform::report::Control* summaryOf(int tag) const;
    ReportFormat& format() { return m_formats[ReportNumber]; }
    void applyPage();
    double bandWidthPx() const;

    PrintSettings& m_settings;
    ReportFormats& m_formats;
    PrintOutput* m_out;
    QMap<int, platform::report::Control*> m_headerMap, m_detailMap, m_summaryMap;
    std::vector<int> m_widths;
    // The point size each column control had before the columns were first
    // narrowed to fit the page.
    std::map<const platform::report::Control*, double> m_baseFontSizes;
    // The place every other control had before the page was first set, and
    // what fitPage makes of it for the page set now.
    std::map<const platform::report::Control*, QRectF> m_baseGeometry;
    void fitPage(const std::vector<Item>& columns);
    const platform::report::Report* m_fontsOf = nullptr;
    bool m_abort = false;
    bool m_preparing = false;
};

// Text of a data field as the list shows it (no mask: the field's own text).
QString listFieldText(const QVariant& value);

} // namespace printing
