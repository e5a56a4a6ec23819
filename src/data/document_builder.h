#pragma once

// How other windows make stock-movement documents: through a builder with a
// document of its own (never the one a user has open), shown for the user to
// finish or filled and saved without a window. The document-entry subsystem
// implements it; the shell wires the factory at start-up (a test wires it
// directly).
//
//   auto b = docbuild::create();
//   b->openAutomatic(5);
//   b->header().fieldByName("partner_kod").setValue(504); ...
//   { auto quiet = b->detachLinePostHandler();   // totals once at the end
//     b->addLine(100, Decimal(2), std::nullopt); }
//   const TBizonylat saved = b->Rogzites();      // kod 0: refused
//
// One name per flag: a document filled from outside is `KulsoFeltoltes`, the
// consignment mode `BizomanyosMod`, the saved document a new one replaces
// `ElozmenyKod`.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/bizonylat.h"
#include "data/dm_info_records.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
class MemTable;
}

namespace docbuild {

// One serial (or pallet) unit of a line.
struct EgyediSor {
    QString egyedi_azonosito;
    platform::Decimal Mennyiseg;
};

class DocumentBuilder {
public:
    // Undoes a detached handler when it goes out of scope.
    class Guard {
    public:
        virtual ~Guard() = default;
    };

    virtual ~DocumentBuilder() = default;

    // Failures: the preparing and filling calls throw (platform::db::DbError
    // from the database, the refusal's error from a line); the finishing
    // calls do not throw for a refusal but give kod 0.

    // -- preparing
    // A document the user finishes: the tables open, KulsoFeltoltes on, the
    // kind's button down, an empty document of the kind without presets.
    virtual void openInteractive(int kind) = 0;
    // A document made without the user: the window's show and preparation
    // run unshown and make an empty document with the kind's presets;
    // BizomanyosMod off. The presets include the cash payment method: a
    // partner written into `partner_kod` keeps it (the caller sets the
    // payment method it wants), Partner_rogzitese_a_bizonylatra brings the
    // partner's own.
    virtual void openAutomatic(int kind) = 0;

    // -- the document's five tables
    virtual platform::db::MemTable& FejMemoryTable() = 0;
    virtual platform::db::MemTable& MemoryTable() = 0;
    virtual platform::db::MemTable& EgyediMemoryTable() = 0;
    virtual platform::db::MemTable& PolcMemoryTable() = 0;
    virtual platform::db::MemTable& TermekdijMemoryTable() = 0;

    // -- handlers detached while a caller fills the document
    // The change handlers of `Datum` and `kelte` (with `mind` also
    // `telj_datum` and `fiz_hatarido`).
    [[nodiscard]] virtual std::unique_ptr<Guard> detachDateHandlers(bool mind = false) = 0;
    // The line table's after-post handler; the end of the scope attaches it
    // again and recalculates the totals (RefreshOsszeg).
    [[nodiscard]] virtual std::unique_ptr<Guard> detachLinePostHandler() = 0;

    // -- filling
    // A new line of the item: inserted, filled from the item (GetTetelData),
    // the quantity set, the amount (when given) put into the field the
    // amount edit is bound to, and posted; serial rows, when given, go to the
    // serial table and mark the line `egyedi` = 1 with `egyed_mennyiseg` =
    // their sum. A refused line is not kept (the refusal propagates).
    virtual void addLine(int tetelKod, const platform::Decimal& mennyiseg,
                         const std::optional<platform::Decimal>& osszeg = std::nullopt,
                         const QList<EgyediSor>& egyedi = {}) = 0;
    // The items of the lines about to be added, in their order, once the
    // header is set: addLine then reads their records, stock and partner
    // data a few thousand items at a time instead of once per line. Only a
    // speed-up: lines of other items, or after a header change, read their own.
    virtual void TetelekElore(const QList<int>& tetelKodok) { (void)tetelKodok; }
    // The free stock of an item announced by TetelekElore, as its line reads
    // it (of the header's source warehouse, of every warehouse without one),
    // read with the announced items' part; none when it is not read so.
    virtual std::optional<platform::Decimal> SzabadKeszletElore(int tetelKod)
    {
        (void)tetelKod;
        return std::nullopt;
    }
    virtual void Partner_rogzitese_a_bizonylatra(const TPartnerInfo& partner) = 0;
    virtual void setElozmenyKod(int kod) = 0;
    virtual void setBizomanyosMod(bool on) = 0;
    virtual void RefreshOsszeg() = 0;

    // -- finishing; each gives the saved document, kod 0 when refused or
    // left unsaved (refusalText() then holds the refusal shown)
    // Shows the window modally; the user edits and saves, saving closes it.
    virtual TBizonylat showModal() = 0;
    // Saves as the window's save action does, in a transaction of its own.
    virtual TBizonylat Rogzites() = 0;
    // Saves inside the caller's open transaction (no transaction of its own).
    virtual TBizonylat saveInCallerTransaction() = 0;
    // Gives up: the pending line cancelled, the lines emptied, closed.
    virtual void cancel() = 0;

