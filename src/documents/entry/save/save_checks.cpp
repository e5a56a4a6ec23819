// The checks before a document is saved (SaveChecks).

#include "documents/entry/save/save_checks.h"

#include <utility>

#include <QtCore/QDate>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "documents/entry/session/adoszam_hiba.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/partner_limits.h"
#include "documents/entry/session/partner_on_document.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

using platform::ui::DialogButton;

const QString kRogzitesiHiba = QStringLiteral("Rögzítési hiba");
const QString kFizmodFelirat = QStringLiteral("Fizetésmód megerősítés");
// The bound is inclusive, so 2010-01-01 itself passes. The refusal texts in pass spell the same
// date out and have to change with it.
const QDate kLegkorabbiDatum(2010, 1, 1);

// True while a row is being changed or added, the two states in which there is something to post.
bool modellSzerkesztes(const platform::db::MemTable& t)
{
    return t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert;
}

} // namespace

// The environment is moved in, while the connection module, the model and the limits are held by
// reference and must outlive this object. Of the callbacks, focus, partnerCountry and
// workSheetStatus are tested before use. The others that pass reaches are called directly, and an
// empty std::function would throw there.
SaveChecks::SaveChecks(TDM& dm, DocumentModel& model, PartnerLimits& limits, Environment environment)
    : m_dm(dm)
    , m_model(model)
    , m_limits(limits)
    , m_env(std::move(environment))
{
}

void SaveChecks::focus(const char* control) const
{
    if (m_env.focus) m_env.focus(QString::fromLatin1(control));
}

bool SaveChecks::refuse(const QString& text) const
{
    return refuse(text, kRogzitesiHiba);
}

bool SaveChecks::refuse(const QString& text, const QString& caption) const
{
    // The result is the constant false, so that a check can show its text and leave pass in one
    // return statement.
    platform::ui::showMessage(text, caption);
    return false;
}

bool SaveChecks::requiredDate(const QDate& date, const char* control, const QString& missing,
                              const QString& tooEarly) const
{
    // An unset date is not valid and gets the missing text, while 2009-12-31 is valid but below
    // the bound and gets the tooEarly text. The focus is moved before the message is shown.
    if (date.isValid() && date >= kLegkorabbiDatum) return true;
    focus(control);
    return refuse(date.isValid() ? tooEarly : missing);
}

// A confirmation of what the user entered; an automatic build stands by its
// document.
bool SaveChecks::confirm(const QString& text, const QString& caption) const
{
    // Only Yes lets the save go on. Any other answer counts as a refusal, and the callers add no
    // further message to it.
    return platform::ui::askQuestionIf(m_env.interactive, text, DialogButton::Yes, caption) == DialogButton::Yes;
}

int SaveChecks::paymentMethodsAllowed() const
{
    // If the text stays empty or is not a number, toInt gives 0. That matches none of the cases 1
    // to 4 in pass, so no restriction applies.
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT szamla_fizmod_csak FROM _setup WHERE userid = $1"), v,
                        {IniFunct::MainTable.UserId});
    return v.toInt();
}

