#pragma once

// The invoice the save benchmarks save: 20 lines of items from 1000 on for
// partners from 1000 on, built in memory in the document-entry session as
// the window holds it before the save, then saved by the document writer.

#include <cstdio>

#include "no_boxes.h"

#include <QtCore/QString>

#include "data/bizonylat.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_session.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"

namespace docsavebench {

constexpr int kLines = 20;
constexpr int kItems = 400;
constexpr int kPartners = 300;
constexpr int kFirstItem = 1000;
constexpr int kFirstPartner = 1000;

inline int g_failed = 0;

// Nobody answers boxes in a benchmark; any box is counted as a failure.
class NoBoxes : public benchsupport::NoBoxes {
public:
    NoBoxes() : benchsupport::NoBoxes(g_failed) {}
};

// A small firm of its own: 300 customers, one warehouse, 400 priced items
// in plenty of stock, and a series of the bare baseline (key 77).
inline void loadSmallFirm(TDM& dm)
{
    mainConnectionOf(dm).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, szamla_mozgasnem) VALUES ('admin', 6);
UPDATE _setup_main SET egysegar_tizedes_jegyeinek_szama = 2;
UPDATE tulajdonos SET adoszam = '12345676-2-13', nev1 = 'Próba Kft';
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  SELECT 1000 + g, 'Vevő ' || g, 1, 1, '4444', 'Szeged', 'Tisza u. ' || g FROM generate_series(0, 299) g;
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  SELECT 1000 + g, 'Áru ' || g, 1, 1, 1, 1, 2 FROM generate_series(0, 399) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 1000 + g, 1, 10 + g, (10 + g) * 1.27, 1 FROM generate_series(0, 399) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT 1000 + g, 1, 1000000, 0, 1000000 FROM generate_series(0, 399) g
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 1000000, foglalt = 0, szabad = 1000000;
-- The baseline's own series, so that both sides lock and raise one row.
INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) VALUES (77, 0, 2000, 0);
ANALYZE;
)SQL"));
}

inline int itemOf(int document, int line) { return kFirstItem + (document * 7 + line * 13) % kItems; }
inline int partnerOf(int document) { return kFirstPartner + document % kPartners; }

inline void head(documents::entry::DocumentSession& s, const char* field, const QVariant& v)
{
    auto& h = s.model().FejMemoryTable;
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QString::fromLatin1(field)).setValue(v);
}

// The invoice in memory, as the window holds it before the save.
inline void buildDocument(documents::entry::DocumentSession& s, int document)
{
    s.ClearTempTable();
    head(s, "partner_kod", partnerOf(document));
    head(s, "mozgasnem_kod", 6);
    head(s, "forras_raktar_kod", 1);
    head(s, "fizetesmod_kod", 1);
    head(s, "telj_datum", s.SzerverIdo.Date);
    head(s, "fiz_hatarido", s.SzerverIdo.Date);
    s.model().FejMemoryTable.post();
    auto& t = s.model().MemoryTable;
    QString progress;
    for (int n = 0; n < kLines; ++n) {
        t.append();
        t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(itemOf(document, n));
        s.lines().GetTetelData(itemOf(document, n), progress);
        t.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(platform::Decimal(1 + (document + n) % 5)));
        t.post();
    }
    s.lines().RefreshOsszeg();
    s.model().FejMemoryTable.post();
}

inline TBizonylat save(documents::entry::DocumentSession& s)
{
    TBizonylat b;
    s.writer().AdatokRogzitese(0, true, b);
    if (b.kod == 0) ++g_failed;
    return b;
}
} // namespace docsavebench
