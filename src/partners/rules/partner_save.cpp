/*
 * Checks a partner row while it is typed and again when it is saved, and stores the web-shop
 * password apart from the other columns. Typing leads through fieldChanged to messages and small
 * corrections. On saving, beforePost completes the row and prepares the password,
 * writeWebshopPassword stores it, and afterPost gives a last reminder. installPartnerSaveRules
 * hangs these steps on the master editor's hooks in that order. Most findings only warn; a missing
 * payment method refuses the save.
 */
#include "partners/rules/partner_save.h"

#include "data/import_running.h"

#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/owner_switches.h"
#include "data/windows/rules/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/password/password.h"
#include "platform/ui/dialog_service.h"

namespace partners {

namespace {

using platform::db::Dataset;
using platform::ui::DialogButton;

// Compared with the row's `orszag` letter by letter, so any other spelling is handled as a foreign
// country.
const QString kHungary = QStringLiteral("Magyarország");
const QString kTaxError = QStringLiteral("Adószám hiba");
const QString kWrongPlace = QStringLiteral("Adószám rossz helyen");
const QString kWarning = QStringLiteral("Figyelmeztetés");
const QString kBadLength = QStringLiteral("A megadott adószám hossza hibás");
const QString kInvalidHu = QStringLiteral(
    "A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\r"
    "A mező értéke ettől függetlenül rögzítésre kerülthet\regy ismételt rögzítgomb megnyomásával.");

// A field the dataset lacks and a null field both read as empty text, so callers need no check of
// their own.
QString svStr(Dataset& row, const char* field)
{
    const platform::db::Field* f = row.findField(QString::fromLatin1(field));
    return f && !f->isNull() ? f->asString() : QString();
}

// Null reads as 0 here. Where the two must differ, as for `fizetesmod` in beforePost, the field
// itself has to be asked.
int svNum(Dataset& row, const char* field)
{
    const platform::db::Field* f = row.findField(QString::fromLatin1(field));
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

// Does nothing when the dataset has no such field.
void svSet(Dataset& row, const char* field, const QVariant& value)
{
    if (platform::db::Field* f = row.findField(QString::fromLatin1(field))) f->setValue(value);
}

bool svIsEditing(Dataset& row)
{
    return row.state() == platform::db::DatasetState::Insert || row.state() == platform::db::DatasetState::Edit;
}

} // namespace

PartnerSaveRules::PartnerSaveRules(TDM& dm)
    : m_dm(dm)
{
}

// An empty field name asks for the tab alone. Without a showTab callback the rules still run, only
// the jump is left out.
void PartnerSaveRules::go(const QString& tab, const QString& field)
{
    if (showTab) showTab(tab, field);
}

QString PartnerSaveRules::countryCode(const QString& orszag) const
{
    // The name is bound: a country like "Côte d'Ivoire" is only a value.
    QString code;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT ctr_country_code FROM wsh_co_country WHERE ctr_name = $1"), code,
                        {orszag});
    return code.trimmed().toUpper();
}

// An empty code is never an EU country, so beforePost handles a country without a code as a third
// country.
bool PartnerSaveRules::isEuCountry(const QString& code)
{
    return !code.isEmpty() && IniFunct::EUCountryCodes.contains(code);
}

// ---- typing ----------------------------------------------------------------------

void PartnerSaveRules::fieldChanged(Dataset& row, const QString& field)
{
    // beforePost sets fields itself; m_saving keeps those changes from being taken for typing,
    // which would show messages again and clear the tax authority's answer. Imports and rows not
    // being edited are passed over as well.
    if (m_saving || importRunning || importing::active() || !svIsEditing(row)) return;
    if (field == QLatin1String("adoszam") || field == QLatin1String("adoszam_fajta")) {
        taxNumberTyped(row);
    } else if (field == QLatin1String("adoszam_csoportos")) {
        groupTaxNumberTyped(row);
    } else if (field == QLatin1String("adoazonosito")) {
        const QString v = svStr(row, "adoazonosito");
        if (!v.isEmpty() && IniFunct::CheckAdoazonositoJel(v) != 0)
            platform::ui::showMessage(QStringLiteral("A megadott adóazonosító hibás!"), kTaxError);
    } else if (field == QLatin1String("taj_szam")) {
        const QString v = svStr(row, "taj_szam");
        if (!v.isEmpty() && IniFunct::CheckTajSzam(v) != 0)
            platform::ui::showMessage(QStringLiteral("A TAJ szám hibás!"), kTaxError);
    } else if (field == QLatin1String("afa_mentes_forgalom")) {
        // The two VAT rules exclude each other.
        if (svNum(row, "afa_mentes_forgalom") == 1 && svNum(row, "afa_mentes_forgalom_eu") == 1)
            svSet(row, "afa_mentes_forgalom_eu", 0);
    } else if (field == QLatin1String("afa_mentes_forgalom_eu")) {
        // The flag set last wins: when this one becomes 1, the other drops to 0. If that change is
        // reported in turn, it finds its own flag at 0 and ends there.
        if (svNum(row, "afa_mentes_forgalom_eu") == 1 && svNum(row, "afa_mentes_forgalom") == 1)
            svSet(row, "afa_mentes_forgalom", 0);
    }
}

void PartnerSaveRules::taxNumberTyped(Dataset& row)
{
    const QString typed = svStr(row, "adoszam");
    if (typed.isEmpty()) return;
    // The Hungarian check applies to partners in Hungary, and to foreign ones only when the kind
    // is set to 1.
    if (svStr(row, "orszag") != kHungary && svNum(row, "adoszam_fajta") != 1) return;
    QString digits = typed;
    digits.remove(u'-');
    if (digits.length() == 11) {
        // With the hyphens removed the ninth digit stands at index 8: 12345678-2-42 becomes
        // 12345678242 and gives 2, which goes on to the check of the number.
        const QChar ninth = digits.at(8);
        if (ninth == u'1' || ninth == u'2' || ninth == u'4') {
            if (IniFunct::CheckAdoszam(digits) != 0) platform::ui::showMessage(kInvalidHu, kTaxError);
        } else {
            platform::ui::showMessage(QStringLiteral("A megadott adószám csoportos közös adószám, ezt a "
                                                     "\"Csoportos közös adószám:\" mezőbe kell írni!"),
                                      kWrongPlace);
        }
    } else {
        // None of these messages ends the method, so the stored answer below is cleared for a
        // faulty number too.
        platform::ui::showMessage(kBadLength);
    }
    // A changed number voids the tax authority's last answer.
    svSet(row, "adoszam_ellenorzes_eredmenye", QVariant());
    svSet(row, "adoszam_ellenorizve", QVariant());
}

// Only reports and changes nothing in the row. Unlike taxNumberTyped it asks neither the country
// nor the kind of number.
void PartnerSaveRules::groupTaxNumberTyped(Dataset& row)
{
    QString digits = svStr(row, "adoszam_csoportos");
    if (digits.isEmpty()) return;
    digits.remove(u'-');
    // The length is tested first, so that index 8 exists when the group digit 5 is looked for.
    if (digits.length() != 11) {
        platform::ui::showMessage(kBadLength);
    } else if (digits.at(8) == u'5') {
        if (IniFunct::CheckAdoszam(digits) != 0) platform::ui::showMessage(kInvalidHu, kTaxError);
    } else {
        platform::ui::showMessage(
            QStringLiteral("A megadott adószám NEM csoportos közös adószám, ezt nem lehet ebbe a mezőbe kell írni!"),
            kWrongPlace);
    }
}

// ---- saving --------------------------------------------------------------------------

void PartnerSaveRules::beforePost(Dataset& row)
{
    m_saving = true;
    // The destructor clears m_saving on every way out, also when the save is refused midway;
    // otherwise fieldChanged would stay silent afterwards.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_saving};

    // A payment method of 0 passes; only a missing one stops the save.
    if (const platform::db::Field* f = row.findField(QStringLiteral("fizetesmod")); f && f->isNull()) {
        // The tab is opened before the refusal, because the refusal ends the method.
        go(kTabBank, QStringLiteral("fizetesmod"));
        master::refuse(QStringLiteral("A fizetésmód mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
    }

    // Both flags can still be 1 here, since fieldChanged does not act during an import. The EU
    // flag then gives way, whichever was set first.
    if (svNum(row, "afa_mentes_forgalom_eu") == 1 && svNum(row, "afa_mentes_forgalom") == 1)
        svSet(row, "afa_mentes_forgalom_eu", 0);

    // k is the kind the checks below work with. A stored 0 is resolved from the country: 1 for
    // Hungary, 2 for an EU country, 3 for any other. A kind already chosen is kept, even if it
    // does not match the country.
    int k = svNum(row, "adoszam_fajta");
    const QString orszag = svStr(row, "orszag");
    if (orszag != kHungary) {
        const bool third = !isEuCountry(countryCode(orszag));
        if (k == 0) k = third ? 3 : 2;
        // Warns and opens the tab with the VAT settings, but the save goes on.
        const auto warn = [this](const QString& text, const QString& caption) {
            platform::ui::showMessage(text, caption);
            go(kTabEgyeb, {});
        };
        const int belfold = svNum(row, "afa_mentes_forgalom");
        const int eu = svNum(row, "afa_mentes_forgalom_eu");
        // At most one of the three warnings appears: this one needs both flags at 0, the second a
        // third country and the third an EU country.
        if (belfold == 0 && eu == 0)
            warn(third ? QStringLiteral("Nem magyarországi ügyfél esetén az általános forgalmi adó kezelését az egyéb "
                                        "lapon állíthatja be!\rHarmadik országbeli partner esetén a /Külföldön "
                                        "teljesített termékértékesítés, szolgáltatás esete/ kapcsolót LEHET használni.")
                       : QStringLiteral("Nem magyarországi ügyfél esetén az általános forgalmi adó kezelését az egyéb "
                                        "lapon állíthatja be!\rUniós tagállam esetén a /Rendeltetési ország elv "
                                        "alkalmazása Európai tagállam esetén/ kapcsolót LEHET használni."),
                 QStringLiteral("Külföldi partner áfa besorolása elmaradt"));
        if (eu == 1 && third)
            warn(QStringLiteral("Harmadik országbeli partner esetén a /Rendeltetési ország elv/ jellemzően NEM "
                                "alkalmazandó !"),
                 kWarning);
        if (belfold == 1 && !third)
            warn(QStringLiteral("Uniós tagállambeli partnernél a /Rendeltetési ország elv/ alkalmazandó !"), kWarning);
    } else if (k == 0) {
        k = 1;
    }

    // Reached by an EU country with the automatic kind, but also by any partner whose kind was set
    // to 2 by hand. These warnings do not stop the save either.
    if (k == 2) {
        const QString adoszam = svStr(row, "adoszam");
        const auto warn = [this](const QString& text) {
            platform::ui::showMessage(text, kWarning);
            go(kTabAdatok, QStringLiteral("adoszam"));
        };
        if (adoszam.isEmpty()) {
            warn(QStringLiteral("Uniós tagállambeli partnernél a /Rendeltetési ország elv/ alkalmazáshoz szükséges az "
                                "adószám megadása !"));
        } else if (adoszam.length() > 2) {
            // Only A to Z count, in either case; an accented letter does not. So ATU12345678
            // passes and 12345678 brings the warning.
            const auto letter = [](QChar c) {
                c = c.toUpper();
                return c >= u'A' && c <= u'Z';
            };
            if (!letter(adoszam.at(0)) || !letter(adoszam.at(1)))
                warn(QStringLiteral("Uniós adószám első két jegye betű kell hogy legyen!"));
        }
    }
    // The resolved kind replaces only the automatic 0. From then on the row holds a fixed kind,
    // which later saves keep even when the country changes.
    if (svNum(row, "adoszam_fajta") == 0) svSet(row, "adoszam_fajta", k);

    const int tipus = svNum(row, "partner_tipus");
    if (tipus == 2 || tipus == 3) {
        // A status that is not permitted: a number 0; none, or no number,
        // counts as permitted.
        QString engedely;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT engedely FROM iso_statusz WHERE kod = $1::integer"), engedely,
                            {svNum(row, "iso_engedely")});
        bool isNumber = false;
        const int value = engedely.trimmed().toInt(&isNumber);
        // The question comes last in the condition, so it is asked only for a status that is not
        // permitted. Any answer but Yes leaves the status as it is and the save continues.
        if (isNumber && value == 0
            && platform::ui::askQuestion(QStringLiteral("A szállító partner nem engedélyezett beszállító az ISO lapon! "
                                                        "Kívánja engedélyezni?"),
                                         IniFunct::DialogCaption())
                   == DialogButton::Yes)
            svSet(row, "iso_engedely", dminfo::GetDefaultISO_statusz(mainConnectionOf(m_dm)));
    } else if (tipus == 4) {
        // Type 4 gets the default status at every save, without a question and whatever was set
        // before.
        svSet(row, "iso_engedely", dminfo::GetDefaultISO_statusz(mainConnectionOf(m_dm)));
    }

    const bool addresses = owners::ownerSwitches(ownerTaxNumber).partnerWebshopAddresses;
    if (addresses) {
        const QString user = svStr(row, "webbolt_userid");
        if (user.isEmpty() || user == QLatin1String("-")) svSet(row, "webbolt_userid", QVariant());
    }

    // The typed web-shop password is hashed here, before the write's
    // transaction; the clear text is not kept.
    m_passwordToStore.reset();
    // Without a typed password m_passwordToStore stays unset and the column is left alone. An
    // empty one becomes a null value, which clears the column. These are different cases, so the
    // optional must not be replaced by a plain value.
    if (m_typedPassword) {
        const QString typed = *m_typedPassword;
        if (typed.isEmpty()) m_passwordToStore = QVariant();
        else if (addresses) m_passwordToStore = QVariant(typed);
        else m_passwordToStore = QVariant(platform::hashPassword(typed));
    }
}

// Drops the typed text as well as the prepared value; if the text stayed, the next save would
// prepare and write it again.
void PartnerSaveRules::forgetWebshopPassword()
{
    m_typedPassword.reset();
    m_passwordToStore.reset();
}

// A null and an empty column both count as not stored. The caller may leave out `address`.
bool PartnerSaveRules::webshopPasswordStored(int kod, QString* address) const
{
    QString stored;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT webbolt_password FROM partner WHERE kod = $1::integer"), stored, {kod});
    if (address) *address = stored;
    return !stored.isEmpty();
}

// Resetting after the update makes a second call in the same save do nothing. If the save fails
// later on, the typed text is still held and the next beforePost prepares the value anew.
void PartnerSaveRules::writeWebshopPassword(platform::db::Connection& conn, int kod)
{
    if (!m_passwordToStore || kod == 0) return;
    conn.exec(QStringLiteral("UPDATE partner SET webbolt_password = $1 WHERE kod = $2"), {*m_passwordToStore, kod});
    m_passwordToStore.reset();
}

// Runs when the row is already stored, so it can only remind. It speaks up when invoices are to go
// by e-mail but none of the partner's contacts has szamla_cimzett = 1, and then opens the contact
// tab.
void PartnerSaveRules::afterPost(Dataset& row)
{
    if (svNum(row, "szamla_kuldese_emailban") == 0) return;
    QString count;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT COUNT(*) FROM partner_emailtar WHERE szamla_cimzett = 1 AND partner_kod = "
                                                               "$1::integer"),
                        count, {svNum(row, "kod")});
    if (count.toInt() != 0) return;
    platform::ui::showMessage(QStringLiteral("Emailban történő bizonylat küldést választott,\rde nincs megadva a "
                                             "\"Kapcsolat\" lapon egy emailcím sem!\r\rAz emailban történő küldés "
                                             "megvalósulásához kérem pótolja ezt!"));
    go(kTabKapcsolat, QStringLiteral("szamla_cimzett"));
}

