#pragma once

// The language texts of windows, messages and documents. Callers reach them
// through langOf(TDM&).

#include <QtCore/QString>

#include "data/dm_fwd.h"
#include "data/dm_types.h"

class QObject;

class LangService {
public:
    // A message in the language in force; `text` stays untouched when
    // `defaultText` is empty. A key missing from lang_text is added once.
    void GetLangText(const QString& formName, const QString& key, QString& text, const QString& defaultText);
    // The first matching row's text in the language in force, empty when
    // none.
    void GetLangAll(const QString& formName, const QString& object, QString& text, const QString& type);
    // The caption of one component, and the index-th column of a data grid
    // or item of a radio group.
    void GetLangObject(const QString& formName, QObject* component, QString& text);
    void GetLangSubObject(const QString& formName, QObject* component, QString& text, int index);
    void GetLangKeyInfo(const QString& keyCode, TLangKeyInfo& info);
    // The phrase `orderField` of bizonylat_nyelv in `column`; empty when
    // there is none.
    void GetBizonylat_nyelvInfo(int orderField, const QString& column, QString& text);

private:
    explicit LangService(TDM& dm) : m_dm(dm) {}
    friend LangService langOf(TDM& dm);
    TDM& m_dm;
};

LangService langOf(TDM& dm);

// The language code in force ("0000040E" unless the user's settings row
// selects another with multi-language mode on), and the reload of the logged
// user's language settings (after a login or a change of the settings row).
QString LangInForce(TDM& dm);
void ReloadLangSettings(TDM& dm);
// The type code of a component ("LABL" ... "RBTN"); empty for other kinds.
QString LangObjectType(const QObject* component);
