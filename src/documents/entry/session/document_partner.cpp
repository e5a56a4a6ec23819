// The partner on a document: picking it, typing its code, handing a partner
// record in; the checks on the way per document kind, the header fields the
// partner fills and the field events that keep them consistent.

#include <limits>

#include <QtCore/QDateTime>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_series.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "documents/entry/session/adoszam_hiba.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

// The code the partner checks compare with, and the one a partner without a recognised country
// falls back to.
const QString kHU = QStringLiteral("HU");

// Upper-casing first lets one range test cover both cases. Accented letters fall outside it: á
// becomes Á, which lies after Z, so it does not count as a Latin letter here.
bool latinBetu(QChar c)
{
    const QChar u = c.toUpper();
    return u >= QLatin1Char('A') && u <= QLatin1Char('Z');
}

// The waiting cursor, also when an error escapes.
class BusyScope {
public:
    // Built at the top of Partner_rogzitese_a_bizonylatra, so the early return for a refused
    // partner ends the waiting state just as the normal end does.
    explicit BusyScope(DocumentSession& s) : m_s(s) { emit m_s.busy(true); }
    ~BusyScope() { emit m_s.busy(false); }
    // A copy would send its own busy(false) on destruction and end the waiting state while the
    // first scope is still open.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // Held by reference, so the session has to outlive the scope.
    DocumentSession& m_s;
};

} // namespace

// Returns nothing, so a caller cannot tell whether the message was seen and goes on after it. A
// rule that must stop the work needs its own return, as the refused partner has.
void DocumentSession::showInfo(const QString& text, const QString& caption)
{
    platform::ui::showWarningIf(m_interactive, text, caption);
}

// ---- the partner part: which partners a kind takes -------------------------------------

QString PartnerOnDocument::partnerKodCimke() const
{
    // The code typed so far, shown while typing: 125 gives "125 ->". Zero means that no code is
    // being typed and gives an empty text.
    return BeirtPartnerKod == 0 ? QString() : QString::number(BeirtPartnerKod) + QStringLiteral(" ->");
}

// Gives the type filter the partner window starts with. The first match decides, so the
// consignment flag outranks the kind: a kind with the supplier filter still gets 3 while
// bizomanyos is set.
int PartnerOnDocument::partnerTipusSzuroIndex(int kind, bool bizomanyos)
{
    if (bizomanyos || isOrPicks(kind, Fajta::BizomanybaAdas)) return 3; // "Bizományos értékesítőnk"
    if (has(kind, KindTrait::SupplierFilter)) return 1; // "Szállító"
    if (isOrPicks(kind, Fajta::RaktarkoziMozgas)) return 2; // "Vállalkozáson belüli"
    return 0;                                             // "Vevő"
}

// Decides at picking time whether the partner may go onto the header. The tests run in order and
// the first matching kind gives the answer. It is wider than partnerMentheto: a customer kind
// takes any partner type here, while the test for saving lets the customer rule pass only types 1,
// 3 and 5.
bool PartnerOnDocument::partnerElfogadhato(int kind, int tipus, bool gyujto, bool bizomanyos)
{
    // A collective partner stands for one-off buyers: only on sales documents
    // (and on a booking, whose save refuses it with its own message).
    if (gyujto && !has(kind, KindTrait::CollectivePartnerPicked)) return false;
    // Consignment mode takes type 5 whatever the kind is. A collective partner has already been
    // sorted out above, so the flag does not let one through.
    if (bizomanyos && tipus == 5) return true;
    if (has(kind, KindTrait::CustomerPartnerInPicker)) return true;
    if (isOrPicks(kind, Fajta::RaktarkoziMozgas)) return tipus == 4;
    if (isOrPicks(kind, Fajta::BizomanybaAdas)) return tipus == 5;
    if (has(kind, KindTrait::SupplierPartnerInPicker)) return tipus == 2 || tipus == 3 || tipus == 5;
    // A kind without one of the traits above takes no partner at all.
    return false;
}

