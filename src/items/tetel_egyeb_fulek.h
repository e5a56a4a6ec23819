#pragma once

// The fields of the item window's "Egyéb" and "Webbolt" tabs beyond the
// few the window lays out itself, the packaging-unit field with its dialog,
// and the memo editor behind a double-click on any of the item's long
// texts.

#include <QtCore/QObject>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace items {

class TetelTorzs;

class TetelEgyebFulek : public QObject {
    Q_OBJECT
public:
    // `form` holds the memos (found by their names); `egyeb` and `webbolt`
    // are the tab pages, each with its layout already set.
    TetelEgyebFulek(TetelTorzs& torzs, QWidget* form, QWidget* egyeb, QWidget* webbolt);

    QLineEdit* DBEdit_csomagolasi_egyseg = nullptr;
    // Boxes only some owner firms see.
    QCheckBox* DBCheckBox_fobizonylaton_nem_latszik = nullptr;
    QCheckBox* DBCheckBox_pradomit_rendeles_alatt_jelzo = nullptr;
    QCheckBox* DBCheckBox_pradomit_fenvarsz_hu = nullptr;

    // Shows the owner's own boxes (at every show of the window); the second
    // web shop's flags only where `masodikWebbolt` allows them.
    void tulajdonosDobozok(bool masodikWebbolt);

    // The memo `memo` (bound to `field`) edited in the memo editor; on OK
    // the item takes the text, in edit mode.
    void memoSzerkesztes(const QString& field);
    // The packaging-unit dialog on the field's text (only where the owner
    // uses it); on OK the item takes the result.
    void csomagolasiEgyseg();
    // Whether the packaging units are edited in the dialog (the field is
    // then read-only).
    bool csomagolasDialogussal() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TetelTorzs& m_torzs;
};

} // namespace items
