#include "shell/shell_main.h"

#include <memory>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <QtCore/QSettings>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QApplication>

#include "data/windows/about_box.h"
#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/windows/master_editor.h"
#include "data/windows/master_form.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/progress_form.h"

#include "data/services.h"
#include "documents/entry/session/document_builder.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/bizonylat_muveletek.h"
#include "documents/registers/fo_bizonylatok_form.h"
#include "documents/registers/rules/sztorno_javitas.h"
#include "items/mennyisegi_egyseg_form.h"
#include "items/termekdij_form.h"
#include "shell/data_module.h"
#include "shell/download_form.h"
#include "shell/wire_bulk_items.h"
#include "shell/wire_importexport.h"
#include "shell/wire_items_list.h"
#include "shell/wire_accounting.h"
#include "shell/wire_labels.h"
#include "shell/wire_production.h"
#include "shell/wire_turnover.h"
#include "shell/wire_document_fill.h"
#include "shell/wire_forms.h"
#include "platform/core/termination_signals.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/window_placement.h"
#include "platform/widgets/date_edit_format.h"
#include "platform/widgets/window_front.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/delivery/szallito_layout.h"
#include "documents/registers/bizonylat_fordito_muveletek.h"
#include "documents/registers/rules/rendeles_lezaras_muvelet.h"
#include "printing/nyugtabizonylat.h"
#include "printing/window/csekk_nyomtatas_form.h"
#include "printing/window/ini_funct_report_formats.h"
#include "partners/kedvezmeny_form.h"
#include "partners/partner_csoport_form.h"
#include "partners/partner_csoport_kampany_form.h"
#include "partners/partner_form.h"
#include "partners/partner_pick.h"
#include "printing/print_settings.h"
#include "items/egysegarak_form.h"
#include "items/fajta_form.h"
#include "items/tetel_form.h"
#include "items/tetel_pick.h"
#include "shell/wire_items_win.h"
#include "masters/afa_kulcs_form.h"
#include "masters/besorolasok_form.h"
#include "masters/deviza_arfolyam_form.h"
#include "masters/deviza_form.h"
#include "masters/fizetesmod_form.h"
#include "masters/fokonyviszam_form.h"
#include "masters/irszkod_form.h"
#include "masters/iso_statusz_form.h"
#include "masters/mozgasnem_form.h"
#include "masters/munkalap_statuszok_form.h"
#include "masters/raktar_nevek_form.h"
#include "masters/szallitasmod_form.h"
#include "masters/uzletkoto_form.h"
#include "printing/window/report_init_form.h"
#include "printing/szamla_layout.h"
#include "shell/bm_form.h"
#include "shell/login_form.h"
#include "shell/menu_form.h"
#include "shell/menu_manager_form.h"
#include "shell/menu_table.h"
#include "shell/outside_programs.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"
#include "shell/wire_items_sub.h"
#include "shell/wire_mail.h"
#include "shell/wire_partners.h"
#include "shell/wire_runtime.h"
#include "shell/wire_stock_docs.h"
#include "shell/wire_quotes.h"
#include "shell/wire_orders.h"
#include "shell/wire_projects.h"
#include "shell/wire_correspondence.h"
#include "shell/wire_workgroup.h"
#include "shell/wire_settings.h"
#include "shell/wire_hotel.h"
#include "shell/wire_events_contracts.h"
#include "shell/wire_maintenance.h"
#include "shell/wire_stocktaking.h"
#include "shell/wire_tax.h"
#include "shell/wire_analyses.h"
#include "shell/wire_lists.h"
#include "shell/wire_cash.h"
#include "shell/wire_registers.h"
#include "shell/wire_lists_trade.h"
#include "shell/wire_custom.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/exception_handler.h"
#include "shell/local_server_start_form.h"
#include "shell/runtime_errors.h"
#include "data/mail_hooks.h"
#include "platform/mail/mail_queue.h"

namespace shell {

QString InstanceKey(const QString& database, const QString& host)
{
    const QByteArray name = (QStringLiteral("MyMutex_LM2007") + database + host).toUtf8();
    return QStringLiteral("lumaro-")
           + QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(32));
}

QString InstanceLockPath(const QString& key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + u'/' + key + QStringLiteral(".lock");
}

void BuildServices()
{
    app::Services& s = app::services();
    if (!s.printer) s.printer = std::make_shared<printing::BizonylatNyomtato>([]() -> TDM& { return shell::dataModule(); });
    // Outside programs start detached, with an argument list, never through
    // a shell.
    if (!s.startProcess)
        s.startProcess = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    // The updater the version check offers: downloaded, checked, started.
    if (!s.downloadUpdater) s.downloadUpdater = [] { return DownloadUpdaterShown(); };
    // The small window of the local server's start.
    if (!s.localServer.window) s.localServer.window = &LocalServerStartWindow;
}