// The test for saving. Unlike in partnerElfogadhato, a rule that does not match falls through to
// the next one instead of refusing, so the rules add up: a kind with both the customer and the
// supplier trait takes types 1, 2, 3 and 5.
bool PartnerOnDocument::partnerMentheto(int kind, int tipus, bool gyujto, bool bizomanyos)
{
    // A collective partner stands for one-off buyers: only on sales documents.
    if (gyujto && !has(kind, KindTrait::ReceiptOrInvoice)) return false;
    if (has(kind, KindTrait::CustomerPartnerOnSave) && oneOf(tipus, {1, 3, 5})) return true;
    if (isOrPicks(kind, Fajta::RaktarkoziMozgas) && tipus == 4) return true;
    if ((isOrPicks(kind, Fajta::BizomanybaAdas) || bizomanyos) && tipus == 5) return true;
    if (has(kind, KindTrait::SupplierPartnerOnSave) && oneOf(tipus, {2, 3, 5})) return true;
    return false;
}

// ---- putting the partner on the header -------------------------------------------------

void DocumentSession::Partner_rogzitese_a_bizonylatra(const TPartnerInfo& p)
{
    // The typed-code path hands in whatever its look-up filled without testing it, so a record
    // without a positive code has to be stopped here, before a message or a header field is
    // touched.
    if (p.Kod <= 0 || !m_model.FejMemoryTable.isActive()) return;
    BusyScope busyScope(*this);
    // The partner and its payment method each ask for the partner's
    // records and balance: read once, together with the other reads.
    const dmcache::ReadsAhead ahead(mainConnectionOf(m_dm), &m_dm, QStringLiteral("partner"), p.Kod);
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");

    // Compared before partner_kod is written further down. Worked out later, it would compare the
    // new code with itself and the project would never be dropped.
    const bool masikPartner = p.Kod != headerInt(m_model.FejMemoryTable, "partner_kod");

    // The country by its name; the name goes in as a value.
    static const QString orszagSql = QStringLiteral("SELECT ctr_country_code FROM wsh_co_country WHERE ctr_name = $1");
    QString orszag = dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), orszagSql, {p.Orszag})).trimmed();
    // Taken from the looked-up code, before the fallback to HU. It is read only in the branch for
    // partners outside Hungary, so the fallback cannot make it wrong there.
    const bool eus = IniFunct::EUCountryCodes.contains(orszag);
    if (orszag.isEmpty()) {
        showInfo(QStringLiteral("Az ország adat nincs megadva a partner adatlapján!\rÍgy a program automatikusan "
                                "magyarországiként fogja kezelni a partnert!"),
                 QStringLiteral("Ország hiányzik."));
        orszag = kHU;
    }
    // Either exemption makes the partner a case for the export invoice, even when its country is
    // Hungary. The two invoice messages below mirror each other through this flag.
    const bool mentes = p.afa_mentes_forgalom == 1 || p.afa_mentes_forgalom_eu == 1;

    if (isOrPicks(kind, Fajta::Szamla) && (orszag != kHU || mentes))
        showInfo(QStringLiteral("Idegen országbeli partnernek az Export számla felületen készítsen számlát!"),
                 QStringLiteral("Számlatömb csere javasolt!"));
    if (isOrPicks(kind, Fajta::ExportSzamla) && orszag == kHU && !mentes)
        showInfo(QStringLiteral("Magyarországi partnernek a belföldi számla (Számla) felületen készítsen számlát!"),
                 QStringLiteral("Számlatömb csere javasolt!"));

    // A purchase ticket needs the seller's personal data.
    if (kind == Fajta::FelvasarlasiJegy) {
        // The missing fields are only reported. The method goes on, and whether the partner gets
        // onto the ticket is decided by partnerElfogadhato below.
        const QString hianyzik = felvasarlasiJegyHianyzoAdatok(p, true);
        if (!hianyzik.isEmpty())
            showInfo(QStringLiteral("Hiányzó partner adatokkal felvásárlási jegy nem készíthető!\r\rHiányzó adatmezők: \r")
                         + hianyzik,
                     QStringLiteral("Adat hiányzik."));
        // The expiry matters only where a producer number is given, so a seller without one gets
        // neither of the two messages.
        if (!p.ostermeloi_szam.trimmed().isEmpty()) {
            if (!p.ostermeloi_szam_lejarat.isValid())
                showInfo(QStringLiteral("A partner őstermelői számának lejárati időpontja nincs megadva!"),
                         QStringLiteral("Őstermelői szám hiányzik."));
            // The expiry day itself counts as expired: it is compared with this moment.
            else if (QDateTime(p.ostermeloi_szam_lejarat, QTime(0, 0)) < QDateTime::currentDateTime())
                showInfo(QStringLiteral("A partner őstermelői száma lejárt!"), QStringLiteral("Őstermelői szám lejárt!"));
        }
    }

    if (has(kind, KindTrait::DeliveryNoteBanWarned) && p.szallitolevel_tiltasa == 1)
        showInfo(QStringLiteral("Ennél a partnernél a szállítólevél készítés letiltásra került!"),
                 QStringLiteral("Szállítólevél nem készíthető"));

    // Asked for before the first setHeader, since the writes from here on change the header row.
    headerEdit();
    // The project goes with the partner. Picking the same partner again, for instance to take
    // another billing address, keeps the project; a different code resets it to 0 and "-".
    if (masikPartner) {
        setHeader("projekt", 0);
        setHeader("projekt_str", QStringLiteral("-"));
    }

    if (!p.megjegyzes_figyelmeztetes.isEmpty())
        showInfo(p.megjegyzes_figyelmeztetes, QStringLiteral("Partnerhez beállított figyelmeztető üzenet!"));
    if (!p.csoport_megjegyzes_figyelmeztetes.isEmpty())
        showInfo(p.csoport_megjegyzes_figyelmeztetes, QStringLiteral("Partnercsoporthoz beállított figyelmeztető üzenet!"));

    // The delivery mode is preset only where the kind shows the field. The hidden set comes from
    // ChangeProfile, so the profile of the kind has to be in place before a partner is recorded.
    if (!m_profile.hiddenControls.contains(QStringLiteral("Label_szallitasmod"))) {
        QString szallitasmod;
        // If several rows are marked as default, the lowest code wins. With no default row the
        // text stays empty and toInt makes it 0, the value for no delivery mode.
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kod FROM szallitasmod WHERE (alapertelmezett = 1) ORDER BY kod LIMIT 1"),
                            szallitasmod);
        const int kod = szallitasmod.toInt();
        setHeader("szallitasmod_kod", kod);
        TSzallitasmodInfo sm;
        lookupsOf(m_dm).GetSzallitasmodInfo(kod, QString(), sm);
        setHeader("szallitasmod_str", sm.nev);
    } else {
        setHeader("szallitasmod_kod", 0);
    }

    // A partner the kind does not take stays off the header; nothing
    // below may judge it as the document's partner.
    if (!PartnerOnDocument::partnerElfogadhato(kind, p.Partner_tipus, p.gyujto == 1, BizomanyosMod)) {
        // partner_kod has not been written yet, so a refused partner leaves the previous one on
        // the document. The refresh and the focus request before the return repeat what the normal
        // end of the method does.
        platform::ui::showMessage(
            QStringLiteral("A kiválasztott partner nem szerepelhet ilyen bizonylaton.\rA partnertörzs ablakban a vevő "
                           "adatlapján a besorolás mező beállítása\rtiltja a partner használatát ezen a bizonylaton."),
            QStringLiteral("Kiválasztás hiba."));
        foglalas_rendeles_frissit();
        if (m_interactive) emit startSetFocusRequested();
        return;
    }

    // Put to 0 until the new partner is in, so that the previous partner's payment mode does not
    // stand beside the new code while the partner's change event runs.
    setHeader("fizetesmod_kod", 0);
    // Both address codes go in before partner_kod, because FejMemoryTablepartner_kodChange reads
    // them from the header to load the record with the chosen addresses. In the other order it
    // would ask for the new partner with the old partner's addresses.
    setHeader("partner_szamlazasi_cim", p.szamlazasi_cim.kod);
    setHeader("partner_posta_cim", p.posta_cim.kod);
    setHeader("partner_kod", p.Kod);
    // A receipt is paid in cash whatever the partner's own payment mode says. KeszpenzFizmodKod is
    // loaded by FormShow.
    setHeader("fizetesmod_kod", kind == Fajta::Nyugta ? KeszpenzFizmodKod : p.Fizetesmod);
    m_partner.PartnerOrszagKod = orszag;

    // A partner without a usual currency gets HUF. A name made of spaces counts as missing.
    setHeader("deviza_nev", p.jellemzo_deviza_nev.trimmed().isEmpty() ? QStringLiteral("HUF") : p.jellemzo_deviza_nev);

    // Payment deadline.
    TFizmodInfo fm;
    // Looked up by the header's code and not by the partner's, because a receipt has just replaced
    // the partner's mode with cash.
    lookupsOf(m_dm).GetFizmodInfo(headerInt(m_model.FejMemoryTable, "fizetesmod_kod"), QString(), fm);
    const QDate alap = FizHataridoAlap(fm);
    // The partner's own number of days outranks that of the payment mode, and 0 means not set.
    // With a base date of 1 March and a mode of 8 days, a partner with 30 days gets 31 March and a
    // partner with 0 gets 9 March. Without a valid base date the deadline is emptied.
    if (fm.halasztott_fizetesu != 0) {
        const int napok = p.Fizetesi_hat_ido != 0 ? p.Fizetesi_hat_ido : fm.hatarido;
        setHeader("fiz_hatarido", alap.isValid() ? QVariant(alap.addDays(napok)) : QVariant());
    } else {
        // A payment mode that is not deferred falls due on the base date itself.
        setHeader("fiz_hatarido", alap.isValid() ? QVariant(alap) : QVariant());
    }

    ProformaHatarido();

    // The phone number is asked for only where the owner's switch demands it, and not of a
    // collective partner, whose record does not describe the actual buyer.
    if (owner().worksheetNeedsPhone && kind == Fajta::Munkalap && p.gyujto != 1 && p.telefon.trimmed().isEmpty())
        showInfo(QStringLiteral("A partnernek nincs telefonszám rögzítve a törzsben,\rmunkalap létrehozáskor kötelező a "
                                "telefonszám megadása a pratner adatlapján!"),
                 QStringLiteral("Telefonszám hiány jelzés."));

    // Tax-number checks on invoices.
    if (p.gyujto != 1 && has(kind, KindTrait::PartnerTaxNumberChecked)) {
        const QString& adoszam = p.adoszam;
        // Only a Hungarian partner is expected to have a number. The company suffix in the name
        // picks the message: a company is told that its number is missing, anyone else is taken
        // for a private person.
        if (adoszam.isEmpty() && orszag == kHU) {
            if (IniFunct::HasCompanyFormSuffix(p.nev))
                showInfo(QStringLiteral("A kiválasztott\r\rCÉGNEK\r\rnincs a törzsben megadva az adószáma!"),
                         QStringLiteral("Adószám hiány hiba."));
            else
                showInfo(QStringLiteral("A kiválasztott partner vélhetőleg\r\rMAGÁNSZEMÉLY\r\rnincs ugyanis adószáma,\r"
                                        "ezért otthoni használatra készül el a bizonylat!"),
                         QStringLiteral("Adószám hiány jelzés."));
        }
        // The test looks for the text "-4-", so it relies on the number being written with its
        // dashes. Such a partner also needs the separate group number in adoszam_csoportos.
        if (adoszam.contains(QStringLiteral("-4-")) && p.adoszam_csoportos.isEmpty())
            showInfo(QStringLiteral("A csoportos adószám (-4- közepű) esetén meg kell adni a csoport azonosítót (-5- "
                                    "közepű) is !\rA partnertörzsben pótolhatja ezt az adatot, majd újabb kiválasztással "
                                    "hívja be a partnert a törzsből."),
                     QStringLiteral("Adószám hiány hiba."));
        // The settlement is looked up only for a code of four characters, so a code of the wrong
        // length gives the length message and not a second one.
        if (orszag == kHU) {
            const QString iszam = p.Iszam.trimmed();
            if (iszam.size() != 4)
                showInfo(QStringLiteral("A vevő irányítószáma nem 4 jegyű."), QStringLiteral("Vevői irányítószám hiba."));
            else if (dmsql::GetTelepules(mainConnectionOf(m_dm), iszam).isEmpty())
                showInfo(QStringLiteral("A vevő irányítószáma nem azonosítható magyarországi irányítószámként."),
                         QStringLiteral("Vevői irányítószám hiba."));
        }
        // The Hungarian rules also cover a foreign partner whose number is marked as type 1. The
        // EU rule in the other branch is reached only when neither holds.
        if (orszag == kHU || p.adoszam_fajta == 1) {
            if (!adoszam.isEmpty()) {
                // This is the stored result of an earlier check, shown with the text kept about
                // it. No new query is made here, and the formal check below runs as well.
                if (p.adoszam_ellenorzes_eredmenye == QStringLiteral("HIBÁS"))
                    showInfo(p.nev + QStringLiteral("\r") + QStringLiteral("Adószám: ") + adoszam + QStringLiteral("\r")
                                 + QStringLiteral("NAV Adószámellenőrzés eredménye: ") + p.adoszam_ellenorzes_eredmenye
                                 + QStringLiteral(" (") + p.adoszam_ellenorizve + QStringLiteral(")"),
                             QString());
                // Zero means that the number passed. The test for the digit 5 comes second on
                // purpose: a group number can be formally right and still stand in the wrong
                // field.
                const int code = IniFunct::CheckAdoszam(adoszam);
                if (code != 0)
                    showInfo(QStringLiteral("A kiválasztott partnernek az adószáma hibás!\rHIBA: ") + adoszamHibaOka(code),
                             QStringLiteral("Adószám technikai hiba."));
                else if (adoszamAfaKodJegy(adoszam) == QLatin1Char('5'))
                    showInfo(QStringLiteral("Az adószám mezőben megadott adószám csoportos közös adószám, ezt a "
                                            "\"Csoportos közös adószám:\" mezőbe kell írni!"),
                             QStringLiteral("Adószám rossz helyen"));
            }
        } else if ((eus || p.adoszam_fajta == 2) && adoszam.size() > 2) {
            // The branch asks for more than two characters, so both positions exist. A number
            // starting with DE passes and one starting with 12 gets the message; an empty number
            // is not mentioned.
            if (!latinBetu(adoszam.at(0)) || !latinBetu(adoszam.at(1)))
                showInfo(QStringLiteral("Uniós adószám első két jegye betű kell hogy legyen!"),
                         QStringLiteral("Tagállambeli adószám hiba."));
        }
    }

    // partner_gyujto is read back from the header, where the change event of partner_kod has put
    // the new partner's value by now. The cash limit is not tested for a collective partner.
    if (fm.keszpenzes == 1 && headerInt(m_model.FejMemoryTable, "partner_gyujto") != 1) m_limits.Partner_kp_forgalom_teszt();

    static const QString folyamatosSql =
        QStringLiteral("SELECT szallitobol_szamlazaskor_teljesites_datum FROM _setup_main LIMIT 1");
    const QString folyamatos = dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), folyamatosSql));
    // The main setting 2 switches this on for all partners, and 3 leaves it to the partner, whose
    // own setting must then be 2. With any other value it is off, whatever the partner says.
    m_partner.FolyamatosTeljesites =
        folyamatos.toInt() == 2 || (folyamatos.toInt() == 3 && p.szallitobol_szamlazaskor_teljesites_datum == 2);

    foglalas_rendeles_frissit();
    if (m_interactive) emit startSetFocusRequested();
}

