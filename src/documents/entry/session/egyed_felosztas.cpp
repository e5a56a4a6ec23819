/*
 * Splits the quantity of one document line into rows of identifier and quantity. The caller fills
 * the public members first; FormShow and Ujsor then propose rows, and values put into them pass
 * the validators set in the constructor, which look at the stock and cut a quantity to what is
 * available. Enter posts a row and proposes the next one while felosztatlan, the rest not yet
 * split, is above zero. A refusal travels as SilentAbort, which Ujsor turns into a false result
 * and the other methods let through to their caller.
 */
#include "documents/entry/session/egyed_felosztas.h"

#include "data/dm_connection.h"
#include "data/stock_lookups.h"
#include "data/document_kinds.h"
#include "data/egyed_valaszto.h"
#include "documents/entry/session/db_names.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace felosztas;

namespace {

bool egyedSzerkesztett(const platform::db::Dataset& t)
{
    return t.state() == DatasetState::Edit || t.state() == DatasetState::Insert;
}

} // namespace

// ---- the rules ------------------------------------------------------------------------

EgyedFelosztas::EgyedFelosztas(TDM& dm)
    : m_dm(dm)
{
    Tabla.setName(QStringLiteral("EgyediMemoryTable"));
    // Keys are those of the window's rows; a row made here has 0.
    Tabla.addField(QStringLiteral("kod"), FieldType::Integer);
    Tabla.addField(QStringLiteral("rm_kod"), FieldType::Integer);
    Tabla.addField(kAzonosito, FieldType::String, QStringLiteral("Egyedi azonosító"), 40);
    Tabla.addField(kMennyiseg, FieldType::Decimal, QStringLiteral("Mennyiség"));
    Tabla.addField(QStringLiteral("szabad"), FieldType::Decimal);
    Tabla.addField(QStringLiteral("szallitos_tetel_kod"), FieldType::Integer);
    Tabla.createFields();
    // The validators and events capture `this`, so the object has to stay where it was built. They
    // also run for values set by code, such as the proposals of Ujsor, and not just for typed
    // ones.
    Tabla.fieldByName(kAzonosito).setOnValidate([this](platform::db::Field&, QVariant& v) { azonositoValidate(v); });
    Tabla.fieldByName(kMennyiseg).setOnValidate([this](platform::db::Field&, QVariant& v) { mennyisegValidate(v); });
    Tabla.events().beforeInsert = [this](platform::db::Dataset&) {
        // Nothing left to split: no new row while the dialog is on screen.
        if (interactive && felosztatlan().isZero()) throw SilentAbort();
    };
    Tabla.events().afterPost = [this](platform::db::Dataset&) {
        utolsoAzonosito = Tabla.fieldByName(kAzonosito).asString();
    };
    Tabla.open();
}

Decimal EgyedFelosztas::felosztatlan() const
{
    // The posted rows only: a row being inserted is not among them yet, a
    // row being edited counts with its posted quantity.
    auto& t = const_cast<platform::db::MemTable&>(Tabla);
    const platform::db::Field& f = t.fieldByName(kMennyiseg);
    Decimal osszeg;
    for (int i = 0; i < t.recordCount(); ++i) {
        // While a row is edited its field already holds the new value, so the old one is taken;
        // recNo counts from 1 and `i` from 0. With a line of 5 and posted rows of 2 and 1, the
        // rest is 2, even while the second row is being changed to 3.
        const QVariant v = t.state() == DatasetState::Edit && i == t.recNo() - 1 ? f.oldValue() : t.valueAt(i, f.index());
        if (v.isValid() && !v.isNull()) osszeg += v.value<Decimal>();
    }
    return mennyiseg - osszeg;
}

void EgyedFelosztas::FormShow()
{
    // -1 means not read yet, so the setting is queried once per object. Without a settings row it
    // counts as 0, which turns the remembered identifier off.
    if (m_megjegyzes < 0) {
        const auto r = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT COALESCE(egyedazonosito_megjegyzes, 0) FROM _setup_main ORDER BY kod LIMIT 1"));
        m_megjegyzes = r.rowCount() == 0 ? 0 : int(r.asInteger(0, 0));
    }
    if (Tabla.isEmpty()) Ujsor();
}