    // The key of the last saved header (kept until the next preparation).
    virtual int UtolsoFejKod() const = 0;
    // The last refusal or error shown while finishing (empty: none); a save
    // without a window that a question stopped gives the question's text.
    virtual QString refusalText() const = 0;

    // -- filling line by line (conversions, rebuilds of a saved document)
    // Fills the line being inserted or edited in MemoryTable from its item
    // (GetTetelData): texts, VAT, and prices for the header's partner. The
    // caller posts or cancels the line.
    virtual void GetTetelData(int tetelKod) { (void)tetelKod; throw std::logic_error("GetTetelData not supported"); }
    // Reopens the cash-desk / bank-account list of the header's payment
    // method (and so its default choice).
    virtual void PenzeszkozListaFrissites() { throw std::logic_error("PenzeszkozListaFrissites not supported"); }

    // -- documents made from a saved one (credit and correcting invoices,
    // copies), whose lines the caller inserts, copies and posts itself
    // The line field the window's amount edit is bound to (empty: none).
    virtual QString OsszegMezo() const { return {}; }
    // The amount edit's "*" (typed × quantity) and "/" (typed without the
    // line's VAT) keys on the current line; true when the key was taken.
    virtual bool OsszegBillentyu(QChar key, const QString& typed)
    {
        (void)key;
        (void)typed;
        return false;
    }
    // The price picker behind the amount edit's button: list price of the
    // default price kind, the hidden total, the item and the current value
    // go in; the value chosen becomes the line's amount.
    using ArValaszto = std::function<std::optional<platform::Decimal>(
        const platform::Decimal& listaar, const platform::Decimal& vegosszeg, int tetelKod, const platform::Decimal& ertek)>;
    virtual void OsszegArValasztas(const ArValaszto& valaszto) { (void)valaszto; }
    // The owner firm's price picker starts from the list price.
    virtual bool ArValasztoListaarrolIndul() const { return false; }
    // The text editor on a remark: `control` is the entry window's name of
    // the remark ("DBMemoMegjegyzes": the line's, "DBMemo_megjegyzes": the
    // header's); the editor gets the lines, the heading and the snippets.
    // True when the remark took the edited text.
    using MegjegyzesSzerkeszto = std::function<bool(QStringList& lines, const QString& heading, const QStringList& snippets)>;
    virtual bool MegjegyzesSzerkesztes(const QString& control, const MegjegyzesSzerkeszto& szerkeszto)
    {
        (void)control;
        (void)szerkeszto;
        return false;
    }
    // The line editor of the entry window, for a window that shows the
    // builder's lines itself (the hotel booking sheet):
    // "Tétel törzs": the item master in pick mode for the current line (a
    // browsed line goes into edit); a chosen item fills the line, none chosen
    // drops a new line without an item. The control the typing goes on in
    // ("DBEdit_mennyiseg" or "DBMemoMegjegyzes", see setFokuszMezo); empty
    // when nothing was chosen or the line keeps no item.
    virtual QString TetelTorzs() { return {}; }
    // The last clicked of the quantity and the line's remark
    // ("DBEdit_mennyiseg", "DBMemoMegjegyzes"): where the typing goes on
    // after an item pick.
    virtual void setFokuszMezo(const QString& control) { (void)control; }
    // The line's post button: posts the line being edited (refusals
    // propagate, the line stays in edit).
    virtual void TetelRogzites() {}
    // "Visszavonás": the line's edit cancelled; a new line without an item
    // goes.
    virtual void Visszavonas() {}
    // Enables or disables one of the entry window's actions.
    virtual void setActionEnabled(const QString& name, bool on)
    {
        (void)name;
        (void)on;
    }
    // The entry window's refresh of reservations and orders.
    virtual void foglalas_rendeles_frissit() {}

    // -- a saved document written again in place (the hotel booking)
    // The next save rewrites the saved header `fejKod` (0: makes a new
    // document): key and numbers kept, lines replaced. `kiegeszites` writes
    // the rows the caller keeps with the document inside the save's
    // transaction, after the lines, for the header's key; a
    // platform::UserError it throws stops the save with its text.
    virtual void setHelybenIras(int fejKod, std::function<void(platform::db::Connection&, int fejKod)> kiegeszites)
    {
        (void)fejKod;
        (void)kiegeszites;
        throw std::logic_error("setHelybenIras not supported");
    }
    // Trace points of the next saves, for tests that stop a save at a chosen
    // moment: each step as it begins (by its name) and the commit.
    virtual void setMentesNyomkovetes(std::function<void(const QString& lepes)> lepes, std::function<void()> commit)
    {
        (void)lepes;
        (void)commit;
        throw std::logic_error("setMentesNyomkovetes not supported");
    }
};

using Factory = std::function<std::unique_ptr<DocumentBuilder>()>;

inline Factory& factorySlot()
{
    static Factory factory;
    return factory;
}
// Wires the builder (the shell at start-up, a test itself).
inline void setFactory(Factory factory) { factorySlot() = std::move(factory); }
// A new builder; nullptr when none is wired (never throws for that).
inline std::unique_ptr<DocumentBuilder> create() { return factorySlot() ? factorySlot()() : nullptr; }

} // namespace docbuild