// ---- picking and typing ------------------------------------------------------------------

void DocumentSession::SpeedButton_PartnerClick()
{
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    const int jelenlegi = headerInt(m_model.FejMemoryTable, "partner_kod");
    pick::PartnerPickRequest req;
    req.KezdoKod = jelenlegi;
    // With a partner already on the header the window opens narrowed to the first five characters
    // of its name. Without one, the filter is empty.
    req.KezdoNevSzuro = jelenlegi != 0 ? headerText(m_model.FejMemoryTable, "partner_nev").left(5) : QString();
    req.partnerTipusIndex = PartnerOnDocument::partnerTipusSzuroIndex(kind, BizomanyosMod);
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    // The window's record, with the billing and postal address chosen there.
    if (r.picked()) Partner_rogzitese_a_bizonylatra(r.KivalasztottPartner);
}

// Gathers digits typed into the name field into a partner code; DBEdit_partner_nevKeyDown looks it
// up on Enter. True tells the caller that the key is used up and must not reach the text.
bool DocumentSession::DBEdit_partner_nevKeyPress(QChar c)
{
    // The one-off buyer's name is typed into the edit of a collective partner.
    if (headerInt(m_model.FejMemoryTable, "partner_gyujto") == 1) return false;
    // Compared with the ASCII digits, so the subtraction below gives 0 to 9. Any other character
    // is left to the field.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Stops the code before it can overflow an int. With a 32-bit int the last value that still
    // takes a digit is 214748363, giving at most 2147483639. A digit beyond that is swallowed
    // without changing the code.
    if (m_partner.BeirtPartnerKod <= (std::numeric_limits<int>::max() - 9) / 10) {
        m_partner.BeirtPartnerKod = m_partner.BeirtPartnerKod * 10 + (c.unicode() - '0');
        emit partnerCodeTyped();
    }
    return true;
}

