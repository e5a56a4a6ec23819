#pragma once

// Filter pieces the trade lists share.
//
// The category filter of the item lists: "fajta szűrő:" with the category
// picker's button, and the six levels' read-only names under it (in a row
// when `sorban`), bound to the analyses' category part.

#include <array>

#include "analyses/window/ablak_reszek.h"

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace lists {

QPushButton* fajtaPanel(QWidget* parent, QBoxLayout* into, QCheckBox*& check, std::array<QLineEdit*, 6>& edits,
                        analyses::FajtaSzuroResz& resz, bool sorban);

// The chosen partners' list under its caption, with the partner master's
// button beside it; its keys go to `parent`'s event filter.
QPushButton* partnerListaPanel(QWidget* parent, QBoxLayout* into, const QString& cim, analyses::PartnerListaResz& partnerek);

} // namespace lists
