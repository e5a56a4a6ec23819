#pragma once

// The web shop's settings: the one row of `_59_webaruhaz_beallitas`, made
// when missing, its empty contact fields filled from the owner firm, and
// the rebuild of every item picture's thumbnail to the row's size. No
// window here.

#include <functional>
#include <memory>

#include <QtCore/QString>

class TZQuery;

namespace platform::db {
class Connection;
}

namespace custom {

// Where a long run shows how far it is (the shared progress window).
struct Haladas {
    std::function<void(const QString& caption, int maximum)> start;
    std::function<void(int position)> step;
    std::function<void()> finish;
};

class WebaruhazBeallitas {
public:
    explicit WebaruhazBeallitas(platform::db::Connection& conn);
    ~WebaruhazBeallitas();

    TZQuery& _59_webaruhaz_beallitasZQuery() { return *m_query; }

    // Opens the row; an empty table gets a new row (inserting, not stored).
    void open();
    // Fills the firm name, postcode, town, street, tax number, phone and
    // fax that are empty from the owner firm and stores the row (left
    // pending when a required field is still empty).
    void tulajdonosKitoltes();
    // Stores a pending change; an empty required field is refused first.
    void rogzit();

    // "Bélyegképek újragenerálása": every picture of every item with
    // pictures shrunk into the row's width x height as its thumbnail, one
    // short transaction per item. A size of 0 is refused before anything
    // changes. Returns the number of thumbnails rebuilt.
    int BelyegkepUjrageneralas(const Haladas& haladas = {});

private:
    platform::db::Connection& m_conn;
    std::unique_ptr<TZQuery> m_query;
};

} // namespace custom