bool DocumentSession::DBEdit_partner_nevKeyDown(int key)
{
    const bool gyujto = headerInt(m_model.FejMemoryTable, "partner_gyujto") == 1;
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Erasing drops the whole typed code, not just its last digit. For a collective partner
        // the key is passed on, because there the field holds a buyer's name that must stay
        // editable.
        m_partner.BeirtPartnerKod = 0;
        emit partnerCodeTyped();
        return !gyujto;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter without a typed code is not used up here, so the window can give it its usual
        // meaning.
        if (m_partner.BeirtPartnerKod == 0) return false;
        // The code is copied and cleared before the look-up. Recording the partner can show
        // several messages, and the typed code is gone from the field by then.
        const int kod = m_partner.BeirtPartnerKod;
        m_partner.BeirtPartnerKod = 0;
        emit partnerCodeTyped();
        TPartnerInfo p;
        // The two zeros stand for no chosen billing and postal address. The result is not tested
        // here; Partner_rogzitese_a_bizonylatra drops a record without a code.
        lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, p);
        Partner_rogzitese_a_bizonylatra(p);
        return true;
    }
    case Qt::Key_F2:
        SpeedButton_PartnerClick();
        return true;
    default:
        return false;
    }
}

void DocumentSession::DBEdit_partner_nevEnter()
{
    // Entering the field drops a code left half typed, so that new digits do not continue it: 12
    // left behind and then 5 would otherwise ask for partner 125. The signal goes out only when
    // there was something to drop.
    if (m_partner.BeirtPartnerKod == 0) return;
    m_partner.BeirtPartnerKod = 0;
    emit partnerCodeTyped();
}