namespace {

// A master window of the registry as its pick slot's picker.
template <typename Slot>
void wireMasterPicker(const QString& className)
{
    app::services().picker<Slot>() = std::make_shared<master::FormPicker>(
        [className] { return qobject_cast<master::MasterForm*>(Windows().Window(className)); });
}

// The item pickers go to the registered item window.
class RegisteredTetelValaszto : public items::TetelValaszto {
public:
    items::TetelPickEredmeny tetelKivalasztas(const items::TetelPickKeres& keres) override
    {
        auto* form = dynamic_cast<items::TTetelForm*>(Windows().Window(QStringLiteral("TTetelForm")));
        if (!form) {
            pick::showPickerMissing();
            return {};
        }
        return form->tetelKivalasztas(keres);
    }
};

// The master-table editor's list print: the list-report dialog on the
// user's stored layouts, previewing through the program's preview window.
void runListReport(const master::ListReportRequest& r)
{
    printing::PrintSettings settings = printing::machinePrintSettings();
    printing::TReport_Init_Form form(settings, IniFunct::ReportFormats, MenuForm);
    form.Handled_Report = r.report;
    form.HeaderBand = r.headerBand;
    form.QRBand_Detail = r.detailBand;
    form.SummaryBand = r.summaryBand;
    form.ReportType = r.reportMode;
    form.ReportNumber = r.reportNumber;
    form.saveReportFormat = [](int number) { IniFunct::SaveReportFormat(shell::dataModule().ZConnection, number); };
    form.preview = [](platform::report::Report& report) { report.PreviewModal(); };
    form.FormShow();
    form.exec();
}

// The cheque window's pickers: the partner and payment-method windows by
// their class names, once they are registered.
void wireCsekkPickers(printing::TCsekkNyomtatasForm& f)
{
    f.pickPartner = [](int current, const QString& nameFilter) {
        pick::PickRequest r;
        r.KeresettKod = current;
        r.presets.insert(QStringLiteral("KezdoNevSzuro"), nameFilter);
        r.presets.insert(QStringLiteral("partner_tipus"), -1); // any type
        r.presets.insert(QStringLiteral("hasznalatban"), 0);   // the first "in use" choice
        return pick::PartnerPicker::pick(r).KivalasztottKod.toInt();
    };
    f.pickFizetesmod = [](int current) {
        pick::PickRequest r;
        r.KeresettKod = current;
        return PickFromWindow(QStringLiteral("TFizetesmodForm"), r).KivalasztottKod.toInt();
    };
}

} // namespace

