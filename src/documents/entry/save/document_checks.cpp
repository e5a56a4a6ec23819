// The checks before a document is saved, the credit quota and the cash
// turnover limit, and what follows a save.
//
// Every refusal shows its message and returns false with nothing written:
// the writer runs only after the last check, so the in-memory document stays
// as it was (the focus aside) and the user can correct it and save again.

#include <utility>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>

#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/save/document_save.h"
#include "documents/entry/session/adoszam_hiba.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "platform/core/display_format.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

using platform::Decimal;
using platform::ui::DialogButton;

const QString kRogzitesiHiba = QStringLiteral("Rögzítési hiba");
const QString kFizmodFelirat = QStringLiteral("Fizetésmód megerősítés");
const QDate kLegkorabbiDatum(2010, 1, 1);

// The user's restriction of payment methods on sales documents.
int szamlaFizmodCsak(TDM& dm)
{
    QString v;
    dm.GetSQLResult(QStringLiteral("SELECT szamla_fizmod_csak FROM _setup WHERE userid = $1"), v,
                    {IniFunct::MainTable.UserId});
    return v.toInt();
}

bool szerkesztes(const platform::db::MemTable& t)
{
    return t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert;
}

} // namespace

// ---- the checks and the save ----------------------------------------------------------------

bool DocumentSession::Ellenorzes_es_Rogzites(int Prev, bool Tranz, TBizonylat& Bizonylat)
{
    Bizonylat = TBizonylat{};
    // A control gets the focus only on screen, and only when the window shows
    // it enabled.
    auto fokusz = [this](const char* control) {
        const QString name = QString::fromLatin1(control);
        if (m_interactive && !m_profile.hiddenControls.contains(name) && controlEnabled(name)) FokuszKeres = name;
    };
    auto elutasit = [](const QString& text, const QString& caption = kRogzitesiHiba) {
        platform::ui::showMessage(text, caption);
        return false;
    };
    // A confirmation of what the user entered; an automatic build stands by
    // its document.
    auto megerosit = [this](const QString& text, const QString& caption = QString()) {
        return platform::ui::askQuestionIf(m_interactive, text, DialogButton::Yes, caption) == DialogButton::Yes;
    };

    try {
        if (szerkesztes(MemoryTable)) MemoryTable.post();
        if (!FejMemoryTable.isActive()) return false;

        const int kind = headerInt(FejMemoryTable, "bizonylat_fajta");
        const int partnerKod = headerInt(FejMemoryTable, "partner_kod");
        const int fizmodKod = headerInt(FejMemoryTable, "fizetesmod_kod");
        const int celRaktar = headerInt(FejMemoryTable, "cel_raktar_kod");
        const int forrasRaktar = headerInt(FejMemoryTable, "forras_raktar_kod");
        const int forrasFajta = headerInt(FejMemoryTable, "forras_bizonylat_fajta");
        const int forrasKod = headerInt(FejMemoryTable, "forras_bizonylat_kod");

        if (partnerKod == 0) {
            fokusz("DBEdit_partner_nev");
            return elutasit(QStringLiteral("Nincs megadva partner a bizonylaton!"));
        }
        const TPartnerInfo p = partnerAdat();
        const bool gyujto = p.gyujto == 1;
        TFizmodInfo fm;
        m_dm.GetFizmodInfo(fizmodKod, QString(), fm);

        if (isOrPicks(kind, Fajta::Szallito) && p.szallitolevel_tiltasa == 1)
            return elutasit(QStringLiteral("Ennél a partnernél a szállítólevél készítés letíltásra került!"),
                            QStringLiteral("Szállítólevél nem készíthető"));

        // A purchase ticket needs the seller's personal data.
        if (kind == Fajta::FelvasarlasiJegy) {
            const QString hianyzik = felvasarlasiJegyHianyzoAdatok(p, false);
            if (!hianyzik.isEmpty()) {
                const QString text =
                    QStringLiteral("Hiányzó partner adatokkal felvásárlási jegy nem készíthető!\r\rHiányzó adatmezők: \r")
                    + hianyzik;
                if (owner().purchaseTicketNeedsPersonalData)
                    return elutasit(text, QStringLiteral("Adat hiányzik."));
                showInfo(text, QStringLiteral("Adat hiányzik."));
            }
        }

        // A saved work sheet saved again asks for its status.
        if (kind == Fajta::Munkalap && ElozmenyKod != 0) {
            fokusz("DBGridMAIN");
            if (!mentesDialogusok.munkalapStatusz || !mentesDialogusok.munkalapStatusz()) return false;
        }

        if (owner().confirmCashPayment && fizmodKod == 1 && has(kind, KindTrait::ReceiptOrPlainInvoice)
            && !megerosit(QStringLiteral("A készítendő bizonylat készpénzes lesz!\r\rA bizonylatot ennek ellenére létrehozza?"),
                          kFizmodFelirat))
            return false;
        if (owner().confirmPaymentMethod && has(kind, KindTrait::ReceiptOrPlainInvoice)
            && !megerosit(QStringLiteral("Fizetésmód helyes? Folytatódhat a bizonylat létrehozása?"), kFizmodFelirat))
            return false;

        // The user may be restricted to some payment methods on sales.
        if (has(kind, KindTrait::ReceiptOrInvoice) && celRaktar == 0) {
            QString uzenet;
            switch (szamlaFizmodCsak(m_dm)) {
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
                fokusz("DBEdit_fizetesmod_str");
                return elutasit(uzenet);
            }
        }

        if (fm.keszpenzes == 1 && !gyujto && !Partner_kp_forgalom_teszt(true)) return false;

        // An invoice to a partner without a tax number.
        if (has(kind, KindTrait::InvoiceNotAdvance) && !gyujto && p.adoszam.isEmpty()) {
            if (p.forditott_ados_nyiltkozat == 1)
                return elutasit(QStringLiteral("A kiválasztott partnernek nincs a törzsben megadva az adószáma, és fordított "
                                               "adóra jogosultnak van jelölve!"),
                                QStringLiteral("Adószám hiány."));
            if (IniFunct::HasCompanyFormSuffix(p.nev)
                && !megerosit(QStringLiteral("A kiválasztott partnernek nincs a törzsben megadva az adószáma, viszont a neve "
                                             "alapján cég vagy egyéni vállalkozó!\rA bizonylat lezárást ennek ellenére "
                                             "folytja?"),
                              QStringLiteral("Adószám hiány.")))
                return false;
        }

        // The partner's Hungarian tax number.
        if (has(kind, KindTrait::InvoiceInclPicking) && !gyujto && !p.adoszam.isEmpty()) {
            if (p.adoszam.contains(QStringLiteral("-4-")) && p.adoszam_csoportos.isEmpty())
                return elutasit(QStringLiteral("A csoportos adószám (-4- közepű) esetén meg kell adni a csoport azonosítót "
                                               "(-5- közepű) is !\rA partnertörzsben pótolhatja ezt az adatot, majd újabb "
                                               "kiválasztással hívja be a partnert a törzsből."),
                                QStringLiteral("Adószám hiány hiba."));
            const QString orszag = PartnerOrszagKod.isEmpty() ? QStringLiteral("HU") : PartnerOrszagKod;
            if ((orszag == QLatin1String("HU") && p.adoszam_fajta == 0) || p.adoszam_fajta == 1) {
                const int code = IniFunct::CheckAdoszam(p.adoszam);
                if (code != 0)
                    return elutasit(QStringLiteral("A kiválasztott partnernek az adószáma hibás!\rHIBA: ") + adoszamHibaOka(code),
                                    QStringLiteral("Adószám technikai hiba."));
                if (adoszamAfaKodJegy(p.adoszam) == QLatin1Char('5'))
                    return elutasit(QStringLiteral("Az adószám mezőben megadott adószám csoportos közös adószám (-5-), ezt a "
                                                   "\"Csoportos közös adószám:\" mezőbe kell írni!"),
                                    QStringLiteral("Adószám rossz helyen"));
            }
        }

        // Its own messages were shown.
        if (!KvotaTeszt(true)) return false;

        const QString nemMegfelelo =
            QStringLiteral("A bizonylaton megadott partner nem megfelelő a választott bizonylat fajtához!");
        if (!partnerMentheto(kind, p.Partner_tipus, gyujto, BizomanyosMod)) return elutasit(nemMegfelelo);

        // A supplier delivering into stock needs its ISO permission.
        if (forrasRaktar == 0 && RaktarIrany != 0 && m_dm.GetISOEngedely(partnerKod) != 1)
            return elutasit(QStringLiteral("A beszállító ISO engedélye nem alkalmas a beszállításra!"));

        // A correction of a document of the same kind may go without lines.
        const bool helyesbites = has(kind, KindTrait::Invoice) && forrasFajta == kind && forrasKod != 0;
        if (MemoryTable.isEmpty() && kind != Fajta::Munkalap && !helyesbites) {
            fokusz("DBGridMAIN");
            return elutasit(QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"));
        }

        // Dates.
        if (!headerDate(FejMemoryTable, "Datum").isValid()) {
            const QString datumEdit = QStringLiteral("DBDateEdit_datum");
            if (m_profile.hiddenControls.contains(datumEdit) || !controlEnabled(datumEdit)) fokusz("DBDateEdit_kelte");
            else fokusz("DBDateEdit_datum");
            return elutasit(QStringLiteral("A készletváltozás dátumát kötelező megadni!"));
        }
        const QDate kelte = headerDate(FejMemoryTable, "kelte");
        if (!kelte.isValid()) {
            fokusz("DBDateEdit_kelte");
            return elutasit(QStringLiteral("A bizonylat kelte mezőt kötelező kitölteni!"));
        }
        const QDate telj = headerDate(FejMemoryTable, "telj_datum");
        if (has(kind, KindTrait::FulfilmentDateRequired)) {
            if (!telj.isValid()) {
                fokusz("DBDateEdit_teljdatum");
                return elutasit(QStringLiteral("A Teljesítés dátum mezőt kötelező kitölteni!"));
            }
            if (telj < kLegkorabbiDatum) {
                fokusz("DBDateEdit_teljdatum");
                return elutasit(QStringLiteral("A Teljesítés dátum mező nem lehet kisebb 2010.01.01-nél!"));
            }
        }
        if (has(kind, KindTrait::InvoiceNotAdvance) && Prev == 0 && telj.isValid() && kelte > telj
            && !megerosit(QStringLiteral("A Teljesítés dátum mező értéke kisebb a számla kelténél. A bizonylat rögzítését "
                                         "jóváhagyja?"))) {
            fokusz("DBDateEdit_teljdatum");
            return false;
        }
        if (has(kind, KindTrait::InvoiceInclPicking)) {
            const QDate hatarido = headerDate(FejMemoryTable, "fiz_hatarido");
            if (!hatarido.isValid()) {
                fokusz("DBDateEdit_fizhat");
                return elutasit(QStringLiteral("A Fizetési határidő mezőt kötelező kitölteni!"));
            }
            if (hatarido < kLegkorabbiDatum) {
                fokusz("DBDateEdit_fizhat");
                return elutasit(QStringLiteral("A Fizetési határidő mezőnem lehet kisebb 2010.01.01-nél!"));
            }
        }

        // A supplier order needs no payment method.
        if (!m_profile.hiddenControls.contains(QStringLiteral("DBEdit_fizetesmod_str")) && fizmodKod == 0 && kind != Fajta::SzallitoiRendeles) {
            fokusz("DBEdit_fizetesmod_str");
            return elutasit(QStringLiteral("A Fizetésimód mezőt kötelező kitölteni!"));
        }
        if (!m_profile.hiddenControls.contains(QStringLiteral("DBLookupComboBox_penzeszkoz_kod"))
            && headerInt(FejMemoryTable, "penzeszkoz_kod") == 0) {
            fokusz("DBLookupComboBox_penzeszkoz_kod");
            return elutasit(QStringLiteral("A Pénzeszköz mezőt kötelező kitölteni!"));
        }

        // A negative invoice is confirmed unless it corrects an invoice.
        if (kind == Fajta::Szamla && !(forrasFajta == Fajta::Szamla && forrasKod != 0)
            && FejMemoryTable.fieldByName(QStringLiteral("brutto_arbevetel_vegosszeg_HUF")).asDecimal() < Decimal(0)
            && !megerosit(QStringLiteral("A számla végösszege nem lehet negatív!\rTermék / szolgálgatás visszavétre a "
                                         "korábban értékesítésre használt számla jóváírását kezdeményezze!\r\rA bizonylatot "
                                         "ennek ellenére létrehozza?"),
                          QStringLiteral("Negatív végösszeg megerősítés")))
            return false;

        // A foreign-currency document without a positive rate would book
        // every forint amount wrong.
        if (!ArfolyamRendben()) return elutasit(QStringLiteral("Nincs megadva a hivatkozott dátumra árfolyam!"));

        if (Prev == 0 && m_interactive && m_settings.projektkezeles == 1 && headerInt(FejMemoryTable, "projekt") == 0
            && !owner().noQuestionWithoutProject
            && !platform::ui::confirm(
                QStringLiteral("Ez a bizonylat nem kapcsolódik egy projekthez sem, ennek ellenére rögzíthető?")))
            return false;
    } catch (const platform::db::SilentAbort&) {
        // A refusal that showed its own message (a line that would not post).
        return false;
    }

    // What the follow-ups need is read before the writer runs.
    const int kind = headerInt(FejMemoryTable, "bizonylat_fajta");
    const int helyszin = headerInt(FejMemoryTable, "munkalap_helyszin_kod");
    const int szallitasmod = headerInt(FejMemoryTable, "szallitasmod_kod");
    const int celRaktar = headerInt(FejMemoryTable, "cel_raktar_kod");
    const int mozgasnem = headerInt(FejMemoryTable, "mozgasnem_kod");
    if (m_interactive) platform::ui::beep();
    if (szerkesztes(FejMemoryTable)) FejMemoryTable.post();
    if (ellenorzesHorgok.rogzito) ellenorzesHorgok.rogzito(Prev, Tranz, Bizonylat);
    else AdatokRogzitese(Prev, Tranz, Bizonylat);

    // After the commit the key stands: each follow-up that fails is reported
    // as its own failure and the save still answers with its document. A
    // save made inside the caller's transaction is not kept yet: its prints,
    // files and boxes wait for the caller's commit (and go with its
    // rollback), so each keeps copies of what it needs.
    if (Bizonylat.kod != 0 && Prev == 0) {
        const TBizonylat mentett = Bizonylat;
        const bool outer = std::exchange(m_insideCallersTransaction, m_dm.ZConnection.inTransaction());
        auto restore = qScopeGuard([&] { m_insideCallersTransaction = outer; });
        // The acceptance receipt of a work sheet done at the customer's.
        if (kind == Fajta::Munkalap && helyszin == 2)
            afterCallersCommit(QStringLiteral("Átvételi elismervény nyomtatása"), [this, kod = mentett.kod] {
                if (platform::ui::askQuestionIf(m_interactive, QStringLiteral("Átvételi elismervényt nyomtatunk?"),
                                                DialogButton::No)
                        == DialogButton::Yes
                    && ellenorzesHorgok.munkalapAtvetelNyomtatas)
                    ellenorzesHorgok.munkalapAtvetelNyomtatas(kod);
            });
        // The courier's label file.
        if (kind == Fajta::Szallito || kind == Fajta::Szamla)
            afterCallersCommit(QStringLiteral("Futárszolgálati import fájl"), [this, szallitasmod, kod = mentett.kod] {
                TSzallitasmodInfo sm;
                m_dm.GetSzallitasmodInfo(szallitasmod, QString(), sm);
                const int pont = sm.atadasi_pont_valaszto;
                if (pont == 11) m_dm.GLS_Import_fajl(kod);
                else if (pont == 2 || pont == 10 || pont == 13) m_dm.MPL_Import_fajl(kod);
                else if (pont == 14) m_dm.Expressone_Import_fajl(kod);
            });
        if (owner().invoiceSummaryMessage && kind == Fajta::Szamla && mentett.szamla_kuldese_emailban == 3)
            afterCallersCommit(QStringLiteral("Bizonylat elkészült"), [this, mentett] {
                showInfo(QStringLiteral("Számla száma: ") + mentett.bizonylatszam + QStringLiteral("\r\r")
                             + QStringLiteral("Fizetésmód: ") + mentett.fizetesmod + QStringLiteral("\r\r")
                             + QStringLiteral("Végösszeg: ") + mentett.vegosszeg,
                         QStringLiteral("Bizonylat elkészült"));
            });
        // The review window is for a user on screen.
        if (kind == Fajta::RaktariBevet && celRaktar != 0 && mozgasnem == 1 && owner().reviewPricesAfterReceipt
            && m_interactive && ellenorzesHorgok.egysegarEllenorzes)
            afterCallersCommit(QStringLiteral("Egységár ellenőrzés"), [this, kod = mentett.kod] {
                if (ellenorzesHorgok.egysegarEllenorzes) ellenorzesHorgok.egysegarEllenorzes(kod);
            });
        // The window is emptied for the next document now: it holds nothing
        // of the saved one, whatever the caller does with its transaction.
        afterCommitStep(QStringLiteral("Ideiglenes táblák ürítése"), [this] { ClearTempTable(); });
        MentesiLepes.clear();
        Bizonylat = mentett;
    }
    if (m_interactive) emit startSetFocusRequested();
    return Bizonylat.kod != 0;
}

} // namespace documents::entry