bool EgyedFelosztas::Ujsor()
{
    if (m_megjegyzes < 0) FormShow();
    Tabla.checkBrowseMode();
    Tabla.first();
    // Taken before the insert and used for the proposal in Teljes mode below.
    const Decimal maradt = felosztatlan();
    try {
        Tabla.insert();
    } catch (const SilentAbort&) {
        return false;
    }
    Tabla.fieldByName(QStringLiteral("rm_kod")).setValue(rmKod);
    Tabla.fieldByName(QStringLiteral("kod")).setValue(0);
    // A quantity of 1 stands in while the identifier is set, because the identifier check compares
    // the row's quantity with the stock. The real proposal comes after it, so that it is checked
    // against that identifier: with 5 left and 3 in stock, the user gets the message and the row
    // gets 3.
    Tabla.fieldByName(kMennyiseg).setValue(QVariant::fromValue(Decimal(1)));
    if (m_megjegyzes == 1 && !utolsoAzonosito.isEmpty()) {
        try {
            Tabla.fieldByName(kAzonosito).setValue(utolsoAzonosito);
        } catch (const SilentAbort&) {
            // The remembered unit is not available here: the row starts empty.
        }
    }
    Tabla.fieldByName(kMennyiseg).setValue(QVariant::fromValue(m_mod == Mod::Teljes ? maradt : Decimal(1)));
    return true;
}

void EgyedFelosztas::setMod(Mod mod)
{
    // Set before Ujsor, which reads it for its proposal: for a line of 5 the new first row offers
    // 5 in Teljes mode and 1 in Egyenkenti. The pending row is cancelled, not posted, before the
    // table is emptied.
    m_mod = mod;
    Tabla.cancel();
    Tabla.emptyTable();
    Ujsor();
}

void EgyedFelosztas::TetelTorles()
{
    if (Tabla.state() == DatasetState::Insert) Tabla.cancel();
    else if (!Tabla.isEmpty()) Tabla.deleteRecord();
}

bool EgyedFelosztas::Enter(int oszlop)
{
    // Works in the even columns, counted from 0, and while a row is being edited.
    if (!egyedSzerkesztett(Tabla) || oszlop % 2 != 0) return false;
    Tabla.post();
    // The check may cut the row just posted, so the rest is computed after it. If a row of 5 is
    // cut to 3 on a line of 5, the rest is 2, a new row opens and the dialog stays.
    azonositoEllenorzes(Tabla.fieldByName(kAzonosito).asString(), true);
    const Decimal maradt = felosztatlan();
    if (maradt > Decimal(0)) Ujsor();
    return maradt.isZero();
}

void EgyedFelosztas::EgyediNyilvantarto()
{
    if (forrasRaktar == 0) return;
    // Units are picked from the delivery-note line when there is one, and then no warehouse is
    // passed. A line that comes from a customer order picks from the source warehouse instead,
    // although it has a szallitosTetelKod.
    const int sor = szallitosTetelKod != 0 && forrasBizonylatFajta != kinds::Fajta::VevoiRendeles ? szallitosTetelKod : 0;
    TTetelEgyediInfo info;
    if (!egyedvalaszto::Valaszt(m_dm, tetelKod, sor != 0 ? 0 : forrasRaktar, sor, info)) return;
    if (Tabla.isEmpty() && Tabla.state() != DatasetState::Insert && !Ujsor()) return;
    Tabla.edit();
    // Setting the value runs azonositoValidate, so a picked identifier passes the same checks as a
    // typed one.
    Tabla.fieldByName(kAzonosito).setValue(info.egyedi_azonosito);
}

void EgyedFelosztas::Rogzites()
{
    if (egyedSzerkesztett(Tabla)) Tabla.post();
}

