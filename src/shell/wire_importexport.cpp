/*
 * Registers the import, export and migration windows and installs the runners through which the
 * master windows start an export or import. A runner gets a request, finds the window that fits,
 * copies the request into it and shows it modally. The master windows thus need no knowledge of
 * the concrete import and export forms.
 */
#include "shell/wire_importexport.h"

#include "data/dm_connection.h"
#include "data/windows/master_form.h"
#include "data/windows/rules/master_editor.h"
#include "importexport/window/arjegyzek_betoltes_form.h"
#include "importexport/window/export_ablak_form.h"
#include "importexport/window/import_dialog_form.h"
#include "importexport/window/tetel_import_form.h"
#include "importexport/window/univerzalis_import_xlsbol_form.h"
#include "importexport/migrations/window/egyedi_62_pelsor2000_import_form.h"
#include "importexport/migrations/window/egyedi_63_tovik2003_import_form.h"
#include "importexport/migrations/window/gkl_halmaszegi_import_vegleges_form.h"
#include "partners/partner_actions.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireImportExport(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TForm_export_ablak"), OnMainConnection<TForm_export_ablak>);
    reg.RegisterWindow(QStringLiteral("Tuniverzalis_import_xlsbolForm"), OnDataModule<Tuniverzalis_import_xlsbolForm>);
    reg.RegisterWindow(QStringLiteral("TImport_dialogForm"), OnMainConnection<TImport_dialogForm>);
    // Items and prices from a supplier's files.
    reg.RegisterWindow(QStringLiteral("Ttetel_importForm"), OnDataModule<importexport::Ttetel_importForm>);
    // These two supplier-file windows live in namespace importexport, unlike the other forms
    // registered here; the key leaves the namespace out.
    reg.RegisterWindow(QStringLiteral("Tarjegyzek_betoltesForm"), OnDataModule<importexport::Tarjegyzek_betoltesForm>);
    // The migrations from older programs.
    reg.RegisterWindow(QStringLiteral("TEGYEDI_62_pelsor2000_importForm"),
                       OnDataModule<TEGYEDI_62_pelsor2000_importForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_63_tovik2003_importForm"),
                       OnDataModule<TEGYEDI_63_tovik2003_importForm>);
    reg.RegisterWindow(QStringLiteral("TGKL_halmaszegi_import_veglegesForm"),
                       OnDataModule<TGKL_halmaszegi_import_veglegesForm>);

    // The request is handed over before ShowModal, so the window opens with its data in place.
    // Without the window the export silently doesn't start.
    master::setExportRunner([](const master::ExportRequest& request) {
        auto* w = qobject_cast<TForm_export_ablak*>(Windows().Window(QStringLiteral("TForm_export_ablak")));
        if (!w) return;
        w->setRequest(request);
        ShowModal(w);
    });
    master::setImportRunner([](const master::ImportRequest& request) {
        // A Paradox or dBase table goes into the table behind the caller's query.
        if (request.desktopTable) {
            auto* w = qobject_cast<TImport_dialogForm*>(Windows().Window(QStringLiteral("TImport_dialogForm")));
            // The request carries a general dataset, but this window writes through a
            // platform::db::Query. For any other kind, or a null dataset, the cast gives null and
            // nothing opens.
            auto* query = dynamic_cast<platform::db::Query*>(request.dataset);
            if (!w || !query) return;
            w->StorageZQuery = query;
            w->TorlesJog = request.mayDelete;
            ShowModal(w);
            // Ends the desktop-table case here; without it the spreadsheet import would open as
            // well.
            return;
        }
        auto* w = qobject_cast<Tuniverzalis_import_xlsbolForm*>(
            Windows().Window(QStringLiteral("Tuniverzalis_import_xlsbolForm")));
        if (!w) return;
        // The import works on the caller's own dataset and connection, so both must stay valid
        // while the window is open. The fields are set again on each run, which replaces those of
        // an earlier request.
        w->ImportDataSet = request.dataset;
        w->ImportConnection = request.conn;
        w->NeverImported = request.neverImported;
        ShowModal(w);
    });
    // The partner window's import goes into its own list's rows.
    partners::partnerAblakok().import = [] {
        // The partner window is only looked up, not shown: its editor starts the import itself.
        // The cast to the base class MasterForm is enough, since editor() belongs to it.
        if (auto* w = qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TPartnerForm"))))
            w->editor().importRows();
    };
}

} // namespace shell