// Runs the checks in a fixed order and leaves at the first that fails, so later checks may rely on
// what earlier ones established. Questions stand between the refusals, so the user may confirm one
// point and still be refused on a later one. Moving a check changes which message appears first.
bool SaveChecks::pass(int preview)
{
    // A reference to the live header table, not a copy, so each field read below sees the header's
    // present content.
    const platform::db::MemTable& h = m_model.FejMemoryTable;
    try {
        // A line still being typed is posted first, so that the checks below see it, among them
        // the test for an empty document. A post that refuses with SilentAbort ends in the catch
        // below and gives false.
        if (modellSzerkesztes(m_model.MemoryTable)) m_model.MemoryTable.post();
        if (!h.isActive()) return false;

        const int kind = headerInt(h, "bizonylat_fajta");
        const int partnerKod = headerInt(h, "partner_kod");
        const int fizmodKod = headerInt(h, "fizetesmod_kod");
        const int celRaktar = headerInt(h, "cel_raktar_kod");
        const int forrasRaktar = headerInt(h, "forras_raktar_kod");
        const int forrasFajta = headerInt(h, "forras_bizonylat_fajta");
        const int forrasKod = headerInt(h, "forras_bizonylat_kod");

        // Key 0 means no partner was chosen. This stands before the partner's record is fetched,
        // because nearly every later check depends on that record.
        if (partnerKod == 0) {
            focus("DBEdit_partner_nev");
            return refuse(QStringLiteral("Nincs megadva partner a bizonylaton!"));
        }
        const TPartnerInfo p = m_env.partner();
        // This flag lifts the cash limit and both tax number blocks below, and it is also passed
        // on to partnerMentheto.
        const bool gyujto = p.gyujto == 1;
        // The record is looked up even when the key is 0. A missing payment method is refused only
        // further down, after the checks that read this record.
        TFizmodInfo fm;
        lookupsOf(m_dm).GetFizmodInfo(fizmodKod, QString(), fm);

        if (isOrPicks(kind, Fajta::Szallito) && p.szallitolevel_tiltasa == 1)
            return refuse(QStringLiteral("Ennél a partnernél a szállítólevél készítés letíltásra került!"),
                          QStringLiteral("Szállítólevél nem készíthető"));

        // A purchase ticket needs the seller's personal data.
        if (kind == Fajta::FelvasarlasiJegy) {
            // The result holds one line for each missing item and is empty when nothing is
            // missing. The false leaves out the family-farm number, so its absence is neither
            // reported nor a reason to refuse.
            const QString hianyzik = felvasarlasiJegyHianyzoAdatok(p, false);
            if (!hianyzik.isEmpty()) {
                const QString text =
                    QStringLiteral("Hiányzó partner adatokkal felvásárlási jegy nem készíthető!\r\rHiányzó adatmezők: \r")
                    + hianyzik;
                // The owner's switch decides how the same list is used: either it stops the save,
                // or it is shown as a notice and the checks go on.
                if (m_env.owner().purchaseTicketNeedsPersonalData)
                    return refuse(text, QStringLiteral("Adat hiányzik."));
                m_env.notice(text, QStringLiteral("Adat hiányzik."));
            }
        }

        // A saved work sheet saved again asks for its status.
        if (kind == Fajta::Munkalap && m_env.predecessor != 0) {
            focus("DBGridMAIN");
            if (!m_env.workSheetStatus || !m_env.workSheetStatus()) return false;
        }

        // The question stands last in the condition, so it is asked only when the switch, payment
        // method 1 and the document kind all apply. With both switches on, a cash document gets
        // this question and then the general one below.
        if (m_env.owner().confirmCashPayment && fizmodKod == 1 && has(kind, KindTrait::ReceiptOrPlainInvoice)
            && !confirm(QStringLiteral("A készítendő bizonylat készpénzes lesz!\r\rA bizonylatot ennek ellenére létrehozza?"),
                        kFizmodFelirat))
            return false;
        if (m_env.owner().confirmPaymentMethod && has(kind, KindTrait::ReceiptOrPlainInvoice)
            && !confirm(QStringLiteral("Fizetésmód helyes? Folytatódhat a bizonylat létrehozása?"), kFizmodFelirat))
            return false;

        // The user may be restricted to some payment methods on sales.
        if (has(kind, KindTrait::ReceiptOrInvoice) && celRaktar == 0) {
            // Stays empty while the payment method is allowed. A case fills it only on a
            // violation, and the single test after the switch then refuses.
            QString uzenet;
            // Values 1 and 3 look at the cash flag, 2 and 4 at the deferred flag. With 2, a
            // non-cash method passes as long as it is not deferred; with 1, the same method is
            // refused.
            switch (paymentMethodsAllowed()) {
            case 1:
                if (fm.keszpenzes != 1)
                    uzenet = QStringLiteral("Ön csak készpénzben megvalósuló fizetésmódot alkalmazhat a beállítás szerint!");
                break;
            case 2:
                if (fm.halasztott_fizetesu != 0)
                    uzenet = QStringLiteral("Ön csak azonnali (helyben történő) fizetésmódot alkalmazhat a beállítás szerint!");
                break;
            case 3:
                if (fm.keszpenzes == 1)
                    uzenet =
                        QStringLiteral("Ön csak nem készpénzben megvalósuló fizetésmódot alkalmazhat a beállítás szerint!");
                break;
            case 4:
                if (fm.halasztott_fizetesu == 0)
                    uzenet = QStringLiteral("Ön csak halasztott fizetésmódot alkalmazhat a beállítás szerint!");
                break;
            default: break;
            }
            if (!uzenet.isEmpty()) {
                focus("DBEdit_fizetesmod_str");
                return refuse(uzenet);
            }
        }

        // The limit is tested only for a cash method and a partner without the gyujto flag. No
        // message is added here when it fails.
        if (fm.keszpenzes == 1 && !gyujto && !m_limits.Partner_kp_forgalom_teszt(true)) return false;

        // An invoice to a partner without a tax number.
        if (has(kind, KindTrait::InvoiceNotAdvance) && !gyujto && p.adoszam.isEmpty()) {
            // Reverse charge without a tax number is refused outright, whereas a name that merely
            // looks like a company's leads to a question, since the name is only a hint.
            if (p.forditott_ados_nyiltkozat == 1)
                return refuse(QStringLiteral("A kiválasztott partnernek nincs a törzsben megadva az adószáma, és fordított "
                                             "adóra jogosultnak van jelölve!"),
                              QStringLiteral("Adószám hiány."));
            if (IniFunct::HasCompanyFormSuffix(p.nev)
                && !confirm(QStringLiteral("A kiválasztott partnernek nincs a törzsben megadva az adószáma, viszont a neve "
                                           "alapján cég vagy egyéni vállalkozó!\rA bizonylat lezárást ennek ellenére "
                                           "folytja?"),
                            QStringLiteral("Adószám hiány.")))
                return false;
        }

        // The partner's Hungarian tax number.
        if (has(kind, KindTrait::InvoiceInclPicking) && !gyujto && !p.adoszam.isEmpty()) {
            // A number such as 12345678-4-13 needs the group's number beside it. This is tested
            // before the country is considered, so it holds whatever the country is.
            if (p.adoszam.contains(QStringLiteral("-4-")) && p.adoszam_csoportos.isEmpty())
                return refuse(QStringLiteral("A csoportos adószám (-4- közepű) esetén meg kell adni a csoport azonosítót "
                                             "(-5- közepű) is !\rA partnertörzsben pótolhatja ezt az adatot, majd újabb "
                                             "kiválasztással hívja be a partnert a törzsből."),
                              QStringLiteral("Adószám hiány hiba."));
            const QString orszagKod = m_env.partnerCountry ? m_env.partnerCountry() : QString();
            const QString orszag = orszagKod.isEmpty() ? QStringLiteral("HU") : orszagKod;
            // Type 0 is checked only when the country is HU, which an empty or unset country also
            // counts as. Type 1 is checked for every country, and other types skip the check. Type
            // 0 with country DE, for example, is not checked.
            if ((orszag == QLatin1String("HU") && p.adoszam_fajta == 0) || p.adoszam_fajta == 1) {
                const int code = IniFunct::CheckAdoszam(p.adoszam);
                if (code != 0)
                    return refuse(QStringLiteral("A kiválasztott partnernek az adószáma hibás!\rHIBA: ") + adoszamHibaOka(code),
                                  QStringLiteral("Adószám technikai hiba."));
                // Runs only after CheckAdoszam has accepted the number. For 12345678-5-13 the
                // ninth digit is 5, so the number is refused as belonging in the group field,
                // while 12345678-2-13 goes on.
                if (adoszamAfaKodJegy(p.adoszam) == QLatin1Char('5'))
                    return refuse(QStringLiteral("Az adószám mezőben megadott adószám csoportos közös adószám (-5-), ezt a "
                                                 "\"Csoportos közös adószám:\" mezőbe kell írni!"),
                                  QStringLiteral("Adószám rossz helyen"));
            }
        }

        // Its own messages were shown.
        if (!m_limits.KvotaTeszt(true)) return false;

        const QString nemMegfelelo =
            QStringLiteral("A bizonylaton megadott partner nem megfelelő a választott bizonylat fajtához!");
        if (!PartnerOnDocument::partnerMentheto(kind, p.Partner_tipus, gyujto, m_env.consignment))
            return refuse(nemMegfelelo);

        // A supplier delivering into stock needs its ISO permission.
        if (forrasRaktar == 0 && m_env.stockDirection != 0 && dminfo::GetISOEngedely(mainConnectionOf(m_dm), partnerKod) != 1)
            return refuse(QStringLiteral("A beszállító ISO engedélye nem alkalmas a beszállításra!"));

        // A correction of a document of the same kind may go without lines.
        const bool helyesbites = has(kind, KindTrait::Invoice) && forrasFajta == kind && forrasKod != 0;
        // Since the pending line was posted at the start, a document whose only line was still
        // being typed is not empty here. Work sheets may be empty, and so may an invoice whose
        // source has the same kind and a non-zero key. With source key 0 a line is required.
        if (m_model.MemoryTable.isEmpty() && kind != Fajta::Munkalap && !helyesbites) {
            focus("DBGridMAIN");
            return refuse(QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"));
        }

        // Dates.
        if (!headerDate(h, "Datum").isValid()) {
            const QString datumEdit = QStringLiteral("DBDateEdit_datum");
            // The focus goes to the issue date when the stock date control is hidden or disabled,
            // as the user could not type there.
            if (m_env.hidden(datumEdit) || !m_env.enabled(datumEdit)) focus("DBDateEdit_kelte");
            else focus("DBDateEdit_datum");
            return refuse(QStringLiteral("A készletváltozás dátumát kötelező megadni!"));
        }
        const QDate kelte = headerDate(h, "kelte");
        if (!kelte.isValid()) {
            focus("DBDateEdit_kelte");
            return refuse(QStringLiteral("A bizonylat kelte mezőt kötelező kitölteni!"));
        }
        // Read outside the condition because two checks use it. Kinds that do not require the date
        // can reach the second check with it empty, hence the isValid test there.
        const QDate telj = headerDate(h, "telj_datum");
        if (has(kind, KindTrait::FulfilmentDateRequired)
            && !requiredDate(telj, "DBDateEdit_teljdatum", QStringLiteral("A Teljesítés dátum mezőt kötelező kitölteni!"),
                             QStringLiteral("A Teljesítés dátum mező nem lehet kisebb 2010.01.01-nél!")))
            return false;
        // Asked only when the issue date is later than the fulfilment date: issued on 10 March and
        // fulfilled on 8 March asks, equal dates do not. A preview skips the question. A refusal
        // moves the focus to the fulfilment date so it can be corrected.
        if (has(kind, KindTrait::InvoiceNotAdvance) && preview == 0 && telj.isValid() && kelte > telj
            && !confirm(QStringLiteral("A Teljesítés dátum mező értéke kisebb a számla kelténél. A bizonylat rögzítését "
                                       "jóváhagyja?"))) {
            focus("DBDateEdit_teljdatum");
            return false;
        }
        if (has(kind, KindTrait::InvoiceInclPicking)
            && !requiredDate(headerDate(h, "fiz_hatarido"), "DBDateEdit_fizhat",
                             QStringLiteral("A Fizetési határidő mezőt kötelező kitölteni!"),
                             QStringLiteral("A Fizetési határidő mezőnem lehet kisebb 2010.01.01-nél!")))
            return false;

        // A supplier order needs no payment method.
        if (!m_env.hidden(QStringLiteral("DBEdit_fizetesmod_str")) && fizmodKod == 0 && kind != Fajta::SzallitoiRendeles) {
            focus("DBEdit_fizetesmod_str");
            return refuse(QStringLiteral("A Fizetésimód mezőt kötelező kitölteni!"));
        }
        // A field is demanded only while its control is not hidden, since the user has no way to
        // fill a hidden one. The payment method check above follows the same rule.
        if (!m_env.hidden(QStringLiteral("DBLookupComboBox_penzeszkoz_kod"))
            && headerInt(h, "penzeszkoz_kod") == 0) {
            focus("DBLookupComboBox_penzeszkoz_kod");
            return refuse(QStringLiteral("A Pénzeszköz mezőt kötelező kitölteni!"));
        }

        // A negative invoice is confirmed unless it corrects an invoice.
        if (kind == Fajta::Szamla && !(forrasFajta == Fajta::Szamla && forrasKod != 0)
            && h.fieldByName(QStringLiteral("brutto_arbevetel_vegosszeg_HUF")).asDecimal() < Decimal(0)
            && !confirm(QStringLiteral("A számla végösszege nem lehet negatív!\rTermék / szolgálgatás visszavétre a "
                                       "korábban értékesítésre használt számla jóváírását kezdeményezze!\r\rA bizonylatot "
                                       "ennek ellenére létrehozza?"),
                        QStringLiteral("Negatív végösszeg megerősítés")))
            return false;

        // A foreign-currency document without a positive rate would book
        // every forint amount wrong.
        if (!m_env.rateKnown()) return refuse(QStringLiteral("Nincs megadva a hivatkozott dátumra árfolyam!"));

        // Unlike the other questions, this one calls the dialog directly instead of the class's
        // own confirm, so the interactive flag has to be tested here. Without it an automatic
        // build would stop at the dialog.
        if (preview == 0 && m_env.interactive && m_env.projects && headerInt(h, "projekt") == 0
            && !m_env.owner().noQuestionWithoutProject
            && !platform::ui::confirm(
                QStringLiteral("Ez a bizonylat nem kapcsolódik egy projekthez sem, ennek ellenére rögzíthető?")))
            return false;
    } catch (const platform::db::SilentAbort&) {
        // A refusal that showed its own message (a line that would not post).
        return false;
    }

    return true;
}

} // namespace documents::entry
