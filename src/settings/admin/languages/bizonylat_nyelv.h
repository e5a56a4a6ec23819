#pragma once

// The languages documents are printed in (lang_key) and the translations of
// the printed documents' fixed texts (bizonylat_nyelv, one column per
// language, named after the language's key_code). Without any window.
//
// The set of languages is fixed by the database: a language is neither added
// nor deleted here, and its key_code, which names its text column, never
// changes. The Hungarian texts are shown beside a translation, never written.

#include <vector>

#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

namespace platform::db {
class Connection;
}

namespace settings {

QString atmenetilegLetiltvaText(); // "Átmenetileg ez a funkció nem üzemel! ..."

master::MasterProfile langKeyProfile();
master::MasterHooks langKeyHooks();

// One fixed text: its Hungarian form and its translation.
struct ForditasSor {
    int kod = 0;
    int orderField = 0;
    QString magyar;
    QString forditas;
};

class BizonylatNyelv {
public:
    explicit BizonylatNyelv(platform::db::Connection& conn);

    // The text column of a language: "lang_" + its key_code in lower case,
    // when the table has such a column and it is not the Hungarian one;
    // empty otherwise.
    QString oszlop(const QString& keyCode);
    // Every fixed text with its translation into the language, in print order.
    std::vector<ForditasSor> sorok(const QString& keyCode);
    // Stores one translation on behalf of `userId`, who needs the edit right
    // of the document languages (read in the transaction); platform::UserError
    // otherwise or for a language without a column.
    void ment(const QString& userId, const QString& keyCode, int kod, const QString& szoveg);

private:
    platform::db::Connection& m_conn;
};

} // namespace settings
