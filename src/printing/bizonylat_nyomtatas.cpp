/*
 * Carries a print request from a document's key to paper or screen. PrintBizonylat reads the kind
 * the document prints as and the settings, ValasztLayout turns them into a choice, and dispatch
 * acts on it, creating the layout by class name or handing over to a service. One process-wide
 * state holds the layout factories, the last quote options and the owners of the custom layouts,
 * so a factory has to be registered before a print asks for it. A choice of Semmi ends the request
 * silently, while a class name with no factory shows the notice.
 */
#include "printing/bizonylat_nyomtatas.h"

#include <QtCore/QDir>
#include <QtCore/QHash>

#include "data/dm_connection.h"
#include "data/print_support.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "data/services.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "printing/print_settings.h"
#include "printing/szamla_layout.h"

namespace printing {

namespace {


// What the program registered with the dispatcher.
struct State {
    QHash<QString, LayoutFactory> registry;
    ArajanlatOpciok arajanlatOpciok;
    QHash<int, QStringList> egyediTulajdonosok;
};

// Built on the first call, so registration works even from another file's static initialiser,
// whatever order those run in.
State& state()
{
    static State s;
    return s;
}

void notAvailable()
{
    platform::ui::showMessage(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
}

// A layout this version does not have yet.
class NemElerhetoLayout : public BizonylatLayout {
public:
    void Print_all(bool) override { notAvailable(); }
    void Print() override { notAvailable(); }
    void Preview() override { notAvailable(); }
};

// Leaves archiv and szamla false; the invoice branch of ValasztLayout sets them itself. Without a
// key the print goes to CurrentPrinter.
NyomtatasValasztas layout(const QString& name, const char* printerKulcs = nullptr)
{
    NyomtatasValasztas v;
    v.ut = NyomtatasValasztas::Ut::Layout;
    v.layout = name;
    if (printerKulcs) v.printerKulcs = QString::fromLatin1(printerKulcs);
    return v;
}

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;
using ::kinds::PrintRole;

// The kind the request's document prints as, its own and its source's read
// together: a picking print of a main document made from a picking one
// prints as that picking kind.
int printedKind(TDM& dm, const IniFunct::PrintRequest& call)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(
        (call.draft ? QStringLiteral("SELECT bizonylat_fajta, forras_bizonylat_fajta FROM _prev_raktar_mozgas_fej")
                    : QStringLiteral("SELECT bizonylat_fajta, forras_bizonylat_fajta FROM raktar_mozgas_fej"))
            + QStringLiteral(" WHERE kod = $1::integer"),
        {qlonglong(call.kod)});
    const auto at = [&](int c) { return r.rowCount() > 0 && !r.isNull(0, c) ? int(r.asInteger(0, c)) : 0; };
    const int kind = at(0);
    // The source's kind replaces the document's only if it is strictly above Komissio while the
    // document's own is below; a source of exactly Komissio leaves the document's kind.
    if (call.role == PrintRole::Picking && kind < Fajta::Komissio && at(1) > Fajta::Komissio) return at(1);
    return kind;
}

// Maps the keys ValasztLayout puts into printerKulcs to this workstation's settings. A key added
// there needs a line here, since an unknown one comes back empty and the print goes to
// CurrentPrinter.
QString machineValue(const QString& key)
{
    const IniFunct::TMainTable& t = IniFunct::MainTable;
    if (key == QLatin1String("PrinterNyugta")) return t.PrinterNyugta;
    if (key == QLatin1String("PrinterSzallito")) return t.PrinterSzallito;
    if (key == QLatin1String("PrinterSzamla")) return t.PrinterSzamla;
    if (key == QLatin1String("PrinterKomissio")) return t.PrinterKomissio;
    return {};
}

// The printer of a name: itself when installed, else the system's default.
QString installedOrDefault(const QString& name)
{
    if (name.isEmpty()) return {};
    return printerIndex(defaultPrintOutput().installedPrinters(), name) < 0 ? QString() : name;
}

// The owner's tax number and the firm's five layout settings, in one read;
// a setting that is missing or not a number keeps its default.
NyomtatasKornyezet readEnvironment(TDM& dm)
{
    NyomtatasKornyezet env;
    // The one-row subquery with LEFT JOIN ON true yields a row even if _setup_main is empty, so
    // the tax number still arrives and the settings come as nulls. The columns are read by
    // position, 0 to 5, so the select list and the calls below must change together.
    const platform::db::Result r = mainConnectionOf(dm).exec(QStringLiteral(
        "SELECT (SELECT adoszam FROM tulajdonos LIMIT 1) AS adoszam, s.nyugta_bizonylat_formatum::text,"
        " s.szallito_bizonylat_formatum::text, s.szamla_bizonylat_formatum::text,"
        " s.arajanlat_bizonylat_formatum::text, s.egyedi_layoutok::text"
        "  FROM (SELECT 1) one LEFT JOIN (SELECT * FROM _setup_main LIMIT 1) s ON true"));
    const auto text = [&](int c) { return r.rowCount() > 0 && !r.isNull(0, c) ? r.asString(0, c) : QString(); };
    // Only null or text that is not a number falls back. A null delivery-note format becomes 3,
    // but a stored 0 stays 0, and ValasztLayout has no layout for that code.
    const auto number = [&](int c, int otherwise) {
        bool ok = false;
        const int n = text(c).toInt(&ok);
        return ok ? n : otherwise;
    };
    env.tulajdonosAdoszam = text(0);
    env.nyugta_bizonylat_formatum = number(1, 1);
    env.szallito_bizonylat_formatum = number(2, 3);
    env.szamla_bizonylat_formatum = number(3, 3);
    env.arajanlat_bizonylat_formatum = number(4, 3);
    for (const QString& szam : text(5).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = szam.trimmed().toInt(&ok);
        if (ok) env.egyediLayoutok << n;
    }
    const IniFunct::TMainTable& t = IniFunct::MainTable;
    env.PrinterSzamlaFormat = t.PrinterSzamlaFormat.isEmpty() ? QStringLiteral("0") : t.PrinterSzamlaFormat;
    env.PrinterSzamla_MATRIX = t.PrinterSzamla_MATRIX;
    env.PrinterSzallito_MATRIX = t.PrinterSzallito_MATRIX;
    return env;
}

// The quote with its options: the cover and the text pages go before the
// quote as one composite job when either is ticked.
void printQuoteWithOptions(TDM& dm, int kod, int prev, bool nyomtat, const QString& printer)
{
    const auto& dialog = app::services().quoteOptions;
    if (!dialog) {
        notAvailable();
        return;
    }
    auto quote = CreateLayout(QStringLiteral("TQuickRep_arajanlat"), dm);
    auto cover = CreateLayout(QStringLiteral("TQuickRep_arajanlat_fedel"), dm);
    auto texts = CreateLayout(QStringLiteral("TQuickRep_arajanlat_megjegyzes"), dm);
    for (BizonylatLayout* l : {quote.get(), cover.get(), texts.get()}) {
        l->BizonylatKod = kod;
        l->Prev = prev;
        l->PrinterName = printer;
    }
    // Cancel gives no value: nothing prints and the stored options stay as they were.
    const std::optional<ArajanlatOpciok> chosen = dialog();
    if (!chosen) return;
    // Stored before any output because the quote layouts read them through UtolsoArajanlatOpciok
    // while printing.
    state().arajanlatOpciok = *chosen;
    if (!chosen->fedolap && !chosen->szoveges_leiras) {
        if (nyomtat) quote->Print();
        else quote->Preview();
        return;
    }
    // Printing order, quote last: with only fedolap ticked the list is cover, quote. The pointers
    // are borrowed from the unique_ptrs above, so a runner must be done with them when it returns.
    QList<BizonylatLayout*> reports;
    if (chosen->fedolap) reports << cover.get();
    if (chosen->szoveges_leiras) reports << texts.get();
    reports << quote.get();
    if (const auto& run = app::services().compositeRunner) {
        run(reports, nyomtat, printer);
        return;
    }
    for (BizonylatLayout* l : reports) {
        if (nyomtat) l->Print();
        else l->Preview();
    }
}

void dispatch(TDM& dm, int kod, const NyomtatasValasztas& v, const IniFunct::PrintRequest& call)
{
    const bool nyomtat = call.kind == IniFunct::PrintKind::Paper;
    const int prev = call.draft ? 1 : 0;
    switch (v.ut) {
    case NyomtatasValasztas::Ut::Semmi:
        return;
    case NyomtatasValasztas::Ut::MatrixSzamla:
        if (const auto& matrix = app::services().matrixInvoice) matrix(call);
        else notAvailable();
        return;
    case NyomtatasValasztas::Ut::MatrixSzallito:
        if (const auto& matrix = app::services().matrixDeliveryNote) matrix(call);
        else notAvailable();
        return;
    case NyomtatasValasztas::Ut::ArajanlatOpciokkal:
        printQuoteWithOptions(dm, kod, prev, nyomtat, CurrentPrinter);
        return;
    case NyomtatasValasztas::Ut::Layout:
        break;
    }
    std::unique_ptr<BizonylatLayout> l = CreateLayout(v.layout, dm);
    l->BizonylatKod = kod;
    l->Prev = prev;
    const QString kindPrinter = v.printerKulcs.isEmpty() ? QString() : machineValue(v.printerKulcs);
    // CurrentPrinter steps in only for an empty setting. If the kind's printer is named but not
    // installed, the result is the empty name, so the system's default is used, not
    // CurrentPrinter.
    l->PrinterName = installedOrDefault(kindPrinter.isEmpty() ? CurrentPrinter : kindPrinter);
    // Matches by prefix, so TQuickRep_arajanlat2, TQuickRep_arajanlat_PRAD and
    // TQuickRep_arajanlat_egylapos count as quotes and go out through Print(), with no archive
    // copy; TQuickRep_arajalatkero, spelled otherwise, does not.
    const bool quote = v.layout.startsWith(QLatin1String("TQuickRep_arajanlat"));
    if (!nyomtat) {
        l->Preview();
        return;
    }
    if (quote) {
        l->Print();
        return;
    }
    const QString folder = IniFunct::MainTable.szamla_archiv_konyvtar;
    // The empty test has to stand beside exists(), because QDir of an empty path means the working
    // directory. If the folder is missing the paper still prints, only without a copy.
    const bool archiv = v.archiv && !call.draft && !folder.isEmpty() && QDir(folder).exists();
    l->PrintAndArchive(v.szamla && call.group, archiv ? folder : QString());
}

} // namespace

void RegisterLayout(const QString& className, LayoutFactory factory)
{
    if (factory) state().registry.insert(className, std::move(factory));
    else state().registry.remove(className);
}

bool LayoutRegistered(const QString& className) { return state().registry.contains(className); }

std::unique_ptr<BizonylatLayout> CreateLayout(const QString& className, TDM& dm)
{
    const auto it = state().registry.constFind(className);
    if (it != state().registry.constEnd() && *it) return (*it)(dm);
    return std::make_unique<NemElerhetoLayout>();
}

const ArajanlatOpciok& UtolsoArajanlatOpciok() { return state().arajanlatOpciok; }

void ArajanlatOpciokBeallitasa(const ArajanlatOpciok& opciok) { state().arajanlatOpciok = opciok; }

// operator[] adds an empty list for a number not seen before, so even a lookup makes an entry. Do
// not keep the reference across a call with another number: adding an entry can move the values of
// a QHash.
QStringList& EgyediLayoutTulajdonosok(int layoutSzam) { return state().egyediTulajdonosok[layoutSzam]; }

// The first match wins, so the order of the tests is the rule: stock movement, then the kind, and
// within a kind the format code comes last. A call with no match returns the default choice,
// Semmi.
NyomtatasValasztas ValasztLayout(int kind, PrintRole role, const NyomtatasKornyezet& env)
{
    using Ut = NyomtatasValasztas::Ut;
    const QString& owner = env.tulajdonosAdoszam;
    const owners::PrintLayouts own = owners::ownerSwitches(owner).printLayouts;
    const bool a = own == owners::PrintLayouts::Prad, b = own == owners::PrintLayouts::Dunel,
               c = own == owners::PrintLayouts::Zubo;
    // Either source is enough: 67 in the installation's list turns e67 on for whatever owner, and
    // an owner listed under 67 gets it without that entry.
    auto egyedi = [&](int szam) { return env.egyediLayoutok.contains(szam) || EgyediLayoutTulajdonosok(szam).contains(owner); };
    const bool e67 = egyedi(67);
    const bool e68 = egyedi(68);
    const bool e69 = egyedi(69);
    auto byCode = [](int code, std::initializer_list<std::pair<int, const char*>> table,
                     const char* printerKulcs) {
        for (const auto& [k, name] : table)
            if (k == code) return layout(QString::fromLatin1(name), printerKulcs);
        return NyomtatasValasztas{};
    };
    auto matrixOut = [](Ut ut) {
        NyomtatasValasztas v;
        v.ut = ut;
        return v;
    };

    if (kind == Fajta::RaktariBevet || role == PrintRole::StockMovement)
        return layout(a ? QStringLiteral("TQuickRep_raktarmozgasbizonylat_PRAD")
                        : QStringLiteral("TQuickRep_raktarmozgasbizonylat"));
    if (role == PrintRole::Document) {
        switch (kind) {
        case Fajta::Munkalap:
            return layout(QStringLiteral("TQuickRep_munkalap"));
        case Fajta::HotelFoglalas:
            // The hotel booking prints on its service window's composite report.
            return layout(QStringLiteral("TEGYEDI_57_rendeles_crForm"));
        case Fajta::Nyugta:
            if (a) return layout(QStringLiteral("TQuickRep_nyugtabizonylat_PRAD"), "PrinterNyugta");
            return byCode(env.nyugta_bizonylat_formatum,
                          {{1, "TQuickRep_nyugtabizonylat"}, {2, "TQuickRep_nyugtabizonylat2"},
                           {3, "TQuickRep_nyugtabizonylat3"}},
                          "PrinterNyugta");
        case Fajta::Szallito:
            if (env.PrinterSzallito_MATRIX == QLatin1String("1")) return matrixOut(Ut::MatrixSzallito);
            if (e67) return layout(QStringLiteral("TQuickRep_szallitobizonylat_egyedi_67"), "PrinterSzallito");
            if (b) return layout(QStringLiteral("TQuickRep_szallitobizonylat_DUNEL"), "PrinterSzallito");
            if (a) return layout(QStringLiteral("TQuickRep_szallitobizonylat_PRAD"), "PrinterSzallito");
            // Codes 3 and 1 have a layout; 2 finds no entry in byCode and prints nothing.
            return byCode(env.szallito_bizonylat_formatum,
                          {{3, "TQuickRep_szallitobizonylat"}, {1, "TQuickRep_szallitobizonylat2"}},
                          "PrinterSzallito");
        case Fajta::FelvasarlasiJegy:
            return layout(QStringLiteral("TQuickRep_felvasarlasijegy"));
        case Fajta::Szamla:
        case Fajta::ElolegSzamla: {
            if (env.PrinterSzamla_MATRIX == QLatin1String("1")) return matrixOut(Ut::MatrixSzamla);
            NyomtatasValasztas v;
            // Here the owner layouts come before e67, the reverse of the delivery note: a Prad
            // owner with 67 on gets the PRAD invoice but the egyedi_67 delivery note.
            if (b) v = layout(QStringLiteral("TQuickRep_szamlabizonylat_DUNEL"), "PrinterSzamla");
            else if (a) v = layout(QStringLiteral("TQuickRep_szamlabizonylat_PRAD"), "PrinterSzamla");
            else if (e67) v = layout(QStringLiteral("TQuickRep_szamlabizonylat_egyedi_67"), "PrinterSzamla");
            else {
                // A workstation format other than 0 overrides the firm's: with 1 here and 3 for
                // the firm the code is 1, giving szamlabizonylat2; with 0 it is 3, giving
                // szamlabizonylat.
                const QString code = env.PrinterSzamlaFormat == QLatin1String("0")
                                         ? QString::number(env.szamla_bizonylat_formatum)
                                         : env.PrinterSzamlaFormat;
                if (code == QLatin1String("3")) v = layout(QStringLiteral("TQuickRep_szamlabizonylat"), "PrinterSzamla");
                else if (code == QLatin1String("1"))
                    v = layout(QStringLiteral("TQuickRep_szamlabizonylat2"), "PrinterSzamla");
                else return {};
                // Set only for the two layouts picked by code; for the owner and 67 layouts
                // dispatch hands over no archive folder.
                v.archiv = true;
            }
            v.szamla = true;
            return v;
        }
        // szamla and archiv stay false here, so dispatch passes neither the group flag nor an
        // archive folder.
        case Fajta::ExportSzamla:
            if (env.PrinterSzamla_MATRIX == QLatin1String("1")) return matrixOut(Ut::MatrixSzamla);
            if (e67) return layout(QStringLiteral("TQuickRep_exportszamlabizonylat_egyedi_67"), "PrinterSzamla");
            if (a) return layout(QStringLiteral("TQuickRep_exportszamlabizonylat_PRAD"), "PrinterSzamla");
            return layout(QStringLiteral("TQuickRep_exportszamlabizonylat"), "PrinterSzamla");
        case Fajta::BizomanybaAdas:
            return layout(a ? QStringLiteral("TQuickRep_bizomanybaadasbizonylat_PRAD")
                            : QStringLiteral("TQuickRep_bizomanybaadasbizonylat"));
        case Fajta::ProformaSzamla:
            return layout(e67 ? QStringLiteral("TQuickRep_proformabizonylat_67")
                              : QStringLiteral("TQuickRep_proformabizonylat"));
        case Fajta::Arajanlat:
            if (a) return layout(QStringLiteral("TQuickRep_arajanlat_PRAD"));
            // Format 3, the default, opens the options dialog; 1 and 5 go straight to one layout,
            // and other codes print nothing. The Prad layout above skips the dialog whatever the
            // format.
            if (env.arajanlat_bizonylat_formatum == 3) return matrixOut(Ut::ArajanlatOpciokkal);
            return byCode(env.arajanlat_bizonylat_formatum,
                          {{1, "TQuickRep_arajanlat2"}, {5, "TQuickRep_arajanlat_egylapos"}}, nullptr);
        case Fajta::SzallitoiRendeles:
            if (e69) return layout(QStringLiteral("TQuickRep_kimenomegrendelo_egyedi_69"));
            return layout(a ? QStringLiteral("TQuickRep_kimenomegrendelo_PRAD")
                            : QStringLiteral("TQuickRep_kimenomegrendelo"));
        case Fajta::AjanlatKero:
            return layout(QStringLiteral("TQuickRep_arajalatkero"));
        case Fajta::VevoiRendeles:
            if (e68) return layout(QStringLiteral("TQuickRep_visszaigazolas_egyedi_68"));
            return layout(a ? QStringLiteral("TQuickRep_visszaigazolas_PRAD")
                            : QStringLiteral("TQuickRep_visszaigazolas"));
        case Fajta::ProjektSzallito:
            return layout(e68 ? QStringLiteral("TQuickRep_projektfelhasznalas_egyedi_68")
                              : QStringLiteral("TQuickRep_projektfelhasznalas"));
        case Fajta::AtveteliJegy:
            return layout(QStringLiteral("TQuickRep_atveteli_jegy"));
        default:
            return {};
        }
    }
    if (role == PrintRole::Picking && has(kind, KindTrait::Picking)) {
        if (c) return layout(QStringLiteral("TQuickRep_komissio_ZUBO"), "PrinterKomissio");
        if (a) return layout(QStringLiteral("TQuickRep_komissio_PRAD"), "PrinterKomissio");
        if (b) return layout(QStringLiteral("TQuickRep_komissio_DUNEL"), "PrinterKomissio");
        return layout(QStringLiteral("TQuickRep_komissio"), "PrinterKomissio");
    }
    return {};
}

void PrintBizonylat(TDM& dm, const IniFunct::PrintRequest& call)
{
    // Leaves before the guard below exists, so nothing is erased for key 0.
    if (call.kod == 0) return;
    // Erases the draft on return and on exception alike, after dispatch has finished with its
    // rows. Destructors are noexcept by default, so an exception leaving this one would end the
    // program; hence the catch of everything.
    struct EraseDraft {
        TDM& dm;
        const IniFunct::PrintRequest& call;
        ~EraseDraft()
        {
            if (!call.draft) return;
            try {
                printSupportOf(dm).ErasePrev(call.kod);
            } catch (...) {
                // The print's own error, if any, is the one the caller hears of.
            }
        }
    } erase{dm, call};
    // dispatch reads this shared name as the fallback printer, so it is set afresh before each
    // print.
    CurrentPrinter = IniFunct::MainTable.Printer;
    const NyomtatasValasztas v = ValasztLayout(printedKind(dm, call), call.role, readEnvironment(dm));
    dispatch(dm, call.kod, v, call);
}

// m_dm is called on each request, so the data module can change between prints. An empty function
// would throw here, not at installation.
void BizonylatNyomtato::print(const IniFunct::PrintRequest& request) { PrintBizonylat(m_dm(), request); }

void InstallBizonylatNyomtatas(std::function<TDM&()> dm)
{
    InstallSzamlaLayouts();
    app::services().printer = std::make_shared<BizonylatNyomtato>(std::move(dm));
}

} // namespace printing