void EgyedFelosztas::OkBezaras()
{
    // Posted first, because felosztatlan counts posted quantities. A partial split brings a
    // warning and does not keep the dialog open.
    Rogzites();
    if (!felosztatlan().isZero())
        platform::ui::showMessage(QStringLiteral("Az egyed felosztása csak részlegesen/hiányosan történt meg, a "
                                                 "bizonylat lezárása előtt el kell végezni a felosztást!"),
                                  QStringLiteral("Részleges egyedfelosztás."));
}

Decimal EgyedFelosztas::elerheto(const QString& azonosito, int raktar) const
{
    // Zero counts as not known. Ujsor leaves this field unset, so rows made here go to the stock
    // look-up.
    const Decimal szabad = Tabla.fieldByName(QStringLiteral("szabad")).asDecimal();
    if (!szabad.isZero()) return szabad;
    TTetelEgyediKeszlet k;
    dmstock::GetTetelEgyediKeszlet(mainConnectionOf(m_dm), azonosito, tetelKod, raktar, k);
    return k.mennyiseg;
}

void EgyedFelosztas::azonositoValidate(QVariant& value)
{
    const QString azonosito = value.toString();
    if (forrasRaktar != 0) {
        TTetelEgyediKeszlet k;
        // Asks the stock directly and not through elerheto, so an unknown identifier is noticed
        // even when the row carries a free quantity.
        dmstock::GetTetelEgyediKeszlet(mainConnectionOf(m_dm), azonosito, tetelKod, forrasRaktar, k);
        if (k.mennyiseg == Decimal(-2)) {
            platform::ui::showMessage(QStringLiteral("Ismeretlen egyedazonosító!"));
            throw SilentAbort();
        }
    }
    azonositoEllenorzes(azonosito, false);
}

// The unit must be in stock where the line takes it out of, and the row
// may not take more than that.
void EgyedFelosztas::azonositoEllenorzes(const QString& azonosito, bool postol)
{
    // A positive quantity is checked in the source warehouse, a negative one in the target, and
    // zero in the source if there is one. A line of 4 with just a target warehouse takes nothing
    // out, so it is not checked.
    int raktar = 0;
    if (forrasRaktar != 0 && mennyiseg >= Decimal(0)) raktar = forrasRaktar;
    else if (celRaktar != 0 && mennyiseg <= Decimal(0)) raktar = celRaktar;
    if (raktar == 0) return;
    const Decimal e = elerheto(azonosito, raktar);
    if (e == Decimal(-1)) {
        platform::ui::showMessage(QStringLiteral("Ebben a raktárban nincs készleten ilyen egyedazonosítójú tétel!"));
        throw SilentAbort();
    }
    if (e == Decimal(-2)) throw SilentAbort();
    if (Tabla.fieldByName(kMennyiseg).asDecimal() > e) {
        platform::ui::showMessage(QStringLiteral("Egyed maximális készlete: ") + szam(e));
        // After Enter the row is already posted and has to be reopened to be cut, then posted
        // again. During validation it is still being edited and its posting is left to the user.
        if (!egyedSzerkesztett(Tabla)) Tabla.edit();
        Tabla.fieldByName(kMennyiseg).setValue(QVariant::fromValue(e));
        if (postol) Tabla.post();
    }
}

void EgyedFelosztas::mennyisegValidate(QVariant& value)
{
    if (forrasRaktar != 0 && value.isValid() && !value.isNull()) {
        const Decimal e = elerheto(Tabla.fieldByName(kAzonosito).asString(), forrasRaktar);
        // The codes -1 and -2 must not pass for a quantity, hence the test for zero or more;
        // otherwise a row would be cut to -1. With 3 available, a typed 5 becomes 3 through the
        // reference.
        if (e >= Decimal(0) && e < value.value<Decimal>()) {
            platform::ui::showMessage(QStringLiteral("Egyed maximális készlete: ") + szam(e));
            value = QVariant::fromValue(e);
        }
    }
    if (mennyisegEllenorizve) mennyisegEllenorizve();
}

} // namespace documents::entry