// ---- field events of the header --------------------------------------------------------------

void DocumentSession::FejMemoryTablepartner_kodChange()
{
    const int kod = headerInt(m_model.FejMemoryTable, "partner_kod");
    // clearPartner and ClearTempTable write 0 here. No record is loaded for it, and the name and
    // address fields stay as they are.
    if (kod == 0) return;
    // The partner's record, balance and open delivery notes: asked together.
    const dmcache::ReadsAhead ahead(mainConnectionOf(m_dm), &m_dm, QStringLiteral("partner_kod"), kod);
    Szallitovane();
    // Emptied first, so that nothing of the previous partner can remain in fields the look-up does
    // not fill.
    m_partner.PartnerAdat = TPartnerInfo{};
    lookupsOf(m_dm).GetPartnerInfo(kod, headerInt(m_model.FejMemoryTable, "partner_szamlazasi_cim"),
                        headerInt(m_model.FejMemoryTable, "partner_posta_cim"), m_partner.PartnerAdat);
    m_limits.KvotaTeszt();
    // The billing address (the partner's own when none is chosen).
    // Texts longer than the document keeps are cut to its width, as the
    // saved header holds them.
    auto text = [this](const char* field, const QString& value) {
        // A size of 0 or less means that the field has no limit. In a field 40 wide, a name of 55
        // characters keeps its first 40.
        const int size = m_model.FejMemoryTable.fieldByName(QString::fromLatin1(field)).size();
        setHeader(field, size > 0 ? value.left(size) : value);
    };
    const TSzamlazasi_cim& cim = m_partner.PartnerAdat.szamlazasi_cim;
    text("partner_nev", cim.nev);
    {
        // The record's postal code follows at once: the settlement does not
        // look one up first for it to be overwritten.
        auto quiet = m_model.FejMemoryTable.fieldByName(QStringLiteral("partner_telepules")).detachOnChange();
        text("partner_telepules", cim.Telepules);
    }
    // The settlement's event is attached again by now, and this write raises the one of the postal
    // code. That one fills only an empty settlement, so a record with both keeps them, and a
    // record with a postal code alone gets its settlement looked up.
    text("partner_iszam", cim.Iszam);
    text("partner_cim", cim.Cim);
    // This write also decides, through FejMemoryTablepartner_gyujtoChange, whether the partner's
    // fields can be edited by hand.
    setHeader("partner_gyujto", m_partner.PartnerAdat.gyujto);
    setHeader("afa_mentes_forgalom", m_partner.PartnerAdat.afa_mentes_forgalom);
    setHeader("afa_mentes_forgalom_eu", m_partner.PartnerAdat.afa_mentes_forgalom_eu);
    // A collective partner's name is the one-off buyer's, typed here.
    if (m_partner.PartnerAdat.gyujto == 1) {
        // Has to follow the copying of cim.nev above, which it undoes. The collective partner's
        // own name moves to the label, leaving the field free for the buyer's.
        setHeader("partner_nev", QString());
        m_partner.PartnerCimke = m_partner.PartnerAdat.nev + QStringLiteral(":");
    } else {
        m_partner.PartnerCimke = QStringLiteral("Partner:");
    }
    emit partnerLookChanged();
    // The lines' discount, reverse charge and prices follow the partner.
    m_lines.PartnerKedvezmenyFrissites();
    // The lines reach the partner through LinesLink::partnerRecord, which is the PartnerAdat
    // filled above, so these updates must stay behind the look-up.
    m_lines.TetelekFADFrissitese();
    m_lines.TetelekEgysegarFrissitese();
    BizonylatGombokTiltasa();
    // The same rule as in ChangeProfile. The partner code is known to be non-zero here, so only a
    // line taken from a delivery note can keep the button off.
    m_profile.projectButtonEnabled = !m_lines.SzallitorolTetelVan;
    emit movementControlsChanged();
}

