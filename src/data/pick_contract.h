#pragma once

// Pick contracts: how a window gets a row chosen in another window without
// knowing it. Each picker is a slot of its own (a type); the shell wires the
// window behind it at start-up into the program's services object
// (app::services().picker<Slot>()), a test wires a fake there. The caller gives the
// code to start from and the presets of the picker's filters, and gets back
// the chosen code as text (empty: nothing was chosen) with whatever extras
// the picker returns besides.
//
//   pick::PickRequest req;
//   req.KeresettKod = item.termekdij_kod;
//   const pick::PickResult r = pick::TermekdijPicker::pick(req);
//   if (r.picked()) item.termekdij_kod = r.KivalasztottKod.toInt();

#include <functional>
#include <memory>
#include <utility>

#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtCore/QStringList>

#include "data/dm_info_records.h"
#include "data/services.h"

namespace pick {

struct PickRequest {
    int KeresettKod = 0;  // the row to start from; 0: none
    QVariantMap presets;  // filter values the picker starts with, by name
};

struct PickResult {
    QString KivalasztottKod; // the chosen row's code; empty: nothing chosen
    QVariantMap extras;      // what the picker returns besides the code
    bool picked() const { return !KivalasztottKod.isEmpty(); }
};

// A window that lets the user choose one row.
class Picker {
public:
    virtual ~Picker() = default;
    virtual PickResult pick(const PickRequest& request) = 0;
};

// Shown when a picker's window is not wired (its window belongs to a later
// step); defined with the master-table editor.
void showPickerMissing();

// The slot of one picker. The shell wires it; callers only call pick().
template <typename Tag>
class PickSlot {
public:
    // The slot's key among the services object's pickers.
    static const void* key()
    {
        static const char k = 0;
        return &k;
    }
    static bool isWired() { return picker() != nullptr; }
    static Picker* picker()
    {
        const auto& pickers = app::services().pickers;
        const auto it = pickers.find(key());
        return it == pickers.end() ? nullptr : it->second.get();
    }
    // Without a wired window the caller gets the shared notice and nothing.
    static PickResult pick(const PickRequest& request = {})
    {
        // Held for the call: a picker may be rewired while it is open.
        const auto& pickers = app::services().pickers;
        const auto it = pickers.find(key());
        const std::shared_ptr<Picker> p = it == pickers.end() ? nullptr : it->second;
        if (!p) {
            showPickerMissing();
            return {};
        }
        return p->pick(request);
    }
};

// The pickers over master windows.
// Movement types: presets "StornoValaszthato" (storno twins may be chosen)
// and "TipusSzuro" (index of the type filter).
struct MozgasnemTag;
using MozgasnemPicker = PickSlot<MozgasnemTag>;
// Staff members (the users of the program).
struct MunkatarsTag;
using MunkatarsPicker = PickSlot<MunkatarsTag>;
struct MennyisegiEgysegTag;
struct TermekdijTag;
struct PartnerTag;
struct TetelTag;
struct RaktarTag;
using MennyisegiEgysegPicker = PickSlot<MennyisegiEgysegTag>;
using TermekdijPicker = PickSlot<TermekdijTag>;
using PartnerPicker = PickSlot<PartnerTag>;
using TetelPicker = PickSlot<TetelTag>;
using RaktarPicker = PickSlot<RaktarTag>;
// Price kinds: extras "KivalasztottNev", "automatikus_ertek", "alapertelmezett".
struct EgysegarTag;
using EgysegarPicker = PickSlot<EgysegarTag>;
// Categories: presets "fajta1" … "fajta6" (KeresettFajtaKod), extras
// "fajta1" … "fajta6" (KivalasztottFajtaKod, texts); KivalasztottKod is the
// level-1 code, empty when nothing was picked.
struct FajtaTag;
using FajtaPicker = PickSlot<FajtaTag>;
// The item property catalogue.
struct TulajdonsagTag;
using TulajdonsagPicker = PickSlot<TulajdonsagTag>;

// A picker that answers from a function: the test fake, and the glue for a
// window that is not a master window.
class FunctionPicker : public Picker {
public:
    using Fn = std::function<PickResult(const PickRequest&)>;
    explicit FunctionPicker(Fn fn) : m_fn(std::move(fn)) {}
    PickResult pick(const PickRequest& request) override { return m_fn(request); }

private:
    Fn m_fn;
};

// ---- the partner picker -------------------------------------------------------
// The partner window in pick mode: besides the code it returns the chosen
// partner's record and, where the user selected several rows, every chosen
// code and name (the cursor's row first). The shell wires it; callers only
// call pick().
//
//   pick::PartnerPickRequest req;
//   req.KezdoKod = doc.partner_kod;
//   req.KezdoNevSzuro = doc.partner_nev.left(5);
//   req.partnerTipusIndex = 0; // customers
//   const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
//   if (r.picked()) ... r.KivalasztottPartner ...

struct PartnerPickRequest {
    int KezdoKod = 0;        // the partner to stand on; 0: none
    QString KezdoNevSzuro;   // put into the name filter; empty: the filter stays as it was
    // The partner-type filter: -1 all, 0 customers (types 1 and 3),
    // 1 suppliers (2 and 3), 2 within the enterprise (4), 3 consignment
    // sellers (5).
    int partnerTipusIndex = -1;
    // The in-use filter: 0 active (as every caller asks), 1 inactive,
    // 2 potential, 3 all.
    int hasznalatbanIndex = 0;
};

struct PartnerPickResult {
    QString KivalasztottKod;          // empty: nothing chosen, nothing else to read
    TPartnerInfo KivalasztottPartner;
    QStringList KivalasztottKodok;    // every chosen row, the cursor's first
    QStringList KivalasztottNevek;    // their names, in the same order
    bool picked() const { return !KivalasztottKod.isEmpty(); }
};

// Wired as app::services().partnerPick.
class PartnerPick {
public:
    static bool isWired() { return bool(app::services().partnerPick); }
    // Without a wired window the caller gets the shared notice and nothing.
    static PartnerPickResult pick(const PartnerPickRequest& request = {})
    {
        const auto& fn = app::services().partnerPick;
        if (!fn) {
            showPickerMissing();
            return {};
        }
        return fn(request);
    }
};

} // namespace pick
