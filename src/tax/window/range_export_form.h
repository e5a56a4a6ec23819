#pragma once

// The frame of the windows that write the invoices of an issue-date or a
// document-number range to a file for the tax authority: the range panel,
// the question for the file, the clock of the defaults, and "Start",
// "Segítség" (F1) and "Kilépés" on the export bar.

#include <functional>

#include <QtCore/QDateTime>

#include "data/windows/dm_form.h"
#include "tax/audit_export.h"
#include "tax/window/invoice_range_panel.h"

class TDM;

class QDateEdit;
class QLineEdit;
class QVBoxLayout;

namespace tax {

class RangeExportForm : public DmForm {
    Q_OBJECT
public:
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_bizonylatszam1 = nullptr;
    QLineEdit* Edit_bizonylatszam2 = nullptr;
    QAction* Start = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // The clock of the defaults and of the export date (tests fix it).
    std::function<QDateTime()> clock;
    // Asks for the file to write ("Az adatszolgáltatás helye"); empty:
    // cancelled. Tests put their own in its place.
    std::function<QString()> SaveDialog1;

    // The selection the controls hold.
    virtual AuditSelection CurrentSelection() const = 0;
    virtual void StartExecute() = 0;

protected:
    RangeExportForm(TDM& dm, QWidget* parent, const QString& name, const QString& title);

    // The range panel, its radio buttons named as given, with the export bar
    // above it (`barFirst`) or below it; returns the window's layout.
    QVBoxLayout* epit(const char* dateRadio, const char* numberRadio, bool barFirst);
    // The user's look and the range's defaults.
    void FormShow() override;
    QDateTime now() const;
    InvoiceRangePanel m_range;
};

} // namespace tax