void DocumentSession::FejMemoryTablepartner_gyujtoChange()
{
    // The name and address of an ordinary partner come from its record. Only with a collective
    // partner are they typed on the document.
    m_partner.PartnerMezokSzerkeszthetok = headerInt(m_model.FejMemoryTable, "partner_gyujto") == 1;
    emit partnerLookChanged();
}

// Fills an empty `target` from `source` through `lookup`, with the target's
// own completion detached so that the two fields do not trigger each other.
template <typename Lookup>
static void completeAddress(DocumentSession& s, const char* source, const char* target, Lookup lookup)
{
    const QString value = headerText(s.model().FejMemoryTable, source).trimmed();
    // A target that already holds something is left alone, so a settlement typed by hand survives
    // a later change of the postal code.
    if (value.isEmpty() || !headerText(s.model().FejMemoryTable, target).isEmpty()) return;
    const QString found = lookup(value);
    // Nothing is written when the look-up finds nothing or the header cannot be put into edit.
    if (found.isEmpty() || !s.headerEdit()) return;
    platform::db::Field& field = s.model().FejMemoryTable.fieldByName(QString::fromLatin1(target));
    // The name `quiet` matters: the guard has to live until setValue has run. As an unnamed
    // temporary it would attach the event again before the write, and the two fields would call
    // each other.
    auto quiet = field.detachOnChange();
    field.setValue(found);
}