// Each hook already set is copied and called first, so earlier rules keep working. The hooks hold
// `rules` by reference, so it must live as long as the editor can call them.
void installPartnerSaveRules(master::MasterEditor& editor, PartnerSaveRules& rules)
{
    master::MasterHooks& hooks = editor.hooks();
    auto checks = hooks.checks;
    hooks.checks = [&rules, checks](master::MasterEditor& e) {
        if (checks) checks(e);
        rules.beforePost(e.query());
    };
    auto written = hooks.afterWrite;
    hooks.afterWrite = [&rules, written](master::MasterEditor& e, platform::db::Connection& conn) {
        if (written) written(e, conn);
        rules.writeWebshopPassword(conn, svNum(e.query(), "kod"));
    };
    auto after = hooks.afterPostCommitted;
    hooks.afterPostCommitted = [&rules, after](master::MasterEditor& e) {
        if (after) after(e);
        // A row whose columns were all as stored is not written at all: the
        // password then goes alone, in one statement.
        rules.writeWebshopPassword(e.connection(), svNum(e.query(), "kod"));
        // Must follow the write above, because it also drops the value still waiting to be stored.
        rules.forgetWebshopPassword();
        rules.afterPost(e.query());
    };
    Dataset& q = editor.query();
    // The signal gives an index, while fieldChanged compares lower-case names, hence the
    // conversion. With the editor as context object the connection ends when the editor is
    // destroyed.
    QObject::connect(&q, &Dataset::fieldChanged, &editor, [&rules, &q](int index) {
        rules.fieldChanged(q, q.field(index).name().toLower());
    });
}

} // namespace partners