void RegisterWindows()
{
    WindowRegistry& reg = Windows();
    reg.RegisterWindow(QStringLiteral("TCsekkNyomtatasForm"),
                       [] {
                           auto* f = new printing::TCsekkNyomtatasForm(shell::dataModule());
                           wireCsekkPickers(*f);
                           return f;
                       },
                       [](QWidget* w, const MenuItemDef&) {
                           // Opened from the menu it prints for a period, not
                           // for one preset invoice.
                           static_cast<printing::TCsekkNyomtatasForm*>(w)->BizonylatKod = 0;
                       });
    reg.RegisterWindow(QStringLiteral("TMennyisegi_egysegForm"), OnDataModule<TMennyisegi_egysegForm>);
    reg.RegisterWindow(QStringLiteral("TTermekdijForm"), OnDataModule<TTermekdijForm>);
    wireMasterPicker<pick::MennyisegiEgysegPicker>(QStringLiteral("TMennyisegi_egysegForm"));
    wireMasterPicker<pick::TermekdijPicker>(QStringLiteral("TTermekdijForm"));
    reg.RegisterWindow(QStringLiteral("TRaktarmozgasForm"), OnDataModule<TRaktarmozgasForm>,
                       [](QWidget* w, const MenuItemDef& item) {
                           // An empty document of the item's kind, in the
                           // item's consignment mode.
                           auto* f = static_cast<TRaktarmozgasForm*>(w);
                           f->session().KulsoFeltoltes = false;
                           f->session().BizomanyosMod = item.bizomanyos;
                           f->pressTypeButton(item.kind);
                       });
    reg.RegisterWindow(QStringLiteral("TPartnerForm"), [] { return partners::CreatePartnerForm(shell::dataModule(), MenuForm); },
                       [](QWidget* w, const MenuItemDef&) { partners::PrepareFromMenu(w); });
    partners::WirePartnerPickers(
        [] { return static_cast<partners::TPartnerForm*>(Windows().Window(QStringLiteral("TPartnerForm"))); });
    reg.RegisterWindow(QStringLiteral("TPartner_csoportForm"), OnDataModule<partners::TPartner_csoportForm>);
    wireMasterPicker<pick::PartnerCsoportPicker>(QStringLiteral("TPartner_csoportForm"));
    reg.RegisterWindow(QStringLiteral("TKedvezmenyForm"), OnDataModule<partners::TKedvezmenyForm>);
    wireMasterPicker<pick::KedvezmenyPicker>(QStringLiteral("TKedvezmenyForm"));
    reg.RegisterWindow(QStringLiteral("Tpartner_csoport_tetel_kampanyForm"),
                       OnDataModule<partners::Tpartner_csoport_tetel_kampanyForm>);
    wireMasterPicker<pick::KampanyPicker>(QStringLiteral("Tpartner_csoport_tetel_kampanyForm"));
    reg.RegisterWindow(QStringLiteral("TFajtaForm"), OnDataModule<TFajtaForm>);
    app::services().picker<pick::FajtaPicker>() = std::make_shared<FajtaFormPicker>(
        [] { return static_cast<TFajtaForm*>(Windows().Window(QStringLiteral("TFajtaForm"))); });
    reg.RegisterWindow(QStringLiteral("TEgysegarakForm"), OnDataModule<TEgysegarakForm>);
    wireMasterPicker<pick::EgysegarPicker>(QStringLiteral("TEgysegarakForm"));
    // The item window, and the item pickers on it.
    reg.RegisterWindow(QStringLiteral("TTetelForm"), OnDataModule<items::TTetelForm>);
    app::services().itemPicker = std::make_shared<RegisteredTetelValaszto>();
    app::services().picker<pick::TetelPicker>() = std::make_shared<items::TetelPickSlotAdapter>();
    wireItemsWin(reg);
    wireItemsList(reg);
    wireBulkItems(reg);
    wireTurnover(reg);
    wirePartners(reg);
    wireDocumentFill(reg);
    wireForms(reg);
    wireLabels(reg);
    wireRuntime(reg);
    wireStockDocs(reg);
    wireTax(reg);
    wireQuotes(reg);
    wireStocktaking(reg);
    wireProduction(reg);
    wireOrders(reg);
    wireProjects(reg);
    wireCorrespondence(reg);
    wireWorkgroup(reg);
    wireSettings(reg);
    wireHotel(reg);
    wireEventsContracts(reg);
    wireAnalyses(reg);
    wireLists(reg);
    wireRegisters(reg);
    wireAccounting(reg);
    wireCash(reg);
    wireListsTrade(reg);
    wireImportExport(reg);
    wireCustom(reg);
    wireMaintenance(reg);
    // Warehouses, movement types and the reference tables.
    reg.RegisterWindow(QStringLiteral("Traktar_nevekForm"), OnDataModule<Traktar_nevekForm>);
    wireMasterPicker<pick::RaktarPicker>(QStringLiteral("Traktar_nevekForm"));
    reg.RegisterWindow(QStringLiteral("TMozgasnemForm"), OnDataModule<TMozgasnemForm>);
    wireMasterPicker<pick::MozgasnemPicker>(QStringLiteral("TMozgasnemForm"));
    reg.RegisterWindow(QStringLiteral("TFizetesmodForm"), OnDataModule<TFizetesmodForm>);
    reg.RegisterWindow(QStringLiteral("TAFAkulcsForm"), OnDataModule<TAFAkulcsForm>);
    reg.RegisterWindow(QStringLiteral("TDevizaForm"), OnDataModule<TDevizaForm>);
    reg.RegisterWindow(QStringLiteral("TUzletkotoForm"), OnDataModule<TUzletkotoForm>);
    reg.RegisterWindow(QStringLiteral("TISO_statuszForm"), OnDataModule<TISO_statuszForm>);
    reg.RegisterWindow(QStringLiteral("TMunkalapStatuszokForm"), OnDataModule<TMunkalapStatuszokForm>);
    reg.RegisterWindow(QStringLiteral("TfokonyviszamForm"), OnDataModule<TfokonyviszamForm>);
    reg.RegisterWindow(QStringLiteral("TBesorolasokForm"), OnDataModule<TBesorolasokForm>);
    reg.RegisterWindow(QStringLiteral("TIrszkodForm"), OnDataModule<TIrszkodForm>);
    reg.RegisterWindow(QStringLiteral("TszallitasmodForm"), OnDataModule<TszallitasmodForm>);
    reg.RegisterWindow(QStringLiteral("TDeviza_arfolyamForm"), OnDataModule<TDeviza_arfolyamForm>);
    // The reference pickers of the document header and of each other.
    wireMasterPicker<pick::FizetesmodPicker>(QStringLiteral("TFizetesmodForm"));
    wireMasterPicker<pick::SzallitasmodPicker>(QStringLiteral("TszallitasmodForm"));
    wireMasterPicker<pick::DevizaPicker>(QStringLiteral("TDevizaForm"));
    wireMasterPicker<pick::FokonyviszamPicker>(QStringLiteral("TfokonyviszamForm"));
    // The partner window's ISO-status and settlement pickers.
    wireMasterPicker<pick::IsoStatuszPicker>(QStringLiteral("TISO_statuszForm"));
    wireMasterPicker<pick::IranyitoszamPicker>(QStringLiteral("TIrszkodForm"));
    WireItemRecordWindows();
    // The main documents window, opened for the menu item's kind; the agent
    // filter picks from the agent master.
    reg.RegisterWindow(QStringLiteral("TFoBizonylatok_Form"),
                       OnDataModule<documents::registers::TFoBizonylatok_Form>,
                       [](QWidget* w, const MenuItemDef& item) {
                           auto* f = static_cast<documents::registers::TFoBizonylatok_Form*>(w);
                           f->Fajta = item.kind;
                           f->setToolTip(item.Caption());
                       });
    wireMasterPicker<pick::UzletkotoPicker>(QStringLiteral("TUzletkotoForm"));
    reg.RegisterWindow(QStringLiteral("TMenuManagerForm"), [] { return new TMenuManagerForm(*MenuForm); });
    reg.RegisterWindow(QStringLiteral("TBMForm"), [] { return new TBMForm(*MenuForm); });
    reg.RegisterAction(QStringLiteral("DownloadUpdater"), [](const MenuItemDef&) {
        if (!platform::ui::confirm(
                QStringLiteral("A program interneten keresztül közvetlenül frissíthető!\rA frissítés során a Velkoran "
                               "Rendszer 2020 az adatok megtartása mellett kerül lecserélésre."),
                QStringLiteral("Frissítés letöltés")))
            return;
        const auto& t = IniFunct::MainTable;
        shell::dataModule().AddLogItem(QStringLiteral("FRISSÍTÉS"),
                                   QStringLiteral("UserID: ") + t.UserId + QStringLiteral(" CurrentIP: ") + t.PublicIP
                                       + QStringLiteral(" CurrentLocalIP: ") + t.LocalIP
                                       + QStringLiteral(" Frissítés előtti verzió: V") + IniFunct::GetExeVersion());
        // A started updater replaces the program: this one ends.
        if (DownloadUpdaterShown()) {
            shell::dataModule().ZConnection.disconnect();
            QCoreApplication::exit(0);
        }
    });
    reg.RegisterAction(QStringLiteral("RemoteSupport"), [](const MenuItemDef&) { RunRemoteSupport(); });
    reg.RegisterAction(QStringLiteral("pgAdmin"), [](const MenuItemDef&) { RunPgAdmin(); });
    master::setListReportRunner(runListReport);
    reg.RegisterAction(QStringLiteral("TAboutBox"), [](const MenuItemDef&) {
        // The about box is shown without waiting; one instance for the run.
        static QPointer<TAboutBox> box;
        if (!box) box = new TAboutBox;
        box->show();
        box->raise();
    });
}