void DocumentSession::FejMemoryTablepartner_iszamChange()
{
    // Completes one way, FejMemoryTablepartner_telepulesChange the other. Whichever of the two
    // fields is typed first fills the other if that one is empty.
    completeAddress(*this, "partner_iszam", "partner_telepules", [this](const QString& v) { return dmsql::GetTelepules(mainConnectionOf(m_dm), v); });
}

void DocumentSession::FejMemoryTablepartner_telepulesChange()
{
    completeAddress(*this, "partner_telepules", "partner_iszam", [this](const QString& v) { return dmsql::GetIszam(mainConnectionOf(m_dm), v); });
}

void DocumentSession::FejMemoryTablepartner_adoszamValidate(QVariant& value)
{
    const QString typed = value.toString();
    // Emptying the field is allowed and raises no message.
    if (typed.isEmpty()) return;
    QString jegyek = typed;
    // The dashes may be typed or left out. 12345678-1-42 becomes 12345678142: eleven characters,
    // with the deciding digit, here 1, at index 8.
    jegyek.remove(QLatin1Char('-'));
    // The typed value stays whatever the checks say.
    if (jegyek.size() != 11) {
        showInfo(QStringLiteral("A megadott adószám hossza hibás"), QString());
    } else if (const QChar c = jegyek.at(8); c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('4')) {
        // Only the ninth digits 1, 2 and 4 come this far. CheckAdoszam gets the number as typed,
        // dashes included, and not the stripped copy.
        if (IniFunct::CheckAdoszam(typed) != 0)
            showInfo(QStringLiteral("A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\rA "
                                    "mező értéke ettől függetlenül rögzítésre kerülthet\regy ismételt rögzítgomb "
                                    "megnyomásával."),
                     QStringLiteral("Adószám hiba"));
    } else {
        // Reached by a number of the right length whose ninth digit is something other than 1, 2
        // or 4. It is taken for a group number, which has its own field.
        showInfo(QStringLiteral("A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\" mezőbe "
                                "kell írni!"),
                 QStringLiteral("Adószám rossz helyen"));
    }
}

} // namespace documents::entry
