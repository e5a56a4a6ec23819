#pragma once

// What the program reaches beyond its rules through: the document printer,
// where paper copies go, the print clock, the print dispatcher's windows,
// outside programs, the updater, the local database server, how a filled
// copy reaches the user, and the outside steps of the main routine. The shell builds the parts it leaves unset at its start
// (shell::BuildServices); tests fill the parts they replace before that, or
// instead of it. One object, so that a test sees in one place what it
// replaced and resets it in one assignment (`app::services() = {}`).

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/ini_funct_print.h"
#include "data/ini_funct_process.h"
#include "data/message_box.h"

namespace printing {
class PrintOutput;
class BizonylatLayout;
struct ArajanlatOpciok;
} // namespace printing
namespace docbuild {
class DocumentBuilder;
}
namespace pick {
class Picker;
struct PartnerPickRequest;
struct PartnerPickResult;
} // namespace pick
namespace items {
class TetelValaszto;
}
namespace egyedvalaszto {
struct EgyedSor;
}
namespace IniFunct {
class NyomtatvanyAblakok;
}

namespace app {

struct Services {
    // Prints and previews saved documents and drafts (null: nothing is
    // printed; see IniFunct::PrintBizonylat).
    std::shared_ptr<IniFunct::DocumentPrinter> printer;

    // Answers the data services' boxes in place of the dialog service
    // (unset: the dialog service; see IniFunct::ShowBox). A program without
    // windows, or a test that answers with Qt's box buttons
    // (IniFunct::QtBoxAnswer), sets it.
    IniFunct::BoxAnswer boxAnswer;
    // Shows a formula's error to the user (unset: the error box of the
    // window side; see IniFormula::CalcFormula).
    std::function<void(const QString& message)> formulaError;
    // The windows of a user-defined form's print: pick, variables, preview
    // (null: the notice that this version lacks them; see
    // IniFunct::PrintNyomtatvany).
    std::shared_ptr<IniFunct::NyomtatvanyAblakok> nyomtatvanyAblakok;
    // The status texts of the start-up splash while it is on screen (unset:
    // nowhere); TDM::SetSplash sets and clears it.
    std::function<void(const QString& text)> splashStatus;
    // Chooses one of the listed units of an item for a document line: its
    // index, -1 for none (unset: the stand-in list window; see
    // egyedvalaszto::Valaszt).
    std::function<int(const QList<egyedvalaszto::EgyedSor>& egyedek, int tetelKod, int raktarKod, int rmKod)>
        unitPicker;

    // Prints (paper: at once, without the print dialog) or previews the
    // request's cash voucher (unset: nothing is printed; this version has no
    // voucher layout). CashService::Print_Penztarbizonylat decides whether a
    // booking's print is due.
    std::function<void(const IniFunct::PrintRequest& request)> voucherPrinter;

    // Where paper copies of the invoice and receipt layouts go (null: CUPS).
    printing::PrintOutput* printOutput = nullptr;
    // The clock of the layouts' print-time fields (invalid: now).
    QDateTime printTime;
    // Told of each page layout an invoice print makes, by the layout's class
    // name and copy number (unset: nobody listens).
    std::function<void(const QString& layout, int copy)> invoiceLaidOut;
    // The dot-matrix module's invoice and delivery-note print (paper) and
    // screen view (preview) of the request's document or draft (unset: the
    // notice that this version lacks it).
    std::function<void(const IniFunct::PrintRequest& request)> matrixInvoice;
    std::function<void(const IniFunct::PrintRequest& request)> matrixDeliveryNote;
    // The quote options dialog: nothing when cancelled (unset: the notice).
    std::function<std::optional<printing::ArajanlatOpciok>()> quoteOptions;
    // Prints or previews the layouts one after the other as one job (unset:
    // each layout is printed or previewed in turn).
    std::function<void(const QList<printing::BizonylatLayout*>& reports, bool nyomtat, const QString& printer)>
        compositeRunner;

    // The windows that let the user choose a row for another window: the
    // picker behind each pick slot (pick::PickSlot), the partner window and
    // the item window in pick mode. The shell wires them as it registers its
    // windows; tests wire fakes (unset: the shared notice, nothing chosen).
    //   app::services().picker<pick::MozgasnemPicker>() = std::make_shared<...>(...);
    std::map<const void*, std::shared_ptr<pick::Picker>> pickers; // by PickSlot::key()
    template <typename Slot>
    std::shared_ptr<pick::Picker>& picker()
    {
        return pickers[Slot::key()];
    }
    std::function<pick::PartnerPickResult(const pick::PartnerPickRequest&)> partnerPick;
    std::shared_ptr<items::TetelValaszto> itemPicker;

    // How a filled copy, credit note or correction reaches the user (unset:
    // the entry window shown modally).
    std::function<void(docbuild::DocumentBuilder& builder)> finishCopy;

    // Starts an outside program without waiting, with an argument list and
    // never through a shell; false when it could not be started (unset:
    // nothing is started). The shell starts it detached.
    std::function<bool(const QString& program, const QStringList& arguments)> startProcess;
    // Downloads, checks and starts the updater the version check offers;
    // false when it could not (unset: there is no updater).
    std::function<bool()> downloadUpdater;
    // The local server's start: the small window shown meanwhile, the test
    // connection and the wait between the tries (each unset: none, a real
    // connection, a real wait).
    IniFunct::LocalServerHooks localServer;

    // The main routine's outside steps (shell::ShellMain).
    // The local database server's start and stop (unset: the program's own
    // local server, when the settings name this machine).
    std::function<void()> startLocalPgServer;
    std::function<void()> stopLocalPgServer;
    // The installed printers of the printer check (unset: ask CUPS).
    std::function<QStringList()> installedPrinters;
    // Called once the main window is shown and the loop is about to run
    // (tests drive the program from here).
    std::function<void()> running;
};

// The program's one services object.
Services& services();

} // namespace app
