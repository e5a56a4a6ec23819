/*
 * Registers the label windows, ties the staging window to printing and import through callbacks,
 * and installs the layout picker. Document lines and the item window both stage labels through
 * stage(), which opens one shared add-item dialog; they differ in how the number of copies is
 * found.
 */
#include "shell/wire_labels.h"

#include "data/dm_connection.h"
#include "data/services.h"
#include "data/windows/master_form.h"
#include "data/windows/master_editor.h"
#include "documents/entry/session/entry_windows.h"
#include "items/tetel_ablakok.h"
#include "printing/labels/cimke_picker.h"
#include "printing/labels/window/cimke_forms.h"
#include "printing/labels/window/designer_form.h"
#include "printing/labels/window/report_designer_cimkek_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

using printing::labels::TReport_cimke_ujtetelForm;

// The add-item dialog on an item with a number of copies, modally.
void stage(int tetelKod, int peldany)
{
    auto* f = qobject_cast<TReport_cimke_ujtetelForm*>(Windows().Window(QStringLiteral("TReport_cimke_ujtetelForm")));
    if (!f) return;
    // The item and copies must be set first, because exec() returns only when the dialog is
    // closed.
    f->SetTetel(tetelKod, peldany);
    f->exec();
}

} // namespace

void wireLabels(WindowRegistry& reg)
{
    using namespace printing::labels;
    reg.RegisterWindow(QStringLiteral("TDesignerForm"), OnMainConnection<TDesignerForm>);
    reg.RegisterWindow(QStringLiteral("TReportDesigner_CimkekForm"), OnDataModule<TReportDesigner_CimkekForm>);
    reg.RegisterWindow(QStringLiteral("TReport_cimke_ujtetelForm"), OnDataModule<TReport_cimke_ujtetelForm>);
    reg.RegisterWindow(QStringLiteral("TReport_cimke_nyomtatasForm"), OnDataModule<TReport_cimke_nyomtatasForm>);
    reg.RegisterWindow(QStringLiteral("TReport_cimke_elokeszitestarForm"), [] {
        // This window needs more than its constructor argument, so it has its own factory: both
        // callbacks are set before the registry receives the form.
        auto* f = new TReport_cimke_elokeszitestarForm(shell::dataModule());
        f->openPrintWindow = [] { ShowModal(Windows().Window(QStringLiteral("TReport_cimke_nyomtatasForm"))); };
        // The spreadsheet import writes its rows into the staging table.
        f->openImport = [](platform::db::Dataset& target) {
            master::ImportRequest r;
            // The request holds a plain pointer to the caller's dataset, not a copy, so the rows
            // land in that dataset and it must stay alive during the import.
            r.dataset = &target;
            master::runImport(r);
        };
        return f;
    });
    // The picker holds a function, not a window, so the layout window is looked up when the
    // function runs.
    app::services().picker<CimkePicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TReportDesigner_CimkekForm")));
    });
    // A document line stages its quantity, halves to even; the item window one label.
    documents::entry::entryWindows().cimkeRogzites = [](int tetelKod, const platform::Decimal& mennyiseg) {
        // peldanySzam() turns the decimal quantity into the whole number of copies that stage()
        // takes.
        stage(tetelKod, peldanySzam(mennyiseg));
    };
    // The second argument is ignored and the count is fixed at 1.
    items::tetelAblakok().cimkeRogzites = [](int tetelKod, int) { stage(tetelKod, 1); };
}

} // namespace shell