namespace {

// Raises the running instance's main window when a later start knocks, and
// tells the later start so.
class InstanceServer : public QLocalServer {
public:
    explicit InstanceServer(const QString& key)
    {
        QLocalServer::removeServer(key);
        connect(this, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                if (!MenuForm) {
                    s->disconnectFromServer();
                    continue;
                }
                MenuForm->setWindowState((MenuForm->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
                MenuForm->show();
                MenuForm->raise();
                MenuForm->activateWindow();
                // The later start closes the line once it has read the
                // answer: closing it here could drop the answer unread.
                s->write("raised\n");
                s->flush();
            }
        });
        listen(key);
    }
};

// Knocks on the running instance; true when it raised its main window. A
// running instance busy with a long step answers late: it is waited for.
bool raiseRunningInstance(const QString& key)
{
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(2000)) return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(1000);
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(10000)) answer += socket.readAll();
    answer += socket.readAll();
    return answer.startsWith("raised");
}

} // namespace

int ShellMain(const QStringList& arguments)
{
    BuildServices();
    app::Services& outside = app::services();
    IniFunct::ReadDatabaseSettings();
    const auto& t = IniFunct::MainTable;
    // One instance per database and host. A lock left by a crashed
    // instance (its process is gone) is taken over.
    const QString key = InstanceKey(t.Database, t.Host);
    QLockFile lock(InstanceLockPath(key));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        if (raiseRunningInstance(key))
            platform::ui::showMessage(QStringLiteral("A program egyszerre csak egy példányban futhat !"));
        return 0;
    }
    InstanceServer server(key);
    // Ended by a signal, the program closes down as after its window's
    // close: the windows, the connection, then the local server it started.
    platform::TerminationSignals terminationSignals;
    const bool printer = outside.installedPrinters ? IniFunct::CheckPrinter(outside.installedPrinters())
                                                 : IniFunct::CheckPrinter();
    if (!printer) return 0;
    // First stage: nothing here touches the database.
    TMenuForm::SetArguments(arguments);
    auto menuForm = std::make_unique<TMenuForm>();
    auto splash = std::make_unique<TAboutBox>();
    if (outside.startLocalPgServer) outside.startLocalPgServer();
    else IniFunct::StartLocalPgServer();
    Progress_Form();
    int code = 0;
    {
        auto dm = std::make_unique<TDM>();
        dm->Startup.SetSplash(splash.get());
        const TDMStartOutcome outcome = dm->DataModuleCreate();
        dm->Startup.SetSplash(nullptr);
        splash->hide();
        if (!terminationSignals.received() && outcome == TDMStartOutcome::Connected && dm->ZConnection.isConnected()
            && dm->CheckProgramVersion()) {
            QApplication::setApplicationDisplayName(QStringLiteral("Velkoran Rendszer 2020"));
            // Windows open at their design size within the screen, centred,
            // and then where each user left them.
            const auto placementFile = [] {
                return IniFunct::UserSettingsDir() + QStringLiteral("Lumaro_windows.ini");
            };
            platform::ui::WindowPlacement placement(
                {[placementFile](const QString& window) {
                     QSettings s(placementFile(), QSettings::IniFormat);
                     return s.value(IniFunct::MainTable.UserId + u'/' + window).toRect();
                 },
                 [placementFile](const QString& window, const QRect& geometry) {
                     if (IniFunct::MainTable.UserId.isEmpty()) return;
                     QSettings s(placementFile(), QSettings::IniFormat);
                     s.setValue(IniFunct::MainTable.UserId + u'/' + window, geometry);
                 }});
            qApp->installEventFilter(&placement);
            // Date fields show "2026.12.17.", whatever the system's locale.
            platform::ui::DateEditFormat dateFormat;
            qApp->installEventFilter(&dateFormat);
            // What a window opens comes in front of it, also when the opener
            // stays on top; a box a run shows stands above its progress.
            platform::ui::WindowFront front;
            qApp->installEventFilter(&front);
            RegisterWindows();
            InstallErrorHandler();
            // Waking from sleep checks the server connection.
            ResumeWatcher resume;
            // Other windows build documents through the entry window's
            // builder; saved documents print through the dispatcher.
            documents::entry::installDocumentBuilder(*dm);
            documents::registers::InstallSztornoMasolas();
            documents::registers::InstallAdatlapokMuveletek();
            printing::InstallSzamlaLayouts();
            documents::registers::InstallForditoProjektCsere();
            documents::registers::InstallRendelesLezaras();
            printing::InstallExportNyugtaLayouts();
            printing::InstallSzallitoLayouts();
            const auto mailSender = StartMailSender();
            menuForm->RefreshAvailability();
            Windows().CreateAll();
            auto login = std::make_unique<TLoginForm>(menuForm.get());
            menuForm->SetLoginForm(login.get());
            menuForm->showMaximized();
            if (outside.running) QTimer::singleShot(0, [&outside] { outside.running(); });
            // A signal that came during the start ends the program at once.
            if (!terminationSignals.received()) code = QApplication::exec();
            menuForm->SetLoginForm(nullptr);
            menuForm->hide();
            Windows().DestroyWindows();
            platform::ui::setExceptionHandler({});
            dmmail::hooks().queued = {};
        }
    }
    // The main window's background jobs end with it: no session of this
    // program is left when the server is asked who else uses it.
    menuForm.reset();
    if (outside.stopLocalPgServer) outside.stopLocalPgServer();
    else IniFunct::StopLocalPgServer();
    return code;
}

} // namespace shell
